#!/usr/bin/env python3
"""Writes the garage's screens (assets/ui/garage.json): the managers of the garage, the car
browser with its car sheet and car strip, the customisation menu and its item screens, the
upgrades, the more-info sheet, the inspection view and the unlock banner, with the templates
the builder copies once per item (cars, paints, vinyls, rims, rim colours, tyres, spoilers,
skoopers). Canvas units of the 1280 x 720 reference screen, as every other screen.

The menu's handler lives beside the canvas, so the entries that call it are bound in code;
everything that calls the garage's own managers is bound here.

Run from the repository root:  python3 tools/make_garage_screens.py
"""
import os

import palette
from scenefile import call, fill, obj, rect, text, write_json  # the scene files' shared pieces
from palette import GREEN, ORANGE, RED, GREY, ITEM, WHITE, GOLD, TRACK, FILL

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The garage's panels let a little of the showroom show through.
PANEL = palette.alpha(palette.PANEL, 0.92)
CARD = palette.alpha(palette.CARD, 0.96)
HEADER = palette.alpha(palette.HEADER, 0.96)
BUTTON = palette.BLUE
DIM = palette.MUTED

# Text alignment: 3 middle left, 4 middle centre, 5 middle right.
LEFT, CENTRE, RIGHT = 3, 4, 5

# Paths of the screens, as the managers' references name them.
MAIN = "GarageScreens/GarageMainPanel"
# What the upgrades screen hides of the main panel: everything but the header's title and balances.
BODY = MAIN + "/ToBeDisableDuringUpgrades"
SHEET = BODY + "/CarSheet"
UP = "GarageScreens/UpGradesPanel"
MIDDLE = UP + "/UpgradesMiddleScreen"
INFO = "GarageScreens/MoreInfoScreen/InfoCard"


def label(name, r, value, size=24, color=WHITE, align=CENTRE, bold=False, extra=None, active=True):
    return obj(name, r, [text(value, size, color, align, bold)] + (extra or []), active=active)


def image(name, r, color=WHITE, sprite=None, active=True, children=None, extra=None):
    c = {"class": "Image", "color": color, "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    return obj(name, r, [c] + (extra or []), children, active)


def panel(name, r, color=PANEL, children=None, active=True, extra=None):
    return obj(name, r, [{"class": "Image", "color": color}] + (extra or []), children, active)


def bounce(tween_id=""):
    # The short punch the screens restart on prices, stages and tabs.
    t = {"class": "TweenAnimation", "kind": 6, "to": [0.15, 0.15, 0.15, 0], "duration": 0.3, "autoPlay": False,
         "ignoreTimeScale": True}
    if tween_id:
        t["id"] = tween_id
    return t


def button(name, r, caption, color=BUTTON, calls=None, size=24, active=True, children=None, extra=None):
    b = {"class": "Button", "targetGraphic": "."}
    if calls:
        b["onClick"] = [dict(c) for c in calls]
    kids = []
    if caption is not None:
        kids.append(label("Caption", fill(), caption, size, WHITE, CENTRE, True))
    return obj(name, r, [{"class": "Image", "color": color}, b] + (extra or []), kids + (children or []), active)


def title(value, width):
    return label("Title", rect([0.5, 1], [0, -14], [width - 32, 36], [0.5, 1]), value, 26, GOLD, CENTRE, True)


def cash_price(name, pos):
    # A price with the cash icon at its left, in the commit column of an item screen.
    return obj(name + "Box", rect([1, 1], pos, [220, 44], [1, 1]), [{"class": "Image", "color": TRACK, "raycastTarget": False}], [
        image("Icon", rect([0, 0.5], [8, 0], [32, 32], [0, 0.5]), WHITE, "ui/icon_cash.png"),
        label(name, rect([1, 0.5], [-12, 0], [160, 40], [1, 0.5]), "0", 24, WHITE, RIGHT, True, [bounce()])])


# [car browser] -----------------------------------------------------------------------------

def stat_row(caption, bar, value, y):
    return [
        label(caption + "Caption", rect([0, 1], [16, y], [120, 28], [0, 1]), caption, 20, DIM, LEFT),
        obj(bar, rect([0, 1], [140, y - 8], [124, 12], [0, 1]),
            [{"class": "Image", "color": TRACK, "raycastTarget": False},
             {"class": "Slider", "minValue": 0, "maxValue": 100, "interactable": False, "fillImage": "./Fill"}],
            [obj("Fill", fill(), [{"class": "Image", "color": FILL, "raycastTarget": False, "type": 1, "fillMethod": 0,
                                   "fillAmount": 0}])]),
        label(value, rect([1, 1], [-16, y], [60, 28], [1, 1]), "0%", 20, WHITE, RIGHT, True),
    ]


def car_sheet():
    # Name and class star share the top row side by side; price and ownership share one slot
    # (only one shows), and so do the buy and owned buttons.
    w = 360
    return panel("CarSheet", rect([1, 1], [-24, -80], [w, 448], [1, 1]), CARD, [
        image("VehicleIcon", rect([0, 1], [16, -16], [128, 72], [0, 1]), WHITE),
        label("NameText", rect([0, 1], [156, -16], [188, 40], [0, 1]), "", 28, WHITE, LEFT, True),
        image("StarIcon", rect([0, 1], [156, -60], [84, 28], [0, 1]), WHITE),
        label("ClassText", rect([0, 1], [16, -96], [w - 32, 30], [0, 1]), "", 22, DIM, LEFT),
        label("StatusText", rect([0, 1], [16, -126], [w - 32, 30], [0, 1]), "", 22, DIM, LEFT),
        label("PriceText", rect([0, 1], [16, -156], [w - 32, 30], [0, 1]), "", 24, GOLD, LEFT, True),
        label("OwnedText", rect([0, 1], [16, -156], [w - 32, 30], [0, 1]), "Owned", 24, [0.45, 0.85, 0.5, 1], LEFT, True),
    ] + stat_row("Speed", "Speed", "speedValue_Txt", -200)
      + stat_row("Acceleration", "Acceleration", "AccelerationValue_Txt", -234)
      + stat_row("Handling", "Handling", "HandlingValue_Txt", -268) + [
        button("buyBtn", rect([0.5, 0], [0, 78], [w - 32, 54], [0.5, 0]), "Buy", GREEN,
               [call("Garage", "VehicleSelection.UnlockVehicle")], 26),
        button("carrierbtn", rect([0.5, 0], [0, 78], [w - 32, 54], [0.5, 0]), "Owned", GREY, None, 24),
        button("rewardedCarBtn", rect([0.5, 0], [0, 14], [w - 32, 54], [0.5, 0]), "Watch to unlock", ORANGE,
               [call("Garage", "VehicleSelection.WatchVideosToUnlockCar")], 22, active=False, children=[
                   label("adsToWatchText", rect([1, 0.5], [-12, 0], [70, 40], [1, 0.5]), "0/0", 22, WHITE, RIGHT, True)]),
    ])


def garage_header():
    # Over every garage screen but the inspection view: the balances stay in sight while buying.
    # The screens sit in the safe area; the bar runs OVERSCAN past its sides, so it still meets the
    # screen's edges beside a notch (and runs off a desktop's screen).
    return panel("GarageHeader", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [2 * OVERSCAN, 64]}, HEADER, [
        label("GarageTitle", rect([0.5, 0.5], [0, 0], [400, 44]), "GARAGE", 30, GOLD, CENTRE, True),
        obj("GarageBalances", rect([1, 0.5], [-16 - OVERSCAN, 0], [420, 48], [1, 0.5]),
            [{"class": "ShowCash", "cash_txt": "./CashBox/cash_txt", "diamond_txt": "./DiamondBox/diamond_txt"}], [
                image("CashBox", rect([0, 0.5], [0, 0], [204, 48], [0, 0.5]), TRACK, children=[
                    image("Icon", rect([0, 0.5], [8, 0], [36, 36], [0, 0.5]), WHITE, "ui/icon_cash.png"),
                    label("cash_txt", rect([1, 0.5], [-12, 0], [140, 40], [1, 0.5]), "00", 24, WHITE, RIGHT, True)]),
                image("DiamondBox", rect([1, 0.5], [0, 0], [204, 48], [1, 0.5]), TRACK, children=[
                    image("Icon", rect([0, 0.5], [8, 0], [36, 36], [0, 0.5]), WHITE, "ui/icon_diamond.png"),
                    label("diamond_txt", rect([1, 0.5], [-12, 0], [140, 40], [1, 0.5]), "00", 24, WHITE, RIGHT, True)]),
            ]),
    ])


def garage_main():
    actions = panel("ActionsPanel", rect([0, 1], [24, -80], [280, 400], [0, 1]), CARD, [
        title("CAR", 280),
        button("GoToEventSelection", rect([0.5, 1], [0, -64], [248, 64], [0.5, 1]), "Play", GREEN, None, 30),
        button("InspectVehicle_Btn", rect([0.5, 1], [0, -140], [248, 52], [0.5, 1]), "Inspect"),
        button("VehicleMoreInfo_Btn", rect([0.5, 1], [0, -204], [248, 52], [0.5, 1]), "More Info"),
        # Shown for owned cars only.
        obj("TuneButton", rect([0.5, 1], [0, -268], [248, 116], [0.5, 1]), None, [
            button("Customization_Btn", rect([0.5, 1], [0, 0], [248, 52], [0.5, 1]), "Customise"),
            button("UpGrades_Btn", rect([0.5, 1], [0, -64], [248, 52], [0.5, 1]), "Upgrades"),
        ]),
    ])
    # The car strip: the builder adds one CarBtn per car to its Items, left to right; arrows at
    # its ends page through more cars than fit.
    # Its panel runs OVERSCAN past the safe area's sides and bottom, under a phone's home
    # indicator, while the cars and arrows keep to the STRIP units inside.
    strip = panel("CarScroller", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "position": [0, -OVERSCAN],
                                  "size": [2 * OVERSCAN, STRIP + OVERSCAN]}, PANEL, [
        item_row({"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "position": [0, OVERSCAN],
                  "size": [-2 * OVERSCAN - 2 * ARROW, STRIP]}, 12, 8, "CarScroller"),
        arrow("CarScroller_Prev", rect([0, 0], [OVERSCAN + 4, OVERSCAN + 10], [ARROW - 8, STRIP - 20], [0, 0]), "<", "PageBack"),
        arrow("CarScroller_Next", rect([1, 0], [-OVERSCAN - 4, OVERSCAN + 10], [ARROW - 8, STRIP - 20], [1, 0]), ">",
              "PageForward")])
    back = button("Garage_Back_Btn", rect([0, 1], [16, -10], [140, 44], [0, 1]), "Back", GREY)
    # The screen itself is clear: drags over the car reach the showroom camera.
    body = obj("ToBeDisableDuringUpgrades", fill(), None, [back, actions, car_sheet(), strip])
    return obj("GarageMainPanel", fill(), None, [body])


# [customisation] -----------------------------------------------------------------------------

def customise_menu():
    entries = [("PaintCustomization_Btn", "Paint"), ("VinylsCustomization_Btn", "Vinyls"), ("TiresCustomization_Btn", "Tyres"),
               ("RimsCustomization_Btn", "Rims")]
    kids = [title("CUSTOMISE", 280)]
    y = -64
    for name, caption in entries:
        kids.append(button(name, rect([0.5, 1], [0, y], [248, 50], [0.5, 1]), caption))
        y -= 60
    for name, part in (("Spoiler_Btn", "Spoiler"), ("Skooper_Btn", "Skooper")):
        # Icon and caption of their own: the menu greys them out for cars without the part.
        kids.append(button(name, rect([0.5, 1], [0, y], [248, 50], [0.5, 1]), None, children=[
            image(part + "Btn_icon", rect([0, 0.5], [14, 0], [34, 34], [0, 0.5]), WHITE, "ui/icon_" + part.lower() + ".png"),
            label(part + "Btn_Text", rect([0, 0.5], [58, 0], [176, 40], [0, 0.5]), part + "s", 24, WHITE, LEFT, True)]))
        y -= 60
    kids.append(button("SmokeCustomization_Btn", rect([0.5, 1], [0, y], [248, 50], [0.5, 1]), "Smoke"))
    kids.append(button("CustomizationBack_Btn", rect([0.5, 0], [0, 16], [248, 50], [0.5, 0]), "Back", GREY))
    return panel("CustomizationPanel", rect([0, 1], [24, -80], [280, 556], [0, 1]), CARD, kids)


def item_screen(panel_name, heading, back, grids, commits, price=None, extra=None, height=184):
    """An item screen: a card along the bottom with its title and back button, the item grid(s)
    in the middle, and the price with the commit buttons in a column at the right."""
    kids = [button(back, rect([0, 1], [16, -12], [120, 40], [0, 1]), "Back", GREY, None, 22),
            label("Title", rect([0, 1], [152, -12], [260, 40], [0, 1]), heading, 26, GOLD, LEFT, True)]
    kids += grids
    if price:
        kids.append(cash_price(price, [-16, -12]))
    y = 0
    for name, caption, color, operation in commits:
        kids.append(button(name, rect([1, 1], [-16, -64 - y], [220, 50], [1, 1]), caption, color,
                           [call("Garage", "Data_Handler." + operation)], 22, active=False))
        y += 60
    kids += extra or []
    return panel(panel_name, {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "position": [0, 16],
                              "size": [-48, height]}, CARD, kids, active=True)


ARROW = 48  # the width of the car strip's page arrows, with their margins
STRIP = 140  # the car strip's height, its cars' 120 and margins
# How far the bars along the edges run past the safe area the screens sit in, so their panels
# still reach the screen's edges beside a notch or over a home indicator.
OVERSCAN = 200


def item_row(r, spacing, padding, arrows):
    # The items in a row from the left, scrolled sideways and clipped at the row's edges.
    return obj("Items", r, [{"class": "ScrollList", "horizontal": True, "spacing": spacing, "padding": padding,
                             "previousButton": "../" + arrows + "_Prev", "nextButton": "../" + arrows + "_Next"}])


def arrow(name, r, caption, operation):
    return button(name, r, caption, GREY, [call("../Items", "ScrollList." + operation)], 28)


def grid(name, active=True):
    # The builder adds the item buttons to its Items row; two arrows over its right end, in the
    # title row, page through more items than fit.
    return obj(name, {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "position": [16, -64],
                      "size": [-16 - 252, -80]}, None, [
        item_row(fill(), 8, 0, name),
        arrow(name + "_Prev", rect([1, 1], [-48, 12], [40, 40], [1, 0]), "<", "PageBack"),
        arrow(name + "_Next", rect([1, 1], [0, 12], [40, 40], [1, 0]), ">", "PageForward")], active)


def item_template(family, caption=True, swatch=False, picker=None):
    kids = []
    if caption:
        kids.append(label("Caption", rect([0.5, 0], [0, 4], [92, 28], [0.5, 0]), "", 17, WHITE, CENTRE, True))
    if not swatch:
        kids.insert(0, image("Picture", rect([0.5, 1], [0, -8], [56, 56], [0.5, 1]), WHITE, "ui/item_" + family.lower() + ".png"))
    kids.append(image("Tick", rect([1, 1], [-4, -4], [24, 24], [1, 1]), WHITE, "ui/tick.png", active=False))
    comps = [{"class": "Image", "color": ITEM}, {"class": "Button", "targetGraphic": "."}]
    if picker:
        comps.append({"class": picker})
    size = [72, 72] if swatch else [96, 100]
    return obj(family + "Btn", rect([0, 1], [0, 0], size, [0, 1]), comps, kids)


def customise_screens():
    paint = item_screen("Paint_CustomizePanel", "PAINT", "PaintCustomizationBack_Btn", [grid("PaintGrid")], [
        ("SaveColorData_Btn", "Buy", GREEN, "SaveColorData"), ("rewardedPaintBtn", "Watch video", ORANGE, "WatchVideoForBodyPaint")],
        "ShowColorsPrice_Txt")
    vinyls = item_screen("Vinyl_CustomizePanel", "VINYLS", "VinylsCustomizationBack_Btn", [grid("VinylGrid")], [
        ("SaveVinylsData_Btn", "Buy", GREEN, "SaveVinylsData"), ("rewardedVinylBtn", "Watch video", ORANGE, "WatchVideoForVinyl")],
        "ShowVinylsPrice_Txt")
    tabs = [button("ChangeRim_Btn", rect([0, 1], [420, -12], [150, 40], [0, 1]), "Rims", BUTTON, None, 20),
            button("ChangeRimColor_Btn", rect([0, 1], [580, -12], [170, 40], [0, 1]), "Rim Colour", BUTTON, None, 20)]
    rims = item_screen("Rims_CustomizePanel", "RIMS", "RimsCustomizationBack_Btn",
                       [grid("ChangeRims_Bottom"), grid("ChangeRimsColor_Bottom", active=False)], [
        ("SaveRimsData_Btn", "Buy", GREEN, "SaveWheelsData"), ("rewardedWheelsBtn", "Watch video", ORANGE, "WatchVideoForRim")],
        "ShowRimsPrice_Txt", tabs)
    # The width slider sits under the tyres, its four steps marked along it.
    # A track with its fill and handle; the chosen step is marked under the track.
    # The handle's middle travels half its width in from each end of the track, so each mark
    # sits under the handle's middle at its step.
    handle_w = 18
    marks = [image("TireWidthSelection_%d" % i, rect([i / 3, 0], [round(handle_w * (0.5 - i / 3), 3), -10], [16, 16], [0.5, 1]),
                   GOLD, "ui/tick.png", active=(i == 0)) for i in range(4)]
    handle = obj("Handle", {"anchorMin": [0, 0], "anchorMax": [0, 1], "size": [handle_w, 12]},
                 [{"class": "Image", "color": WHITE, "raycastTarget": False}])
    width = [label("WidthCaption", rect([0, 0], [16, 26], [90, 36], [0, 0]), "Width", 22, DIM, LEFT),
             obj("TireWidthSlider", rect([0, 0], [124, 38], [320, 12], [0, 0]),
                 [{"class": "Image", "color": TRACK},
                  {"class": "Slider", "minValue": 0, "maxValue": 3, "wholeNumbers": True, "fillImage": "./Fill",
                   "handleRect": "./Handle"},
                  {"class": "ApplyTireWidth", "slider": "."}],
                 [obj("Fill", fill(), [{"class": "Image", "color": FILL, "raycastTarget": False, "type": 1, "fillMethod": 0,
                                        "fillAmount": 0}]), handle] + marks)]
    tyres_grid = grid("TireGrid")
    tyres_grid["rect"]["size"] = [-16 - 252, -136]
    tyres = item_screen("Tire_CustomizePanel", "TYRES", "TiresCustomizationBack_Btn", [tyres_grid], [
        ("SaveTiresData_Btn", "Buy", GREEN, "SaveTiresData"), ("rewardedTyresBtn", "Watch video", ORANGE, "WatchVideoForTyre")],
        "ShowTirePrice_Txt", width, height=236)
    spoilers = item_screen("Spoiler_CustomizePanel", "SPOILERS", "SpoilerCustomizationBack_Btn", [grid("SpoilerGrid")], [
        ("SaveSpoilersData_Btn", "Buy", GREEN, "SaveSpoilersData"), ("RemoveSpoilersData_Btn", "Remove", RED, "RemoveSpoilers")],
        "ShowSpoilersPrice_Txt")
    skoopers = item_screen("Skooper_CustomizePanel", "SKOOPERS", "SkooperCustomizationBack_Btn", [grid("SkooperGrid")], [
        ("SaveSkoopersData_Btn", "Buy", GREEN, "SaveSkoopersData"), ("RemoveSkoopersData_Btn", "Remove", RED, "RemoveSkoopers")],
        "ShowSkoopersPrice_Txt")
    smoke = item_screen("Smoke_CustomizePanel", "SMOKE", "SmokeCustomizationBack_Btn", [], [], None, [
        label("SmokeNote", rect([0.5, 0.5], [0, 0], [600, 40]), "No smoke colours to choose from yet.", 22, DIM)])
    return [paint, tyres, vinyls, rims, spoilers, skoopers, smoke]


# [upgrades] ----------------------------------------------------------------------------------

def upgrades():
    tabs = [title("UPGRADES", 300)]
    for i, (name, caption, op, bonus) in enumerate((
            ("SpeedUpgrade_Btn", "Speed", "SelectSpeedUpgrade", "SpeedUpgradedValue_Text"),
            ("AccelerationUpgrade_Btn", "Acceleration", "SelectAccelerationUpgrade", "AccelerationUpgradedValue_Text"),
            ("HandlingUpgrade_Btn", "Handling", "SelectHandlingUpgrade", "HandlingUpgradedValue_Text"))):
        b = button(name, rect([0.5, 1], [0, -64 - 72 * i], [268, 60], [0.5, 1]), None, BUTTON,
                   [call("Garage", "Upgrades_Manager." + op)], extra=[bounce("UpgradesAnimation"), bounce("UpgradesAnimation_Rewind")],
                   children=[label("Caption", rect([0, 0.5], [16, 0], [180, 40], [0, 0.5]), caption, 24, WHITE, LEFT, True),
                             label(bonus, rect([1, 0.5], [-14, 0], [60, 40], [1, 0.5]), "+2", 24, GOLD, RIGHT, True, [bounce()],
                                   active=False)])
        tabs.append(b)
    tabs.append(label("VehiclePrice_Text", rect([0.5, 0], [0, 76], [268, 36], [0.5, 0]), "", 22, DIM, CENTRE, False,
                      [bounce("PriceAnimation"), bounce("PriceAnimation_Rewind")]))
    tabs.append(button("UpGradesBack_Btn", rect([0.5, 0], [0, 16], [268, 50], [0.5, 0]), "Back", GREY))
    left = panel("UpgradeTabs", rect([0, 1], [24, -88], [300, 480], [0, 1]), CARD, tabs)

    info_bg = panel("UpgradeInfo_Bg", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "position": [0, 16],
                                       "size": [-32, 148]}, TRACK, [
        image("PriceIcon", rect([0, 1], [16, -14], [32, 32], [0, 1]), WHITE, "ui/icon_diamond.png"),
        label("UpgradingPrice", rect([0, 1], [56, -10], [160, 40], [0, 1]), "", 26, WHITE, LEFT, True),
        label("UpgradeBtninfo_Text", rect([1, 1], [-16, -10], [200, 40], [1, 1]), "", 20, DIM, RIGHT),
        button("UpgradeVehicleBtn", rect([0.5, 0], [0, 14], [300, 58], [0.5, 0]), "Upgrade", GREEN,
               [call("Garage", "Upgrades_Manager.UpgradeVehicle_Btn")], 26),
    ])
    middle = panel("UpgradesMiddleScreen", rect([1, 1], [-24, -88], [380, 480], [1, 1]), CARD, [
        image("Upgrades_iconHandler", rect([0.5, 1], [0, -18], [96, 96], [0.5, 1]), WHITE, "ui/upgrade_speed.png",
              extra=[bounce(), {"class": "ImageShine"}]),
        label("UpgradesInfo_Text", rect([0.5, 1], [0, -122], [348, 60], [0.5, 1]), "", 17, DIM),
        # "STAGE 01": the heading ends where the number starts, at the middle.
        obj("StageHeading", rect([0.5, 1], [-4, -190], [160, 40], [1, 1]), [text("STAGE", 24, GOLD, RIGHT, True), bounce()]),
        label("CurrentUpgradeStageValue_Text", rect([0.5, 1], [4, -190], [100, 40], [0, 1]), "01", 30, WHITE, LEFT, True,
              [bounce()]),
        label("NotMaxedYet", rect([0.5, 1], [0, -238], [348, 32], [0.5, 1]), "Next stage", 20, DIM),
        label("UpgradedToMax", rect([0.5, 1], [0, -238], [348, 32], [0.5, 1]), "Fully upgraded", 22, [0.45, 0.85, 0.5, 1],
              CENTRE, True, active=False),
        info_bg,
    ])
    return obj("UpGradesPanel", fill(), None, [left, middle])


# [more info, inspection, unlock] -------------------------------------------------------------

def more_info():
    rows = [("maker_Text", -184), ("classType_Txt", -220), ("topSpeed_Txt", -256), ("maxTorque_Txt", -292),
            ("transmissionType_Txt", -328), ("mileage_Txt", -364)]
    card = panel("InfoCard", rect([0.5, 0.5], [0, 0], [600, 500]), CARD, [
        title("CAR DETAILS", 600),
        image("vehicle_icon", rect([0, 1], [24, -64], [192, 108], [0, 1]), WHITE),
        label("name_Txt", rect([0, 1], [236, -70], [340, 44], [0, 1]), "", 32, WHITE, LEFT, True),
        image("stars_icon", rect([0, 1], [236, -124], [108, 36], [0, 1]), WHITE),
    ] + [label(n, rect([0, 1], [32, y], [536, 32], [0, 1]), "", 22, WHITE, LEFT) for n, y in rows] + [
        button("VehicleMoreInfoBack_Btn", rect([0.5, 0], [0, 20], [220, 50], [0.5, 0]), "Back", GREY),
    ])
    # The dimmer runs past the safe area on every side, so it covers the whole screen.
    return panel("MoreInfoScreen", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [2 * OVERSCAN, 2 * OVERSCAN]},
                 [0, 0, 0, 0.55], [card])


def part_marker(name, operation):
    # Over its part as the garage camera sees it (the builder hands it the camera and each car
    # its marker); shown while the camera is in the zone that faces the part.
    return obj(name, rect([0, 0], [0, 0], [36, 36]), [
        {"class": "Image", "sprite": "ui/marker_open.png"},
        {"class": "Button", "targetGraphic": ".", "onClick": [call("Garage", "DoorsHandler." + operation)]},
        {"class": "CanvasGarage_3D", "image": "."},
    ], active=False)


MOUSE_HINT = "Drag to turn the car, scroll to zoom. Click a marker to open a door, the hood or the trunk."
TOUCH_HINT = "Drag to turn the car, pinch to zoom. Tap a marker to open a door, the hood or the trunk."


def inspect_view():
    # Clear, so drags over the car turn the camera; the part markers over everything else.
    # The back button and the hint keep to the safe area; the markers stay over the whole screen,
    # where the camera's view of the car is.
    return obj("VehicleInspectPanel", fill(), None, [
        obj("SafeArea", fill(), [{"class": "SafeAreaFit"}], [
            button("InspectVehicleBack_Btn", rect([0, 1], [24, -24], [150, 50], [0, 1]), "Back", GREY),
            image("InspectHint", rect([0.5, 0], [0, 20], [940, 44], [0.5, 0]), [0.05, 0.06, 0.08, 0.85], children=[
                # Named for the pointer in use: the wheel zooms with a mouse, two fingers with a touch.
                label("HintText", fill(), MOUSE_HINT, 20, DIM, extra=[
                    {"class": "PointerHint", "label": ".", "mouseText": MOUSE_HINT, "touchText": TOUCH_HINT}])])]),
        obj("PartMarkers", fill(), None, [
            part_marker("leftDoorButton", "LeftDoorBtn"), part_marker("rightDoorButton", "RightDoorBtn"),
            part_marker("hoodButton", "HoodBtn"), part_marker("trunkButton", "TrunkBtn")]),
    ])


def unlocked_banner():
    return obj("VehicleUnlockedPanel", rect([0.5, 1], [0, -96], [520, 64], [0.5, 1]),
               [{"class": "Image", "color": [0.16, 0.6, 0.3, 0.92], "raycastTarget": False}],
               [label("UnlockedText", fill(), "NEW CAR UNLOCKED!", 30, WHITE, CENTRE, True)], active=False)


# [managers] ----------------------------------------------------------------------------------

def managers():
    def sound(name, volume, clip):
        return obj(name, None, [{"class": "AudioSource", "clip": clip, "volume": volume, "output": 2,
                                 "ignoreListenerPause": True, "playOnAwake": False}])
    return obj("Garage", None, [
        {"class": "VehicleSelection",
         "NameText": SHEET + "/NameText", "ClassText": SHEET + "/ClassText", "StatusText": SHEET + "/StatusText",
         "PriceText": SHEET + "/PriceText", "OwnedText": SHEET + "/OwnedText",
         "Speed": SHEET + "/Speed", "Acceleration": SHEET + "/Acceleration", "Handling": SHEET + "/Handling",
         "speedValue_Txt": SHEET + "/speedValue_Txt", "AccelerationValue_Txt": SHEET + "/AccelerationValue_Txt",
         "HandlingValue_Txt": SHEET + "/HandlingValue_Txt",
         "buyBtn": SHEET + "/buyBtn", "carrierbtn": SHEET + "/carrierbtn", "rewardedCarBtn": SHEET + "/rewardedCarBtn",
         "adsToWatchText": SHEET + "/rewardedCarBtn/adsToWatchText",
         "TuneButton": BODY + "/ActionsPanel/TuneButton", "MoreInfo_Btn": BODY + "/ActionsPanel/VehicleMoreInfo_Btn",
         "VehicleUnlockedPanel": "VehicleUnlockedPanel"},
        {"class": "Garage_Customization",
         "VehicleIcon": SHEET + "/VehicleIcon", "StarIcon": SHEET + "/StarIcon",
         "BtnClick_Clip": "sounds/click.wav", "BtnClickBack_Clip": "sounds/click_back.wav",
         "TireWidthSlider": "GarageScreens/Tire_CustomizePanel/TireWidthSlider",
         "TireWidthSelections": ["GarageScreens/Tire_CustomizePanel/TireWidthSlider/TireWidthSelection_%d" % i for i in range(4)],
         "ShowColorsPrice_Txt": "GarageScreens/Paint_CustomizePanel/ShowColorsPrice_TxtBox/ShowColorsPrice_Txt",
         "ShowVinylsPrice_Txt": "GarageScreens/Vinyl_CustomizePanel/ShowVinylsPrice_TxtBox/ShowVinylsPrice_Txt",
         "ShowRimsPrice_Txt": "GarageScreens/Rims_CustomizePanel/ShowRimsPrice_TxtBox/ShowRimsPrice_Txt",
         "ShowTirePrice_Txt": "GarageScreens/Tire_CustomizePanel/ShowTirePrice_TxtBox/ShowTirePrice_Txt",
         "ShowSpoilersPrice_Txt": "GarageScreens/Spoiler_CustomizePanel/ShowSpoilersPrice_TxtBox/ShowSpoilersPrice_Txt",
         "ShowSkoopersPrice_Txt": "GarageScreens/Skooper_CustomizePanel/ShowSkoopersPrice_TxtBox/ShowSkoopersPrice_Txt",
         "BtnClick_ASouce": "Garage/BtnClick_ASouce", "SaveDataAudio": "Garage/SaveDataAudio",
         "NotEnoughCashAudio": "Garage/NotEnoughCashAudio"},
        {"class": "Data_Handler",
         "SaveColorData_Btn": "GarageScreens/Paint_CustomizePanel/SaveColorData_Btn",
         "rewardedPaintBtn": "GarageScreens/Paint_CustomizePanel/rewardedPaintBtn",
         "SaveVinylsData_Btn": "GarageScreens/Vinyl_CustomizePanel/SaveVinylsData_Btn",
         "rewardedVinylBtn": "GarageScreens/Vinyl_CustomizePanel/rewardedVinylBtn",
         "SaveRimsData_Btn": "GarageScreens/Rims_CustomizePanel/SaveRimsData_Btn",
         "rewardedWheelsBtn": "GarageScreens/Rims_CustomizePanel/rewardedWheelsBtn",
         "SaveTiresData_Btn": "GarageScreens/Tire_CustomizePanel/SaveTiresData_Btn",
         "rewardedTyresBtn": "GarageScreens/Tire_CustomizePanel/rewardedTyresBtn",
         "SaveSpoilersData_Btn": "GarageScreens/Spoiler_CustomizePanel/SaveSpoilersData_Btn",
         "RemoveSpoilersData_Btn": "GarageScreens/Spoiler_CustomizePanel/RemoveSpoilersData_Btn",
         "SaveSkoopersData_Btn": "GarageScreens/Skooper_CustomizePanel/SaveSkoopersData_Btn",
         "RemoveSkoopersData_Btn": "GarageScreens/Skooper_CustomizePanel/RemoveSkoopersData_Btn"},
        {"class": "Upgrades_Manager",
         "UpgradeSuccessAudio": "Garage/UpgradeSuccessAudio",
         "SpeedUpgrade_icon": "ui/upgrade_speed.png", "AccelerationUpgrade_icon": "ui/upgrade_acceleration.png",
         "HandlingUpgrade_icon": "ui/upgrade_handling.png",
         "VehiclePrice_Text": UP + "/UpgradeTabs/VehiclePrice_Text",
         "SpeedUpgrade_Btn": UP + "/UpgradeTabs/SpeedUpgrade_Btn",
         "AccelerationUpgrade_Btn": UP + "/UpgradeTabs/AccelerationUpgrade_Btn",
         "HandlingUpgrade_Btn": UP + "/UpgradeTabs/HandlingUpgrade_Btn",
         "SpeedUpgradedValue_Text": UP + "/UpgradeTabs/SpeedUpgrade_Btn/SpeedUpgradedValue_Text",
         "AccelerationUpgradedValue_Text": UP + "/UpgradeTabs/AccelerationUpgrade_Btn/AccelerationUpgradedValue_Text",
         "HandlingUpgradedValue_Text": UP + "/UpgradeTabs/HandlingUpgrade_Btn/HandlingUpgradedValue_Text",
         "UpgradesMiddleScreen": MIDDLE, "Upgrades_iconHandler": MIDDLE + "/Upgrades_iconHandler",
         "UpgradesInfo_Text": MIDDLE + "/UpgradesInfo_Text",
         "CurrentUpgradeStageValue_Text": MIDDLE + "/CurrentUpgradeStageValue_Text", "StageHeading": MIDDLE + "/StageHeading",
         "NotMaxedYet": MIDDLE + "/NotMaxedYet", "UpgradedToMax": MIDDLE + "/UpgradedToMax",
         "UpgradeInfo_Bg": MIDDLE + "/UpgradeInfo_Bg", "UpgradingPrice": MIDDLE + "/UpgradeInfo_Bg/UpgradingPrice",
         "UpgradeBtninfo_Text": MIDDLE + "/UpgradeInfo_Bg/UpgradeBtninfo_Text",
         "UpgradeVehicleBtn": MIDDLE + "/UpgradeInfo_Bg/UpgradeVehicleBtn"},
        {"class": "VehicleComplete_info",
         "vehicle_icon": INFO + "/vehicle_icon", "stars_icon": INFO + "/stars_icon", "name_Txt": INFO + "/name_Txt",
         "maker_Text": INFO + "/maker_Text", "classType_Txt": INFO + "/classType_Txt", "topSpeed_Txt": INFO + "/topSpeed_Txt",
         "maxTorque_Txt": INFO + "/maxTorque_Txt", "transmissionType_Txt": INFO + "/transmissionType_Txt",
         "mileage_Txt": INFO + "/mileage_Txt"},
        {"class": "DoorsHandler", "vehicleSelection": "Garage"},
    ], [sound("BtnClick_ASouce", 0.8, "sounds/click.wav"), sound("SaveDataAudio", 0.7, "sounds/save.wav"),
        sound("NotEnoughCashAudio", 0.8, "sounds/not_enough_cash.wav"), sound("UpgradeSuccessAudio", 0.8, "sounds/upgrade.wav")])


def main():
    car = obj("CarBtn", rect([0, 0.5], [0, 0], [180, 120], [0, 0.5]),
              [{"class": "Image", "color": ITEM}, {"class": "Button", "targetGraphic": "."}], [
                  image("Thumb", rect([0.5, 1], [0, -6], [160, 90], [0.5, 1]), WHITE),
                  label("Caption", rect([0.5, 0], [0, 2], [170, 26], [0.5, 0]), "", 18, WHITE, CENTRE, True),
                  image("Tick", rect([1, 1], [-4, -4], [26, 26], [1, 1]), WHITE, "ui/tick.png", active=False)])
    templates = {
        "CarBtn": car,
        "PaintBtn": item_template("Paint", caption=False, swatch=True, picker="ApplyBodyPaint"),
        "RimColorBtn": item_template("RimColor", caption=False, swatch=True, picker="ApplyRimPaint"),
        "VinylBtn": item_template("Vinyl", picker="ApplyBodyVisuals"),
        "RimBtn": item_template("Rim", picker="ApplyWheels"),
        "TireBtn": item_template("Tire", picker="ApplyTire"),
        "SpoilerBtn": item_template("Spoiler", picker="ApplySpoiler"),
        "SkooperBtn": item_template("Skooper", picker="ApplySkoopers"),
    }
    # Fitted to the safe area, clear of a phone's notch, corners and home indicator.
    screens = obj("GarageScreens", fill(), [{"class": "SafeAreaFit"}], [
        obj("MainGarageAnim", rect([0, 0], [0, 0], [0, 0])),
        garage_header(),
        garage_main(), customise_menu()] + customise_screens() + [more_info(), upgrades()])
    doc = {
        "version": 1,
        "comment": "The garage's screens, written by tools/make_garage_screens.py (edit the script, not this file). "
                   "Canvas units of the 1280 x 720 reference screen. The builder copies the templates once per car "
                   "and item, binds the entries that call the menu's handler and fills in the content's prices.",
        "templates": templates,
        "objects": [managers(), screens, inspect_view(), unlocked_banner()],
    }
    write_json(os.path.join(ROOT, "assets", "ui", "garage.json"), doc)


if __name__ == "__main__":
    main()
