#!/usr/bin/env python3
"""Checks who may include what:
  - engine/ never includes the app (src/) or scenes/;
  - a header in a module's detail/ folder is included only from inside that module (the folder
    that holds detail/);
  - a game folder (a folder directly inside a `_Games` or `Games3D` folder) never includes a
    sibling game: what two games share lives in a shared folder.

usage: scripts/check-layering.py [ROOT]   (default: this tree)
Prints one line per include that breaks a rule and exits 1 when there is any.
"""
import os
import re
import sys

SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
GAME_PARENTS = ("_Games", "Games3D")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def sources(root):
    for top in ("engine", "src", "scenes", "apps", "tests", "bench", "fuzz"):
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(SOURCE_EXT):
                    yield os.path.join(base, f)


def resolve(root, including, name):
    """The file of the tree an include names (as the build's include paths find it), else None."""
    for base in (os.path.dirname(including), root, os.path.join(root, "src")):
        p = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(p):
            return p
    return None


def parts(root, path):
    return os.path.relpath(path, root).split(os.sep)


def game_of(p):
    """(parent path, game name) for a file inside a game folder, else None."""
    for i in range(len(p) - 2):
        if p[i] in GAME_PARENTS and p[0] == "src":
            return tuple(p[: i + 1]), p[i + 1]
    return None


def module_of_detail(p):
    """The folder holding the detail/ folder a file lives in, else None."""
    at = [i for i, d in enumerate(p[:-1]) if d == "detail"]
    return p[: at[-1]] if at else None


def problems(root, path, target):
    src, dst = parts(root, path), parts(root, target)
    if src[0] == "engine" and dst[0] in ("src", "scenes"):
        yield f"the engine includes the app's {'/'.join(dst)}"
    owner = module_of_detail(dst)
    if owner is not None and src[: len(owner)] != owner:
        yield f"{'/'.join(dst)} is private to {'/'.join(owner)}/"
    a, b = game_of(src), game_of(dst)
    if a and b and a[0] == b[0] and a[1] != b[1]:
        yield f"the game {a[1]} includes the game {b[1]} ({'/'.join(dst)})"


def main():
    root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = 0
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(1))
                if not target:
                    continue
                for why in problems(root, path, target):
                    found += 1
                    print(f"{os.path.relpath(path, root)}:{n}: {why}")
    if found:
        print(f"check-layering: {found} include(s) break the layering", file=sys.stderr)
        return 1
    print("check-layering: every include keeps to the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
