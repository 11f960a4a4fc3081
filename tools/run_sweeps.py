#!/usr/bin/env python3
"""Runs the hostile-input sweeps of a build under Wine at length, until they have run CASES rounds
in all.

The sweeps are the test programs that feed corrupt DEVMODEs to the user-interface and rendering
exports, escapes to the rendering library and records to the interface library. Each runs its
rounds of the test run once first; their speed decides how many times those rounds each sweep
runs them then (KELM_SWEEP_SCALE): the fastest, one for each of the JOBS places, run for the same
time, so that together they reach CASES soonest, and the others keep their short rounds.
Every sweep reports the rounds it ran on a line "kelm-sweep-rounds: NAME N". A sweep that fails,
crashes or runs far longer than its speed foretells (a hang) fails the run; its log is shown. The
last line is "N rounds in N s, N failed"; the exit status is 0 only when nothing failed.
"""

import argparse
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import run_tests  # noqa: E402

SWEEPS = (
    "test_entry_sweep_bytes",
    "test_entry_sweep_forms",
    "test_rendering_sweep_devmode",
    "test_rendering_sweep_escape",
    "test_interface_sweep_commands",
    "test_interface_sweep_records",
)
ROUNDS = re.compile(r"^kelm-sweep-rounds: (.*) (\d+)\s*$", re.MULTILINE)
# A long sweep may take this many times what its speed in the short run foretells, and this many
# seconds more, before it counts as hung.
SLACK_FACTOR = 3
SLACK_SECONDS = 300
SHORT_TIMEOUT = 600


@dataclass
class Run:
    name: str
    scale: int
    rounds: dict
    seconds: float
    outcome: run_tests.Outcome

    @property
    def total(self):
        return sum(self.rounds.values())


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True, type=Path, help="file listing the test programs")
    parser.add_argument("--wine", required=True, help="the Wine loader")
    parser.add_argument("--logs", required=True, type=Path, help="folder for each sweep's output")
    parser.add_argument("--cases", type=int, default=1_000_000, help="rounds to reach in all")
    parser.add_argument("--jobs", type=int, default=4, help="sweeps that run at once")
    return parser.parse_args()


def sweep_programs(manifest):
    programs = {}
    for line in manifest.read_text().splitlines():
        path = Path(line.partition("\t")[0].strip())
        if path.stem in SWEEPS:
            programs[path.stem] = path
    return [programs[name] for name in SWEEPS if name in programs]


def run_sweep(program, args, scale, timeout):
    name = program.stem
    log = args.logs / f"{name}.x{scale}.log"
    started = time.monotonic()
    timed_out = False
    with open(log, "wb") as output:
        process = subprocess.Popen(
            [args.wine, str(program), "--no-intro", "--no-colors"],
            stdin=subprocess.DEVNULL,
            stdout=output,
            stderr=subprocess.STDOUT,
            start_new_session=True,
            cwd=program.parent,
            env=dict(os.environ, KELM_TEST_RUNNER="1", KELM_SWEEP_SCALE=str(scale)),
        )
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            timed_out = True
            run_tests.kill_group(process)
            process.wait()
    seconds = time.monotonic() - started
    text = log.read_bytes().decode("utf-8", errors="replace")
    outcome = run_tests.judge(name, text, process.returncode, timed_out, seconds)
    rounds = {what: int(count) for what, count in ROUNDS.findall(text)}
    return Run(name, scale, rounds, seconds, outcome)


def run_all(programs, args, scales, timeouts):
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [
            pool.submit(run_sweep, program, args, scales[program.stem], timeouts[program.stem])
            for program in programs
        ]
        runs = [future.result() for future in futures]
    for run in runs:
        verdict = "FAIL" if run.outcome.failed or not run.rounds else "ok  "
        note = f" [{run.outcome.note}]" if run.outcome.note else ""
        print(f"{verdict} {run.name} x{run.scale}: {run.total} rounds in {run.seconds:.0f} s{note}", flush=True)
        for what, count in run.rounds.items():
            print(f"       {what}: {count}", flush=True)
        if run.outcome.failed or not run.rounds:
            print(run.outcome.output.rstrip(), flush=True)
    return runs


def long_scales(short_runs, cases, jobs):
    """Scales that reach `cases` rounds soonest with `jobs` sweeps at once: the fastest sweeps, one
    for each place, run for the same time; the others keep their short rounds."""
    speeds = {run.name: run.total / max(run.seconds, 1.0) for run in short_runs}
    by_speed = sorted(short_runs, key=lambda run: speeds[run.name], reverse=True)
    fastest, others = by_speed[:jobs], by_speed[jobs:]
    scales = {run.name: 1 for run in others}
    left = max(0, cases - sum(run.total for run in others))
    seconds_each = left / sum(speeds[run.name] for run in fastest)
    for run in fastest:
        scales[run.name] = max(1, math.ceil(speeds[run.name] * seconds_each / run.total))
    return scales


def main():
    args = parse_args()
    args.logs.mkdir(parents=True, exist_ok=True)
    programs = sweep_programs(args.manifest)
    if len(programs) != len(SWEEPS):
        print("the build lacks some of the sweeps", flush=True)
        return 1
    started = time.monotonic()
    print("the short runs:", flush=True)
    short = run_all(programs, args, dict.fromkeys(SWEEPS, 1), dict.fromkeys(SWEEPS, SHORT_TIMEOUT))
    if any(run.outcome.failed or not run.rounds for run in short):
        print(f"0 rounds in {time.monotonic() - started:.0f} s, {len(short)} failed", flush=True)
        return 1
    scales = long_scales(short, args.cases, args.jobs)
    timeouts = {
        run.name: SLACK_FACTOR * run.seconds * scales[run.name] + SLACK_SECONDS for run in short
    }
    print("the long runs:", flush=True)
    # The sweeps that keep their short rounds go first, beside the long ones.
    ordered = sorted(programs, key=lambda program: scales[program.stem])
    runs = run_all(ordered, args, scales, timeouts)
    failed = sum(1 for run in runs if run.outcome.failed or not run.rounds)
    total = sum(run.total for run in runs)
    print(f"{total} rounds in {time.monotonic() - started:.0f} s, {failed} failed", flush=True)
    return 1 if failed or total < args.cases else 0


if __name__ == "__main__":
    sys.exit(main())
