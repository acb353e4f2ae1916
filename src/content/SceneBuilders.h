#pragma once
// The scene builders and what they hand on to each other. The content state lives as long as
// the scene registry (captured by the builders), so the models built at boot stay reachable.
#include "content/CarModels.h"
#include "content/GarageContent.h"
#include "platform/core/SceneManager.h"

namespace tv {
class VehicleSelection;
class Garage_Customization;
}

namespace tv::content {

struct ContentState {
  BuiltGarage garage;
};

// The garage catalogue's models and the run-long Data_Info_Handler with the vehicle container.
void BuildGarageObjects(World& w, ContentState& state);
void BuildBoot(SceneBuild& b, ContentState& state);
// The driving scenes' adaptive quality controller with its read-outs.
void BuildAdaptiveQuality(World& w);
void BuildTestTrack(SceneBuild& b, ContentState& state);
void BuildMainMenu(SceneBuild& b, ContentState& state);
// The garage screens of "MainMenu", filled into the panels found by name under `canvas` (made
// when the menu has not built them).
void BuildGarageScreens(World& w, ContentState& state, Transform* canvas);
void BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const GarageContent& content);
// The showroom cameras, part markers and idle camera flights of the garage.
void BuildShowroom(World& w, Transform* canvas, VehicleSelection& selection, Garage_Customization& garage);
void BuildDrivingPlaceholder(SceneBuild& b, ContentState& state);

}  // namespace tv::content
