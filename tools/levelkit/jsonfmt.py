#!/usr/bin/env python3
"""Writes level and prefab JSON the way the project keeps it: a value that
fits on one line of at most 110 characters stays on one line, anything
longer opens one level of two-space indentation.

    jsonfmt.py FILE...      rewrites the files in place
    jsonfmt.py --check FILE...  exits 1 when a file is not formatted
"""
import json
import sys

WIDTH = 110


def one_line(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def fmt(value, level=0, column=0):
    """`level` is the indentation depth, `column` where the value starts."""
    flat = one_line(value)
    if column + len(flat) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = "  " * (level + 1)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            items.append(pad + key + fmt(v, level + 1, len(pad) + len(key)))
        return "{\n" + ",\n".join(items) + "\n" + "  " * level + "}"
    items = [pad + fmt(v, level + 1, len(pad)) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + "  " * level + "]"


def format_text(text):
    return fmt(json.loads(text)) + "\n"


def main(args):
    check = args[:1] == ["--check"]
    files = args[1:] if check else args
    bad = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        out = format_text(text)
        if out == text:
            continue
        if check:
            print(f"{path}: not formatted (tools/newlevel/jsonfmt.py {path})")
            bad = 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(out)
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
