#!/usr/bin/env python3
"""Checks who may include what:
  - engine/ never includes the app (src/) or scenes/;
  - a header in a module's detail/ folder is included only from inside that module (the folder
    that holds detail/);
  - inside src/, a folder's role (its first folder: common, services, ads, minigame, ...) may
    include only the roles listed for it in ALLOWED below: the layers go down only;
  - a game (a folder directly inside games/ or games3d/) never includes another game: what two
    games share lives in a shared folder.

usage: scripts/check-layering.py [ROOT]   (default: this tree)
Prints one line per include that breaks a rule and exits 1 when there is any.
"""
import os
import re
import sys

SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
GAME_ROLES = ("games", "games3d")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')

# The kit: what every game builds on. Its parts may use one another, never what stands above.
KIT = {"minigame", "drawing", "templates"}
# Role -> the roles its files may include (its own role always included).
ALLOWED = {
    "common": set(),
    "services": {"common"},
    "ads": {"common", "services"},
    "minigame": {"common", "services"} | KIT,
    "drawing": {"common", "services"} | KIT,
    "templates": {"common", "services"} | KIT,
    "crosspromo": {"common", "services", "ads"},
    "games": {"common", "services", "ads"} | KIT,
    "games3d": {"common", "services", "ads"} | KIT,
    "shell": {"common", "services", "ads", "crosspromo"} | KIT,
    "dev": {"common", "services", "ads", "crosspromo", "shell", "games", "games3d"} | KIT,
}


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


def role_of(p):
    """The role folder of a file under src/ (None for files outside src/ or at its top)."""
    return p[1] if p[0] == "src" and len(p) > 2 else None


def game_of(p):
    """(role, game name) for a file inside a game folder, else None."""
    if p[0] == "src" and len(p) > 3 and p[1] in GAME_ROLES:
        return p[1], p[2]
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
    a, b = role_of(src), role_of(dst)
    if a and b and a != b:
        if a not in ALLOWED:
            yield f"src/{a}/ is no known role: give it a place in scripts/check-layering.py"
        elif b not in ALLOWED[a]:
            yield f"{a} stands below {b}: it may not include {'/'.join(dst)}"
    if a and dst[0] == "scenes" and src[0] == "src":
        yield f"the app's folders never include the generated scene list ({'/'.join(dst)})"
    ga, gb = game_of(src), game_of(dst)
    if ga and gb and ga != gb:
        yield f"the game {ga[1]} includes the game {gb[1]} ({'/'.join(dst)})"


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
