"""Prefabs of the kit's parts: the picture, and a collider sized from the
same row of parts.json that the picture was drawn from."""


def collider(part):
    """(size, offset) of the part's BoxCollider2D."""
    w, h = part["size"]
    if part["kind"] == "pin":
        # The ring grip at the right end is not solid: the shaft is.
        grip = part["grip"]
        return [w - grip, part["collider_height"]], [-grip // 2, 0]
    return [w, h], None


def prefab(part, sprite):
    w, h = part["size"]
    size, offset = collider(part)
    image = {"type": "Image", "sprite": sprite}
    components = [image]
    if part["kind"] == "pin":
        # Pulled by the player: the level's script moves it, so kinematic.
        components.append({"type": "Rigidbody2D", "bodyType": 1})
    else:
        image["raycastTarget"] = False
    box = {"type": "BoxCollider2D", "size": size}
    if offset:
        box["offset"] = offset
    components.append(box)
    root = {"name": part["prefab_name"]}
    if "tag" in part:
        root["tag"] = part["tag"]
    if "at" in part:
        root["position"] = list(part["at"])
    root["rect"] = {"size": [w, h]}
    root["components"] = components
    return root
