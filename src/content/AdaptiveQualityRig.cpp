// The driving scenes' quality tuning: the levels prepared and started at the lowest, the
// adaptive controller, and its debug overlay (the level and the average frame rate) in a corner.
#include "content/SceneBuilders.h"
#include "content/UiBuilder.h"
#include "game/services/FC_AdaptiveQuality.h"
#include "game/services/QualityReadouts.h"
#include "platform/core/World.h"

namespace tv::content {

void BuildAdaptiveQuality(World& w) {
  w.CreateObject("Lowest_Quality_At_Start")->AddComponent<Lowest_Quality_At_Start>();
  UiBuilder ui(w);
  GameObject* canvas = ui.MakeCanvas("QualityCanvas", 50);
  auto* adaptive = canvas->AddComponent<FC_AdaptiveQuality>();
  // The game is paced at 60 frames a second: a level holding less than 55 is too heavy, one at
  // the pace (above 59) has room for more.
  adaptive->TargetFPS_min = 55;
  adaptive->TargetFPS_max = 59;
  // Small and tight in the bottom-left corner, under the driving controls.
  GameObject* debugger = ui.MakeObject("Debugger", canvas, Place::At({0, 0}, {12, 4}, {300, 48}));
  ui.MakeLabel("QualityDetector", debugger, Place::At({0, 1}, {0, 0}, {300, 24}), "", 20, TextAnchor::UpperLeft)
      ->gameObject()
      ->AddComponent<QualityDetector>();
  ui.MakeLabel("FPSDisplay", debugger, Place::At({0, 0}, {0, 0}, {300, 24}), "", 20, TextAnchor::LowerLeft)
      ->gameObject()
      ->AddComponent<FPSDisplay>();
  debugger->SetActive(false);  // shown at start when the controller logs
  adaptive->Debugger = debugger;
}

}  // namespace tv::content
