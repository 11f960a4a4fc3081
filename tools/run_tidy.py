#!/usr/bin/env python3
"""Runs clang-tidy over the driver's own sources, many files at once.

The sources are the translation units of the cross build's compile_commands.json that lie in the
source tree (not the build's generated files), less the folders given to --skip. clang-tidy reads
the mingw-w64 compiler's flags from the database; it is told the target and the folders of the
compiler's own C++ library, which it does not find by itself. Headers of the source tree are
checked where they are included. Prints the findings of each file that has any, then one line
with the number of files, the failures and the time; exits 1 when any file has a finding.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SOURCE_SUFFIXES = {".cpp", ".c"}
NOISE = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$|^Suppressed \d+ warnings")


def Sources(database, root, skip):
    """The sorted translation units of the database under root, outside the build and skip."""
    build = (root / "build").resolve()
    found = set()
    for entry in json.loads(database.read_text()):
        path = (Path(entry["directory"]) / entry["file"]).resolve()
        if path.suffix not in SOURCE_SUFFIXES or build in path.parents:
            continue
        try:
            relative = path.relative_to(root)
        except ValueError:
            continue
        if relative.parts[0] not in skip:
            found.add(path)
    return sorted(found)


def CompilerIncludes(compiler):
    """The include folders of the cross compiler's C++ library, which clang does not know."""
    version = subprocess.run([compiler, "-dumpversion"], capture_output=True, text=True,
                             check=True).stdout.strip()
    triple = subprocess.run([compiler, "-dumpmachine"], capture_output=True, text=True,
                            check=True).stdout.strip()
    base = Path("/usr/lib/gcc") / triple / version / "include" / "c++"
    return triple, [base, base / triple, base / "backward"]


def HeaderFilter(root):
    """A clang-tidy (POSIX) expression for the headers of the source tree's top folders."""
    folders = sorted(entry.name for entry in root.iterdir()
                     if entry.is_dir() and entry.name != "build" and not entry.name.startswith("."))
    escaped = re.sub(r"([.\[\](){}*+?|^$\\])", r"\\\1", str(root))
    return "^" + escaped + "/(" + "|".join(folders) + ")/"


def Check(tidy, arguments, path):
    result = subprocess.run([tidy, *arguments, str(path)], capture_output=True, text=True)
    lines = [line for line in (result.stdout + result.stderr).splitlines()
             if not NOISE.match(line)]
    return path, result.returncode, "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True, help="the cross build's folder")
    parser.add_argument("--root", type=Path, required=True, help="the source tree")
    parser.add_argument("--tidy", default="clang-tidy-14")
    parser.add_argument("--compiler", default="x86_64-w64-mingw32-g++")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--skip", action="append", default=[], help="a top folder left out")
    parser.add_argument("--filter", default="", help="only the files whose path holds this")
    options = parser.parse_args()

    root = options.root.resolve()
    database = options.build / "compile_commands.json"
    files = [path for path in Sources(database, root, set(options.skip))
             if options.filter in str(path.relative_to(root))]
    triple, includes = CompilerIncludes(options.compiler)
    headers = HeaderFilter(root)
    arguments = ["-p", str(options.build), "--quiet", "--header-filter=" + headers,
                 "--extra-arg=--target=" + triple]
    arguments += ["--extra-arg=-isystem" + str(folder) for folder in includes]

    start = time.monotonic()
    failed = 0
    with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for path, code, output in pool.map(lambda p: Check(options.tidy, arguments, p), files):
            if code != 0:
                failed += 1
                print(output or f"{path}: clang-tidy exited with {code}", flush=True)
    seconds = time.monotonic() - start
    print(f"tidy: {len(files)} files, {failed} with findings, {seconds:.0f} s "
          f"on {options.jobs} jobs", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
