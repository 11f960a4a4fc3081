#!/usr/bin/env python3
"""Generates the model database of the driver from the text files under driverset/model/ and the
page sources under driverset/pages/.

    gen_model.py --source driverset/model --pages driverset/pages --output <build>/generated

writes kelm/model_ids.h, model_tables.cpp, strings.rc and dialogs.rc into the output folder (a
file whose content is unchanged is not touched). The page sources default to the folder pages/
beside the model sources. With --check only the sources are read and checked.
Faults in the sources are reported as file:line and end the run with status 1.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modelgen.emit_cpp import render_tables  # noqa: E402
from modelgen.emit_dialogs import render_dialogs_rc  # noqa: E402
from modelgen.emit_ids import render_ids  # noqa: E402
from modelgen.emit_rc import render_strings_rc  # noqa: E402
from modelgen.model import read_model_sources  # noqa: E402
from modelgen.source import SourceError  # noqa: E402


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="folder of the model sources")
    parser.add_argument("--pages", help="folder of the page sources")
    parser.add_argument("--output", help="folder for the generated files")
    parser.add_argument("--check", action="store_true", help="check the sources only")
    args = parser.parse_args(argv)
    if not args.check and not args.output:
        parser.error("--output is required unless --check is given")
    try:
        pages = args.pages or os.path.join(args.source, os.pardir, "pages")
        model = read_model_sources(args.source, pages)
        outputs = {
            os.path.join("kelm", "model_ids.h"): render_ids(model),
            "model_tables.cpp": render_tables(model),
            "strings.rc": render_strings_rc(model),
            "dialogs.rc": render_dialogs_rc(model),
        }
    except SourceError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    if not args.check:
        for name, text in outputs.items():
            write_if_changed(os.path.join(args.output, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
