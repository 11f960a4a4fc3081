"""The page sources under driverset/pages/: one file a page (or dialog) with its size, caption and
controls in groups. From them come the dialog templates, the control rows, the symbols of the
controls, the control-size rows and the strings of captions, labels and balloon texts.

A page file, line by line (# starts a comment; attributes may come in any order):

    page NAME                     the page row of pages.txt that this file lays out
    size WIDTH HEIGHT             dialog units; a property page is 252 x 218
    caption ID "Text"             the tab's or dialog's title
    style page | dialog           a child page of a property sheet (default) or a modal dialog
    labels WIDTH                  width of the label column of every row (default 60)

    band                          a strip of the page's full width below the previous one
    column WIDTH | column rest    a column of groups in the band, left to right; rest = the width
                                  left over
    group ID "Title" [labels L] [box ID SYMBOL]
                                  a group box in the column, or `group - [labels L]` a plain block
                                  without box; rows follow, indented. L is `above` (each label
                                  stands above its control) or the width of the label column. A
                                  box with an id and a symbol has a control row bound to that
                                  symbol, so that it is hidden and greyed with its option

Each indented line is one control, and a row of its own unless it begins with `+`, which puts the
control beside the previous one in the same row:

    [+] KIND ID SYMBOL [attributes]

KIND is a control type (CONTROL_KINDS below); SYMBOL is a symbol of symbols.txt, or NAME=NUMBER
to declare the control's own symbol, or - for a control of the template only, which has no control
row (a text, or the system-drawn pushbutton and defbutton of a dialog's OK and Cancel).
Attributes:

    item ITEM             the item the control edits (default: the item its symbol names)
    label ID "Text"       the row's label, in the label column left of the control
    caption ID "Text"     the control's own text (buttons, check boxes, group boxes, texts);
                          a radio button shows the string of its value id without one
    balloon ID "Text"     the balloon text; every control that sets something has one
    lock ID               the lock message; the control keeps LOCK_GAP dialog units free on its left
    help ID               help context id (default: the page's)
    linked ID  action N   the linked control and the action code of the control row
    flags NAME|NAME       ControlFlag names (or numbers)
    width N  height N     the control's size in dialog units (default: the cell it stands in)
    indent N              dialog units left free before the control in its cell
    over ID               the control takes the place of the earlier control ID instead of a cell
                          of its own: the two are alternatives that the rules show one at a time
                          (a row of its own, without label or `+`)
    right                 the control and those after it in its row stand at the row's right end
                          (a dialog's OK and Cancel)
    drop N                the height of a combo box's list (default 120)
    multiline             an edit of several lines
    password              an edit that hides what is typed
    readonly              an edit that only shows its text
    multiselect           a list in which several rows can be chosen
    size W H              the size row that the sheet gives the control (pictures of its entries)
    extra KIND ...        the control's extra record; takes the rest of the line:
                          stamp ITEM x14 | combo-lock SWITCH PICTURE | scroll LINE PAGE THUMB |
                          repeat CONTROL STEP ... | colour ITEM x6 | caption ID ID [SEPARATOR] |
                          checklist ITEM ... | tabs TITLE:ID,ID,... ... |
                          summary LABEL:CONDITION:VALUE ... (string id and two symbols, - for none)
    ... TOKENS            an indented line that begins with `...` carries on the extra record of
                          the control above it
"""

import os

from .source import SourceError, Text, check_identifier, parse_int, read_lines
from .symbols import add_declared_symbol, resolve_item
from .values import add_string

U16 = 0xFFFF

# Control kinds: (type number, default row height). The type numbers are the rows of the
# control-type table of the user interface.
CONTROL_KINDS = {
    "text": (1, 8),
    "picture": (2, 40),
    "icon": (3, 20),
    "groupbox": (4, 40),
    "button": (21, 14),
    "check": (22, 10),
    "spin": (23, 14),
    "captionbutton": (24, 28),
    "radio": (41, 10),
    "list": (42, 40),
    "combo": (43, 14),
    "picturelist": (47, 40),
    "drawcombo": (48, 14),
    "checklist": (49, 40),
    "presetlist": (50, 40),
    "edit": (61, 14),
    "edit2": (62, 14),
    "number": (63, 14),
    "freespin": (81, 14),
    "slider": (82, 10),
    "picturescroll": (84, 10),
    "trackbar": (85, 14),
    "tabs": (104, 40),
    "tree": (105, 40),
    # A report-style list view of owner-drawn rows, filled by its page's own code; the model gives
    # it the tree-view type, whose handlers leave a list view alone.
    "listview": (105, 40),
    # Controls of the template alone, drawn by the system: a dialog's OK, Cancel and the like, and
    # the column titles over a list whose rows draw columns (the list's page code fills them).
    "pushbutton": (0, 14),
    "defbutton": (0, 14),
    "header": (0, 10),
}
TEMPLATE_ONLY_KINDS = ("pushbutton", "defbutton", "header")

CENTRED_KINDS = ("check", "radio", "text")

# Types that only show: texts, pictures, icons, group boxes and tabs. Every other control sets
# something and so has a balloon text.
SHOWING_TYPES = (1, 2, 3, 4, 5, 6, 44, 46, 64, 65, 83, 101, 102, 104)

CONTROL_FLAGS = {
    "ReinitStapleTypes": 0x10000,
    "ReinitPunchTypes": 0x20000,
    "ReinitPrintTypes": 0x100000,
    "ReinitFoldTypes": 0x1000000,
    "NoArrowKeySteps": 0x200000,
    "FilePathEdit": 0x400000,
    "KeepsBlanks": 0x800000,
    "SavePresetButton": 0x2000000,
    "KeepsListOnRuleChange": 0x4000000,
    "LayoutPictureList": 0x8000000,
    "HiddenFunctions": 0x20000000,
    "DisplayUnits": 0x80000000,
}

# The grid, in dialog units.
MARGIN = 7  # around the page
COLUMN_GAP = 6
GROUP_GAP = 4  # between groups of a column
GROUP_PAD_X = 6
GROUP_PAD_TOP = 11  # below a group box's top edge, past its title
GROUP_PAD_BOTTOM = 5
ROW_GAP = 3
CELL_GAP = 4
LABEL_GAP = 4  # between a label's column and its control
LOCK_GAP = 14  # at least 20 pixels for the lock picture left of a lockable control
TEXT_HEIGHT = 8
DEFAULT_LABELS = 60
DEFAULT_DROP = 120


class PageSource:
    def __init__(self, path):
        self.path = path
        self.page = None
        self.size = None
        self.caption = None
        self.style = "page"
        self.labels = DEFAULT_LABELS
        self.bands = []  # Band
        self.controls = []  # every Control in file order
        self.texts = []  # template-only texts: labels and group titles, (Placed)


class Band:
    def __init__(self, line):
        self.line = line
        self.columns = []


class Column:
    def __init__(self, line, width):
        self.line = line
        self.width = width  # None: what is left
        self.groups = []


class Group:
    def __init__(self, line, string, title, labels):
        self.line = line
        self.string = string
        self.title = title  # None: no box
        self.labels = labels  # "above", a width, or None for the page's
        self.rows = []  # each a list of Control
        self.box = None  # the Control of a box with a control row


class Control:
    def __init__(self, line, kind, control_id, symbol):
        self.line = line
        self.kind = kind
        self.type = CONTROL_KINDS[kind][0]
        self.id = control_id
        self.symbol_token = symbol
        self.attributes = {}
        self.rect = None  # (x, y, width, height) once placed
        self.label_rect = None


def _text_pair(line, tokens, index, what):
    if index + 1 >= len(tokens) or not isinstance(tokens[index + 1], Text):
        line.fail(f"{what} takes a string id and a quoted text")
    return parse_int(line, tokens[index], f"{what} string id", 1, U16), str(tokens[index + 1])


# Attribute name: number of arguments (None: the rest of the line).
ATTRIBUTES = {
    "item": 1, "label": 2, "caption": 2, "balloon": 2, "lock": 1, "help": 1, "linked": 1,
    "action": 1, "flags": 1, "width": 1, "height": 1, "indent": 1, "drop": 1, "over": 1, "multiline": 0,
    "password": 0, "readonly": 0, "multiselect": 0, "right": 0, "size": 2, "extra": None,
}
TEXT_ATTRIBUTES = ("label", "caption", "balloon")


def _read_control(line, tokens):
    if len(tokens) < 3:
        line.fail("a control line reads KIND ID SYMBOL [attributes]")
    kind = tokens[0]
    if kind not in CONTROL_KINDS:
        line.fail(f"unknown control kind '{kind}' (one of {', '.join(CONTROL_KINDS)})")
    control = Control(line, kind, parse_int(line, tokens[1], "control id", 1, U16), tokens[2])
    index = 3
    while index < len(tokens):
        name = tokens[index]
        if name not in ATTRIBUTES or isinstance(name, Text):
            line.fail(f"unknown attribute '{name}' (one of {', '.join(ATTRIBUTES)})")
        if name in control.attributes:
            line.fail(f"attribute {name} is given twice")
        count = ATTRIBUTES[name]
        if count is None:
            control.attributes[name] = tokens[index + 1:]
            break
        if index + count > len(tokens) - 1:
            line.fail(f"attribute {name} takes {count} value(s)")
        if name in TEXT_ATTRIBUTES:
            control.attributes[name] = _text_pair(line, tokens, index + 1, name)
        else:
            control.attributes[name] = tokens[index + 1:index + 1 + count]
            for token in control.attributes[name]:
                if isinstance(token, Text):
                    line.fail(f"attribute {name} takes no quoted text")
        index += 1 + count
    return control


def read_page_source(path, display):
    source = PageSource(display)
    group = None
    for line in read_lines(path, display):
        tokens = line.tokens
        if line.indented:
            if group is None:
                line.fail("a control line belongs to a group")
            if tokens[0] == "...":
                _continue_extra(source, line, tokens[1:])
                continue
            beside = tokens[0] == "+"
            control = _read_control(line, tokens[1:] if beside else tokens)
            if "over" in control.attributes:
                _check_stand_in(control, beside)
            elif beside:
                if not group.rows:
                    line.fail("'+' puts a control beside another, but the group has no row yet")
                group.rows[-1].append(control)
            else:
                group.rows.append([control])
            source.controls.append(control)
            continue
        group = _read_header(source, line, tokens, group)
    for what, value in (("page", source.page), ("size", source.size), ("caption", source.caption)):
        if value is None:
            raise SourceError(display, f"the page source has no '{what}' line")
    return source


LAYOUT_ATTRIBUTES = ("label", "width", "height", "indent")


def _check_stand_in(control, beside):
    """A control laid over another has no cell, so nothing that shapes a cell."""
    if beside:
        control.line.fail("a control laid over another stands on a line of its own, without '+'")
    for name in LAYOUT_ATTRIBUTES:
        if name in control.attributes:
            control.line.fail(f"a control laid over another takes its place and size: no '{name}'")


def _place_stand_ins(source):
    placed = {}
    for control in source.controls:
        over = control.attributes.get("over")
        if over is None:
            if control.rect is not None:
                placed.setdefault(control.id, control)
            continue
        target = placed.get(parse_int(control.line, over[0], "over", 1, U16))
        if target is None:
            control.line.fail(f"'over {over[0]}' names no control placed above it on this page")
        if target.kind != control.kind:
            control.line.fail(f"{control.kind} {control.id} is laid over {target.kind} {target.id}: alternatives are of one kind")
        control.rect = target.rect


def _continue_extra(source, line, tokens):
    if not source.controls or "extra" not in source.controls[-1].attributes:
        line.fail("'...' carries on an extra record, but the control above has none")
    if any(isinstance(token, Text) for token in tokens):
        line.fail("an extra record takes no quoted text")
    source.controls[-1].attributes["extra"] += tokens


def _read_header(source, line, tokens, group):
    word = tokens[0]
    if word == "page":
        _count(line, tokens, 2)
        source.page = check_identifier(line, tokens[1], "page name")
    elif word == "size":
        _count(line, tokens, 3)
        source.size = (parse_int(line, tokens[1], "width", 40, 1000),
                       parse_int(line, tokens[2], "height", 20, 1000))
    elif word == "caption":
        _count(line, tokens, 3)
        source.caption = _text_pair(line, tokens, 1, "caption")
        source.caption_line = line
    elif word == "style":
        _count(line, tokens, 2)
        if tokens[1] not in ("page", "dialog"):
            line.fail("style is page or dialog")
        source.style = tokens[1]
    elif word == "labels":
        _count(line, tokens, 2)
        source.labels = parse_int(line, tokens[1], "label width", 0, 500)
    elif word == "band":
        _count(line, tokens, 1)
        source.bands.append(Band(line))
        return None
    elif word == "column":
        _count(line, tokens, 2)
        width = None if tokens[1] == "rest" else parse_int(line, tokens[1], "column width", 10, 1000)
        _band(source, line).columns.append(Column(line, width))
        return None
    elif word == "group":
        return _read_group(source, line, tokens)
    else:
        line.fail(f"unknown line '{word}' (page, size, caption, style, labels, band, column, group;"
                  " controls are indented)")
    return group


def groups(source):
    """The groups of a page in layout order."""
    return [group for band in source.bands for column in band.columns for group in column.groups]


def _read_group(source, line, tokens):
    band = _band(source, line)
    if not band.columns:
        band.columns.append(Column(line, None))
    boxed = tokens[1:2] != ["-"]
    if boxed and len(tokens) < 3:
        line.fail("a group line reads group ID \"Title\" or group -")
    string, title = _text_pair(line, tokens, 1, "group") if boxed else (None, None)
    rest = tokens[3:] if boxed else tokens[2:]
    group = Group(line, string, title, None)
    while rest:
        if rest[0] == "labels" and len(rest) >= 2:
            group.labels = "above" if rest[1] == "above" else parse_int(line, rest[1], "label width", 0, 500)
            rest = rest[2:]
        elif rest[0] == "box" and len(rest) >= 3 and boxed:
            # The box has a control row of its own, bound to the switch of what it holds, so that
            # it is hidden and greyed with that switch.
            group.box = Control(line, "groupbox", parse_int(line, rest[1], "group box id", 1, U16), rest[2])
            source.controls.append(group.box)
            rest = rest[3:]
        else:
            line.fail("a group line ends with 'labels above' or 'labels WIDTH', and a boxed one may have"
                      " 'box ID SYMBOL'")
    band.columns[-1].groups.append(group)
    return group


def _band(source, line):
    if not source.bands:
        source.bands.append(Band(line))
    return source.bands[-1]


def _count(line, tokens, count):
    if len(tokens) != count:
        line.fail(f"'{tokens[0]}' takes {count - 1} value(s)")


# --- Placing --------------------------------------------------------------------------------

def _number(control, name, default, low=0, high=1000):
    tokens = control.attributes.get(name)
    if tokens is None:
        return default
    return parse_int(control.line, tokens[0], name, low, high)


def _control_height(control):
    return _number(control, "height", CONTROL_KINDS[control.kind][1], 1)


def _place_row(source, group, row, x, y, width, lock_gutter):
    """Places one row; gives its height."""
    above = group.labels == "above"
    label_width = source.labels if group.labels is None or above else group.labels
    first = row[0]
    for control in row[1:]:
        if "label" in control.attributes and not above:
            control.line.fail("only the first control of a row has a label (or the group has labels above)")
    labelled = any("label" in c.attributes for c in row)
    top = y + (TEXT_HEIGHT + 1 if above and labelled else 0)
    height = max(_control_height(c) for c in row)
    cells_x = x
    if "label" in first.attributes and not above:
        label_y = top + max(0, (min(height, 14) - TEXT_HEIGHT + 1) // 2)
        first.label_rect = (x, label_y, label_width, TEXT_HEIGHT)
        cells_x = x + label_width + LABEL_GAP
    # The first cell of every row of a group with lockable controls keeps the lock's gap, so that
    # the rows stay aligned, unless it only shows (a picture takes the whole width); a later cell
    # keeps it when its own control is lockable.
    def gutter_of(index, control):
        aligned = lock_gutter and index == 0 and control.type not in SHOWING_TYPES
        return LOCK_GAP if aligned or "lock" in control.attributes else 0

    gutters = [gutter_of(index, control) for index, control in enumerate(row)]
    cells_width = x + width - cells_x
    fixed = sum(_number(c, "width", 0, 1) + _number(c, "indent", 0) for c in row) + sum(gutters)
    free = [c for c in row if "width" not in c.attributes]
    gaps = CELL_GAP * (len(row) - 1)
    share = (cells_width - fixed - gaps) // len(free) if free else 0
    if free and share < 8:
        first.line.fail(f"the row is {cells_width} dialog units wide, too narrow for its controls")
    cx = cells_x
    for control, gutter in zip(row, gutters):
        cx += _number(control, "indent", 0) + gutter
        control_width = _number(control, "width", share, 1)
        control_height = _control_height(control)
        # Check boxes, radio buttons and texts stand centred beside taller controls.
        offset = (height - control_height) // 2 if control.kind in CENTRED_KINDS else 0
        control.rect = (cx, top + offset, control_width, control_height)
        if above and "label" in control.attributes:
            control.label_rect = (cx, y, control_width, TEXT_HEIGHT)
        cx += control_width + CELL_GAP
    if cx - CELL_GAP > x + width:
        first.line.fail(f"the row's controls run {cx - CELL_GAP - x - width} dialog units past the group")
    _push_right(row, x + width - (cx - CELL_GAP))
    return top - y + height


def _push_right(row, leftover):
    """Moves the first control marked `right`, and every control after it, by what the row leaves
    free at its end."""
    pushed = False
    for control in row:
        pushed = pushed or "right" in control.attributes
        if pushed:
            cx, cy, cw, ch = control.rect
            control.rect = (cx + leftover, cy, cw, ch)
            if control.label_rect is not None:
                lx, ly, lw, lh = control.label_rect
                control.label_rect = (lx + leftover, ly, lw, lh)


def _place_group(source, group, x, y, width):
    boxed = group.title is not None
    inner_x = x + (GROUP_PAD_X if boxed else 0)
    inner_width = width - (2 * GROUP_PAD_X if boxed else 0)
    lock_gutter = any("lock" in c.attributes for row in group.rows for c in row)
    foot = source.size[1] - MARGIN
    cy = y + (GROUP_PAD_TOP if boxed else 0)
    for index, row in enumerate(group.rows):
        # Column titles sit on their list.
        if index and group.rows[index - 1][0].kind != "header":
            cy += ROW_GAP
        cy += _place_row(source, group, row, inner_x, cy, inner_width, lock_gutter)
        if cy > foot:
            row[0].line.fail(f"the row runs {cy - foot} dialog units past the page's foot")
    height = cy - y + (GROUP_PAD_BOTTOM if boxed else 0)
    if y + height > foot:
        group.line.fail(f"the group runs {y + height - foot} dialog units past the page's foot")
    group.rect = (x, y, width, height) if boxed else None
    if group.box is not None:
        group.box.rect = group.rect
    return height


def _place_band(source, band, top):
    page_width = source.size[0]
    content = page_width - 2 * MARGIN
    fixed = sum(c.width for c in band.columns if c.width is not None)
    rest = [c for c in band.columns if c.width is None]
    gaps = COLUMN_GAP * (len(band.columns) - 1)
    if len(rest) > 1:
        rest[1].line.fail("only one column of a band takes the rest of the width")
    x, bottom = MARGIN, top
    for column in band.columns:
        width = column.width if column.width is not None else content - fixed - gaps
        if width < 10:
            column.line.fail(f"the column is {width} dialog units wide")
        y = top
        for index, group in enumerate(column.groups):
            if index:
                y += GROUP_GAP
            y += _place_group(source, group, x, y, width)
        column.bottom = y
        bottom = max(bottom, y)
        x += width + COLUMN_GAP
    if x - COLUMN_GAP > page_width - MARGIN:
        band.columns[-1].line.fail("the columns run past the page's right edge")
    return bottom


def place_page(source):
    """Gives every control, label and group box its rectangle; faults when anything leaves the
    page."""
    y = MARGIN
    for index, band in enumerate(source.bands):
        if index:
            y += GROUP_GAP
        y = _place_band(source, band, y)
        if y > source.size[1] - MARGIN:
            past = y - (source.size[1] - MARGIN)
            band.line.fail(f"the page's content runs {past} dialog units past its foot")
    _place_stand_ins(source)


# --- Taking the page into the model ---------------------------------------------------------

def _symbol(model, control, page):
    token = control.symbol_token
    if token == "-":
        return None
    if control.kind in TEMPLATE_ONLY_KINDS:
        control.line.fail(f"a {control.kind} has no control row: its symbol is -")
    name, equals, number = token.partition("=")
    check_identifier(control.line, name, "control symbol")
    if equals:
        number = parse_int(control.line, number, "symbol number", 1, U16)
        add_declared_symbol(model.symbols, control.line, number, name)
        if "item" in control.attributes and model.symbols.by_number[number].item is None:
            # The control's own symbol names the item it edits, as the binding finds the item
            # by the symbol; it stays an alias, the item keeps its primary symbol.
            symbol = model.symbols.by_number[number]
            item = control.attributes["item"][0]
            symbol.item = resolve_item(control.line, model.items, item, model.symbols)
            symbol.alias = True
    symbol = model.symbols.by_name.get(name)
    if symbol is None:
        control.line.fail(f"control symbol {name} is not in symbols.txt (declare it as {name}=NUMBER)")
    return symbol


def _flags(control):
    tokens = control.attributes.get("flags")
    if tokens is None:
        return 0
    flags = 0
    for part in tokens[0].split("|"):
        if part in CONTROL_FLAGS:
            flags |= CONTROL_FLAGS[part]
        else:
            flags |= parse_int(control.line, part, "flag", 0, 0xFFFFFFFF)
    return flags


def _item_ids(model, control, tokens, count, what):
    if len(tokens) != count:
        control.line.fail(f"extra {what} takes {count} items")
    return [resolve_item(control.line, model.items, token, model.symbols).id for token in tokens]


def _numbers(control, tokens, count, what):
    if len(tokens) != count:
        control.line.fail(f"extra {what} takes {count} numbers")
    return [parse_int(control.line, token, what, -0x8000, 0xFFFFFFFF) for token in tokens]


def _extra(model, control):
    tokens = control.attributes.get("extra")
    if tokens is None:
        return None
    if not tokens:
        control.line.fail("extra takes a kind")
    kind, args = tokens[0], tokens[1:]
    if kind == "stamp":
        return ("StampItems", _item_ids(model, control, args, 14, kind))
    if kind == "colour":
        return ("ColourSampleItems", _item_ids(model, control, args, 6, kind))
    if kind == "combo-lock":
        return ("ComboLock", _numbers(control, args, 2, kind))
    if kind == "scroll":
        return ("ScrollSteps", _numbers(control, args, 3, kind))
    if kind == "caption":
        return ("JoinedCaption", _numbers(control, args, len(args) if len(args) == 3 else 2, kind))
    if kind == "checklist":
        if not args:
            control.line.fail("extra checklist takes the item of each value")
        items = [resolve_item(control.line, model.items, token, model.symbols).id for token in args]
        return ("CheckListItems", items)
    if kind == "repeat":
        if not args or len(args) % 2:
            control.line.fail("extra repeat takes pairs of control id and step")
        return ("RepeatSteps", _numbers(control, args, len(args), kind))
    if kind == "tabs":
        tabs = []
        for token in args:
            title, colon, ids = token.partition(":")
            if not colon:
                control.line.fail("a tab reads TITLE:ID,ID,...")
            tabs.append((parse_int(control.line, title, "tab title", 1, U16),
                         [parse_int(control.line, i, "control id", 1, U16) for i in ids.split(",") if i]))
        if not tabs:
            control.line.fail("extra tabs takes at least one tab")
        return ("TabPages", tabs)
    if kind == "summary":
        return ("SummaryList", _summary_entries(model, control, args))
    control.line.fail(f"unknown extra kind '{kind}' (stamp colour combo-lock scroll caption repeat checklist"
                      " tabs summary)")


def _summary_symbol(model, control, token):
    if token == "-":
        return 0
    symbol = model.symbols.by_name.get(token)
    if symbol is None:
        control.line.fail(f"no symbol named {token} in symbols.txt")
    return symbol.number


def _summary_entries(model, control, args):
    entries = []
    for token in args:
        parts = token.split(":")
        if len(parts) != 3:
            control.line.fail("a summary entry reads LABEL:CONDITION:VALUE")
        label = parse_int(control.line, parts[0], "summary label", 1, U16)
        if label not in model.values.strings:
            control.line.fail(f"the summary label {label} has no text")
        condition, value = (_summary_symbol(model, control, part) for part in parts[1:])
        entries.append((label, condition, value))
    if not entries:
        control.line.fail("extra summary takes at least one entry")
    return entries


def _take_strings(model, control):
    for name in TEXT_ATTRIBUTES:
        if name in control.attributes:
            string_id, text = control.attributes[name]
            add_string(model.values, control.line, string_id, text)


def _access_key(text):
    """The letter after a single & of a caption, or None."""
    index = text.replace("&&", "\0\0").find("&")
    return text[index + 1].lower() if 0 <= index < len(text) - 1 else None


def _check_access_keys(source):
    """Every access key of a page leads to one control."""
    seen = {}
    texts = [(g.line, g.title) for g in groups(source) if g.title is not None]
    for control in source.controls:
        texts += [(control.line, control.attributes[name][1]) for name in ("label", "caption")
                  if name in control.attributes]
    for line, text in texts:
        key = _access_key(text)
        if key is None:
            continue
        if key in seen:
            other_line, other = seen[key]
            line.fail(f"access key '{key}' of \"{text}\" is also that of \"{other}\" ({other_line.where})")
        seen[key] = (line, text)


def take_page(model, source):
    """Adds the page's symbols, strings, control rows and size rows to the model."""
    _check_access_keys(source)
    pages = {page.name: page for page in model.pages}
    page = pages.get(source.page)
    if page is None:
        raise SourceError(source.path, f"no page named {source.page} in pages.txt")
    if page.controls:
        page.controls[0].line.fail(f"page {page.name} has its own source {source.path}; its rows move there")
    page.source = source
    add_string(model.values, source.caption_line, *source.caption)
    for group in groups(source):
        if group.title is not None:
            add_string(model.values, group.line, group.string, group.title)
    ids = {}
    for control in source.controls:
        if control.id in ids and control.symbol_token != "-":
            control.line.fail(f"control id {control.id} is also given in {ids[control.id].where}")
        _take_strings(model, control)
        symbol = _symbol(model, control, page)
        if symbol is None:
            continue
        ids[control.id] = control.line
        item = 0
        if "item" in control.attributes:
            item = resolve_item(control.line, model.items, control.attributes["item"][0], model.symbols).id
        elif symbol.item is not None:
            item = symbol.item.id
        lock = _number(control, "lock", 0, 0, U16)
        if lock and lock not in model.values.strings:
            control.line.fail(f"the lock message {lock} has no text in strings.txt")
        balloon = control.attributes.get("balloon", (0, None))[0]
        if balloon == 0 and control.type not in SHOWING_TYPES:
            control.line.fail("a control that sets something has a balloon text")
        page.controls.append(_Row(
            control.line, symbol=symbol.number, id=control.id, type=control.type,
            help=_number(control, "help", page.help & U16, 0, U16), text=balloon, lock=lock,
            linked=_number(control, "linked", 0, 0, U16), reserved=0,
            action=_number(control, "action", 0, -0x8000, 0x7FFF), item=item,
            flags=_flags(control), extra=_extra(model, control)))
        if "size" in control.attributes:
            width, height = (parse_int(control.line, t, "size", 0, U16) for t in control.attributes["size"])
            model.control_sizes.append(_Row(control.line, control=control.id, width=width, height=height))


class _Row:
    def __init__(self, line, **fields):
        self.line = line
        self.__dict__.update(fields)


def read_page_sources(folder, model, display_folder):
    """Every *.page file of the folder, in name order; a missing folder has none."""
    if not os.path.isdir(folder):
        return []
    sources = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".page"):
            continue
        source = read_page_source(os.path.join(folder, name), f"{display_folder}/{name}")
        place_page(source)
        take_page(model, source)
        sources.append(source)
    model.control_sizes.sort(key=lambda row: row.control)
    seen = {}
    for row in model.control_sizes:
        if row.control in seen:
            row.line.fail(f"control {row.control} has a size row in {seen[row.control].where} too")
        seen[row.control] = row.line
    return sources
