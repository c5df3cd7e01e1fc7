"""The looks of the level groups: each group's sky, sun or moon, backdrop layers and the tints of
what the levels place (ground, hinges, hazards, scenery). make_levels.py writes a level's look
into its scene: the level base's backdrop through the level's overrides, and each placed
object's tint beside it. Colours are "#rrggbbaa".

Hazards (spikes, hammer heads, saws, chain weights) get a fill that stands out from the ground
and the sky of their look, and a dark edge around the spikes, so that they read on any backdrop.

Storm levels have rain and snow levels snow: two particle emitters each, a dense one behind
the playfield (drawn before the ground, the hazards and the character) and a sparse, faint one
in front of it, so that the weather reads without hiding what kills."""

import templates

# Which look each level has (level_plan.md's Look column).
GROUPS = [(range(1, 6), "day"), (range(6, 11), "dusk"), (range(11, 16), "night"), (range(16, 21), "dawn"),
          (range(21, 26), "storm"), (range(26, 31), "snow"), (range(31, 33), "night sky")]

# sky: bottom and top colours of the gradient (None keeps the level base's warm dusk sky);
# sun: tint, place in the view and size (None hides it); stars: how many; far: the distant
# mountains; hill, tree, cloud: the scenery; ground, pin (hinge pins), spike and edge (spike
# fill and outline), hazard (other deadly things), vignette: the edge darkening; rock: the
# wrapping rope's rocks (outlined in the edge colour); captions (optional): the colours of the level's number, name and how-to text at its start; panel: the
# pause, death and level-finished panels and the achievement banner (card, button, dimmed
# backdrop), dark enough under white and gold text; weather (optional): its particle emitters.
LOOKS = {
    "day": {
        "sky": ("#d9f1ffff", "#3f8fdcff"), "background": "#3f8fdcff",
        "sun": ("#fff4d0ff", [7, 3.2], 3.6), "stars": 0,
        "far": "#8fb2d3ff", "hill": "#6a92b8ff", "tree": "#2f5a66ff", "cloud": "#ffffffc0",
        "ground": "#1d2b3aff", "pin": "#1d2b3aff", "spike": "#e9eef2ff", "edge": "#0c141dff",
        "hazard": "#33404fff", "vignette": "#00102a55",
        "rock": "#4f6f8fff",
        "panel": ("#1d3a5cff", "#2f5a88ff", "#0a1a2ec8"),
    },
    "dusk": {
        "sky": None, "background": "#2b1b45ff",
        "sun": ("#ffd9a0ff", [6, 2.5], 4.5), "stars": 0,
        "far": "#5a3a6cff", "hill": "#43305fff", "tree": "#3b2757ff", "cloud": "#ffffff30",
        "ground": "#1d1430ff", "pin": "#1d1430ff", "spike": "#ffb27aff", "edge": "#120a1eff",
        "hazard": "#1d1430ff", "vignette": "#000000aa",
        "rock": "#5d4b7dff",
        "panel": ("#2e2147ff", "#2e2147ff", "#0b0616cc"),
    },
    "night": {
        "sky": ("#23335eff", "#03061aff"), "background": "#03061aff",
        "sun": ("#aebfe8ff", [-6.5, 3.4], 2.6), "stars": 18,
        "far": "#1e2a50ff", "hill": "#1a2448ff", "tree": "#25325cff", "cloud": "#8aa0d022",
        "ground": "#060a1cff", "pin": "#c8d4ffff", "spike": "#b9c8ffff", "edge": "#02040cff",
        "hazard": "#8e9cc8ff", "vignette": "#000000bb",
        "rock": "#2c3a66ff",
        "panel": ("#101a3cff", "#25346aff", "#02040ed0"),
    },
    "dawn": {
        "sky": ("#ffc9a0ff", "#6f8fd0ff"), "background": "#6f8fd0ff",
        "sun": ("#fff0c8ff", [-7, -0.6], 5.0), "stars": 0,
        "far": "#b68aa6ff", "hill": "#8d6790ff", "tree": "#5d4470ff", "cloud": "#ffe4eea0",
        "ground": "#2a1d3cff", "pin": "#2a1d3cff", "spike": "#fff1e0ff", "edge": "#160e22ff",
        "hazard": "#3a2852ff", "vignette": "#2a002a66",
        "rock": "#7a5a86ff",
        "panel": ("#4a2c55ff", "#6a4274ff", "#1c0f24c8"),
    },
    "storm": {
        "sky": ("#6b7480ff", "#1a1f27ff"), "background": "#1a1f27ff",
        "sun": None, "stars": 0,
        "far": "#4a525fff", "hill": "#3c4350ff", "tree": "#373f4bff", "cloud": "#151a22d0",
        "ground": "#0f1318ff", "pin": "#d8dde6ff", "spike": "#f2d36bff", "edge": "#07090cff",
        "hazard": "#c9a94cff", "vignette": "#000000c0",
        "rock": "#4b5563ff",
        "panel": ("#262d38ff", "#3e4857ff", "#07090cd0"),
        "weather": "rain",
    },
    "snow": {
        "sky": ("#eef4faff", "#8daccbff"), "background": "#8daccbff",
        "sun": ("#ffffffff", [5.5, 3.6], 3.0), "stars": 0,
        "far": "#e4ecf5ff", "hill": "#c2d2e4ff", "tree": "#58708cff", "cloud": "#ffffffd0",
        "ground": "#2b3b52ff", "pin": "#24324aff", "spike": "#e8f4ffff", "edge": "#0b1220ff",
        "hazard": "#24324aff", "vignette": "#1a2a4a44",
        # The pale sky needs dark captions.
        "captions": ("#b87800ff", "#1c2a44ff", "#0b5a86ff"),
        "rock": "#6f86a6ff",
        "panel": ("#2b3b52ff", "#46608aff", "#0b1220c0"),
        "weather": "snow",
    },
    "night sky": {
        "sky": ("#3a1460ff", "#000004ff"), "background": "#000004ff",
        "sun": ("#f4e8ffff", [-7, 3.0], 3.4), "stars": 40,
        "far": "#22103eff", "hill": "#2a1650ff", "tree": "#341c5eff", "cloud": "#c08aff26",
        "ground": "#05020dff", "pin": "#f0d8ffff", "spike": "#ffb3d9ff", "edge": "#020006ff",
        "hazard": "#e08ac0ff", "vignette": "#000000c0",
        "rock": "#4a2a78ff",
        "panel": ("#24103eff", "#3e1f66ff", "#020006d0"),
    },
}


# The weather's emitters (ParticleEmitter keys), children of the camera: the emitters keep their
# area around the camera's view themselves. Rain falls slanted against the run; snow drifts.
_RAIN = {"sprite": "raindrop", "alignToVelocity": True, "direction": -104, "spread": 2, "speedSpread": 0.15,
         "sizeSpread": 0.3, "fade": 0.15, "area": [30, 16]}
_SNOW = {"sprite": "snowflake", "direction": -98, "spread": 12, "speedSpread": 0.3, "sizeSpread": 0.4,
         "fade": 0.15, "area": [30, 16]}
WEATHER = {
    "rain": [
        ("RainBehind", "Middle", {**_RAIN, "color": "#b8c6d866", "rate": 320, "maxParticles": 500, "lifetime": 1.2,
                                  "speed": 17, "size": [0.05, 0.55], "seed": 21}),
        ("RainInFront", "Foreground", {**_RAIN, "color": "#dfe8f250", "rate": 60, "maxParticles": 120,
                                       "lifetime": 0.9, "speed": 24, "direction": -106, "size": [0.07, 0.9],
                                       "seed": 22}),
    ],
    "snow": [
        ("SnowBehind", "Middle", {**_SNOW, "color": "#ffffffb0", "rate": 45, "maxParticles": 500, "lifetime": 9,
                                  "speed": 1.1, "size": [0.2, 0.2], "sway": 0.5, "swayFrequency": 0.25,
                                  "seed": 31}),
        ("SnowInFront", "Foreground", {**_SNOW, "color": "#ffffffd0", "rate": 10, "maxParticles": 100,
                                       "lifetime": 7, "speed": 2.0, "direction": -100, "size": [0.34, 0.34],
                                       "sway": 0.8, "swayFrequency": 0.2, "seed": 32}),
    ],
}


def _weather(kind):
    return [{"name": name, "position": [0, 0, 10], "components": [
        {"type": "ParticleEmitter", "sortingLayer": layer, "sortingOrder": 20, **keys}]}
            for name, layer, keys in WEATHER[kind]]


# The level base's panel colours (templates.hud), which a look changes only where it differs.
BASE_PANEL = (templates.PANEL, templates.INK_SOFT, templates.DIM)


def _panels(card, button, dim):
    """The pause, death and level-finished panels and the achievement banner in these colours."""
    out = {}
    image = lambda color: {"components": [{"type": "Image", "color": color}]}  # noqa: E731
    if dim != BASE_PANEL[2]:
        out["HUD/PausePanel"] = image(dim)
        out["HUD/DeathPanel"] = image(dim[:7] + "b0")  # a lighter dim, as in the level base
    if button != BASE_PANEL[1]:
        for b in ("ResumeButton", "RestartButton", "HomeButton"):
            out[f"HUD/PausePanel/{b}"] = image(button)
        out["HUD/DeathPanel/TryAgainButton"] = image(button)
    if card != BASE_PANEL[0]:
        out["HUD/LevelFinishedPanel"] = image(card)
        out["HUD/AchievementBanner/AchievementBannerPanel"] = image(card)
    return out


def look_of(number):
    for levels, look in GROUPS:
        if number in levels:
            return look
    raise ValueError(f"level {number} has no look")


def _renderer(color, **more):
    return {"components": [{"type": "SpriteRenderer", "color": color, **more}]}


def _stars(count, seed):
    """Fixed points of light over the upper sky, in the camera's view (a pseudo-random spread that
    stays the same each time the files are written)."""
    stars, state = [], seed
    for i in range(count):
        state = (state * 1103515245 + 12345) % 2**31
        x = -13 + (state % 2600) / 100
        state = (state * 1103515245 + 12345) % 2**31
        y = 0.5 + (state % 600) / 100
        size = 0.18 + 0.06 * (i % 4)
        stars.append({"name": f"Star {i + 1}", "position": [round(x, 2), round(y, 2), 18],
                      "components": [{"type": "SpriteRenderer", "sprite": "sparkle", "size": [size, size],
                                      "color": "#fff8e8d0", "sortingLayer": "Background", "sortingOrder": 0,
                                      "additive": True}]})
    return stars


def base_overrides(name):
    """The level base's backdrop in this look, as overrides of the level instance."""
    look = LOOKS[name]
    out = {
        "Main Camera/Vignette": _renderer(look["vignette"]),
        "FarHills": _renderer(look["far"]),
    }
    out.update(_panels(*look["panel"]))
    children = _stars(look["stars"], seed=len(name) * 7919)
    if "weather" in look:
        children += _weather(look["weather"])
    if look["sky"]:
        bottom, top = look["sky"]
        # A plain square in the bottom colour under a fade to the top colour.
        out["Main Camera/Sky"] = {"components": [
            {"type": "SpriteRenderer", "sprite": "square", "color": bottom, "sortingOrder": -2}]}
        children.insert(0, {"name": "SkyTop", "position": [0, 0, 19.5], "components": [
            {"type": "SpriteRenderer", "sprite": "sky_fade", "size": [44, 14], "color": top,
             "sortingLayer": "Background", "sortingOrder": -1},
            {"type": "ViewCover"}]})
    if children:
        out["Main Camera"] = {"children": children}
    if "captions" in look:
        number, title, hint = look["captions"]
        for path, color in (("Number", number), ("Name", title)):
            out[f"HUD/LevelTitle/{path}"] = {"components": [{"type": "Text", "color": color}]}
        out["HUD/MechanicHint"] = {"components": [{"type": "Text", "color": hint}]}
    if look["sun"]:
        color, (x, y), size = look["sun"]
        out["Main Camera/Sun"] = {"position": [x, y, 19], **_renderer(color, size=[size, size])}
    else:
        out["Main Camera/Sun"] = {"active": False}
    return out


def _key(name):
    return name.replace(" ", "_")


def finish_templates():
    """The finish set in each look whose ground is not the level base's: the end ground the
    fireflies lay has the level's ground colour (the objects keep their names)."""
    out = {}
    for name, look in LOOKS.items():
        if look["ground"] == templates.INK:
            continue
        ground = templates.end_ground()
        next(c for c in ground["components"] if c["type"] == "SpriteRenderer")["color"] = look["ground"]
        flies = templates.fireflies()
        next(c for c in flies["components"] if c["type"] == "FireFlies")["endGround"] = f"EndGround {_key(name)}"
        out[f"EndGround {_key(name)}"] = ground
        out[f"FireFlies StartWall {_key(name)}"] = flies
    return out


def object_tint(template, name):
    """Changes to a placed object of `template` in this look (merged into the object's entry)."""
    look = LOOKS[name]
    if template == "Ground":
        return _renderer(look["ground"])
    if template in ("Hill", "Tree", "Cloud"):
        return _renderer(look[template.lower()])
    if template == "Spikes":
        return {**_renderer(look["spike"]), "overrides": {"Edge": _renderer(look["edge"])}}
    if template == "Hinge":
        return {"overrides": {"Pin": _renderer(look["pin"])}}
    if template == "Hammer":
        return {"overrides": {"Head": _renderer(look["hazard"]), "Pivot": _renderer(look["pin"])}}
    if template == "BladeRig":
        return {"overrides": {"Blade": _renderer(look["hazard"])}}
    if template == "WallDetect" and look["ground"] != templates.INK:
        return {"components": [{"type": "WallDetect", "firefly": f"FireFlies StartWall {_key(name)}"}]}
    if template == "RopeRock":
        return {**_renderer(look["rock"]), "overrides": {"Edge": _renderer(look["edge"])}}
    if template == "Chain":
        return {"overrides": {"Weight": _renderer(look["hazard"])}}
    return {}
