#!/usr/bin/env python3
"""Writes the art kit's pins, walls, ledges and grounds (assets/art/kit/),
their prefabs (assets/prefabs/kit/) and the level slabs listed in
parts.json, all from that one table; and refreshes every copy of a kit pose
placed inside a level picture (see poses.py).

usage: python3 tools/artkit/make_kit.py [--assets DIR] [--list]
  --assets DIR  write under DIR instead of the repository's assets/
  --list        print the files it writes (relative to assets/) and stop
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from draw import DRAW, document  # noqa: E402
from prefab import prefab  # noqa: E402
import poses  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def load_table(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def card_box(card, part):
    """The card's outer box in the part's own pixels (y down)."""
    cw, ch = card["size"]
    cx, cy = card["at"]
    w, h = part["size"]
    px, py = part["at"]
    # left/top of the part measured from the card's left/top
    sx0 = (px - w / 2) - (cx - cw / 2)
    sy0 = (cy + ch / 2) - (py + h / 2)
    return (-sx0, -sy0, cw - sx0, ch - sy0, card["rx"])


def expand(row, table):
    """A row with its kind's defaults, its size, names and card cut."""
    kind = table["kinds"][row["kind"]]
    part = dict(kind)
    part.update(row)
    if part["kind"] == "pin" and "size" not in part:
        part["size"] = [part["length"], part["height"]]
    w, h = part["size"]
    if "name" not in part:
        part["name"] = f'{row["kind"]}_{part["length"]}' if row["kind"] == "pin" else f'{row["kind"]}_{w}x{h}'
    part["prefab_name"] = part["name"][0].upper() + part["name"][1:]
    if "at" in part:
        part["card_box"] = card_box(table["card"], part)
    return part


def outputs(table, assets=ASSETS):
    """Every file the kit makes: {path under assets/: text}. Level pictures
    with placed poses are read from `assets` and given back refreshed."""
    files = {}
    for row in table["kit"]:
        part = expand(row, table)
        sprite = f'art/kit/{part["folder"]}/{part["name"]}.svg'
        w, h = part["size"]
        files[sprite] = document(w, h, DRAW[part["draw"]](part, table["materials"]))
        files[f'prefabs/kit/{part["prefab_name"]}.json'] = json.dumps(prefab(part, sprite), indent=1) + "\n"
    for row in table["levels"]:
        part = expand(row, table)
        w, h = part["size"]
        files[part["file"]] = document(w, h, DRAW[part["draw"]](part, table["materials"]))
    kit_poses = poses.load(os.path.join(assets, "art", "kit"))
    for rel, text in poses.placed(os.path.join(assets, "art", "levels"), kit_poses).items():
        files["art/levels/" + rel.replace(os.sep, "/")] = text
    return files


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS)
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args(argv)
    files = outputs(load_table(os.path.join(HERE, "parts.json")))
    for rel in sorted(files):
        if args.list:
            print(rel)
            continue
        path = os.path.join(args.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(files[rel])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
