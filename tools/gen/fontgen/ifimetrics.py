"""The engine's IFIMETRICS block of a device font: the structure, its four names and its
simulations, laid out as the target's compiler lays them out.

The fields are those of the structure in order; offsets (PTRDIFF) are 32-bit on both targets.
Only the structure's end differs: x86-64 closes it with a pointer-sized member, so it is 192
bytes there and 184 on i686."""

import struct

# (field, struct format) in the structure's order, little-endian, no padding between them.
FIELDS = [
    ("cjThis", "I"), ("cjIfiExtra", "I"),
    ("dpwszFamilyName", "i"), ("dpwszStyleName", "i"), ("dpwszFaceName", "i"),
    ("dpwszUniqueName", "i"), ("dpFontSim", "i"),
    ("lEmbedId", "i"), ("lItalicAngle", "i"), ("lCharBias", "i"), ("dpCharSets", "i"),
    ("jWinCharSet", "B"), ("jWinPitchAndFamily", "B"), ("usWinWeight", "H"),
    ("flInfo", "I"), ("fsSelection", "H"), ("fsType", "H"),
    ("fwdUnitsPerEm", "h"), ("fwdLowestPPEm", "h"),
    ("fwdWinAscender", "h"), ("fwdWinDescender", "h"),
    ("fwdMacAscender", "h"), ("fwdMacDescender", "h"), ("fwdMacLineGap", "h"),
    ("fwdTypoAscender", "h"), ("fwdTypoDescender", "h"), ("fwdTypoLineGap", "h"),
    ("fwdAveCharWidth", "h"), ("fwdMaxCharInc", "h"), ("fwdCapHeight", "h"), ("fwdXHeight", "h"),
    ("fwdSubscriptXSize", "h"), ("fwdSubscriptYSize", "h"),
    ("fwdSubscriptXOffset", "h"), ("fwdSubscriptYOffset", "h"),
    ("fwdSuperscriptXSize", "h"), ("fwdSuperscriptYSize", "h"),
    ("fwdSuperscriptXOffset", "h"), ("fwdSuperscriptYOffset", "h"),
    ("fwdUnderscoreSize", "h"), ("fwdUnderscorePosition", "h"),
    ("fwdStrikeoutSize", "h"), ("fwdStrikeoutPosition", "h"),
    ("chFirstChar", "B"), ("chLastChar", "B"), ("chDefaultChar", "B"), ("chBreakChar", "B"),
    ("wcFirstChar", "H"), ("wcLastChar", "H"), ("wcDefaultChar", "H"), ("wcBreakChar", "H"),
    ("ptlBaseline", "2i"), ("ptlAspect", "2i"), ("ptlCaret", "2i"), ("rclFontBox", "4i"),
    ("achVendId", "4s"), ("cKerningPairs", "I"), ("ulPanoseCulture", "I"), ("panose", "10B"),
]

# The fields the generator fills itself; a source may not set them.
COMPUTED = {"cjThis", "cjIfiExtra", "dpwszFamilyName", "dpwszStyleName", "dpwszFaceName",
            "dpwszUniqueName", "dpFontSim", "dpCharSets"}

# Fields a source may leave out: 0.
OPTIONAL = {"lEmbedId", "lItalicAngle", "lCharBias"}

TARGETS = {"i686": {"size": 184, "alignment": 4}, "x86_64": {"size": 192, "alignment": 8}}

FONTSIM_FORMAT = "<3i"        # offsets of the bold, italic and bold-italic FONTDIFF from it
FONTDIFF_FORMAT = "<4BHHhh2i"  # reserved x3, panose weight, weight, selection, widths, caret
PAN_WEIGHT_MEDIUM = 6
PAN_WEIGHT_BOLD = 8
BOLD_WEIGHT = 700

FIELD_FORMAT = "<" + "".join(fmt for _, fmt in FIELDS)


def field_offsets():
    """Each field's offset in the structure."""
    offsets = {}
    position = 0
    for name, fmt in FIELDS:
        offsets[name] = position
        position += struct.calcsize("<" + fmt)
    return offsets


def _align(value, alignment):
    return (value + alignment - 1) // alignment * alignment


def _wide(text):
    return text.encode("utf-16-le") + b"\0\0"


def _values(fields):
    values = []
    for name, fmt in FIELDS:
        value = fields[name]
        if isinstance(value, (list, tuple)):
            values.extend(value)
        else:
            values.append(value)
    return values


def _fontdiff(simulation, fields):
    weight = simulation["weight"]
    return struct.pack(FONTDIFF_FORMAT, 0, 0, 0,
                       PAN_WEIGHT_BOLD if weight >= BOLD_WEIGHT else PAN_WEIGHT_MEDIUM,
                       weight, simulation["selection"], fields["fwdAveCharWidth"],
                       fields["fwdMaxCharInc"], *simulation["caret"])


def pack_ifimetrics(fields, families, names, simulations, target):
    """The block: the structure; the family names, each zero-ended and the list closed by an empty
    name, as FM_INFO_FAMILY_EQUIV tells the engine; the style, face and unique names (UTF-16,
    zero-ended); then the FONTSIM and its three FONTDIFFs. cjThis is the whole block, a multiple of
    the structure's alignment. `names` holds style, face and unique name, `simulations` bold,
    italic and bold-italic, in that order."""
    layout = TARGETS[target]
    fields = dict(fields)
    position = layout["size"]
    fields["dpwszFamilyName"] = position
    tail = bytearray(b"".join(_wide(family) for family in families) + b"\0\0")
    for key, name in zip(("dpwszStyleName", "dpwszFaceName", "dpwszUniqueName"), names):
        fields[key] = position + len(tail)
        tail += _wide(name)
    while (position + len(tail)) % 4:
        tail += b"\0"
    fields["dpFontSim"] = position + len(tail)
    simSize = struct.calcsize(FONTSIM_FORMAT)
    diffSize = struct.calcsize(FONTDIFF_FORMAT)
    tail += struct.pack(FONTSIM_FORMAT, *(simSize + i * diffSize for i in range(3)))
    for simulation in simulations:
        tail += _fontdiff(simulation, fields)
    total = _align(position + len(tail), layout["alignment"])
    tail += b"\0" * (total - position - len(tail))
    fields.update(cjThis=total, cjIfiExtra=0, dpCharSets=0)
    head = struct.pack(FIELD_FORMAT, *_values(fields))
    head += b"\0" * (layout["size"] - len(head))
    return head + bytes(tail)
