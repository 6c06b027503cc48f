#!/usr/bin/env python3
"""Writes the pie drawings of the art catalogue (src/games/pies/data/Art/items/pies/*.svg): per pan
shape the dough lining, a white filling (tinted in the scenes), the raw and baked pie in its pan and
the baked pie out of it, per filling; and the loose pieces (sheet, strip, board, berries, one egg)."""
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../src/games/pies/data/Art/items/pies")
COCOA = "#5B3A29"
SHAPES = {
    "heart": "M 128 232 C 60 180 14 140 14 84 C 14 44 44 18 78 18 C 100 18 118 30 128 50 C 138 30 156 18 178 18 "
             "C 212 18 242 44 242 84 C 242 140 196 180 128 232 Z",
    "circle": "M 12 128 A 116 116 0 1 0 244 128 A 116 116 0 1 0 12 128 Z",
    "rectangle": "M 36 44 H 220 A 24 24 0 0 1 244 68 V 188 A 24 24 0 0 1 220 212 H 36 A 24 24 0 0 1 12 188 "
                 "V 68 A 24 24 0 0 1 36 44 Z",
}
FILLINGS = {"blueberry": ("#4B4FA8", "#7C82D8"), "apple": ("#F2C14E", "#FFE08A")}
INNER = "translate(128 128) scale(0.8) translate(-128 -128)"
STROKE = f'stroke="{COCOA}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'


def svg(title, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            f'  <title>{title}</title>\n{body}</svg>\n')


def shadow(shape):
    return f'  <g transform="translate(0 8)"><path d="{SHAPES[shape]}" fill="{COCOA}" fill-opacity="0.18"/></g>\n'


def pan(shape):
    return f'  <path d="{SHAPES[shape]}" fill="#CFD8E0" {STROKE}/>\n'


def lattice(shape, colour, edge):
    strips = []
    for i in range(5):
        x = 48 + i * 40
        strips.append(f'<rect x="{x - 9}" y="0" width="18" height="256" rx="9" fill="{colour}" stroke="{edge}" stroke-width="4"/>')
        strips.append(f'<rect x="0" y="{x - 9}" width="256" height="18" rx="9" fill="{colour}" stroke="{edge}" stroke-width="4"/>')
    return (f'  <clipPath id="in_{shape}"><path d="{SHAPES[shape]}" transform="{INNER}"/></clipPath>\n'
            f'  <g clip-path="url(#in_{shape})">{"".join(strips)}</g>\n')


def berries(shape, light):
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="{light}" fill-opacity="0.7"/>'
                   for x, y in [(70, 90), (104, 150), (150, 110), (186, 160), (128, 190), (92, 116), (170, 80)])
    return f'  <g clip-path="url(#in_{shape})">{dots}</g>\n'


def pie(shape, filling, baked, in_pan):
    dark, light = FILLINGS[filling]
    crust, edge = ("#D9A066", "#A8693A") if baked else ("#F4D9A8", "#D9B27A")
    body = shadow(shape)
    body += pan(shape) if in_pan else f'  <path d="{SHAPES[shape]}" fill="{crust}" {STROKE}/>\n'
    body += f'  <path d="{SHAPES[shape]}" transform="{INNER}" fill="{dark}" stroke="{edge}" stroke-width="10"/>\n'
    body += lattice(shape, crust, edge)
    body += berries(shape, light)
    if baked:
        body += f'  <path d="M 60 70 Q 80 56 104 60" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="10" stroke-linecap="round"/>\n'
    return svg(f"{'Baked' if baked else 'Raw'} {filling} pie{' in its pan' if in_pan else ''} ({shape})", body)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    for shape in SHAPES:
        files[f"lining_{shape}.svg"] = svg(f"Dough lining ({shape})", f'  <path d="{SHAPES[shape]}" transform="{INNER}" fill="#F4D9A8" stroke="#D9B27A" stroke-width="10"/>\n')
        files[f"filling_{shape}.svg"] = svg(f"Filling, tinted in the scene ({shape})",
                                            f'  <clipPath id="in_{shape}"><path d="{SHAPES[shape]}" transform="{INNER}"/></clipPath>\n'
                                            f'  <path d="{SHAPES[shape]}" transform="translate(128 128) scale(0.72) translate(-128 -128)" fill="#FFFFFF"/>\n'
                                            + berries(shape, "#FFFFFF").replace('fill-opacity="0.7"', 'fill-opacity="0"'))
        for filling in FILLINGS:
            files[f"raw_{filling}_{shape}.svg"] = pie(shape, filling, False, True)
            files[f"baked_{filling}_{shape}.svg"] = pie(shape, filling, True, True)
            files[f"out_{filling}_{shape}.svg"] = pie(shape, filling, True, False)
    files["sheet.svg"] = svg("Rolled dough sheet",
                             f'  <ellipse cx="128" cy="136" rx="120" ry="96" fill="{COCOA}" fill-opacity="0.18"/>\n'
                             f'  <ellipse cx="128" cy="128" rx="120" ry="96" fill="#FBE7C6" {STROKE}/>\n'
                             '  <path d="M 50 100 Q 70 76 100 70" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="10" stroke-linecap="round"/>\n')
    files["strip.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="40" viewBox="0 0 256 40">\n  <title>Dough strip</title>\n'
                          '  <rect x="4" y="4" width="248" height="32" rx="16" fill="#F4D9A8" stroke="#D9B27A" stroke-width="6"/>\n</svg>\n')
    files["board.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="320" height="256" viewBox="0 0 320 256">\n  <title>Wooden board</title>\n'
                          f'  <rect x="12" y="36" width="296" height="210" rx="40" fill="{COCOA}" fill-opacity="0.18"/>\n'
                          f'  <rect x="12" y="28" width="296" height="210" rx="40" fill="#D9A066" {STROKE}/>\n'
                          '  <path d="M 50 80 Q 160 64 270 84 M 48 150 Q 160 134 272 154 M 56 200 Q 150 190 240 204" fill="none" stroke="#C98B52" stroke-width="6" stroke-linecap="round"/>\n'
                          f'  <circle cx="160" cy="56" r="10" fill="#F7E2C4" {STROKE}/>\n</svg>\n')
    blue = "".join(f'<circle cx="{x}" cy="{y}" r="26" fill="#4B4FA8" {STROKE}/><path d="M {x-6} {y-12} l 6 6 l 6 -6" fill="none" stroke="#2E2F6E" stroke-width="5" stroke-linecap="round"/>'
                   for x, y in [(70, 170), (128, 180), (186, 170), (98, 128), (158, 128), (128, 84)])
    files["blueberries.svg"] = svg("Blueberries", f'  <ellipse cx="128" cy="214" rx="96" ry="14" fill="{COCOA}" fill-opacity="0.18"/>\n  {blue}\n')
    files["egg.svg"] = svg("Egg", f'  <ellipse cx="128" cy="230" rx="60" ry="10" fill="{COCOA}" fill-opacity="0.18"/>\n'
                                 f'  <path d="M 128 24 C 184 24 206 118 206 158 C 206 204 172 226 128 226 C 84 226 50 204 50 158 C 50 118 72 24 128 24 Z" fill="#FFF3DC" {STROKE}/>\n'
                                 '  <path d="M 92 86 Q 104 64 122 58" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n')
    oven = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../assets/Art/items/oven.svg")).read()
    body = oven.split("\n")
    # The oven with its door open: the body and a dark cavity, no door, no lit window.
    keep = [l for l in body if 'y="84"' not in l and 'y="100"' not in l and "Q 128 128" not in l]
    open_oven = "\n".join(keep).replace("<title>Oven</title>", "<title>Oven, door open</title>").replace(
        '  <rect x="60" y="70"', '  <rect x="36" y="84" width="184" height="132" rx="18" fill="#3A2A22" stroke="#5B3A29" stroke-width="8"/>\n'
        '  <rect x="52" y="150" width="152" height="8" rx="4" fill="#8E9BA8"/>\n  <rect x="60" y="70"')
    files["oven_open.svg"] = open_oven
    files["oven_door.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="192" height="140" viewBox="0 0 192 140">\n  <title>Oven door</title>\n'
                              f'  <rect x="4" y="4" width="184" height="132" rx="18" fill="#8E9BA8" {STROKE}/>\n'
                              f'  <rect x="22" y="20" width="148" height="100" rx="12" fill="#9FD3F0" fill-opacity="0.55" {STROKE}/>\n'
                              '  <path d="M 40 44 L 70 30 M 40 70 L 96 40" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="8" stroke-linecap="round"/>\n</svg>\n')
    files["oven_glow.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="148" height="100" viewBox="0 0 148 100">\n  <title>Oven glow</title>\n'
                              '  <rect x="0" y="0" width="148" height="100" rx="12" fill="#FFB347"/>\n'
                              '  <path d="M 20 56 Q 74 30 128 56" fill="none" stroke="#FFE27A" stroke-width="10" stroke-linecap="round"/>\n</svg>\n')
    files["oven_knob.svg"] = svg("Oven switch", f'  <circle cx="128" cy="136" r="100" fill="{COCOA}" fill-opacity="0.18"/>\n'
                                 f'  <circle cx="128" cy="128" r="100" fill="#FFFFFF" {STROKE}/>\n'
                                 f'  <rect x="114" y="40" width="28" height="96" rx="14" fill="#E8574B" {STROKE}/>\n')
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)
    print(f"{len(files)} drawings -> {OUT}")


if __name__ == "__main__":
    main()
