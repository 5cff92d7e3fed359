"""Convex shapes for the kit's slabs: rounded rectangles, their intersection
(a slab cut to the picture card's rounded corners) and lines clipped to them.

nanosvg has no clip paths, so every stroke and band inside a slab is cut to
the slab's outline here. All shapes are convex, which keeps clipping simple.
"""
import math

ARC_STEPS = 10  # segments per quarter circle: smooth at phone size


def rounded_rect(x0, y0, x1, y1, r):
    """Corner points of a rounded rectangle, clockwise on screen (y down)."""
    r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
    if r == 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]
    for cx, cy, start in corners:
        for i in range(ARC_STEPS + 1):
            a = math.radians(start + 90 * i / ARC_STEPS)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _inside(p, a, b):
    # Clockwise on screen: the inside is to the right of a->b (y down).
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= -1e-9


def _cross(p, q, a, b):
    dx1, dy1 = q[0] - p[0], q[1] - p[1]
    dx2, dy2 = b[0] - a[0], b[1] - a[1]
    den = dx1 * dy2 - dy1 * dx2
    t = ((a[0] - p[0]) * dy2 - (a[1] - p[1]) * dx2) / den
    return (p[0] + t * dx1, p[1] + t * dy1)


def clip_polygon(subject, clip):
    """Sutherland-Hodgman: `subject` cut to the convex polygon `clip`."""
    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        prev = inp[-1]
        for cur in inp:
            if _inside(cur, a, b):
                if not _inside(prev, a, b):
                    out.append(_cross(prev, cur, a, b))
                out.append(cur)
            elif _inside(prev, a, b):
                out.append(_cross(prev, cur, a, b))
            prev = cur
    return _dedupe(out)


def _dedupe(pts):
    res = []
    for p in pts:
        if not res or abs(p[0] - res[-1][0]) > 1e-6 or abs(p[1] - res[-1][1]) > 1e-6:
            res.append(p)
    if len(res) > 1 and abs(res[0][0] - res[-1][0]) < 1e-6 and abs(res[0][1] - res[-1][1]) < 1e-6:
        res.pop()
    return res


def clip_segment(p, q, clip):
    """Cyrus-Beck: the part of segment p-q inside convex `clip`, or None."""
    t0, t1 = 0.0, 1.0
    d = (q[0] - p[0], q[1] - p[1])
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        # inward normal for clockwise-on-screen order
        n = (-(b[1] - a[1]), b[0] - a[0])
        num = n[0] * (p[0] - a[0]) + n[1] * (p[1] - a[1])
        den = n[0] * d[0] + n[1] * d[1]
        if abs(den) < 1e-12:
            if num < 0:
                return None
            continue
        t = -num / den
        if den > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return ((p[0] + t0 * d[0], p[1] + t0 * d[1]), (p[0] + t1 * d[0], p[1] + t1 * d[1]))


def contains(poly, p):
    return all(_inside(p, poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


class Shape:
    """A slab's outline: its own rounded rectangle, optionally cut to the
    card's, each of which can be taken `inset` pixels smaller."""

    def __init__(self, w, h, rx, card=None):
        self.w, self.h, self.rx = w, h, rx
        self.card = card  # (x0, y0, x1, y1, r) in the slab's own pixels, or None

    def polygon(self, inset=0.0, edge=4.0):
        e = edge + inset
        poly = rounded_rect(e, e, self.w - e, self.h - e, max(0.0, self.rx - inset))
        if self.card:
            x0, y0, x1, y1, r = self.card
            poly = clip_polygon(poly, rounded_rect(x0 + e, y0 + e, x1 - e, y1 - e, max(0.0, r - inset)))
        return poly

    def bounds(self, inset=0.0):
        poly = self.polygon(inset)
        xs, ys = [p[0] for p in poly], [p[1] for p in poly]
        return min(xs), min(ys), max(xs), max(ys)
