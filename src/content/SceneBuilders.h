#pragma once
// The scene builders and what they hand on to each other. The content state lives as long as
// the scene registry (captured by the builders), so the models built at boot stay reachable.
#include "content/CarModels.h"
#include "platform/core/SceneManager.h"

namespace tv::content {

struct ContentState {
  BuiltGarage garage;
};

// The garage catalogue's models and the run-long Data_Info_Handler with the vehicle container.
void BuildGarageObjects(World& w, ContentState& state);
void BuildBoot(SceneBuild& b, ContentState& state);
void BuildTestTrack(SceneBuild& b, ContentState& state);
void BuildMainMenu(SceneBuild& b, ContentState& state);
void BuildDrivingPlaceholder(SceneBuild& b);

}  // namespace tv::content
