#!/usr/bin/env python3
"""Checks that the driver's libraries can load on Windows 2000.

Reads each DLL's import and export tables with objdump and fails when a library imports from a
DLL that is not part of Windows 2000, imports a function that came with a later system, or
exports a name that differs from its .def file (an i686 stdcall name that kept its @N suffix).
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

# System DLLs of Windows 2000 that the driver may use.
ALLOWED_DLLS = {
    "advapi32.dll",
    "comctl32.dll",
    "comdlg32.dll",
    "compstui.dll",
    "gdi32.dll",
    "kernel32.dll",
    "mscms.dll",
    "msvcrt.dll",
    "ole32.dll",
    "oleaut32.dll",
    "shell32.dll",
    "shlwapi.dll",
    "spoolss.dll",
    "user32.dll",
    "version.dll",
    "winspool.drv",
}

# Functions that Windows 2000 lacks, though a toolchain may reach for them.
LATER_FUNCTIONS = {
    # Windows XP
    "AddVectoredExceptionHandler",
    "AttachConsole",
    "GetModuleHandleExA",
    "GetModuleHandleExW",
    "GetNativeSystemInfo",
    "GetSystemWow64DirectoryW",
    "HeapSetInformation",
    "InitializeSListHead",
    "InterlockedFlushSList",
    "InterlockedPopEntrySList",
    "InterlockedPushEntrySList",
    "QueryDepthSList",
    "RemoveVectoredExceptionHandler",
    "SetDllDirectoryA",
    "SetDllDirectoryW",
    "IsWow64Process",
    "GetSystemTimes",
    "_ftime64",
    "_gmtime64",
    "_localtime64",
    "_mktime64",
    "_time64",
    # Windows Server 2003 and Vista and later
    "AcquireSRWLockExclusive",
    "AcquireSRWLockShared",
    "CompareStringEx",
    "CreateEventExW",
    "CreateMutexExW",
    "CreateSemaphoreExW",
    "FlsAlloc",
    "FlsFree",
    "FlsGetValue",
    "FlsSetValue",
    "GetCurrentProcessorNumber",
    "GetErrorMode",
    "GetFileInformationByHandleEx",
    "GetFinalPathNameByHandleW",
    "GetLogicalProcessorInformation",
    "GetSystemTimePreciseAsFileTime",
    "GetTickCount64",
    "InitOnceExecuteOnce",
    "InitializeConditionVariable",
    "InitializeCriticalSectionEx",
    "InitializeSRWLock",
    "LCIDToLocaleName",
    "LocaleNameToLCID",
    "QueryFullProcessImageNameW",
    "ReleaseSRWLockExclusive",
    "ReleaseSRWLockShared",
    "SleepConditionVariableCS",
    "WakeAllConditionVariable",
    "WakeConditionVariable",
}

DLL_NAME = re.compile(r"^\s*DLL Name:\s*(\S+)")
IMPORT_ENTRY = re.compile(r"^\s+[0-9a-fA-F]+\s+\d+\s+(\S+)$")
EXPORT_TABLE = re.compile(r"^\s*\[(Ordinal/Name Pointer|Name Pointer/Ordinal)\] Table")
EXPORT_NAME = re.compile(r"^\s+\[\s*\d+\]\s+(\S+)$")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--stamp", type=Path, help="file to write when the check passes")
    parser.add_argument(
        "--expect-problems",
        type=int,
        default=0,
        help="pass only with exactly this many problems (to check the checker on a faulty DLL)",
    )
    parser.add_argument("libraries", nargs="+", help="DLL=DEF pairs")
    return parser.parse_args()


def read_tables(objdump, dll):
    """The imports as (dll, function) pairs and the export names of a DLL."""
    text = subprocess.run([objdump, "-p", str(dll)], check=True, capture_output=True, text=True).stdout
    imports, exports = [], []
    current_dll = None
    in_exports = False
    for line in text.splitlines():
        if match := DLL_NAME.match(line):
            current_dll = match.group(1)
            in_exports = False
        elif EXPORT_TABLE.match(line):
            current_dll = None
            in_exports = True
        elif not line.strip():
            current_dll = None if not in_exports else current_dll
        elif current_dll and (match := IMPORT_ENTRY.match(line)):
            imports.append((current_dll, match.group(1)))
        elif in_exports and (match := EXPORT_NAME.match(line)):
            exports.append(match.group(1))
    return imports, exports


def def_exports(def_file):
    """The export names listed after EXPORTS in a .def file."""
    names, listing = [], False
    for line in Path(def_file).read_text().splitlines():
        words = line.split(";")[0].split()
        if not words:
            continue
        if words[0] == "EXPORTS":
            listing = True
        elif listing:
            names.append(words[0])
    return names


def check_library(objdump, dll, def_file):
    imports, exports = read_tables(objdump, dll)
    problems = []
    for dll_name in sorted({name for name, _ in imports}):
        if dll_name.lower() not in ALLOWED_DLLS:
            problems.append(f"imports from {dll_name}, which is none of the Windows 2000 DLLs allowed")
    for dll_name, function in imports:
        if function in LATER_FUNCTIONS:
            problems.append(f"imports {function} from {dll_name}, which came after Windows 2000")
    expected = sorted(def_exports(def_file))
    if sorted(exports) != expected:
        problems.append(f"exports {sorted(exports)}, but its .def file lists {expected}")
    return [f"{dll.name}: {problem}" for problem in problems]


def main():
    args = parse_args()
    problems = []
    for pair in args.libraries:
        dll, _, def_file = pair.partition("=")
        problems += check_library(args.objdump, Path(dll), def_file)
    if len(problems) != args.expect_problems:
        for problem in problems:
            print(problem, file=sys.stderr)
        print(f"{len(problems)} problems, {args.expect_problems} expected", file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.write_text("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
