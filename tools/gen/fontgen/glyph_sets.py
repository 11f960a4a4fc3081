"""glyph_sets.txt: the glyph sets of the device fonts, and their glyph-set resources (type 260).

A resource, little-endian, laid out as the engine's FD_GLYPHSET of a 32-bit system: u32 the size
without the handle arrays (16 + 8 x runs); u32 accelerator flags (0); u32 glyphs; u32 runs; per
run u16 its first character, u16 its number of characters and u32 0 (the loader points it at the
run's handles); then the u32 handles of all runs, run after run. A handle is the printer's
character code.

Which characters exist, decompose or are named after another come from the Unicode 3.2 database
that every Python carries unchanged, so that the resources do not change with the Python that
builds them."""

import codecs
import struct
from unicodedata import ucd_3_2_0 as UCD

from modelgen.source import SourceError, expect_count, parse_int, read_lines

LEAD_BYTES = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAIL_BYTES = [trail for trail in range(0x40, 0xFD) if trail != 0x7F]
LEFT_OUT = {"Cc", "Co", "Cs", "Cn"}  # controls, private use, surrogates, unassigned
SPACE_CLASSES = {"WS", "B", "S"}  # the bidirectional classes of white space
HEADER_FORMAT = "<4I"
RUN_FORMAT = "<HHI"
MAX_RUN = 0xFFFF


class GlyphSetSource:
    def __init__(self, number, code_page, singles, double_byte, look_alikes, prefer, all_codes):
        self.number = number
        self.code_page = code_page
        self.singles = singles
        self.double_byte = double_byte
        self.look_alikes = look_alikes
        self.prefer = prefer
        self.all_codes = all_codes


def read_glyph_sets(path, display=None):
    sets = []
    for line in read_lines(path, display):
        tokens = line.tokens
        if tokens[0] != "set":
            line.fail(f"unknown statement '{tokens[0]}'")
        expect_count(line, tokens, 4, 8)
        try:
            codecs.lookup(tokens[2])
        except LookupError:
            line.fail(f"unknown code page '{tokens[2]}'")
        low, _, high = tokens[3].partition("-")
        first = parse_int(line, low, "code", 0, 0xFF)
        singles = range(first, parse_int(line, high or low, "code", first, 0xFF) + 1)
        options = tokens[4:]
        prefer = None
        if "prefer" in options:
            at = options.index("prefer")
            if at + 1 >= len(options):
                line.fail("prefer takes a code")
            prefer = parse_int(line, options[at + 1], "preferred code", 0x100, 0xFFFF)
            del options[at:at + 2]
        unknown = set(options) - {"double-byte", "look-alikes", "all-codes"}
        if unknown:
            line.fail(f"unknown option '{sorted(unknown)[0]}'")
        sets.append(GlyphSetSource(parse_int(line, tokens[1], "set id", 1, 0xFFFF), tokens[2], singles,
                                   "double-byte" in options, "look-alikes" in options, prefer,
                                   "all-codes" in options))
    if sorted(s.number for s in sets) != list(range(1, len(sets) + 1)):
        raise SourceError(display or path, "sets must be numbered 1 to their count, once each")
    return sets


def _decoded(source, data):
    try:
        text = data.decode(source.code_page)
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or (not source.all_codes and UCD.category(text) in LEFT_OUT):
        return None
    return text


def _code_of(source, character, codes):
    if source.prefer is not None:
        preferred = [code for code in codes if code >= source.prefer]
        if preferred:
            return min(preferred)
    own = int.from_bytes(character.encode(source.code_page), "big")
    return own if own in codes else min(codes)


def code_page_glyphs(source):
    """Character -> code of every character the code page gives."""
    codes = {}
    for code in source.singles:
        character = _decoded(source, bytes([code]))
        if character is not None:
            codes.setdefault(character, []).append(code)
    if source.double_byte:
        for lead in LEAD_BYTES:
            for trail in TRAIL_BYTES:
                character = _decoded(source, bytes([lead, trail]))
                if character is not None:
                    codes.setdefault(character, []).append(lead << 8 | trail)
    return {character: _code_of(source, character, found) for character, found in codes.items()}


def _without_marks(text):
    return "".join(ch for ch in text if not UCD.category(ch).startswith("M"))


def _is_space(text):
    """Whether `text` is white space only, as str.isspace() but by the fixed database."""
    return bool(text) and all(UCD.category(ch) == "Zs" or UCD.bidirectional(ch) in SPACE_CLASSES
                              for ch in text)


def _base_by_name(character):
    """The character named before " WITH " in the character's name: the letter a letter with a
    stroke, hook or bar is built on."""
    name = UCD.name(character, "")
    if " WITH " not in name:
        return None
    try:
        return UCD.lookup(name.split(" WITH ")[0])
    except KeyError:
        return None


def look_alike(character, glyphs):
    """The character of the set that `character` looks like, or None: its canonical or
    compatibility form; that form without its accents, unless only a space is left (a spacing
    accent does not look like a space); or, for a letter, the letter it is named after."""
    candidates = [UCD.normalize(form, character) for form in ("NFC", "NFKC")]
    for form in ("NFD", "NFKD"):
        bare = _without_marks(UCD.normalize(form, character))
        if not _is_space(bare):
            candidates.append(bare)
    base = _base_by_name(character) if UCD.category(character).startswith("L") else None
    if base is not None:
        candidates += [base, _without_marks(UCD.normalize("NFKD", base))]
    for candidate in candidates:
        if len(candidate) == 1 and candidate in glyphs:
            return candidate
    return None


def build_glyph_set(source):
    """Character -> handle of the set, by character."""
    glyphs = code_page_glyphs(source)
    if source.look_alikes:
        extra = {}
        for value in range(0x80, 0x10000):
            character = chr(value)
            if character in glyphs or UCD.category(character) in LEFT_OUT:
                continue
            like = look_alike(character, glyphs)
            if like is not None:
                extra[character] = glyphs[like]
        glyphs.update(extra)
    return dict(sorted(glyphs.items()))


def runs_of(glyphs):
    """(first character, count) of each stretch of consecutive characters."""
    runs = []
    for character in glyphs:
        value = ord(character)
        if runs and runs[-1][0] + runs[-1][1] == value and runs[-1][1] < MAX_RUN:
            runs[-1][1] += 1
        else:
            runs.append([value, 1])
    return [tuple(run) for run in runs]


def pack_glyph_set(glyphs):
    runs = runs_of(glyphs)
    header = struct.pack(HEADER_FORMAT, 16 + 8 * len(runs), 0, len(glyphs), len(runs))
    table = b"".join(struct.pack(RUN_FORMAT, first, count, 0) for first, count in runs)
    handles = struct.pack(f"<{len(glyphs)}I", *glyphs.values())
    return header + table + handles
