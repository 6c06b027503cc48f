#!/usr/bin/env python3
"""Parses the app's sources with g++ (-fsyntax-only), with the flags of the build's
compile_commands.json. The project builds with clang, which accepts a member named like a type
it uses ("Camera Camera;" after using Camera in the class): GCC rejects it as "changes meaning",
the rule the standard sets. Only parsing: GCC's coroutine code generation is never used.

usage: scripts/check-gcc-names.py [BUILD_DIR [FOLDER ...]]   (default build/ci; src scenes apps)
"""
import importlib.util
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The compile-command reader and the parallel runner of the header check.
_spec = importlib.util.spec_from_file_location("check_headers", os.path.join(ROOT, "scripts", "check-headers.py"))
headers_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(headers_check)
FOLDERS = ["src", "scenes", "apps"]


def gcc_args(args):
    """The compile command with g++ for the compiler, without output, warnings, sanitizers and
    clang-only switches."""
    out = ["g++"]
    it = iter(args[1:])
    for a in it:
        if a in ("-o", "-c", "-MF", "-MT", "-MQ", "-mllvm"):
            next(it, None)
        elif a.startswith(("-W", "-fsanitize", "-fno-sanitize", "-M")) or a == "-g":
            continue
        elif a.endswith((".cpp", ".cc")):
            continue
        else:
            out.append(a)
    return out + ["-fsyntax-only", "-w"]


def main():
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "ci")
    folders = [os.path.join(ROOT, f) for f in (sys.argv[2:] or FOLDERS)]
    if not shutil.which("g++"):
        sys.exit("check-gcc-names: g++ is not installed (scripts/setup.sh installs it)")
    jobs = []
    for srcs in headers_check.load_commands(build, root=os.sep).values():
        for src, args, cwd in srcs:
            if not any(src.startswith(d.rstrip(os.sep) + os.sep) for d in folders):
                continue
            if os.path.basename(args[0]) == "ccache":
                args = args[1:]
            jobs.append((src, gcc_args(args) + [src], cwd))

    def run(job):
        src, cmd, cwd = job
        r = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)
        return os.path.relpath(src, ROOT), r.stderr if r.returncode else None

    failed = headers_check.run_all(jobs, run, "does not parse with g++")
    print(f"check-gcc-names: {len(jobs) - failed} of {len(jobs)} sources parse with g++")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
