#!/usr/bin/env python3
"""Writes assets/ui/speed_meter.json: the bar speedometer every driving scene instantiates
("template": "ui/speed_meter.json"), a bar coloured by speed band with the number beside it.
The instance sets its own "rect"; the meter is 520 x 120 units.
Run it again after changing the meter: `python3 tools/make_speed_meter.py`.
"""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from scenefile import write_json  # noqa: E402  (the generators' one JSON writer)
import hudstyle as style  # noqa: E402  (the driving screens' shared look)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def meter():
    # Paths are relative to the object holding the component, so every copy binds its own parts.
    return {"name": "SpeedMeterContainer", "rect": {"anchor": [0.5, 0], "position": [0, 70], "size": [520, 120]},
            "components": [{"class": "SpeedMeterContainer", "SpeedMeter": "./SpeedMeter", "RpmMeter": "./RpmMeter",
                            "SpeedFill_img": "./SpeedMeter/Fill", "Speed_text": "./Speed_text"}],
            "children": [
                # A dark plate behind the number and the bar, so both read over a bright street or sky.
                # Inset from the meter's sides, so it keeps clear of the thumbs' controls beside it.
                {"name": "Plate", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "position": [0, 4], "size": [-40, -8]},
                 "components": [{"class": "Image", "color": [0.04, 0.05, 0.07, 0.62], "raycastTarget": False}]},
                {"name": "SpeedMeter", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "position": [0, 18], "size": [440, 20]},
                 "components": [{"class": "Image", "color": [0.2, 0.21, 0.25, 1]},
                                {"class": "Slider", "maxValue": 220, "interactable": False, "fillImage": "./Fill"}],
                 "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                               "components": [{"class": "Image", "color": [0, 1, 0, 1], "type": 1, "fillAmount": 0}]}]},
                {"name": "RpmMeter", "active": False, "components": [{"class": "Slider"}]},
                # The number ends just left of the centre line, the unit starts just right of it.
                style.label("Speed_text", [0.5, 0], [-84, 78], [180, 70], "0", 60, (1, 1, 1, 1), align=5, bold=True),
                style.label("Unit", [0.5, 0], [64, 72], [110, 40], "KM/H", 24, (0.7, 0.72, 0.8, 1), align=3, bold=True),
            ]}


def main():
    doc = {"version": 1, "comment": "The driving scenes' bar speedometer, written by tools/make_speed_meter.py.",
           "objects": [meter()]}
    write_json(os.path.join(ROOT, "ui", "speed_meter.json"), doc)


if __name__ == "__main__":
    main()
