#pragma once
// The scene builders and what they hand on to each other. The content state lives as long as
// the scene registry (captured by the builders), so the models built at boot stay reachable.
#include "content/CarModels.h"
#include "content/GarageContent.h"
#include "platform/core/SceneManager.h"

#include <optional>

namespace tv {
class VehicleSelection;
class Garage_Customization;
class SceneInstance;
}

namespace tv::content {

struct ContentState {
  BuiltGarage garage;
  std::optional<GarageContent> garageContent;  // tests: prices in place of assets/ui's
};

// The garage catalogue's models and the run-long Data_Info_Handler with the vehicle container.
void BuildGarageObjects(World& w, ContentState& state);
void BuildBoot(SceneBuild& b, ContentState& state);
// The driving scenes' adaptive quality controller with its read-outs.
void BuildAdaptiveQuality(World& w);
void BuildTestTrack(SceneBuild& b, ContentState& state);
void BuildMainMenu(SceneBuild& b, ContentState& state);
// The menu's cameras, which the garage drives.
struct ShowroomCameras {
  GameObject* menu = nullptr;      // RendererCam
  GameObject* garage = nullptr;    // GarageCam
  GameObject* unlocked = nullptr;  // CarUnlockedCam
};
// The showroom's focus points, which the menu's showroom targets follow.
struct ShowroomPoints {
  Transform* vehicle = nullptr;
  Transform* rims = nullptr;
  Transform* spoiler = nullptr;
  Transform* skooper = nullptr;
  Transform* smoke = nullptr;
};
// The garage screens of "MainMenu", filled into the panels the menu built under `canvas`
// (a missing one throws SceneError). `state.garageContent`, when set, replaces the prices of assets/.
ShowroomPoints BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const ShowroomCameras& cameras);
ShowroomPoints BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const ShowroomCameras& cameras,
                                  const GarageContent& content);
// The showroom's file (stage, focus points, the cars' frame with the part zones, camera flights),
// and its links to the menu's cameras and the garage screens' part markers (GarageShowroom.cpp).
SceneInstance LoadShowroom(World& w);
ShowroomPoints BuildShowroom(const SceneInstance& showroom, Transform* canvas, VehicleSelection& selection, Garage_Customization& garage,
                             const ShowroomCameras& cameras);
void BuildDrivingPlaceholder(SceneBuild& b, ContentState& state);
// The free-roam city from assets/scenes/city.json (the flat fallback when it does not load).
void BuildCity(SceneBuild& b, ContentState& state);
// "Gameplay_Stunts": its screens from assets/scenes/gameplay_stunts.json, the twelve courses from
// assets/levels/stunts/, the camera rig and the sounds.
void BuildStuntsScene(SceneBuild& b, ContentState& state);
// "Gameplay_Parking": the lot, the screens and the missions from their files.
void BuildParkingScene(SceneBuild& b, ContentState& state);

}  // namespace tv::content
