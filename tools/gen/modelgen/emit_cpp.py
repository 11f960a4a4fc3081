"""model_tables.cpp: the constant tables behind GetModelDescriptor()."""

from .emit_ids import BANNER
from .tables import PAGE_KINDS
from .items import AREAS, CLASSES, STORES


def wide(text):
    return "nullptr" if text is None else "L" + _quote(text)


def narrow(text):
    return _quote(text)


def _quote(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            out.append(f"\\x{ord(ch):04x}\"\"" if ord(ch) <= 0xFFFF else "?")
    return '"' + "".join(out) + '"'


def _array(type_name, name, rows):
    body = ",\n".join(f"    {row}" for row in rows)
    return [f"constexpr std::array<{type_name}, {len(rows)}> {name}{{{{", body, "}};", ""]


def _number_array(name, values):
    lines, current = [], []
    for value in values:
        current.append(str(value))
        if len(current) == 16:
            lines.append(", ".join(current))
            current = []
    if current:
        lines.append(", ".join(current))
    body = ",\n".join(f"    {line}" for line in lines)
    return [f"constexpr std::array<std::int32_t, {len(values)}> {name}{{{{", body, "}};", ""]


def _value_type(item):
    if item.is_bit:
        return f"ValueType::FirstBit + {item.bit}" if item.bit else "ValueType::FirstBit"
    return f"ValueType::{item.value_type}"


def _class_flags(item):
    flags = [f"ItemClass::{CLASSES[name]}" for name in item.classes]
    return " | ".join(flags) if flags else "0"


def _maps(model):
    out = []
    for item, value_map in model.values.maps:
        for side, pairs in (("Portrait", value_map.portrait), ("Landscape", value_map.landscape)):
            if pairs:
                rows = [f"{{{stored:#x}, {value_id}}}" for stored, value_id in pairs]
                out += _array("ValuePair", f"kMap{item.id}{side}", rows)
        landscape = f"kMap{item.id}Landscape" if value_map.landscape else "{}"
        out += [f"constexpr ValueMap kMap{item.id}{{kMap{item.id}Portrait, {landscape}}};", ""]
    return out


def _items(model):
    rows = []
    for item in model.items.items:
        store = f"StoreKind::{STORES[item.store]}" if item.store else "StoreKind::None"
        special = f"SpecialHandling::{item.special}" if item.special else "SpecialHandling::None"
        value_map = f"&kMap{item.id}" if item.map is not None else "nullptr"
        rows.append(
            f"{{{item.id}, {item.symbol}, {item.size}, {_value_type(item)}, Area::{_area(item)}, "
            f"{item.offset}, {store}, {special}, {_class_flags(item)}, {wide(item.section)}, "
            f"{wide(item.value_name)}, {wide(item.key)}, {value_map}}}")
    return _array("ItemRow", "kItems", rows)


def _area(item):
    return AREAS[item.area]


def _extra_record(name, extra):
    """The constants of one control's extra record; the record itself is named `name`."""
    kind, data = extra
    if kind in ("StampItems", "ColourSampleItems"):
        return [f"constexpr ControlExtra {name}{{{kind}{{{{{', '.join(map(str, data))}}}}}}};", ""]
    if kind in ("ComboLock", "ScrollSteps", "JoinedCaption"):
        return [f"constexpr ControlExtra {name}{{{kind}{{{', '.join(map(str, data))}}}}};", ""]
    if kind == "RepeatSteps":
        steps = [f"{{{data[i]}, {data[i + 1]}}}" for i in range(0, len(data), 2)]
        out = _array("RepeatStep", f"{name}Steps", steps)
        return out + [f"constexpr ControlExtra {name}{{RepeatSteps{{{name}Steps}}}};", ""]
    if kind == "SummaryList":
        out = _array("SummaryEntry", f"{name}Entries", [f"{{{a}, {b}, {c}}}" for a, b, c in data])
        return out + [f"constexpr ControlExtra {name}{{SummaryList{{{name}Entries}}}};", ""]
    if kind == "CheckListItems":
        out = _array("ItemId", f"{name}Items", [str(item) for item in data])
        return out + [f"constexpr ControlExtra {name}{{CheckListItems{{{name}Items}}}};", ""]
    out = []
    for index, (_, ids) in enumerate(data):
        out += _array("std::uint16_t", f"{name}Tab{index}", [str(i) for i in ids])
    tabs = [f"{{{title}, {name}Tab{index}}}" for index, (title, _) in enumerate(data)]
    out += _array("TabPage", f"{name}Tabs", tabs)
    return out + [f"constexpr ControlExtra {name}{{TabPages{{{name}Tabs}}}};", ""]


def _controls(model):
    out = []
    for page in model.pages:
        if not page.controls:
            continue
        rows = []
        for c in page.controls:
            extra = getattr(c, "extra", None)
            pointer = "nullptr"
            if extra is not None:
                pointer = f"&kExtra{page.dialog}x{c.id}"
                out += _extra_record(pointer[1:], extra)
            rows.append(f"{{{c.symbol}, {c.id}, {c.type}, {c.help}, {c.text}, {c.lock}, {c.linked}, "
                        f"{c.action}, {c.item}, {pointer}, {c.flags:#x}}}")
        out += _array("ControlRecord", f"kControls{page.dialog}", rows)
    return out


def _pages(model):
    rows = []
    for page in model.pages:
        kind = " | ".join(f"PageKind::{PAGE_KINDS[k]}" for k in page.kinds)
        controls = f"kControls{page.dialog}" if page.controls else "{}"
        rows.append(f"{{{page.dialog}, {page.symbol}, {kind}, {narrow(page.name)}, {page.help}, "
                    f"{controls}, {len(page.controls)}}}")
    return _array("PageRecord", "kPages", rows)


def _builtin_lists(model):
    out, rows, arrays = [], [], {}
    for row in model.builtins:
        if row.values is None:
            continue
        key = tuple(row.values)
        if key not in arrays:
            arrays[key] = f"kBuiltIn{row.item.id}"
            out += _number_array(arrays[key], row.values)
        rows.append(f"{{{row.item.id}, {arrays[key]}}}")
    return out + _array("BuiltInValueList", "kBuiltInValues", rows)


def _model_record(model):
    out = ["constexpr ModelRecord kModel{"]
    for name, kind, value in model.record:
        if kind == "number":
            text = str(value)
        elif kind == "wtext":
            text = wide(value)
        elif kind == "chars":
            text = "{" + ", ".join(f"'{ch}'" for ch in value) + "}"
        else:
            text = f"{{{value[0]}, {value[1]}}}"
        out.append(f"    .{name} = {text},")
    return out + ["};", ""]


def render_tables(model):
    sizes = model.items.area_sizes
    out = [
        BANNER,
        "#include <array>",
        "#include <cstdint>",
        "#include <span>",
        "",
        '#include "kelm/model.h"',
        '#include "kelm/settings_buffer.h"',
        '#include "model/tables/generated_model.h"',
        "",
        "namespace kelm {",
        "",
        "// The area sizes of items.txt are those of the settings buffer.",
        f"static_assert({sizes['document']} == kDevmodeSize);",
        f"static_assert({sizes['printer-config']} == kPrinterConfigSize);",
        f"static_assert({sizes['work-store']} == kWorkStoreSize);",
        "",
        "namespace {",
        "",
    ]
    out += _maps(model)
    out += _items(model)
    symbols = sorted(model.symbols.symbols, key=lambda s: s.number)
    out += _array("SymbolNameRow", "kSymbols", [
        f"{{{s.item.id if s.item else 0}, {s.number}, {narrow(s.name)}}}" for s in symbols])
    out += _array("ValueNameRow", "kValueNames", [
        f"{{{v.item}, {v.option}, {v.value_id}, {v.flag}, {narrow(v.keyword)}, {v.stored:#x}}}"
        for v in model.values.names])
    out += _array("MessageRow", "kMessages", [
        f"{{{m.symbol}, {m.string}, {narrow(m.name)}}}" for m in model.messages])
    out += _controls(model)
    out += _pages(model)
    out += _array("ResolutionRow", "kResolutions", [
        f"{{{r.code}, {r.x}, {r.y}}}" for r in model.resolutions])
    out += _array("LanguageRow", "kLanguages", [
        f"{{{r.index}, {r.primary:#x}, {r.sub}, {r.group}, {wide(r.code)}}}" for r in model.languages])
    out += _builtin_lists(model)
    out += _array("ControlSizeRow", "kControlSizes", [
        f"{{{r.control}, {r.width}, {r.height}}}" for r in model.control_sizes])
    out += _array("PictureControlRow", "kPictures", [
        f"{{{r.picture}, {r.background}, {r.left}, {r.top}, {r.placement:#x}, {r.width}, {r.height}, "
        f"{r.kind}, 0, {r.colour:#08x}}}" for r in model.pictures])
    out += _model_record(model)
    out += [
        "}  // namespace",
        "",
        "constexpr ModelDescriptor kGeneratedModel{",
        "    .items = kItems,",
        "    .pages = kPages,",
        "    .symbols = kSymbols,",
        "    .valueNames = kValueNames,",
        "    .messages = kMessages,",
        "    .model = &kModel,",
        "    .resolutions = kResolutions,",
        "    .languages = kLanguages,",
        "    .builtInValues = kBuiltInValues,",
        "    .controlSizes = kControlSizes,",
        "    .pictures = kPictures,",
        "};",
        "",
        "}  // namespace kelm",
        "",
    ]
    return "\n".join(out)
