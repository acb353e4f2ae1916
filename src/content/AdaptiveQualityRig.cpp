// The driving scenes' quality tuning: the levels prepared and started at the lowest, the
// adaptive controller, and its debug overlay (on the developer switch only) (the level and the average frame rate) in a corner.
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
  // One small line under the speed bar, at the bottom centre: the corners hold the thumb controls
  // (either way round for left-handed play).
  GameObject* debugger = ui.MakeObject("Debugger", canvas, Place::At({0.5f, 0}, {0, 1}, {300, 16}));
  ui.MakeLabel("QualityDetector", debugger, Place::At({0, 0.5f}, {0, 0}, {150, 16}), "", 13, TextAnchor::MiddleLeft)
      ->gameObject()
      ->AddComponent<QualityDetector>();
  ui.MakeLabel("FPSDisplay", debugger, Place::At({1, 0.5f}, {0, 0}, {150, 16}), "", 13, TextAnchor::MiddleRight)
      ->gameObject()
      ->AddComponent<FPSDisplay>();
  debugger->SetActive(false);
  // The controller shows its overlay at start when it logs; it is a developer's read-out, so only
  // a run with the read-outs switched on hands it over.
  if (QualityReadoutsShown(w.engine())) adaptive->Debugger = debugger;
}

}  // namespace tv::content
