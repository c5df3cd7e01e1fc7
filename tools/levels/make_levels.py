#!/usr/bin/env python3
"""Writes the level templates (assets/templates/), the levels made so far (assets/scenes/;
levels 1 to 5 and the introduction levels of level_plan.md) and the main menu (the menu
from menu.py) from the layouts below. The files it writes are the game's data; edit a layout
here and run it again:

    tools/levels/make_levels.py

Units are metres. The ground's top is at y = -4; hinges hang at y 2.5 to 4.5."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import looks  # noqa: E402
import menu  # noqa: E402
import templates  # noqa: E402

# Where the files go: the assets, or TETHER_LEVELS_OUT (the test that compares them with the
# committed ones writes there).
ROOT = os.environ.get("TETHER_LEVELS_OUT") or os.path.join(os.path.dirname(__file__), "..", "..", "assets")
GROUND_TOP = -4.0
# What a level's LevelFacts say: the tutorial level, and the first level whose held hinges break.
TUTORIAL_LEVEL = 1
FIRST_BREAKING_LEVEL = 26


class Level:
    def __init__(self, number, title):
        self.number = number
        self.title = title
        self.objects = []
        self.finish_x = None
        self.counter = {}

    def _name(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return f"{base} {self.counter[base]}"

    def add(self, template, x, y, name=None, **extra):
        o = {"template": template, "name": name or self._name(template), "position": [x, y]}
        merge(o, looks.object_tint(template, looks.look_of(self.number)))
        merge(o, extra)
        self.objects.append(o)
        return o

    def ground(self, x0, x1, top=GROUND_TOP, depth=8):
        self.add("Ground", (x0 + x1) / 2, top - depth / 2, scale=[x1 - x0, depth])

    def hinge(self, x, y):
        self.add("Hinge", x, y)

    def spikes(self, x0, x1, y=GROUND_TOP):
        """One spike object per metre, so that the row keeps the spikes' shape at any length."""
        for i in range(int(round(x1 - x0))):
            self.add("Spikes", x0 + i + 0.5, y + 0.5)

    def coins(self, points):
        for x, y in points:
            self.add("Coin", x, y)

    def coin_row(self, x0, x1, y, step=1.2):
        x = x0
        while x <= x1 + 1e-6:
            self.add("Coin", round(x, 2), y)
            x += step

    def orb(self, x, y):
        self.add("EnergyOrb", x, y, components=[{"type": "Energy", "manaBar": "EnergyBar"}])

    def jumper(self, x):
        self.add("Jumper", x, GROUND_TOP + 0.3)

    def hammer(self, x, y, speed=70, limit=55):
        self.add("Hammer", x, y, components=[{"type": "Hammer", "rotateSpeed": speed, "minZ": -limit, "maxZ": limit}])

    def blade(self, x, y, half=3, speed=3):
        self.add("BladeRig", x, y, overrides={
            "PointA": {"position": [-half, 0]}, "PointB": {"position": [half, 0]},
            "Rail": {"scale": [half / 3, 1]},
            "Blade": {"position": [-half, 0], "components": [{"type": "CircleBlade", "Xspeed": speed}]}})

    def cannon(self, x, rate=2.2):
        self.add("Cannon", x, GROUND_TOP + 0.7, components=[{"type": "Cannon", "fireRate": rate}])

    def chain(self, x, y):
        self.add("Chain", x, y)

    def enemy(self, x, y=GROUND_TOP + 0.6):
        self.add("Enemy", x, y)

    def scenery(self, template, x, y, scale=1.0):
        self.add(template, x, y, scale=[scale, scale])

    def finish(self, x):
        """The finish set: WallDetect at x spawns the fireflies ahead, and they their end ground
        (assets/layout.json); the level's ground stops before it so that the end ground bridges the gap."""
        self.finish_x = x
        self.add("WallDetect", x, -0.5)
        # A course's ground that ends at the finish runs on as one piece: at a seam of two ground
        # boxes the character's box can catch on the corner and stand there for good.
        for o in reversed(self.objects):
            if o["template"] == "Ground" and abs(o["position"][0] + o["scale"][0] / 2 - x) < 1e-6:
                left = o["position"][0] - o["scale"][0] / 2
                o["position"][0] = (left + x + 45) / 2
                o["scale"][0] = x + 45 - left
                return
        self.ground(x, x + 45)

    def rock(self, x, y, w, h, rotation=0):
        self.add("RopeRock", x, y, scale=[w, h], rotation=rotation)

    def hook_hinge(self, x, y):
        self.add("HookHinge", x, y)

    def pad(self, x):
        self.add("JumpPad", x, GROUND_TOP + 0.25)

    def red_point(self, x, y):
        self.add("RedPoint", x, y)

    def write(self, settings, file_name=None):
        layout = templates.LAYOUT
        end = self.finish_x + layout["fireflyOffset"][0] + layout["endGroundOffset"][0] + layout["endGroundLength"]
        player = {"components": [
            {"type": "Player", "speed": settings.get("speed", 6), "minX": -8, "maxX": end},
            {"type": "grapplinggun", "canPlay": settings.get("canPlay", True),
             "Xforce": settings.get("Xforce", 11)}]}
        mechanic = settings.get("mechanic")
        if mechanic:
            player["components"] += mechanic["components"]
            player["children"] = mechanic.get("children", [])
        look = looks.look_of(self.number)
        overrides = looks.base_overrides(look)
        merge(overrides, {
            "Player": player,
            "Main Camera": {"components": [{"type": "CameraFollow", "minX": -2, "maxX": end - 8},
                                           {"type": "Camera", "backgroundColor": looks.LOOKS[look]["background"]}]},
            # The end ground, where the character lands at the finish.
            "EndLine": {"position": [self.finish_x + 29, GROUND_TOP]},
            "HUD/LevelTitle/Number": {"components": [{"type": "Text", "text": f"Level {self.number}"}]},
            "HUD/LevelTitle/Name": {"components": [{"type": "Text", "text": NAMES.get(self.number, "")}]},
        })
        if settings.get("hint"):
            merge(overrides, {"HUD/MechanicHint": {"active": True,
                                                   "components": [{"type": "Text", "text": settings["hint"]}]}})
        level = {
            "template": "Level", "name": "Level",
            "components": [{"type": "LevelFacts", "level": self.number, "tutorial": self.number == TUTORIAL_LEVEL,
                            "hingesBreak": self.number >= FIRST_BREAKING_LEVEL}],
            "overrides": overrides,
        }
        scene = {"//": f"Level {self.number}: {self.title}.",
                 "objects": [{"template": "GameController"}, {"template": "Music"}, level, *self.objects]}
        path = os.path.join(ROOT, "scenes", file_name or f"level{self.number:02d}.json")
        with open(path, "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")


def merge(into, more):
    """Adds `more` to an object entry: nested changes merge, component lists merge by type."""
    for key, value in more.items():
        if key not in into:
            into[key] = value
        elif isinstance(value, dict) and isinstance(into[key], dict):
            merge(into[key], value)
        elif key == "components":
            for c in value:
                same = next((d for d in into[key] if d["type"] == c["type"]), None)
                if same:
                    same.update(c)
                else:
                    into[key].append(c)
        elif key == "children":
            into[key] = into[key] + value
        else:
            into[key] = value
    return into


# The name each level shows under its number when it starts.
NAMES = {
    1: "First swing", 2: "The hammer", 3: "Saw and chain", 4: "Cannon fire", 5: "All together",
    6: "Dusk run", 7: "The hinge hook", 8: "Arm over arm", 9: "A new order", 10: "Sunset milestone",
    11: "Night falls", 12: "The spider thread", 13: "Targets in a row", 14: "Midnight mix", 15: "Shield of night",
    16: "First light", 17: "The wrapping rope", 18: "Long climbs", 19: "Threads at dawn", 20: "Sunrise",
    21: "Arms in the wind", 22: "Thunder threads", 23: "Rain on the rocks", 24: "Eye of the storm",
    25: "The last steady hinges",
    26: "Breaking hinges", 27: "Thin ice", 28: "Whiteout", 29: "Snow patrol", 30: "Frozen milestone",
    31: "The long way", 32: "The end of the line",
}

# What a level that brings in a swing says about it at its start.
HINTS = {
    7: "Hold to hang on the arm; let go on the way up",
    12: "Tap a red target: the thread pulls you up to it",
    17: "Tap a rock to hang from it; drag up or down to climb",
    26: "Hinges crack after 2 s and break after 5 s: let go in time",
}


def decorate(lv, x0, x1):
    x = x0
    i = 0
    while x < x1:
        lv.scenery("Hill", x, -3.2, 1.0 + 0.2 * (i % 3))
        lv.scenery("Tree", x + 7, -1.6, 0.8 + 0.15 * (i % 2))
        lv.scenery("Cloud", x + 3, 4.5 - (i % 3), 1.0)
        x += 16
        i += 1


def level1():
    lv = Level(1, "the tutorial: a jump, a hold, a swing over spikes, a dash into the big coin")
    lv.ground(-20, 46)
    lv.jumper(2)
    lv.coin_row(-2, 1, -3.2)
    lv.hinge(9, 4.7)
    lv.spikes(10, 20)
    lv.hinge(22, 4.7)
    lv.spikes(25, 31)
    lv.hinge(34, 4.7)
    lv.coin_row(38, 46, -3.2)
    lv.orb(44, -3.2)
    # Along the swings and throws a player makes (traced from the autopilot's run).
    lv.coins([(5.1, 1.7), (9.9, 7), (14.8, 3.5), (20.1, -0.3), (24.9, -0.7), (29.7, -0.8), (34.5, 0.2), (39.4, 0.9), (44.2, -1.5)])
    lv.finish(46)
    decorate(lv, -20, 90)
    return lv, {"canPlay": False}


def level2():
    lv = Level(2, "longer swings and the first hammer")
    lv.ground(-20, 64)
    lv.jumper(2)
    lv.hinge(9, 4.7)
    lv.spikes(8, 18)
    lv.hinge(21, 4.7)
    lv.spikes(24, 30)
    lv.hinge(38, 5.2)
    lv.hammer(43, 0.9, speed=60, limit=40)
    lv.coin_row(47, 53, -3.2)
    lv.hinge(56, 5.2)
    lv.spikes(55, 61)
    lv.orb(58, 2)
    # Along the swings and throws a player makes (traced from the autopilot's run).
    lv.coins([(5.1, 1.7), (9.9, 7), (14.8, 3.5), (20.1, -0.2), (24.9, -0.3), (29.8, -1.1), (35.3, -0.4), (39.9, 1), (44.8, 2.4), (50.2, 1.5), (55, 1.2), (59.6, 0.5)])
    lv.finish(64)
    decorate(lv, -20, 110)
    return lv, {}


def level3():
    lv = Level(3, "a circle saw and a chain between the hinges")
    lv.ground(-20, 70)
    lv.jumper(2)
    lv.hinge(9, 4.7)
    lv.spikes(8, 18)
    lv.hinge(21, 5.2)
    lv.blade(28, -3.2, half=2.5, speed=2.5)
    lv.hinge(36, 4.7)
    lv.spikes(36, 42)
    lv.chain(45, 7.5)
    lv.hinge(48, 4.7)
    lv.coin_row(52, 58, -3.2)
    lv.orb(56, -3.2)
    # Along the swings and throws a player makes (traced from the autopilot's run).
    lv.coins([(5.1, 1.7), (9.9, 7), (14.8, 3.5), (19.4, 0.4), (24.1, 0.1), (29.2, 0.7), (34.1, 1), (38.9, 0.8), (43.7, -1.1), (48.8, -0.4), (53.7, 0.5), (58.5, -1.8)])
    lv.finish(70)
    decorate(lv, -20, 120)
    return lv, {}


def level4():
    lv = Level(4, "a cannon, an enemy and longer spike fields")
    lv.ground(-20, 80)
    lv.jumper(2)
    lv.hinge(9, 4.7)
    lv.spikes(8, 20)
    lv.hinge(21, 4.7)
    lv.cannon(27)
    lv.spikes(24, 32)
    lv.hinge(33, 5.2)
    lv.enemy(40)
    lv.hinge(45, 4.7)
    lv.spikes(44, 52)
    lv.hinge(56, 4.7)
    lv.coin_row(60, 66, -3.2)
    lv.orb(64, -3.2)
    # Along the swings and throws a player makes (traced from the autopilot's run).
    lv.coins([(5.1, 1.7), (9.9, 7), (14.8, 3.5), (19.6, -1.2), (24.3, -1.1), (29.1, -1.9), (34.1, 0.3), (39, 3.5), (43.6, 3.4), (48.4, -0.8), (53.1, -2.4), (57.9, -0.2), (62.8, 2.8), (67.6, 2.5), (72.2, -0.8)])
    lv.finish(80)
    decorate(lv, -20, 140)
    return lv, {}


def level5():
    lv = Level(5, "everything together: hammers, saws, a cannon and an enemy")
    lv.ground(-20, 110)
    lv.jumper(2)
    lv.hinge(9, 4.7)
    lv.spikes(8, 18)
    lv.hinge(21, 5.2)
    lv.spikes(22, 28)
    lv.hinge(33, 5.2)
    lv.hammer(38, 0.9, speed=70, limit=40)
    lv.hinge(47, 5.2)
    lv.blade(54, -3.2, half=2.0, speed=3)
    lv.hinge(60, 4.7)
    lv.spikes(62, 68)
    lv.cannon(67, rate=2.5)
    lv.hinge(71, 5.2)
    lv.enemy(78)
    lv.hinge(84, 4.7)
    lv.spikes(84, 90)
    lv.chain(93, 7.5)
    lv.hinge(96, 4.7)
    lv.coin_row(100, 106, -3.2)
    lv.orb(104, -3.2)
    # Along the swings and throws a player makes (traced from the autopilot's run).
    lv.coins([(5.1, 1.7), (9.9, 7), (14.8, 3.5), (19.4, 0.4), (24.3, -0), (29.5, -0.3), (34.1, 0.9), (39, 1.4), (43.5, 0.9), (48.3, 1), (53.2, -0.6), (58.5, -1), (63.5, 0.5), (68.3, 0.7), (73.2, 1.2), (78.2, -0.3), (83.2, -0.3), (88.1, -0.1), (92.7, -1.1), (97.4, 0.1), (102.2, 0.9), (107, -1.4)])
    lv.finish(110)
    decorate(lv, -20, 170)
    return lv, {}


def test_milestone():
    """Loaded by path in tests: a short run to the finish that counts as level 15, the Shield's
    milestone, until the real level 15 is made."""
    lv = Level(15, "test stand-in for the level-15 milestone: a short run to the finish")
    lv.ground(-20, 14)
    lv.finish(14)
    # A run that starts here has not been through the menu, which makes the first shop of a run;
    # this one stands in for it, so that the milestone can open the menu's shop panel.
    lv.objects.append({"name": "ShopSystem", "components": [{"type": "ShopSystem"}]})
    return lv, {}


def test_spike():
    """Loaded by path in tests: one spike across the run and nothing to swing on, so only a
    shield gets the character past it."""
    lv = Level(4, "test level: a single spike in the way")
    lv.ground(-20, 24)
    lv.spikes(6, 7)
    lv.finish(24)
    return lv, {}


# --- The swing mechanic a level's character carries (the grappling hook when none is named) ------
INK = templates.INK
ROPE = {"components": [
    {"type": "RopeSystem", "ropeRenderer": "Level/Player/Rope", "ropeLayerMask": ["Ground"], "climbSpeed": 3,
     "ropeHingeAnchor": "RopeAnchor", "ropeJoint": "Level/Player", "ropeMaxCastDistance": 20, "minRopeLength": 1.5},
    {"type": "DistanceJoint2D", "connectedBody": "RopeAnchor", "maxDistanceOnly": True,
     "autoConfigureDistance": False, "enabled": False},
    # On a touch screen: drag up along the rope to climb, down to let it out.
    {"type": "DragAxis"}],
    "children": [templates.line_child("Rope", "#f3e3c6ff", 0.09)]}
SPIDER = {"components": [{"type": "RopeSetter", "rope": "SpiderTip"}]}
# The grappling hook only carries the level number here: without presses it grabs nothing.
HINGE_HOOK = {"components": [{"type": "Hook", "lr": "Level/Player/HookLine", "an": "Level/Player/Sprite"}],
              "children": [templates.line_child("HookLine", templates.GOLD, 0.08)]}


def level7():
    lv = Level(7, "the hinge hook: a jump pad throws you up, hold to hang on a rigid arm, let go on the way up")
    lv.ground(-20, 88)
    # Four arms alike, each with 8 m of open ground after its spikes to land on before the next
    # pad: a throw a little late or long still lands short of the next spikes.
    for x in (4, 24, 44, 64):
        lv.pad(x)
        lv.hook_hinge(x + 7, 2.8)
        lv.spikes(x + 5, x + 12)
        lv.coins([(x + 7, -0.4)])
    lv.coin_row(78, 84, -3.2)
    lv.orb(82, -3.2)
    lv.finish(88)
    decorate(lv, -20, 138)
    return lv, {"canPlay": False, "mechanic": HINGE_HOOK}


def level12():
    lv = Level(12, "the spider thread: tap a red target, the thread pulls you up to it and lets go")
    lv.add("SpiderTip", 0, -40, name="SpiderTip", components=[
        {"type": "SpiderRope", "origin": "Level/Player", "pull_force": 9, "stayTime": 0.6}])
    lv.ground(-20, 80)
    for x, y in ((13, 2.0), (31, 2.5), (47, 2.0), (62, 2.5)):
        lv.red_point(x, y)
        lv.spikes(x - 4, x + 4)
        lv.coins([(x, y - 1.6)])
    lv.coin_row(68, 74, -3.2)
    lv.orb(72, -3.2)
    lv.finish(80)
    decorate(lv, -20, 130)
    return lv, {"mechanic": SPIDER}


def level17():
    lv = Level(17, "the wrapping rope: tap a rock to hang from it, the rope wraps on corners, up and down climb")
    lv.add("RopeAnchor", 0, -40, name="RopeAnchor")
    lv.ground(-20, 90)
    lv.pad(4)
    lv.rock(13, 5.1, 5, 1.2)
    lv.spikes(8, 17)
    # A peg under the next rock: the rope wraps on its corners and whips the character round.
    lv.pad(26)
    lv.rock(35, 5.1, 5, 1.2)
    lv.rock(34.3, 3.1, 0.6, 0.6)
    lv.spikes(30, 38)
    # A higher rock: climb while swinging to clear the spikes.
    lv.pad(50)
    lv.rock(59, 6.2, 5, 1.2)
    lv.spikes(54, 64)
    lv.coin_row(74, 84, -3.2)
    lv.orb(82, -3.2)
    lv.finish(90)
    decorate(lv, -20, 140)
    return lv, {"mechanic": ROPE}


# --- Levels 6 to 32: courses put together from the layouts levels 1 to 5, 7, 12 and 17 teach ----
# Each piece is a stretch the character is known to get through from the one before it: a hinge
# (or a pad and its hinge hook, a red target, a rock) and what waits under or after it. A piece
# returns where the next one starts.

def hook_piece(lv, h, kind):
    """A grappling-hook stretch starting with a hinge at x = h (the spacings of levels 2 to 5)."""
    if kind == "spikes":
        lv.hinge(h, 5.2)
        lv.spikes(h + 1, h + 7)
        nxt = h + 12
    elif kind == "field":  # a long spike field under a lower hinge
        lv.hinge(h, 4.7)
        lv.spikes(h - 1, h + 7)
        nxt = h + 11
    elif kind == "hammer":
        lv.hinge(h, 5.2)
        lv.hammer(h + 5, 0.9, speed=70, limit=40)
        nxt = h + 14
    elif kind == "blade":
        lv.hinge(h, 5.2)
        lv.blade(h + 7, -3.2, half=2.0, speed=3)
        nxt = h + 13
    elif kind == "cannon":
        lv.hinge(h, 4.7)
        lv.spikes(h + 2, h + 8)
        lv.cannon(h + 7, rate=2.5)
        nxt = h + 11
    elif kind == "enemy":
        lv.hinge(h, 5.2)
        lv.enemy(h + 7)
        nxt = h + 13
    elif kind == "chain":
        lv.hinge(h, 4.7)
        lv.spikes(h, h + 6)
        lv.chain(h + 9, 7.5)
        nxt = h + 12
    elif kind == "rest":  # coins on open ground
        lv.hinge(h, 4.7)
        lv.coin_row(h + 3, h + 9, -3.2)
        nxt = h + 12
    else:
        raise ValueError(kind)
    lv.coins([((h + nxt) / 2, 1.0)])
    return nxt


# How many mid-course energy orbs a grappling-hook level carries.
ORBS_FROM = {n: (1 if n < 24 else 2) for n in range(9, 33)}


def hook_level(number, title, kinds):
    lv = Level(number, title)
    lv.jumper(2)
    lv.hinge(9, 4.7)
    lv.spikes(8, 18)
    lv.coins([(5.1, 1.7), (9.9, 7), (14.8, 3.5)])
    x = 21
    # From level 9 the course carries energy orbs over its middle (two from 24), so that a dash is
    # a choice on the way and not only at the finish: each takes the place of the coin between two hinges.
    orbs = ORBS_FROM.get(number, 0)
    at = {len(kinds) * (i + 1) // (orbs + 1) for i in range(orbs)}
    for i, kind in enumerate(kinds):
        nxt = hook_piece(lv, x, kind)
        if i in at:  # the orb takes the place of the piece's coin
            coin = lv.objects.pop()
            assert coin["template"] == "Coin"
            lv.orb(*coin["position"])
        x = nxt
    lv.hinge(x, 4.7)
    lv.coin_row(x + 4, x + 10, -3.2)
    lv.orb(x + 8, -3.2)
    lv.ground(-20, x + 14)
    lv.finish(x + 14)
    decorate(lv, -20, x + 60)
    return lv, {}


def hinge_hook_level(number, title, gaps):
    """Jump pads and hinge hooks (level 7); `gaps` are the distances from one pad to the next."""
    lv = Level(number, title)
    x = 4
    for gap in gaps:
        lv.pad(x)
        lv.hook_hinge(x + 7, 2.8)
        lv.spikes(x + 5, x + 12)
        lv.coins([(x + 7, -0.4)])
        x += gap
    lv.coin_row(x + 6, x + 12, -3.2)
    lv.orb(x + 10, -3.2)
    lv.ground(-20, x + 16)
    lv.finish(x + 16)
    decorate(lv, -20, x + 60)
    return lv, {"canPlay": False, "mechanic": HINGE_HOOK}


def spider_level(number, title, targets):
    """Red targets over spikes (level 12); `targets` are (gap from the one before, height)."""
    lv = Level(number, title)
    lv.add("SpiderTip", 0, -40, name="SpiderTip", components=[
        {"type": "SpiderRope", "origin": "Level/Player", "pull_force": 9, "stayTime": 0.6}])
    x = 0
    for gap, y in targets:
        x += gap
        lv.red_point(x, y)
        lv.spikes(x - 4, x + 4)
        lv.coins([(x, y - 1.6)])
    lv.coin_row(x + 6, x + 12, -3.2)
    lv.orb(x + 10, -3.2)
    lv.ground(-20, x + 18)
    lv.finish(x + 18)
    decorate(lv, -20, x + 60)
    return lv, {"mechanic": SPIDER}


def rope_level(number, title, kinds):
    """Jump pads and rocks (level 17): "rock", "peg" (the rope wraps on it) or "high" (a climb)."""
    lv = Level(number, title)
    lv.add("RopeAnchor", 0, -40, name="RopeAnchor")
    x = 4
    for kind in kinds:
        lv.pad(x)
        if kind == "rock":
            lv.rock(x + 9, 5.1, 5, 1.2)
            lv.spikes(x + 4, x + 13)
            x += 22
        elif kind == "peg":
            lv.rock(x + 9, 5.1, 5, 1.2)
            lv.rock(x + 8.3, 3.1, 0.6, 0.6)
            lv.spikes(x + 4, x + 12)
            x += 24
        elif kind == "high":
            lv.rock(x + 9, 6.2, 5, 1.2)
            lv.spikes(x + 4, x + 14)
            x += 24
        else:
            raise ValueError(kind)
    lv.coin_row(x, x + 10, -3.2)
    lv.orb(x + 8, -3.2)
    lv.ground(-20, x + 16)
    lv.finish(x + 16)
    decorate(lv, -20, x + 60)
    return lv, {"mechanic": ROPE}


# The order in which the hazards come: each appears alone first (levels 2 to 5), then mixed.
MIX = ["spikes", "hammer", "blade", "cannon", "enemy", "chain", "field"]

# Levels 6 to 32: the kind of course and its name. The pieces of each course are in layouts.json,
# grown by fit_layouts.py one piece at a time, keeping only pieces the autopilot gets through.
BUILDERS = {"hook": hook_level, "hinge": hinge_hook_level, "spider": spider_level, "rope": rope_level}
LATER_LEVELS = {
    6: ("hook", "a review of the first five at a faster pace"),
    8: ("hinge", "the hinge hook again: more arms, one after the other"),
    9: ("hook", "back to the grappling hook: every hazard in a new order"),
    10: ("hook", "the first milestone"),
    11: ("hook", "a calm level before the camera looks further ahead"),
    13: ("spider", "the spider thread: targets in a row"),
    14: ("hook", "a longer mix after the spider thread"),
    15: ("hook", "the second milestone: everything so far"),
    16: ("hook", "a review before the wrapping rope"),
    18: ("rope", "the wrapping rope: longer climbs"),
    19: ("spider", "the spider thread over longer spike rows"),
    20: ("hook", "the third milestone"),
    21: ("hinge", "the hinge hook: a long row of arms"),
    22: ("spider", "the spider thread: a long row of targets"),
    23: ("rope", "the wrapping rope: pegs and high rocks"),
    24: ("hook", "the grappling hook at full length"),
    25: ("hook", "the fourth milestone: the last level whose hinges hold for ever"),
    26: ("hook", "breaking hinges: let go before they crack through"),
    27: ("hook", "breaking hinges, a longer course"),
    28: ("hook", "breaking hinges, longer still"),
    29: ("hook", "breaking hinges and enemies"),
    30: ("hook", "the last milestone"),
    31: ("hook", "the long way"),
    32: ("hook", "the end: everything, once more"),
}


def later_levels():
    with open(os.path.join(os.path.dirname(__file__), "layouts.json")) as f:
        layouts = json.load(f)
    for number, (kind, title) in LATER_LEVELS.items():
        pieces = [tuple(p) if isinstance(p, list) else p for p in layouts[str(number)]]
        yield BUILDERS[kind](number, title, pieces)


def main():
    for name, body in (templates.all_templates() | menu.star_fx_templates() | looks.finish_templates()).items():
        with open(os.path.join(ROOT, "templates", f"{name}.json"), "w") as f:
            json.dump(body, f, indent=1)
            f.write("\n")
    for make in (level1, level2, level3, level4, level5, level7, level12, level17):
        lv, settings = make()
        lv.write(settings | {"hint": HINTS.get(lv.number)})
    for lv, settings in later_levels():
        lv.write(settings | {"hint": HINTS.get(lv.number)})
    for make, file_name in ((test_milestone, "test_milestone15.json"), (test_spike, "test_spike.json")):
        lv, settings = make()
        lv.write(settings, file_name)
    with open(os.path.join(ROOT, "scenes", "menu.json"), "w") as f:
        json.dump(menu.menu_scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
