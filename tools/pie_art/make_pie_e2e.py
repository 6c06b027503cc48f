#!/usr/bin/env python3
"""Writes the pie games' end-to-end scripts (tests/e2e/recipes/blueberry_pie.jsonl and
apple_pie.jsonl): from the title screen through the desserts to the game, every step played with
drags, holds and traces at the places the scene builders put things, to the next-games menu.
World units map to the 1280x720 frame at 72 pixels a unit around the centre."""
import json
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/e2e/recipes")
PANS = ["Heart", "Rectangle", "Circle"]
OUTLINE = 2 * 0.18125 * 3.4 * 0.92  # the pan outline's half size for a unit shape of 2
HOW = {False: "then taken away", True: "let go there early, picked up again, let go there when done"}


def px(x, y):
    return [round(640 + 72 * x), round(360 - 72 * y)]


def line(a, b, n=8):
    return [px(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n + 1)]


def scrub(cx, cy, dx, n, start, end):
    return [px(*start)] + [px(cx + (dx if i % 2 else -dx), cy + (0.1 if i % 2 else -0.1)) for i in range(n)] + [px(*end)]


def work(s, tool, centre, dx, n, start, away, natural):
    """A hold-to-act tool worked on its target. Taken away: held from its place, rubbed on the
    target and lifted off it at `away`. The natural way: let go on the target early (the work
    waits), picked up there again and let go there once the work is done."""
    cx, cy = centre
    if not natural:
        s(hold=tool, path=scrub(cx, cy, dx, n, start, away), seconds=4.5)
        return
    s(hold=tool, path=scrub(cx, cy, dx, n // 2, start, centre), seconds=2.0)
    s(wait=1.0)
    s(hold=tool, path=scrub(cx, cy, dx, n, centre, centre)[1:], seconds=3.5)


class Script:
    def __init__(self, comment):
        self.lines = ["# " + l for l in comment.strip().split("\n")]

    def __call__(self, **d):
        self.lines.append(json.dumps(d))

    def note(self, text):
        self.lines.append("# " + text)

    def write(self, name):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def outline(pan, cx=-5.2, cy=-1.4):
    s = OUTLINE / 2
    if pan == 2:
        return [px(cx + OUTLINE * math.cos(2 * math.pi * i / 32), cy + OUTLINE * math.sin(2 * math.pi * i / 32)) for i in range(33)]
    if pan == 1:
        hw, hh = 2 * s, 1.4483 * s
        pts = [(-hw, hh), (hw, hh), (hw, -hh), (-hw, -hh), (-hw, hh)]
        out = []
        for a, b in zip(pts, pts[1:]):
            out += line((cx + a[0], cy + a[1]), (cx + b[0], cy + b[1]), 6)[(1 if out else 0):]
        return out
    # The heart, from its tip up the left side, over both lobes and back down.
    def cubic(p0, p1, p2, p3, t):
        return tuple((1 - t) ** 3 * p0[k] + 3 * (1 - t) ** 2 * t * p1[k] + 3 * (1 - t) * t * t * p2[k] + t ** 3 * p3[k] for k in (0, 1))
    q = lambda x, y: ((x - 128) * 2 / 116, -(y - 128) * 2 / 116)
    curves = [((128, 232), (60, 180), (14, 140), (14, 84)), ((14, 84), (14, 44), (44, 18), (78, 18)),
              ((78, 18), (100, 18), (118, 30), (128, 50)), ((128, 50), (138, 30), (156, 18), (178, 18)),
              ((178, 18), (212, 18), (242, 44), (242, 84)), ((242, 84), (242, 140), (196, 180), (128, 232))]
    out = []
    for c in curves:
        pts = [q(*p) for p in c]
        for i in range(0 if not out else 1, 9):
            x, y = cubic(*pts, i / 8)
            out.append(px(cx + x * s, cy + y * s))
    return out


def start_to_game(s, game):
    s.note("The title screen, the desserts and the game's tile.")
    s(wait_for="PlayButton", timeout=40)
    s(wait=1.5)
    s(tap="PlayButton")
    s(wait_for="Desserts", timeout=20)
    s(wait=1.0)
    s(tap="Desserts")
    s(wait_for=game, timeout=20)
    s.note("The grid swings once on a first visit; the new-games pop-up comes after it and is closed.")
    s(wait_for="NewGamesPopup/Popup/CancelButton", timeout=20)
    s(wait=1.0)
    s(tap="NewGamesPopup/Popup/CancelButton")
    s(wait=0.8)
    s(shot="desserts.png")
    s(tap=game)


def drag(s, item, to, wait):
    s(drag=item, to=to, seconds=0.6)
    s(wait=wait)


def step_one(s, natural):
    s.note("Step one, the dough: a wrong drop first, the second egg before the first (it stays), then")
    s.note("everything into the bowl, the mixer held in the bowl (%s) and the dough onto the plate." % HOW[natural])
    s(wait_for="StepOne/Flour", timeout=40)
    s(wait=2.0)
    s(shot="step1_dough.png")
    drag(s, "StepOne/Flour", [640, 160], 1.8)
    drag(s, "StepOne/Flour", "StepOne/Bowl", 2.6)
    drag(s, "StepOne/Oil", "StepOne/Bowl", 2.6)
    drag(s, "StepOne/Cheese", "StepOne/Bowl", 2.0)
    drag(s, "StepOne/Salt", "StepOne/Bowl", 2.2)
    drag(s, "StepOne/EggTwo", "StepOne/Bowl", 1.6)
    drag(s, "StepOne/EggOne", "StepOne/Bowl", 2.0)
    drag(s, "StepOne/EggTwo", "StepOne/Bowl", 2.0)
    drag(s, "StepOne/Water", "StepOne/Bowl", 3.6)
    s(shot="step1_mixer.png")
    work(s, "StepOne/MixerTool", (0, -1.3), 0.4, 12, (5.5, -1.0), (5.5, 2.0), natural)
    s(wait=1.5 if natural else 1.0)
    drag(s, "StepOne/Dough", "StepOne/Plate", 1.0)
    s(shot="step1_plate.png")
    s(expect_event="mini_game_completed", timeout=10)


def step_two(s, pan, natural):
    name = PANS[pan]
    s.note("Step two, the pan: the dough onto the board, rolled (%s), the %s pan chosen (a second pan" % (HOW[natural], name.lower()))
    s.note("tapped after it changes nothing), the dough dropped beside the pan first, then into it, and its edge traced.")
    s(wait_for="StepTwo/Dough", timeout=30)
    s(wait=1.5)
    s(shot="step2_pan.png")
    drag(s, "StepTwo/Dough", "StepTwo/Board", 2.0)
    work(s, "StepTwo/RollingPin", (1.0, -1.4), 0.8, 10, (4.5, -1.2), (4.5, 1.0), natural)
    s(wait=1.5 if natural else 1.0)
    s(shot="step2_pans.png")
    s(tap="StepTwo/SelectionPans/Pan" + name)
    s(tap="StepTwo/SelectionPans/Pan" + PANS[(pan + 1) % 3])
    s(wait=1.6)
    drag(s, "StepTwo/Dough", [900, 200], 1.2)
    drag(s, "StepTwo/Dough", "StepTwo/Pans/Pan" + name, 1.6)
    s(hold="StepTwo/TracingGames/Tracing%s/Brush" % name, path=outline(pan), seconds=4)
    s(wait=0.2)
    s(shot="step2_traced.png")
    s(expect_event="mini_game_completed", timeout=10)


def step_three(s, natural):
    s.note("Step three, the filling: berries, flour (wrongly first), lime and salt, then stirring (%s)." % HOW[natural])
    s(wait_for="StepThree/Plate", timeout=30)
    s(wait=2.0)
    s(shot="step3_filling.png")
    drag(s, "StepThree/Plate", "StepThree/Bowl", 2.4)
    drag(s, "StepThree/Flour", [640, 160], 1.8)
    drag(s, "StepThree/Flour", "StepThree/Bowl", 2.6)
    drag(s, "StepThree/Lime", "StepThree/Bowl", 2.2)
    drag(s, "StepThree/Salt", "StepThree/Bowl", 2.2)
    work(s, "StepThree/Spoon", (0, -1.3), 0.5, 14, (4.5, -1.0), (5.0, 2.0), natural)
    s(expect_event="mini_game_completed", timeout=10)


def step_four(s, pan, apple, natural):
    name = PANS[pan]
    s.note("Step four, the pie in the %s pan: %sthe dough rolled (%s), five cuts, ten strips, baking, the plate." % (
        name.lower(), "" if apple else "the filling poured in, ", HOW[natural]))
    s(wait_for="StepFour/PieAnim/%s/Pan" % name, timeout=30)
    s(wait=2.0)
    s(shot="step4_pan.png")
    if not apple:
        drag(s, "StepFour/Bowl", [640, 160], 1.6)
        s(drag="StepFour/Bowl", to="StepFour/PanTarget", seconds=0.8)
        s(wait=2.8)
    drag(s, "StepFour/Dough", "StepFour/Board", 2.0)
    work(s, "StepFour/RollingPin", (5.2, -1.6), 0.9, 10, (6.0, 0.0), (6.0, 2.5), natural)
    s(wait=1.5 if natural else 1.0)
    s(shot="step4_sheet.png")
    for c in range(5):
        x = 4.2 + 0.5 * c
        brush = "StepFour/CuttingTracingGames/Cut%d/Brush" % (c + 1)
        s(wait_for=brush, timeout=10)
        s(wait=0.2)
        s(hold=brush, path=line((x, -0.4), (x, -2.6)), seconds=1.0)
        s(wait=0.9 if c < 4 else 1.7)
    offsets, lengths = [-1.0, -0.5, 0, 0.5, 1.0], [1.5, 2.2, 2.5, 2.2, 1.5]
    for k in range(10):
        d, h = offsets[k // 2], lengths[k // 2] / 2
        a, b = ((0.2 + h, -1.3 + d), (0.2 - h, -1.3 + d)) if k % 2 else ((0.2 + d, -1.3 + h), (0.2 + d, -1.3 - h))
        brush = "StepFour/PieAnim/%s/StripTracing/StripTrace%d/Brush" % (name, k + 1)
        s(wait_for=brush, timeout=10)
        s(wait=0.1)
        s(hold=brush, path=line(a, b), seconds=0.8)
        s(wait=0.3)
        if k == 5:
            s(shot="step4_strips.png")
    s(wait=1.4)
    drag(s, "StepFour/PieAnim", [640, 160], 1.6)
    s(drag="StepFour/PieAnim", to="StepFour/Oven", seconds=0.8)
    s(wait=1.8)
    s.note("The switch twice: the oven goes on once.")
    s(tap="StepFour/Oven/OvenButton")
    s(tap="StepFour/Oven/OvenButton")
    s(wait=1.5)
    s(shot="step4_baking.png")
    s(wait=2.4)
    s(tap="StepFour/Oven/OvenDoor")
    s(wait=2.0)
    drag(s, "StepFour/PieAnim", [640, 160], 1.6)
    s(drag="StepFour/PieAnim", to="StepFour/Plate", seconds=0.8)
    s(wait=1.0)
    s(shot="step4_plate.png")


def step_five(s, pan):
    s.note("Step five: the finished pie in the chosen shape, then the next-games menu.")
    s(wait_for="StepFive/Pies/Pie" + PANS[pan], timeout=30)
    s(wait=1.5)
    s(shot="step5_served.png")
    s(expect_event="game_sequence_completed", timeout=40)
    s(wait_for="AutoPlayButton", timeout=20)
    s(wait=1.0)
    s(shot="next_games.png")
    s(quit=True)


def apple_filling(s, natural):
    s.note("The apple filling: two apples cut on the board (across, then down), sugar, lemon and flour")
    s.note("into the bowl (the sugar dropped beside it first), stirring (%s), then the mixture into the pan." % HOW[natural])
    s(wait_for="StepThree/AppleOne", timeout=30)
    for n, cut in enumerate(("AppleCutOne", "AppleCutTwo")):
        brush = "ApplePieGame/StepThree/%s/Brush" % cut
        s(wait_for=brush, timeout=15)
        s(wait=0.3)
        if n == 0:
            s(shot="step3_apples.png")
        s(hold=brush, path=line((-5.9, -1.3), (-4.1, -1.3)), seconds=0.8)
        s(wait=0.3)
        s(hold=brush, path=line((-5.0, -0.4), (-5.0, -2.2)), seconds=0.8)
        s(wait=2.2)
    s(wait=1.0)
    drag(s, "StepThree/Sugar", [640, 160], 1.8)
    for ing in ("Sugar", "Lemon", "Flour"):
        drag(s, "StepThree/" + ing, "StepThree/Bowl", 2.8)
    work(s, "StepThree/Spoon", (0, -1.3), 0.5, 14, (5.5, -1.0), (5.5, 2.0), natural)
    s(wait_for="StepFour/MixtureBowl", timeout=10)
    s(wait=1.6)
    s(shot="step3_pan.png")
    s(drag="StepFour/MixtureBowl", to="StepFour/PanTarget", seconds=0.8)
    s(expect_event="mini_game_completed", timeout=10)


def main():
    s = Script("""
Blueberry pie, played through as a child does: from the title screen to the desserts, the five
steps with drags, holds and traces (a few wrong drops on the way), and the next-games menu.
The round pan is chosen in step two; steps four and five use it. The mixer, the spoon and the
second rolling pin are let go where they work, the first rolling pin is taken away (the apple pie
does it the other way round). Written by tools/pie_art/make_pie_e2e.py.""")
    start_to_game(s, "BlueberryPie")
    step_one(s, True)
    step_two(s, 2, False)
    step_three(s, True)
    step_four(s, 2, False, True)
    step_five(s, 2)
    s.write("blueberry_pie.jsonl")
    s = Script("""
Apple pie, played through as a child does: the dough and the pan (the rectangle one, which the
later steps use), the apple filling with its cuts and drops, the pie assembled and baked without a
filling stage, and the served pie; then the next-games menu. The first rolling pin and the spoon
are let go where they work, the mixer and the second rolling pin are taken away. Written by
tools/pie_art/make_pie_e2e.py.""")
    start_to_game(s, "ApplePie")
    step_one(s, False)
    step_two(s, 1, True)
    apple_filling(s, True)
    step_four(s, 1, True, False)
    step_five(s, 1)
    s.write("apple_pie.jsonl")


if __name__ == "__main__":
    main()
