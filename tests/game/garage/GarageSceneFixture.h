#pragma once
// The garage screens as the game builds them (the real builder), over a small catalogue and
// hand-set prices, on a manual clock with a fresh store and data folder.
//   car 0 "Starter": class C, record says locked (the starter car is owned anyway), 2 vinyls,
//                    2 spoilers, 2 skoopers.
//   car 1 "Second":  class A, 100 diamonds.     car 2 "Third": class B, 300 diamonds, won by 2 videos.
//   rims 0, 1, 2 at 0, 100, 200 cash; tyres 0, 1 at 0, 80; widths 0, 10, 20, 30.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "content/SceneBuilders.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/data/VehicleSaveFile.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/Upgrades_Manager.h"
#include "game/garage/VehicleSelection.h"
#include "game/shell/Manu_Handler.h"
#include "game/shell/Music_Handler.h"
#include "platform/core/World.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/AudioProbe.h"
#include "support/BackgroundLoad.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestStore.h"

namespace tv::test {

inline content::Catalogue SmallGarageCatalogue() {
  content::Catalogue c;
  c.saveFolder = "Saves";
  c.colors = {"000000", "FFFFFF", "808080", "D4AF37", "00FF00", "FF0000", "FF8000", "0000FF", "FFFF00"};
  c.rims = {{"RimA", 0, 0.30f, 4}, {"RimB", 100, 0.34f, 5}, {"RimC", 200, 0.36f, 6}};
  content::CarEntry starter;
  starter.record.recordName = "Starter";
  starter.record.VehicleName = "Starter";
  starter.record.Class = VehicleClass::C;
  starter.record.BodyColor = BodyColorValue::White;
  starter.record.hasVinyls = starter.record.hasSpoilers = starter.record.hasSkoopers = true;
  starter.record.SpeedValue = 40;
  starter.record.AccelerationValue = 30;
  starter.record.HandlingValue = 55;
  starter.record.TopSpeed = 150;
  starter.vinyls = {"vinyl_a", "vinyl_b"};
  starter.defaultTexture = "starter_base";
  starter.model.spoilers = starter.model.skoopers = 2;
  content::CarEntry second;
  second.record.recordName = "Second";
  second.record.VehicleName = "Second";
  second.record.Class = VehicleClass::A;
  second.record.price = 100;
  content::CarEntry third;
  third.record.recordName = "Third";
  third.record.VehicleName = "Third";
  third.record.Class = VehicleClass::B;
  third.record.price = 300;
  c.cars = {starter, second, third};
  return c;
}

inline content::GarageContent SmallGarageContent() {
  content::GarageContent g;
  g.paints = std::vector<int>(9, 100);
  g.vinyls = {50, 60};
  g.tyres = {{"tread_0", "tread_0_n", 0}, {"tread_1", "tread_1_n", 80}};
  g.tyreWidthPrices = {0, 10, 20, 30};
  g.spoilers = {40, 45};
  g.skoopers = {30, 35};
  g.speedPrices = g.accelerationPrices = g.handlingPrices = {5, 6, 7, 8};
  g.rewardedCars = {2};
  g.stars = {"star_c", "star_b", "star_a"};
  return g;
}

struct GarageScene : ::testing::Test, TestEngine {
  TempDir dir;
  DataFolder folder{dir.path};
  std::unique_ptr<Store> store;
  AssetFolder assets{TV_ASSETS_DIR};  // the sound files
  AudioProbe sound{engine};  // mixed only when a test listens
  content::ContentState state;
  VehicleSelection* selection = nullptr;
  Garage_Customization* garage = nullptr;
  Data_Handler* pending = nullptr;
  Upgrades_Manager* upgrades = nullptr;

  void SetUp() override {
    store = ProvideTestStore(dir.path, engine);
    engine.Provide<DataFolder>(&folder);
    engine.Provide<AssetFolder>(&assets);
    content::Catalogue catalogue = SmallGarageCatalogue();
    {
      World::Batch batch(world);
      state.garage = content::BuildGarage(world, catalogue);
      GameObject* data = world.CreateObject("Data_Info_Handler");
      auto* handler = data->AddComponent<Data_Info_Handler>();
      handler->garageData = state.garage.garage;
      handler->PathName = catalogue.saveFolder;
      data->AddComponent<Vehicles_Data_Container>()->vehicle = state.garage.entries;
    }
    // The garage as the game builds it: inside the main menu, loaded in the background (hidden
    // until activation), as the splash loads it. Not a first run, so no mode picker counts down.
    keys::Set(*store, keys::FirstTime, 1);
    state.garageContent = Content();
    engine.scenes().Register("MainMenu", [this](SceneBuild& b) { content::BuildMainMenu(b, state); });
    ASSERT_TRUE(LoadInBackground(engine, "MainMenu")) << "the main menu did not load";
    Frames(1);
    EXPECT_TRUE(Click("Garage_Btn")) << "the menu's garage entry";
    // The menu's music plays on: stop it, so a test hears the garage's sounds alone.
    if (auto* music = world.FindObjectOfType<Music_Handler>(); music && music->Music) music->Music->Stop();
    selection = VehicleSelection::instance.get();
    garage = Garage_Customization::instance.get();
    pending = Data_Handler::instance.get();
    upgrades = Upgrades_Manager::instance.get();
    Frames(2);  // the garage's first frame shows the player's car
  }

  // The prices and items of the garage screens; a test may offer more.
  virtual content::GarageContent Content() const { return SmallGarageContent(); }

  VehicleData& Record(int car) { return *state.garage.records[car]; }
  Vehicle& Entry(int car) { return state.garage.entries[car]; }
  GameObject* Obj(const std::string& name) {
    GameObject* o = world.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  bool Active(const std::string& name) { return ShownOnItsScreen(*Obj(name)); }
  std::string TextOf(const std::string& name) { return Obj(name)->GetComponent<Text>()->text; }
  // A press as the window makes it: false when the button cannot be pressed. A button on a
  // garage screen that is not open is reached as a player would: back to the garage's main
  // panel, then through the menu's entries to that screen.
  bool Click(const std::string& name) {
    GameObject* o = Obj(name);
    if (!o) return false;
    OpenScreenOf(*o);
    return o->GetComponent<Button>()->Press();
  }
  struct Route {
    const char* panel;
    std::vector<const char*> enter, leave;
  };
  static const std::vector<Route>& Routes() {
    static const std::vector<Route> routes = {
        {"Paint_CustomizePanel", {"Customization_Btn", "PaintCustomization_Btn"}, {"PaintCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"Vinyl_CustomizePanel", {"Customization_Btn", "VinylsCustomization_Btn"}, {"VinylsCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"Tire_CustomizePanel", {"Customization_Btn", "TiresCustomization_Btn"}, {"TiresCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"Rims_CustomizePanel", {"Customization_Btn", "RimsCustomization_Btn"}, {"RimsCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"Spoiler_CustomizePanel", {"Customization_Btn", "Spoiler_Btn"}, {"SpoilerCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"Skooper_CustomizePanel", {"Customization_Btn", "Skooper_Btn"}, {"SkooperCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"ChangeRims_Bottom", {"Customization_Btn", "RimsCustomization_Btn", "ChangeRim_Btn"}, {"RimsCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"ChangeRimsColor_Bottom", {"Customization_Btn", "RimsCustomization_Btn", "ChangeRimColor_Btn"}, {"RimsCustomizationBack_Btn", "CustomizationBack_Btn"}},
        {"UpGradesPanel", {"UpGrades_Btn"}, {"UpGradesBack_Btn"}},
        {"MoreInfoScreen", {"VehicleMoreInfo_Btn"}, {"VehicleMoreInfoBack_Btn"}},
        {"VehicleInspectPanel", {"InspectVehicle_Btn"}, {"InspectVehicleBack_Btn"}},  // also after an unlock
        {"CustomizationPanel", {"Customization_Btn"}, {"CustomizationBack_Btn"}},
        {"ToBeDisableDuringUpgrades", {}, {}},  // the car sheet and strip, hidden by the upgrades
        {"GarageMainPanel", {}, {}},  // where every screen's way back ends
    };
    return routes;
  }
  void OpenScreenOf(GameObject& o) {
    const Route* want = nullptr;
    for (Transform* t = o.transform(); t && !want; t = t->parent())
      for (const Route& r : Routes())
        if (t->gameObject()->name() == r.panel) want = &r;
    if (!want || world.Find(want->panel)->activeInHierarchy()) return;
    for (const Route& r : Routes())
      if (world.Find(r.panel)->activeInHierarchy()) {
        for (const char* b : r.leave) world.Find(b)->GetComponent<Button>()->Press();
        break;
      }
    // An entry the car does not allow (no spoilers) stays shut, and so does its screen.
    for (const char* b : want->enter) world.Find(b)->GetComponent<Button>()->Press();
    sound.Drain();  // the menu's own clicks on the way
  }
  // Whether the object shows on its screen (the screen itself may be closed just now).
  bool ShownOnItsScreen(GameObject& o) {
    for (Transform* t = o.transform(); t; t = t->parent()) {
      for (const Route& r : Routes())
        if (t != o.transform() && t->gameObject()->name() == r.panel) return true;
      if (!t->gameObject()->activeSelf()) return false;
    }
    return true;
  }
  void Slide(const std::string& name, float v) {
    GameObject* o = Obj(name);
    OpenScreenOf(*o);
    o->GetComponent<Slider>()->SetValue(v);
  }
  int Key(const keys::IntKey& k) { return keys::Get(*store, k); }
  void SetKey(const keys::IntKey& k, int v) { keys::Set(*store, k, v); }
  // What `source` is playing now: its clip's name, or "" when it is silent.
  std::string Playing(const Ref<AudioSource>& source) {
    return source->isPlaying() && source->clip ? source->clip->name : std::string();
  }

  // The car's record as its save file holds it (over a default record).
  VehicleData Saved(const std::string& name) {
    VehicleData d;
    d.recordName = name;
    auto file = dir.path / "Saves" / name / (name + "_Save.txt");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    LoadVehicleSaveFile(file, d, engine.log());
    return d;
  }
};

}  // namespace tv::test
