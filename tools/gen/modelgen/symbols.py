"""symbols.txt: the names that description files and dialogs use, each with its number and,
for an option, the item it names."""

from .source import check_identifier, expect_count, parse_int


class Symbol:
    def __init__(self, line, number, name, item):
        self.line = line
        self.number = number
        self.name = name
        self.item = item  # the Item named, or None


class SymbolTable:
    def __init__(self):
        self.symbols = []
        self.by_number = {}
        self.by_name = {}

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


def read_symbols(lines, items):
    table = SymbolTable()
    named = {}  # item id: symbol
    for line in lines:
        expect_count(line, line.tokens, 2, 3)
        number = parse_int(line, line.tokens[0], "symbol number", 1, 0xFFFF)
        name = check_identifier(line, line.tokens[1], "symbol name")
        if number in table.by_number:
            line.fail(f"symbol number {number} is also {table.by_number[number].name}"
                      f" ({table.by_number[number].line.where})")
        if name in table.by_name:
            line.fail(f"symbol {name} is also number {table.by_name[name].number}"
                      f" ({table.by_name[name].line.where})")
        item = resolve_item(line, items, line.tokens[2]) if len(line.tokens) == 3 else None
        if item is not None:
            if item.id in named:
                line.fail(f"item {item.id} is already named by {named[item.id].name}"
                          f" ({named[item.id].line.where})")
        symbol = Symbol(line, number, name, item)
        if item is not None:
            named[item.id] = symbol
            item.symbol, item.symbol_name = number, name
        table.add(symbol)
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
