"""kelm/model_ids.h: named constants for item ids, symbols, value ids and dialog ids."""

from .source import SourceError

BANNER = "// Generated from driverset/model/ by tools/gen/gen_model.py; edit the sources, not this file."


def item_constant_name(item):
    if item.key:
        return item.key
    if item.symbol_name:
        return item.symbol_name
    return f"Derived{item.id}"


def _enum(namespace, underlying, entries, comment):
    lines = [f"// {comment}", f"namespace kelm::{namespace} {{", f"enum : {underlying} {{"]
    lines += [f"    {name} = {value}," for name, value in entries]
    lines += ["};", f"}}  // namespace kelm::{namespace}", ""]
    return lines


def _check_unique(entries, what, where):
    seen = {}
    for name, value in entries:
        if name in seen and seen[name] != value:
            raise SourceError(where, f"{what} constant {name} stands for both {seen[name]} and {value}")
        seen[name] = value


def render_ids(model):
    items = [(item_constant_name(item), item.id) for item in model.items.items]
    _check_unique(items, "item", "items.txt")
    symbols = sorted(((s.name, s.number) for s in model.symbols.symbols), key=lambda e: e[1])
    values = sorted(((k, v[0]) for k, v in model.values.keywords.items()), key=lambda e: (e[1], e[0]))
    dialogs = [(page.name, page.dialog) for page in model.pages]
    out = [
        BANNER,
        "//",
        "// Names for the numbers of the model database: item ids by key name (or by symbol name,",
        "// or Derived<id> for derived items that nothing names), symbol numbers, value ids by value",
        "// keyword and dialog ids by page name.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        '#include "kelm/model.h"',
        "",
    ]
    out += _enum("Item", "ItemId", items, "Item ids.")
    out += _enum("Symbol", "SymbolId", symbols, "Symbol numbers of description files and dialogs.")
    out += _enum("Value", "std::int32_t", values, "Value ids (also the string, picture or radio-button ids).")
    out += _enum("Dialog", "std::uint16_t", dialogs, "Dialog resource ids of the pages.")
    return "\n".join(out)
