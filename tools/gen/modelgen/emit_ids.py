"""kelm/model_ids.h: named constants for item ids, symbols, value ids and dialog ids."""

from .source import SourceError

BANNER = "// Generated from driverset/model/ by tools/gen/gen_model.py; edit the sources, not this file."


# Names that the system headers define as macros: such a constant gets a trailing _ so that
# it stays usable where <windows.h> is included.
SYSTEM_MACROS = frozenset("""
    DMRES_DRAFT DMRES_LOW DMRES_MEDIUM DMRES_HIGH
    DMMEDIA_STANDARD DMMEDIA_TRANSPARENCY DMMEDIA_GLOSSY DMMEDIA_USER
    IDC_APPSTARTING IDC_ARROW IDC_CROSS IDC_HAND IDC_HELP IDC_IBEAM IDC_ICON IDC_NO IDC_PERSON
    IDC_PIN IDC_SIZE IDC_SIZEALL IDC_SIZENESW IDC_SIZENS IDC_SIZENWSE IDC_SIZEWE IDC_UPARROW
    IDC_WAIT IDC_STATIC
    IDB_HIST_DISABLED IDB_HIST_HOT IDB_HIST_LARGE_COLOR IDB_HIST_NORMAL IDB_HIST_PRESSED
    IDB_HIST_SMALL_COLOR IDB_STD_LARGE_COLOR IDB_STD_SMALL_COLOR IDB_VIEW_LARGE_COLOR
    IDB_VIEW_SMALL_COLOR
    IDOK IDCANCEL IDABORT IDRETRY IDIGNORE IDYES IDNO IDCLOSE IDHELP IDTRYAGAIN IDCONTINUE
""".split())


def constant_name(name):
    return name + "_" if name in SYSTEM_MACROS else name


def item_constant_name(item):
    if item.key:
        return item.key
    if item.symbol_name:
        return item.symbol_name
    return f"Derived{item.id}"


def _enum(namespace, underlying, entries, comment):
    lines = [f"// {comment}", f"namespace kelm::{namespace} {{", f"enum : {underlying} {{"]
    lines += [f"    {constant_name(name)} = {value}," for name, value in entries]
    lines += ["};", f"}}  // namespace kelm::{namespace}", ""]
    return lines


def _check_unique(entries, what, where):
    seen = {}
    for name, value in entries:
        if name in seen and seen[name] != value:
            raise SourceError(where, f"{what} constant {name} stands for both {seen[name]} and {value}")
        seen[name] = value


def _control_ids(model):
    """Control ids by the name of the symbol that the control's row carries, for each name that
    stands for one control id on every page; a name that several ids share (the number field and
    spin button of one item, a preset name field of each page) names none."""
    ids = {}
    for page in model.pages:
        for control in page.controls:
            symbol = model.symbols.by_number.get(control.symbol)
            if symbol is not None:
                ids.setdefault(symbol.name, set()).add(control.id)
    unique = ((name, next(iter(found))) for name, found in ids.items() if len(found) == 1)
    return sorted(unique, key=lambda e: (e[1], e[0]))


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
        "// keyword, dialog ids by page name and control ids by the symbol of their control rows. A",
        "// name that the system headers define as a macro (DMRES_DRAFT, IDOK, ...) has a trailing _",
        "// here.",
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
    out += _enum("ControlId", "std::uint16_t", _control_ids(model),
                 "Control ids in their dialogs, by the symbol that stands for one id on every page.")
    return "\n".join(out)
