"""The driving screens' shared look (city, stunts, parking): one palette with the menu's, the
HUD's backing plates and the modal card every pause, result and offer screen sits on. Canvas
units are those of the 1280 x 720 reference."""

import palette  # the menu's and the garage's colours, which the HUD shares
from scenefile import fill, text

CARD = palette.alpha(palette.CARD, 0.97)  # a modal card, as the menu's cards
HEADER = palette.HEADER  # the strip with the card's title
DIM = [0, 0, 0, 0.55]                # over the 3D view behind a card
PLATE = [0.04, 0.05, 0.07, 0.62]     # behind a HUD read-out, so it reads over sky and street
BUTTON = palette.BLUE
GREEN = [0.15, 0.6, 0.3, 1]
ORANGE = palette.ORANGE
RED = [0.72, 0.16, 0.14, 1]
GREY = [0.26, 0.28, 0.33, 1]
HUD_BUTTON = [0.04, 0.05, 0.07, 0.7]  # pause, lights, view: dark so they sit over any scenery
TEXT = palette.WHITE
MUTED = palette.MUTED
GOLD = [1, 0.82, 0.25, 1]
TITLE_FONT = 40
BODY_FONT = 28
BUTTON_FONT = 28


def place(anchor, pos, size):
    return {"anchor": list(anchor), "position": list(pos), "size": list(size)}


def image(name, anchor, pos, size, color, sprite=None, extra=None):
    """A picture that lets presses through; `extra` adds members to its Image."""
    c = {"class": "Image", "color": list(color), "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    if extra:
        c.update(extra)
    return {"name": name, "rect": place(anchor, pos, size), "components": [c]}


def label(name, anchor, pos, size, value, font=BODY_FONT, color=TEXT, align=4, bold=False, active=True):
    o = {"name": name, "rect": place(anchor, pos, size), "components": [text(value, font, color, align, bold)]}
    if not active:
        o["active"] = False
    return o


def button_icon(button_size, sprite, color=TEXT):
    """The picture on a button, centred, 12 units in from its shorter side."""
    return image("Icon", [0.5, 0.5], [0, 0], [min(button_size) - 24] * 2, color, sprite)


def card(size, pos=(0, 0), title=None, title_color=TEXT, title_name="Title", header=True):
    """The card's own objects, to open a screen's children with: the card, its title strip and
    the title. They come first, so they draw under the screen's labels and buttons."""
    w, h = size
    out = [image("Card", [0.5, 0.5], pos, size, CARD)]
    if header:
        out.append(image("Header", [0.5, 0.5], [pos[0], pos[1] + h / 2 - 36], [w, 72], HEADER))
    if title is not None:
        out.append(label(title_name, [0.5, 0.5], [pos[0], pos[1] + h / 2 - 36], [w - 40, 64], title, TITLE_FONT, title_color,
                         bold=True))
    return out


def effect_text(name, anchor, pos, size, value, font, color=GOLD, active=False):
    """A short-lived pop-up ("+50 CASH!", "FINISHED") on its own plate, so it reads over bright
    sky and dark road alike. The plate is the object shown and hidden; the text is its child."""
    o = image(name, anchor, pos, size, PLATE)
    o["components"][0]["raycastTarget"] = False
    o["children"] = [{"name": "Text", "rect": fill(), "components": [text(value, font, color, 4, True)]}]
    if not active:
        o["active"] = False
    return o
