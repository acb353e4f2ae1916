#!/usr/bin/env python3
"""Writes the main menu's panels as scene files beside this script: the level selection, the
stunt and parking lists, settings, the exit prompt, the profile chain, the daily rewards, the
rating prompt and stars, the first-run mode picker and the fades over them; and the menu
scene's roots (cameras, light, canvas, the menu's handler) as assets/scenes/main_menu_scene.json.

Canvas units of the 1280 x 720 reference screen (main_menu.json's). Every full-screen panel is
opaque, so nothing of the garage or the car shows through it; prompts dim the screen behind
their card. The menu's handler is built beside the canvas, so buttons that call it are bound by
the scene builder; buttons that call a component of the same file are bound here.

Run: python3 assets/ui/make_menu_panels.py
"""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from scenefile import call, write_json, obj  # noqa: E402  (the generators' one JSON writer)
import palette  # noqa: E402
from palette import CARD, HEADER, MUTED  # noqa: E402
import make_showroom  # noqa: E402  (where the showroom puts the garage's cameras)

HERE = os.path.dirname(os.path.abspath(__file__))

BG = palette.PANEL                  # full-screen panels: opaque
DIM = palette.SHADE                 # behind a prompt's card
BUTTON = palette.BLUE
QUIT = palette.RED
ACCENT = palette.ORANGE
TEXT = palette.WHITE
TITLE = palette.GOLD

MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 3, 4, 5
SCALE, FADE, FILL, PUNCH_SCALE = 1, 4, 5, 6        # TweenAnimation.kind
OUT_QUAD, OUT_BACK = 2, 11                         # TweenAnimation.ease
EFFECTS = 2                                        # AudioSource.output


def fill(margins=(0, 0, 0, 0)):
    left, bottom, right, top = margins
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "position": [(left - right) / 2, (bottom - top) / 2],
            "size": [-(left + right), -(bottom + top)]}


def at(anchor, position, size, pivot=None):
    return {"anchor": list(anchor), "pivot": list(pivot or anchor), "position": list(position), "size": list(size)}


def image(color, sprite=None, raycast=True):
    c = {"class": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=24, color=TEXT, bold=False, alignment=MIDDLE_CENTER):
    c = {"class": "Text", "text": value, "fontSize": size, "color": color}
    if bold:
        c["bold"] = True
    if alignment != MIDDLE_CENTER:
        c["alignment"] = alignment
    return c


def label(name, rect, value, size=24, color=TEXT, bold=False, alignment=MIDDLE_CENTER, extra=None):
    return obj(name, rect, [text(value, size, color, bold, alignment)] + (extra or []))


def button(name, rect, caption, color=BUTTON, on_click=None, size=24, children=None, sprite=None):
    b = {"class": "Button", "targetGraphic": "."}
    if on_click:
        b["onClick"] = on_click
    kids = []
    if caption:
        kids.append(obj("Caption", fill((10, 4, 10, 4)), [text(caption, size, TEXT, True)]))
    return obj(name, rect, [image(color, sprite), b], kids + (children or []))


def tween(tid, kind, frm, to, duration, ease=OUT_QUAD, auto=False, on_complete=None):
    t = {"class": "TweenAnimation", "id": tid, "kind": kind, "from": [frm] * 4, "to": [to] * 4,
         "duration": duration, "ease": ease, "autoPlay": auto, "ignoreTimeScale": True}
    if on_complete:
        t["onComplete"] = on_complete
    return t


def bounce(tid):
    return tween(tid, PUNCH_SCALE, 0, 0.15, 0.35)


def header(title, back_name, back_label="Back"):
    """The strip along the top of a full-screen panel: a back button at the left and the title.
    It is a group fitted to the screen's safe area, so the back button keeps clear of a phone's
    notch and corners; its bar runs on past the safe area's sides to the screen's edges."""
    return obj("Header", fill(), [{"class": "SafeAreaFit"}],
               [obj("Bar", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [400, 80]}, [image(HEADER)]),
                button(back_name, at((0, 1), (24, -40), (180, 52), (0, 0.5)), back_label),
                label("Title", at((0.5, 1), (0, -40), (640, 50), (0.5, 0.5)), title, 32, TITLE, True)])


def closing_fade(name, flag, panel_path):
    """The closing of a menu panel: a fade that hides the panel at its end, with the closing
    sound as it starts."""
    return obj(name, at((0, 0), (0, 0), (0, 0)),
               [image([0, 0, 0, 1]),
                {"class": "DisbaleEnableImg", flag: True, "ReverseAnim_0": panel_path, "ObjectToDisbale": ".",
                 "reverseAnim_Clip_0": "sounds/panel_close.wav"},
                tween("", FADE, 1, 0, 0.3, auto=True, on_complete=[call(".", "DisbaleEnableImg.DisAbleImg")]),
                {"class": "TweenAnimation", "id": "Cue", "kind": FILL, "from": [1, 1, 1, 1], "to": [1, 1, 1, 1],
                 "duration": 0, "autoPlay": True, "ignoreTimeScale": True,
                 "onComplete": [call(".", "DisbaleEnableImg.EnableImage")]}],
               active=False)


def opening(name, active=True):
    return obj(name, at((0, 0), (0, 0), (0, 0)), [tween("Open", SCALE, 0.8, 1.0, 0.25, auto=True)], active=active)


def close_sound():
    return {"class": "AudioSource", "output": EFFECTS, "ignoreListenerPause": True}


def prompt(name, size, children, active=False, components=None):
    """A prompt: the screen dimmed behind a card in its middle. The card is a picture drawn first;
    the prompt's own objects stay its direct children (scripts reach them by path), placed as
    if inside the card: a child's anchor on the card becomes an offset from the middle."""
    w, h = size
    placed = []
    for child in children:
        rect = dict(child["rect"])
        ax, ay = rect["anchor"]
        px, py = rect["position"]
        rect.update(anchor=[0.5, 0.5], position=[px + (ax - 0.5) * w, py + (ay - 0.5) * h])
        placed.append(dict(child, rect=rect))
    card = obj("Card", at((0.5, 0.5), (0, 0), size), [image(CARD)])
    return obj(name, fill(), [image(DIM)] + (components or []) + [bounce("Pop")], [card] + placed, active=active)


def write(name, comment, objects, templates=None, folder=HERE):
    doc = {"version": 1, "comment": comment}
    if templates:
        doc["templates"] = templates
    doc["objects"] = objects
    write_json(os.path.join(folder, name), doc)


# The level selection --------------------------------------------------------------------------

def mode_card(name, caption, blurb, x, color=BUTTON, children=None):
    return button(name, at((0.5, 0.5), (x, -10), (250, 300)), None, color, children=[
        label("Caption", at((0.5, 1), (0, -40), (230, 40)), caption, 30, TEXT, True),
        label("Blurb", at((0.5, 0.5), (0, -20), (220, 120)), blurb, 18, [0.88, 0.9, 0.96, 1]),
    ] + (children or []))


def level_selection():
    xs = [-402, -134, 134, 402]
    warning = prompt("PoliceChaseWarningPanel", (620, 260), [
        label("WarningText", at((0.5, 1), (0, -50), (560, 90)), "Unlock all stunt levels to play the police chase", 24),
        button("CloseWarning", at((0.5, 0), (0, 36), (220, 56)), "OK",
               on_click=[call("EventsSelectionCanvas/PoliceChaseWarningPanel", "PanelToggle.Hide")]),
    ], components=[{"class": "PanelToggle"}])
    lock = obj("PoliceChase_Lockicon", at((0.5, 0), (0, 40), (48, 48)), [image([1, 1, 1, 1], "ui/padlock.png", False)])
    write("level_selection.json",
          "The level selection: a card per way to play (stunt courses, parking missions, free roam, the police "
          "chase with its padlock) under a strip with the back button, and the prompt that says how the chase "
          "unlocks. The buttons call the menu's handler and are bound by the scene builder.",
          [obj("EventsSelectionCanvas", fill(), [image(BG)], [
              header("CHOOSE HOW TO PLAY", "EventSelectionBack_Btn"),
              mode_card("StuntsEvents_Btn", "Stunts", "Twelve courses of ramps\nand loops against\nthe clock", xs[0]),
              mode_card("ParkingEvents_Btn", "Parking", "Twenty-five bays\nto reach without\na scratch", xs[1]),
              mode_card("FreeRoam_Btn", "Free Roam", "The open city:\nspeed cameras,\ntraffic, no clock", xs[2]),
              mode_card("PoliceChase_Btn", "Police Chase", "Outrun the police\nthrough the city", xs[3], QUIT, [lock]),
              warning])])


# The level lists ------------------------------------------------------------------------------

def level_lists():
    def panel(name, title, back, manager):
        return obj(name, fill(), [image(BG), manager], [header(title, back)])
    write("level_lists.json",
          "The stunt and parking level lists: an opaque panel each with its back button and title; the scene "
          "builder adds one button per level (ui/level_list.json's templates) in a grid below the strip.",
          [panel("StuntsEventsPanel", "STUNT COURSES", "StuntsEventsBack_Btn",
                 {"class": "StuntsEventsManager",
                  "Stars_Filled": ["ui/stars_0.png", "ui/stars_1.png", "ui/stars_2.png", "ui/stars_3.png"]}),
           panel("ParkingEventsPanel", "PARKING MISSIONS", "ParkingEventsBack_Btn",
                 {"class": "ParkingEventsManager", "EmptyStar": "ui/star_empty.png", "FilledStar": "ui/star_filled.png"})])


# Settings ---------------------------------------------------------------------------------------

def settings():
    P = "Settings_Panel"

    def slider_row(name, caption, op, y):
        return obj(name + "_Row", at((0.5, 1), (0, y), (460, 48)), None, [
            label("Caption", at((0, 0.5), (0, 0), (140, 40)), caption, 22, TEXT, False, MIDDLE_LEFT),
            obj(name, at((1, 0.5), (0, 0), (300, 24)), [
                {"class": "Slider", "minValue": 0.0001, "maxValue": 1, "fillImage": "./Fill",
                 "handleRect": "./Handle",
                 "onValueChanged": [{"target": P, "call": "Settings_Handler." + op, "passValue": True}]}], [
                obj("Background", fill(), [image([0.2, 0.21, 0.26, 1])]),
                obj("Fill", fill((3, 3, 3, 3)), [{"class": "Image", "color": [1.0, 0.72, 0.18, 1], "type": 1,
                                                 "fillMethod": 0}]),
                obj("Handle", {"anchorMin": [0, 0], "anchorMax": [0, 1], "size": [28, 12]},
                    [image([0.96, 0.96, 0.96, 1])])])])

    def option(button_name, caption, value_name, op, y):
        return button(button_name, at((0.5, 1), (0, y), (460, 52)), None,
                      on_click=[call(P, "Settings_Handler." + op)], children=[
                          label("Caption", at((0, 0.5), (18, 0), (220, 40)), caption, 22, TEXT, False, MIDDLE_LEFT),
                          label(value_name, at((1, 0.5), (-18, 0), (200, 40)), "", 24, TEXT, True, MIDDLE_RIGHT,
                                [bounce("Scale")])])

    def steering(name, anim, caption, sprite, op, x):
        return obj(name, at((0.5, 1), (x, -64), (280, 120)), [
            image([1, 1, 1, 1], "ui/steer_tile.png"),
            {"class": "Button", "targetGraphic": ".", "onClick": [call(P, "Settings_Handler." + op)]}], [
            obj(anim, at((0.5, 1), (0, -12), (56, 56)),
                [image([1, 1, 1, 1], sprite, False),
                 tween("ScaleIn", SCALE, 1.1, 1.0, 0.25), tween("ScaleOut", SCALE, 1.0, 1.1, 0.25, OUT_BACK)]),
            label("Caption", at((0.5, 0), (0, 12), (260, 36)), caption, 22, TEXT, True)])

    sound = obj("SoundCard", at((0, 1), (40, -100), (580, 300)), [image(CARD)], [
        label("SoundTitle", at((0.5, 1), (0, -14), (400, 36)), "SOUND", 24, MUTED, True),
        slider_row("GeneralVol_Slider", "Master", "SetVolume_General", -64),
        slider_row("MusicVol_Sider", "Music", "SetVolume_Music", -122),
        slider_row("DrivingVol_Slider", "Driving", "SetVolume_Driving", -180),
        slider_row("SfxVol_Sider", "Effects", "SetVolume_Sfx", -238)])
    graphics = obj("GraphicsCard", at((1, 1), (-40, -100), (580, 300)), [image(CARD)], [
        label("GraphicsTitle", at((0.5, 1), (0, -14), (400, 36)), "GRAPHICS", 24, MUTED, True),
        option("QualityBtn", "Graphics", "GraphicsQuality_Text", "SetQuality", -64),
        option("AntialiasingBtn", "Anti-aliasing", "Antialiacing_Text", "SetAntialiacing", -130),
        option("ShadowsBtn", "Shadows", "Shadows_Text", "SetShadowSettings", -196)])
    # Under the steering methods: the left-handed mirror of the on-screen controls, the tilt neutral
    # zone (0-20 degrees) and the tilt calibration (the phone's angle now reads as straight ahead).
    phone_row = -200
    zone = obj("TiltNeutralZone_Row", at((0.5, 1), (0, phone_row), (360, 52)), [image(BUTTON)], [
        label("Caption", at((0, 0.5), (18, 0), (150, 40)), "Tilt dead zone", 20, TEXT, False, MIDDLE_LEFT),
        obj("TiltNeutralZone_Slider", at((1, 0.5), (-56, 0), (130, 20)), [
            {"class": "Slider", "minValue": 0, "maxValue": 20, "fillImage": "./Fill", "handleRect": "./Handle",
             "onValueChanged": [{"target": P, "call": "Settings_Handler.SetTiltNeutralZone", "passValue": True}]}], [
            obj("Background", fill(), [image([0.2, 0.21, 0.26, 1])]),
            obj("Fill", fill((2, 2, 2, 2)), [{"class": "Image", "color": [1.0, 0.72, 0.18, 1], "type": 1,
                                             "fillMethod": 0}]),
            obj("Handle", {"anchorMin": [0, 0], "anchorMax": [0, 1], "size": [20, 10]},
                [image([0.96, 0.96, 0.96, 1])])]),
        label("TiltNeutralZone_Text", at((1, 0.5), (-12, 0), (40, 40)), "", 22, TEXT, True, MIDDLE_RIGHT)])
    handed = button("LeftHandedBtn", at((0.5, 1), (-390, phone_row), (360, 52)), None,
                    on_click=[call(P, "Settings_Handler.ToggleLeftHanded")], children=[
                        label("Caption", at((0, 0.5), (18, 0), (220, 40)), "Left-handed", 22, TEXT, False, MIDDLE_LEFT),
                        label("LeftHanded_Text", at((1, 0.5), (-18, 0), (100, 40)), "", 24, TEXT, True,
                              MIDDLE_RIGHT)])
    calibrate = button("CalibrateTiltBtn", at((0.5, 1), (390, phone_row), (360, 52)), "Calibrate tilt",
                       on_click=[call(P, "Settings_Handler.CalibrateTilt")], size=22)
    controls = obj("ControlsCard", at((0.5, 1), (0, -416), (1200, 280)), [image(CARD)], [
        label("ControlsTitle", at((0.5, 1), (0, -14), (400, 36)), "CONTROLS", 24, MUTED, True),
        steering("arrows_img", "arrows_imgAnim", "Arrows", "ui/steer_arrows.png", "SetArrowControls", -300),
        steering("steering_img", "steering_imgAnim", "Steering wheel", "ui/steer_wheel.png", "SetSteeringControls", 0),
        steering("tilt_img", "tilt_imgAnim", "Tilt", "ui/steer_tilt.png", "SetTiltControls", 300),
        handed, zone, calibrate])
    s = "Settings_Panel/"
    handler = {"class": "Settings_Handler",
               "GeneralVol_Slider": s + "SoundCard/GeneralVol_Slider_Row/GeneralVol_Slider",
               "MusicVol_Sider": s + "SoundCard/MusicVol_Sider_Row/MusicVol_Sider",
               "DrivingVol_Slider": s + "SoundCard/DrivingVol_Slider_Row/DrivingVol_Slider",
               "SfxVol_Sider": s + "SoundCard/SfxVol_Sider_Row/SfxVol_Sider",
               "GraphicsQuality_Text": s + "GraphicsCard/QualityBtn/GraphicsQuality_Text",
               "Antialiacing_Text": s + "GraphicsCard/AntialiasingBtn/Antialiacing_Text",
               "Shadows_Text": s + "GraphicsCard/ShadowsBtn/Shadows_Text",
               "arrows_img": s + "ControlsCard/arrows_img", "steering_img": s + "ControlsCard/steering_img",
               "tilt_img": s + "ControlsCard/tilt_img",
               "arrows_imgAnim": s + "ControlsCard/arrows_img/arrows_imgAnim",
               "steering_imgAnim": s + "ControlsCard/steering_img/steering_imgAnim",
               "tilt_imgAnim": s + "ControlsCard/tilt_img/tilt_imgAnim",
               "LeftHanded_Text": s + "ControlsCard/LeftHandedBtn/LeftHanded_Text",
               "TiltNeutralZone_Text": s + "ControlsCard/TiltNeutralZone_Row/TiltNeutralZone_Text",
               "TiltNeutralZone_Slider": s + "ControlsCard/TiltNeutralZone_Row/TiltNeutralZone_Slider"}
    write("settings.json",
          "The settings panel: an opaque panel with the sound card (four volume sliders), the graphics card "
          "(quality, anti-aliasing, shadows) and the controls card (arrows, steering wheel, tilt; left-handed controls, "
          "the tilt dead zone and calibration), under a strip "
          "with the back button. The sliders' first values come from the menu content.",
          [obj(P, fill(), [image(BG), handler, close_sound()], [
              header("SETTINGS", "Settings_Back"), sound, graphics, controls,
              opening("Settings_TopBar_ToEnable"),
              closing_fade("Settings_TopBar_ToDisable", "isSettingsPanel", P)])])


# The exit prompt --------------------------------------------------------------------------------

def exit_prompt():
    P = "Exit_Panel"
    write("exit_prompt.json",
          "The exit prompt: the screen dimmed behind a card asking whether to quit, with Yes and No.",
          [prompt(P, (600, 260), [
              label("ExitQuestion", at((0.5, 1), (0, -50), (520, 50)), "Do you want to quit?", 30, TEXT, True),
              button("Exit_Yes", at((0.5, 0), (-130, 40), (220, 60)), "Yes", QUIT),
              button("Exit_No", at((0.5, 0), (130, 40), (220, 60)), "No"),
              opening("ExitPanel_TopBar_ToEnable", active=False),
              closing_fade("ExitPanel_TopBar_ToDisbale", "isExitPanel", P)], components=[close_sound()])])


# The profile chain ------------------------------------------------------------------------------

def profile():
    # Between the menu panel (at the left) and the first-run picker (at the right), so neither hides it.
    privacy = obj("PrivacyPanel", at((0.5, 0.5), (-40, -36), (460, 380)), [image(CARD)], [
        label("PrivacyTitle", at((0.5, 1), (0, -24), (420, 44)), "WELCOME", 30, TITLE, True),
        label("PrivacyText", at((0.5, 1), (0, -80), (420, 80)),
              "Please read and accept\nour privacy policy to continue.", 22),
        button("ViewPrivacy", at((0.5, 0), (0, 112), (380, 56)), "Privacy Policy", [0.24, 0.27, 0.36, 1]),
        button("AcceptPrivacy", at((0.5, 0), (0, 36), (380, 56)), "Accept")], active=False)
    avatars = obj("avatarPanel", fill(), [image(BG)], [
        label("AvatarTitle", at((0.5, 1), (-190, -60), (700, 50)), "CHOOSE YOUR AVATAR", 32, TITLE, True),
        dict(button("saveBtnAvatr", at((0.5, 0), (-190, 60), (260, 60)), "Save"), active=False)], active=False)
    info = obj("infoPanel", fill(), [image(BG)], [
        label("InfoTitle", at((0.5, 1), (-190, -60), (700, 50)), "ABOUT YOU", 32, TITLE, True),
        obj("InfoCard", at((0.5, 0.5), (-190, 0), (560, 320)), [image(CARD)], [
            label("NameCaption", at((0.5, 1), (-180, -46), (140, 40)), "Name", 22, MUTED, False, MIDDLE_LEFT),
            obj("nameInput", at((0.5, 1), (70, -40), (340, 52)),
                [image([0.93, 0.93, 0.95, 1]),
                 {"class": "InputField", "characterLimit": 20, "contentType": 2, "placeholder": "Name",
                  "fontSize": 24}]),
            label("AgeCaption", at((0.5, 1), (-180, -122), (140, 40)), "Age", 22, MUTED, False, MIDDLE_LEFT),
            obj("ageInput", at((0.5, 1), (70, -116), (340, 52)),
                [image([0.93, 0.93, 0.95, 1]),
                 {"class": "InputField", "characterLimit": 3, "contentType": 1, "placeholder": "Age", "fontSize": 24},
                 {"class": "PositiveIntCorrector", "inputField": "."}]),
            button("InfoSave", at((0.5, 0), (0, 36), (260, 60)), "Save")])], active=False)
    avatar_btn = obj("AvatarBtn", at((0, 0.5), (0, 0), (150, 150)),
                     [image([1, 1, 1, 1]), {"class": "Button", "targetGraphic": "."}],
                     [obj("avatrSelectImg", at((1, 1), (-8, -8), (32, 32)),
                          [image([0, 1, 0, 1], "ui/tick.png", False)], active=False)])
    write("profile.json",
          "The first-run profile chain, laid out left of the first-run mode picker (a card at the right drawn over "
          "these panels): the privacy notice, the avatar choice (one button per picture of the menu content, from the AvatarBtn template, in a row across the middle) "
          "and the name and age card.",
          [privacy, avatars, info], {"AvatarBtn": avatar_btn})


# The daily rewards ------------------------------------------------------------------------------

def daily_rewards():
    P = "DailyRewardPanel"
    day = obj("DayBtn", at((0, 0.5), (0, 0), (150, 190)),
              [image(BUTTON), {"class": "Button", "targetGraphic": "."},
               {"class": "FC_DailyRewardButton", "dayText": "./dayText", "rewardIcon": "./rewardIcon",
                "rewardText": "./rewardText"}],
              [label("dayText", at((0.5, 1), (0, -14), (140, 32)), "", 22, TEXT, True),
               obj("rewardIcon", at((0.5, 0.5), (0, 4), (56, 56)), [image([1, 1, 1, 1], None, False)]),
               label("rewardText", at((0.5, 0), (0, 16), (140, 30)), "", 18)])
    card = [
        label("RewardsTitle", at((0.5, 1), (0, -24), (700, 44)), "DAILY REWARDS", 32, TITLE, True),
        label("RewardsHint", at((0.5, 1), (0, -68), (900, 32)), "Come back every day for a bigger reward", 20, MUTED),
        button("claimButton", at((0.5, 0), (-140, 36), (240, 60)), "Claim", ACCENT,
               on_click=[call(P, "FC_DailyRewards.ClaimReward")]),
        obj("remainingTimeObject", at((0.5, 0), (-140, 36), (360, 60)), None,
            [label("Timer", fill(), "", 22, TEXT, True)], active=False),
        button("CloseDailyRewards", at((0.5, 0), (160, 36), (240, 60)), "Close",
               on_click=[call(P, "FC_DailyRewards.CloseDailyRewards")])]
    rewards = {"class": "FC_DailyRewards", "rewardsCanvas": P, "rewardMethods": P,
               "claimButton": P + "/claimButton", "remainingTimeObject": P + "/remainingTimeObject",
               "Timer": P + "/remainingTimeObject/Timer",
               "iconCashSprite": "ui/icon_cash.png", "iconDiamondSprite": "ui/icon_diamond.png",
               "iconSpecialSprite": "ui/icon_gift.png"}
    write("daily_rewards.json",
          "The daily rewards: the screen dimmed behind a card with a button per day of the week (the DayBtn "
          "template, one per day of the menu content, in a row across the card), Claim (or the time to the next reward "
          "in its place) and Close.",
          [prompt(P, (1200, 470), card, components=[rewards, {"class": "FC_CustomRewardMethods"}])],
          {"DayBtn": day})


# The rating prompt and stars --------------------------------------------------------------------

def rating():
    ask = prompt("RateUsScreen", (620, 270), [
        label("RateQuestion", at((0.5, 1), (0, -50), (560, 60)), "Enjoying the game? Rate us!", 28, TEXT, True),
        button("RateNow", at((0.5, 0), (-130, 40), (220, 60)), "Rate Now", ACCENT),
        button("RateLater", at((0.5, 0), (130, 40), (220, 60)), "Later", [0.24, 0.27, 0.36, 1])],
        )
    stars = []
    for i in range(5):
        stars.append(obj("StarBtn_%d" % i, at((0.5, 0.5), (-200 + 100 * i, 10), (84, 84)),
                         [image([1, 1, 1, 1], "ui/star_empty.png"),
                          {"class": "Button", "targetGraphic": ".",
                           "onClick": [call("RateUs", "RateUsScreen.RateStar", i)]}],
                         [obj("StarFilled", fill(), [image([1, 0.85, 0.1, 1], "ui/star_filled.png", False)],
                              active=False)]))
    panel = prompt("rateUsPanel", (620, 300), [
        label("StarsTitle", at((0.5, 1), (0, -30), (560, 44)), "How many stars?", 28, TEXT, True)] + stars + [
        button("okayButton", at((0.5, 0), (0, 30), (220, 56)), "OK")])
    holder = obj("RateUs", fill(),
                 [{"class": "RateUsScreen", "rateUsPanel": "RateUs/rateUsPanel", "okayButton": "RateUs/rateUsPanel/okayButton",
                   "starsImages": ["RateUs/rateUsPanel/StarBtn_%d/StarFilled" % i for i in range(5)]}],
                 [panel])
    write("rate_us.json",
          "The rating prompt (rate now or later) and the star screen: five stars to tap and OK. Both dim the "
          "screen behind their card.",
          [ask, holder])


# The first-run mode picker ----------------------------------------------------------------------

def start_panel():
    card = obj("mainpanel", at((1, 0.5), (-40, -36), (400, 380)), [image(CARD)], [
        label("StartTitle", at((0.5, 1), (0, -22), (360, 44)), "CHOOSE A MODE", 28, TITLE, True),
        label("timerText", at((0.5, 1), (0, -66), (360, 30)), "Auto Hide: 10", 20, MUTED),
        button("Freemode", at((0.5, 1), (0, -112), (340, 60)), "Free Roam",
               on_click=[call("Startpanel", "Startpanel.Freemode")]),
        button("ParkingMode", at((0.5, 1), (0, -196), (340, 60)), "Parking",
               on_click=[call("Startpanel", "Startpanel.ParkingMode")]),
        button("StuntMode", at((0.5, 1), (0, -280), (340, 60)), "Stunts",
               on_click=[call("Startpanel", "Startpanel.StuntMode")])], active=False)
    write("start_panel.json",
          "The first-run mode picker: a card at the right of the menu, so the privacy notice beside it can be "
          "read and accepted meanwhile. It is drawn over the profile panels and under the menu's other panels.",
          [obj("Startpanel", fill(), [{"class": "Startpanel", "mainpanel": "Startpanel/mainpanel",
                                        "timerText": "Startpanel/mainpanel/timerText"},
                                       {"class": "SafeAreaFit"}], [card])])  # clear of a phone's notch


# The fades over every panel -------------------------------------------------------------------

def fades():
    def fade(name, rect):
        return obj(name, rect, [image([0, 0, 0, 1]), {"class": "Anim_Blackout"},
                                tween("", FADE, 1, 0, 0.3, auto=True,
                                      on_complete=[call(".", "Anim_Blackout.DisableObject")])], active=False)
    write("menu_fades.json",
          "The fades the menu plays over everything else: the whole screen from black, and the top strip as "
          "the garage's top bar closes. Each hides itself at its end.",
          [fade("BlackoutAnim", fill()),
           fade("GarageTopBarToDisbale", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 80]})])


# The menu scene's roots -------------------------------------------------------------------------

# The three views of the car on show look at it from the same point; the menu switches between
# them. The rotation looks from there at (0, 0.6, 0), +Z forward.
CAMERA_AT = [4.5, 2.2, 6.5]
CAMERA_TURN = [0.296683, 0.029721, -0.94976, 0.095144]
MUSIC = 1  # AudioSource.output


def menu_scene():
    def camera(name, active, pose=None, components=(), children=None):
        pose = pose or {}
        view = {"class": "Camera", "fieldOfView": pose.get("fieldOfView", 40)}
        if "clearColor" in pose:
            view["clearColor"] = pose["clearColor"]
        o = {"name": name, "active": active, "tag": "MainCamera",
             "transform": {"position": pose.get("position", CAMERA_AT), "rotation": pose.get("rotation", CAMERA_TURN)},
             "components": [view] + list(components)}
        if children:
            o["children"] = children
        return o
    poses = make_showroom.camera_poses()
    # The garage camera orbits the car (the whole car between the screens' side panels) and
    # carries a small kinematic probe that the showroom's part zones notice.
    probe = {"name": "GarageCamProbe", "tag": "GarageCam",
             "components": [{"class": "SphereCollider", "radius": 0.25},
                            {"class": "Rigidbody", "isKinematic": True, "useGravity": False}]}
    garage_cam = camera("GarageCam", False, poses["GarageCam"], [{"class": "UltimateGarageCam", "distance": 9}], [probe])
    handler = {"name": "Manu_Handler", "components": [
        {"class": "Manu_Handler", "RendererCam": "RendererCam", "GarageCam": "GarageCam",
         "CarUnlockedCam": "CarUnlockedCam"},
        {"class": "ButtonsSelection_Handler"}, {"class": "ExitScript"}, {"class": "FullScreenOption"},
        # One of the tracks drawn at random each time the menu starts.
        {"class": "Music_Handler", "Music": "Manu_Handler",
         "Music_Clips": ["sounds/menu_theme_a.wav", "sounds/menu_theme_b.wav", "sounds/menu_theme_c.wav"]},
        {"class": "AudioSource", "output": MUSIC, "loop": True, "volume": 0.35, "ignoreListenerPause": True}]}
    write("main_menu_scene.json",
          "The main menu scene's roots: the menu, garage and unlock views of the car on show (the first one "
          "active), the light, the canvas the screens load under and the menu's handler with the music. "
          "The builder loads the screens under the canvas and adds the showroom.",
          [camera("RendererCam", True), garage_cam, camera("CarUnlockedCam", False, poses["CarUnlockedCam"]),
           {"name": "Directional Light", "transform": {"rotation": [50, -30, 0]}, "components": [{"class": "Light"}]},
           # Scaled by the height: the screens are laid out 720 units tall, so a phone wider than
           # 16:9 gets more width around them instead of cutting off their bottom rows.
           {"name": "Canvas", "components": [{"class": "Canvas", "referenceResolution": [1280, 720],
                                              "matchWidthOrHeight": 1}]},
           handler],
          folder=os.path.join(HERE, "..", "scenes"))


if __name__ == "__main__":
    level_selection()
    level_lists()
    settings()
    exit_prompt()
    profile()
    daily_rewards()
    rating()
    start_panel()
    fades()
    menu_scene()
