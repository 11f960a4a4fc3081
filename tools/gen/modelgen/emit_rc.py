"""strings.rc: the string table of the language resources, from strings.txt and the display texts
of values.txt."""

from .emit_ids import BANNER


def rc_quote(text):
    escaped = text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n").replace("\t", "\\t")
    return f'"{escaped}"'


def render_strings_rc(model):
    out = [BANNER, "#pragma code_page(65001)", ""]
    if model.values.strings:  # a STRINGTABLE must not be empty
        out += ["STRINGTABLE", "BEGIN"]
        for string_id in sorted(model.values.strings):
            out.append(f"    {string_id}, {rc_quote(model.values.strings[string_id][0])}")
        out += ["END", ""]
    return "\n".join(out)
