#!/usr/bin/env python3
"""Checks that the model generator refuses faulty sources with the file and line of the fault,
and that a small sound source set generates. Run: python3 tools/gen/test_gen_model.py"""

import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modelgen.emit_cpp import render_tables  # noqa: E402
from modelgen.emit_ids import render_ids  # noqa: E402
from modelgen.emit_rc import render_strings_rc  # noqa: E402
from modelgen.model import read_model_sources  # noqa: E402
from modelgen.source import SourceError  # noqa: E402

SOUND = {
    "items.txt": """
size document 64
size printer-config 16
size work-store 32
count items 7
count preset 1
area document
1   dmFirst    u16            at 0    preset
2   dmFlagA    bit 0 of u32   at 4
3   dmFlagB    bit 5 of u32   at 4    store=ini as=FlagB
4   dmName     text[9]        at 8    special=Time
area work-store
word u8
5   -          bit 0
6   wdmPath    wtext[8]
area printer-config
7   kdmCount   u32                    store=data section=OPTION as=Count
""",
    "symbols.txt": """
1   KLX_First   dmFirst
2   KLX_Work    5
3   IDOKBUTTON
4   KLX_FirstEdit  dmFirst   alias
5   KLX_Count      kdmCount  alias
fallback 7
""",
    "values.txt": """
item dmFirst map
    IDS_ONE      1    100    "One"
    -            2    unsupported
    IDS_NONE     0    0
    IDS_ONE      1    100    landscape
control IDOKBUTTON
    IDC_OK       1    101    "OK"
    IDC_ARROW    2    102
""",
    "strings.txt": '200 "Tab\\there \\"quoted\\""\n',
    "model.txt": """
specVersion     u16       0x0401
settingsIniName wtext     "a.ini"
signature       chars[4]  "priv"
scale           limits    1 1000
""",
    "pages.txt": "KLX_IDD_ONE  1001  10  document+tab-view  0\n",
    "messages.txt": "KLX_OneMessage  11  200\n",
    "resolutions.txt": "3  600  600\n",
    "languages.txt": '1  0x09  0  1  "us"\n',
    "builtin_values.txt": "dmFirst  count=3  1 5..6\nKLX_Work  map=dmFirst\n",
    "control_sizes.txt": "2001 108 107\n",
    "pictures.txt": "6001  0  0  0  0x50  10  10  3  0xc0c0c0\n",
    "controls.txt": "page KLX_IDD_ONE\n    IDOKBUTTON  1  4  0  0  0  0  0  -1  dmFirst  0x1\n",
}


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write(self, files):
        for name, text in files.items():
            with open(os.path.join(self.folder, name), "w", encoding="utf-8") as handle:
                handle.write(text.lstrip("\n"))

    def generate(self, **changes):
        files = dict(SOUND)
        files.update(changes)
        self.write(files)
        model = read_model_sources(self.folder)
        return render_ids(model), render_tables(model), render_strings_rc(model)

    def assertRefused(self, file_name, line, message, **changes):
        with self.assertRaises(SourceError) as caught:
            self.generate(**changes)
        text = str(caught.exception)
        self.assertIn(f"{file_name}:{line}: ", text)
        self.assertIn(message, text)

    def test_sound_sources_generate(self):
        ids, tables, strings = self.generate()
        self.assertIn("dmFirst = 1,", ids)
        self.assertIn("KLX_Work = 5,", ids)  # an item without key name takes its symbol's name
        self.assertIn("IDS_ONE = 100,", ids)
        self.assertIn("IDC_ARROW_ = 102,", ids)  # a system macro keeps clear of the name
        self.assertIn("KLX_IDD_ONE = 1001,", ids)
        self.assertIn("{0x2, 65535}", tables)  # the unsupported pair
        self.assertIn("kMap1Landscape", tables)
        self.assertIn("ValueType::FirstBit + 5", tables)
        self.assertIn('L"FlagB"', tables)
        self.assertIn("kBuiltIn1{{\n    1, 5, 6\n}}", tables)
        self.assertIn("kBuiltIn5{{\n    1, 2, 0\n}}", tables)  # a map's stored values, refused ones too
        self.assertIn('200, "Tab\\there ""quoted"""', strings)
        self.assertIn('100, "One"', strings)
        self.assertIn("{6001, 0, 0, 0, 0x50, 10, 10, 3, 0, 0xc0c0c0}", tables)

    def test_value_id_zero_is_a_value(self):
        ids, tables, _ = self.generate()
        self.assertIn("IDS_NONE = 0,", ids)
        self.assertIn('{1, 1, 0, 1, "IDS_NONE", 0x0}', tables)
        self.assertIn("{0x0, 0}", tables)  # a map pair, not the end of the map

    def test_aliases_name_an_item_in_the_symbol_table_only(self):
        ids, tables, _ = self.generate()
        self.assertIn('{1, 4, "KLX_FirstEdit"}', tables)
        self.assertIn('{7, 5, "KLX_Count"}', tables)
        self.assertIn("{1, 1, 2, ValueType::UInt16,", tables)  # the row keeps its primary symbol
        self.assertIn("{7, 0, 4, ValueType::UInt32,", tables)  # a fallback item's row keeps 0
        self.assertIn("KLX_FirstEdit = 4,", ids)
        self.assertIn("dmFirst = 1,", ids)

    def test_work_store_layout_follows_file_order_with_alignment(self):
        _, tables, _ = self.generate()
        self.assertIn("{5, 2, 1, ValueType::FirstBit, Area::WorkStore, 0,", tables)
        self.assertIn("{6, 0, 8, ValueType::WideText2, Area::WorkStore, 2,", tables)

    def test_item_faults(self):
        base = SOUND["items.txt"]
        cases = [
            ("2   dmFlagA", "1   dmFlagA", 8, "does not follow 1"),
            ("bit 5 of u32   at 4", "bit 0 of u32   at 4", 9, "bit 0 at 4 is also item 2"),
            ("text[9]        at 8", "text[9]        at 1", 10, "overlaps item 1 at byte 1"),
            ("text[9]        at 8", "text[9]        at 60", 10, "past the 64-byte area"),
            ("bit 5 of u32", "bit 32 of u32", 9, "outside 0..31"),
            ("bit 5 of u32", "bit 9 of u8 ", 9, "does not fit a u8 field"),
            ("wtext[8]", "wtext[7]", 14, "must be even"),
            ("wtext[8]", "wtext[40]", 14, "the work-store area has 32 bytes; this field would end at 42"),
            ("5   -          bit 0", "5   -          bit 0 of u8", 13, "belongs to the document area"),
            ("word u8\n", "", 12, "bit line outside a word group"),
            ("u16            at 0    preset", "u16            at 0", 5, "expected 1 preset rows, found 0"),
            ("special=Time", "special=Teatime", 10, "unknown special handling"),
            ("store=ini as=FlagB", "store=ini", 9, "store= and as= go together"),
            ("4   dmName", "4   dmFirst", 10, "key name dmFirst already used by item 1"),
            ("u32                    store", "f32                    store", 16, "unknown type 'f32'"),
            ("at 8", "", 10, "needs its offset"),
        ]
        for old, new, line, message in cases:
            with self.subTest(message=message):
                self.assertIn(old, base)
                self.assertRefused("items.txt", line, message, **{"items.txt": base.replace(old, new, 1)})

    def test_symbol_faults(self):
        symbols = SOUND["symbols.txt"]
        cases = [
            ("2   KLX_Work", "1   KLX_Work", 2, "symbol number 1 is also KLX_First"),
            ("KLX_Work    5", "KLX_Work    1", 2, "item 1 is already named by KLX_First"),
            ("dmFirst   alias", "dmFirst", 4, "item 1 is already named by KLX_First"),
            ("IDOKBUTTON", "X dmMissing", 3, "no item named 'dmMissing'"),
            ("dmFirst   alias", "dmFirst   also", 4, "expected 'alias' after the item, found 'also'"),
            ("kdmCount  alias", "kdmCount", 5, "item 7 has a driver-side fallback"),
            ("fallback 7", "fallback 6-7 7", 6, "item 7 is also listed as a fallback item"),
            ("fallback 7", "fallback 7-6", 6, "the range 7-6 runs backwards"),
            ("fallback 7", "fallback 7-8", 6, "no item with id 8"),
            ("fallback 7", "fallback", 6, "lists at least one item"),
        ]
        for old, new, line, message in cases:
            with self.subTest(message=message):
                self.assertIn(old, symbols)
                self.assertRefused("symbols.txt", line, message,
                                   **{"symbols.txt": symbols.replace(old, new, 1)})
        self.assertRefused("pages.txt", 1, "symbol 1 is KLX_First",
                           **{"pages.txt": SOUND["pages.txt"].replace("  10  ", "  1  ")})

    def test_value_faults(self):
        values = SOUND["values.txt"]
        cases = [
            ("IDS_ONE      1    100    landscape", "IDS_ONE      1    102    landscape", 5,
             "keyword IDS_ONE has value id 100"),
            ("    IDC_OK       1    101    \"OK\"", "    IDC_OK       1    100    \"No\"", 7,
             "string 100 already has the text"),
            ("    -            2    unsupported", "    -            2    65536", 3, "outside 0..65535"),
            ("control IDOKBUTTON", "control KLX_Nothing", 6, "not in symbols.txt"),
            ("    IDC_OK       1    101", "IDC_OK       1    101", 7, "expected an 'item' or 'control'"),
            ("    IDC_OK       1    101", "    -       1    101", 7, "this block has no map"),
        ]
        for old, new, line, message in cases:
            with self.subTest(message=message):
                self.assertIn(old, values)
                self.assertRefused("values.txt", line, message, **{"values.txt": values.replace(old, new, 1)})
        self.assertRefused("strings.txt", 1, "unknown escape", **{"strings.txt": '1 "a\\q"\n'})

    def test_table_faults(self):
        self.assertRefused("builtin_values.txt", 1, "expected 3 values, found 4",
                           **{"builtin_values.txt": "dmFirst  count=3  1 5..7\n"})
        self.assertRefused("model.txt", 3, "exactly 4 ASCII characters",
                           **{"model.txt": SOUND["model.txt"].replace('"priv"', '"pri"')})
        self.assertRefused("pages.txt", 1, "unknown page kind 'tabview'",
                           **{"pages.txt": SOUND["pages.txt"].replace("tab-view", "tabview")})
        self.assertRefused("controls.txt", 3, "control id 1 is also given", **{
            "controls.txt": SOUND["controls.txt"] + "    IDOKBUTTON 1 4 0 0 0 0 0 0 - 0\n"})
        self.assertRefused("messages.txt", 1, "shows string 201, which has no text",
                           **{"messages.txt": SOUND["messages.txt"].replace("200", "201")})
        self.assertRefused("resolutions.txt", 2, "code 3 is also given",
                           **{"resolutions.txt": "3 600 600\n3 300 300\n"})

    def test_missing_shared_sources_count_as_empty(self):
        self.write(SOUND)
        for name in ("symbols.txt", "values.txt", "strings.txt", "controls.txt", "builtin_values.txt"):
            os.remove(os.path.join(self.folder, name))
        with open(os.path.join(self.folder, "controls.txt"), "w", encoding="utf-8"):
            pass
        with open(os.path.join(self.folder, "builtin_values.txt"), "w", encoding="utf-8"):
            pass
        model = read_model_sources(self.folder)
        self.assertIn("Derived5 = 5,", render_ids(model))
        self.assertNotIn("STRINGTABLE", render_strings_rc(model).replace("200", ""))


if __name__ == "__main__":
    unittest.main()
