"""dialogs.rc: the dialog templates of the language resources, from the page sources.

Every control is a CONTROL statement with its class and style written as numbers, so that the
script needs no system header. The order of the statements is the tab order: columns left to
right, groups top to bottom, rows top to bottom and left to right, a label just before its
control (so that its access key moves to that control)."""

from .emit_ids import BANNER
from .emit_rc import rc_quote
from .page_sources import DEFAULT_DROP, groups

WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_DISABLED = 0x08000000
WS_CAPTION = 0x00C00000
WS_BORDER = 0x00800000
WS_SYSMENU = 0x00080000
WS_POPUP = 0x80000000
WS_VSCROLL = 0x00200000
WS_GROUP = 0x00020000
WS_TABSTOP = 0x00010000
DS_MODALFRAME = 0x80
DS_SETFONT = 0x40
DS_FIXEDSYS = 0x08
DS_3DLOOK = 0x04
DS_CONTROL = 0x400
DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS
WS_EX_CLIENTEDGE = 0x200

SS_LEFT = 0x0
SS_NOTIFY = 0x100
SS_NOPREFIX = 0x80
BS_PUSHBUTTON = 0x0
BS_DEFPUSHBUTTON = 0x1
BS_AUTOCHECKBOX = 0x3
BS_GROUPBOX = 0x7
BS_AUTORADIOBUTTON = 0x9
BS_OWNERDRAW = 0xB
BS_MULTILINE = 0x2000
LBS_NOTIFY = 0x1
LBS_OWNERDRAWFIXED = 0x10
LBS_HASSTRINGS = 0x40
LBS_NOINTEGRALHEIGHT = 0x100
LBS_EXTENDEDSEL = 0x800
CBS_DROPDOWNLIST = 0x3
CBS_OWNERDRAWFIXED = 0x10
CBS_HASSTRINGS = 0x200
ES_MULTILINE = 0x4
ES_AUTOVSCROLL = 0x40
ES_AUTOHSCROLL = 0x80
ES_PASSWORD = 0x20
ES_READONLY = 0x800
ES_WANTRETURN = 0x1000
SBS_HORZ = 0x0
SBS_VERT = 0x1
TBS_AUTOTICKS = 0x1
TVS_HASBUTTONS = 0x1
TVS_HASLINES = 0x2
TVS_LINESATROOT = 0x4
LVS_REPORT = 0x1
LVS_SINGLESEL = 0x4
LVS_SHOWSELALWAYS = 0x8
LVS_OWNERDRAWFIXED = 0x400

LIST_STYLE = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP
OWNER_LIST_STYLE = LIST_STYLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS
EDIT_STYLE = ES_AUTOHSCROLL | WS_TABSTOP

# Control type: (window class, style, extended style). Lists and combos are never sorted; the
# owner-drawn kinds keep their strings; spins are vertical scroll bars.
TYPE_CLASSES = {
    1: ("Static", SS_LEFT, 0),
    2: ("Static", SS_NOTIFY, 0),
    3: ("Static", SS_NOTIFY, 0),
    4: ("Button", BS_GROUPBOX, 0),
    5: ("Static", SS_LEFT, 0),
    6: ("Static", SS_LEFT, 0),
    21: ("Button", BS_OWNERDRAW | WS_TABSTOP, 0),
    22: ("Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0),
    23: ("ScrollBar", SBS_VERT, 0),
    24: ("Button", BS_OWNERDRAW | WS_TABSTOP, 0),
    41: ("Button", BS_AUTORADIOBUTTON, 0),
    42: ("ListBox", LIST_STYLE, WS_EX_CLIENTEDGE),
    43: ("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0),
    44: ("Static", SS_LEFT, 0),
    45: ("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0),
    46: ("Static", SS_LEFT, 0),
    47: ("ListBox", OWNER_LIST_STYLE, WS_EX_CLIENTEDGE),
    48: ("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 0),
    49: ("ListBox", OWNER_LIST_STYLE, WS_EX_CLIENTEDGE),
    50: ("ListBox", OWNER_LIST_STYLE, WS_EX_CLIENTEDGE),
    61: ("Edit", EDIT_STYLE, WS_EX_CLIENTEDGE),
    62: ("Edit", EDIT_STYLE, WS_EX_CLIENTEDGE),
    63: ("Edit", EDIT_STYLE, WS_EX_CLIENTEDGE),
    64: ("Static", SS_LEFT, 0),
    65: ("Static", SS_LEFT, 0),
    81: ("ScrollBar", SBS_VERT, 0),
    82: ("ScrollBar", SBS_HORZ | WS_TABSTOP, 0),
    83: ("Static", SS_LEFT, 0),
    84: ("ScrollBar", SBS_HORZ | WS_TABSTOP, 0),
    85: ("msctls_trackbar32", TBS_AUTOTICKS | WS_TABSTOP, 0),
    101: ("Static", SS_LEFT, 0),
    102: ("Static", SS_LEFT, 0),
    104: ("SysTabControl32", WS_TABSTOP, 0),
    105: ("SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 0),
}
LISTVIEW_STYLE = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_TABSTOP
# Kinds whose window is not their type's: the list view that the tray-paper code fills.
KIND_CLASSES = {
    "listview": ("SysListView32", LISTVIEW_STYLE, WS_EX_CLIENTEDGE),
}
HDS_HORZ = 0x0
TEMPLATE_BUTTONS = {
    "pushbutton": ("Button", BS_PUSHBUTTON | WS_TABSTOP, 0),
    "defbutton": ("Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0),
}
# Template-only controls that are no buttons: column titles, which take no focus.
TEMPLATE_CONTROLS = dict(TEMPLATE_BUTTONS, header=("SysHeader32", HDS_HORZ, 0))

PAGE_STYLE = DS_SHELLFONT | DS_3DLOOK | DS_CONTROL | WS_CHILD | WS_CAPTION
DIALOG_STYLE = DS_SHELLFONT | DS_3DLOOK | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
FONT = '8, "MS Shell Dlg", 400, 0, 1'
STATIC_ID = -1


def control_style(control):
    """(class, style, extended style) of a control of a page source."""
    window_class, style, extended = (TEMPLATE_CONTROLS.get(control.kind) or KIND_CLASSES.get(control.kind)
                                     or TYPE_CLASSES[control.type])
    if control.type in (61, 62, 63):
        if "multiline" in control.attributes:
            style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL
        if "password" in control.attributes:
            style |= ES_PASSWORD
        if "readonly" in control.attributes:
            style |= ES_READONLY
    if window_class == "ListBox" and "multiselect" in control.attributes:
        style |= LBS_EXTENDEDSEL
    buttons = control.type in (21, 22, 41) or control.kind in TEMPLATE_BUTTONS
    if buttons and "multiline" in control.attributes:
        style |= BS_MULTILINE
    return window_class, style | WS_CHILD | WS_VISIBLE, extended


def control_text(model, control):
    """The template text of a control: its caption, a radio button's value string, else empty."""
    if "caption" in control.attributes:
        return control.attributes["caption"][1]
    if control.type == 41:
        entry = model.values.strings.get(control.id)
        if entry is None:
            control.line.fail(f"radio button {control.id} has no caption and no string under its value id")
        return entry[0]
    return ""


def _statement(text, control_id, window_class, style, rect, extended):
    x, y, width, height = rect
    line = f"    CONTROL {rc_quote(text)}, {control_id}, {rc_quote(window_class)}, {style:#010x}, " \
           f"{x}, {y}, {width}, {height}"
    return line + (f", {extended:#x}" if extended else "")


def _stand_ins(source):
    """The controls laid over each control, by its id, in file order."""
    over = {}
    for control in source.controls:
        if "over" in control.attributes:
            over.setdefault(int(control.attributes["over"][0], 0), []).append(control)
    return over


def _page_statements(model, source):
    out = []
    previous_radio = False
    stand_ins = _stand_ins(source)
    for group in groups(source):
        if group.rect is not None:
            box_id = group.box.id if group.box is not None else STATIC_ID
            out.append(_statement(group.title, box_id, "Button",
                                  BS_GROUPBOX | WS_CHILD | WS_VISIBLE | WS_GROUP, group.rect, 0))
            previous_radio = False
        for row in group.rows:
            # A control's alternatives follow it, so that its label's access key reaches the one
            # that is shown.
            for control in [c for first in row for c in [first] + stand_ins.pop(first.id, [])]:
                if control.label_rect is not None:
                    out.append(_statement(control.attributes["label"][1], STATIC_ID, "Static",
                                          SS_LEFT | WS_CHILD | WS_VISIBLE | WS_GROUP,
                                          control.label_rect, 0))
                    previous_radio = False
                window_class, style, extended = control_style(control)
                radio = control.type == 41
                if not radio or not previous_radio:
                    style |= WS_GROUP
                if radio and not previous_radio:
                    style |= WS_TABSTOP
                previous_radio = radio
                rect = control.rect
                if window_class == "ComboBox":
                    x, y, width, _ = rect
                    rect = (x, y, width, int(control.attributes.get("drop", [DEFAULT_DROP])[0]))
                out.append(_statement(control_text(model, control), control.id, window_class, style,
                                      rect, extended))
    return out


def render_dialogs_rc(model):
    out = [BANNER, "#pragma code_page(65001)", ""]
    for source in model.page_sources:
        page = next(p for p in model.pages if p.name == source.page)
        width, height = source.size
        style = PAGE_STYLE if source.style == "page" else DIALOG_STYLE
        out += [
            f"// {page.name}",
            f"{page.dialog} DIALOGEX 0, 0, {width}, {height}",
            f"STYLE {style:#010x}",
            f"CAPTION {rc_quote(source.caption[1])}",
            f"FONT {FONT}",
            "BEGIN",
        ]
        out += _page_statements(model, source)
        out += ["END", ""]
    return "\n".join(out)
