#!/usr/bin/env python3
"""Checks the page sources: a sound page gives its template, control rows, symbols, strings and
size rows; faulty pages are refused with their file and line. Run:
python3 tools/gen/test_gen_pages.py"""

import os
import re
import shutil
import sys
import tempfile
import types
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modelgen.emit_cpp import render_tables  # noqa: E402
from modelgen.emit_dialogs import ES_READONLY, LBS_EXTENDEDSEL, control_style, render_dialogs_rc  # noqa: E402
from modelgen.emit_ids import render_ids  # noqa: E402
from modelgen.emit_rc import render_strings_rc  # noqa: E402
from modelgen.model import read_model_sources  # noqa: E402
from modelgen.source import SourceError  # noqa: E402
from test_gen_model import SOUND  # noqa: E402

MODEL = dict(SOUND)
MODEL["pages.txt"] = "KLX_IDD_ONE  1001  10  document+tab-view  500\n"
MODEL["controls.txt"] = ""
MODEL["strings.txt"] = SOUND["strings.txt"] + '905 "Locked."\n'

# A page with every layout feature: a plain block with a label column, a boxed group with labels
# above, lockable controls, a radio group, a declared symbol and extra records.
PAGE = """
page KLX_IDD_ONE
size 200 120
caption 900 "One"

group - labels 40
    drawcombo 20 KLX_First label 901 "&First:" balloon 902 "Pick the first." size 16 14
    + button 21 KLX_Button=30 width 16 action 2 balloon 903 "Save."
band
column 100
group 904 "Group" labels above box 28 KLX_First
    combo 22 KLX_FirstEdit lock 905 label 906 "&Second:" balloon 907 "Pick."
    edit 23 KLX_Secret=31 item wdmPath password lock 905 label 908 "&Password:" balloon 909 "Type."
    + spin 24 KLX_FirstEdit width 9 linked 23 balloon 909 "Type."
    radio 100 KLX_First width 34 balloon 910 "One."
    + radio 101 KLX_First width 34 balloon 911 "Two."
column rest
group -
    picture 25 KLX_Work height 30 extra repeat 24 -1 22 2
    check 26 KLX_Work caption 912 "&Check" balloon 913 "Check." flags DisplayUnits|0x10000
    tabs 27 KLX_Work height 20 extra tabs 915:25,26 916:26
    defbutton 1 - width 40 caption 917 "OK"
"""


class PageSourceTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.model_folder = os.path.join(self.folder, "model")
        self.pages_folder = os.path.join(self.folder, "pages")
        os.mkdir(self.model_folder)
        os.mkdir(self.pages_folder)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def generate(self, page=PAGE, **model_changes):
        files = dict(MODEL)
        files.update(model_changes)
        for name, text in files.items():
            with open(os.path.join(self.model_folder, name), "w", encoding="utf-8") as handle:
                handle.write(text.lstrip("\n"))
        with open(os.path.join(self.pages_folder, "one.page"), "w", encoding="utf-8") as handle:
            handle.write(page.lstrip("\n"))
        model = read_model_sources(self.model_folder, self.pages_folder)
        return render_ids(model), render_tables(model), render_strings_rc(model), render_dialogs_rc(model)

    def assertRefused(self, line, message, page=PAGE, **model_changes):
        with self.assertRaises(SourceError) as caught:
            self.generate(page, **model_changes)
        self.assertIn(f"one.page:{line}: " if line else "one.page: ", str(caught.exception))
        self.assertIn(message, str(caught.exception))

    def test_template(self):
        dialog = self.generate()[3]
        expected = [
            "1001 DIALOGEX 0, 0, 200, 120",
            'CAPTION "One"',
            # the label sits before its control, centred on the combo's closed height
            'CONTROL "&First:", -1, "Static", 0x50020000, 7, 10, 40, 8',
            # owner-drawn with strings, never sorted; the template height is the dropped list's
            'CONTROL "", 20, "ComboBox", 0x50230213, 51, 7, 122, 120',
            'CONTROL "", 21, "Button", 0x5003000b, 177, 7, 16, 14',
            # a box with a control row of its own
            'CONTROL "Group", 28, "Button", 0x50020007, 7, 25, 100, 78',
            # labels above; a lockable group keeps the lock's gap before every row
            'CONTROL "&Second:", -1, "Static", 0x50020000, 27, 36, 74, 8',
            'CONTROL "", 22, "ComboBox", 0x50230003, 27, 45, 74, 120',
            'CONTROL "&Password:", -1, "Static", 0x50020000, 27, 62, 61, 8',
            # ES_PASSWORD
            'CONTROL "", 23, "Edit", 0x500300a0, 27, 71, 61, 14, 0x200',
            'CONTROL "", 24, "ScrollBar", 0x50020001, 92, 71, 9, 14',
            # radio buttons show the string of their value id; the first one starts the group
            'CONTROL "One", 100, "Button", 0x50030009, 27, 88, 34, 10',
            'CONTROL "OK", 101, "Button", 0x50000009, 65, 88, 34, 10',
            'CONTROL "", 25, "Static", 0x50020100, 113, 25, 80, 30',
            'CONTROL "&Check", 26, "Button", 0x50030003, 113, 58, 80, 10',
            # a dialog's own button, drawn by the system, without a control row
            'CONTROL "OK", 1, "Button", 0x50030001, 113, 94, 40, 14',
        ]
        for line in expected:
            self.assertIn(line, dialog)
        # the tab order is the layout order
        positions = [dialog.index(line) for line in expected]
        self.assertEqual(positions, sorted(positions))

    def test_a_multiselect_list_takes_several_rows(self):
        def list_style(attributes):
            control = types.SimpleNamespace(kind="list", type=42, attributes=attributes)
            return control_style(control)[1]
        self.assertTrue(list_style({"multiselect": []}) & LBS_EXTENDEDSEL)
        self.assertFalse(list_style({}) & LBS_EXTENDEDSEL)

    def test_rows_symbols_strings_and_sizes(self):
        ids, tables, strings, _ = self.generate()
        self.assertIn("KLX_Button = 30,", ids)
        controls = ids[ids.index("namespace kelm::ControlId"):]
        self.assertIn("KLX_Button = 21,", controls)
        self.assertIn("KLX_Secret = 23,", controls)
        self.assertNotIn("KLX_First =", controls)  # one symbol, several controls: no single id
        self.assertIn('{6, 31, "KLX_Secret"}', tables)  # a declared symbol names the item it edits
        self.assertIn("{1, 20, 48, 500, 902, 0, 0, 0, 1, nullptr, 0x0}", tables)
        self.assertIn("{30, 21, 21, 500, 903, 0, 0, 2, 0, nullptr, 0x0}", tables)
        self.assertIn("{31, 23, 61, 500, 909, 905, 0, 0, 6, nullptr, 0x0}", tables)
        self.assertIn("{4, 24, 23, 500, 909, 0, 23, 0, 1, nullptr, 0x0}", tables)
        self.assertIn("{2, 26, 22, 500, 913, 0, 0, 0, 5, nullptr, 0x80010000}", tables)
        self.assertIn("kExtra1001x25Steps{{\n    {24, -1},\n    {22, 2}\n}}", tables)
        self.assertIn("{2, 25, 2, 500, 0, 0, 0, 0, 5, &kExtra1001x25, 0x0}", tables)
        self.assertIn("{20, 16, 14}", tables)
        self.assertIn("{1, 28, 4, 500, 0, 0, 0, 0, 1, nullptr, 0x0}", tables)  # the box follows its switch
        self.assertIn("kExtra1001x27Tab0{{\n    25,\n    26\n}}", tables)
        tabs = "kExtra1001x27Tabs{{\n    {915, kExtra1001x27Tab0},\n    {916, kExtra1001x27Tab1}\n}}"
        self.assertIn(tabs, tables)
        for text in ('900, "One"', '901, "&First:"', '904, "Group"', '909, "Type."', '912, "&Check"'):
            self.assertIn(text, strings)

    def test_page_faults(self):
        cases = [
            ("combo 22", "kombo 22", 11, "unknown control kind 'kombo'"),
            ("width 16 action", "width 16 acton", 7, "unknown attribute 'acton'"),
            ("label 906 \"&Second:\"", "label \"&Second:\"", 11, "label takes a string id and a quoted text"),
            ("radio 101", "radio 100", 15, "control id 100 is also given"),
            ("+ radio 101 KLX_First width 34", "+ radio 101 KLX_First width 40", 14,
             "run 4 dialog units past the group"),
            ("picture 25 KLX_Work height 30", "picture 25 KLX_Work height 100", 18,
             "the row runs 12 dialog units past the page's foot"),
            ("KLX_Button=30", "KLX_Button=1", 7, "symbol 1 is KLX_First"),
            ("KLX_Secret=31", "KLX_Secret", 12, "KLX_Secret is not in symbols.txt"),
            ("extra repeat 24 -1 22 2", "extra repeat 24", 18, "pairs of control id and step"),
            ("flags DisplayUnits", "flags Displayunits", 19, "flag must be a number"),
            (' balloon 913 "Check."', "", 19, "a control that sets something has a balloon text"),
            ("defbutton 1 -", "defbutton 1 KLX_Work", 21, "a defbutton has no control row"),
            ("combo 22 KLX_FirstEdit lock 905", "combo 22 KLX_FirstEdit lock 999", 11,
             "the lock message 999 has no text"),
            ("width 16 action", "width 16 label 914 \"x\" action", 7, "only the first control"),
        ]
        for old, new, line, message in cases:
            with self.subTest(message=message):
                self.assertIn(old, PAGE)
                self.assertRefused(line, message, PAGE.replace(old, new, 1))
        self.assertRefused(0, "no 'caption' line", PAGE.replace('caption 900 "One"', ""))
        self.assertRefused(0, "no page named KLX_IDD_TWO", PAGE.replace("KLX_IDD_ONE", "KLX_IDD_TWO"))

    def test_summary_lists_read_only_edits_and_list_views(self):
        page = """
page KLX_IDD_ONE
size 200 120
caption 900 "One"

group - labels 0
    edit 23 KLX_Secret=31 item wdmPath multiline readonly height 40 balloon 909 "Type." extra summary 905:-:KLX_First
    ... 905:KLX_Work:-
    listview 24 KLX_FirstEdit height 40 balloon 907 "Pick."
"""
        _, tables, _, dialog = self.generate(page)
        self.assertIn("kExtra1001x23Entries{{\n    {905, 0, 1},\n    {905, 2, 0}\n}}", tables)
        self.assertIn("ControlExtra kExtra1001x23{SummaryList{kExtra1001x23Entries}}", tables)
        self.assertIn("{4, 24, 105, 500, 907, 0, 0, 0, 1, nullptr, 0x0}", tables)  # the tree-view type
        styles = {int(m[0]): (m[1], int(m[2], 16)) for m in
                  re.findall(r'CONTROL "[^"]*", (\d+), "(\w+)", (0x[0-9a-f]+)', dialog)}
        self.assertTrue(styles[23][1] & ES_READONLY)
        self.assertEqual(styles[24][0], "SysListView32")
        # A fault of a carried-on entry is the control's.
        self.assertRefused(6, "a summary entry reads LABEL:CONDITION:VALUE",
                           page.replace("905:KLX_Work:-", "905:-"))
        self.assertRefused(6, "no symbol named KLX_None", page.replace("905:KLX_Work:-", "905:KLX_None:-"))
        self.assertRefused(7, "carries on an extra record",
                           page.replace(" extra summary 905:-:KLX_First", ""))

    def test_alternatives_share_a_place(self):
        page = """
page KLX_IDD_ONE
size 200 120
caption 900 "One"

group - labels 40
    edit 23 KLX_Secret=31 item wdmPath width 60 label 901 "&Path:" balloon 909 "Type."
    + spin 24 KLX_FirstEdit width 9 linked 23 balloon 909 "Type."
    edit 25 KLX_Other=32 item wdmPath over 23 balloon 909 "Type."
    spin 26 KLX_FirstEdit over 24 linked 25 balloon 909 "Type."
    check 27 KLX_Work caption 912 "&Check" balloon 913 "Check."
"""
        _, tables, _, dialog = self.generate(page)
        rects = {int(m[0]): m[1] for m in re.findall(r'CONTROL "[^"]*", (-?\d+), "\w+", 0x[0-9a-f]+, ([\d, ]+)', dialog)}
        self.assertEqual(rects[25], rects[23])
        self.assertEqual(rects[26], rects[24])
        # the alternative follows its control in tab order, and takes no row of the page
        order = [int(m) for m in re.findall(r'CONTROL "[^"]*", (-?\d+),', dialog)]
        self.assertEqual(order, [-1, 23, 25, 24, 26, 27])
        self.assertIn('CONTROL "&Check", 27, "Button", 0x50030003, 7, 24, 186, 10', dialog)
        self.assertIn("{32, 25, 61,", tables)
        cases = [
            ("over 23 balloon", "over 99 balloon", 8, "names no control placed above it"),
            ("spin 26 KLX_FirstEdit over 24", "spin 26 KLX_FirstEdit over 23", 9, "spin 26 is laid over edit 23"),
            ("spin 26 KLX_FirstEdit over 24", "+ spin 26 KLX_FirstEdit over 24", 9, "without '+'"),
            ("over 23 balloon", "over 23 width 20 balloon", 8, "no 'width'"),
        ]
        for old, new, line, message in cases:
            with self.subTest(message=message):
                self.assertIn(old, page)
                self.assertRefused(line, message, page.replace(old, new, 1))

    def test_right_puts_the_rest_of_a_row_at_its_end(self):
        page = """
page KLX_IDD_ONE
size 200 60
caption 900 "One"

group - labels 0
    pushbutton 3 - width 40 caption 901 "&Defaults"
    + defbutton 1 - right width 50 caption 902 "OK"
    + pushbutton 2 - width 50 caption 903 "Cancel"
"""
        dialog = self.generate(page)[3]
        # 200 - 7 = 193 is the right margin; the first button keeps its place
        self.assertIn('CONTROL "&Defaults", 3, "Button", 0x50030000, 7, 7, 40, 14', dialog)
        self.assertIn('CONTROL "OK", 1, "Button", 0x50030001, 89, 7, 50, 14', dialog)
        self.assertIn('CONTROL "Cancel", 2, "Button", 0x50030000, 143, 7, 50, 14', dialog)

    def test_a_page_has_one_source_of_rows(self):
        with self.assertRaises(SourceError) as caught:
            self.generate(**{"controls.txt": SOUND["controls.txt"]})
        self.assertIn("controls.txt:2: page KLX_IDD_ONE has its own source", str(caught.exception))

    def test_size_rows_are_unique(self):
        with self.assertRaises(SourceError) as caught:
            self.generate(**{"control_sizes.txt": "2001 108 107\n20 16 14\n"})
        self.assertIn("control 20 has a size row", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
