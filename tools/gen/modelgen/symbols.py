"""symbols.txt: the names that description files and dialogs use, each with its number and,
for an option, the item it names.

An item has at most one primary symbol, the one its row carries. Further symbols that name the
item (the controls that edit it) are marked `alias`: they name it in the symbol table only. The
`fallback` lines list the items whose rows keep symbol 0 because the driver gives them fallback
values; such an item may only be named by aliases."""

from .source import check_identifier, expect_count, parse_int

ALIAS = "alias"
FALLBACK = "fallback"


class Symbol:
    def __init__(self, line, number, name, item, alias=False):
        self.line = line
        self.number = number
        self.name = name
        self.item = item  # the Item named, or None
        self.alias = alias  # True: names the item in the symbol table only


class SymbolTable:
    def __init__(self):
        self.symbols = []
        self.by_number = {}
        self.by_name = {}
        self.fallback_items = {}  # item id: the line that lists it

    def add(self, symbol):
        self.symbols.append(symbol)
        self.by_number[symbol.number] = symbol
        self.by_name[symbol.name] = symbol


def resolve_item(line, items, token, symbols=None):
    """An item given by key name, by id or (when a symbol table is given) by symbol name."""
    if token.isdigit():
        item = items.by_id.get(int(token))
        if item is None:
            line.fail(f"no item with id {token}")
        return item
    if token in items.by_key:
        return items.by_key[token]
    if symbols is not None and token in symbols.by_name and symbols.by_name[token].item:
        return symbols.by_name[token].item
    line.fail(f"no item named '{token}'")


def _fallback_items(line, items, token):
    """The items of one token of a fallback line: a key name, an id or a range of ids `a-b`."""
    low, dash, high = token.partition("-")
    if not (dash and low.isdigit() and high.isdigit()):
        return [resolve_item(line, items, token)]
    first, last = int(low), int(high)
    if first > last:
        line.fail(f"the range {token} runs backwards")
    return [resolve_item(line, items, str(item_id)) for item_id in range(first, last + 1)]


def _read_fallbacks(line, items, table):
    if len(line.tokens) < 2:
        line.fail("a fallback line lists at least one item")
    for token in line.tokens[1:]:
        for item in _fallback_items(line, items, token):
            known = table.fallback_items.get(item.id)
            if known is not None:
                line.fail(f"item {item.id} is also listed as a fallback item in {known.where}")
            table.fallback_items[item.id] = line


def _read_symbol(line, items, table):
    expect_count(line, line.tokens, 2, 4)
    number = parse_int(line, line.tokens[0], "symbol number", 1, 0xFFFF)
    name = check_identifier(line, line.tokens[1], "symbol name")
    if number in table.by_number:
        line.fail(f"symbol number {number} is also {table.by_number[number].name}"
                  f" ({table.by_number[number].line.where})")
    if name in table.by_name:
        line.fail(f"symbol {name} is also number {table.by_name[name].number}"
                  f" ({table.by_name[name].line.where})")
    item = resolve_item(line, items, line.tokens[2]) if len(line.tokens) >= 3 else None
    alias = len(line.tokens) == 4
    if alias and line.tokens[3] != ALIAS:
        line.fail(f"expected '{ALIAS}' after the item, found '{line.tokens[3]}'")
    table.add(Symbol(line, number, name, item, alias))


def _name_items(table):
    """Gives each item its primary symbol: one line per item, none for a fallback item."""
    primaries = {}  # item id: symbol
    for symbol in table.symbols:
        if symbol.item is None or symbol.alias:
            continue
        item = symbol.item
        listed = table.fallback_items.get(item.id)
        if listed is not None:
            symbol.line.fail(f"item {item.id} has a driver-side fallback ({listed.where}), so its row"
                             f" keeps symbol 0: mark this line '{ALIAS}'")
        first = primaries.get(item.id)
        if first is not None:
            symbol.line.fail(f"item {item.id} is already named by {first.name} ({first.line.where});"
                             f" mark a further symbol of the item '{ALIAS}'")
        primaries[item.id] = symbol
        item.symbol, item.symbol_name = symbol.number, symbol.name


def read_symbols(lines, items):
    table = SymbolTable()
    for line in lines:
        if line.tokens[0] == FALLBACK:
            _read_fallbacks(line, items, table)
        else:
            _read_symbol(line, items, table)
    _name_items(table)
    return table


def add_declared_symbol(table, line, number, name):
    """Pages and messages are symbols too. A symbol that symbols.txt lacks is added; one it has
    must agree."""
    known = table.by_number.get(number)
    if known is not None:
        if known.name != name:
            line.fail(f"symbol {number} is {known.name} in {known.line.where}, not {name}")
        return
    if name in table.by_name:
        other = table.by_name[name]
        line.fail(f"{name} has number {other.number} in {other.line.where}, not {number}")
    table.add(Symbol(line, number, name, None))
