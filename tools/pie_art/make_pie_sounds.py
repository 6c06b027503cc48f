#!/usr/bin/env python3
"""Writes the pie games' sounds (src/games/pies/data/Audio/Pie/*.wav, mono 22050 Hz): short effects
made from tones and filtered noise, and three seamless work loops (mixer, rolling pin, spoon)."""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src/games/pies/data/Audio/Pie")


def write(name, samples):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))


def env(i, n, attack=0.01, release=0.3):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def noise_lowpass(n, alpha, rng):
    y, out = 0.0, []
    for _ in range(n):
        y += alpha * (rng.uniform(-1, 1) - y)
        out.append(y)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(36)
    n = int(0.18 * RATE)  # pop: a falling blip
    write("pop", [0.8 * env(i, n, 0.002, 0.12) * math.sin(2 * math.pi * (900 - 2500 * i / RATE) * i / RATE) for i in range(n)])
    n = int(1.0 * RATE)  # pour: soft rushing noise
    base = noise_lowpass(n, 0.25, rng)
    write("pour", [2.2 * base[i] * env(i, n, 0.15, 0.35) for i in range(n)])
    n = int(0.25 * RATE)  # crack: a dry click burst
    write("crack", [(rng.uniform(-1, 1) * math.exp(-i / (0.02 * RATE)) + 0.4 * math.sin(2 * math.pi * 300 * i / RATE) * math.exp(-i / (0.05 * RATE))) for i in range(n)])
    n = int(1.2 * RATE)  # ding: the oven's bell
    write("ding", [0.6 * math.exp(-i / (0.35 * RATE)) * (math.sin(2 * math.pi * 1320 * i / RATE) + 0.4 * math.sin(2 * math.pi * 2640 * i / RATE)) for i in range(n)])
    n = int(0.4 * RATE)  # whoosh: noise rising and falling
    base = noise_lowpass(n, 0.4, rng)
    write("whoosh", [2.0 * base[i] * math.sin(math.pi * i / n) ** 2 for i in range(n)])
    # Loops: whole numbers of cycles per second so they join without a click.
    n = RATE
    write("mixer_loop", [0.35 * (math.sin(2 * math.pi * 110 * i / RATE) + 0.5 * math.sin(2 * math.pi * 220 * i / RATE)) * (0.8 + 0.2 * math.sin(2 * math.pi * 8 * i / RATE)) for i in range(n)])
    base = noise_lowpass(n, 0.05, rng)
    write("rolling_loop", [3.0 * base[i] * (0.6 + 0.4 * math.sin(2 * math.pi * 2 * i / RATE)) * min(1, i / 500, (n - i) / 500) for i in range(n)])
    base = noise_lowpass(n, 0.15, rng)
    write("spoon_loop", [1.6 * base[i] * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * i / RATE) ** 2) * min(1, i / 500, (n - i) / 500) for i in range(n)])
    print("8 sounds ->", OUT)


if __name__ == "__main__":
    main()
