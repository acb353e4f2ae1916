"""The colours of the game's screens, shared by the screen generators so the menu and the garage
stay one look. RGBA 0..1, as scene files write colours."""

PANEL = [0.07, 0.08, 0.11, 1]    # a full-screen panel
CARD = [0.11, 0.12, 0.16, 1]     # a card on a panel
HEADER = [0.05, 0.06, 0.08, 1]   # the strip along the top of a panel
SHADE = [0, 0, 0, 0.72]          # behind a prompt's card
BLUE = [0.16, 0.42, 0.82, 1]     # a button
GREEN = [0.16, 0.6, 0.3, 1]
ORANGE = [0.93, 0.55, 0.12, 1]   # the accent
RED = [0.62, 0.18, 0.2, 1]
GREY = [0.24, 0.26, 0.32, 1]
ITEM = [0.19, 0.21, 0.27, 1]     # an item's tile
WHITE = [0.95, 0.95, 0.97, 1]    # text
MUTED = [0.7, 0.72, 0.8, 1]      # secondary text
GOLD = [1, 0.93, 0.78, 1]        # titles
TRACK = [0.16, 0.17, 0.22, 1]    # a bar's empty track
FILL = [0.25, 0.6, 0.95, 1]      # a bar's filled part


def alpha(colour, a):
    """The colour with another opacity (the garage's panels let the showroom show through)."""
    return colour[:3] + [a]
