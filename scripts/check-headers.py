#!/usr/bin/env python3
"""Compiles every header of the tree on its own (included twice, so a missing guard shows too),
with the flags of a source file next to it from the build's compile_commands.json.

usage: scripts/check-headers.py [BUILD_DIR] [HEADER ...]   (default build/ci, every header)
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["engine", "src", "scenes", "apps", "tests", "bench", "fuzz"]


def load_commands(build, root=ROOT):
    path = os.path.join(build, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"check-headers: cannot read {path}: {e}")
    by_dir = {}
    for e in entries:
        src = os.path.normpath(os.path.join(e["directory"], e["file"]))
        if not src.endswith(".cpp") or not src.startswith(root.rstrip(os.sep) + os.sep):
            continue
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        by_dir.setdefault(os.path.dirname(src), []).append((src, args, e["directory"]))
    return by_dir


def command_for(header, by_dir):
    """The flags of the same-named source, else of a source in the same folder, else of the nearest
    folder above that has one."""
    d = os.path.dirname(header)
    stem = os.path.splitext(header)[0]
    while d.startswith(ROOT):
        cands = by_dir.get(d, [])
        for src, args, cwd in cands:
            if os.path.splitext(src)[0] == stem:
                return args, cwd
        if cands:
            return cands[0][1], cands[0][2]
        d = os.path.dirname(d)
    # A folder built only from generated sources: any command has the tree's own include path.
    for cands in by_dir.values():
        return cands[0][1], cands[0][2]
    return None


def syntax_only(args):
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = True
            continue
        if a.startswith("-o") and len(a) > 2:
            continue
        out.append(a)
    return out + ["-fsyntax-only", "-x", "c++", "-"]


def check(header, by_dir):
    found = command_for(header, by_dir)
    rel = os.path.relpath(header, ROOT)
    if not found:
        return rel, "no compile command near it (is its folder built?)"
    args, cwd = found
    tu = f'#include "{header}"\n#include "{header}"\n'
    r = subprocess.run(syntax_only(args), input=tu, cwd=cwd, capture_output=True, text=True)
    return rel, (r.stdout + r.stderr) if r.returncode else None


def run_all(items, check_one, failure):
    """Runs check_one (giving (name, error or None)) on every item in parallel, prints each
    failure and returns how many failed."""
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for rel, error in pool.map(check_one, items):
            if error:
                failed += 1
                print(f"--- {rel} {failure}:\n{error}", file=sys.stderr)
    return failed


def headers():
    for top in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(".h"):
                    yield os.path.join(base, f)


def main():
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "ci")
    wanted = [os.path.abspath(h) for h in sys.argv[2:]] or list(headers())
    by_dir = load_commands(build)
    failed = run_all(wanted, lambda h: check(h, by_dir), "does not compile on its own")
    print(f"check-headers: {len(wanted) - failed} of {len(wanted)} headers compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
