/*
 * Builds the menu in one batch, so that start-up hooks find every field already wired. A test
 * seeds the store, calls Build, optionally with a callback that adds objects, and then steps
 * frames and reads the results through the pointers kept here. Those pointers are null until Build
 * has run, and the world owns the objects behind them.
 */
#pragma once
// A small main menu for component tests: Manu_Handler with the screens the tests look at, the
// ad coordinator stand-in, a LoadingManager (its scene changes are only requested here), a
// camera, and registered empty driving scenes.
#include <string>

#include "game/ads/AdsManager.h"
#include "game/flow/LoadingManager.h"
#include "game/shell/Manu_Handler.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "support/GameFixture.h"

namespace tv::test {

struct MenuFixture : GameFixture {
  Manu_Handler* m = nullptr;
  LoadingManager* loader = nullptr;
  Camera* cam = nullptr;
  GameObject* root = nullptr;

  MenuFixture() {
    // The scenes have empty builders: a launch can run to its end and change the active scene
    // without loading any content.
    for (const char* name : {"MainMenu", "Gameplay_City", "Gameplay_Parking", "Gameplay_Stunts"})
      t.engine.scenes().Register(name, [](SceneBuild&) {});
  }

  // Creates a panel under the canvas and stores it in the given menu field. The root must exist by
  // then, which holds inside a Build callback. Panels start hidden unless told otherwise, so a
  // test that finds one visible knows the menu opened it.
  GameObject* Panel(const char* name, Ref<GameObject>& field, bool active = false) {
    GameObject* o = world.CreateObject(name, root->transform());
    o->SetActive(active);
    field = o;
    return o;
  }
  // Builds the menu; `extra` adds to it inside the same batch (before any hook runs).
  template <class F>
  void Build(F extra) {
    // The batch lasts until Build returns, which is after the callback. Hooks held back by it have
    // run by the time the test continues, so results such as the rating count can be read without
    // stepping a frame.
    World::Batch batch(world);
    world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    GameObject* camObj = world.CreateObject("RendererCam");
    camObj->SetTag("MainCamera");
    cam = camObj->AddComponent<Camera>();
    // The starting point for the field-of-view tests: a target of 30 is ten steps away.
    cam->fieldOfView = 40;
    root = world.CreateObject("Canvas");
    loader = world.CreateObject("LoadingManager", root->transform())->AddComponent<LoadingManager>();
    loader->sliderBar = world.CreateObject("sliderBar", root->transform())->AddComponent<Slider>();  // 10 s a load
    m = world.CreateObject("Manu_Handler")->AddComponent<Manu_Handler>();
    m->RendererCam = camObj;
    Panel("MainTopBar_Panel", m->MainTopBar_Panel, true);
    Panel("Scroller_Garage_Panel", m->Scroller_Garage_Panel, true);
    // Pairs each object name with the address of its field, so one loop creates them all, hidden.
    for (auto [name, field] : {std::pair{"GarageScreens", &m->GarageScreens}, std::pair{"GarageMainPanel", &m->GarageMainPanel},
                               std::pair{"CustomizationPanel", &m->CustomizationPanel},
                               std::pair{"EventsSelectionCanvas", &m->EventsSelectionCanvas},
                               std::pair{"PoliceChaseWarningPanel", &m->PoliceChaseWarningPanel},
                               std::pair{"Settings_Panel", &m->Settings_Panel}, std::pair{"PrivacyPanel", &m->PrivacyPanel},
                               std::pair{"avatarPanel", &m->avatarPanel}, std::pair{"infoPanel", &m->infoPanel},
                               std::pair{"DailyRewardPanel", &m->DailyRewardPanel}, std::pair{"RateUsScreen", &m->RateUsScreen},
                               std::pair{"saveBtnAvatr", &m->saveBtnAvatr}, std::pair{"UpGradesPanel", &m->UpGradesPanel},
                               std::pair{"ToBeDisableDuringUpgrades", &m->ToBeDisableDuringUpgrades},
                               std::pair{"MainGarageAnim", &m->MainGarageAnim}, std::pair{"BlackoutAnim", &m->BlackoutAnim}})
      Panel(name, *field);
    // Visible from the start, so a test that finds it hidden knows the menu unlocked the chase.
    Panel("PoliceChase_Lockicon", m->PoliceChase_Lockicon, true);
    m->TotalCash = world.CreateObject("TotalCash", root->transform())->AddComponent<Text>();
    m->TotalDiamond = world.CreateObject("TotalDiamond", root->transform())->AddComponent<Text>();
    m->NumberofUnlockedCars = world.CreateObject("NumberofUnlockedCars", root->transform())->AddComponent<Text>();
    m->anim = world.CreateObject("anim", root->transform())->AddComponent<Text>();
    m->privacyPolicyUrl = "https://example.test/privacy";
    m->storePageUrl = "https://example.test/store";
    // Runs last, when the canvas and the menu's panels exist and can serve as parents for what it
    // adds.
    extra();
  }
  void Build() { Build([] {}); }
  // Usable only after Build, which creates the AdsManager that the static pointer refers to.
  AdsManager& ads() { return *AdsManager::instance; }
};

}  // namespace tv::test
