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
from scenefile import write_json  # noqa: E402  (the generators' one JSON writer)

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKPOINT_LABELS = 8
M = "StuntsMissionManager"
PANEL = [0.06, 0.07, 0.1, 0.92]
BLUE = [0.2, 0.45, 0.85, 1]
GREEN = [0.2, 0.65, 0.3, 1]
ORANGE = [0.9, 0.5, 0.1, 1]
GREY = [0.35, 0.36, 0.4, 1]


def rect(anchor, position, size, pivot=None):
    r = {"anchor": anchor, "position": position, "size": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(name, anchor, position, size, value, font=36, color=(1, 1, 1, 1), align=4, bold=False, active=True):
    o = {"name": name, "rect": rect(anchor, position, size),
         "components": [{"class": "Text", "text": value, "fontSize": font, "color": list(color), "alignment": align,
                         "bold": bold}]}
    if not active:
        o["active"] = False
    return o


def button(name, anchor, position, size, label, calls, color=BLUE, active=True):
    o = {"name": name, "rect": rect(anchor, position, size),
         "components": [{"class": "Image", "color": color},
                        {"class": "Button", "onClick": [{"target": t, "call": c} for t, c in calls]}],
         "children": [text("Caption", [0.5, 0.5], [0, 0], size, label, 34, bold=True)]}
    if not active:
        o["active"] = False
    return o


def panel(name, title, children, active=False):
    return {"name": name, "active": active, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"class": "Image", "color": [0, 0, 0, 0.45]}],
            "children": [{"name": "Frame", "rect": rect([0.5, 0.5], [0, 0], [760, 560]),
                          "components": [{"class": "Image", "color": PANEL}],
                          "children": [text("Title", [0.5, 1], [0, -60], [700, 80], title, 56, bold=True)] + children}]}


def mgr(op):
    return (M, M + "." + op)


def main():
    hud = {"name": "Hud", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [],
           "children": [
               {"name": "TimerUI", "rect": rect([0.5, 1], [0, -50], [260, 70]),
                "components": [{"class": "Image", "color": [0, 0, 0, 0.45]}],
                "children": [text("minuteTxt", [0.5, 0.5], [-50, 0], [90, 70], "00", 52, bold=True),
                             text("Colon", [0.5, 0.5], [0, 0], [20, 70], ":", 52, bold=True),
                             text("secondTxt", [0.5, 0.5], [50, 0], [90, 70], "00", 52, bold=True)]},
               # The bar speedometer (ui/speed_meter.json) reads the dashboard label, which the
               # controller gives every spawned car; the label itself stays out of sight. Bottom
               # centre, between the thumbs' controls.
               {"name": "SpeedMeterContainer", "template": "ui/speed_meter.json", "rect": rect([0.5, 0], [0, 70], [520, 120])},
               text("SpeedText", [1, 0], [-2000, -2000], [10, 10], "0", 10),
               button("PauseBtn", [1, 1], [-70, -50], [100, 70], "II", [mgr("Pause")], GREY),
               text("LevelText", [1, 1], [-260, -50], [220, 60], "", 34, bold=True),
           ] + [text("Distance_%d" % i, [0, 1], [200, -40 - 38 * i], [380, 36], "", 28, align=3)
                for i in range(CHECKPOINT_LABELS)]}
    # The shared arrows and pedals; the course's timed boost takes the held boost's place (a direct
    # child of the instance, so it mirrors with the pedals).
    touch = {"name": "TouchControls", "template": "ui/touch_controls.json",
             "overrides": {"PedalGroup/Boost/GameObject.active": False},
             "children": [button("NOSBtn", [1, 0], [-109, 325], [170, 110], "BOOST", [mgr("ApplyNOS")], ORANGE)]}
    controls = {"name": "PlayerControls", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "components": [], "children": [touch]}
    engine_start = button("EngineStart_Btn", [0.5, 0], [0, 150], [420, 110], "START ENGINE",
                          [mgr("StartVehicleEngine"), ("Canvas/Hud/TimerUI", "TimeManager.startTimer")], GREEN)
    stars = {"name": "StarFx", "rect": rect([0.5, 0.5], [0, 120], [420, 110]),
             "components": [{"class": "StarReveal", "delay": 0.4,
                             "Stars": ["Canvas/MissionCompleteScreen/Frame/StarFx/Star_%d" % i for i in range(3)]}],
             "children": [{"name": "StarSlot_%d" % i, "rect": rect([0.5, 0.5], [-130 + 130 * i, 0], [100, 100]),
                           "components": [{"class": "Image", "sprite": "ui/star_empty.png"}]} for i in range(3)] +
                         [{"name": "Star_%d" % i, "active": False, "rect": rect([0.5, 0.5], [-130 + 130 * i, 0], [100, 100]),
                           "components": [{"class": "Image", "sprite": "ui/star_filled.png"}]} for i in range(3)]}
    complete = panel("MissionCompleteScreen", "COURSE COMPLETE", [
        stars,
        text("CashLabel", [0.5, 0.5], [-120, 40], [220, 46], "Cash", 34),
        text("Cash_Reward_Txt", [0.5, 0.5], [120, 40], [240, 46], "0", 40, bold=True),
        text("DiamondLabel", [0.5, 0.5], [-120, -8], [220, 46], "Diamonds", 34),
        text("Diamond_Reward_Txt", [0.5, 0.5], [120, -8], [240, 46], "0", 40, bold=True),
        button("BonusBtn", [0.5, 0], [0, 175], [420, 66], "+100 CASH (VIDEO)", [mgr("RewardedVideo")], ORANGE),
        button("Homebtn", [0.5, 0], [-250, 80], [200, 80], "HOME", [mgr("Home")], GREY),
        button("RestartBtn", [0.5, 0], [0, 80], [220, 80], "RESTART", [mgr("Restart")], BLUE),
        button("NextBtn", [0.5, 0], [250, 80], [200, 80], "NEXT", [mgr("Next")], GREEN),
        button("ContinueBtn", [0.5, 0], [-250, 80], [200, 80], "CITY", [mgr("ContinueBtnFn")], GREY),
    ])
    failed = panel("MissionFailedScreen", "YOU CRASHED", [
        button("RetryBtn", [0.5, 0.5], [0, 90], [460, 80], "RETRY FROM CHECKPOINT", [mgr("RetryMissionFromLastCheckpoint")],
               GREEN),
        button("ReviveBtn", [0.5, 0.5], [0, -10], [460, 80], "REVIVE HERE (VIDEO)", [mgr("RevivePlayer")], ORANGE),
        button("Homebtn_fail", [0.5, 0], [-180, 80], [240, 80], "HOME", [mgr("Home")], GREY),
        button("Continuebtn_fail", [0.5, 0], [-180, 80], [240, 80], "CITY", [mgr("ContinueBtnFn")], GREY),
        button("RestartBtn", [0.5, 0], [180, 80], [240, 80], "RESTART", [mgr("Restart")], BLUE),
    ])
    pause = panel("PauseScreen", "PAUSED", [
        button("ResumeBtn", [0.5, 0.5], [0, 60], [420, 90], "RESUME", [mgr("Resume")], GREEN),
        button("Homebtn_Pause", [0.5, 0], [-180, 80], [240, 80], "HOME", [mgr("Home")], GREY),
        button("Continuebtn_pause", [0.5, 0], [-180, 80], [240, 80], "CITY", [mgr("ContinueBtnFn")], GREY),
        button("RestartBtn", [0.5, 0], [180, 80], [240, 80], "RESTART", [mgr("Restart")], BLUE),
    ])
    canvas = {"name": "Canvas", "components": [{"class": "Canvas", "sortOrder": 1}],
              "children": [hud, controls, engine_start, complete, failed, pause,
                           {"name": "Confetti", "active": False, "rect": rect([0.5, 1], [0, -140], [520, 60]),
                            "components": [{"class": "Text", "text": "+50 CASH!", "fontSize": 48,
                                            "color": [1, 0.85, 0.2, 1], "bold": True}]},
                           {"name": "VictoryEffects", "active": False, "rect": rect([0.5, 1], [0, -40], [900, 70]),
                            "components": [{"class": "Text", "text": "★ FINISHED ★", "fontSize": 52,
                                            "color": [1, 0.9, 0.3, 1], "bold": True}]}]}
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
         "cashConfetti": "Canvas/Confetti",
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
