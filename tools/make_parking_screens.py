#!/usr/bin/env python3
"""Writes the parking scene's screens (assets/ui/parking.json) and the toast template every
scene shows messages with (assets/ui/Message.json). Canvas units: a 1280 x 720 reference.

Run from the repository root:  python3 tools/make_parking_screens.py
"""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from scenefile import write_json, rect, fill, text, call as bind  # noqa: E402  (the generators' one JSON writer)
import hudstyle as style  # noqa: E402  (the driving screens' shared look)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
M = "Parking_Missions_Manager"

BUTTON = style.BUTTON
GREEN = style.GREEN
ORANGE = style.ORANGE
GREY = style.GREY
WHITE = style.TEXT


def button(name, anchor, pos, size, caption, call, color=BUTTON, arg=None, font=style.BUTTON_FONT, active=True, icon=None):
    return {"name": name, "active": active, "rect": rect(anchor, pos, size),
            "components": [{"class": "Image", "color": color},
                           {"class": "Button", "targetGraphic": ".", "onClick": [bind(M, f"{M}.{call}", arg)]}],
            "children": [{"name": "Label", "rect": fill(), "components": [text(caption, font, WHITE, 4, True)]}] +
                        ([style.button_icon(size, icon, WHITE)] if icon else [])}


def panel(name, children, active=False, color=style.DIM):
    return {"name": name, "active": active, "rect": fill(), "components": [{"class": "Image", "color": color}],
            "children": children}


def screens():
    controls = {
        "name": "PlayerControls", "rect": fill(),
        "comment": "On-screen driving controls; the keyboard and a gamepad drive as well.",
        "children": [
            # The shared arrows and pedals; the mission's timed NOS takes the held boost's place
            # (a direct child of the instance, so it mirrors with the pedals).
            {"name": "TouchControls", "template": "ui/touch_controls.json",
             "overrides": {"PedalGroup/Boost/GameObject.active": False},
             "children": [button("NosBtn", [1, 0], [-109, 325], [170, 110], "BOOST", "ApplyNOS", [0.93, 0.55, 0.12, 0.6],
                                 font=26)]},
            # The top bar as in the city: pause in the corner, the camera switch beside it, inside
            # the screen's safe area.
            {"name": "TopBar", "rect": fill(), "components": [{"class": "SafeAreaFit"}], "children": [
                button("PauseBtn", [1, 1], [-64, -64], [80, 80], "", "Pause", style.HUD_BUTTON, icon="ui/hud_pause.png"),
                {"name": "TopViewBtn", "rect": rect([1, 1], [-204, -64], [176, 64]),
                 "components": [{"class": "Image", "color": style.HUD_BUTTON},
                                {"class": "Button", "targetGraphic": ".",
                                 "onClick": [{"target": "ParkingView", "call": "TopDownView.ToggleTopView"}]}],
                 "children": [{"name": "Label", "rect": fill(), "components": [text("TOP VIEW (T)", 22, WHITE, 4, True)]}]},
            ]},
        ]}
    hud = [
        {"name": "SpeedMeterSlot", "rect": fill(), "components": [{"class": "SafeAreaFit"}],
         "comment": "The bar speedometer, reading the dashboard label the spawned car writes (kept out of sight), "
                    "inside the screen's safe area.",
         "children": [{"name": "SpeedMeterContainer", "template": "ui/speed_meter.json", "rect": rect([0.5, 0], [0, 70], [520, 120])},
                      style.label("DashboardSpeedText", [0, 0], [-2000, -2000], [10, 10], "0", 10)]},
        # The mission and how far the car is into its bay, on one plate at the top centre, inside
        # the safe area (clear of a phone's notch).
        {"name": "MissionPlateSlot", "rect": fill(), "components": [{"class": "SafeAreaFit"}], "children": [
            style.image("MissionPlate", [0.5, 1], [0, -66], [440, 92], style.PLATE),
            style.label("MissionTitle", [0.5, 1], [0, -46], [400, 44], "", 28, bold=True),
            style.image("ParkingFillTrack", [0.5, 1], [0, -92], [400, 16], [0.2, 0.21, 0.25, 1]),
            style.image("ParkingFillEffect", [0.5, 1], [0, -92], [400, 16], [0.2, 0.9, 0.35, 1],
                  extra={"type": 1, "fillMethod": 0, "fillAmount": 0})]},
        controls,
        # Above the speedometer, where it sits in every driving scene.
        button("EngineStart_Btn", [0.5, 0], [0, 250], [400, 100], "START ENGINE", "StartVehicleEngine", GREEN, font=36),
    ]
    # A light dim and a card: the car's victory lap shows round the rewards. The card sits low,
    # just clear of the speedometer, leaving room above it for the pop-up under the mission plate.
    complete = panel("MissionCompleteScreen", style.card((600, 380), (0, -30), title="PARKED!", title_color=style.GOLD) + [
        style.image("CashIcon", [0.5, 0.5], [-190, 48], [56, 56], WHITE, "ui/icon_cash.png"),
        style.label("Cash_Reward_Txt", [0.5, 0.5], [-70, 48], [160, 56], "0", 40, align=3, bold=True),
        style.image("DiamondIcon", [0.5, 0.5], [50, 48], [56, 56], WHITE, "ui/icon_diamond.png"),
        style.label("Diamond_Reward_Txt", [0.5, 0.5], [170, 48], [160, 56], "0", 40, align=3, bold=True),
        button("BonusBtn", [0.5, 0.5], [0, -36], [400, 64], "+100 COINS (VIDEO)", "RewardedVideo", ORANGE),
        # Home and the way back to the city take turns in the same place.
        button("HomeBtn", [0.5, 0.5], [-190, -136], [170, 72], "HOME", "Home", GREY),
        button("ContinueBtn", [0.5, 0.5], [-190, -136], [170, 72], "CITY", "ContinueBtnFn", GREY),
        button("RestartBtn", [0.5, 0.5], [0, -136], [170, 72], "RESTART", "Restart"),
        button("NextBtn", [0.5, 0.5], [190, -136], [170, 72], "NEXT", "Next", GREEN),
        # The pop-up on its plate between the mission plate and the card, as the other modes'
        # pop-ups; over the dim, so it is as bright as theirs.
        style.effect_text("Banner", [0.5, 0.5], [0, 204], [440, 64], "★ WELL PARKED ★", 44, active=True),
    ], color=[0, 0, 0, 0.35])
    fail = panel("MissionFailScreen", style.card((480, 260), title="MISSION FAILED", title_color=[1, 0.45, 0.35, 1]) + [
        button("Homebtn_fail", [0.5, 0.5], [0, -40], [300, 72], "HOME", "Home", GREY),
        button("Continuebtn_fail", [0.5, 0.5], [0, -40], [300, 72], "BACK TO CITY", "ContinueBtnFn", GREEN),
    ])
    # Everything on the pause card keeps to the bottom edge, as the sensors' switch does, so
    # the card fits a wide phone's shorter canvas too.
    pause = panel("PauseScreen", [
        style.image("Card", [0.5, 0], [0, 265], [520, 470], style.CARD),
        style.image("Header", [0.5, 0], [0, 464], [520, 72], style.HEADER),
        style.label("Title", [0.5, 0], [0, 464], [480, 64], "PAUSED", style.TITLE_FONT, bold=True),
        button("ResumeBtn", [0.5, 0], [0, 380], [380, 72], "RESUME", "Resume", GREEN),
        button("RestartBtn_Pause", [0.5, 0], [0, 294], [380, 72], "RESTART", "Restart"),
        button("Homebtn_Pause", [0.5, 0], [0, 208], [380, 72], "HOME", "Home", GREY),
        button("Continuebtn_pause", [0.5, 0], [0, 208], [380, 72], "BACK TO CITY", "ContinueBtnFn", GREY),
        {"name": "SensorsToggle", "rect": rect([0.5, 0], [0, 70], [380, 70]),
         "components": [{"class": "Image", "color": [0.2, 0.22, 0.27, 1]},
                        {"class": "Toggle", "isOn": True,
                         "onValueChanged": [{"target": "ParkingSensors", "call": "ParkingSensors.SetSensorsOn", "passValue": True}]}],
         "children": [style.label("Label", [0.5, 0.5], [0, 0], [340, 60], "PARKING SENSORS: ON", 24, bold=True)]},
    ])
    confetti = []
    colours = [[1, 0.3, 0.3, 1], [0.3, 0.8, 1, 1], [1, 0.85, 0.2, 1], [0.5, 1, 0.4, 1], [1, 0.5, 0.9, 1]]
    for n in range(18):
        x = -560 + n * 66
        y = 250 - (n * 37) % 160
        confetti.append(style.image(f"Confetti_{n}", [0.5, 0.5], [x, y], [18 + n % 3 * 6, 30], colours[n % 5]))
    victory = {"name": "VictoryEffects", "active": False, "rect": fill(), "children": confetti,
               "comment": "Confetti round the completion card (drawn before it, so the card hides what falls behind it)."}
    manager = {
        "name": M, "active": False,
        "comment": "The builder gives it the camera and the missions, then shows it.",
        "components": [{
            "class": M,
            "VictoryEffects": "ParkingCanvas/VictoryEffects",
            "PlayerControls": "ParkingCanvas/PlayerControls",
            "MissionCompleteScreen": "ParkingCanvas/MissionCompleteScreen",
            "EngineStart_Btn": "ParkingCanvas/EngineStart_Btn",
            "NextBtn": "ParkingCanvas/MissionCompleteScreen/NextBtn",
            "ContinueBtn": "ParkingCanvas/MissionCompleteScreen/ContinueBtn",
            "HomeBtn": "ParkingCanvas/MissionCompleteScreen/HomeBtn",
            "Continuebtn_fail": "ParkingCanvas/MissionFailScreen/Continuebtn_fail",
            "Homebtn_fail": "ParkingCanvas/MissionFailScreen/Homebtn_fail",
            "Continuebtn_pause": "ParkingCanvas/PauseScreen/Continuebtn_pause",
            "Homebtn_Pause": "ParkingCanvas/PauseScreen/Homebtn_Pause",
            "PauseScreen": "ParkingCanvas/PauseScreen",
            "ParkingFillEffect": "ParkingCanvas/MissionPlateSlot/ParkingFillEffect",
            "Cash_Reward_Txt": "ParkingCanvas/MissionCompleteScreen/Cash_Reward_Txt",
            "Diamond_Reward_Txt": "ParkingCanvas/MissionCompleteScreen/Diamond_Reward_Txt",
            "DashboardSpeedText": "ParkingCanvas/SpeedMeterSlot/DashboardSpeedText",
            "GameplayMusic": "ParkingSounds/GameplayMusic", "ParkingTune": "ParkingSounds/ParkingTune",
            "FinishPoint_Music": "ParkingSounds/FinishPoint_Music",
        }]}

    def sound(name, clip, output, loop, volume, **more):
        c = {"class": "AudioSource", "clip": clip, "output": output, "loop": loop, "volume": volume}
        c.update(more)
        return {"name": name, "components": [c]}
    # AudioGroup: 1 music, 2 effects. The bay's tune loops while the car stands in the bay.
    sounds = {"name": "ParkingSounds", "children": [
        sound("GameplayMusic", "sounds/parking_music.wav", 1, True, 0.5, playOnAwake=True),
        sound("ParkingTune", "sounds/parking_bay_tune.wav", 2, True, 0.6),
        sound("FinishPoint_Music", "sounds/parking_finish.wav", 1, False, 0.8)]}
    # The top-view switch and the sensors live here, beside the controls bound to them.
    view = {"name": "ParkingView", "components": [{"class": "TopDownView", "height": 26}], "comment": "The builder gives it the camera."}
    sensors = {"name": "ParkingSensors",
               "components": [{"class": "AudioSource", "clip": "sounds/parking_sensor_beep.wav"},
                              {"class": "ParkingSensors", "range": 1.5, "steadyBelow": 0.3, "beep": ".",
                                               "toggle": "ParkingCanvas/PauseScreen/SensorsToggle",
                                               "stateLabel": "ParkingCanvas/PauseScreen/SensorsToggle/Label"}]}
    canvas = {"name": "ParkingCanvas", "components": [{"class": "Canvas", "referenceResolution": [1280, 720],
                                                       "matchWidthOrHeight": 0.5, "sortOrder": 1}],
              "children": hud + [victory, complete, fail, pause]}
    return {"version": 1, "comment": "The parking scene's screens. Written by tools/make_parking_screens.py.",
            "objects": [canvas, manager, view, sensors, sounds]}


def message():
    return {"version": 1, "comment": "The toast template: a canvas, its box (first child) and the text (the box's first child).",
            "objects": [{"name": "Message", "components": [{"class": "Canvas", "sortOrder": 50}],
                         "children": [{"name": "Box", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "position": [0, 100], "size": [620, 70]},
                                       "components": [{"class": "Image", "color": [0.05, 0.05, 0.07, 0.88], "raycastTarget": False}],
                                       "children": [{"name": "Text", "rect": fill(), "components": [text("", 30, WHITE, 4, True)]}]}]}]}


if __name__ == "__main__":
    write_json(os.path.join(ROOT, "assets", "ui", "parking.json"), screens())
    write_json(os.path.join(ROOT, "assets", "ui", "Message.json"), message())
