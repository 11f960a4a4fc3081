#!/usr/bin/env python3
"""Checks that the picture generator draws the shipped sources into sound bitmap and cursor files
with the right resource scripts, and refuses a faulty source with its file and line. Run:
python3 tools/gen/test_gen_pictures.py"""

import io
import os
import shutil
import struct
import sys
import tempfile
import unittest
from contextlib import redirect_stderr

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_pictures  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PICTURES = os.path.join(ROOT, "driverset", "pictures")


def read_bmp(path):
    with open(path, "rb") as handle:
        data = handle.read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    header = struct.unpack_from("<IiiHHIIiiII", data, 14)
    return data, magic, size, offset, header


class PictureGeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.source = os.path.join(self.folder, "pictures")
        self.output = os.path.join(self.folder, "out")
        shutil.copytree(PICTURES, self.source)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_generator(self, *extra):
        errors = io.StringIO()
        with redirect_stderr(errors):
            status = gen_pictures.main(["--source", self.source, "--output", self.output, *extra])
        return status, errors.getvalue()

    def write(self, name, text):
        with open(os.path.join(self.source, name), "w", encoding="ascii") as handle:
            handle.write(text)

    def test_shipped_pictures_are_palettised_bitmaps_in_their_library(self):
        status, errors = self.run_generator("--sheet", os.path.join(self.folder, "sheet.png"))
        self.assertEqual(status, 0, errors)
        with open(os.path.join(self.output, "language_pictures.rc"), encoding="ascii") as handle:
            language = handle.read()
        with open(os.path.join(self.output, "bitmap_pictures.rc"), encoding="ascii") as handle:
            bitmaps = handle.read()
        self.assertIn("\n6001 BITMAP ", language)
        self.assertIn("\n8000 CURSOR ", language)
        self.assertIn("\n6401 BITMAP ", bitmaps)
        self.assertNotIn(" 6401 BITMAP", language)
        self.assertNotIn("CURSOR", bitmaps)

        data, magic, size, offset, header = read_bmp(os.path.join(self.output, "6001.bmp"))
        infoSize, width, height, planes, bits, compression, imageSize, _, _, used, _ = header
        self.assertEqual((magic, size, infoSize, planes, bits, compression), (b"BM", len(data), 40, 1, 8, 0))
        self.assertEqual((width, height, used), (50, 69, 256))
        self.assertEqual(offset, 14 + 40 + 1024)
        self.assertEqual(imageSize, 52 * 69)
        # The transparent colour is the first entry of the table, blue, green, red.
        self.assertEqual(data[54:58], bytes((51, 0, 204, 0)))
        # The sheet's corner (the last row stored is the top row) is the edge grey.
        topRow = offset + 52 * 68
        entry = data[topRow]
        self.assertEqual(data[54 + 4 * entry:54 + 4 * entry + 3], bytes((128, 128, 128)))

        with open(os.path.join(self.output, "8000.cur"), "rb") as handle:
            cursor = handle.read()
        reserved, kind, count = struct.unpack_from("<HHH", cursor, 0)
        self.assertEqual((reserved, kind, count), (0, 2, 1))
        self.assertEqual(cursor[6:8], bytes((32, 32)))
        self.assertTrue(os.path.getsize(os.path.join(self.folder, "sheet.png")) > 0)

    def test_drawing_commands_set_the_pixels_they_name(self):
        for name in os.listdir(self.source):
            if name.endswith(".pic"):
                os.remove(os.path.join(self.source, name))
        self.write("small.pic", """
shape dot
rect 0 0 1 1 black
end
picture 6100
size 6 5
fill white
frame 0 0 6 5 ink
repeat 2 2 0
use dot 1 1
end
line 1 3 4 3 accent
end
""")
        status, errors = self.run_generator()
        self.assertEqual(status, 0, errors)
        data, _, _, offset, header = read_bmp(os.path.join(self.output, "6100.bmp"))
        names = list(gen_pictures.read_palette(os.path.join(self.source, "palette.txt")))
        rows = [[names[data[offset + (4 - y) * 8 + x]] for x in range(6)] for y in range(5)]
        self.assertEqual(rows[0], ["ink"] * 6)
        self.assertEqual(rows[1], ["ink", "black", "white", "black", "white", "ink"])
        self.assertEqual(rows[3], ["ink", "accent", "accent", "accent", "accent", "ink"])

    def test_faults_are_refused_with_their_place(self):
        faults = [
            ("picture 5000\nsize 4 4\nend\n", "no library's range"),
            ("picture 6100\nrect 0 0 1 1 white\nend\n", "starts with 'size W H'"),
            ("picture 6100\nsize 4 4\nrect 0 0 1 1 purple\nend\n", "unknown colour"),
            ("picture 6100\nsize 4 4\nuse nothing 0 0\nend\n", "unknown shape"),
            ("picture 6100\nsize 4 4\nrect 0 0 0 2 white\nend\n", "an empty rectangle"),
            ("picture 6100\nsize 4 4\nrepeat 2 1 1\nrect 0 0 1 1 white\n", "without 'end'"),
            ("picture 6001\nsize 4 4\nend\n", "given twice"),
            ("cursor 8100\nhotspot 0 0\nrect 0 0 1 1 accent\nend\n", "only clear, black and white"),
        ]
        for text, message in faults:
            with self.subTest(message=message):
                self.write("fault.pic", text)
                status, errors = self.run_generator("--check")
                self.assertEqual(status, 1)
                self.assertIn(message, errors)
                self.assertRegex(errors, r"\.pic:\d+: ")

    def test_the_palette_keeps_the_transparent_colour(self):
        self.write("palette.txt", "clear 204 0 52\nwhite 255 255 255\n")
        status, errors = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertIn("204 0 51", errors)


if __name__ == "__main__":
    unittest.main()
