#!/usr/bin/env python3
"""Lists the driver's own functions that no export of any driver library reaches.

Each library is linked once more, beside the build, from its own objects and every member of the
core archive, and the linker's section garbage collection reports what it removed. The sources are
compiled with a section for each function, so a removed code section is a function that nothing
kept calls. A function is listed when it is removed from every library that holds it. Inline
functions and template instances (sections the linker merges, "link once") are left out: theirs is
the header's definition, which a call site may have inlined.

Prints one line a function, "source<TAB>name", the name demangled, sorted by source (the source's
path is relative to its library's folder).
"""

import argparse
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

LIBRARIES = ["TK2EE100", "TK2EE130", "TK2EE140", "TK2EC123"]
PERSONALITIES = ["__gxx_personality_seh0"]
REMOVED = re.compile(r"removing unused section '\.text\$([^']+)' in file '([^']+)'")
SECTION = re.compile(r"^\s*\d+\s+\.text\$(\S+)\s")
MEMBER = re.compile(r"^(\S+?):\s+file format")


def LinkCommand(build, library):
    """The link command of a library, as ninja runs it in the build folder."""
    lines = subprocess.run(["ninja", "-C", str(build), "-t", "commands", f"package/{library}.dll"],
                           capture_output=True, text=True, check=True).stdout.splitlines()
    command = lines[-1]
    command = command.removeprefix(": && ").removesuffix(" && :")
    return shlex.split(command)


def AnalysisScript(compiler, scratch):
    """The linker's own script, less the rule that keeps every unwind record.

    The unwind records (.pdata, .xdata, .eh_frame) point at their functions and the default script
    keeps all of them, so that nothing with unwind data would ever be collected. Without the rule
    the records go too, which makes the analysis link useless to run but its report true.
    """
    linker = subprocess.run([compiler, "-print-prog-name=ld"], capture_output=True, text=True,
                            check=True).stdout.strip()
    verbose = subprocess.run([linker, "--shared", "--verbose"], capture_output=True, text=True,
                             check=True).stdout
    script = verbose.split("=" * 50)[1].split("\n", 1)[1].rsplit("\n", 1)[0]
    script = re.sub(r"KEEP\(\*\((\.(?:pdata|xdata|eh_frame)\*)\)\)", r"*(\1)", script)
    path = scratch / "analysis.ld"
    path.write_text(script)
    return path


def Relinked(command, library, scratch):
    """The command with its outputs in scratch, whole archives and the removed sections printed."""
    result = []
    wrapped = set()
    for argument in command:
        if argument == f"package/{library}.dll":
            argument = str(scratch / f"{library}.dll")
        elif argument.startswith("-Wl,--out-implib,"):
            argument = f"-Wl,--out-implib,{scratch / (library + '.dll.a')}"
        if argument.endswith(".a") and not argument.startswith("-") and argument not in wrapped:
            wrapped.add(argument)
            result += ["-Wl,--whole-archive", argument, "-Wl,--no-whole-archive"]
            continue
        result.append(argument)
    # The personality routine is reached only through the unwind records.
    script = AnalysisScript(command[0], scratch)
    keep = [f"-Wl,--undefined={name}" for name in PERSONALITIES]
    return result + keep + ["-Wl,--print-gc-sections", f"-Wl,-T,{script}"], sorted(wrapped)


def FunctionSections(objdump, build, inputs):
    """The object of each function section that is not merged, in the inputs, by section name."""
    found = {}
    for path in inputs:
        text = subprocess.run([objdump, "-h", path], cwd=build, capture_output=True, text=True,
                              check=True).stdout.splitlines()
        member = path
        for index, line in enumerate(text):
            header = MEMBER.match(line)
            if header:
                member = header.group(1)
                continue
            section = SECTION.match(line)
            flags = text[index + 1] if index + 1 < len(text) else ""
            if section and "LINK_ONCE" not in flags:
                found[section.group(1)] = member
    return found


def Source(member):
    """The source file of an object, from CMake's "<target>.dir/<path>.cpp.obj"."""
    return re.sub(r"^.*CMakeFiles/[^/]+\.dir/|\.obj$", "", member)


def Demangled(names):
    text = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                          check=True).stdout
    return dict(zip(names, text.splitlines()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True, help="the x86_64 build folder, built")
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    options = parser.parse_args()
    build = options.build.resolve()

    present, removed, origin = set(), set(), {}
    with tempfile.TemporaryDirectory() as folder:
        scratch = Path(folder)
        for library in LIBRARIES:
            command, archives = Relinked(LinkCommand(build, library), library, scratch)
            objects = [a for a in command if a.endswith(".obj")]
            run = subprocess.run(command, cwd=build, capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stderr, file=sys.stderr)
                return 1
            removed |= {(library, section) for section, _ in REMOVED.findall(run.stderr)}
            sections = FunctionSections(options.objdump, build, objects + archives)
            present |= {(library, section) for section in sections}
            origin.update(sections)
    kept = {section for library, section in present - removed}
    unreached = sorted({section for _, section in present} - kept)
    names = Demangled(unreached)
    for section in sorted(unreached, key=lambda s: (Source(origin[s]), names[s])):
        print(f"{Source(origin[section])}\t{names[section]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
