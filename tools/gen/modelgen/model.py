"""Reads every source file of the model database in dependency order."""

import os

from .items import read_items
from .page_sources import read_page_sources
from .source import read_lines
from .symbols import read_symbols
from .tables import (read_builtin_values, read_controls, read_languages, read_messages, read_model,
                     read_number_rows, read_pages)
from .values import Values, read_strings, read_values

U16 = 0xFFFF
U32 = 0xFFFFFFFF
S16 = (-0x8000, 0x7FFF)

# Files another team member may not have written yet; a missing one counts as empty.
OPTIONAL_FILES = ("symbols.txt", "values.txt", "strings.txt")

SOURCE_FILES = (
    "items.txt", "symbols.txt", "values.txt", "strings.txt", "model.txt", "pages.txt",
    "messages.txt", "resolutions.txt", "languages.txt", "builtin_values.txt", "control_sizes.txt",
    "pictures.txt", "controls.txt",
)


class Model:
    pass


def _display_path(path):
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    full = os.path.abspath(path)
    return os.path.relpath(full, root) if full.startswith(root + os.sep) else full


def read_model_sources(source_dir, pages_dir=None):
    """The model of the sources in `source_dir` and of the page sources in `pages_dir` (none
    without one)."""
    def lines(name):
        path = os.path.join(source_dir, name)
        return read_lines(path, _display_path(path), missing_ok=name in OPTIONAL_FILES)

    model = Model()
    model.items = read_items(lines("items.txt"))
    model.symbols = read_symbols(lines("symbols.txt"), model.items)
    model.pages = read_pages(lines("pages.txt"), model.symbols)
    model.messages = read_messages(lines("messages.txt"), model.symbols)
    model.values = read_values(lines("values.txt"), model.items, model.symbols, Values())
    read_strings(lines("strings.txt"), model.values)
    model.record = read_model(lines("model.txt"))
    model.resolutions = read_number_rows(lines("resolutions.txt"), [
        ("code", 1, U16), ("x", 1, U16), ("y", 1, U16)])
    model.languages = read_languages(lines("languages.txt"))
    model.builtins = read_builtin_values(lines("builtin_values.txt"), model.items, model.symbols)
    model.control_sizes = read_number_rows(lines("control_sizes.txt"), [
        ("control", 1, U16), ("width", 0, U16), ("height", 0, U16)])
    model.pictures = read_number_rows(lines("pictures.txt"), [
        ("picture", 1, U16), ("background", 0, U16), ("left", *S16), ("top", *S16),
        ("placement", 0, U32), ("width", *S16), ("height", *S16), ("kind", 0, U16),
        ("colour", 0, 0xFFFFFF)])
    read_controls(lines("controls.txt"), model.pages, model.items, model.symbols)
    model.page_sources = []
    if pages_dir is not None:
        model.page_sources = read_page_sources(pages_dir, model, _display_path(pages_dir))
    _check_message_texts(model)
    return model


def _check_message_texts(model):
    """Once there is a string table, every message needs its text in it."""
    if not model.values.strings:
        return
    for message in model.messages:
        if message.string not in model.values.strings:
            message.line.fail(f"message {message.name} shows string {message.string}, which has no text")
