"""The one writer of the scene-file generators: the JSON layout every file under assets/ui and
assets/scenes shares (one-space indent, a closing newline), so regenerated files diff cleanly."""
import json
import os


def write_json(path, data, ensure_ascii=True):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=ensure_ascii)
        f.write("\n")


def rect(anchor, position, size, pivot=None):
    """A rect placed by one anchor point (canvas units from it); the pivot only when it differs."""
    r = {"anchor": anchor, "position": position, "size": size}
    if pivot:
        r["pivot"] = pivot
    return r


def fill():
    """A rect that fills its parent."""
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def obj(name, rect=None, components=None, children=None, active=True):
    """An object of a scene file, writing only what differs from the loader's defaults."""
    o = {"name": name}
    if not active:
        o["active"] = False
    if rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text(value, size=24, color=(1, 1, 1, 1), align=4, bold=False):
    """A Text component, every member written (align 3 middle left, 4 middle centre, 5 middle right)."""
    return {"class": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align, "bold": bold}


def call(target, operation, arg=None):
    """One binding of an event: the operation of the target's component, with its argument if any."""
    c = {"target": target, "call": operation}
    if arg is not None:
        c["arg"] = arg
    return c
