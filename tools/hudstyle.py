"""The driving screens' shared look (city, stunts, parking): one palette with the menu's, the
HUD's backing plates and the modal card every pause, result and offer screen sits on. Canvas
units are those of the 1280 x 720 reference."""

import palette  # the menu's and the garage's colours, which the HUD shares
from scenefile import fill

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


def image(name, anchor, pos, size, color, sprite=None):
    c = {"class": "Image", "color": list(color), "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    return {"name": name, "rect": {"anchor": list(anchor), "position": list(pos), "size": list(size)}, "components": [c]}


def card(size, pos=(0, 0), title=None, title_color=TEXT, title_name="Title", header=True):
    """The card's own objects, to open a screen's children with: the card, its title strip and
    the title. They come first, so they draw under the screen's labels and buttons."""
    w, h = size
    out = [image("Card", [0.5, 0.5], pos, size, CARD)]
    if header:
        out.append(image("Header", [0.5, 0.5], [pos[0], pos[1] + h / 2 - 36], [w, 72], HEADER))
    if title is not None:
        out.append({"name": title_name, "rect": {"anchor": [0.5, 0.5], "position": [pos[0], pos[1] + h / 2 - 36],
                                                "size": [w - 40, 64]},
                    "components": [{"class": "Text", "text": title, "fontSize": TITLE_FONT, "color": list(title_color),
                                    "alignment": 4, "bold": True}]})
    return out


def effect_text(name, anchor, pos, size, value, font, color=GOLD, active=False):
    """A short-lived pop-up ("+50 CASH!", "FINISHED") on its own plate, so it reads over bright
    sky and dark road alike. The plate is the object shown and hidden; the text is its child."""
    o = image(name, anchor, pos, size, PLATE)
    o["components"][0]["raycastTarget"] = False
    o["children"] = [{"name": "Text", "rect": fill(),
                      "components": [{"class": "Text", "text": value, "fontSize": font, "color": list(color),
                                      "alignment": 4, "bold": True}]}]
    if not active:
        o["active"] = False
    return o
