#!/usr/bin/env python3
"""Writes the animator controllers of the pie games (Animators/BlueberryPie/*.json in
src/games/pies/data, Animators/ApplePie/*.json in src/games/pies/apple_pie/data). The positions
are those the scene builders in src/games/pies and src/games/pies/apple_pie give the objects; each
state keys only what moves in it, so an object keeps the pose the last state left it in."""
import json
import os
import sys

# Each game's animators go to its own data folder; an Animators folder given on the command line
# takes them all.
GAME_ROOTS = {"BlueberryPie": "../../src/games/pies/data/Animators",
              "ApplePie": "../../src/games/pies/apple_pie/data/Animators"}


def root_of(folder):
    if len(sys.argv) > 1:
        return sys.argv[1]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), GAME_ROOTS[folder])


SHAPES = ["Heart", "Rectangle", "Circle"]
DOUGH = (0.96, 0.85, 0.66)


class Clip:
    def __init__(self, length, loop=False):
        self.length, self.loop, self.curves, self.events = length, loop, [], []

    def curve(self, path, prop, keys, interp="smooth"):
        self.curves.append({"path": path, "property": prop, "interpolation": interp,
                            "keys": [[round(float(v), 4) for v in k] for k in keys]})
        return self

    def pos(self, path, keys, interp="smooth"):
        return self.curve(path, "localPosition", [(t, x, y, 0) for t, x, y in keys], interp)

    def rot(self, path, keys, interp="smooth"):
        return self.curve(path, "localEulerAngles.z", keys, interp)

    def scale(self, path, keys, interp="smooth"):
        full = [(k[0], k[1], k[1] if len(k) == 2 else k[2], 1) for k in keys]
        return self.curve(path, "localScale", full, interp)

    def alpha(self, path, keys):
        return self.curve(path, "color.a", keys, "linear")

    def color(self, path, keys):
        return self.curve(path, "color", [(k[0], *k[1], 1 if len(k) < 3 else k[2]) for k in keys], "linear")

    def active(self, path, keys):
        return self.curve(path, "active", keys, "step")

    def wobble(self, path, start, end, amplitude, period, base=0.0):
        keys, t, sign = [(start, base)], start + period / 2, 1
        while t < end - period / 4:
            keys.append((t, base + sign * amplitude))
            sign, t = -sign, t + period / 2
        keys.append((end, base))
        return self.rot(path, keys)

    def sound(self, t, key):
        self.events.append({"time": t, "function": "PlaySound", "string": key})
        return self

    def json(self):
        out = {"length": self.length, "curves": self.curves}
        if self.loop:
            out["loop"] = True
        if self.events:
            out["events"] = self.events
        return out


class Controller:
    def __init__(self, name):
        self.name, self.states, self.default = name, [], None

    def state(self, name, clip, to=None, behaviours=None):
        s = {"name": name, "clip": clip.json()}
        if to:
            s["transitions"] = [{"to": to, "exitTime": 1, "duration": 0}]
        if behaviours:
            s["behaviours"] = behaviours
        self.states.append(s)
        return self

    def write(self, folder, sounds=True):
        if not sounds:  # no sound player on these animators' objects
            for st in self.states:
                st["clip"].pop("events", None)
        data = {"name": self.name, "states": self.states}
        if self.default:
            data["default"] = self.default
        path = os.path.join(root_of(folder), folder, self.name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
        return path


def idle():
    return Clip(0.1)


def enter(c, path, x, y, t0, dy=8.0, dur=0.5):
    """Drops (or slides) an object in from dy above to its rest place."""
    return c.pos(path, [(0, x, y + dy), (t0, x, y + dy), (t0 + dur, x, y)])


def pour(c, path, pose, angle, swing, away, sound="Pour"):
    """Tilts an item at its pose, shakes it while it pours, then sends it away."""
    x, y = pose
    c.rot(path, [(0, angle), (0.3, angle + swing), (0.6, angle - swing / 3), (0.9, angle + swing), (1.2, angle)])
    c.pos(path, [(0, x, y), (1.2, x, y), (1.7, away[0], away[1])])
    c.active(path, [(0, 1), (1.75, 0)])
    c.sound(0.1, sound)


def puff(c, path, t0, t1, peak=0.9, tint=(1, 1, 1)):
    c.color(path, [(0, tint, 0), (t0, tint, 0), ((t0 + t1) / 2, tint, peak), (t1, tint, 0)])
    c.scale(path, [(t0, 0.6), (t1, 1.3)])


def contents(c, path, t0, t1, frm, to, col_from, col_to):
    c.scale(path, [(t0, frm[0], frm[1]), (t1, to[0], to[1])])
    c.color(path, [(t0, col_from), (t1, col_to)])


def drop_in(c, path, pose, bottom_y, t0=0.0, t1=0.5):
    x, y = pose
    c.pos(path, [(t0, x, y), (t1, x, bottom_y)])
    c.scale(path, [(t0, 1), (t1, 0.5)])
    c.active(path, [(0, 1), (t1 + 0.05, 0)])


def step_one():
    k = Controller("StepOne")
    k.state("00_Idle", idle())
    c = Clip(1.4)
    c.pos("Bowl", [(0, 0, -8), (0.6, 0, -1.9)])
    items = [("Flour", -7.3, -0.75), ("Oil", -5.7, -0.75), ("Cheese", -4.1, -1.25), ("Salt", -2.7, -1.1), ("EggOne", 2.6, -1.35),
             ("EggTwo", 3.7, -1.35), ("Water", 5.3, -0.9)]
    for i, (n, x, y) in enumerate(items):
        enter(c, n, x, y, 0.2 + 0.1 * i)
    c.active("ItemSprite", [(0, 0), (1.3, 1)])
    c.sound(0.6, "Pop")
    k.state("01_Objects_Enter", c)
    white, oil, cheese, egg1, egg2, water = (1, 1, 1), (1, 0.97, 0.8), (1, 0.93, 0.6), (1, 0.88, 0.45), (1, 0.85, 0.4), (1, 0.9, 0.6)
    c = Clip(1.8)
    pour(c, "Flour", (-1.3, 0.9), -120, -20, (-3, 7))
    puff(c, "Bowl/Puff", 0.2, 1.2)
    contents(c, "Bowl/Contents", 0.2, 1.0, (0, 0), (0.55, 0.18), white, white)
    k.state("03_Flour_Pour", c)
    c = Clip(1.8)
    pour(c, "Oil", (1.3, 1.1), 120, 15, (3, 7))
    contents(c, "Bowl/Contents", 0.2, 1.0, (0.55, 0.18), (0.7, 0.22), white, oil)
    k.state("05_Oil_Pour", c)
    c = Clip(1.2)
    drop_in(c, "Cheese", (0, 1.1), -0.6)
    contents(c, "Bowl/Contents", 0.4, 0.8, (0.7, 0.22), (0.8, 0.25), oil, cheese)
    puff(c, "Bowl/Puff", 0.4, 1.0, 0.6)
    c.sound(0.5, "Pop")
    k.state("07_Add_Cheese", c)
    c = Clip(1.4)
    c.rot("Salt", [(0, 150), (0.2, 170), (0.4, 145), (0.6, 170), (0.8, 145), (1.0, 150)])
    c.pos("Salt", [(0, 0.5, 1.2), (1.0, 0.5, 1.2), (1.4, 4, 7)])
    c.active("Salt", [(0, 1), (1.38, 0)])
    puff(c, "Bowl/Puff", 0.1, 1.0, 0.5)
    k.state("09_Add_Salt", c)
    for name, state, frm, to, cf, ct in (("EggOne", "11_Add_Egg_1", (0.8, 0.25), (0.88, 0.27), cheese, egg1),
                                         ("EggTwo", "13_Add_Egg_2", (0.88, 0.27), (0.95, 0.29), egg1, egg2)):
        c = Clip(1.2)
        c.scale(name, [(0, 1, 1), (0.25, 1.2, 0.85), (0.4, 0.7, 1.1), (0.8, 0.5, 0.6)])
        c.pos(name, [(0, 0, 1.2), (0.4, 0, 1.2), (0.8, 0, -0.4)])
        c.active(name, [(0, 1), (0.85, 0)])
        contents(c, "Bowl/Contents", 0.5, 0.9, frm, to, cf, ct)
        c.sound(0.25, "Crack")
        k.state(state, c)
    c = Clip(1.8)
    pour(c, "Water", (1.3, 1.2), 100, 20, (6, 7))
    contents(c, "Bowl/Contents", 0.2, 1.0, (0.95, 0.29), (1.05, 0.31), egg2, water)
    k.state("15_Water_Pour", c)
    c = Clip(1.0)
    c.active("ItemSprite", [(0, 0)])
    c.pos("Plate", [(0, -12, -2.0), (0.7, -5.5, -2.0)])
    c.pos("MixerTool", [(0, 12, -0.6), (0.7, 7.3, -0.6)])
    c.sound(0.0, "Whoosh")
    k.state("16_Objects_Exit", c)
    c = Clip(3.0)
    c.color("Bowl/Contents", [(0, water), (2.0, DOUGH)])
    c.scale("Bowl/Contents", [(0, 1.05, 0.31), (1.5, 1.05, 0.31), (2.4, 0.6, 0.2)])
    c.wobble("Bowl", 0, 3.0, 3, 0.5)
    c.wobble("MixerTool/Body", 0, 3.0, 8, 0.2)
    c.active("Dough", [(0, 0), (1.5, 1)])
    c.pos("Dough", [(0, 0, -0.7)])
    c.scale("Dough", [(0, 0), (1.5, 0), (2.4, 1)])
    k.state("17_Dough_Mixing", c)
    c = Clip(1.4)
    c.scale("Dough", [(0, 1), (0.25, 1.2), (0.5, 1)])
    c.pos("Bowl", [(0.4, 0, -1.9), (1.2, 0, -8)])
    c.scale("MixerTool", [(0.2, 1), (0.5, 0)])
    c.sound(0.0, "Pop")
    k.state("20_Dough_On_Plate", c)
    return k


def step_two():
    k = Controller("StepTwo")
    k.state("00_Idle", idle())
    c = Clip(1.2)
    c.pos("Plate", [(0, -12, -2.0), (0.8, -6.3, -2.0)])
    c.pos("Dough", [(0, -12, -1.6), (0.8, -6.3, -1.6)])
    c.pos("Board", [(0, 12, -1.6), (0.2, 12, -1.6), (1.0, 1.0, -1.6)])
    c.sound(0.0, "Whoosh")
    k.state("01_Plate_Enter", c)
    c = Clip(1.0)
    c.pos("Plate", [(0, -6.3, -2.0), (0.6, -12, -2.0)])
    c.pos("RollingPin", [(0, 12, -1.2), (0.8, 6.4, -1.2)])
    k.state("03_Plate_Exit", c)
    c = Clip(3.0)
    c.active("Dough/Sheet", [(0, 1)])
    c.scale("Dough/Sheet", [(0, 0.45, 0.4), (2.7, 1, 1)])
    c.wobble("RollingPin/Body", 0, 3.0, 4, 0.4)
    c.active("SelectionPans", [(0, 0), (2.0, 1)])
    c.scale("SelectionPans", [(0, 0), (2.0, 0), (2.4, 1.1), (2.6, 1)])
    k.state("05_Dough_Rolling", c)
    c = Clip(1.2)
    c.scale("SelectionPans", [(0, 1), (0.4, 0)])
    c.active("SelectionPans", [(0, 1), (0.45, 0)])
    for s in SHAPES:
        c.pos("Pans/Pan" + s, [(0, -12, -1.4), (0.3, -12, -1.4), (1.1, -5.2, -1.4)])
    c.sound(0.3, "Whoosh")
    k.state("07_Pan_Enter", c)
    c = Clip(1.0)
    c.alpha("Dough/Sheet", [(0, 1), (0.5, 0)])
    c.active("Dough", [(0, 1), (0.6, 0)])
    for s in SHAPES:
        c.alpha("Pans/Pan%s/Lining" % s, [(0, 0), (0.1, 0), (0.6, 1)])
        c.scale("Pans/Pan%s/Lining" % s, [(0.1, 1.25), (0.6, 1)])
    c.sound(0.5, "Pop")
    k.state("09_Dough_In_Pan", c)
    c = Clip(1.2)
    for s in SHAPES:
        c.scale("Pans/Pan" + s, [(0, 1), (0.3, 1.08), (0.6, 0.97), (0.9, 1)])
        c.color("Pans/Pan%s/Lining" % s, [(0, (1, 1, 1)), (0.6, (0.97, 0.9, 0.8))])
    c.sound(0.2, "Pop")
    k.state("10_Dough_Folding", c)
    return k


def step_three():
    k = Controller("StepThree")
    k.state("00_Idle", idle())
    berry = (0.29, 0.31, 0.66)
    c = Clip(1.4)
    c.pos("Bowl", [(0, 0, -8), (0.6, 0, -1.9)])
    for i, (n, x, y) in enumerate([("Plate", -6.4, -1.7), ("Flour", -3.8, -0.75), ("Lime", 3.0, -1.35), ("Salt", 4.6, -1.1)]):
        enter(c, n, x, y, 0.2 + 0.12 * i)
    c.pos("Spoon", [(0, 12, -0.8), (0.6, 12, -0.8), (1.3, 6.8, -0.8)])
    c.sound(0.6, "Pop")
    k.state("01_Bowl_Enter", c)
    c = Clip(1.6)
    c.rot("Plate", [(0, -40), (0.4, -75)])
    c.pos("Plate/Berries", [(0.3, 0, 0.45), (0.9, 1.0, -1.2)])
    c.alpha("Plate/Berries", [(0.6, 1), (0.9, 0)])
    contents(c, "Bowl/Contents", 0.4, 1.0, (0, 0), (0.7, 0.22), berry, berry)
    c.pos("Plate", [(0, -0.9, 1.3), (1.0, -0.9, 1.3), (1.5, -4, 7)])
    c.active("Plate", [(0, 1), (1.55, 0)])
    c.sound(0.6, "Pop")
    k.state("03_Berries_Drop", c)
    c = Clip(1.8)
    pour(c, "Flour", (-1.3, 0.9), -120, -20, (-3, 7))
    puff(c, "Bowl/Puff", 0.2, 1.2)
    contents(c, "Bowl/Contents", 0.2, 1.0, (0.7, 0.22), (0.85, 0.26), berry, (0.45, 0.45, 0.75))
    k.state("06_Flour_Pour", c)
    c = Clip(1.4)
    c.scale("Lime", [(0, 1, 1), (0.3, 0.7, 1), (0.5, 1, 1), (0.7, 0.7, 1), (0.9, 1, 1)])
    puff(c, "Bowl/Puff", 0.2, 0.9, 0.8, (0.6, 0.9, 0.4))
    c.pos("Lime", [(0, 0, 1.2), (0.9, 0, 1.2), (1.35, 3, 7)])
    c.active("Lime", [(0, 1), (1.38, 0)])
    contents(c, "Bowl/Contents", 0.3, 0.9, (0.85, 0.26), (0.9, 0.27), (0.45, 0.45, 0.75), (0.42, 0.4, 0.72))
    k.state("08_Lime_Squeeze", c)
    c = Clip(1.4)
    c.rot("Salt", [(0, 150), (0.2, 170), (0.4, 145), (0.6, 170), (0.8, 145), (1.0, 150)])
    c.pos("Salt", [(0, 0.5, 1.2), (1.0, 0.5, 1.2), (1.4, 4, 7)])
    c.active("Salt", [(0, 1), (1.38, 0)])
    puff(c, "Bowl/Puff", 0.1, 1.0, 0.5)
    contents(c, "Bowl/Contents", 0.3, 0.9, (0.9, 0.27), (0.95, 0.29), (0.42, 0.4, 0.72), (0.42, 0.4, 0.72))
    k.state("10_Salt_Sprinkle", c)
    c = Clip(3.0)
    c.color("Bowl/Contents", [(0, (0.42, 0.4, 0.72)), (2.4, (0.33, 0.22, 0.55))])
    c.scale("Bowl/Contents", [(0, 0.95, 0.29), (0.75, 1.0, 0.33), (1.5, 0.95, 0.29), (2.25, 1.0, 0.33), (3.0, 0.95, 0.29)])
    c.wobble("Bowl", 0, 3.0, 3, 0.5)
    c.wobble("Spoon/Body", 0, 3.0, 15, 0.3)
    k.state("13_Spoon_Rotate", c)
    return k


def step_four():
    k = Controller("StepFour")
    k.state("00_Idle", idle())
    c = Clip(1.4)
    c.pos("PieAnim", [(0, -12, -1.3), (0.8, 0.2, -1.3)])
    c.pos("Bowl", [(0, 12, 2.0), (0.3, 12, 2.0), (1.0, 5.8, 2.0)])
    c.pos("Board", [(0, 12, -1.8), (0.4, 12, -1.8), (1.1, 5.2, -1.8)])
    c.pos("DoughPlate", [(0, 12, 2.7), (0.5, 12, 2.7), (1.2, 2.6, 2.7)])
    c.pos("Dough", [(0, 12, 3.0), (0.5, 12, 3.0), (1.2, 2.6, 3.0)])
    c.sound(0.0, "Whoosh")
    k.state("01_Pan_Enter", c)
    c = Clip(1.6)
    c.rot("Bowl", [(0, 45), (0.5, 80)])
    c.pos("BowlBerries", [(0.3, 1.6, 1.2), (0.9, 0.2, -1.2)])
    c.alpha("BowlBerries", [(0.7, 1), (0.95, 0)])
    c.alpha("BowlFlour", [(0.2, 0.9), (0.6, 0)])
    for s in SHAPES:
        c.alpha("PieAnim/%s/Pan/Filling" % s, [(0, 0), (0.4, 0), (1.1, 1)])
    c.pos("Bowl", [(0.9, 1.6, 0.4), (1.5, 10, 4)])
    c.active("Bowl", [(0, 1), (1.55, 0)])
    c.sound(0.2, "Pour")
    k.state("03_Add_Berries", c)
    c = Clip(1.0)
    c.pos("DoughPlate", [(0, 2.6, 2.7), (0.6, 2.6, 8)])
    c.pos("RollingPin", [(0, 12, 1.4), (0.8, 6.4, 1.4)])
    k.state("06_Plate_Exit", c)
    c = Clip(3.0)
    c.active("Dough/Sheet", [(0, 1)])
    c.scale("Dough/Sheet", [(0, 0.45, 0.4), (2.7, 1, 1)])
    c.wobble("RollingPin/Body", 0, 3.0, 4, 0.4)
    k.state("08_Dough_Rolling", c)
    for i in range(5):
        c = Clip(1.4 if i == 4 else 0.6)
        c.active("Dough/Sheet/Cut%d" % (i + 1), [(0, 1)])
        c.scale("Dough/Sheet", [(0, 1), (0.15, 1.03), (0.3, 1)])
        c.sound(0.0, "Pop")
        if i == 4:
            c.pos("Dough", [(0.6, 5.2, -1.5), (1.3, 12, -1.5)])
            c.pos("Board", [(0.6, 5.2, -1.8), (1.3, 12, -1.8)])
            c.scale("RollingPin", [(0.5, 1), (0.9, 0)])
        k.state("%02d_Dough_Cut_%d" % (9 + i, i + 1), c)
    c = Clip(1.0)
    c.scale("PieAnim", [(0, 1), (0.3, 1.08), (0.6, 1)])
    for s in SHAPES:
        c.active("PieAnim/%s/Pan" % s, [(0, 1), (0.95, 0)])
        c.active("PieAnim/%s/Strips" % s, [(0, 1), (0.95, 0)])
    c.sound(0.0, "Pop")
    k.state("14_Pan_With_Strips_Exit", c)
    c = Clip(1.0)
    c.pos("Oven/OvenDoor", [(0, 0, -1.55), (0.6, 0, -0.36)])
    c.scale("Oven/OvenDoor", [(0, 1, 0.12), (0.6, 1, 1)])
    c.sound(0.0, "Whoosh")
    k.state("18_Oven_Door_Close", c)
    c = Clip(0.6)
    c.rot("Oven/OvenButton", [(0, 0), (0.3, -90)])
    c.alpha("Oven/Glow", [(0, 0), (0.6, 0.6)])
    k.state("20_Oven_On", c, to="21_Oven_Baking")
    c = Clip(3.0)
    c.alpha("Oven/Glow", [(0, 0.6), (0.5, 0.9), (1.0, 0.6), (1.5, 0.9), (2.0, 0.6), (2.5, 0.9), (3.0, 0.7)])
    c.scale("Oven", [(0, 1), (0.75, 1.02), (1.5, 1), (2.25, 1.02), (3.0, 1)])
    c.sound(2.8, "Ding")
    k.state("21_Oven_Baking", c)
    c = Clip(1.6)
    c.rot("Oven/OvenButton", [(0, -90), (0.3, 0)])
    c.alpha("Oven/Glow", [(0, 0.7), (0.3, 0)])
    c.pos("Oven/OvenDoor", [(0.2, 0, -0.36), (0.7, 0, -1.55)])
    c.scale("Oven/OvenDoor", [(0.2, 1, 1), (0.7, 1, 0.12)])
    c.pos("PieAnim", [(0, -5.6, -0.66), (0.7, -5.6, -0.66), (1.4, -1.8, -2.6)])
    c.scale("PieAnim", [(0.7, 0.55), (1.4, 0.75)])
    c.pos("Plate", [(0, 14, -2.91), (0.8, 14, -2.91), (1.5, 7.09152, -2.910106)])
    c.sound(0.2, "Whoosh")
    k.state("23_Oven_Off", c)
    c = Clip(1.2)
    c.scale("PieAnim", [(0, 0.75), (0.3, 0.85), (0.6, 0.75)])
    for s in SHAPES:
        c.scale("PieAnim/%s/PieInPan/Baked/OutOfPan/Shine" % s, [(0, 0), (0.4, 1.3), (0.8, 1)])
        c.rot("PieAnim/%s/PieInPan/Baked/OutOfPan/Shine" % s, [(0, 0), (1.2, 180)], "linear")
    c.sound(0.0, "Pop")
    k.state("25_Pie_On_Plate", c)
    return k


def step_five():
    k = Controller("StepFive")
    c = Clip(2.4)
    for s in SHAPES:
        c.scale("Pies/Pie" + s, [(0, 0), (0.6, 1.15), (0.9, 1)])
    c.pos("Chef", [(0, -5.6, -1.2), (0.4, -5.6, -0.9), (0.8, -5.6, -1.2), (1.2, -5.6, -0.9), (1.6, -5.6, -1.2)])
    import math
    for i in range(6):
        a = i * math.pi / 3 + 0.4
        c.pos("Star%d" % (i + 1), [(0.3, 1.0, -1.7), (1.2, 1.0 + 3.0 * math.cos(a), -0.7 + 2.4 * math.sin(a))])
        c.scale("Star%d" % (i + 1), [(0, 0), (0.3, 0), (0.8, 1.2), (2.4, 0.8)])
        c.rot("Star%d" % (i + 1), [(0, 0), (2.4, 200 if i % 2 else -200)], "linear")
    c.sound(0.3, "Pop")
    c.sound(0.9, "Ding")
    k.state("01_Pie_Show", c, behaviours=[{"type": "GameEndBehaviour", "hasDelay": True, "delay": 2}])
    return k


def apple_three():
    k = Controller("StepThree")
    apple = (0.95, 0.76, 0.31)
    c = Clip(1.4)
    c.pos("Bowl", [(0, 0, -8), (0.6, 0, -1.9)])
    c.pos("Board", [(0, -12, -1.8), (0.7, -5.0, -1.8)])
    c.pos("AppleOne", [(0, -12, -1.2), (0.3, -12, -1.2), (1.0, -5.0, -1.2)])
    c.pos("Spoon", [(0, 12, -0.8), (0.6, 12, -0.8), (1.3, 7.4, -0.8)])
    k.state("01_Apples_Enter", c, to="02_Apple_One_Cut")
    for n, (name, cut, drop, nxt, frm, to) in enumerate((("AppleOne", "02_Apple_One_Cut", "03_Apple_One_Drop", "04_Apple_Two_Cut", (0, 0), (0.6, 0.2)),
                                                        ("AppleTwo", "04_Apple_Two_Cut", "05_Apple_Two_Drop", "06_Sugar_Ready", (0.6, 0.2), (0.85, 0.27)))):
        c = Clip(1.0 if n else 0.6)
        if n:
            c.pos(name, [(0, -12, -1.2), (0.5, -5.0, -1.2)])
        c.scale(name, [(0.5 if n else 0, 1), (0.75 if n else 0.3, 1.08), (1.0 if n else 0.6, 1)])
        k.state(cut, c, to=drop, behaviours=[{"type": "AppleCut", "tracingGameIndex": n}])
        c = Clip(1.6)
        c.active(name + "/CutA", [(0, 1)])
        c.active(name + "/CutB", [(0, 1)])
        c.active(name, [(0, 1), (0.5, 0)])
        for p, (dx, dy) in enumerate(((-0.3, 0.3), (0.3, 0.3), (-0.3, -0.3), (0.3, -0.3))):
            piece = "%sPiece%d" % (name, p + 1)
            c.active(piece, [(0, 0), (0.5, 1), (1.35, 0)])
            c.pos(piece, [(0.5, -5.0 + dx, -1.2 + dy), (0.9, -2.5 + dx, 1.5), (1.3, dx, -1.2)])
        contents(c, "Bowl/Contents", 0.9, 1.4, frm, to, apple, apple)
        c.sound(1.2, "Pop")
        if n:
            for i, (ing, x, y) in enumerate((("Sugar", 2.6, -1.15), ("Lemon", 4.0, -1.4), ("Flour", 5.5, -0.85))):
                enter(c, ing, x, y, 1.0 + 0.1 * i, dur=0.4)
            c.pos("Board", [(1.0, -5.0, -1.8), (1.5, -12, -1.8)])
        k.state(drop, c, to=nxt)
    for n, (name, ready, act, nxt, at) in enumerate((("Sugar", "06_Sugar_Ready", "07_Sugar_Pour", "08_Lemon_Ready", (2.6, -1.15)),
                                                    ("Lemon", "08_Lemon_Ready", "09_Lemon_Squeeze", "10_Flour_Ready", (4.0, -1.4)),
                                                    ("Flour", "10_Flour_Ready", "11_Flour_Pour", None, (5.5, -0.85)))):
        c = Clip(0.6)
        c.pos(name, [(0, at[0], at[1]), (0.3, at[0], at[1] + 0.25), (0.6, at[0], at[1])])
        k.state(ready, c, behaviours=[{"type": "AppleDragging", "draggingGameIndex": n}])
        c = Clip(1.8)
        if name == "Lemon":
            c.scale("Lemon", [(0, 1, 1), (0.3, 0.7, 1), (0.5, 1, 1), (0.7, 0.7, 1), (0.9, 1, 1)])
            c.pos("Lemon", [(0, 0, 1.2), (0.9, 0, 1.2), (1.35, 3, 7)])
            c.active("Lemon", [(0, 1), (1.38, 0)])
            puff(c, "Bowl/Puff", 0.2, 0.9, 0.8, (1, 0.95, 0.4))
        elif name == "Sugar":
            pour(c, "Sugar", (0.9, 1.2), 110, 20, (4, 7), "Pour")
            puff(c, "Bowl/Puff", 0.2, 1.2)
        else:
            pour(c, "Flour", (-1.3, 0.9), -120, -20, (-3, 7))
            puff(c, "Bowl/Puff", 0.2, 1.2)
        contents(c, "Bowl/Contents", 0.2, 1.0, (0.85 + 0.05 * n, 0.27), (0.9 + 0.05 * n, 0.29), apple, apple)
        k.state(act, c, to=nxt)
    c = Clip(3.0)
    c.color("Bowl/Contents", [(0, apple), (2.4, (0.9, 0.65, 0.25))])
    c.wobble("Bowl", 0, 3.0, 3, 0.5)
    c.wobble("Spoon/Body", 0, 3.0, 15, 0.3)
    k.state("12_Spoon_Rotate", c, behaviours=[{"type": "SpoonRotate"}])
    k.default = "01_Apples_Enter"
    return k


def apple_four():
    k = Controller("StepFour")
    k.state("00_Idle", idle())
    for shape, entry, drop in (("Heart", "1ApplePie_Pan_Enter_Heart", "2ApplePie_mixture_drop_Heart"),
                               ("Rectangle", "1ApplePie_Pan_Enter_Squere", "2ApplePie_mixture_drop_Square"),
                               ("Circle", "1ApplePie_Pan_Enter_Round", "2ApplePie_mixture_drop_Round")):
        c = Clip(1.2)
        c.pos("Pan" + shape, [(0, -12, -1.4), (0.8, -3.0, -1.4)])
        c.pos("MixtureBowl", [(0, 12, -1.6), (0.3, 12, -1.6), (1.1, 4.5, -1.6)])
        k.state(entry, c, to="3ApplePie_Idle")
        c = Clip(1.6)
        c.rot("MixtureBowl", [(0, 45), (0.5, 80)])
        c.alpha("MixtureBowl/Contents", [(0.3, 1), (0.9, 0)])
        c.alpha("Pan%s/Filling" % shape, [(0, 0), (0.3, 0), (1.0, 1)])
        c.scale("Pan" + shape, [(0.9, 1), (1.1, 1.06), (1.3, 1)])
        c.pos("MixtureBowl", [(0.9, -1.4, 0.3), (1.5, 10, 4)])
        c.active("MixtureBowl", [(0, 1), (1.55, 0)])
        k.state(drop, c, behaviours=[{"type": "GameEndBehaviour", "hasDelay": True, "delay": 2}])
    c = Clip(1.0, loop=True)
    c.pos("MixtureBowl", [(0, 4.5, -1.6), (0.5, 4.5, -1.45), (1.0, 4.5, -1.6)])
    k.state("3ApplePie_Idle", c)
    return k


def main():
    written = [step_one().write("BlueberryPie"), step_two().write("BlueberryPie"), step_three().write("BlueberryPie"),
               step_four().write("BlueberryPie"), step_five().write("BlueberryPie"),
               apple_three().write("ApplePie", False), apple_four().write("ApplePie", False)]
    print("\n".join(os.path.relpath(p) for p in written))


if __name__ == "__main__":
    main()
