"""device_fonts.txt: the device fonts, and their device-font resources (type 258).

A resource, little-endian: u32 its size; u32 the offset of the IFIMETRICS block (592); 52 zero
bytes; 256 u16 widths of the single-byte codes; five u32 offsets of the 8-bit strings (symbol
sets, font name, selection, fourth and fifth string); the IFIMETRICS block; the five strings,
each zero-ended. Offsets count from the resource's start."""

import struct

from modelgen.source import SourceError, Text, expect_count, parse_int, read_lines

from . import ifimetrics

RESERVED_BYTES = 52
SINGLE_BYTE_CODES = 256
STRING_KEYS = ("symbol-sets", "font-name", "selection", "fourth", "fifth")
HEADER_SIZE = 8 + RESERVED_BYTES + 2 * SINGLE_BYTE_CODES + 4 * len(STRING_KEYS)
assert HEADER_SIZE == 592
STYLE_NAME = "Medium"
SIMULATIONS = ("bold", "italic", "bold-italic")
FAMILY_KEYS = {"face", "font-name", "selection", "fourth", "fifth"}
WRITING_KEYS = {"symbol-sets", "face-prefix"}
TEXT_FIELDS = {"achVendId"}


class DeviceFont:
    def __init__(self, number, family, writing):
        self.number = number
        self.family = family
        self.writing = writing

    @property
    def face(self):
        return self.writing["face-prefix"] + self.family["face"]

    def string(self, key):
        return self.writing[key] if key in WRITING_KEYS else self.family[key]


class FontSources:
    def __init__(self):
        self.metrics = {}
        self.simulations = {}
        self.widths = [0] * SINGLE_BYTE_CODES
        self.families = {}
        self.writings = {}
        self.fonts = []


def _field_value(line, name, tokens):
    formats = dict(ifimetrics.FIELDS)
    if name not in formats or name in ifimetrics.COMPUTED:
        line.fail(f"'{name}' is not an IFIMETRICS field a source sets")
    fmt = formats[name]
    if name in TEXT_FIELDS:
        expect_count(line, tokens, 1)
        text = tokens[0].encode("ascii")
        if len(text) != 4:
            line.fail(f"{name} takes 4 characters")
        return text
    count = int(fmt[:-1]) if fmt[:-1] else 1
    expect_count(line, tokens, count)
    values = [parse_int(line, token, name, -0x80000000, 0xFFFFFFFF) for token in tokens]
    return values if count > 1 else values[0]


def _code_range(line, token):
    low, _, high = token.partition("-")
    first = parse_int(line, low, "code", 0, 0xFF)
    return first, parse_int(line, high or low, "code", first, 0xFF)


def _read_block_line(sources, block, line):
    kind, fields = block
    key, values = line.tokens[0], line.tokens[1:]
    if kind == "metrics" or (kind == "family" and key not in FAMILY_KEYS):
        fields[key] = _field_value(line, key, values)
    elif kind in ("family", "writing") and key in (FAMILY_KEYS if kind == "family" else WRITING_KEYS):
        expect_count(line, values, 1)
        if not isinstance(values[0], Text):
            line.fail(f"{key} takes a quoted text")
        fields[key] = str(values[0])
    else:
        line.fail(f"'{key}' does not belong in a {kind} block")


def _read_top_line(sources, line):
    keyword, rest = line.tokens[0], line.tokens[1:]
    if keyword == "metrics":
        return ("metrics", sources.metrics)
    if keyword in ("family", "writing"):
        expect_count(line, rest, 1)
        table = sources.families if keyword == "family" else sources.writings
        table[rest[0]] = {}
        return (keyword, table[rest[0]])
    if keyword == "simulation":
        expect_count(line, rest, 8)
        if rest[0] not in SIMULATIONS or (rest[1], rest[3], rest[5]) != ("weight", "selection", "caret"):
            line.fail("simulation <bold|italic|bold-italic> weight W selection S caret X Y")
        sources.simulations[rest[0]] = {
            "weight": parse_int(line, rest[2], "weight", 0, 1000),
            "selection": parse_int(line, rest[4], "selection", 0, 0xFFFF),
            "caret": [parse_int(line, token, "caret", -1000, 1000) for token in rest[6:8]]}
    elif keyword == "widths":
        width = parse_int(line, rest[0], "width", 0, 0x7FFF) if rest else line.fail("widths W ranges")
        for token in rest[1:]:
            first, last = _code_range(line, token)
            sources.widths[first:last + 1] = [width] * (last - first + 1)
    elif keyword == "font":
        expect_count(line, rest, 3)
        if rest[1] not in sources.families or rest[2] not in sources.writings:
            line.fail(f"font {rest[0]}: unknown family or writing")
        sources.fonts.append(DeviceFont(parse_int(line, rest[0], "font id", 1, 0xFFFF),
                                        sources.families[rest[1]], sources.writings[rest[2]]))
    else:
        line.fail(f"unknown statement '{keyword}'")
    return None


def read_device_fonts(path, display=None):
    sources = FontSources()
    block = None
    for line in read_lines(path, display):
        if line.indented and block is not None:
            _read_block_line(sources, block, line)
        elif line.indented:
            line.fail("an indented line outside a block")
        else:
            block = _read_top_line(sources, line)
    _check(sources, display or path)
    return sources


def _check(sources, where):
    if set(sources.simulations) != set(SIMULATIONS):
        raise SourceError(where, "bold, italic and bold-italic simulations are all needed")
    numbers = [font.number for font in sources.fonts]
    if sorted(numbers) != list(range(1, len(numbers) + 1)):
        raise SourceError(where, "fonts must be numbered 1 to their count, once each")
    for font in sources.fonts:
        fields = {**sources.metrics, **font.family}
        missing = [name for name, _ in ifimetrics.FIELDS
                   if name not in fields and name not in ifimetrics.COMPUTED | ifimetrics.OPTIONAL]
        if missing:
            raise SourceError(where, f"font {font.number} lacks {', '.join(missing)}")
        for key in FAMILY_KEYS | WRITING_KEYS:
            try:
                font.string(key) if key != "face" else font.face
            except KeyError:
                raise SourceError(where, f"font {font.number} lacks '{key}'") from None


def font_fields(sources, font):
    fields = {name: 0 for name in ifimetrics.OPTIONAL}
    fields.update(sources.metrics)
    fields.update({key: value for key, value in font.family.items() if key not in FAMILY_KEYS})
    return fields


def pack_device_font(sources, font, target):
    face = font.face
    # The family is the printer's resident family, which a vertical face shares with the
    # horizontal one; the face itself is the family's second name.
    families = [font.family["face"]] + ([face] if face != font.family["face"] else [])
    names = (STYLE_NAME, face, f"KELM {face} {STYLE_NAME}")
    block = ifimetrics.pack_ifimetrics(font_fields(sources, font), families, names,
                                       [sources.simulations[name] for name in SIMULATIONS], target)
    strings = []
    offsets = []
    position = HEADER_SIZE + len(block)
    for key in STRING_KEYS:
        try:
            text = font.string(key).encode("cp932") + b"\0"
        except UnicodeEncodeError:
            raise SourceError(key, f"font {font.number}: '{key}' is not printer text") from None
        offsets.append(position)
        strings.append(text)
        position += len(text)
    header = struct.pack(f"<II{RESERVED_BYTES}x{SINGLE_BYTE_CODES}H{len(STRING_KEYS)}I",
                         position, HEADER_SIZE, *sources.widths, *offsets)
    return header + block + b"".join(strings)
