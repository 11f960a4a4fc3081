#!/usr/bin/env python3
"""Checks how the test runner judges a program's output and exit: a program whose cases were all
filtered out passes with nothing counted, a crash or an exit with a failure counts as failed, and
only a program that never reached its main is started again. Run: python3 tools/test_run_tests.py"""

import os
import sys
import tempfile
import unittest
from pathlib import Path
from types import SimpleNamespace

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_tests  # noqa: E402

MAIN = run_tests.PROGRAM_MARKER + "\n"
CASE = run_tests.START_MARKER + "a case\n"


def summary(selected, passed, failed, skipped=0):
    return (
        f"[doctest] test cases: {selected} | {passed} passed | {failed} failed | {skipped} skipped\n"
        f"[doctest] assertions: 0 | 0 passed | 0 failed |\n[doctest] Status: SUCCESS!\n"
    )


class JudgeTest(unittest.TestCase):
    def test_outcomes(self):
        # (what, output, exit code, timed out) -> (passed, failed, ran, started, note prefix)
        cases = [
            ("all cases filtered out", MAIN + summary(0, 0, 0, 4), 0, False, (0, 0, False, True, "")),
            ("cases passed", MAIN + CASE + summary(1, 1, 0), 0, False, (1, 0, True, True, "")),
            ("a case failed", MAIN + CASE + summary(2, 1, 1), 1, False, (1, 1, True, True, "")),
            ("an exit 1 without a failed case", MAIN + summary(0, 0, 0), 1, False, (0, 1, True, True, "exit 1")),
            ("a crash in a case", MAIN + CASE + "CRASH\n", 1, False, (0, 1, True, True, 'crashed (exit 1) in "a case"')),
            ("a crash after main", MAIN, 3, False, (0, 1, True, True, "crashed (exit 3)")),
            ("a hang", MAIN + CASE, -9, True, (0, 1, True, True, 'timed out in "a case"')),
            ("nothing ran", "", 1, False, (0, 1, True, False, "did not start (exit 1)")),
        ]
        for what, output, code, timed_out, expected in cases:
            with self.subTest(what):
                outcome = run_tests.judge("test_x", output, code, timed_out, 0.0)
                passed, failed, ran, started, note = expected
                self.assertEqual((outcome.passed, outcome.failed, outcome.ran, outcome.started),
                                 (passed, failed, ran, started))
                self.assertTrue(outcome.note.startswith(note), outcome.note)
                self.assertNotIn(run_tests.PROGRAM_MARKER, outcome.output)
                self.assertNotIn(run_tests.START_MARKER, outcome.output)


class StartAgainTest(unittest.TestCase):
    def run_with(self, outputs):
        """Runs a program whose successive runs give `outputs` (text, exit code); the outcome and
        the number of runs made."""
        runs = []

        def run_once(program, args, running):
            runs.append(program)
            text, code = outputs[len(runs) - 1]
            return run_tests.judge(program.stem, text, code, False, 0.0)

        kept = run_tests.run_once
        run_tests.run_once = run_once
        try:
            outcome = run_tests.run_program(Path(sys.executable), SimpleNamespace(), None)
        finally:
            run_tests.run_once = kept
        return outcome, len(runs)

    def test_only_a_program_that_did_not_start_runs_again(self):
        outcome, runs = self.run_with([("", 1), (MAIN + summary(0, 0, 0, 3), 0)])
        self.assertEqual((runs, outcome.passed, outcome.failed, outcome.ran), (2, 0, 0, False))
        outcome, runs = self.run_with([("", 1), ("", 1)])
        self.assertEqual((runs, outcome.failed, outcome.note), (2, 1, "did not start (exit 1)"))
        outcome, runs = self.run_with([(MAIN, 1), (MAIN, 1)])
        self.assertEqual((runs, outcome.failed, outcome.note), (1, 1, "crashed (exit 1)"))


class ManifestTest(unittest.TestCase):
    def test_marks_give_the_phases(self):
        with tempfile.TemporaryDirectory() as folder:
            manifest = Path(folder) / "manifest.txt"
            manifest.write_text("a.exe\nb.exe\texclusive\n\nc.exe\tapart\nd.exe\tsome other mark\ne.exe\tapart\n")
            shared, apart, exclusive = run_tests.read_manifest(manifest)
        self.assertEqual([p.name for p in shared], ["a.exe", "d.exe"])
        self.assertEqual([p.name for p in apart], ["c.exe", "e.exe"])
        self.assertEqual([p.name for p in exclusive], ["b.exe"])


if __name__ == "__main__":
    unittest.main()
