"""Line reader shared by all source files: `#` comments, whitespace-separated tokens and
double-quoted texts. Every fault is reported as file:line."""

import os
import re


class SourceError(Exception):
    """A fault in a source file; str() is `file:line: message`."""

    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


class Text(str):
    """A token that was written as a double-quoted text."""


class Line:
    """One non-empty line: its tokens and where it came from."""

    def __init__(self, path, number, tokens, indented):
        self.path = path
        self.number = number
        self.tokens = tokens
        self.indented = indented

    @property
    def where(self):
        return f"{self.path}:{self.number}"

    def fail(self, message):
        raise SourceError(self.where, message)


_ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "t": "\t"}


def _read_text(line, pos, where):
    """Reads a quoted text starting at line[pos] == '"'; gives (text, position after it)."""
    out = []
    pos += 1
    while pos < len(line):
        ch = line[pos]
        if ch == '"':
            return Text("".join(out)), pos + 1
        if ch == "\\":
            if pos + 1 >= len(line) or line[pos + 1] not in _ESCAPES:
                raise SourceError(where, "unknown escape in text (use \\\" \\\\ \\n or \\t)")
            out.append(_ESCAPES[line[pos + 1]])
            pos += 2
            continue
        out.append(ch)
        pos += 1
    raise SourceError(where, "text without its closing quote")


def tokenize(text, where):
    tokens = []
    pos = 0
    while pos < len(text):
        ch = text[pos]
        if ch.isspace():
            pos += 1
        elif ch == "#":
            break
        elif ch == '"':
            token, pos = _read_text(text, pos, where)
            tokens.append(token)
        else:
            end = pos
            while end < len(text) and not text[end].isspace() and text[end] not in '#"':
                end += 1
            tokens.append(text[pos:end])
            pos = end
    return tokens


def read_lines(path, display=None, missing_ok=False):
    """The non-empty lines of a source file. A missing file gives no lines when missing_ok."""
    display = display or path
    if not os.path.exists(path):
        if missing_ok:
            return []
        raise SourceError(display, "file not found")
    lines = []
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            where = f"{display}:{number}"
            tokens = tokenize(raw.rstrip("\n"), where)
            if tokens:
                lines.append(Line(display, number, tokens, raw[:1].isspace()))
    return lines


_NUMBER = re.compile(r"^-?(0x[0-9a-fA-F]+|\d+)$")


def parse_int(line, token, what, low=None, high=None):
    """A decimal or 0x number, checked against the inclusive bounds."""
    if isinstance(token, Text) or not _NUMBER.match(token):
        line.fail(f"{what} must be a number, not '{token}'")
    value = int(token, 0) if not token.startswith("-") else -int(token[1:], 0)
    if (low is not None and value < low) or (high is not None and value > high):
        line.fail(f"{what} {value} is outside {low}..{high}")
    return value


_IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def check_identifier(line, token, what):
    if isinstance(token, Text) or not _IDENTIFIER.match(token):
        line.fail(f"{what} '{token}' is not a name (letters, digits and _)")
    return token


def expect_count(line, tokens, low, high=None):
    high = low if high is None else high
    if not low <= len(tokens) <= high:
        want = str(low) if low == high else f"{low} to {high}"
        line.fail(f"expected {want} columns, found {len(tokens)}")
