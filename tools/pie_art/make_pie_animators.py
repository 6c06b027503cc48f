#!/usr/bin/env python3
"""Writes the animator controllers of the pie games (Animators/BlueberryPie/*.json in
src/games/pies/data, Animators/ApplePie/*.json in src/games/pies/apple_pie/data). Where the scene
builders put the objects, where the entering states bring them and where dropped items settle come
from the table the builders read too, src/games/pies/PiePlaces.def; each state keys only what
moves in it, so an object keeps the pose the last state left it in."""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PLACES_FILE = os.path.join(HERE, "../../src/games/pies/PiePlaces.def")
# Each game's animators go to its own data folder; an Animators folder given on the command line
# takes them all.
GAME_ROOTS = {"BlueberryPie": "../../src/games/pies/data/Animators",
              "ApplePie": "../../src/games/pies/apple_pie/data/Animators"}


def root_of(folder):
    if len(sys.argv) > 1:
        return sys.argv[1]
    return os.path.join(HERE, GAME_ROOTS[folder])

SHAPES = ["Heart", "Rectangle", "Circle"]
DOUGH = (0.96, 0.85, 0.66)


def read_places(path):
    """(places, poses) of the builders' table: (step, object) -> [built x, built y, entered x,
    entered y] and -> [x, y, degrees, scale]."""
    places, poses = {}, {}
    with open(path) as f:
        for n, text in enumerate(f, 1):
            m = re.match(r"\s*PIE_(PLACE|POSE)\((.*)\)\s*$", text)
            if not m:
                continue
            args = [a.strip() for a in m.group(2).split(",")]
            if len(args) != 6:
                sys.exit("%s:%d: %s takes 6 values" % (path, n, "PIE_" + m.group(1)))
            (places if m.group(1) == "PLACE" else poses)[(args[0], args[1])] = [float(v) for v in args[2:]]
    return places, poses


PLACES, POSES = read_places(PLACES_FILE)


def built(step, name):
    return tuple(PLACES[(step, name)][:2])


def entered(step, name):
    return tuple(PLACES[(step, name)][2:])


def slide(c, step, name, t0, t1, wait=None, path=None):
    """Moves an object from where the builder put it to its entered place (waiting until `wait`)."""
    (bx, by), (ex, ey) = built(step, name), entered(step, name)
    keys = [(t0, bx, by)] + ([(wait, bx, by)] if wait is not None else []) + [(t1, ex, ey)]
    return c.pos(path or name, keys)


def drop_down(c, step, name, t0, dur=0.5):
    """Drops an ingredient in from above to its place, at `t0`."""
    return slide(c, step, name, 0, t0 + dur, wait=t0)


def settled(step, name):
    """(x, y), degrees and scale of a dropped item's pose."""
    x, y, degrees, scale = POSES[(step, name)]
    return (x, y), degrees, scale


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


def pour(c, step, path, swing, away, sound="Pour"):
    """Tilts an item at its pose, shakes it while it pours, then sends it away."""
    (x, y), angle, _ = settled(step, path)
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


def drop_in(c, step, path, bottom_y, t0=0.0, t1=0.5):
    (x, y), _, _ = settled(step, path)
    c.pos(path, [(t0, x, y), (t1, x, bottom_y)])
    c.scale(path, [(t0, 1), (t1, 0.5)])
    c.active(path, [(0, 1), (t1 + 0.05, 0)])


def shake(c, step, path, t_end, away):
    """Shakes an item over the bowl from its pose (salt), then sends it away."""
    (x, y), a, _ = settled(step, path)
    c.rot(path, [(0, a), (0.2, a + 20), (0.4, a - 5), (0.6, a + 20), (0.8, a - 5), (1.0, a)])
    c.pos(path, [(0, x, y), (1.0, x, y), (t_end, away[0], away[1])])


def hold_then_go(c, step, path, t_go, t_away, away):
    """Keeps an item at its pose until `t_go`, then sends it away."""
    (x, y), _, _ = settled(step, path)
    c.pos(path, [(0, x, y), (t_go, x, y), (t_away, away[0], away[1])])


def step_one():
    k = Controller("StepOne")
    k.state("00_Idle", idle())
    c = Clip(1.4)
    slide(c, "StepOne", "Bowl", 0, 0.6)
    for i, n in enumerate(["Flour", "Oil", "Cheese", "Salt", "EggOne", "EggTwo", "Water"]):
        drop_down(c, "StepOne", n, 0.2 + 0.1 * i)
    c.active("ItemSprite", [(0, 0), (1.3, 1)])
    c.sound(0.6, "Pop")
    k.state("01_Objects_Enter", c)
    white, oil, cheese, egg1, egg2, water = (1, 1, 1), (1, 0.97, 0.8), (1, 0.93, 0.6), (1, 0.88, 0.45), (1, 0.85, 0.4), (1, 0.9, 0.6)
    c = Clip(1.8)
    pour(c, "StepOne", "Flour", -20, (-3, 7))
    puff(c, "Bowl/Puff", 0.2, 1.2)
    contents(c, "Bowl/Contents", 0.2, 1.0, (0, 0), (0.55, 0.18), white, white)
    k.state("03_Flour_Pour", c)
    c = Clip(1.8)
    pour(c, "StepOne", "Oil", 15, (3, 7))
    contents(c, "Bowl/Contents", 0.2, 1.0, (0.55, 0.18), (0.7, 0.22), white, oil)
    k.state("05_Oil_Pour", c)
    c = Clip(1.2)
    drop_in(c, "StepOne", "Cheese", -0.6)
    contents(c, "Bowl/Contents", 0.4, 0.8, (0.7, 0.22), (0.8, 0.25), oil, cheese)
    puff(c, "Bowl/Puff", 0.4, 1.0, 0.6)
    c.sound(0.5, "Pop")
    k.state("07_Add_Cheese", c)
    c = Clip(1.4)
    shake(c, "StepOne", "Salt", 1.4, (4, 7))
    c.active("Salt", [(0, 1), (1.38, 0)])
    puff(c, "Bowl/Puff", 0.1, 1.0, 0.5)
    k.state("09_Add_Salt", c)
    for name, state, frm, to, cf, ct in (("EggOne", "11_Add_Egg_1", (0.8, 0.25), (0.88, 0.27), cheese, egg1),
                                         ("EggTwo", "13_Add_Egg_2", (0.88, 0.27), (0.95, 0.29), egg1, egg2)):
        c = Clip(1.2)
        c.scale(name, [(0, 1, 1), (0.25, 1.2, 0.85), (0.4, 0.7, 1.1), (0.8, 0.5, 0.6)])
        (x, y), _, _ = settled("StepOne", name)
        c.pos(name, [(0, x, y), (0.4, x, y), (0.8, x, -0.4)])
        c.active(name, [(0, 1), (0.85, 0)])
        contents(c, "Bowl/Contents", 0.5, 0.9, frm, to, cf, ct)
        c.sound(0.25, "Crack")
        k.state(state, c)
    c = Clip(1.8)
    pour(c, "StepOne", "Water", 20, (6, 7))
    contents(c, "Bowl/Contents", 0.2, 1.0, (0.95, 0.29), (1.05, 0.31), egg2, water)
    k.state("15_Water_Pour", c)
    c = Clip(1.0)
    c.active("ItemSprite", [(0, 0)])
    slide(c, "StepOne", "Plate", 0, 0.7)
    slide(c, "StepOne", "MixerTool", 0, 0.7)
    c.sound(0.0, "Whoosh")
    k.state("16_Objects_Exit", c)
    c = Clip(3.0)
    c.color("Bowl/Contents", [(0, water), (2.0, DOUGH)])
    c.scale("Bowl/Contents", [(0, 1.05, 0.31), (1.5, 1.05, 0.31), (2.4, 0.6, 0.2)])
    c.wobble("Bowl", 0, 3.0, 3, 0.5)
    c.wobble("MixerTool/Body", 0, 3.0, 8, 0.2)
    c.active("Dough", [(0, 0), (1.5, 1)])
    c.pos("Dough", [(0, *built("StepOne", "Dough"))])
    c.scale("Dough", [(0, 0), (1.5, 0), (2.4, 1)])
    k.state("17_Dough_Mixing", c)
    c = Clip(1.4)
    c.scale("Dough", [(0, 1), (0.25, 1.2), (0.5, 1)])
    c.pos("Bowl", [(0.4, *entered("StepOne", "Bowl")), (1.2, *built("StepOne", "Bowl"))])
    c.scale("MixerTool", [(0.2, 1), (0.5, 0)])
    c.sound(0.0, "Pop")
    k.state("20_Dough_On_Plate", c)
    return k


def step_two():
    k = Controller("StepTwo")
    k.state("00_Idle", idle())
    c = Clip(1.2)
    slide(c, "StepTwo", "Plate", 0, 0.8)
    slide(c, "StepTwo", "Dough", 0, 0.8)
    slide(c, "StepTwo", "Board", 0, 1.0, wait=0.2)
    c.sound(0.0, "Whoosh")
    k.state("01_Plate_Enter", c)
    c = Clip(1.0)
    c.pos("Plate", [(0, *entered("StepTwo", "Plate")), (0.6, *built("StepTwo", "Plate"))])
    slide(c, "StepTwo", "RollingPin", 0, 0.8)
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
        slide(c, "StepTwo", "Pan", 0, 1.1, wait=0.3, path="Pans/Pan" + s)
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
    slide(c, "StepThree", "Bowl", 0, 0.6)
    for i, n in enumerate(["Plate", "Flour", "Lime", "Salt"]):
        drop_down(c, "StepThree", n, 0.2 + 0.12 * i)
    slide(c, "StepThree", "Spoon", 0, 1.3, wait=0.6)
    c.sound(0.6, "Pop")
    k.state("01_Bowl_Enter", c)
    c = Clip(1.6)
    (px, py), tilt, _ = settled("StepThree", "Plate")
    c.rot("Plate", [(0, tilt), (0.4, tilt - 35)])
    c.pos("Plate/Berries", [(0.3, 0, 0.45), (0.9, 1.0, -1.2)])
    c.alpha("Plate/Berries", [(0.6, 1), (0.9, 0)])
    contents(c, "Bowl/Contents", 0.4, 1.0, (0, 0), (0.7, 0.22), berry, berry)
    hold_then_go(c, "StepThree", "Plate", 1.0, 1.5, (-4, 7))
    c.active("Plate", [(0, 1), (1.55, 0)])
    c.sound(0.6, "Pop")
    k.state("03_Berries_Drop", c)
    c = Clip(1.8)
    pour(c, "StepThree", "Flour", -20, (-3, 7))
    puff(c, "Bowl/Puff", 0.2, 1.2)
    contents(c, "Bowl/Contents", 0.2, 1.0, (0.7, 0.22), (0.85, 0.26), berry, (0.45, 0.45, 0.75))
    k.state("06_Flour_Pour", c)
    c = Clip(1.4)
    c.scale("Lime", [(0, 1, 1), (0.3, 0.7, 1), (0.5, 1, 1), (0.7, 0.7, 1), (0.9, 1, 1)])
    puff(c, "Bowl/Puff", 0.2, 0.9, 0.8, (0.6, 0.9, 0.4))
    hold_then_go(c, "StepThree", "Lime", 0.9, 1.35, (3, 7))
    c.active("Lime", [(0, 1), (1.38, 0)])
    contents(c, "Bowl/Contents", 0.3, 0.9, (0.85, 0.26), (0.9, 0.27), (0.45, 0.45, 0.75), (0.42, 0.4, 0.72))
    k.state("08_Lime_Squeeze", c)
    c = Clip(1.4)
    shake(c, "StepThree", "Salt", 1.4, (4, 7))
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
    slide(c, "StepFour", "PieAnim", 0, 0.8)
    slide(c, "StepFour", "Bowl", 0, 1.0, wait=0.3)
    slide(c, "StepFour", "Board", 0, 1.1, wait=0.4)
    slide(c, "StepFour", "DoughPlate", 0, 1.2, wait=0.5)
    slide(c, "StepFour", "Dough", 0, 1.2, wait=0.5)
    c.sound(0.0, "Whoosh")
    k.state("01_Pan_Enter", c)
    c = Clip(1.6)
    (bx, by), tilt, _ = settled("StepFour", "Bowl")
    c.rot("Bowl", [(0, tilt), (0.5, tilt + 35)])
    c.pos("BowlBerries", [(0.3, 1.6, 1.2), (0.9, 0.2, -1.2)])
    c.alpha("BowlBerries", [(0.7, 1), (0.95, 0)])
    c.alpha("BowlFlour", [(0.2, 0.9), (0.6, 0)])
    for s in SHAPES:
        c.alpha("PieAnim/%s/Pan/Filling" % s, [(0, 0), (0.4, 0), (1.1, 1)])
    c.pos("Bowl", [(0.9, bx, by), (1.5, 10, 4)])
    c.active("Bowl", [(0, 1), (1.55, 0)])
    c.sound(0.2, "Pour")
    k.state("03_Add_Berries", c)
    c = Clip(1.0)
    px, py = entered("StepFour", "DoughPlate")
    c.pos("DoughPlate", [(0, px, py), (0.6, px, 8)])
    slide(c, "StepFour", "RollingPin", 0, 0.8)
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
            (dx, dy), _, _ = settled("StepFour", "Dough")
            (ex, ey), away = entered("StepFour", "Board"), built("StepFour", "Board")[0]
            c.pos("Dough", [(0.6, dx, dy), (1.3, away, dy)])
            c.pos("Board", [(0.6, ex, ey), (1.3, away, ey)])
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
    c.pos("Oven/OvenDoor", [(0, *built("StepFour", "OvenDoor")), (0.6, *entered("StepFour", "OvenDoor"))])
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
    c.pos("Oven/OvenDoor", [(0.2, *entered("StepFour", "OvenDoor")), (0.7, *built("StepFour", "OvenDoor"))])
    c.scale("Oven/OvenDoor", [(0.2, 1, 1), (0.7, 1, 0.12)])
    (ox, oy), _, inOven = settled("StepFour", "PieAnim")
    c.pos("PieAnim", [(0, ox, oy), (0.7, ox, oy), (1.4, *built("StepFour", "EmptyPan"))])
    c.scale("PieAnim", [(0.7, inOven), (1.4, 0.75)])
    slide(c, "StepFour", "Plate", 0, 1.5, wait=0.8)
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
    cx, cy = built("StepFive", "Chef")
    c.pos("Chef", [(0, cx, cy), (0.4, cx, cy + 0.3), (0.8, cx, cy), (1.2, cx, cy + 0.3), (1.6, cx, cy)])
    sx, sy = built("StepFive", "Pies")
    import math
    for i in range(6):
        a = i * math.pi / 3 + 0.4
        c.pos("Star%d" % (i + 1), [(0.3, sx, sy), (1.2, sx + 3.0 * math.cos(a), sy + 1.0 + 2.4 * math.sin(a))])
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
    slide(c, "AppleStepThree", "Bowl", 0, 0.6)
    slide(c, "AppleStepThree", "Board", 0, 0.7)
    slide(c, "AppleStepThree", "Apple", 0, 1.0, wait=0.3, path="AppleOne")
    slide(c, "AppleStepThree", "Spoon", 0, 1.3, wait=0.6)
    k.state("01_Apples_Enter", c, to="02_Apple_One_Cut")
    for n, (name, cut, drop, nxt, frm, to) in enumerate((("AppleOne", "02_Apple_One_Cut", "03_Apple_One_Drop", "04_Apple_Two_Cut", (0, 0), (0.6, 0.2)),
                                                        ("AppleTwo", "04_Apple_Two_Cut", "05_Apple_Two_Drop", "06_Sugar_Ready", (0.6, 0.2), (0.85, 0.27)))):
        c = Clip(1.0 if n else 0.6)
        if n:
            slide(c, "AppleStepThree", "Apple", 0, 0.5, path=name)
        c.scale(name, [(0.5 if n else 0, 1), (0.75 if n else 0.3, 1.08), (1.0 if n else 0.6, 1)])
        k.state(cut, c, to=drop, behaviours=[{"type": "AppleCut", "tracingGameIndex": n}])
        c = Clip(1.6)
        c.active(name + "/CutA", [(0, 1)])
        c.active(name + "/CutB", [(0, 1)])
        c.active(name, [(0, 1), (0.5, 0)])
        ax, ay = entered("AppleStepThree", "Apple")
        for p, (dx, dy) in enumerate(((-0.3, 0.3), (0.3, 0.3), (-0.3, -0.3), (0.3, -0.3))):
            piece = "%sPiece%d" % (name, p + 1)
            c.active(piece, [(0, 0), (0.5, 1), (1.35, 0)])
            c.pos(piece, [(0.5, ax + dx, ay + dy), (0.9, -2.5 + dx, 1.5), (1.3, dx, -1.2)])
        contents(c, "Bowl/Contents", 0.9, 1.4, frm, to, apple, apple)
        c.sound(1.2, "Pop")
        if n:
            for i, ing in enumerate(("Sugar", "Lemon", "Flour")):
                drop_down(c, "AppleStepThree", ing, 1.0 + 0.1 * i, dur=0.4)
            c.pos("Board", [(1.0, *entered("AppleStepThree", "Board")), (1.5, *built("AppleStepThree", "Board"))])
        k.state(drop, c, to=nxt)
    for n, (name, ready, act, nxt) in enumerate((("Sugar", "06_Sugar_Ready", "07_Sugar_Pour", "08_Lemon_Ready"),
                                                ("Lemon", "08_Lemon_Ready", "09_Lemon_Squeeze", "10_Flour_Ready"),
                                                ("Flour", "10_Flour_Ready", "11_Flour_Pour", None))):
        at = entered("AppleStepThree", name)
        c = Clip(0.6)
        c.pos(name, [(0, at[0], at[1]), (0.3, at[0], at[1] + 0.25), (0.6, at[0], at[1])])
        k.state(ready, c, behaviours=[{"type": "AppleDragging", "draggingGameIndex": n}])
        c = Clip(1.8)
        if name == "Lemon":
            c.scale("Lemon", [(0, 1, 1), (0.3, 0.7, 1), (0.5, 1, 1), (0.7, 0.7, 1), (0.9, 1, 1)])
            hold_then_go(c, "AppleStepThree", "Lemon", 0.9, 1.35, (3, 7))
            c.active("Lemon", [(0, 1), (1.38, 0)])
            puff(c, "Bowl/Puff", 0.2, 0.9, 0.8, (1, 0.95, 0.4))
        elif name == "Sugar":
            pour(c, "AppleStepThree", "Sugar", 20, (4, 7), "Pour")
            puff(c, "Bowl/Puff", 0.2, 1.2)
        else:
            pour(c, "AppleStepThree", "Flour", -20, (-3, 7))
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
        slide(c, "AppleStepFour", "Pan", 0, 0.8, path="Pan" + shape)
        slide(c, "AppleStepFour", "MixtureBowl", 0, 1.1, wait=0.3)
        k.state(entry, c, to="3ApplePie_Idle")
        c = Clip(1.6)
        (mx, my), tilt, _ = settled("AppleStepFour", "MixtureBowl")
        c.rot("MixtureBowl", [(0, tilt), (0.5, tilt + 35)])
        c.alpha("MixtureBowl/Contents", [(0.3, 1), (0.9, 0)])
        c.alpha("Pan%s/Filling" % shape, [(0, 0), (0.3, 0), (1.0, 1)])
        c.scale("Pan" + shape, [(0.9, 1), (1.1, 1.06), (1.3, 1)])
        c.pos("MixtureBowl", [(0.9, mx, my), (1.5, 10, 4)])
        c.active("MixtureBowl", [(0, 1), (1.55, 0)])
        k.state(drop, c, behaviours=[{"type": "GameEndBehaviour", "hasDelay": True, "delay": 2}])
    c = Clip(1.0, loop=True)
    wx, wy = entered("AppleStepFour", "MixtureBowl")
    c.pos("MixtureBowl", [(0, wx, wy), (0.5, wx, wy + 0.15), (1.0, wx, wy)])
    k.state("3ApplePie_Idle", c)
    return k


def main():
    written = [step_one().write("BlueberryPie"), step_two().write("BlueberryPie"), step_three().write("BlueberryPie"),
               step_four().write("BlueberryPie"), step_five().write("BlueberryPie"),
               apple_three().write("ApplePie", False), apple_four().write("ApplePie", False)]
    print("\n".join(os.path.relpath(p) for p in written))


if __name__ == "__main__":
    main()
