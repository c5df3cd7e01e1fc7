"""The shared pieces of every level: the level base (camera, HUD, controllers, character) and
the templates that levels place (ground, hinges, hazards, pickups, the finish set).

Run tools/levels/make_levels.py to write them to assets/templates/."""
import json
import os

# The finish's layout facts, shared with make_levels.py (assets/layout.json).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "layout.json")) as _f:
    LAYOUT = json.load(_f)

# --- Palette: dusk sky, dark silhouettes, warm gold and cool cyan accents -----------------------
INK = "#1d1430ff"        # silhouettes: ground, hazards, character
INK_SOFT = "#2e2147ff"
# Cards over the playfield (the level-finished panel, the achievement banner) are opaque: the world
# never shows through the interface. The pause and death panels dim the level under them.
PANEL = INK_SOFT
DIM = "#0b0616cc"
GOLD = "#ffc83dff"
CYAN = "#52f2ffff"
WHITE = "#fff8eeff"
DANGER = "#ff4d6dff"

# --- Achievements, in the order of the save record's flags: title, what earns it ---------------
ACHIEVEMENTS = [
    ("First Swing", "Hook onto a hinge and swing."),
    ("First Dash", "Dash with a full energy bar."),
    ("Flawless", "Finish a level without dying."),
    ("Coin Sweeper", "Take every coin of a level."),
    ("Piggy Bank", "Save up 1,000 coins."),
    ("Fully Loaded", "Own every power-up."),
    ("Halfway There", "Reach level 16."),
    ("Tetherline Master", "Win all 32 levels."),
]
COIN_GOAL = 1000
HALFWAY_LEVEL = 16

# --- The character's looks, in the order of the save record's `players`: name, price in coins,
# tint, the extra piece it wears (a child of the character's sprite, or None), the sprite (the
# bright looks take the light silhouette, which shows their tint; the dark one would swallow it)
# and the colour of its after-images ------------------------------------------------------------------
GHOST_GLOW = "#52f2ff50"
SKINS = [
    ("Shade", 0, INK, None, "character", GHOST_GLOW),
    ("Ember", 150, "#ff6a3dff", None, "character_light", "#ff7a3a58"),
    ("Tide", 250, "#3dc8ffff", "SkinHalo", "character_light", "#3dc8ff58"),
    ("Royal", 500, GOLD, "SkinCrown", "character_light", "#ffc83d58"),
]


def ui(name, anchor, pos, size, *components, pivot=None, children=None, active=True, anchor_max=None,
       ignore_safe_area=False):
    rect = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor_max or anchor,
            "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        rect["pivot"] = pivot
    if ignore_safe_area:
        rect["ignoreSafeArea"] = True  # a full-screen backdrop reaches under notches and corners
    o = {"name": name, "components": [rect, *components]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(value, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


def image(sprite, color):
    return {"type": "Image", "sprite": sprite, "color": color}


def call(target, component, operation, argument=None):
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(*calls, normal="#ffffffff", shortcuts=None, select_on_show=False):
    b = {"type": "Button", "onClick": list(calls), "normalColor": normal, "clickSound": "click"}
    if shortcuts:
        b["shortcuts"] = shortcuts  # virtual buttons that click it: "Pause" (Start), "Cancel" (B, Esc)
    if select_on_show:
        b["selectOnShow"] = True  # a panel's first choice takes the gamepad focus
    return b


def sound(name, clip, volume=1.0, loop=False, play=False):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "volume": volume, "loop": loop,
                                          "playOnAwake": play}]}


def sprite(name, sprite_name, size, color, order=0, layer="Default", position=None, rotation=None, enabled=True,
           additive=False):
    o = {"name": name, "components": [{"type": "SpriteRenderer", "sprite": sprite_name, "size": size, "color": color,
                                        "sortingOrder": order, "sortingLayer": layer, "additive": additive}]}
    if not enabled:
        o["components"][0]["enabled"] = False
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    return o


def trigger_box(size, offset=(0, 0)):
    return {"type": "BoxCollider2D", "size": list(size), "offset": list(offset), "isTrigger": True}


# --- The HUD ----------------------------------------------------------------------------------
def power_button(name, letter, x, color, operation):
    return ui(name, [0, 0], [x, 120], [130, 130], image("circle", color), button(call("Player", "Player", operation)),
              active=False, children=[ui("Label", [0.5, 0.5], [0, 0], [130, 130], text(letter, 56))])


def hud():
    gc = "GameplayController"
    panel_button = lambda name, label, x, *calls, **kw: ui(  # noqa: E731
        name, [0.5, 0.5], [x, -170], [300, 110], image("rounded_rect", INK_SOFT), button(*calls, **kw),
        children=[ui("Label", [0.5, 0.5], [0, 0], [300, 110], text(label, 44))])
    return {
        "name": "HUD",
        "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                        "sortingOrder": 10}],
        "children": [
            ui("CoinIcon", [0, 1], [80, -70], [84, 84], image("coin", GOLD)),
            ui("CoinsText", [0, 1], [150, -70], [320, 90], text("0", 64, WHITE, "MiddleLeft"), pivot=[0, 0.5]),
            ui("EnergyBar", [0.5, 1], [0, -70], [640, 40],
               {"type": "ManaBar", "player": "Player"},
               children=[
                   ui("Back", [0, 0], [0, 0], [0, 0], image("rounded_rect", "#00000066"), anchor_max=[1, 1]),
                   ui("barMask", [0, 0.5], [0, 0], [640, 40], pivot=[0, 0.5], children=[
                       ui("bar", [0, 0], [0, 0], [0, 0],
                          {"type": "RawImage", "color": CYAN, "uvW": 4, "uvH": 1},
                          anchor_max=[1, 1])]),
                   ui("edge", [0, 0.5], [0, 0], [26, 58], image("soft_circle", "#c8fbffff")),
                   ui("Label", [0.5, 0.5], [0, -48], [640, 40], text("DASH", 30, "#ffffffaa")),
               ]),
            # How far along the level the character is: the share of the way from where it started
            # to the end line.
            ui("ProgressBar", [0.5, 1], [0, -24], [640, 14],
               {"type": "Slider", "value": 0, "minValue": 0, "maxValue": 1, "fillRect": "ProgressBar/Fill"},
               {"type": "ProgressBarLevel", "player": "Player", "endLine": "EndLine", "slider": "ProgressBar"},
               children=[
                   ui("Back", [0, 0], [0, 0], [0, 0], image("rounded_rect", "#00000066"), anchor_max=[1, 1]),
                   ui("Fill", [0, 0], [0, 0], [0, 0], image("rounded_rect", GOLD), anchor_max=[0, 1]),
                   ui("Flag", [1, 0.5], [18, 0], [34, 34], image("star", GOLD)),
               ]),
            ui("PauseButton", [1, 1], [-90, -80], [110, 110], image("rounded_rect", "#00000055"),
               button(call(gc, gc, "PauseGame"), shortcuts=["Pause", "Cancel"]),
               children=[ui("Label", [0.5, 0.5], [0, 0], [110, 110], text("II", 54))]),
            ui("HoldIcon", [0.5, 0.5], [0, -260], [900, 120], text("Hold to swing", 60, WHITE), active=False,
               children=[ui("Finger", [0.5, 0.5], [0, 110], [90, 90], image("ring", CYAN))]),
            # The level's number and name, and on a level that brings in a swing, how to use it:
            # each level sets the texts; both fade out after a while, and a restart skips them. They
            # sit below the achievement toast.
            ui("LevelTitle", [0.5, 0.5], [0, 130], [1400, 200], {"type": "LevelTitle", "showTime": 2, "fadeTime": 0.6,
                                                                     "skipOnRestart": True},
               children=[ui("Number", [0.5, 0.5], [0, 50], [1400, 90], text("", 64, GOLD)),
                         ui("Name", [0.5, 0.5], [0, -40], [1400, 90], text("", 52))]),
            ui("MechanicHint", [0.5, 0.5], [0, -30], [1800, 90], {"type": "LevelTitle", "showTime": 4, "fadeTime": 0.8,
                                                                          "skipOnRestart": True},
               text("", 46, CYAN), active=False),
            ui("DoubleTapIcon", [0.5, 0.5], [0, -260], [900, 120], text("Double-tap to dash", 60, WHITE),
               active=False,
               children=[ui("Finger", [0.5, 0.5], [0, 110], [90, 90], image("ring", GOLD))]),
            # The bought power-ups' buttons: hidden until the character shows them (Player.ShieldB and so on).
            power_button("ShieldButton", "S", 110, "#52f2ff88", "ActivateShield"),
            power_button("JetpackButton", "J", 260, "#ffc83d88", "Jetpack"),
            power_button("DisappearButton", "D", 410, "#c38bff88", "AcivateDisappearEffect"),
            power_button("UltButton", "U", 560, "#ff4d6d88", "ULT"),
            # The jetpack's hold control: shown by the jetpack button, it holds "Fire1" to climb.
            ui("JetpackHold", [1, 0], [-200, 200], [260, 260], image("circle", "#ffc83d66"),
               {"type": "HoldButton", "button": "Fire1"}, active=False,
               children=[ui("Label", [0.5, 0.5], [0, 0], [260, 120], text("Hold to fly", 40))]),
            # After repeated deaths the level waits here instead of starting again at once (under the
            # pause panel, which may still open over it).
            ui("DeathPanel", [0, 0], [0, 0], [0, 0], image("square", DIM[:7] + "b0"), anchor_max=[1, 1], active=False,
               ignore_safe_area=True,
               children=[
                   ui("Title", [0.5, 0.5], [0, 170], [1400, 140], text("Stuck here?", 100)),
                   ui("Hint", [0.5, 0.5], [0, 50], [1400, 80], text("Watch the way through, then try again.", 48)),
                   ui("ShowMeButton", [0.5, 0.5], [-240, -140], [420, 130], image("rounded_rect", CYAN),
                      button(call(gc, gc, "ShowMe"), select_on_show=True),
                      children=[ui("Label", [0.5, 0.5], [0, 0], [420, 130], text("Show me", 56, INK))]),
                   ui("TryAgainButton", [0.5, 0.5], [240, -140], [420, 130], image("rounded_rect", INK_SOFT),
                      button(call(gc, gc, "TryAgain"), shortcuts=["Cancel"]),
                      children=[ui("Label", [0.5, 0.5], [0, 0], [420, 130], text("Try again", 56))]),
               ]),
            ui("PausePanel", [0, 0], [0, 0], [0, 0], image("square", DIM), anchor_max=[1, 1], active=False,
               ignore_safe_area=True,
               children=[
                   ui("Title", [0.5, 0.5], [0, 150], [900, 160], text("Paused", 110)),
                   panel_button("ResumeButton", "Resume", -340, call(gc, gc, "ResumeGame"),
                                shortcuts=["Pause", "Cancel"], select_on_show=True),
                   panel_button("RestartButton", "Restart", 0, call(gc, gc, "RestartCurrentLevelButton")),
                   panel_button("HomeButton", "Home", 340, call(gc, gc, "BackToHomeButton")),
                   # Offered after repeated deaths on the level.
                   ui("PauseShowMeButton", [0.5, 0.5], [0, -320], [420, 110], image("rounded_rect", CYAN),
                      button(call(gc, gc, "ShowMe")), active=False,
                      children=[ui("Label", [0.5, 0.5], [0, 0], [420, 110], text("Show me", 48, INK))]),
               ]),
            ui("DemoBanner", [0.5, 1], [0, -220], [1100, 90], image("rounded_rect", "#00000088"), active=False,
               children=[ui("Label", [0.5, 0.5], [0, 0], [1100, 90], text("DEMONSTRATION - tap to play", 48, CYAN))]),
            ui("LevelFinishedPanel", [0.5, 0.5], [0, -40], [980, 640], image("rounded_rect", PANEL),
               active=False,
               children=[
                   ui("Title", [0.5, 0.5], [0, 210], [900, 130], text("Level complete", 88, GOLD)),
                   ui("ScoreText", [0.5, 0.5], [0, 70], [900, 90], text("High Score: 0", 60)),
                   ui("EndCoinsText", [0.5, 0.5], [0, -30], [900, 90], text("Coins: 0", 60)),
                   ui("ContinueButton", [0.5, 0.5], [-230, -200], [420, 130], image("rounded_rect", GOLD),
                      button(call(gc, gc, "PerfectPanelDisable"), call("Player", "Player", "CanRun"),
                             select_on_show=True),
                      children=[ui("Label", [0.5, 0.5], [0, 0], [420, 130], text("Continue", 60, INK))]),
                   ui("VideoButton", [0.5, 0.5], [230, -200], [420, 130], image("rounded_rect", CYAN),
                      button(call("AdsManager", "AdsManager", "DisplayVideoAD")),
                      children=[ui("Label", [0.5, 0.5], [0, 0], [420, 130], text("Video: 2x coins", 44, INK))]),
               ]),
            # Coins fly from where they were picked up to the counter (UIAnimation's space: canvas
            # units from the bottom-left of the 1920x1080 reference screen).
            ui("CoinFly", [0, 0], [0, 0], [0, 0], {
                "type": "UIAnimation", "coinUIText": "CoinsText", "animatedCoinTemplate": "FlyingCoin",
                "maxCoins": 10, "minAnimDuration": 0.45, "maxAnimDuration": 0.85, "easeType": "InQuad",
                "spread": 40, "targetPosition": [80, 1010, 0]}, anchor_max=[1, 1]),
            # The stars appear one after another once the panel shows.
            ui("ThreeStars", [0.5, 0.5], [0, 330], [700, 200],
               {"type": "starFxController", "starFX": ["Star1", "Star2", "Star3"], "ea": 3, "delay": 0.2},
               active=False, children=[
                ui("Star1", [0.5, 0.5], [-230, -20], [170, 170], image("star", GOLD)),
                ui("Star2", [0.5, 0.5], [0, 20], [210, 210], image("star", GOLD)),
                ui("Star3", [0.5, 0.5], [230, -20], [170, 170], image("star", GOLD)),
            ]),
            achievement_banner(),
        ],
    }


# --- The character ------------------------------------------------------------------------------
def character():
    return {
        "name": "Player", "tag": "Player", "layer": "Player", "position": [-6, -3.4],
        "components": [
            {"type": "Rigidbody2D", "mass": 1, "gravityScale": 1.6, "freezeRotation": True, "linearDrag": 0.05},
            {"type": "BoxCollider2D", "size": [0.7, 1.0], "friction": 0.3},
            {"type": "Player", "speed": 6, "rg": "Player", "jumpForce": 13, "an": "Player/Sprite",
             "dashSpeed": 34, "startDashTime": 0.3, "trailRenderer": "Player", "dashEffect": "DashPuff",
             "manaBar": "EnergyBar", "sr": "Player/Sprite", "XgroundJumpingForce": 8, "YgroundJumpingForce": 12,
             "jumpEffect": "JumpPuff", "minX": -8, "maxX": 400, "deathEffect": "DeathBurst", "shield": "Player/Shield",
             "jetpackTimer": 5, "Yincriment": 0.08, "maxY": 6, "jetpack": "Player/Jetpack", "fJetpack": "Player/JetpackLeft",
             "jetpackB": "JetpackHold", "Xdisappear": 5, "ult": "Player/Ult", "ghost": "Player/Sprite", "camera": "Main Camera", "grapplinggun": "Player",
             "right": True, "left": False, "dashSound": "Player/DashSound", "jumpSound": "Player/JumpSound",
             "bigCoinSource": "Player/BigCoinSource", "jetsound": "Player/JetSound", "df": "Player/DisappearSound",
             "ultsound": "Player/UltSound", "bbg": "Player/FlipSound", "hurtSound": "hurt",
             "bigCoinSound": "bigcoin", "explosionSound": "explosion", "holdIcon": "HoldIcon",
             "deathRumble": 0.8, "deathRumbleTime": 0.35, "dashRumble": 0.45, "dashRumbleTime": 0.15,
             "bigCoinRumble": 0.6, "bigCoinRumbleTime": 0.2,
             "doubleTapIcon": "DoubleTapIcon", "shieldogbj": "ShieldButton", "disappearobj": "DisappearButton",
             "jetpackobj": "JetpackButton", "ultobj": "UltButton", "fSpike": "FallingSpike"},
            {"type": "grapplinggun", "trailRenderer": "Player", "player": "Player", "an": "Player/Sprite",
             "Xforce": 11, "Timer": 5, "effect": "HingeBreak", "canPlay": True,
             "hookSound": "Player/HookSound", "pausePanel": "PausePanel"},
            {"type": "LineRenderer", "startWidth": 0.07, "endWidth": 0.05, "startColor": "#1d1430ff",
             "endColor": "#1d1430ff", "useWorldSpace": True},
            {"type": "TrailRenderer", "time": 0.35, "startWidth": 0.5, "endWidth": 0, "minVertexDistance": 0.1,
             "colorGradient": {"colorKeys": [{"color": [0, 0, 0], "time": 0}, {"color": [0, 0, 0], "time": 1}],
                               "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}},
        ],
        "children": [
            {"name": "Sprite", "components": [
                {"type": "SpriteRenderer", "sprite": "character", "size": [1.2, 1.2], "color": INK, "sortingOrder": 20},
                {"type": "Animator", "controller": "CharacterPoses"},
                {"type": "Ghost", "ghostDelay": 0.12, "ghost": "Ghost", "flippedGhost": "GhostLeft"},
                {"type": "PlayerSkin", "sr": "Player/Sprite", "colors": [skin[2] for skin in SKINS],
                 "extras": [f"Player/Sprite/{skin[3]}" if skin[3] else None for skin in SKINS],
                 "sprites": [skin[4] for skin in SKINS], "ghost": "Player/Sprite",
                 "ghostColors": [skin[5] for skin in SKINS]}],
             "children": [
                 sprite("SkinHalo", "ring", [0.9, 0.3], "#9ff8ffdd", order=21, position=[0, 0.78], additive=True)
                 | {"active": False},
                 sprite("SkinCrown", "star", [0.5, 0.5], GOLD, order=21, position=[0, 0.72]) | {"active": False},
             ]},
            {"name": "Ult", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": "soft_circle", "size": [2.6, 2.6], "color": "#ff4d6d99",
                 "sortingOrder": 19, "additive": True}]},
            {"name": "Shield", "tag": "Shield", "active": False, "components": [
                {"type": "CircleCollider2D", "radius": 0.95, "isTrigger": True},
                {"type": "SpriteRenderer", "sprite": "ring", "size": [2.1, 2.1], "color": "#52f2ffcc",
                 "sortingOrder": 21, "additive": True}]},
            sprite("Jetpack", "cannon", [0.5, 0.7], INK_SOFT, order=19, position=[-0.45, 0]) | {"active": False},
            sprite("JetpackLeft", "cannon", [0.5, 0.7], INK_SOFT, order=19, position=[0.45, 0]) | {"active": False},
            sound("DashSound", "dash"), sound("JumpSound", "jump"), sound("BigCoinSource", "bigcoin"),
            sound("JetSound", "jet", loop=True), sound("DisappearSound", "disappear"), sound("UltSound", "ult"),
            sound("FlipSound", "flip"), sound("HookSound", "hook", volume=0.8),
        ],
    }


def cover(o):
    """A backdrop that grows with the camera's view, so no screen shape shows a band past it."""
    o["components"].append({"type": "ViewCover"})
    return o


def camera():
    return {
        "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [
            # At least 23 units wide on every screen: a 4:3 tablet sees more sky, not less run-up.
            {"type": "Camera", "orthographicSize": 6.5, "minWidth": 23, "backgroundColor": "#2b1b45ff"},
            {"type": "CameraFollow", "playerPos": "Player", "speed": 1, "minX": -2, "maxX": 400, "minY": 0,
             "maxY": 2.5},
            {"type": "CameraShakeController"},
            {"type": "RippleEffect", "refractionStrength": 0.5, "reflectionStrength": 0.6, "waveSpeed": 1.25,
             "reflectionColor": [1, 0.85, 0.6, 1]},
        ],
        # The sky and the far hills travel with the camera; the level's own scenery is placed in the world.
        "children": [
            cover(sprite("Sky", "gradient_sky", [44, 14], "#ffffffff", layer="Background", position=[0, 0, 20])),
            sprite("Sun", "sun", [4.5, 4.5], "#ffd9a0ff", layer="Background", order=1, position=[6, 2.5, 19],
                   additive=True),
            cover(sprite("Vignette", "vignette", [44, 14], "#000000aa", layer="Effects", order=50, position=[0, 0, 1])),
        ],
    }


def level_base():
    gc = "GameplayController"
    return {
        "//": "Everything every level shares: the camera, the HUD, the controllers and the character. "
              "A level instantiates it and changes what it needs under \"overrides\".",
        "name": "Level",
        # The level's number and what follows from it; each level sets its own.
        "components": [{"type": "LevelFacts"}],
        "children": [
            {"name": gc, "components": [{
                "type": gc, "coinsText": "CoinsText", "pausePanel": "PausePanel",
                "sceneTransitionan": "SceneTransition/Panel", "clickSound": "GameplayController/ClickSound",
                "levelFinishedPanel": "LevelFinishedPanel", "threeStars": "ThreeStars",
                "showScoreAtTheEndOfLevelText": "ScoreText", "endLvlcoinsText": "EndCoinsText",
                "pauseBtn": "PauseButton", "winSound": "GameplayController/WinSound",
                "doubleCoinsSound": "GameplayController/DoubleCoinsSound", "demoOfferDeaths": 3,
                "deathPanel": "DeathPanel", "pauseShowMeButton": "PauseShowMeButton", "demoBanner": "DemoBanner"},
                {"type": "RunRecorder", "sampleSeconds": 0.05}],
             "children": [sound("ClickSound", "click"), sound("WinSound", "win"), sound("DoubleCoinsSound", "bigcoin")]},
            {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
            # A gamepad's A with no menu focus shown is the tap that hooks.
            {"name": "EventSystem", "components": [{"type": "EventSystem", "padTaps": True}]},
            # Where the level ends, for the progress bar; each level places it at its end ground.
            {"name": "EndLine"},
            camera(),
            # Distant mountains drift behind everything else.
            sprite("FarHills", "mountain", [64, 7], "#5a3a6cff", layer="Far", position=[0, -3.5, 15])
            | {"components": [{"type": "SpriteRenderer", "sprite": "mountain", "size": [64, 7], "color": "#5a3a6cff",
                               "sortingLayer": "Far", "sortingOrder": 0, "additive": False},
                              {"type": "Parallax", "factor": 0.9, "yFactor": 0.8}]},
            character(),
            # The player's fastest finish of the level, run again beside the attempt.
            {"name": "BestRunGhost", "components": [
                {"type": "SpriteRenderer", "sprite": "character", "size": [1.2, 1.2], "color": "#b8f8ffa0",
                 "sortingOrder": 19},
                {"type": "BestRunGhost", "sprite": "BestRunGhost"}],
             # A cool glow tells it from the character and its after-images.
             "children": [sprite("Glow", "soft_circle", [2.0, 2.0], "#52f2ff60", order=18, additive=True)]},
            hud(),
            {"template": "SceneTransition"},
        ],
    }


# --- Pieces that levels place -------------------------------------------------------------------
def ground():
    return {"//": "A block of solid ground; scale it in x to make it longer (1 unit = 1 m at scale 1).",
            "name": "Ground", "layer": "Ground",
            "components": [{"type": "BoxCollider2D", "size": [1, 1], "friction": 0.6},
                           {"type": "SpriteRenderer", "sprite": "ground", "size": [1, 1], "color": INK,
                            "sortingOrder": 5}]}


def hinge():
    return {"//": "A hinge: tap to hook it. Its own sprite glows while held; the pin is always seen; "
                  "\"First\" and \"Second\" show the cracks of breaking hinges (levels 26 and up).",
            "name": "Hinge", "tag": "hinge",
            "components": [{"type": "SpringJoint2D", "autoConfigureDistance": False, "distance": 3.0,
                            "frequency": 0.8, "dampingRatio": 0.25},
                           {"type": "SpriteRenderer", "sprite": "soft_circle", "size": [2.2, 2.2],
                            "color": "#52f2ffaa", "sortingOrder": 8, "additive": True, "enabled": False}],
            "children": [sprite("Pin", "hinge", [0.9, 0.9], INK, order=9),
                         sprite("First", "sparkle", [0.9, 0.9], DANGER, order=10, enabled=False),
                         sprite("Second", "sparkle", [1.2, 1.2], DANGER, order=11, enabled=False)]}


# Every deadly object carries the marker: the contact rules report through it (one hit per touch)
# and the autopilot steers clear of what carries it.
HAZARD = {"type": "Hazard"}


def spikes():
    return {"//": "A metre of spikes; levels lay them side by side. Their dark edge keeps them readable on "
                  "dark ground and bright skies alike.", "name": "Spikes",
            "components": [{"type": "Spike"}, HAZARD, trigger_box([0.9, 0.5], [0, -0.2]),
                           {"type": "SpriteRenderer", "sprite": "spikes", "size": [1, 1], "color": "#ffb27aff",
                            "sortingOrder": 7}],
            "children": [sprite("Edge", "spikes_edge", [1, 70 / 64], "#120a1eff", order=6,
                                position=[0, (70 / 64 - 1) / 2])]}


def chain():
    return {"name": "Chain", "components": [
        {"type": "Chain"}, HAZARD, trigger_box([0.4, 4]),
        {"type": "SpriteRenderer", "sprite": "rounded_rect", "size": [0.3, 4], "color": INK_SOFT, "sortingOrder": 6}],
        "children": [sprite("Weight", "spike", [1.0, 1.0], INK, order=7, position=[0, -2.2], rotation=180)]}


def hammer():
    return {"//": "A hammer swinging about its pivot; the head kills.", "name": "Hammer",
            "components": [{"type": "Hammer", "minZ": -55, "maxZ": 55, "rotateSpeed": 70}],
            "children": [
                sprite("Pivot", "hinge", [0.6, 0.6], INK, order=9),
                sprite("Handle", "rounded_rect", [0.25, 3.6], INK_SOFT, order=6, position=[0, -1.8]),
                {"name": "Head", "position": [0, -3.8], "components": [
                    {"type": "Spike"}, HAZARD, trigger_box([1.6, 1.0]),
                    {"type": "SpriteRenderer", "sprite": "hammer", "size": [1.8, 1.2], "color": INK,
                     "sortingOrder": 7}]}]}


def blade():
    return {"//": "A circle saw travelling between PointA and PointB (children of the rig).", "name": "BladeRig",
            "children": [
                {"name": "PointA", "position": [-3, 0]}, {"name": "PointB", "position": [3, 0]},
                sprite("Rail", "rounded_rect", [6, 0.15], "#00000055", order=4),
                {"name": "Blade", "position": [-3, 0], "components": [
                    {"type": "CircleBlade", "speed": -360, "Xspeed": 3, "pointA": "BladeRig/PointA",
                     "pointB": "BladeRig/PointB"},
                    {"type": "Spike"}, HAZARD, {"type": "CircleCollider2D", "radius": 0.75, "isTrigger": True},
                    {"type": "SpriteRenderer", "sprite": "blade", "size": [1.8, 1.8], "color": INK,
                     "sortingOrder": 7}]}]}


def cannon():
    return {"//": "A cannon on the ground firing straight up.", "name": "Cannon",
            "components": [{"type": "Cannon", "Bullet": "Bullet", "shootPoint": "Cannon/Muzzle", "fireRate": 2.2}],
            "children": [{"name": "Muzzle", "position": [0, 1.1]},
                         sprite("Barrel", "cannon", [1.6, 1.1], INK, order=7, position=[0, 0.2], rotation=90),
                         sprite("Glow", "soft_circle", [1.2, 1.2], "#ff4d6d66", order=6, position=[0, 1.0],
                                additive=True)]}


def bullet():
    return {"name": "Bullet", "components": [
        {"type": "Bullet", "speed": 5}, {"type": "Spike"}, HAZARD, {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
        {"type": "SpriteRenderer", "sprite": "bullet", "size": [0.7, 0.7], "color": DANGER, "sortingOrder": 8}]}


def enemy():
    return {"name": "Enemy", "tag": "Enemy", "components": [
        {"type": "Enemy", "gift": "Coin"}, HAZARD, trigger_box([1.0, 1.0]),
        {"type": "SpriteRenderer", "sprite": "character", "size": [1.3, 1.3], "color": "#5b0f2eff", "sortingOrder": 9,
         "flipX": True}],
        "children": [sprite("Eye", "eye", [0.35, 0.35], DANGER, order=10, position=[-0.15, 0.2])]}


def coin():
    return {"name": "Coin", "tag": "Coin", "components": [
        {"type": "Coin", "effect": "CoinSparkle", "sound": "coin"},
        {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": True},
        {"type": "SpriteRenderer", "sprite": "coin", "size": [0.8, 0.8], "color": GOLD, "sortingOrder": 12}]}


def energy_orb():
    return {"//": "Set its Energy.manaBar to the level's \"EnergyBar\" where it is placed.", "name": "EnergyOrb",
            "tag": "Energy", "components": [
                {"type": "Energy", "sound": "ult"}, {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True},
                {"type": "SpriteRenderer", "sprite": "energy", "size": [0.9, 0.9], "color": CYAN, "sortingOrder": 12,
                 "additive": True}]}


def jumper():
    return {"name": "Jumper", "tag": "jumper", "components": [
        trigger_box([1.2, 0.6], [0, 0.1]),
        {"type": "SpriteRenderer", "sprite": "arrow", "size": [1.2, 1.2], "color": CYAN, "sortingOrder": 6}]}


def effect(name, sprite_name, color, size, life):
    return {"name": name, "tag": "Effects", "components": [
        {"type": "SpriteRenderer", "sprite": sprite_name, "size": [size, size], "color": color, "sortingOrder": 30,
         "additive": True},
        {"type": "Animator", "controller": "EffectBurst"},
        {"type": "DestroyAfter", "seconds": life}]}


# The finish line, the fireflies' wall after it and the end ground's detector reach high
# enough that no throw or pull carries the character over them: over one, the finish would
# never start or never end, and the level's bound would hold the character for ever.
FINISH_LINE_HEIGHT = 60


def fireflies():
    return {"//": "Spawned by the WallDetect ahead (layout.json): the finish. Its big coin shuttles between CoinA and CoinB.",
            "name": "FireFlies StartWall", "tag": "FireFlies",
            "components": [{"type": "FireFlies", "bigCoin": "FireFlies StartWall/BigCoin", "endGround": "EndGround",
                            "endGroundOffset": LAYOUT["endGroundOffset"], "dashHintDelay": 1.5},
                           trigger_box([1.0, FINISH_LINE_HEIGHT])],
            "children": [
                {"name": "CoinA", "position": [5, -3.3]}, {"name": "CoinB", "position": [8, -3.3]},
                {"name": "BigCoin", "tag": "Big Coin", "active": False, "position": [5, -3.3], "components": [
                    {"type": "BigCoin", "pointA": "FireFlies StartWall/CoinA", "pointB": "FireFlies StartWall/CoinB",
                     "speed": 3, "explosion": "CoinSparkle"},
                    {"type": "CircleCollider2D", "radius": 0.7, "isTrigger": True},
                    {"type": "SpriteRenderer", "sprite": "coin_big", "size": [1.5, 1.5], "color": GOLD,
                     "sortingOrder": 12}]},
                sprite("Glow1", "firefly", [0.5, 0.5], "#fff3a0ff", order=13, position=[0.4, 1.5], additive=True),
                sprite("Glow2", "firefly", [0.4, 0.4], "#fff3a0ff", order=13, position=[-0.3, 0.2], additive=True),
                sprite("Glow3", "firefly", [0.6, 0.6], "#fff3a0ff", order=13, position=[0.2, -1.4], additive=True),
                sprite("Glow4", "firefly", [0.35, 0.35], "#fff3a0ff", order=13, position=[-0.4, 2.8], additive=True),
            ]}


def end_ground():
    return {"//": "Spawned by the fireflies: the landing that completes the level, and the exit beyond it.",
            "name": "EndGround", "layer": "Ground",
            "components": [{"type": "EndGround"},
                           {"type": "BoxCollider2D", "size": [LAYOUT["endGroundLength"], 1], "offset": [7, 0], "friction": 0},
                           {"type": "SpriteRenderer", "sprite": "ground", "size": [LAYOUT["endGroundLength"], 1], "color": INK,
                            "sortingOrder": 5}],
            "children": [
                {"name": "Detect", "tag": "EndGroundDetect", "position": [0, 1.5],
                 # Up from the ground to the finish line's height: a throw over it still ends the level.
                 "components": [trigger_box([6, FINISH_LINE_HEIGHT], [-1, (FINISH_LINE_HEIGHT - 3) / 2])]},
                {"name": "Exit", "tag": "End Lvl", "position": [13, 1.5], "components": [trigger_box([1, 3])]},
                sprite("Flag", "flag", [1.5, 2.5], GOLD, order=6, position=[13, 1.75]),
            ]}


def wall_detect():
    return {"name": "WallDetect", "components": [{"type": "WallDetect", "firefly": "FireFlies StartWall",
                                                     "fireflyOffset": LAYOUT["fireflyOffset"]},
                                                 trigger_box([1, FINISH_LINE_HEIGHT])]}


def falling_spike():
    # FSpike is the contact rule already: a second one (a Spike) would report each touch twice.
    return {"name": "FallingSpike", "components": [
        {"type": "FSpike", "speed": -9}, HAZARD, trigger_box([0.6, 1.0]),
        {"type": "SpriteRenderer", "sprite": "spike", "size": [0.8, 1.2], "color": DANGER, "sortingOrder": 9}]}


def scenery(name, sprite_name, size, color, layer="Middle", z=5, drift=0.0, rise=0.0):
    """Background scenery; `drift` and `rise` are the shares of the camera's travel it follows."""
    return {"name": name, "position": [0, 0, z], "components": [
        {"type": "SpriteRenderer", "sprite": sprite_name, "size": size, "color": color, "sortingLayer": layer},
        {"type": "Parallax", "factor": drift, "yFactor": rise}]}


def ghost(name, flipped):
    """An after-image of the character; Ghost gives it the character's current sprite."""
    return {"name": name, "components": [
        {"type": "SpriteRenderer", "sprite": "character", "size": [1.2, 1.2], "color": GHOST_GLOW, "sortingOrder": 18,
         "flipX": flipped, "additive": True}]}


def game_controller():
    return {"//": "The progress holder. Every scene carries one as a root object: the first one keeps itself "
                  "across scene loads and later copies remove themselves.",
            "name": "GameController", "components": [
                {"type": "GameController"},
                {"type": "Achievements", "titles": [t for t, _ in ACHIEVEMENTS],
                 "descriptions": [d for _, d in ACHIEVEMENTS], "coinGoal": COIN_GOAL, "halfwayLevel": HALFWAY_LEVEL,
                 "lastLevel": 32}]}


def achievement_banner(anchor=(1, 1), offset=(-480, -200)):
    """The banner that announces an unlocked achievement: in a level at the top right (clear of the
    character, which the camera keeps left of the centre); a menu puts it where no control is."""
    return ui("AchievementBanner", list(anchor), list(offset), [0, 0],
              {"type": "AchievementBanner", "banner": "AchievementBannerPanel", "titleText": "AchievementBannerTitle",
               "showSeconds": 2.5},
              children=[ui("AchievementBannerPanel", [0.5, 0.5], [0, 0], [820, 140], image("rounded_rect", PANEL),
                           active=False, children=[
                               ui("Badge", [0.5, 0.5], [-350, 0], [100, 100], image("star", GOLD)),
                               ui("Caption", [0.5, 0.5], [60, 34], [700, 50],
                                  text("Achievement unlocked", 36, GOLD, "MiddleLeft")),
                               ui("AchievementBannerTitle", [0.5, 0.5], [60, -22], [700, 70],
                                  text("", 54, WHITE, "MiddleLeft")),
                           ])])


def music():
    return {"//": "The background music. Every scene carries one as a root object: the first one keeps itself "
                  "across scene loads and later copies remove themselves before they sound.",
            "name": "Music", "components": [
                {"type": "MusicManager", "audioSource": "Music"},
                {"type": "AudioSource", "clip": "music_level", "volume": 0.5, "loop": True, "playOnAwake": True,
                 "music": True}]}


def flying_coin():
    return {"//": "One image of the coin fly-to-counter pool (UIAnimation), anchored at its parent's bottom-left.",
            **ui("FlyingCoin", [0, 0], [0, 0], [56, 56], image("coin", GOLD))}


# --- The other swing mechanics ------------------------------------------------------------------
def rope_rock():
    return {"//": "Overhead rock for the wrapping rope: a polygon, so the rope wraps on its corners. Scale it to "
                  "shape it; the rope strikes the \"Ground\" layer.",
            "name": "RopeRock", "layer": "Ground",
            "components": [{"type": "PolygonCollider2D", "points": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]],
                            "friction": 0.2},
                           {"type": "SpriteRenderer", "sprite": "square", "size": [1, 1], "color": "#5d4b7dff",
                            "sortingOrder": 5}],
            "children": [sprite("Edge", "square", [1.08, 1.08], "#2a1d40ff", order=4)]}


def rope_anchor():
    return {"//": "The wrapping rope's pivot: moved to the rope's last fixed point; its pin shows while a rope is out.",
            "name": "RopeAnchor",
            "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                           {"type": "SpriteRenderer", "sprite": "hinge", "size": [0.5, 0.5], "color": CYAN,
                            "sortingOrder": 9, "enabled": False}]}


def hook_hinge():
    return {"//": "A hinge of the hinge hook: the arm turns about the pin; a grabbed body hangs on the arm where it was "
                  "grabbed (the arm's HingeJoint2D is the hinge's first) and keeps upright.",
            "name": "HookHinge", "tag": "hinge",
            "components": [{"type": "SpriteRenderer", "sprite": "soft_circle", "size": [1.8, 1.8], "color": "#ffc83d66",
                            "sortingOrder": 8, "additive": True}],
            "children": [
                {"name": "Arm", "layer": "Ignore Raycast", "components": [
                    {"type": "Rigidbody2D", "mass": 0.2, "gravityScale": 0, "angularDrag": 0},
                    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
                    {"type": "HingeJoint2D", "autoConfigureAnchor": True, "autoConfigureConnectedAnchor": False}]},
                {"name": "Pin", "components": [
                    {"type": "HingeJoint2D", "connectedBody": "HookHinge/Arm"},
                    {"type": "SpriteRenderer", "sprite": "hinge", "size": [0.8, 0.8], "color": GOLD, "sortingOrder": 9}]}]}


def jump_pad():
    return {"//": "Ground that throws the character up and forward.", "name": "JumpPad", "tag": "Jumping Ground",
            "components": [trigger_box([1.4, 0.5], [0, 0.1]),
                           {"type": "SpriteRenderer", "sprite": "arrow", "size": [1.4, 1.4], "color": GOLD,
                            "sortingOrder": 6}]}


def red_point():
    return {"//": "A target of the spider thread: a thread that touches it pulls the character toward it.",
            "name": "RedPoint", "tag": "RedPoint",
            "components": [{"type": "CircleCollider2D", "radius": 0.55, "isTrigger": True},
                           {"type": "SpriteRenderer", "sprite": "ring", "size": [1.2, 1.2], "color": DANGER,
                            "sortingOrder": 9}],
            "children": [sprite("Dot", "circle", [0.45, 0.45], DANGER, order=10)]}


def spider_tip():
    return {"//": "The spider thread's tip: it flies where the player taps; its line joins it to the character.",
            "name": "SpiderTip", "layer": "Rope", "position": [0, -40],
            "components": [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 0.05, "freezeRotation": True},
                           {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": True},
                           {"type": "LineRenderer", "useWorldSpace": True, "startColor": INK, "endColor": INK},
                           {"type": "SpiderRope", "mat": INK, "line_width": 0.08},
                           {"type": "SpriteRenderer", "sprite": "circle", "size": [0.3, 0.3], "color": INK,
                            "sortingOrder": 11}]}


def line_child(name, color, width=0.07):
    return {"name": name, "components": [{"type": "LineRenderer", "startWidth": width, "endWidth": width * 0.8,
                                          "startColor": color, "endColor": color, "useWorldSpace": True}]}


def all_templates():
    return {
        "GameController": game_controller(),
        "Music": music(), "FlyingCoin": flying_coin(),
        "Level": level_base(),
        "Ground": ground(), "Hinge": hinge(), "Spikes": spikes(), "Chain": chain(), "Hammer": hammer(),
        "BladeRig": blade(), "Cannon": cannon(), "Bullet": bullet(), "Enemy": enemy(), "Coin": coin(),
        "EnergyOrb": energy_orb(), "Jumper": jumper(), "WallDetect": wall_detect(),
        "FireFlies StartWall": fireflies(), "EndGround": end_ground(), "FallingSpike": falling_spike(),
        "DashPuff": effect("DashPuff", "soft_circle", "#ffffff66", 0.9, 0.3),
        "JumpPuff": effect("JumpPuff", "cloud", "#ffffffaa", 1.2, 0.5),
        "DeathBurst": effect("DeathBurst", "star", DANGER, 2.6, 0.8),
        "CoinSparkle": effect("CoinSparkle", "sparkle", GOLD, 1.2, 0.5),
        "Ghost": ghost("Ghost", False), "GhostLeft": ghost("GhostLeft", True),
        "HingeBreak": effect("HingeBreak", "star", "#ffffffcc", 2.0, 0.6),
        "Tree": scenery("Tree", "trees", [6, 5], "#3b2757ff", drift=0.15),
        "Hill": scenery("Hill", "hill", [18, 5], "#43305fff", layer="Far", z=10, drift=0.5, rise=0.3),
        "RopeRock": rope_rock(), "RopeAnchor": rope_anchor(), "HookHinge": hook_hinge(), "JumpPad": jump_pad(),
        "RedPoint": red_point(), "SpiderTip": spider_tip(),
        "Cloud": scenery("Cloud", "cloud", [5, 2.2], "#ffffff30", layer="Far", z=12, drift=0.7, rise=0.6),
    }
