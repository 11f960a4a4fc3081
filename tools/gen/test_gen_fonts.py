#!/usr/bin/env python3
"""Checks the generator of the device-font and glyph-set resources: the shipped sources give the
documented layouts and counts on both targets, and faulty sources are refused with their file
and line. Run: python3 tools/gen/test_gen_fonts.py"""

import os
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fontgen.device_fonts import read_device_fonts  # noqa: E402
from fontgen.glyph_sets import build_glyph_set, read_glyph_sets, runs_of  # noqa: E402
from gen_fonts import render_outputs  # noqa: E402
from modelgen.source import SourceError  # noqa: E402

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "driverset", "fonts")
MINCHO = "\u660e\u671d"
GOTHIC = "\uff7a\uff9e\uff7c\uff6f\uff78"
# Each font's family names, zero-ended and closed by an empty name: the resident family first,
# then a vertical face.
FAMILY_LISTS = {1: f"{MINCHO}\0\0", 2: f"{MINCHO}\0@{MINCHO}\0\0",
                3: f"{GOTHIC}\0\0", 4: f"{GOTHIC}\0@{GOTHIC}\0\0"}


class ShippedSources(unittest.TestCase):
    def test_device_fonts_lay_out_the_target_structure(self):
        for target, structure in (("i686", 184), ("x86_64", 192)):
            outputs, rows = render_outputs(SOURCES, target)
            self.assertEqual([(n, t) for n, t, _ in rows], [(1, 258), (2, 258), (3, 258), (4, 258),
                                                             (1, 260), (2, 260), (3, 260)])
            for font in range(1, 5):
                data = outputs[f"device_font_{font}.bin"]
                size, offset = struct.unpack_from("<II", data)
                self.assertEqual((size, offset), (len(data), 592))
                family = struct.unpack_from("<i", data, offset + 8)[0]
                self.assertEqual(family, structure)
                cj_this = struct.unpack_from("<I", data, offset)[0]
                self.assertEqual(cj_this % (8 if target == "x86_64" else 4), 0)
                self.assertEqual(struct.unpack_from("<I", data, 572)[0], offset + cj_this)
                style = struct.unpack_from("<i", data, offset + 12)[0]
                families = data[offset + family:offset + style].decode("utf-16-le")
                self.assertEqual(families, FAMILY_LISTS[font])

    def test_glyph_set_2_has_the_code_page_932_characters(self):
        sets = read_glyph_sets(os.path.join(SOURCES, "glyph_sets.txt"))
        glyphs = build_glyph_set(sets[1])
        self.assertEqual((len(glyphs), len(runs_of(glyphs))), (7484, 4247))
        self.assertEqual(glyphs["\u2170"], 0xFA40)
        self.assertEqual(glyphs["\u7e8a"], 0xFA5C)
        self.assertEqual(glyphs["\u2252"], 0x81E0)
        self.assertNotIn("\x7f", glyphs)
        self.assertNotIn("\x80", glyphs)
        self.assertNotIn("\ue000", glyphs)

    def test_latin_sets_add_look_alikes_but_no_spaces_for_accents(self):
        sets = read_glyph_sets(os.path.join(SOURCES, "glyph_sets.txt"))
        latin = build_glyph_set(sets[2])
        self.assertEqual(latin["\u0100"], 0x41)
        self.assertEqual(latin["\u0142"], 0x6C)
        self.assertEqual(latin["\u2003"], 0x20)
        self.assertNotIn("\ufe70", latin)  # a spacing Arabic mark is no space
        self.assertEqual(latin["\u00ff"], 0x79)  # 0xFF lies outside the set's codes
        self.assertNotIn(0xFF, latin.values())

    def test_latin_sets_hold_every_code_and_do_not_follow_the_python_that_builds_them(self):
        sets = read_glyph_sets(os.path.join(SOURCES, "glyph_sets.txt"))
        # (set, glyphs, runs): fixed by the Unicode 3.2 database, whatever Python runs this.
        for number, glyph_count, run_count in ((1, 1075, 122), (3, 1066, 101)):
            glyphs = build_glyph_set(sets[number - 1])
            self.assertEqual((number, len(glyphs), len(runs_of(glyphs))), (number, glyph_count, run_count))
            for control in (0x00, 0x09, 0x0D, 0x1F, 0x7F):
                self.assertEqual(glyphs[chr(control)], control)
            self.assertNotIn("\x80", glyphs)  # a C1 control looks like nothing
            self.assertNotIn("\u0243", glyphs)  # B with stroke came after Unicode 3.2
        # The codes no character reaches: those code page 1252 leaves free, and 0xFF.
        unreached = set(range(0x100)) - set(build_glyph_set(sets[2]).values())
        self.assertEqual(sorted(unreached), [0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xFF])
        self.assertEqual(set(range(0x100)) - set(build_glyph_set(sets[0]).values()), set())


class FaultySources(unittest.TestCase):
    def read(self, text, reader=read_device_fonts):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "source.txt")
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
            with self.assertRaises(SourceError) as caught:
                reader(path, "source.txt")
            return str(caught.exception)

    def test_faults_name_their_line(self):
        self.assertIn("source.txt:2:", self.read("metrics\n    fwdNoSuchField 1\n"))
        self.assertIn("source.txt:2:", self.read("metrics\n    cjThis 1\n"))
        self.assertIn("source.txt:1:", self.read("font 1 Nowhere horizontal\n"))
        self.assertIn("source.txt:1:", self.read("set 1 cp99999 0x00-0xFF\n", read_glyph_sets))
        self.assertIn("source.txt:1:", self.read("set 1 cp1252 0x00-0xFF sideways\n", read_glyph_sets))

    def test_a_font_without_its_metrics_is_refused(self):
        text = ('simulation bold weight 700 selection 0x20 caret 0 1\n'
                'simulation italic weight 400 selection 1 caret 1 3\n'
                'simulation bold-italic weight 700 selection 0x21 caret 1 3\n'
                'family F\n    face "F"\n    font-name "f"\n    selection "s"\n    fourth "x"\n    fifth "y"\n'
                'writing h\n    symbol-sets "S"\n    face-prefix ""\nfont 1 F h\n')
        self.assertIn("font 1 lacks", self.read(text))


if __name__ == "__main__":
    unittest.main()
