#!/usr/bin/env python3
"""Runs the doctest programs of a build under Wine, in parallel, and counts their test cases.

Each program runs with a time limit in a process group of its own. A program that crashes, hangs
or exits with a failure but reports no failed case counts as one failed case. A program that never
reached its main (on a loaded machine Wine can fail to start a process before anything of the
program ran: no output, exit 1) is started once more, and counts as one failed case when it does
not start again. A program whose cases the filter all skips counts nothing. The last line of the
output is "N passed, N failed"; the exit status is 0 only when nothing failed.

A filter selects programs whose name holds it; in the other programs it selects the test cases
whose name holds it (doctest's own matching, without regard to case). Wine's settings (prefix,
display, debug channels) come from the environment.
"""

import argparse
import concurrent.futures
import os
import re
import shlex
import signal
import subprocess
import sys
import threading
import time
from dataclasses import dataclass
from pathlib import Path

SUMMARY = re.compile(r"test cases:\s*(\d+)\s*\|\s*(\d+) passed\s*\|\s*(\d+) failed")
START_MARKER = "kelm-test-case-start: "
PROGRAM_MARKER = "kelm-test-program-start"
STARTS_ALLOWED = 2


@dataclass
class Outcome:
    name: str
    passed: int
    failed: int
    ran: bool  # at least one case was selected, or the program failed
    note: str
    seconds: float
    output: str
    started: bool = True  # the program reached its main, or at least reported its cases


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True, type=Path, help="file listing the test programs")
    parser.add_argument("--wine", required=True, help="the Wine loader, with the emulator that starts it")
    parser.add_argument("--programs", default="", help="the only programs to run, by name, blank-separated")
    parser.add_argument("--logs", required=True, type=Path, help="folder for each program's output")
    parser.add_argument("--filter", default="", help="part of a program or test case name")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--timeout", type=float, default=180.0, help="seconds allowed to one program")
    return parser.parse_args()


def read_manifest(manifest):
    """Gives the programs in the three phases of a run: those that may run side by side with any
    other, those marked "apart" that run side by side only with each other, and those marked
    "exclusive" that run alone. A manifest line is a program's path, then a tab and its mark."""
    phases = {"": [], "apart": [], "exclusive": []}
    for line in manifest.read_text().splitlines():
        if not line.strip():
            continue
        path, _, mark = line.partition("\t")
        phases.get(mark.strip(), phases[""]).append(Path(path))
    return phases[""], phases["apart"], phases["exclusive"]


def chosen(programs, names):
    """The programs whose name (without ".exe") is one of `names`; all when there are none."""
    wanted = set(names.split())
    return [program for program in programs if not wanted or program.stem in wanted]


def command_for(program, wine, text_filter):
    command = [*shlex.split(wine), str(program), "--no-intro", "--no-colors"]
    if text_filter and text_filter.lower() not in program.stem.lower():
        command.append(f"--test-case=*{text_filter}*")
    return command


def run_program(program, args, running):
    if not program.exists():
        return Outcome(program.stem, 0, 1, True, "missing", 0.0, f"{program} was not built\n")
    for _ in range(STARTS_ALLOWED):
        outcome = run_once(program, args, running)
        if outcome.started:
            break
    return outcome


def run_once(program, args, running):
    """Runs one program with its output in a log file: Wine may start helper processes that keep
    inherited handles open, so the end of the program is its exit, not the end of its output."""
    started = time.monotonic()
    name = program.stem
    log = args.logs / f"{name}.log"
    with open(log, "wb") as output:
        process = subprocess.Popen(
            command_for(program, args.wine, args.filter),
            stdin=subprocess.DEVNULL,
            stdout=output,
            stderr=subprocess.STDOUT,
            start_new_session=True,
            cwd=program.parent,
            env=dict(os.environ, KELM_TEST_RUNNER="1"),
        )
        running.add(process)
        timed_out = False
        try:
            process.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            timed_out = True
            kill_group(process)
            process.wait()
        finally:
            running.discard(process)
    text = log.read_bytes().decode("utf-8", errors="replace")
    return judge(name, text, process.returncode, timed_out, time.monotonic() - started)


def is_marker(line):
    return line.startswith(START_MARKER) or line.strip() == PROGRAM_MARKER


def judge(name, marked_text, returncode, timed_out, seconds):
    lines = marked_text.splitlines(keepends=True)
    starts = [line[len(START_MARKER) :].strip() for line in lines if line.startswith(START_MARKER)]
    reached_main = any(line.strip() == PROGRAM_MARKER for line in lines)
    text = "".join(line for line in lines if not is_marker(line))
    last_case = f' in "{starts[-1]}"' if starts else ""
    summaries = SUMMARY.findall(text)
    if timed_out:
        return Outcome(name, 0, 1, True, f"timed out{last_case}", seconds, text)
    if not summaries and not reached_main:
        return Outcome(name, 0, 1, True, f"did not start (exit {returncode})", seconds, text, started=False)
    if not summaries:
        return Outcome(name, 0, 1, True, f"crashed (exit {returncode}){last_case}", seconds, text)
    selected, passed, failed = (int(value) for value in summaries[-1])
    note = ""
    if returncode != 0 and failed == 0:
        failed = 1
        note = f"exit {returncode} without a failed case"
    return Outcome(name, passed, failed, selected > 0 or failed > 0, note, seconds, text)


def kill_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class RunningSet:
    """The programs still running, so that an interrupt can end them."""

    def __init__(self):
        self._lock = threading.Lock()
        self._processes = set()

    def add(self, process):
        with self._lock:
            self._processes.add(process)

    def discard(self, process):
        with self._lock:
            self._processes.discard(process)

    def kill_all(self):
        with self._lock:
            for process in self._processes:
                kill_group(process)


def report(outcome):
    if not outcome.ran:
        return
    verdict = "FAIL" if outcome.failed else "ok  "
    cases = f"{outcome.passed} passed, {outcome.failed} failed"
    note = f" [{outcome.note}]" if outcome.note else ""
    print(f"{verdict} {outcome.name}: {cases} ({outcome.seconds:.1f} s){note}", flush=True)
    if outcome.failed:
        print(outcome.output.rstrip(), flush=True)


def main():
    args = parse_args()
    args.logs.mkdir(parents=True, exist_ok=True)
    shared, apart, exclusive = (chosen(phase, args.programs) for phase in read_manifest(args.manifest))
    running = RunningSet()

    def interrupted(signum, _frame):
        running.kill_all()
        os._exit(128 + signum)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)

    passed = failed = 0

    def count(outcome):
        nonlocal passed, failed
        report(outcome)
        passed += outcome.passed
        failed += outcome.failed

    for side_by_side in (shared, apart):
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(run_program, program, args, running) for program in side_by_side]
            for future in concurrent.futures.as_completed(futures):
                count(future.result())
    for program in exclusive:
        count(run_program(program, args, running))
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
