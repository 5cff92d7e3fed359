#!/usr/bin/env python3
"""Writes the cast: SVG parts per bone and the *.skel.json of every character.

Run from anywhere: python3 assets/art/cast/make_cast.py. Parts are drawn in
"sheet units" (the home screen's Fenn: head radius 72) and scaled by K into
canvas units by the skeletons. Overlay bones (faces, hearts, blasts) have no
hidden setup state, so every animation keys their alpha explicitly.
"""
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#2b2240"
K = 0.45          # sheet units -> canvas units
OY = 24           # sheet y of the character's centre (the object origin)

def svg(name, box, body, sw=10):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            f'  <g transform="translate({-x0} {-y0})" stroke="{INK}" stroke-width="{sw}" '
            f'stroke-linejoin="round" stroke-linecap="round">\n{body}\n  </g>\n</svg>\n')
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "w").write(text)
    return box

# ---------------------------------------------------------------- species
SPECIES = {
    "fox":   dict(main="#ffd25e", shade="#f2ad3d", belly="#fff4de", inner="#ff9c8f"),
    "cat":   dict(main="#b9a1f2", shade="#9077d6", belly="#e6ddff", inner="#ff9c8f"),
    "coon":  dict(main="#a59cba", shade="#7d7396", belly="#d9d3e6", inner="#ff9c8f"),
}

def ears(sp, c):
    if sp == "fox":
        return (f'<path d="M-58 -30 L-92 -128 C-94 -136 -86 -140 -80 -136 L-14 -62 Z" fill="{c["main"]}"/>'
                f'<path d="M-60 -50 L-80 -112 L-34 -64 Z" fill="{c["inner"]}" stroke="none"/>'
                f'<path d="M58 -30 L92 -128 C94 -136 86 -140 80 -136 L14 -62 Z" fill="{c["main"]}"/>'
                f'<path d="M60 -50 L80 -112 L34 -64 Z" fill="{c["inner"]}" stroke="none"/>')
    if sp == "cat":
        return (f'<path d="M-62 -30 L-70 -104 C-70 -112 -62 -114 -56 -108 L-16 -66 Z" fill="{c["main"]}"/>'
                f'<path d="M-58 -46 L-62 -90 L-32 -62 Z" fill="{c["inner"]}" stroke="none"/>'
                f'<path d="M62 -30 L70 -104 C70 -112 62 -114 56 -108 L16 -66 Z" fill="{c["main"]}"/>'
                f'<path d="M58 -46 L62 -90 L32 -62 Z" fill="{c["inner"]}" stroke="none"/>')
    return (f'<circle cx="-54" cy="-58" r="26" fill="{c["main"]}"/><circle cx="-54" cy="-58" r="12" fill="{c["inner"]}" stroke="none"/>'
            f'<circle cx="54" cy="-58" r="26" fill="{c["main"]}"/><circle cx="54" cy="-58" r="12" fill="{c["inner"]}" stroke="none"/>')

HEAD_BOX = (-100, -150, 100, 84)

def head(sp):
    c = SPECIES[sp]
    b = ears(sp, c)
    b += f'<circle cx="0" cy="0" r="72" fill="{c["main"]}"/>'
    if sp == "fox":
        b += f'<path d="M-60 14 C-40 0 -16 8 0 20 C16 8 40 0 60 14 C56 50 30 70 0 70 C-30 70 -56 50 -60 14 Z" fill="{c["belly"]}" stroke="none"/>'
    elif sp == "cat":
        b += (f'<path d="M-40 -66 L-34 -44 M0 -72 L0 -48 M40 -66 L34 -44" fill="none" stroke="{c["shade"]}" stroke-width="9"/>'
              f'<ellipse cx="0" cy="34" rx="40" ry="28" fill="{c["belly"]}" stroke="none"/>'
              f'<path d="M-70 30 L-100 24 M-70 42 L-98 48 M70 30 L100 24 M70 42 L98 48" fill="none" stroke-width="5"/>')
    else:
        b += (f'<ellipse cx="0" cy="36" rx="38" ry="26" fill="{c["belly"]}" stroke="none"/>'
              f'<path d="M-66 -14 C-40 -30 -14 -22 0 -12 C14 -22 40 -30 66 -14 C66 8 50 18 30 14 C16 12 8 6 0 4 C-8 6 -16 12 -30 14 C-50 18 -66 8 -66 -14 Z" fill="{INK}" stroke="none"/>')
    b += f'<path d="M-40 -52 C-24 -62 -6 -64 10 -62" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.6"/>'
    b += f'<ellipse cx="0" cy="24" rx="10" ry="7" fill="{INK}"/>'
    b += f'<circle cx="-44" cy="34" r="10" fill="{c["inner"]}" stroke="none" opacity="0.8"/><circle cx="44" cy="34" r="10" fill="{c["inner"]}" stroke="none" opacity="0.8"/>'
    if sp == "cat":  # the girl's bow
        b += ('<path d="M30 -64 L62 -88 C70 -92 76 -86 72 -78 L56 -52 Z" fill="#ff7a6b"/>'
              '<path d="M30 -64 L12 -98 C10 -106 18 -110 24 -104 L44 -74 Z" fill="#ff7a6b"/>'
              '<circle cx="36" cy="-68" r="9" fill="#e0584f"/>')
    return b

def eyes(kind, sp):
    glint = '<circle cx="-23" cy="-7" r="3" fill="#ffffff" stroke="none"/><circle cx="29" cy="-7" r="3" fill="#ffffff" stroke="none"/>'
    white = "#ffffff" if sp == "coon" else INK
    if kind == "open":
        e = f'<circle cx="-26" cy="-4" r="9" fill="{INK}" stroke="{white if sp == "coon" else "none"}" stroke-width="3"/><circle cx="26" cy="-4" r="9" fill="{INK}" stroke="{white if sp == "coon" else "none"}" stroke-width="3"/>' + glint
        e += '<path d="M-14 40 C-6 50 6 50 14 40" fill="none" stroke-width="6"/>'
    elif kind == "happy":
        c = "#ffffff" if sp == "coon" else INK
        e = f'<path d="M-36 -2 C-30 -14 -20 -14 -14 -2 M14 -2 C20 -14 30 -14 36 -2" fill="none" stroke="{c}" stroke-width="7"/>'
        e += f'<path d="M-18 38 C-8 58 8 58 18 38 Z" fill="#e0584f" stroke-width="6"/>'
    elif kind == "love":
        h = lambda x: f'<path d="M{x} 8 C{x-22} -8 {x-18} -26 {x} -16 C{x+18} -26 {x+22} -8 {x} 8 Z" fill="#ff7a6b" stroke-width="5"/>'
        e = h(-26) + h(26) + '<path d="M-18 38 C-8 58 8 58 18 38 Z" fill="#e0584f" stroke-width="6"/>'
    elif kind == "dead":
        c = "#ffffff" if sp == "coon" else INK
        x = lambda cx: f'<path d="M{cx-10} -14 L{cx+10} 6 M{cx+10} -14 L{cx-10} 6" fill="none" stroke="{c}" stroke-width="7"/>'
        e = x(-26) + x(26) + '<path d="M-14 48 C-6 38 6 38 14 48" fill="none" stroke-width="6"/>'
    elif kind == "scared":
        c = "#ffffff" if sp == "coon" else INK
        e = (f'<circle cx="-26" cy="-2" r="12" fill="#ffffff" stroke-width="5"/><circle cx="-26" cy="0" r="5" fill="{INK}" stroke="none"/>'
             f'<circle cx="26" cy="-2" r="12" fill="#ffffff" stroke-width="5"/><circle cx="26" cy="0" r="5" fill="{INK}" stroke="none"/>'
             f'<path d="M-42 -26 L-16 -20 M42 -26 L16 -20" fill="none" stroke="{c}" stroke-width="6"/>'
             '<ellipse cx="0" cy="46" rx="10" ry="12" fill="#e0584f" stroke-width="5"/>'
             '<path d="M-46 10 C-50 22 -42 30 -38 22 Z" fill="#9fdcf8" stroke-width="4"/>')
    elif kind == "angry":
        c = "#ffffff" if sp == "coon" else INK
        e = (f'<circle cx="-26" cy="-2" r="8" fill="{c}" stroke="none"/><circle cx="26" cy="-2" r="8" fill="{c}" stroke="none"/>'
             f'<path d="M-44 -24 L-12 -12 M44 -24 L12 -12" fill="none" stroke="{c}" stroke-width="7"/>'
             '<path d="M-16 44 C-6 36 6 36 16 44" fill="none" stroke-width="6"/>'
             '<path d="M-8 40 L-4 48 L0 40 L4 48 L8 40" fill="#ffffff" stroke-width="3"/>')
    return e

BODY_BOX = (-68, 58, 68, 186)
def body(sp):
    c = SPECIES[sp]
    b = f'<path d="M-46 70 C-62 110 -58 170 -40 178 L40 178 C58 170 62 110 46 70 Z" fill="{c["main"]}"/>'
    b += f'<path d="M-24 96 C-34 120 -32 160 -22 172 L22 172 C32 160 34 120 24 96 Z" fill="{c["belly"]}" stroke="none"/>'
    if sp == "cat":
        b += f'<path d="M-52 110 L-34 116 M-54 140 L-36 144 M52 110 L34 116 M54 140 L36 144" fill="none" stroke="{c["shade"]}" stroke-width="8"/>'
    if sp == "coon":  # the thief's striped shirt
        b += f'<path d="M-50 100 L50 100 M-54 130 L54 130 M-54 158 L54 158" fill="none" stroke="{INK}" stroke-width="8" opacity="0.85"/>'
    return b

ARM_BOX = (-18, -12, 18, 78)
def arm(sp):
    c = SPECIES[sp]
    return (f'<path d="M0 0 L0 54" fill="none" stroke="{INK}" stroke-width="26"/>'
            f'<path d="M0 0 L0 54" fill="none" stroke="{c["main"]}" stroke-width="12"/>'
            f'<circle cx="0" cy="60" r="13" fill="{c["main"]}"/>')

FOOT_BOX = (-30, -18, 30, 18)
def foot(sp):
    return f'<ellipse cx="0" cy="0" rx="22" ry="12" fill="{SPECIES[sp]["shade"]}"/>'

TAIL_BOX = (-150, -100, 10, 40)
def tail(sp):
    c = SPECIES[sp]
    if sp == "fox":
        return (f'<path d="M0 0 C-50 10 -80 -20 -78 -60 C-76 -80 -90 -90 -100 -76 C-116 -30 -80 40 -10 30 Z" fill="{c["main"]}"/>'
                f'<path d="M-78 -60 C-76 -80 -90 -90 -100 -76 C-106 -60 -106 -44 -100 -32 C-90 -40 -80 -48 -78 -60 Z" fill="{c["belly"]}"/>')
    if sp == "cat":
        return (f'<path d="M0 0 C-40 0 -70 -10 -76 -50 C-78 -70 -64 -80 -56 -70" fill="none" stroke="{INK}" stroke-width="26"/>'
                f'<path d="M0 0 C-40 0 -70 -10 -76 -50 C-78 -70 -64 -80 -56 -70" fill="none" stroke="{c["main"]}" stroke-width="12"/>')
    return (f'<path d="M0 0 C-40 10 -90 0 -110 -40 C-118 -60 -100 -74 -86 -60 C-70 -30 -40 -20 0 -22 Z" fill="{c["main"]}"/>'
            f'<path d="M-36 -14 L-40 4 M-70 -22 L-82 -4 M-96 -50 L-112 -40" fill="none" stroke="{INK}" stroke-width="10"/>')

CLUB_BOX = (-22, -20, 22, 110)
def club():
    return ('<path d="M0 0 L0 40" fill="none" stroke="#2b2240" stroke-width="22"/>'
            '<path d="M-4 30 C-18 60 -20 90 0 100 C20 90 18 60 4 30 Z" fill="#c98a5e"/>'
            '<path d="M0 0 L0 34" fill="none" stroke="#a86d47" stroke-width="10"/>'
            '<path d="M-8 58 L-6 80" fill="none" stroke="#e0a878" stroke-width="5"/>')

HEARTS_BOX = (-90, -80, 90, 40)
def hearts():
    h = lambda x, y, s: (f'<g transform="translate({x} {y}) scale({s})"><path d="M0 16 C-30 -6 -24 -34 0 -20 C24 -34 30 -6 0 16 Z" '
                         f'fill="#ff7a6b" stroke-width="{7/s:.1f}"/></g>')
    return h(-50, -10, 1.0) + h(0, -46, 1.3) + h(52, -6, 0.9)

STARS_BOX = (-90, -60, 90, 40)
def stars():
    st = lambda x, y: f'<path d="M{x} {y-16} L{x+5} {y-5} L{x+16} {y} L{x+5} {y+5} L{x} {y+16} L{x-5} {y+5} L{x-16} {y} L{x-5} {y-5} Z" fill="#ffd25e" stroke-width="5"/>'
    return st(-50, 0) + st(0, -30) + st(50, 0)

# ------------------------------------------------------------ skeletons
def c2(x, y):
    """Sheet point (y down) to skeleton point relative to the origin (y up)."""
    return [round(x * K, 2), round((OY - y) * K, 2)]

def d2(dx, dy):
    """Sheet vector to skeleton vector."""
    return [round(dx * K, 2), round(-dy * K, 2)]

def boxpart(bone, image, box, anchor, order, name=None):
    """A part whose sheet box is placed relative to the bone's sheet anchor."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    p = {"bone": bone, "image": image, "size": [round((x1 - x0) * K, 2), round((y1 - y0) * K, 2)],
         "offset": d2(cx - anchor[0], cy - anchor[1]), "order": order}
    if name: p["name"] = name
    return p

FACES = ["open", "happy", "love", "dead", "scared", "angry"]

def character(sp, folder, faces, extra_bones=(), armed=False):
    img = lambda n: f"art/cast/{folder}/{n}.svg"
    svg(f"{folder}/head.svg", HEAD_BOX, head(sp))
    for f in faces: svg(f"{folder}/face_{f}.svg", HEAD_BOX, eyes(f, sp))
    svg(f"{folder}/body.svg", BODY_BOX, body(sp))
    svg(f"{folder}/arm.svg", ARM_BOX, arm(sp))
    svg(f"{folder}/foot.svg", FOOT_BOX, foot(sp))
    svg(f"{folder}/tail.svg", TAIL_BOX, tail(sp))
    svg("fx/hearts.svg", HEARTS_BOX, hearts())
    svg("fx/stars.svg", STARS_BOX, stars())
    if armed: svg(f"{folder}/club.svg", CLUB_BOX, club())
    # Sheet anchors of the bones.
    A = {"body": (0, 180), "head": (0, 62), "armL": (-44, 96), "armR": (44, 96),
         "footL": (-24, 182), "footR": (24, 182), "tail": (-36, 160), "fx": (0, -150)}
    bones = [{"name": "root"},
             {"name": "body", "parent": "root", "position": c2(*A["body"])},
             {"name": "head", "parent": "body", "position": d2(0, A["head"][1] - A["body"][1])},
             {"name": "tail", "parent": "body", "position": d2(A["tail"][0], A["tail"][1] - A["body"][1])},
             {"name": "armL", "parent": "body", "position": d2(A["armL"][0], A["armL"][1] - A["body"][1]), "rotation": -12},
             {"name": "armR", "parent": "body", "position": d2(A["armR"][0], A["armR"][1] - A["body"][1]), "rotation": 12},
             {"name": "footL", "parent": "root", "position": c2(*A["footL"])},
             {"name": "footR", "parent": "root", "position": c2(*A["footR"])},
             {"name": "fx", "parent": "root", "position": c2(*A["fx"])}]
    for f in faces: bones.append({"name": "face_" + f, "parent": "head"})
    bones.append({"name": "hearts", "parent": "fx"})
    bones.append({"name": "stars", "parent": "fx"})
    parts = [boxpart("tail", img("tail"), TAIL_BOX, (0, 0), 0),
             boxpart("armL", img("arm"), ARM_BOX, (0, 0), 1, "armL"),
             boxpart("footL", img("foot"), FOOT_BOX, (0, 0), 2, "footL"),
             boxpart("footR", img("foot"), FOOT_BOX, (0, 0), 2, "footR"),
             boxpart("body", img("body"), BODY_BOX, A["body"], 3),
             boxpart("head", img("head"), HEAD_BOX, A["head"], 4)]
    for f in faces: parts.append(boxpart("face_" + f, img("face_" + f), HEAD_BOX, A["head"], 5))
    if armed: parts.append(boxpart("armR", img("club"), CLUB_BOX, (0, 0), 6, "club"))
    parts.append(boxpart("armR", img("arm"), ARM_BOX, (0, 0), 7, "armR"))
    parts.append(boxpart("hearts", "art/cast/fx/hearts.svg", HEARTS_BOX, (0, 0), 8))
    parts.append(boxpart("stars", "art/cast/fx/stars.svg", STARS_BOX, (0, 0), 8))
    return {"bones": bones, "parts": parts}, faces

# --------------------------------------------------------------- motion
def keys(*pairs, curve="ease"):
    out = []
    for i, (t, v) in enumerate(pairs):
        k = {"time": t, "value": v}
        if i < len(pairs) - 1 and curve: k["curve"] = curve
        out.append(k)
    return out

def walk(period=0.6, lift=10, swing=28, bob=5, lean=0):
    p, h = period, period / 2
    return {"duration": p, "bones": {
        "footL": {"translate": keys((0, [-8, 0]), (h / 2, [0, lift]), (h, [8, 0]), (p, [-8, 0]))},
        "footR": {"translate": keys((0, [8, 0]), (h, [-8, 0]), (h + h / 2, [0, lift]), (p, [8, 0]))},
        "armL": {"rotate": keys((0, swing), (h, -swing), (p, swing))},
        "armR": {"rotate": keys((0, -swing), (h, swing), (p, -swing))},
        "body": {"translate": keys((0, [0, 0]), (h / 2, [0, bob]), (h, [0, 0]), (h + h / 2, [0, bob]), (p, [0, 0])),
                 "rotate": keys((0, -lean), (p, -lean))},
        "tail": {"rotate": keys((0, -8), (h, 8), (p, -8))},
        "head": {"rotate": keys((0, 3), (h, -3), (p, 3))}}}

def idle(period=1.6, breathe=1.03, head=4):
    p, h = period, period / 2
    return {"duration": p, "bones": {
        "body": {"scale": keys((0, [1, 1]), (h, [breathe, 2 - breathe]), (p, [1, 1]))},
        "head": {"rotate": keys((0, -head), (h, head), (p, -head))},
        "tail": {"rotate": keys((0, -10), (h, 12), (p, -10))}}}

def with_face(anim, face, faces, hearts=0, stars=0):
    for f in faces:
        anim["bones"].setdefault("face_" + f, {})["alpha"] = keys((0, 1 if f == face else 0), curve=None)
    anim["bones"].setdefault("hearts", {})["alpha"] = keys((0, hearts), curve=None)
    anim["bones"].setdefault("stars", {})["alpha"] = keys((0, stars), curve=None)
    return anim

def merge(*anims):
    out = {"duration": max(a["duration"] for a in anims), "bones": {}}
    for a in anims:
        for b, tl in a["bones"].items(): out["bones"].setdefault(b, {}).update(tl)
    return out

def knocked_out(duration=0.6):
    """Falls on its back, X eyes: holds the last frame when played once."""
    return {"duration": duration, "bones": {
        "root": {"rotate": keys((0, 0), (duration * 0.6, 100), (duration * 0.8, 88), (duration, 92)),
                 "translate": keys((0, [0, 0]), (duration * 0.6, [-20, -40]), (duration, [-22, -42]))},
        "armL": {"rotate": keys((0, 0), (duration, 60))},
        "armR": {"rotate": keys((0, 0), (duration, -60))},
        "stars": {"translate": keys((0, [0, 0]), (duration, [0, 0]))}}}

def cheer(period=0.5, jump=24):
    p, h = period, period / 2
    return {"duration": p, "bones": {
        "root": {"translate": keys((0, [0, 0]), (h, [0, jump]), (p, [0, 0]))},
        "armL": {"rotate": keys((0, -150), (h, -120), (p, -150))},
        "armR": {"rotate": keys((0, 150), (h, 120), (p, 150))},
        "hearts": {"translate": keys((0, [0, 0]), (h, [0, 12]), (p, [0, 0])),
                   "scale": keys((0, [0.9, 0.9]), (h, [1.1, 1.1]), (p, [0.9, 0.9]))}}}

def write_skel(path, rig, anims, faces):
    for name, (anim, face, hearts, stars) in anims.items():
        anims[name] = with_face(anim, face, faces, hearts, stars)
    doc = dict(rig)
    doc["animations"] = {k: anims[k] for k in sorted(anims)}
    open(os.path.join(HERE, path), "w").write(json.dumps(doc, indent=1) + "\n")

def hero():
    rig, faces = character("fox", "hero", FACES)
    fall = {"duration": 0.4, "bones": {
        "armL": {"rotate": keys((0, -160), (0.2, -140), (0.4, -160))},
        "armR": {"rotate": keys((0, 160), (0.2, 140), (0.4, 160))},
        "footL": {"translate": keys((0, [0, 6]), (0.2, [-4, 12]), (0.4, [0, 6]))},
        "footR": {"translate": keys((0, [0, 12]), (0.2, [4, 6]), (0.4, [0, 12]))},
        "tail": {"rotate": keys((0, 30), (0.2, 20), (0.4, 30))}}}
    go_home = {"duration": 0.8, "bones": {
        "armR": {"rotate": keys((0, 150), (0.4, 110), (0.8, 150))},
        "body": {"translate": keys((0, [0, 0]), (0.4, [0, 4]), (0.8, [0, 0]))},
        "tail": {"rotate": keys((0, -14), (0.4, 14), (0.8, -14))}}}
    love = merge(cheer(0.6, 16), {"duration": 0.6, "bones": {}})
    police = merge(knocked_out(0.7), {"duration": 0.7, "bones": {"armL": {"rotate": keys((0, 0), (0.7, 150))},
                                                                "armR": {"rotate": keys((0, 0), (0.7, -150))}}})
    write_skel("hero/hero.skel.json", rig, {
        "z_walk_1": (walk(0.6), "open", 0, 0),
        "z_walk_2": (walk(0.5, lift=16, bob=8), "happy", 0, 0),
        "z_walk_4": (walk(0.7, lift=8, swing=18, bob=3, lean=4), "open", 0, 0),
        "z_idle_1": (idle(), "open", 0, 0),
        "z_idle_2": (merge(idle(1.2, 1.04, 6), {"duration": 1.2, "bones": {"armR": {"rotate": keys((0, 150), (0.6, 110), (1.2, 150))}}}), "happy", 0, 0),
        "z_roi": (fall, "scared", 0, 0),
        "z_go_home": (go_home, "happy", 0, 0),
        "z_love": (love, "love", 1, 0),
        "z_chet_1": (knocked_out(), "dead", 0, 1),
        "z_chet_2": (police, "dead", 0, 1),
    }, faces)

def girl():
    rig, faces = character("cat", "girl", FACES)
    scared = {"duration": 0.3, "bones": {
        "armL": {"rotate": keys((0, -160), (0.15, -130), (0.3, -160))},
        "armR": {"rotate": keys((0, 160), (0.15, 130), (0.3, 160))},
        "root": {"rotate": keys((0, -4), (0.15, 4), (0.3, -4))},
        "footL": {"translate": keys((0, [0, 4]), (0.3, [0, 4]))}}}
    wait = merge(idle(1.4), {"duration": 1.4, "bones": {"armL": {"rotate": keys((0, -20), (0.7, -30), (1.4, -20))}}})
    write_skel("girl/girl.skel.json", rig, {
        "z_idle": (wait, "open", 0, 0),
        "z_walk": (walk(0.6, lift=10, swing=22), "open", 0, 0),
        "z_win": (cheer(0.5), "love", 1, 0),
        "z_chet": (knocked_out(), "dead", 0, 1),
        "z_bi_danh_chet": (knocked_out(0.5), "dead", 0, 1),
        "z_dung_so_hai": (scared, "scared", 0, 0),
    }, faces)

def thief(folder, armed):
    rig, faces = character("coon", folder, FACES, armed=armed)
    swingArm = 150 if armed else 100
    attack = {"duration": 0.5, "bones": {
        "armR": {"rotate": keys((0, 0), (0.2, swingArm), (0.32, -40), (0.5, 10))},
        "body": {"rotate": keys((0, 0), (0.2, 8), (0.32, -10), (0.5, 0))},
        "root": {"translate": keys((0, [0, 0]), (0.32, [16, 0]), (0.5, [8, 0]))}}}
    sneak = walk(0.8, lift=8, swing=14, bob=3, lean=6)
    write_skel(f"{folder}/{folder}.skel.json", rig, {
        "z_idle": (idle(1.4), "angry", 0, 0),
        "z_walk": (sneak, "angry", 0, 0),
        "move": (sneak, "angry", 0, 0),
        "z_attack": (attack, "angry", 0, 0),
        "z_die": (knocked_out(), "dead", 0, 1),
        "z_enemy_chet": (knocked_out(0.4), "dead", 0, 1),
    }, faces)

def bomb():
    body = ('<circle cx="0" cy="10" r="52" fill="#3f3d7a"/>'
            '<path d="M-30 -18 C-20 -30 -6 -34 8 -34" fill="none" stroke="#7b77c4" stroke-width="8"/>'
            '<rect x="-16" y="-58" width="32" height="22" rx="6" fill="#a59cba"/>'
            '<path d="M0 -58 C4 -80 20 -86 30 -80" fill="none" stroke-width="7"/>')
    svg("bomb/body.svg", (-64, -90, 64, 70), body)
    svg("bomb/spark.svg", (-24, -24, 24, 24),
        '<path d="M0 -18 L5 -5 L18 0 L5 5 L0 18 L-5 5 L-18 0 L-5 -5 Z" fill="#ffd25e" stroke-width="4"/>'
        '<circle cx="0" cy="0" r="5" fill="#ff7a6b" stroke="none"/>', sw=4)
    blast = ''.join(f'<path d="M0 0 L{x} {y}" fill="none" stroke="#ffd25e" stroke-width="18"/>' for x, y in
                    [(0, -110), (78, -78), (110, 0), (78, 78), (0, 110), (-78, 78), (-110, 0), (-78, -78)])
    blast += ('<path d="M0 -96 L24 -40 L86 -52 L48 -4 L90 44 L30 40 L0 96 L-24 40 L-86 48 L-50 -4 L-88 -50 L-28 -40 Z" fill="#ff7a6b"/>'
              '<circle cx="0" cy="0" r="34" fill="#fff3a8"/>')
    svg("bomb/blast.svg", (-120, -120, 120, 120), blast)
    doc = {"bones": [{"name": "root"}, {"name": "body", "parent": "root"},
                     {"name": "spark", "parent": "body", "position": [round(30 * K, 2), round(82 * K, 2)]},
                     {"name": "blast", "parent": "root"}],
           "parts": [{"bone": "body", "image": "art/cast/bomb/body.svg", "size": [round(128 * K, 2), round(160 * K, 2)], "offset": [0, round(10 * K, 2)]},
                     {"bone": "spark", "image": "art/cast/bomb/spark.svg", "size": [round(48 * K, 2)] * 2, "order": 1},
                     {"bone": "blast", "image": "art/cast/bomb/blast.svg", "size": [round(240 * K, 2)] * 2, "order": 2}]}
    doc["animations"] = {
        "idle": {"duration": 0.5, "bones": {
            "spark": {"scale": keys((0, [0.8, 0.8]), (0.25, [1.3, 1.3]), (0.5, [0.8, 0.8])),
                      "rotate": keys((0, 0), (0.5, 90), curve=None)},
            "body": {"scale": keys((0, [1, 1]), (0.25, [1.03, 0.97]), (0.5, [1, 1]))},
            "blast": {"alpha": keys((0, 0), curve=None)}}},
        "no": {"duration": 0.45, "bones": {
            "body": {"scale": keys((0, [1, 1]), (0.1, [1.3, 1.3]), (0.16, [0.2, 0.2])),
                     "alpha": keys((0, 1), (0.12, 1), (0.16, 0), curve=None)},
            "spark": {"alpha": keys((0, 0), curve=None)},
            "blast": {"scale": keys((0, [0.2, 0.2]), (0.12, [0.3, 0.3]), (0.3, [1.4, 1.4]), (0.45, [1.6, 1.6])),
                      "alpha": keys((0, 0), (0.12, 1), (0.3, 1), (0.45, 0), curve="stepped" if False else None)}}}}
    open(os.path.join(HERE, "bomb/bomb.skel.json"), "w").write(json.dumps(doc, indent=1) + "\n")

def spikes():
    teeth = ''.join(f'<path d="M{x} 40 L{x+20} -30 L{x+40} 40 Z" fill="#d9d3e6"/>' for x in range(-140, 140, 40))
    teeth += ''.join(f'<path d="M{x+14} 10 L{x+20} -20" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.7"/>' for x in range(-140, 140, 40))
    teeth += '<rect x="-146" y="34" width="292" height="26" rx="10" fill="#a59cba"/>'
    svg("spikes/spikes.svg", (-150, -36, 150, 64), teeth, sw=7)
    svg("spikes/glint.svg", (-16, -16, 16, 16), '<path d="M0 -12 L3 -3 L12 0 L3 3 L0 12 L-3 3 L-12 0 L-3 -3 Z" fill="#ffffff" stroke="none"/>', sw=3)
    doc = {"bones": [{"name": "root"}, {"name": "glint", "parent": "root", "position": [-40, 18]}],
           "parts": [{"bone": "root", "image": "art/cast/spikes/spikes.svg", "size": [300, 100], "offset": [0, -14]},
                     {"bone": "glint", "image": "art/cast/spikes/glint.svg", "size": [24, 24], "order": 1}],
           "animations": {"idle": {"duration": 2.4, "bones": {"glint": {
               "translate": keys((0, [0, 0]), (1.2, [160, 0]), (2.4, [160, 0]), curve=None),
               "alpha": keys((0, 0), (0.3, 1), (1.0, 1), (1.2, 0), (2.4, 0), curve=None)}}}}}
    open(os.path.join(HERE, "spikes/spikes.skel.json"), "w").write(json.dumps(doc, indent=1) + "\n")

def fail_character():
    """The fail popup's Fenn: pops in sad, then sobs."""
    svg("fail/head.svg", HEAD_BOX, head("fox"))
    sad = ('<path d="M-40 -26 L-14 -16 M40 -26 L14 -16" fill="none" stroke-width="7"/>'
           '<path d="M-36 -2 C-30 6 -20 6 -14 -2 M14 -2 C20 6 30 6 36 -2" fill="none" stroke-width="7"/>'
           '<path d="M-16 50 C-6 40 6 40 16 50" fill="none" stroke-width="6"/>')
    svg("fail/face_sad.svg", HEAD_BOX, sad)
    tears = ('<path d="M-30 8 C-40 30 -38 44 -30 46 C-22 44 -20 30 -30 8 Z" fill="#9fdcf8" stroke-width="5"/>'
             '<path d="M30 8 C20 30 22 44 30 46 C38 44 40 30 30 8 Z" fill="#9fdcf8" stroke-width="5"/>')
    svg("fail/tears.svg", HEAD_BOX, tears)
    svg("fail/paws.svg", (-110, -30, 110, 30), '<circle cx="-80" cy="0" r="22" fill="#ffd25e"/><circle cx="80" cy="0" r="22" fill="#ffd25e"/>', sw=10)
    s = 1.2
    doc = {"bones": [{"name": "root"}, {"name": "head", "parent": "root"},
                     {"name": "tears", "parent": "head"}, {"name": "paws", "parent": "root", "position": [0, -70]}],
           "parts": [{"bone": "head", "image": "art/cast/fail/head.svg", "size": [200 * s, 234 * s], "offset": [0, round(33 * s, 1)]},
                     {"bone": "head", "image": "art/cast/fail/face_sad.svg", "size": [200 * s, 234 * s], "offset": [0, round(33 * s, 1)], "order": 1, "name": "face"},
                     {"bone": "tears", "image": "art/cast/fail/tears.svg", "size": [200 * s, 234 * s], "offset": [0, round(33 * s, 1)], "order": 2},
                     {"bone": "paws", "image": "art/cast/fail/paws.svg", "size": [220 * s, 60 * s], "order": 3}],
           "animations": {
               "in": {"duration": 0.45, "bones": {
                   "root": {"scale": keys((0, [0.2, 0.2]), (0.25, [1.12, 1.12]), (0.45, [1, 1])),
                            "alpha": keys((0, 0), (0.15, 1), curve=None)},
                   "tears": {"alpha": keys((0, 0), (0.3, 0), (0.45, 1), curve=None)}}},
               "idle": {"duration": 0.8, "bones": {
                   "head": {"rotate": keys((0, -3), (0.4, 3), (0.8, -3)),
                            "translate": keys((0, [0, 0]), (0.2, [0, -4]), (0.4, [0, 0]), (0.6, [0, -4]), (0.8, [0, 0]))},
                   "tears": {"translate": keys((0, [0, 0]), (0.8, [0, -10])),
                             "alpha": keys((0, 1), (0.6, 1), (0.8, 0.2), curve=None)},
                   "paws": {"translate": keys((0, [0, 0]), (0.4, [0, 6]), (0.8, [0, 0]))}}}}}
    open(os.path.join(HERE, "fail/fail.skel.json"), "w").write(json.dumps(doc, indent=1) + "\n")

if __name__ == "__main__":
    hero(); girl(); thief("thief", False); thief("thief_armed", True); bomb(); spikes(); fail_character()
    print("cast written")
