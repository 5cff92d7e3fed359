"""Pictures of the kit's pins, walls, ledges, grounds and masonry slabs.

Every function takes a part (a row of parts.json with its kind's defaults
filled in) and the material table, and returns the SVG body. The picture is
exactly the part's size, so the collider that prefab.py writes from the same
row matches what the player sees.
"""
from geometry import Shape, clip_polygon, clip_segment, contains, rounded_rect

INK = "#2b2240"


def num(v):
    """Short, stable numbers: one decimal, no trailing zero."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def path_of(poly):
    pts = " L".join(f"{num(x)} {num(y)}" for x, y in poly)
    return f"M{pts} Z"


def document(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            f'  <g stroke="{INK}" stroke-width="7" stroke-linejoin="round" stroke-linecap="round">\n'
            f'{body}\n  </g>\n</svg>\n')


def shape_of(part):
    w, h = part["size"]
    return Shape(w, h, part["rx"], part.get("card_box"))


def lines(segments, shape, inset, colour, width, opacity=None):
    """Strokes cut to the slab's outline shrunk by `inset`."""
    poly = shape.polygon(inset)
    out = []
    for p, q in segments:
        cut = clip_segment(p, q, poly)
        if cut and (abs(cut[0][0] - cut[1][0]) + abs(cut[0][1] - cut[1][1])) > 2:
            (x0, y0), (x1, y1) = cut
            out.append(f"M{num(x0)} {num(y0)} L{num(x1)} {num(y1)}")
    if not out:
        return ""
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{" ".join(out)}" fill="none" stroke="{colour}" stroke-width="{width}"{op}/>'


def band(shape, y0, y1, colour, inset=0.0):
    """The slab's area between two heights, filled without an outline."""
    poly = shape.polygon(inset)
    x0, _, x1, _ = shape.bounds(inset)
    cut = clip_polygon(poly, [(x0 - 1, y0), (x1 + 1, y0), (x1 + 1, y1), (x0 - 1, y1)])
    if len(cut) < 3:
        return ""
    return f'<path d="{path_of(cut)}" fill="{colour}" stroke="none"/>'


def highlight(shape, box, dx, dy, reach, inset, width):
    """The white stroke on a slab's upper left: light comes from there."""
    x0, y0, x1, _ = box
    return lines([((x0 + dx, y0 + dy), (x0 + (x1 - x0) * reach, y0 + dy))], shape, inset, "#ffffff", width, 0.6)


def outline(shape, fill):
    return f'<path d="{path_of(shape.polygon())}" fill="{fill}"/>'


def outline_only(shape):
    return f'<path d="{path_of(shape.polygon())}" fill="none"/>'


def slab(fill):
    """A drawer of a slab: its outline filled with the material's `fill`,
    the drawer's details over it, and the ink outline drawn again on top so
    that no detail covers it. The drawer gets (part, material, shape, box)."""
    def wrap(details):
        def draw(part, materials):
            m = materials[part["material"]]
            s = shape_of(part)
            return outline(s, m[fill]) + details(part, m, s, s.bounds()) + outline_only(s)
        draw.__doc__ = details.__doc__
        return draw
    return wrap


# ------------------------------------------------------------------ pins
def pin(part, materials):
    """The gold pull-pin: a shaft and a ring grip at its right end."""
    length, h = part["size"]
    m = materials[part["material"]]
    shaft_h = h * part["shaft"]
    y = (h - shaft_h) / 2
    ring_r = part["ring"]
    ring_w = part["ring_width"] * ring_r
    # str() of the floats, as the pins were always written: the same text
    # gives the same pixels in levels that used them before the kit.
    return (f'<rect x="5" y="{str(y)}" width="{str(length - 40.0)}" height="{str(shaft_h)}" '
            f'rx="{str(shaft_h / 2)}" fill="{m["main"]}"/>'
            f'<path d="M16 {str(y + 5)} L{str(length / 2)} {str(y + 5)}" fill="none" stroke="{m["light"]}" stroke-width="4"/>'
            f'<circle cx="{str(length - 21.0)}" cy="{str(h / 2)}" r="{str(ring_r)}" fill="none" stroke="{INK}" '
            f'stroke-width="{str(ring_w + 7)}"/>'
            f'<circle cx="{str(length - 21.0)}" cy="{str(h / 2)}" r="{str(ring_r)}" fill="none" stroke="{m["shade"]}" '
            f'stroke-width="{str(ring_w)}"/>')


# ------------------------------------------------------------------ stone
@slab("main")
def stone_column(part, m, s, box):
    """A wall or pillar of stacked stone blocks (taller than wide)."""
    x0, y0, x1, y1 = box
    step = part["block"]
    joints = []
    y = y0 + step
    while y < y1 - step * 0.5:
        joints.append(((x0, y), (x1, y)))
        y += step
    # shade on the lower right, light on the upper left (light from top-left)
    body = lines([((x1 - 5, y0 + 10), (x1 - 5, y1 - 10))], s, 5, m["shade"], 6)
    body += lines(joints, s, 3.5, m["joint"], 4)
    body += lines([((x0 + 6, y0 + 12), (x0 + 6, y0 + (y1 - y0) * 0.4))], s, 5, "#ffffff", 4, 0.6)
    return body


@slab("main")
def stone_beam(part, m, s, box):
    """A ledge or floor of stone blocks laid end to end (wider than tall)."""
    x0, y0, x1, y1 = box
    step = part["block"]
    count = max(1, round((x1 - x0) / step))
    step = (x1 - x0) / count
    joints = [((x0 + step * i, y0), (x0 + step * i, y1)) for i in range(1, count)]
    body = lines([((x0 + 10, y1 - 5), (x1 - 10, y1 - 5))], s, 5, m["shade"], 6)
    body += lines(joints, s, 3.5, m["joint"], 4)
    body += highlight(s, box, 12, 7, 0.35, 4.5, 4)
    return body


@slab("main")
def masonry(part, m, s, box):
    """A big block of brickwork (a ceiling or roof) in staggered courses."""
    x0, y0, x1, y1 = box
    course, brick = part["course"], part["brick"]
    joints = []
    row, y = 0, y0
    while y < y1 - 4:
        nxt = y + course
        if nxt < y1 - course * 0.4:
            joints.append(((x0, nxt), (x1, nxt)))
        else:
            nxt = y1
        x = x0 + (brick / 2 if row % 2 else brick) + part.get("stagger", 0)
        while x < x1 - 8:
            joints.append(((x, y), (x, nxt)))
            x += brick
        y, row = nxt, row + 1
    body = band(s, y1 - part["lip"], y1 + 1, m["shade"])
    body += lines(joints, s, 3.5, m["joint"], 4)
    # a few bricks catch the light: short highlights at their top-left
    lights = []
    row, y = 0, y0
    while y + course <= y1 - part["lip"]:
        x = x0 + (brick / 2 if row % 2 else brick) + part.get("stagger", 0) - brick
        i = 0
        while x < x1:
            if (i + row * 2) % 3 == 0:
                lights.append(((x + 10, y + 8), (x + brick * 0.45, y + 8)))
            x += brick
            i += 1
        y, row = y + course, row + 1
    body += lines(lights, s, 6, m["light"], 5)
    body += highlight(s, box, 24, 10, 0.3, 4.5, 5)
    return body


# ------------------------------------------------------------------ wood
@slab("main")
def wood_beam(part, m, s, box):
    """A wooden beam with a grain line and a bolt at each end."""
    x0, y0, x1, y1 = box
    cy = (y0 + y1) / 2
    body = lines([((x0 + 8, y1 - 4), (x1 - 8, y1 - 4))], s, 4, m["shade"], 5)
    body += lines([((x0 + 10, y0 + 5), (x0 + (x1 - x0) * 0.5, y0 + 5))], s, 3.5, m["light"], 4)
    r = max(2.5, (y1 - y0) * 0.18)
    for bx in (x0 + 10, x1 - 10):
        if contains(s.polygon(r + 2), (bx, cy)):
            body += f'<circle cx="{num(bx)}" cy="{num(cy)}" r="{num(r)}" fill="{m["bolt"]}" stroke-width="3"/>'
    return body


# ------------------------------------------------------------------ ground
@slab("soil")
def ground(part, m, s, box):
    """Grass on earth: the floor of the card, with pebbles in the soil."""
    x0, y0, x1, y1 = box
    grass = part["grass"]
    body = band(s, y0 - 1, y0 + grass, m["main"])
    body += band(s, y0 + grass - 6, y0 + grass, m["shade"])
    body += lines([((x0, y0 + grass), (x1, y0 + grass))], s, 0, INK, 5)
    body += highlight(s, box, 24, 5, 0.35, 3.5, 4)
    # grass blades hanging over the soil, and pebbles below: a fixed pattern
    blades = []
    x = x0 + 30
    i = 0
    while x < x1 - 20:
        blades.append(((x, y0 + grass + 1), (x + 4, y0 + grass + 7 + (i % 2) * 3)))
        x += 46 + (i % 3) * 9
        i += 1
    body += lines(blades, s, 3, m["shade"], 4)
    pebbles = []
    soil_top = y0 + grass + 12
    x, i = x0 + 52, 0
    while x < x1 - 30:
        py = soil_top + ((i * 7) % 3) * 7
        rx, ry = 7 + (i % 2) * 3, 4 + (i % 2)
        if contains(s.polygon(rx + 3), (x, py)):
            fill = m["pebble"] if i % 2 else m["pebble_light"]
            pebbles.append(f'<ellipse cx="{num(x)}" cy="{num(py)}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="none"/>')
        x += 70 + (i % 4) * 13
        i += 1
    body += "".join(pebbles)
    return body


DRAW = {
    "pin": pin,
    "stone_column": stone_column,
    "stone_beam": stone_beam,
    "masonry": masonry,
    "wood_beam": wood_beam,
    "ground": ground,
}
