#!/usr/bin/env python3
"""Checks that the set-up generator writes the shipped templates with stored values, and refuses
a faulty template with its file and line. Run: python3 tools/gen/test_gen_setup.py"""

import io
import os
import re
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_setup  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SETUP = os.path.join(ROOT, "driverset", "setup")
MODEL = os.path.join(ROOT, "driverset", "model")


class SetupGeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.source = os.path.join(self.folder, "setup")
        self.output = os.path.join(self.folder, "out")
        shutil.copytree(SETUP, self.source)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_generator(self):
        errors = io.StringIO()
        with redirect_stderr(errors):
            status = gen_setup.main(["--source", self.source, "--model", MODEL, "--output", self.output])
        return status, errors.getvalue()

    def edit(self, relative, old, new):
        path = os.path.join(self.source, relative)
        with open(path, encoding="ascii") as handle:
            text = handle.read()
        self.assertIn(old, text, relative)
        with open(path, "w", encoding="ascii") as handle:
            handle.write(text.replace(old, new, 1))

    def output_text(self, name):
        with open(os.path.join(self.output, name), "rb") as handle:
            return handle.read().decode("ascii")

    def test_the_shipped_templates_generate_with_stored_values(self):
        status, errors = self.run_generator()
        self.assertEqual((status, errors), (0, ""))
        preset = self.output_text("K169PR02.ksd")
        self.assertTrue(preset.startswith("[us]\r\nKstVersion=310\r\nKstMachine=169\r\n"))
        self.assertIn("\r\nkdmDuplexType=3\r\n", preset)  # IDS_DUPLEX_LEFT
        self.assertNotIn("#", preset)
        quality = self.output_text("K169QS03.ksq")
        self.assertIn("\r\nkdmContrast=-10\r\n", quality)
        self.assertIn("\r\nkdmUserPrintMacro=34\r\n", quality)  # IDS_QUALITY_KEY3
        install_list = self.output_text("TK2ET172.ini")
        self.assertIn("\r\nwdmFreeSizeName=Envelope C5 (162 x 229 mm)\r\n", install_list)
        self.assertIn("\r\nwdmWmChar=CONFIDENTIAL\r\nwdmWmImage=\r\n", install_list)
        self.assertIn("\r\nLoadDll32=TK2EE140.DLL\r\n", self.output_text("TKINST.INI"))

    def test_faulty_templates_are_refused_where_the_fault_is(self):
        cases = [
            ("presets/K169PR02.ksd", "kdmDuplexType=", "kdmDuplexKind=", "not an item key name"),
            ("presets/K169PR02.ksd", "kdmDuplexType=", "kdmBrightness=", "not an item of the preset class"),
            ("presets/K169PR02.ksd", "IDS_DUPLEX_LEFT", "IDS_NUP_2IN1", "nor a value keyword"),
            ("presets/K169PR02.ksd", "IDS_DUPLEX_LEFT", "7", "not a stored value of the map"),
            ("presets/K169PR02.ksd", "setname=", "setcomment=", "given twice"),
            ("quality_sets/K169QS03.ksq", "kdmBrightness=30", "kdmBrightness=200", "outside -128 to 127"),
            ("TK2ET172.ini", 'wdmFreeSizeName="Envelope C5 (162 x 229 mm)"',
             'wdmFreeSizeName="Envelope C5, a size of 162 by 229 mm"', "at most 32 characters"),
            ("TK2ET172.ini", "wdmFreeSizeWidth=7652", "wdmFreeSizeWidth=wide", "neither a number"),
            ("TK2ET172.ini", "StampCount=3", "StampCount=4", "4 Stamp sections are counted"),
            ("TK2ET172.ini", "FreeSizeCount=10", "FreeSizeCount=9", "must be 10"),
            ("TK2ET172.ini", 'wdmWmChar="CONFIDENTIAL"', 'wdmWmChar=""', "needs a value for wdmWmChar"),
            ("TK2ET172.ini", "wdmWmFont=0\nwdmWMPrinterStamp2PlanePrint", "wdmWMPrinterStamp2PlanePrint",
             "exactly these keys"),
            ("TK2ET172.ini", "DefaultKst=K169DEF.ksb", "DefaultKst=K169ALT.ksb", "no package of the set"),
            ("K169DEF.ksb", "NumDeficonfiles=5", "NumDeficonfiles=6", "Deficonfiles6 is missing"),
            ("K169DEF.ksb", "Defqualityfiles1=K169QS01.ksq", "Defqualityfiles1=K169PR01.ksd",
             "no .ksq file of the set"),
            ("TKINST.INI", "[KELM 169]", "[KELM 170]", "no model that the install list's [Models] names"),
            ("TKINST.INI", "{model:interfaceLibraryName}", "{model:interfaceLibrary}", "no field"),
        ]
        for relative, old, new, message in cases:
            with self.subTest(file=relative, edit=new):
                self.tearDown()
                self.setUp()
                self.edit(relative, old, new)
                status, errors = self.run_generator()
                self.assertEqual(status, 1)
                self.assertIn(message, errors)
                name = os.path.basename(relative)
                self.assertRegex(errors, re.escape(name) + r":[0-9]+: ")


if __name__ == "__main__":
    unittest.main()
