#!/usr/bin/env python3
"""Generates the ini files that the driver set ships for printer set-up from the templates under
driverset/setup/, checked against the model under driverset/model/.

    gen_setup.py --source driverset/setup --model driverset/model --output <package folder>

writes every template, flat, into the output folder. With --check only the templates are read
and checked. Faults are reported as file:line and end the run with
status 1.

A template is ini text: "[section]" lines, "key=value" lines, "#" comment lines and blank lines
(comments and blank lines are not written). "{model:field}" in a value stands for that field of
driverset/model/model.txt. In the sections that hold settings items (the language section of
preset, quality-set and package files, the "FreeSize<n>" and "Stamp<n>" sections of the install
list), every key other than the file's own keys must be an item key name of the model, of the
class the file holds, and its value is checked and written as the item's stored value: a value
keyword of the item, a number within the item's type (for an item with a value map, one of the
map's stored values), or a quoted text that fits the item. The counts of the lists are checked
against their sections and entries, and every file an entry names must be one of the set.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modelgen.model import read_model_sources  # noqa: E402
from modelgen.source import SourceError  # noqa: E402

LANGUAGE = "us"
HEADER_KEYS = ("KstVersion", "KstMachine", "KstLanguage", "KstOSKind")
INSTALL_LIST = "TK2ET172.ini"
INSTALLER_INI = "TKINST.INI"
FREE_SIZE_COUNT = 10  # set-up takes the install list's custom sizes only when there are ten
FREE_SIZE_KEYS = ("wdmFreeSizeName", "wdmFreeSizeWidth", "wdmFreeSizeLength", "wdmFreeSizeTray",
                  "wdmFreeSizeOrient")
# The keys of a stamp that set-up copies, in its order; a stored stamp lacking one is repaired.
STAMP_KEYS = (
    "kdmWmKind", "wdmWmOpaque", "wdmWmUnit", "wdmWmDensity", "wdmWmEffect", "wdmWmPosi",
    "wdmWmPosiTile", "wdmWmPage", "wdmWmStartPage", "wdmWmEndPage", "wdmWmAngle", "kdmWmID",
    "wdmWmFontName", "wdmWmFontPoint", "wdmWmColor", "wdmWmColorR", "wdmWmColorG", "wdmWmColorB",
    "wdmWmFontStyle", "wdmWmFontScale", "wdmWmChar", "wdmWmImage", "wdmWmCharName",
    "wdmWmImageName", "wdmWmFont", "wdmWMPrinterStamp2PlanePrint", "wdmWMFuncSelectOrder",
)
TEXT_STAMP = 1  # kdmWmKind: a text stamp may leave its picture keys empty, a picture stamp its text
IMAGE_STAMP = 2
OPTIONAL_STAMP_KEYS = {TEXT_STAMP: ("wdmWmImage", "wdmWmImageName"),
                       IMAGE_STAMP: ("wdmWmChar", "wdmWmCharName")}
PACKAGE_LISTS = (("NumDeficonfiles", "Deficonfiles", ".ksd"),
                 ("NumDefqualityfiles", "Defqualityfiles", ".ksq"))
NUMBER_RANGES = {"Int8": (-0x80, 0x7F), "Int16": (-0x8000, 0x7FFF), "Int32": (-0x80000000, 0x7FFFFFFF),
                 "UInt8": (0, 0xFF), "UInt16": (0, 0xFFFF), "UInt32": (0, 0xFFFFFFFF)}
TEXT_TYPES = ("AnsiText2", "WideText2")
PUBLIC_HEADER_ITEMS = range(1, 6)  # dmDeviceName to dmDriverExtra never travel in a package


class Entry:
    def __init__(self, where, key, value):
        self.where = where
        self.key = key
        self.value = value


class Section:
    def __init__(self, where, name):
        self.where = where
        self.name = name
        self.entries = []

    def get(self, key):
        for entry in self.entries:
            if entry.key.lower() == key.lower():
                return entry
        return None


class Template:
    def __init__(self, path, display):
        self.path = path
        self.display = display
        self.name = os.path.basename(path)
        self.sections = []

    def section(self, name):
        for section in self.sections:
            if section.name.lower() == name.lower():
                return section
        return None


def fail(where, message):
    raise SourceError(where, message)


def read_template(path, display, record):
    template = Template(path, display)
    with open(path, encoding="ascii") as handle:
        lines = handle.read().splitlines()
    for number, line in enumerate(lines, 1):
        where = f"{display}:{number}"
        if not line.strip() or line.startswith("#"):
            continue
        if line != line.strip():
            fail(where, "no blanks at the start or end of a line")
        if line.startswith("["):
            if not line.endswith("]") or len(line) < 3:
                fail(where, "a section line is [name]")
            name = line[1:-1]
            if template.section(name) is not None:
                fail(where, f"section [{name}] is given twice")
            template.sections.append(Section(where, name))
            continue
        if not template.sections:
            fail(where, "key line before the first section")
        key, equals, value = line.partition("=")
        if not equals or not key:
            fail(where, "a key line is key=value")
        section = template.sections[-1]
        if section.get(key) is not None:
            fail(where, f"key {key} is given twice in [{section.name}]")
        section.entries.append(Entry(where, key, expand_fields(where, value, record)))
    return template


def expand_fields(where, value, record):
    def field(match):
        name = match.group(1)
        if name not in record:
            fail(where, f"model.txt has no field {name}")
        return str(record[name])
    return re.sub(r"\{model:([A-Za-z0-9]+)\}", field, value)


class ItemChecker:
    """Checks the value of an item key and gives the text that stands for it in the file."""

    def __init__(self, model):
        self.items = model.items
        self.keywords = {}  # item id: {keyword: stored value}
        for name in model.values.names:
            if name.item:
                self.keywords.setdefault(name.item, {})[name.keyword] = name.stored

    def item(self, entry):
        item = self.items.by_key.get(entry.key)
        if item is None:
            fail(entry.where, f"{entry.key} is not an item key name of the model")
        return item

    def stored_text(self, entry, item):
        value = entry.value
        if item.value_type in TEXT_TYPES:
            return self._text(entry, item)
        if value.startswith('"'):
            fail(entry.where, f"{entry.key} holds a number, not a text")
        keywords = self.keywords.get(item.id, {})
        if value in keywords:
            return str(self._signed(item, keywords[value]))
        if not re.fullmatch(r"-?[0-9]+", value):
            fail(entry.where, f"{value} is neither a number nor a value keyword of {entry.key}")
        number = int(value)
        low, high = (0, 1) if item.is_bit else NUMBER_RANGES[item.value_type]
        if not low <= number <= high:
            fail(entry.where, f"{number} is outside {low} to {high}, the range of {entry.key}")
        if item.map is not None:
            stored = {self._signed(item, pair[0]) for pair in item.map.portrait + item.map.landscape}
            if number not in stored:
                fail(entry.where, f"{number} is not a stored value of the map of {entry.key}")
        return value

    def _text(self, entry, item):
        value = entry.value
        if len(value) < 2 or not value.startswith('"') or not value.endswith('"'):
            fail(entry.where, f"the text of {entry.key} is written in double quotes")
        text = value[1:-1]
        if '"' in text or any(not " " <= ch <= "~" for ch in text):
            fail(entry.where, "a text holds printable ASCII characters and no double quote")
        room = item.size - 1 if item.value_type == "AnsiText2" else item.size // 2 - 1
        if len(text) > room:
            fail(entry.where, f"{entry.key} holds at most {room} characters")
        return text

    @staticmethod
    def _signed(item, stored):
        if item.is_bit or not item.value_type.startswith("Int"):
            return stored
        bits = 8 * item.size
        stored &= (1 << bits) - 1
        return stored - (1 << bits) if stored >> (bits - 1) else stored


def item_section(checker, section, own_keys, accepts, what):
    """Checks a section of items; gives its lines."""
    lines = []
    for entry in section.entries:
        if entry.key in own_keys:
            lines.append((entry.key, entry.value))
            continue
        item = checker.item(entry)
        if not accepts(item):
            fail(entry.where, f"{entry.key} is not an item of {what}")
        lines.append((entry.key, checker.stored_text(entry, item)))
    return lines


def plain_section(section):
    return [(entry.key, entry.value) for entry in section.entries]


def count_of(section, key):
    entry = section.get(key)
    if entry is None or not re.fullmatch(r"[0-9]+", entry.value):
        fail(section.where, f"[{section.name}] needs {key} as a number")
    return int(entry.value)


def check_exact_keys(section, keys):
    given = [entry.key for entry in section.entries if entry.key != "KstVersion"]
    if given != list(keys):
        fail(section.where, f"[{section.name}] holds exactly these keys in this order: {', '.join(keys)}")


def check_stamp(checker, section):
    check_exact_keys(section, STAMP_KEYS)
    kind = int(checker.stored_text(section.get("kdmWmKind"), checker.items.by_key["kdmWmKind"]))
    for entry in section.entries:
        if entry.value in ("", '""') and entry.key not in OPTIONAL_STAMP_KEYS.get(kind, ()):
            fail(entry.where, f"a stamp of kind {kind} needs a value for {entry.key}")


def numbered_sections(template, stem, count):
    pattern = re.compile(re.escape(stem) + r"([0-9]+)" + LANGUAGE + "$", re.IGNORECASE)
    found = sorted(int(m.group(1)) for m in (pattern.match(s.name) for s in template.sections) if m)
    if found != list(range(count)):
        where = template.section(LANGUAGE).where
        fail(where, f"{count} {stem} sections are counted; sections {stem}0{LANGUAGE} on are numbered {found}")


def render_install_list(checker, template, names):
    language = template.section(LANGUAGE)
    if language is None:
        fail(f"{template.display}:1", f"the install list needs its [{LANGUAGE}] section")
    free_sizes = count_of(language, "FreeSizeCount")
    if free_sizes != FREE_SIZE_COUNT:
        fail(language.where, f"FreeSizeCount must be {FREE_SIZE_COUNT}: set-up ignores any other number")
    numbered_sections(template, "FreeSize", free_sizes)
    numbered_sections(template, "Stamp", count_of(language, "StampCount"))
    package = language.get("DefaultKst")
    if package is not None and (package.value not in names or not package.value.lower().endswith(".ksb")):
        fail(package.where, f"DefaultKst names {package.value}, which is no package of the set")
    free_size_items = {checker.items.by_key[key].id for key in FREE_SIZE_KEYS}
    sections = []
    for section in template.sections:
        if re.fullmatch(r"FreeSize[0-9]+" + LANGUAGE, section.name, re.IGNORECASE):
            check_exact_keys(section, FREE_SIZE_KEYS)
            lines = item_section(checker, section, ("KstVersion",), lambda i: i.id in free_size_items,
                                 "a custom size")
        elif re.fullmatch(r"Stamp[0-9]+" + LANGUAGE, section.name, re.IGNORECASE):
            check_stamp(checker, section)
            lines = item_section(checker, section, ("KstVersion",), lambda i: i.key in STAMP_KEYS, "a stamp")
        else:
            lines = plain_section(section)
        sections.append((section.name, lines))
    return sections


def render_settings_file(checker, template, own_keys, item_class):
    language = template.section(LANGUAGE)
    if language is None or len(template.sections) != 1:
        fail(f"{template.display}:1", f"a settings file of the set holds one section, [{LANGUAGE}]")
    for key in HEADER_KEYS:
        if language.get(key) is None:
            fail(language.where, f"[{LANGUAGE}] needs the header key {key}")
    lines = item_section(checker, language, HEADER_KEYS + own_keys, lambda i: item_class in i.classes,
                         f"the {item_class} class")
    return [(LANGUAGE, lines)]


def render_package(checker, template, names):
    language = template.section(LANGUAGE)
    if language is None:
        fail(f"{template.display}:1", f"a package needs its [{LANGUAGE}] section")
    own = list(HEADER_KEYS)
    for count_key, entry_stem, extension in PACKAGE_LISTS:
        count = count_of(language, count_key)
        own.append(count_key)
        for number in range(1, count + 1):
            entry = language.get(f"{entry_stem}{number}")
            if entry is None:
                fail(language.where, f"{count_key} is {count}, but {entry_stem}{number} is missing")
            if not entry.value.lower().endswith(extension) or entry.value not in names:
                fail(entry.where, f"{entry.value} is no {extension} file of the set")
            own.append(entry.key)
    lines = item_section(checker, language, tuple(own), lambda i: i.id not in PUBLIC_HEADER_ITEMS,
                         "a package")
    return [(section.name, lines if section is language else plain_section(section))
            for section in template.sections]


def check_installer_ini(template, install_list):
    models = install_list.section("Models") if install_list else None
    known = {entry.value for entry in models.entries} if models else set()
    for section in template.sections:
        if section.name not in known:
            fail(section.where, f"[{section.name}] is no model that the install list's [Models] names")


def render(checker, template, names, templates):
    extension = os.path.splitext(template.name)[1].lower()
    if template.name == INSTALL_LIST:
        return render_install_list(checker, template, names)
    if extension == ".ksd":
        return render_settings_file(checker, template, ("setname", "setcomment"), "preset")
    if extension == ".ksq":
        return render_settings_file(checker, template, ("qualityname",), "quality")
    if extension == ".ksb":
        return render_package(checker, template, names)
    if template.name == INSTALLER_INI:
        check_installer_ini(template, templates.get(INSTALL_LIST))
    return [(section.name, plain_section(section)) for section in template.sections]


def ini_text(sections):
    """The sections as the system's profile functions write them (no blank lines), so that a key
    that set-up writes into a shipped file changes nothing else of it."""
    lines = []
    for name, entries in sections:
        lines.append(f"[{name}]\r\n")
        lines.extend(f"{key}={value}\r\n" for key, value in entries)
    return "".join(lines)


def template_paths(source_dir):
    paths = []
    for folder, _, files in os.walk(source_dir):
        paths.extend(os.path.join(folder, name) for name in files if name != "CMakeLists.txt")
    return sorted(paths)


def write_file(path, text):
    with open(path, "wb") as handle:
        handle.write(text.encode("ascii"))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="folder of the set-up templates")
    parser.add_argument("--model", help="folder of the model sources")
    parser.add_argument("--output", help="folder for the generated files")
    parser.add_argument("--check", action="store_true", help="check the templates only")
    args = parser.parse_args(argv)
    paths = template_paths(args.source)
    if not args.model or (not args.check and not args.output):
        parser.error("--model is required, and --output unless --check is given")
    try:
        model = read_model_sources(args.model)
        record = {name: value for name, _, value in model.record}
        names = [os.path.basename(path) for path in paths]
        if len(set(name.lower() for name in names)) != len(names):
            fail(args.source, "two templates would write files of the same name")
        templates = {}
        for path in paths:
            template = read_template(path, os.path.relpath(path), record)
            templates[template.name] = template
        checker = ItemChecker(model)
        outputs = {name: ini_text(render(checker, template, names, templates))
                   for name, template in templates.items()}
    except (SourceError, UnicodeDecodeError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    if not args.check:
        os.makedirs(args.output, exist_ok=True)
        for name, text in outputs.items():
            write_file(os.path.join(args.output, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
