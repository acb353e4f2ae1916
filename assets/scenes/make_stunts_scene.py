#!/usr/bin/env python3
"""Writes gameplay_stunts.json: the stunt scene's controller, mission clock, ghost keeper and its
screens: the driving HUD, the engine-start button, the completion screen
with the star reveal and the bonus, the failure screen with retry and revive, the pause screen.

The camera rig, the sounds and the loading panel are made by the scene's builder in code, which
also loads the twelve courses (assets/levels/stunts/course_XX.json) as the controller's Missions,
each on its own so that one damaged file costs only its course.
Run it again after changing a screen: `python3 assets/scenes/make_stunts_scene.py`.
"""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from scenefile import write_json, rect  # noqa: E402  (the generators' one JSON writer)
import hudstyle as style  # noqa: E402  (the driving screens' shared look)

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKPOINT_LABELS = 8
M = "StuntsMissionManager"
BLUE = style.BUTTON
GREEN = style.GREEN
ORANGE = style.ORANGE
GREY = style.GREY


def text(name, anchor, position, size, value, font=36, color=(1, 1, 1, 1), **more):
    # The stunt screens' labels are pure white, 36 units unless said otherwise.
    return style.label(name, anchor, position, size, value, font, color, **more)


def button(name, anchor, position, size, label, calls, color=BLUE, active=True, font=style.BUTTON_FONT, icon=None):
    o = {"name": name, "rect": rect(anchor, position, size),
         "components": [{"class": "Image", "color": color},
                        {"class": "Button", "onClick": [{"target": t, "call": c} for t, c in calls]}],
         "children": [text("Caption", [0.5, 0.5], [0, 0], size, label, font, bold=True)]}
    if icon:
        o["children"].append(style.button_icon(size, icon))
    if not active:
        o["active"] = False
    return o


def panel(name, title, children, size, active=False, title_color=style.TEXT, pos=(0, 0)):
    # The view dimmed, a card (the Frame) in the middle with its title on a strip along the top.
    w, _ = size
    return {"name": name, "active": active, "rect": style.fill(),
            "components": [{"class": "Image", "color": style.DIM}],
            "children": [{"name": "Frame", "rect": rect([0.5, 0.5], list(pos), list(size)),
                          "components": [{"class": "Image", "color": style.CARD}],
                          "children": [style.image("Header", [0.5, 1], [0, -36], [w, 72], style.HEADER),
                                       text("Title", [0.5, 1], [0, -36], [w - 40, 64], title, style.TITLE_FONT,
                                            title_color, bold=True)] + children}]}


def distance_label(i):
    # Each on its own plate, hidden until the spawned course shows the ones it has checkpoints for
    # (resetting a checkpoint shows its read-out), so a short course shows no empty plates.
    o = text("Distance_%d" % i, [0, 1], [149, -42 - 40 * i], [250, 34], "", 24, bold=True, active=False)
    o["components"].insert(0, {"class": "Image", "color": style.PLATE, "raycastTarget": False})
    return o


def mgr(op):
    return (M, M + "." + op)


def main():
    # The read-outs and the pause button, kept inside the screen's safe area (a phone's notch).
    hud = {"name": "Hud", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
           "components": [{"class": "SafeAreaFit"}],
           "children": [
               {"name": "TimerUI", "rect": rect([0.5, 1], [0, -60], [220, 76]),
                "components": [{"class": "Image", "color": style.PLATE, "raycastTarget": False}],
                "children": [text("minuteTxt", [0.5, 0.5], [-46, 0], [80, 70], "00", 48, bold=True),
                             text("Colon", [0.5, 0.5], [0, 2], [20, 70], ":", 48, bold=True),
                             text("secondTxt", [0.5, 0.5], [46, 0], [80, 70], "00", 48, bold=True)]},
               # The bar speedometer (ui/speed_meter.json) reads the dashboard label, which the
               # controller gives every spawned car; the label itself stays out of sight. Bottom
               # centre, between the thumbs' controls.
               {"name": "SpeedMeterContainer", "template": "ui/speed_meter.json", "rect": rect([0.5, 0], [0, 70], [520, 120])},
               text("SpeedText", [1, 0], [-2000, -2000], [10, 10], "0", 10),
               # The top bar as in the city: pause in the corner, the level on a plate beside it.
               button("PauseBtn", [1, 1], [-64, -64], [80, 80], "", [mgr("Pause")], style.HUD_BUTTON,
                      icon="ui/hud_pause.png"),
               style.image("LevelPlate", [1, 1], [-204, -64], [176, 64], style.PLATE),
               text("LevelText", [1, 1], [-204, -64], [176, 64], "", 26, bold=True),
           ] + [distance_label(i) for i in range(CHECKPOINT_LABELS)]}
    # The shared arrows and pedals; the course's timed boost takes the held boost's place (a direct
    # child of the instance, so it mirrors with the pedals).
    touch = {"name": "TouchControls", "template": "ui/touch_controls.json",
             "overrides": {"PedalGroup/Boost/GameObject.active": False},
             "children": [button("NOSBtn", [1, 0], [-109, 325], [170, 110], "BOOST", [mgr("ApplyNOS")],
                                 [0.93, 0.55, 0.12, 0.6], font=26)]}
    controls = {"name": "PlayerControls", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "components": [], "children": [touch]}
    # Above the speedometer, where it sits in every driving scene.
    engine_start = button("EngineStart_Btn", [0.5, 0], [0, 250], [400, 100], "START ENGINE",
                          [mgr("StartVehicleEngine"), ("Canvas/Hud/TimerUI", "TimeManager.startTimer")], GREEN, font=36)
    stars = {"name": "StarFx", "rect": rect([0.5, 0.5], [0, 92], [420, 110]),
             "components": [{"class": "StarReveal", "delay": 0.4,
                             "Stars": ["Canvas/MissionCompleteScreen/Frame/StarFx/Star_%d" % i for i in range(3)]}],
             "children": [{"name": "StarSlot_%d" % i, "rect": rect([0.5, 0.5], [-130 + 130 * i, 0], [100, 100]),
                           "components": [{"class": "Image", "sprite": "ui/star_empty.png"}]} for i in range(3)] +
                         [{"name": "Star_%d" % i, "active": False, "rect": rect([0.5, 0.5], [-130 + 130 * i, 0], [100, 100]),
                           "components": [{"class": "Image", "sprite": "ui/star_filled.png"}]} for i in range(3)]}
    # The rewards on one row, each amount after its icon, as the parking screens show them.
    complete = panel("MissionCompleteScreen", "COURSE COMPLETE", [
        stars,
        style.image("CashIcon", [0.5, 0.5], [-190, 2], [56, 56], style.TEXT, "ui/icon_cash.png"),
        text("Cash_Reward_Txt", [0.5, 0.5], [-70, 2], [160, 56], "0", 40, align=3, bold=True),
        style.image("DiamondIcon", [0.5, 0.5], [50, 2], [56, 56], style.TEXT, "ui/icon_diamond.png"),
        text("Diamond_Reward_Txt", [0.5, 0.5], [170, 2], [160, 56], "0", 40, align=3, bold=True),
        button("BonusBtn", [0.5, 0.5], [0, -74], [400, 64], "+100 CASH (VIDEO)", [mgr("RewardedVideo")], ORANGE),
        button("Homebtn", [0.5, 0], [-190, 60], [170, 72], "HOME", [mgr("Home")], GREY),
        button("RestartBtn", [0.5, 0], [0, 60], [170, 72], "RESTART", [mgr("Restart")], BLUE),
        button("NextBtn", [0.5, 0], [190, 60], [170, 72], "NEXT", [mgr("Next")], GREEN),
        button("ContinueBtn", [0.5, 0], [-190, 60], [170, 72], "CITY", [mgr("ContinueBtnFn")], GREY),
    ], (620, 460), title_color=style.GOLD, pos=(0, 24))  # clear of the speedometer
    failed = panel("MissionFailedScreen", "YOU CRASHED", [
        button("RetryBtn", [0.5, 0.5], [0, 66], [440, 72], "RETRY FROM CHECKPOINT", [mgr("RetryMissionFromLastCheckpoint")],
               GREEN),
        button("ReviveBtn", [0.5, 0.5], [0, -20], [440, 72], "REVIVE HERE (VIDEO)", [mgr("RevivePlayer")], ORANGE),
        button("Homebtn_fail", [0.5, 0], [-115, 66], [210, 72], "HOME", [mgr("Home")], GREY),
        button("Continuebtn_fail", [0.5, 0], [-115, 66], [210, 72], "CITY", [mgr("ContinueBtnFn")], GREY),
        button("RestartBtn", [0.5, 0], [115, 66], [210, 72], "RESTART", [mgr("Restart")], BLUE),
    ], (560, 440), title_color=[1, 0.45, 0.35, 1])
    # Stacked as the city's: resume on top, then restart, then the way out.
    pause = panel("PauseScreen", "PAUSED", [
        button("ResumeBtn", [0.5, 0.5], [0, 50], [380, 72], "RESUME", [mgr("Resume")], GREEN),
        button("RestartBtn", [0.5, 0.5], [0, -36], [380, 72], "RESTART", [mgr("Restart")], BLUE),
        button("Homebtn_Pause", [0.5, 0.5], [0, -122], [380, 72], "HOME", [mgr("Home")], GREY),
        button("Continuebtn_pause", [0.5, 0.5], [0, -122], [380, 72], "BACK TO CITY", [mgr("ContinueBtnFn")], GREY),
    ], (520, 400))
    canvas = {"name": "Canvas", "components": [{"class": "Canvas", "sortOrder": 1}],
              "children": [hud, controls, engine_start, complete, failed, pause,
                           # Under the clock, inside the safe area as the clock is.
                           {"name": "PopUps", "rect": style.fill(), "components": [{"class": "SafeAreaFit"}],
                            "children": [style.effect_text("Confetti", [0.5, 1], [0, -150], [300, 64], "+50 CASH!", 44)]},
                           # Over the dimmed view, just above the completion card (placed from the
                           # centre, as the card is, so the two keep apart on a wide phone's shorter screen).
                           style.effect_text("VictoryEffects", [0.5, 0.5], [0, 292], [400, 64], "★ FINISHED ★", 48)]}
    manager = {"name": M, "components": [
        {"class": M,
         "VictoryEffects": "Canvas/VictoryEffects",
         "PlayerControls": "Canvas/PlayerControls",
         "MissionCompleteScreen": "Canvas/MissionCompleteScreen",
         "MissionFailedScreen": "Canvas/MissionFailedScreen",
         "EngineStart_Btn": "Canvas/EngineStart_Btn",
         "NextBtn": "Canvas/MissionCompleteScreen/Frame/NextBtn",
         "PauseScreen": "Canvas/PauseScreen",
         "ContinueBtn": "Canvas/MissionCompleteScreen/Frame/ContinueBtn",
         "Homebtn": "Canvas/MissionCompleteScreen/Frame/Homebtn",
         "Continuebtn_fail": "Canvas/MissionFailedScreen/Frame/Continuebtn_fail",
         "Homebtn_fail": "Canvas/MissionFailedScreen/Frame/Homebtn_fail",
         "Continuebtn_pause": "Canvas/PauseScreen/Frame/Continuebtn_pause",
         "Homebtn_Pause": "Canvas/PauseScreen/Frame/Homebtn_Pause",
         "Cash_Reward_Txt": "Canvas/MissionCompleteScreen/Frame/Cash_Reward_Txt",
         "Diamond_Reward_Txt": "Canvas/MissionCompleteScreen/Frame/Diamond_Reward_Txt",
         "cashConfetti": "Canvas/PopUps/Confetti",
         "LevelText": "Canvas/Hud/LevelText",
         "DashboardSpeedText": "Canvas/Hud/SpeedText",
         "EngineStart": "StuntSounds/EngineStart", "GameplayMusic": "StuntSounds/GameplayMusic",
         "FinishPoint_Horn": "StuntSounds/FinishPoint_Horn", "FinishPoint_Music": "StuntSounds/FinishPoint_Music",
         "FailedAudio": "StuntSounds/FailedAudio"}]}

    def sound(name, clip, loop=False, music=False):
        c = {"class": "AudioSource", "clip": clip, "loop": loop}
        if music:
            c["output"] = 1  # AudioGroup::Music
        return {"name": name, "components": [c]}
    sounds = {"name": "StuntSounds", "children": [
        sound("EngineStart", "sounds/stunt_engine_start.wav"),
        sound("GameplayMusic", "sounds/stunt_music.wav", loop=True, music=True),
        sound("FinishPoint_Horn", "sounds/stunt_finish_horn.wav"),
        sound("FinishPoint_Music", "sounds/stunt_finish_music.wav", music=True),
        sound("FailedAudio", "sounds/stunt_failed.wav")]}
    # The mission clock sits on the timer it shows, which the start button also starts.
    hud["children"][0]["components"].append({"class": "TimeManager", "TimerUI": "Canvas/Hud/TimerUI",
                                             "minuteTxt": "Canvas/Hud/TimerUI/minuteTxt",
                                             "secondTxt": "Canvas/Hud/TimerUI/secondTxt",
                                             "starFx": "Canvas/MissionCompleteScreen/Frame/StarFx"})
    ghost = {"name": "StuntGhost", "components": [{"class": "StuntGhost", "ghostAlpha": 0.35, "showGhost": True}]}
    scene = {"version": 1,
             "comment": "Generated by make_stunts_scene.py: the stunt scene (Gameplay_Stunts).",
             "objects": [ghost, manager, sounds, canvas]}
    write_json(os.path.join(HERE, "gameplay_stunts.json"), scene, ensure_ascii=False)


if __name__ == "__main__":
    main()
