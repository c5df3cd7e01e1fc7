"""Scene 0, the main menu: four full-screen panels (main, levels, shop, settings) that MainMenu
slides in and out, the shop's buy panel, the achievements list, the finish panel and the coin bar
over all of them. The shop has two tabs: the power-ups and the character's looks.

make_levels.py writes it to assets/scenes/menu.json. Canvas units: the 1920x1080 reference
screen, y up, (0, 0) at the centre. Panels parked off-screen still show their outer 20 units
(left and right) or 180 units (top and bottom), so their contents stay within x +-900 and
y +-340 (the levels panel, parked sideways, may use the full height)."""
from templates import (ACHIEVEMENTS, CYAN, GOLD, INK, INK_SOFT, SKINS, WHITE, achievement_banner, button, call, cover,
                       image, sound, sprite, text, ui)

LEVELS = 32
MENU = "Menu"
SHOP = "ShopSystem"
SKIN_SHOP = "SkinShop"
ACHIEVEMENT_LIST = "AchievementList"
STORE_APP_ID = "org.tetherline.game"
# Shop items in the order of the holder's weapons array (1..5): name, item button, price, letter.
ITEMS = [("Mega Dash", "MegaDashButton", 300, "M"), ("Shield", "ShieldButton", 350, "S"),
         ("Disappear", "DisappearButton", 400, "D"), ("Jetpack", "JetpackButton", 450, "J"),
         ("ULT", "ULTButton", 500, "U")]


def menu_call(operation, argument=None):
    return call(MENU, "MainMenu", operation, argument)


def label(value, size, width, height, color=WHITE):
    return ui("Label", [0.5, 0.5], [0, 0], [width, height], text(value, size, color))


def wide_button(name, caption, pos, *calls, size=(460, 120), color=INK_SOFT, caption_color=WHITE, interactable=True,
                **focus):
    """focus: shortcuts=["Cancel", "Pause"] for a panel's way back (B, Esc, back key, Start),
    select_on_show=True for its first choice."""
    b = button(*calls, **focus)
    if not interactable:
        b["interactable"] = False
    return ui(name, [0.5, 0.5], pos, list(size), image("rounded_rect", color), b,
              children=[label(caption, 52, size[0], size[1], caption_color)])


def panel(name, pos, children, components=()):
    """A full-screen panel; MainMenu moves its anchored position. Parked, it is hidden: a 4:3
    screen's taller canvas would otherwise show its edge."""
    p = ui(name, [0, 0], pos, [0, 0], *components, anchor_max=[1, 1], children=children)
    p["components"][0]["hideWhenParked"] = True
    return p


def title(value, y=290):
    return ui("Title", [0.5, 0.5], [0, y], [1400, 110], text(value, 96, WHITE))


def main_panel():
    return panel("MainPanel", [0, 0], [
        ui("Title", [0.5, 0.5], [0, 220], [1400, 200], text("Tetherline", 170, WHITE)),
        ui("Subtitle", [0.5, 0.5], [0, 100], [1400, 80], text("Tap to hook, hold to swing, let go to fly", 48,
                                                              "#ffffffcc")),
        wide_button("PlayButton", "Play", [0, -40], menu_call("OpenLevelsMenu"), size=(520, 140), color=GOLD,
                    caption_color=INK, select_on_show=True),
        wide_button("ShopButton", "Shop", [-300, -200], menu_call("OpenShopMenu"), size=(360, 110)),
        wide_button("SettingsButton", "Settings", [100, -200], menu_call("OpenSettingsMenu"), size=(400, 110)),
        wide_button("RateButton", "Rate", [480, -200], menu_call("Rate"), size=(300, 110)),
        # Rewarded video for 30 coins.
        wide_button("VideoButton", "+30 coins", [-640, -200], call("AdsManager", "AdsManager", "DisplayVideoAD"),
                    size=(300, 110)),
        wide_button("QuitButton", "Quit", [0, -310], menu_call("QuitGame"), size=(300, 90), color="#00000055"),
        wide_button("AchievementsButton", "Achievements", [-500, -310],
                    call(ACHIEVEMENT_LIST, "AchievementsPanel", "Open"), size=(440, 90)),
        # Shown once the last level has been won in this run.
        wide_button("CreditsButton", "Credits", [640, -310], menu_call("FinishP"), size=(300, 90)) | {"active": False},
    ])


MESSAGE_BOX = "MessageBox"


def level_button(n):
    return ui(f"LevelButton {n}", [0.5, 0.5], [-735 + ((n - 1) % 8) * 210, 180 - ((n - 1) // 8) * 145], [180, 124],
              image("rounded_rect", GOLD), button(menu_call("LevelSelect", f"level{n:02d}"), select_on_show=n == 1),
              children=[label(str(n), 60, 180, 124, INK),
                        ui("Lock", [0.5, 0.5], [0, 0], [180, 124], image("rounded_rect", "#1d1430f4"), active=False,
                           children=[ui("Icon", [0.5, 0.5], [0, 0], [70, 70], image("lock", "#ffffffcc"))])])


def levels_panel():
    return panel("LevelsPanel", [1900, 0], [
        title("Levels"),
        *[level_button(n) for n in range(1, LEVELS + 1)],
        wide_button("LevelsBackButton", "Back", [0, -400], menu_call("CloseLevelsMenu"), size=(320, 90),
                    shortcuts=["Cancel", "Pause"]),
        # What went wrong with a level button, for a few seconds: over the grid, blocking no click.
        ui(MESSAGE_BOX, [0.5, 0.5], [0, -40], [1500, 220],
           image("rounded_rect", "#1d1430f0"), active=False,
           children=[ui("Text", [0.5, 0.5], [0, 0], [1400, 200], text("", 52, WHITE))]),
    ])


def shop_item(k, item):
    name, operation, price, letter = item
    x = -720 + (k - 1) * 360
    return ui(f"ShopItem {name}", [0.5, 0.5], [x, 20], [320, 380], image("rounded_rect", INK_SOFT),
              button(call(SHOP, SHOP, operation)),
              children=[
                  ui("Icon", [0.5, 0.5], [0, 70], [150, 150], image("circle", CYAN),
                     children=[label(letter, 80, 150, 150, INK)]),
                  ui("Name", [0.5, 0.5], [0, -60], [320, 60], text(name, 44, WHITE)),
                  ui("Price", [0.5, 0.5], [0, -130], [320, 60], text(f"{price} coins", 38, GOLD)),
                  ui("Lock", [0.5, 0.5], [0, 0], [320, 380], image("rounded_rect", "#0b0616c0"),
                     children=[ui("Icon", [0.5, 0.5], [0, 60], [90, 90], image("lock", "#ffffffdd"))]),
              ])


def shop_tab_button(name, caption, x, operation):
    return ui(name, [0.5, 0.5], [x, 290], [320, 90], image("rounded_rect", INK_SOFT),
              button(call(SKIN_SHOP, SKIN_SHOP, operation)),
              children=[label(caption, 46, 320, 90),
                        ui("Mark", [0.5, 0.5], [0, -52], [240, 10], image("rounded_rect", GOLD), active=False)])


def look_card(k, skin):
    name, price, color, extra, figure_sprite, _ = skin
    x = -540 + k * 360
    figure = [ui("Figure", [0.5, 0.5], [0, 0], [150, 150], image(figure_sprite, color))]
    if extra == "SkinHalo":
        figure.append(ui("Halo", [0.5, 0.5], [0, 90], [110, 36], image("ring", "#9ff8ffdd")))
    if extra == "SkinCrown":
        figure.append(ui("Crown", [0.5, 0.5], [0, 82], [60, 60], image("star", GOLD)))
    return ui(f"LookCard {name}", [0.5, 0.5], [x, 20], [320, 380], image("rounded_rect", INK_SOFT),
              button(call(SKIN_SHOP, SKIN_SHOP, "ChooseLook", k)),
              children=[
                  ui("Preview", [0.5, 0.5], [0, 70], [170, 170], image("circle", "#ffffff30"), children=figure),
                  ui("Name", [0.5, 0.5], [0, -60], [320, 60], text(name, 44, WHITE)),
                  ui("State", [0.5, 0.5], [0, -130], [320, 60], text("Owned" if price == 0 else f"{price} coins", 38,
                                                                     GOLD)),
              ])


def shop_panel():
    return panel("ShopPanel", [0, -900], [
        title("Shop"),
        shop_tab_button("PowerUpsTabButton", "Power-ups", -560, "ShowPowerUps"),
        shop_tab_button("LooksTabButton", "Looks", 560, "ShowLooks"),
        ui("PowerUps", [0, 0], [0, 0], [0, 0], anchor_max=[1, 1],
           children=[shop_item(k, item) for k, item in enumerate(ITEMS, start=1)]),
        ui("Looks", [0, 0], [0, 0], [0, 0], anchor_max=[1, 1], active=False,
           children=[look_card(k, skin) for k, skin in enumerate(SKINS)]),
        wide_button("ShopBackButton", "Back", [0, -290], menu_call("CloseShopMenu"), size=(320, 90),
                    shortcuts=["Cancel", "Pause"], select_on_show=True),
    ])


def skin_shop():
    """The looks tab's logic; it shares the shop's coin text and buy panel."""
    looks = "Canvas/ShopPanel/Looks"
    return {"name": SKIN_SHOP, "components": [{
        "type": SKIN_SHOP, "names": [s[0] for s in SKINS], "prices": [s[1] for s in SKINS],
        "stateTexts": [f"{looks}/LookCard {s[0]}/State" for s in SKINS],
        "powerUpsTab": "Canvas/ShopPanel/PowerUps", "looksTab": looks,
        "powerUpsMark": "Canvas/ShopPanel/PowerUpsTabButton/Mark", "looksMark": "Canvas/ShopPanel/LooksTabButton/Mark",
        "coinText": "Canvas/CoinBar/CoinsText", "buyPanel": "Canvas/BuyPanel", "buyText": "Canvas/BuyPanel/BuyText",
        "yesBtn": "Canvas/BuyPanel/YesButton", "buySound": f"{SKIN_SHOP}/BuySound"}],
        "children": [sound("BuySound", "win")]}


def achievement_row(k, achievement):
    name, description = achievement
    x = -390 + (k // 4) * 780
    y = 190 - (k % 4) * 120
    return ui(f"Achievement {k + 1}", [0.5, 0.5], [x, y], [760, 110], image("rounded_rect", "#00000040"), children=[
        ui("Badge", [0.5, 0.5], [-320, 0], [84, 84], image("star", "#ffffff40")),
        ui("Title", [0.5, 0.5], [10, 22], [500, 56], text(name, 40, WHITE, "MiddleLeft")),
        ui("Description", [0.5, 0.5], [50, -26], [580, 44], text(description, 32, "#ffffffbb", "MiddleLeft")),
        ui("State", [0.5, 0.5], [270, 22], [160, 50], text("Locked", 30, GOLD, "MiddleRight")),
    ])


def achievements_panel():
    """Over a dimmed menu: the list of achievements, two columns of four."""
    card = ui("Card", [0.5, 0.5], [0, 0], [1640, 820], image("rounded_rect", "#2e2147ff"), children=[
        ui("Title", [0.5, 0.5], [-260, 330], [1000, 110], text("Achievements", 80, GOLD, "MiddleLeft")),
        ui("Count", [0.5, 0.5], [460, 330], [600, 80], text("", 44, WHITE, "MiddleRight")),
        *[achievement_row(k, a) for k, a in enumerate(ACHIEVEMENTS)],
        wide_button("AchievementsCloseButton", "Close", [0, -320], call(ACHIEVEMENT_LIST, "AchievementsPanel", "Close"),
                    size=(320, 100), color=GOLD, caption_color=INK, shortcuts=["Cancel", "Pause"],
                    select_on_show=True),
    ])
    return ui("AchievementsPanel", [0, 0], [0, 0], [0, 0], image("square", "#0b0616d0"), anchor_max=[1, 1],
              active=False, ignore_safe_area=True, children=[card])


def achievement_list():
    rows = "Canvas/AchievementsPanel/Card"
    return {"name": ACHIEVEMENT_LIST, "components": [{
        "type": "AchievementsPanel", "panel": "Canvas/AchievementsPanel",
        "stateTexts": [f"{rows}/Achievement {k + 1}/State" for k in range(len(ACHIEVEMENTS))],
        "badges": [f"{rows}/Achievement {k + 1}/Badge" for k in range(len(ACHIEVEMENTS))],
        "countText": f"{rows}/Count"}]}


def slider(name, y):
    return ui(name, [0.5, 0.5], [180, y], [640, 36], image("rounded_rect", "#00000066"),
              {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100, "wholeNumbers": True,
               "interactable": True, "fillRect": f"{name}/Fill", "handleRect": f"{name}/Handle"},
              children=[ui("Fill", [0, 0], [0, 0], [0, 0], image("rounded_rect", CYAN), anchor_max=[1, 1]),
                        ui("Handle", [1, 0.5], [0, 0], [56, 56], image("circle", WHITE))])


def setting_row(caption, y, *controls):
    return ui(f"{caption} Row", [0.5, 0.5], [0, y], [1400, 90],
              children=[ui("Caption", [0.5, 0.5], [-460, 0], [480, 80], text(caption, 46, WHITE, "MiddleLeft")),
                        *controls])


def value_text(name):
    return ui(name, [0.5, 0.5], [630, 0], [160, 80], text("100%", 42, GOLD, "MiddleLeft"))


def toggle(name, operation):
    return ui(name, [0.5, 0.5], [180, 0], [220, 70], image("rounded_rect", INK_SOFT),
              button(call("SettingsPanel", "SettingsPanel", operation)),
              children=[ui("Label", [0.5, 0.5], [0, 0], [220, 70], text("Off", 44, WHITE))])


def settings_panel():
    s = "SettingsPanel"
    music_buttons = [
        ui("MusicOnButton", [0.5, 0.5], [60, 0], [200, 80], image("rounded_rect", INK_SOFT),
           button(menu_call("PlayMusic")) | {"interactable": False}, children=[label("On", 44, 200, 80)]),
        ui("MusicOffButton", [0.5, 0.5], [300, 0], [200, 80], image("rounded_rect", INK_SOFT),
           button(menu_call("StopMusic")), children=[label("Off", 44, 200, 80)]),
    ]
    settings = {"type": "SettingsPanel",
                "musicVolume": f"{s}/Music volume Row/MusicVolume",
                "effectsVolume": f"{s}/Effects volume Row/EffectsVolume",
                "shakeStrength": f"{s}/Screen shake Row/ShakeStrength",
                "musicVolumeText": f"{s}/Music volume Row/MusicVolumeText",
                "effectsVolumeText": f"{s}/Effects volume Row/EffectsVolumeText",
                "shakeStrengthText": f"{s}/Screen shake Row/ShakeStrengthText",
                "reducedMotionText": f"{s}/Reduced motion Row/ReducedMotionToggle/Label",
                "rumbleText": f"{s}/Rumble Row/RumbleToggle/Label",
                "fullscreenText": f"{s}/Fullscreen Row/FullscreenToggle/Label",
                "fullscreenRow": f"{s}/Fullscreen Row",
                "bestRunGhostText": f"{s}/Best-run ghost Row/BestRunGhostToggle/Label"}
    return panel(s, [0, 900], [
        title("Settings", y=300),
        setting_row("Music", 200, *music_buttons),
        setting_row("Music volume", 120, slider("MusicVolume", 0), value_text("MusicVolumeText")),
        setting_row("Effects volume", 40, slider("EffectsVolume", 0), value_text("EffectsVolumeText")),
        setting_row("Screen shake", -40, slider("ShakeStrength", 0), value_text("ShakeStrengthText")),
        setting_row("Reduced motion", -120, toggle("ReducedMotionToggle", "ToggleReducedMotion")),
        setting_row("Rumble", -200, toggle("RumbleToggle", "ToggleRumble")),
        setting_row("Fullscreen", -280, toggle("FullscreenToggle", "ToggleFullscreen")),
        setting_row("Best-run ghost", -360, toggle("BestRunGhostToggle", "ToggleBestRunGhost")),
        wide_button("SettingsBackButton", "Back", [620, -280], menu_call("CloseSettingsMenu"), size=(260, 90),
                    shortcuts=["Cancel", "Pause"], select_on_show=True),
    ], components=[settings])


def buy_panel():
    return ui("BuyPanel", [0.5, 0.5], [0, 0], [1100, 520], image("rounded_rect", "#2e2147f8"), active=False,
              children=[
                  ui("BuyText", [0.5, 0.5], [0, 90], [980, 260], text("", 50, WHITE)),
                  wide_button("YesButton", "Yes", [-200, -170], size=(300, 110), color=GOLD, caption_color=INK),
                  wide_button("NoButton", "No", [200, -170], call(SHOP, SHOP, "CloseBuyPanel"), size=(300, 110),
                              shortcuts=["Cancel", "Pause"], select_on_show=True),
              ])


# The finish panel's star showcase: the stars come in one by one; five styles put a different
# glow round them (each an "Effects" overlay that vfxController swaps).
STAR_STYLES = [("StarFxGold", GOLD), ("StarFxCyan", CYAN), ("StarFxRose", "#ff7aa8ff"), ("StarFxViolet", "#c38bffff"),
               ("StarFxWhite", WHITE)]
STAR_X = (-190, 0, 190)
STAR_Y = 150  # the stars' height on the finish panel (which sits at the screen centre)


def star_fx_templates():
    """The overlays vfxController spawns: canvases of their own above the menu, tagged "Effects"."""
    def overlay(name, children):
        return {"name": name, "tag": "Effects",
                "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
                                "sortingOrder": 30}],
                "children": children}
    out = {name: overlay(name, [ui(f"Glow{i + 1}", [0.5, 0.5], [x, STAR_Y], [230, 230], image("soft_circle", color))
                                for i, x in enumerate(STAR_X)])
           for name, color in STAR_STYLES}
    out["StarFxRays"] = overlay("StarFxRays", [ui("Rays", [0.5, 0.5], [0, STAR_Y], [760, 300],
                                                  image("soft_circle", "#fff3a040"))])
    return out


def finish_panel():
    vfx = {"type": "vfxController", "bgFxTemplates": [None, "StarFxRays"]}
    for k, (name, _) in enumerate(STAR_STYLES, start=1):
        vfx[f"starFx0{k}Templates"] = [name]
    stars = ui("Stars", [0.5, 0.5], [0, STAR_Y], [600, 200],
               {"type": "starFxController", "starFX": [f"FinishStar{i + 1}" for i in range(3)], "ea": 3, "delay": 0.35},
               children=[ui(f"FinishStar{i + 1}", [0.5, 0.5], [x, 0], [150, 150], image("star", GOLD))
                         for i, x in enumerate(STAR_X)])
    style_buttons = [ui(f"StarStyle{k + 1}", [0.5, 0.5], [-60 + 120 * k, 0], [100, 70],
                        image("rounded_rect", INK_SOFT),
                        button(call("FinishPanel", "vfxController", "ChangedStarImage", k)),
                        children=[label(str(k + 1), 40, 100, 70, STAR_STYLES[k][1])])
                     for k in range(len(STAR_STYLES))]
    return ui("FinishPanel", [0.5, 0.5], [0, 0], [1300, 760], image("rounded_rect", "#2e2147f8"), vfx, active=False,
              children=[
                  ui("Title", [0.5, 0.5], [0, 290], [1200, 120], text("You finished all 32 levels!", 80, GOLD)),
                  stars,
                  ui("Credits", [0.5, 0.5], [0, -45], [1240, 190],
                     text("Tetherline\nDesign, code, sound and art: the Tetherline team\nThank you for playing!", 38)),
                  ui("StarStyleRow", [0.5, 0.5], [0, -195], [1200, 80], children=[
                      ui("Caption", [0.5, 0.5], [-330, 0], [300, 70], text("Star style", 40, WHITE, "MiddleRight")),
                      *style_buttons]),
                  wide_button("FinishCloseButton", "Close", [0, -290], menu_call("CloseFinishPanel"),
                              size=(320, 100), shortcuts=["Cancel", "Pause"], select_on_show=True),
              ])


def coin_bar():
    return ui("CoinBar", [0, 1], [40, -70], [400, 100], pivot=[0, 0.5], children=[
        ui("CoinIcon", [0, 0.5], [40, 0], [84, 84], image("coin", GOLD)),
        ui("CoinsText", [0, 0.5], [100, 0], [300, 90], text("0", 64, WHITE, "MiddleLeft"), pivot=[0, 0.5]),
    ])


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            # As in the levels: at least 23 units wide, so a 4:3 screen shows more sky and ground.
            "components": [{"type": "Camera", "orthographicSize": 6.5, "minWidth": 23, "backgroundColor": "#2b1b45ff"}],
            "children": [
                cover(sprite("Sky", "gradient_sky", [44, 14], "#ffffffff", layer="Background", position=[0, 0, 20])),
                sprite("Sun", "sun", [5, 5], "#ffd9a0ff", layer="Background", order=1, position=[5, 1.5, 19],
                       additive=True),
                sprite("FarHills", "mountain", [44, 7], "#5a3a6cff", layer="Far", position=[0, -3.5, 15]),
                sprite("Hills", "hill", [30, 6], "#43305fff", layer="Middle", position=[-4, -4.5, 10]),
                sprite("Trees", "trees", [14, 6], "#3b2757ff", layer="Middle", order=1, position=[8, -4.2, 9]),
                # Deep enough to reach the bottom of the tallest (4:3) view.
                sprite("Ground", "ground", [44, 6], INK, order=5, position=[0, -7.5, 5]),
            ]}


def main_menu_component():
    levels = "Canvas/LevelsPanel"
    return {"type": "MainMenu", "mainMenu": "Canvas/MainPanel", "levelsMenu": levels, "shopMenu": "Canvas/ShopPanel",
            "settingsMenu": "Canvas/SettingsPanel", "sceneTransition": "SceneTransition",
            "sceneTransitionan": "SceneTransition/Panel", "finishPanel": "Canvas/FinishPanel",
            "creditsButton": "Canvas/MainPanel/CreditsButton",
            "locks": [f"Canvas/ShopPanel/PowerUps/ShopItem {item[0]}/Lock" for item in ITEMS],
            "shopp": SHOP,
            "levelButtons": [f"{levels}/LevelButton {n}" for n in range(1, LEVELS + 1)],
            "levelLocks": [f"{levels}/LevelButton {n}/Lock" for n in range(1, LEVELS + 1)],
            "on": "MusicOnButton", "off": "MusicOffButton",
            "uiClick": f"{MENU}/UiClick", "levelClick": f"{MENU}/LevelClick", "okay": f"{MENU}/Okay",
            "adSound": f"{MENU}/AdSound", "storeAppId": STORE_APP_ID,
            "messageBox": f"{levels}/{MESSAGE_BOX}", "messageText": f"{levels}/{MESSAGE_BOX}/Text", "messageSeconds": 5}


def menu_scene():
    return {
        "//": "Scene 0, the main menu (written by tools/levels/make_levels.py). The level flow returns here.",
        "objects": [
            {"template": "GameController"},
            camera(),
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": MENU, "components": [main_menu_component()],
             "children": [sound("UiClick", "click"), sound("LevelClick", "click"), sound("Okay", "click"),
                          sound("AdSound", "bigcoin")]},
            # The run's one music player: the menu's copy stays when the run starts here.
            {"template": "Music"},
            {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
            # The first shop of a run stays across scene loads; later ones serve their own menu.
            {"name": SHOP, "components": [{"type": SHOP, "coinText": "Canvas/CoinBar/CoinsText",
                                           "buyPanel": "Canvas/BuyPanel", "buyText": "Canvas/BuyPanel/BuyText",
                                           "yesBtn": "Canvas/BuyPanel/YesButton", "buySound": f"{SHOP}/BuySound"}],
             "children": [sound("BuySound", "win")]},
            skin_shop(),
            achievement_list(),
            {"name": "Canvas",
             "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
             "children": [main_panel(), levels_panel(), shop_panel(), settings_panel(), coin_bar(),
                          achievements_panel(), buy_panel(), finish_panel(),
                          # at the top centre, over the panels' titles: the shop's tabs sit where a level shows it
                          achievement_banner(anchor=(0.5, 1), offset=(0, -110))]},
            {"template": "SceneTransition"},
        ],
    }

