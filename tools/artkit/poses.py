"""The cast's still poses (assets/art/kit/poses/*.svg) placed inside level
pictures. nanosvg has no <use>, so a level picture holds its own copy of a
pose in a group marked <g id="pose:NAME" transform="...">; sync() rewrites
every marked group from the kit's file, so the copies cannot drift apart.
"""
import os
import re

MARK = re.compile(r'(<g id="pose:([a-z0-9_]+)" transform="[^"]*">\n)(.*?)(\n</g>)', re.S)


def pose_body(svg_text, name):
    """The shapes of a kit pose: the inside of its one outer group."""
    start = svg_text.index(">", svg_text.index("<g ")) + 2
    end = svg_text.rindex("\n  </g>")
    body = svg_text[start:end]
    if "<g" in body:
        raise ValueError(f"pose {name}: nested groups cannot be placed")
    return body


def load(kit_dir):
    poses = {}
    folder = os.path.join(kit_dir, "poses")
    for f in sorted(os.listdir(folder)):
        if f.endswith(".svg"):
            with open(os.path.join(folder, f), encoding="utf-8") as fh:
                poses[f[:-4]] = pose_body(fh.read(), f[:-4])
    return poses


def sync(text, poses, where):
    def put(m):
        name = m.group(2)
        if name not in poses:
            raise ValueError(f"{where}: no kit pose called {name}")
        return m.group(1) + poses[name] + m.group(4)
    return MARK.sub(put, text)


def placed(levels_dir, poses):
    """{path under levels_dir: synced text} for every picture with a pose."""
    out = {}
    for root, _, files in os.walk(levels_dir):
        for f in sorted(files):
            if not f.endswith(".svg"):
                continue
            path = os.path.join(root, f)
            with open(path, encoding="utf-8") as fh:
                text = fh.read()
            if MARK.search(text):
                out[os.path.relpath(path, levels_dir)] = sync(text, poses, path)
    return out
