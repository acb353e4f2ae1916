// The garage of "MainMenu": every car of the catalogue on show in the showroom, the car browser,
// the customisation grids with their pickers, the commit and video buttons, the upgrade screen,
// the more-info sheet, the showroom camera and the idle camera flights.
//
// One owner per object: the main menu builds the screens' panels and entry buttons (the names in
// kMenuOwned) before this runs; they are required here, filled and wired. Everything else is
// made here, and a name made twice is an error. The item buttons are <Family>Btn_<index>.
//
// Sections: [lookups] [car browser] [customisation grids] [commit buttons] [upgrades]
//           [more info]; the showroom is GarageShowroom.cpp.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <glm/gtc/quaternion.hpp>

#include "content/GarageContent.h"
#include "content/GarageSounds.h"
#include "content/SceneBuilders.h"
#include "game/data/ShowCash.h"
#include "game/garage/ApplyBodyPaint.h"
#include "game/garage/ApplyBodyVisuals.h"
#include "game/garage/ApplyRimPaint.h"
#include "game/garage/ApplySkoopers.h"
#include "game/garage/ApplySpoiler.h"
#include "game/garage/ApplyTire.h"
#include "game/garage/ApplyTireWidth.h"
#include "game/garage/ApplyWheels.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/Upgrades_Manager.h"
#include "game/garage/VehicleComplete_info.h"
#include "game/garage/VehicleSelection.h"
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/render/Camera.h"
#include "platform/tween/CameraPath.h"
#include "platform/tween/ImageShine.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/scene/SceneFile.h"

namespace tv::content {

namespace {

// [lookups] ----------------------------------------------------------------------------------

GameObject* FindUnder(Transform* root, std::string_view name) {
  if (!root) return nullptr;
  for (Transform* child : root->children()) {
    if (child->gameObject()->name() == name) return child->gameObject();
    if (GameObject* found = FindUnder(child, name)) return found;
  }
  return nullptr;
}

// What MainMenuScene.cpp builds of the garage screens; a miss is a build error.
const std::set<std::string_view, std::less<>> kMenuOwned = {
    "BlackoutAnim", "ChangeRimColor_Btn", "ChangeRim_Btn", "ChangeRimsColor_Bottom", "ChangeRims_Bottom",
    "GarageMainPanel", "GarageScreens", "MoreInfoScreen", "Paint_CustomizePanel", "RemoveSkoopersData_Btn",
    "RemoveSpoilersData_Btn", "Rims_CustomizePanel", "SaveColorData_Btn", "SaveRimsData_Btn", "SaveSkoopersData_Btn",
    "SaveSpoilersData_Btn", "SaveTiresData_Btn", "SaveVinylsData_Btn", "Skooper_CustomizePanel", "Spoiler_CustomizePanel",
    "Tire_CustomizePanel", "UpGradesPanel", "VehicleIcon", "VehicleUnlockedPanel", "Vinyl_CustomizePanel",
    "adsToWatchText", "rewardedCarBtn", "rewardedPaintBtn", "rewardedTyresBtn", "rewardedVinylBtn", "rewardedWheelsBtn",
    "VehicleMoreInfo_Btn", "Customization_Btn", "UpGrades_Btn"};

// A menu-owned object under the canvas, or a SceneError naming it.
GameObject* MenuOwned(Transform* canvas, std::string_view name) {
  if (GameObject* found = FindUnder(canvas, name)) return found;
  throw SceneError(fmt::format("garage screens: the main menu has not built '{}'", name));
}

struct Ui {
  World& w;
  Transform* canvas;
  // Objects made here flow in cells across their parent, right of the menu's own column of
  // buttons (canvas units of the 1280 x 720 reference screen, from the parent's top-left).
  std::map<Transform*, int> placed;
  std::set<GameObject*> made;  // objects this builder created (the menu's keep their own layout)

  // The menu's object of that name, or a new one under `parent` (an error when the name exists).
  GameObject* Get(std::string_view name, Transform* parent) {
    if (kMenuOwned.count(name)) return MenuOwned(canvas, name);
    if (FindUnder(canvas, name)) throw SceneError(fmt::format("garage screens: '{}' is made twice", name));
    Transform* p = parent ? parent : canvas;
    GameObject* o = w.CreateObject(std::string(name), p);
    int n = placed[p]++;
    constexpr int kPerRow = 6;
    glm::vec2 cell{150, 44};
    glm::vec2 at{300 + (n % kPerRow) * (cell.x + 8), -40 - (n / kPerRow) * (cell.y + 8)};
    o->AddComponent<RectTransform>()->SetAnchor({0, 1}, at, cell, {0, 1});
    made.insert(o);
    return o;
  }
  // Puts an object this builder made at a point of its parent instead of its flow cell.
  template <class C>
  void Place(C* c, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = c ? c->gameObject() : nullptr;
    if (!o || !made.count(o)) return;
    o->GetComponent<RectTransform>()->SetAnchor(anchor, pos, size);
  }
  void Place(GameObject* o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    if (!o || !made.count(o)) return;
    o->GetComponent<RectTransform>()->SetAnchor(anchor, pos, size);
  }
  // A small mark in a corner of its parent (ticks on item buttons).
  static void Corner(GameObject* o) {
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) rt = o->AddComponent<RectTransform>();
    rt->SetAnchor({1, 1}, {-4, -4}, {16, 16}, {1, 1});
  }
  template <class T>
  static T* Need(GameObject* o) {
    if (T* c = o->GetComponent<T>()) return c;
    return o->AddComponent<T>();
  }
  GameObject* Panel(std::string_view name, Transform* parent) { return Get(name, parent); }
  Text* Label(std::string_view name, Transform* parent, std::string text = "") {
    GameObject* o = Get(name, parent);
    bool fresh = !o->GetComponent<Text>();
    Text* t = Need<Text>(o);
    if (fresh) t->text = std::move(text);
    return t;
  }
  // A button; one made here gets the menu's button colour so it shows in the window.
  Button* Btn(std::string_view name, Transform* parent) {
    GameObject* o = Get(name, parent);
    if (made.count(o) && !o->GetComponent<Image>()) o->AddComponent<Image>()->color = {0.2f, 0.45f, 0.85f, 1};
    return Need<Button>(o);
  }
  Image* Img(std::string_view name, Transform* parent) { return Need<Image>(Get(name, parent)); }
  Slider* Bar(std::string_view name, Transform* parent, float min, float max) {
    GameObject* o = Get(name, parent);
    bool fresh = !o->GetComponent<Slider>();
    Slider* s = Need<Slider>(o);
    if (fresh) {
      s->minValue = min;
      s->maxValue = max;
    }
    return s;
  }
};

// Binds a button to an operation unless the scene bound it already (the menu may have).
void BindOnce(Button* b, Component* target, const std::string& operation, Value arg = {}) {
  for (auto& binding : b->onClick.bindings())
    if (binding.target.get() == target && binding.operation == operation) return;
  b->onClick.Bind(target, operation, std::move(arg));
}

// A caption filling its button, unless the button has a text already.
void Caption(Button* b, const std::string& text) {
  if (b->GetComponentInChildren<Text>(true)) return;
  GameObject* o = b->world().CreateObject("Caption", b->transform());
  Text* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = 18;
}

// A short bounce on a label or icon, restarted by the screens.
TweenAnimation* Bounce(GameObject* o, std::string id = "") {
  auto* t = o->AddComponent<TweenAnimation>();
  t->id = std::move(id);
  t->kind = TweenAnimation::Kind::PunchScale;
  t->to = {0.15f, 0.15f, 0.15f, 0};
  t->duration = 0.3f;
  t->autoPlay = false;
  t->ignoreTimeScale = true;
  return t;
}

// An item button of a grid with its tick mark (hidden), in grid order.
struct Item {
  Button* button;
  Image* tick;
};
Item GridItem(Ui& ui, Transform* grid, const std::string& family, int index, std::vector<Ref<Image>>* ticks) {
  std::string name = family + "Btn_" + std::to_string(index);
  Button* b = ui.Btn(name, grid);
  Ui::Need<Image>(b->gameObject())->color = {0.2f, 0.45f, 0.85f, 1};
  Image* tick = ui.Img(family + "Tick_" + std::to_string(index), b->transform());
  tick->sprite = "tick";
  tick->raycastTarget = false;
  Ui::Corner(tick->gameObject());
  tick->gameObject()->SetActive(false);
  if (ticks) ticks->push_back(tick);
  return {b, tick};
}

glm::vec4 ColorOf(const std::string& hex) {
  auto parse = [&](size_t at) { return at + 2 <= hex.size() ? std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f : 1.0f; };
  try {
    return {parse(0), parse(2), parse(4), 1};
  } catch (...) {
    return glm::vec4(1);
  }
}

}  // namespace

ShowroomPoints BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const ShowroomCameras& cameras) {
  if (state.garageContent) return BuildGarageScreens(w, state, canvas, cameras, *state.garageContent);
  GarageContent content;
  if (AssetFolder* assets = w.engine().Get<AssetFolder>()) content = LoadGarageContent(*assets, w.engine().log());
  else w.engine().log().Error("MainMenu: no content folder; the garage has no prices");
  return BuildGarageScreens(w, state, canvas, cameras, content);
}

ShowroomPoints BuildGarageScreens(World& w, ContentState& state, Transform* canvas, const ShowroomCameras& cameras,
                                  const GarageContent& content) {
  Engine& engine = w.engine();
  const std::shared_ptr<GarageData>& catalogue = state.garage.garage;
  if (!catalogue) {
    engine.log().Warning("MainMenu: no garage catalogue; the garage is empty");
    return {};
  }
  Ui ui{w, canvas, {}, {}};

  // The managers live on one object that is always shown, so their instances exist while the
  // screens are hidden.
  GameObject* managers = w.CreateObject("Garage");
  auto* selection = managers->AddComponent<VehicleSelection>();
  auto* garage = managers->AddComponent<Garage_Customization>();
  auto* pending = managers->AddComponent<Data_Handler>();
  auto* upgrades = managers->AddComponent<Upgrades_Manager>();
  auto* info = managers->AddComponent<VehicleComplete_info>();
  // Interface sounds: on the effects volume, and heard through the global pause like the rest
  // of the menu.
  GarageSounds clips = LoadGarageSounds(w.engine());
  auto sound = [&](const char* name, std::shared_ptr<AudioClip> clip, float volume) {
    auto* a = w.CreateObject(name, managers->transform())->AddComponent<AudioSource>();
    a->clip = std::move(clip);
    a->volume = volume;
    a->output = AudioGroup::Effects;
    a->ignoreListenerPause = true;
    return a;
  };
  garage->BtnClick_ASouce = sound("BtnClick_ASouce", clips.click, 0.8f);
  garage->BtnClick_Clip = clips.click;
  garage->BtnClickBack_Clip = clips.clickBack;
  garage->SaveDataAudio = sound("SaveDataAudio", clips.save, 0.7f);
  garage->NotEnoughCashAudio = sound("NotEnoughCashAudio", clips.notEnoughCash, 0.8f);
  upgrades->UpgradeSuccessAudio = sound("UpgradeSuccessAudio", clips.upgrade, 0.8f);

  // The tyre material and treads are the garage's; the record manager keeps using them in the
  // driving scenes.
  garage->tireMaterial = state.garage.tireMaterial;
  catalogue->tireMaterial = state.garage.tireMaterial;
  for (const TyreSpec& t : content.tyres) {
    garage->TireTextures.push_back(t.texture);
    garage->TireNormalMap.push_back(t.normalMap);
    catalogue->TireTextures.push_back(t.texture);
    catalogue->TireNormalMap.push_back(t.normalMap);
  }
  garage->Stars = content.stars;

  GameObject* screens = ui.Panel("GarageScreens", canvas);
  Transform* root = screens->transform();

  // [car browser] --------------------------------------------------------------------------
  GameObject* showroom = w.CreateObject("GarageVehicles");
  showroom->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)));
  for (size_t i = 0; i < catalogue->Cars.size(); ++i) {
    GameObject* model = catalogue->Cars[i] ? w.Instantiate(*catalogue->Cars[i], showroom->transform()) : nullptr;
    if (model) model->SetActive(false);  // the browser shows one at a time
    selection->Vehicles.push_back(model);
  }
  selection->rewardedCarsIndex = content.rewardedCars;

  Transform* main = ui.Panel("GarageMainPanel", root)->transform();
  selection->NameText = ui.Label("NameText", main);
  selection->ClassText = ui.Label("ClassText", main);
  selection->StatusText = ui.Label("StatusText", main);
  selection->PriceText = ui.Label("PriceText", main)->gameObject();
  selection->OwnedText = ui.Label("OwnedText", main, "Owned")->gameObject();
  selection->Speed = ui.Bar("Speed", main, 0, 100);
  selection->speedValue_Txt = ui.Label("speedValue_Txt", main, "0%");
  selection->Acceleration = ui.Bar("Acceleration", main, 0, 100);
  selection->AccelerationValue_Txt = ui.Label("AccelerationValue_Txt", main, "0%");
  selection->Handling = ui.Bar("Handling", main, 0, 100);
  selection->HandlingValue_Txt = ui.Label("HandlingValue_Txt", main, "0%");
  for (Slider* bar : {selection->Speed.get(), selection->Acceleration.get(), selection->Handling.get()}) bar->interactable = false;
  Button* buy = ui.Btn("buyBtn", main);
  Caption(buy, "Buy");
  BindOnce(buy, selection, "UnlockVehicle");
  selection->buyBtn = buy->gameObject();
  selection->carrierbtn = ui.Btn("carrierbtn", main)->gameObject();
  // The entries to customisation and upgrades, shown only for owned cars.
  GameObject* tune = w.CreateObject("TuneButton", main);
  tune->AddComponent<RectTransform>()->Stretch();
  for (const char* entry : {"Customization_Btn", "UpGrades_Btn"}) MenuOwned(canvas, entry)->transform()->SetParent(tune->transform(), false);
  selection->TuneButton = tune;
  selection->MoreInfo_Btn = MenuOwned(canvas, "VehicleMoreInfo_Btn");
  Button* rewardedCar = ui.Btn("rewardedCarBtn", main);
  BindOnce(rewardedCar, selection, "WatchVideosToUnlockCar");
  selection->rewardedCarBtn = rewardedCar->gameObject();
  selection->adsToWatchText = ui.Label("adsToWatchText", rewardedCar->transform(), "0/0");
  rewardedCar->gameObject()->SetActive(false);
  garage->VehicleIcon = ui.Img("VehicleIcon", main);
  garage->StarIcon = ui.Img("StarIcon", main);
  garage->StarIcon->raycastTarget = false;
  if (ui.made.count(garage->StarIcon->gameObject())) garage->StarIcon->color = {0.95f, 0.8f, 0.2f, 1};
  Caption(selection->carrierbtn->GetComponent<Button>(), "Owned");
  // The car sheet on the right, the stat bars under it, the car strip along the bottom.
  ui.Place(selection->NameText.get(), {1, 1}, {-200, -40}, {320, 40});
  ui.Place(selection->ClassText.get(), {1, 1}, {-200, -85}, {320, 36});
  ui.Place(selection->StatusText.get(), {1, 1}, {-200, -125}, {320, 36});
  ui.Place(selection->PriceText.get(), {1, 1}, {-200, -165}, {320, 36});
  ui.Place(selection->OwnedText.get(), {1, 1}, {-200, -165}, {320, 36});
  ui.Place(garage->StarIcon.get(), {1, 1}, {-380, -40}, {40, 40});
  const char* barNames[] = {"Speed", "Acceleration", "Handling"};
  Slider* bars[] = {selection->Speed.get(), selection->Acceleration.get(), selection->Handling.get()};
  Text* barLabels[] = {selection->speedValue_Txt.get(), selection->AccelerationValue_Txt.get(), selection->HandlingValue_Txt.get()};
  for (int i = 0; i < 3; ++i) {
    float y = -215 - 40.0f * i;
    if (ui.made.count(bars[i]->gameObject())) {
      Text* name = ui.Label(std::string(barNames[i]) + "Caption", main, barNames[i]);
      ui.Place(name, {1, 1}, {-310, y}, {140, 30});
    }
    ui.Place(bars[i], {1, 1}, {-160, y}, {160, 16});
    ui.Place(barLabels[i], {1, 1}, {-40, y}, {70, 30});
  }
  ui.Place(buy, {1, 1}, {-200, -345}, {240, 52});
  ui.Place(selection->carrierbtn.get(), {1, 1}, {-200, -345}, {240, 52});

  Transform* cars = ui.Panel("CarScroller", main)->transform();
  ui.Place(cars->gameObject(), {0.5f, 0}, {0, 60}, {1000, 90});
  for (size_t i = 0; i < catalogue->Cars.size(); ++i) {
    int index = int(i);
    Button* b = ui.Btn("CarBtn_" + std::to_string(i), cars);
    ui.Place(b, {0, 0.5f}, {10 + 165.0f * float(i), 0}, {155, 70});
    Image* thumb = Ui::Need<Image>(b->gameObject());
    thumb->color = {0.2f, 0.45f, 0.85f, 1};
    if (i < state.garage.entries.size()) thumb->sprite = state.garage.entries[i].icon_PNG;
    if (auto* record = i < state.garage.records.size() ? state.garage.records[i].get() : nullptr) Caption(b, record->VehicleName);
    BindOnce(b, selection, "SelectVehicle", Value{index});
    BindOnce(b, garage, "ApplyVehicleButtonTick", Value{index});
    GameObject* tick = ui.Img("CarTick_" + std::to_string(i), b->transform())->gameObject();
    tick->SetActive(false);
    garage->VehicleButtonTicks.push_back(tick);
  }

  selection->BlackoutAnim = ui.Get("BlackoutAnim", canvas);
  selection->VehicleUnlockedPanel = ui.Panel("VehicleUnlockedPanel", root);
  selection->VehicleUnlockedPanel->SetActive(false);

  // [customisation grids] --------------------------------------------------------------------
  Transform* paint = ui.Panel("Paint_CustomizePanel", root)->transform();
  for (int i = 0; i < 9; ++i) {
    Item item = GridItem(ui, paint, "Paint", i, &garage->AllColorBtn_Tick);
    auto* picker = Ui::Need<ApplyBodyPaint>(item.button->gameObject());
    picker->paintType = BodyColorValue(i);
    picker->Price = content.paints[i];
    if (const std::string* hex = catalogue->ColorValue(i)) Ui::Need<Image>(item.button->gameObject())->color = ColorOf(*hex);
  }
  garage->ShowColorsPrice_Txt = ui.Label("ShowColorsPrice_Txt", paint, "0");

  size_t vinylCount = 0;
  for (const Vehicle& v : state.garage.entries) vinylCount = std::max(vinylCount, v.Vinyls.size());
  vinylCount = std::min(vinylCount, content.vinyls.size());
  Transform* vinyls = ui.Panel("Vinyl_CustomizePanel", root)->transform();
  for (size_t i = 0; i < vinylCount; ++i) {
    Item item = GridItem(ui, vinyls, "Vinyl", int(i), &garage->AllVisualsBtn_Tick);
    auto* picker = Ui::Need<ApplyBodyVisuals>(item.button->gameObject());
    picker->Vinyls_index = int(i);
    Caption(item.button, "Vinyl " + std::to_string(i + 1));
    picker->Price = content.vinyls[i];
    BindOnce(item.button, garage, "ApplyVisualsTickImage", Value{int(i)});
  }
  garage->ShowVinylsPrice_Txt = ui.Label("ShowVinylsPrice_Txt", vinyls, "0");

  Transform* rims = ui.Panel("Rims_CustomizePanel", root)->transform();
  Transform* rimGrid = ui.Panel("ChangeRims_Bottom", rims)->transform();
  for (size_t i = 0; i < catalogue->wheels.size(); ++i) {
    Item item = GridItem(ui, rimGrid, "Rim", int(i), &garage->AllRimsBtn_Tick);
    auto* picker = Ui::Need<ApplyWheels>(item.button->gameObject());
    picker->wheel_index = int(i);
    Caption(item.button, "Rim " + std::to_string(i + 1));
    picker->Price = catalogue->wheels[i].price;
  }
  Transform* rimColors = ui.Panel("ChangeRimsColor_Bottom", rims)->transform();
  for (int i = 0; i < 9; ++i) {
    Item item = GridItem(ui, rimColors, "RimColor", i, &garage->AllRimColorBtn_Tick);
    Ui::Need<ApplyRimPaint>(item.button->gameObject())->paintType = BodyColorValue(i);
    if (const std::string* hex = catalogue->ColorValue(i)) Ui::Need<Image>(item.button->gameObject())->color = ColorOf(*hex);
  }
  ui.Btn("ChangeRimColor_Btn", rims);
  ui.Btn("ChangeRim_Btn", rims);
  garage->ShowRimsPrice_Txt = ui.Label("ShowRimsPrice_Txt", rims, "0");

  Transform* tyres = ui.Panel("Tire_CustomizePanel", root)->transform();
  for (size_t i = 0; i < content.tyres.size(); ++i) {
    Item item = GridItem(ui, tyres, "Tire", int(i), &garage->AllTiresBtn_Tick);
    auto* picker = Ui::Need<ApplyTire>(item.button->gameObject());
    picker->Tire_index = int(i);
    Caption(item.button, "Tyre " + std::to_string(i + 1));
    picker->Price = content.tyres[i].price;
    BindOnce(item.button, garage, "ApplyTiresTickImage", Value{int(i)});
  }
  Slider* width = ui.Bar("TireWidthSlider", tyres, 0, 3);
  width->wholeNumbers = true;
  auto* widthPicker = Ui::Need<ApplyTireWidth>(width->gameObject());
  widthPicker->slider = width;
  widthPicker->Prices = content.tyreWidthPrices;
  garage->TireWidthSlider = width;
  for (int i = 0; i < 4; ++i) {
    GameObject* marker = ui.Img("TireWidthSelection_" + std::to_string(i), width->transform())->gameObject();
    marker->SetActive(i == 0);
    garage->TireWidthSelections.push_back(marker);
  }
  garage->ShowTirePrice_Txt = ui.Label("ShowTirePrice_Txt", tyres, "0");

  int spoilerCount = 0, skooperCount = 0;
  for (const Ref<GameObject>& car : catalogue->Cars)
    if (auto* parts = car ? car->GetComponent<VehicleCustomization>() : nullptr) {
      spoilerCount = std::max(spoilerCount, int(parts->Spoilers.size()));
      skooperCount = std::max(skooperCount, int(parts->Skoopers.size()));
    }
  Transform* spoilers = ui.Panel("Spoiler_CustomizePanel", root)->transform();
  for (int i = 0; i < spoilerCount; ++i) {
    Item item = GridItem(ui, spoilers, "Spoiler", i, &garage->AllSpoilerBtn_Tick);
    auto* picker = Ui::Need<ApplySpoiler>(item.button->gameObject());
    picker->spoiler_index = i;
    Caption(item.button, "Spoiler " + std::to_string(i + 1));
    picker->Price = i < int(content.spoilers.size()) ? content.spoilers[i] : 0;
    BindOnce(item.button, garage, "ApplySpoilerTickImage", Value{i});
  }
  garage->ShowSpoilersPrice_Txt = ui.Label("ShowSpoilersPrice_Txt", spoilers, "0");
  Transform* skoopers = ui.Panel("Skooper_CustomizePanel", root)->transform();
  for (int i = 0; i < skooperCount; ++i) {
    Item item = GridItem(ui, skoopers, "Skooper", i, &garage->AllSkooperBtn_Tick);
    auto* picker = Ui::Need<ApplySkoopers>(item.button->gameObject());
    picker->skooper_index = i;
    Caption(item.button, "Skooper " + std::to_string(i + 1));
    picker->Price = i < int(content.skoopers.size()) ? content.skoopers[i] : 0;
    BindOnce(item.button, garage, "ApplySkooperTickImage", Value{i});
  }
  garage->ShowSkoopersPrice_Txt = ui.Label("ShowSkoopersPrice_Txt", skoopers, "0");
  for (Text* price : {garage->ShowColorsPrice_Txt.get(), garage->ShowVinylsPrice_Txt.get(), garage->ShowRimsPrice_Txt.get(),
                      garage->ShowTirePrice_Txt.get(), garage->ShowSpoilersPrice_Txt.get(), garage->ShowSkoopersPrice_Txt.get()})
    if (!price->GetComponent<TweenAnimation>()) Bounce(price->gameObject());

  // [commit buttons] -------------------------------------------------------------------------
  // Hidden until a pick differs from the saved state.
  auto commit = [&](const char* name, Transform* panel, const char* operation) {
    Button* b = ui.Btn(name, panel);
    Caption(b, std::string_view(name).starts_with("rewarded") ? "Watch" : std::string_view(name).starts_with("Remove") ? "Remove" : "Buy");
    BindOnce(b, pending, operation);
    b->gameObject()->SetActive(false);
    return b->gameObject();
  };
  pending->SaveColorData_Btn = commit("SaveColorData_Btn", paint, "SaveColorData");
  pending->rewardedPaintBtn = commit("rewardedPaintBtn", paint, "WatchVideoForBodyPaint");
  pending->SaveVinylsData_Btn = commit("SaveVinylsData_Btn", vinyls, "SaveVinylsData");
  pending->rewardedVinylBtn = commit("rewardedVinylBtn", vinyls, "WatchVideoForVinyl");
  pending->SaveRimsData_Btn = commit("SaveRimsData_Btn", rims, "SaveWheelsData");
  pending->rewardedWheelsBtn = commit("rewardedWheelsBtn", rims, "WatchVideoForRim");
  pending->SaveTiresData_Btn = commit("SaveTiresData_Btn", tyres, "SaveTiresData");
  pending->rewardedTyresBtn = commit("rewardedTyresBtn", tyres, "WatchVideoForTyre");
  pending->SaveSpoilersData_Btn = commit("SaveSpoilersData_Btn", spoilers, "SaveSpoilersData");
  pending->RemoveSpoilersData_Btn = commit("RemoveSpoilersData_Btn", spoilers, "RemoveSpoilers");
  pending->SaveSkoopersData_Btn = commit("SaveSkoopersData_Btn", skoopers, "SaveSkoopersData");
  pending->RemoveSkoopersData_Btn = commit("RemoveSkoopersData_Btn", skoopers, "RemoveSkoopers");

  // [upgrades] -------------------------------------------------------------------------------
  Transform* up = ui.Panel("UpGradesPanel", root)->transform();
  upgrades->SpeedPrices = content.speedPrices;
  upgrades->AccelerationPrices = content.accelerationPrices;
  upgrades->HandlingPrices = content.handlingPrices;
  upgrades->SpeedUpgrade_icon = "upgrade_speed";
  upgrades->AccelerationUpgrade_icon = "upgrade_acceleration";
  upgrades->HandlingUpgrade_icon = "upgrade_handling";
  Text* price = ui.Label("VehiclePrice_Text", up);
  Bounce(price->gameObject(), "PriceAnimation");
  Bounce(price->gameObject(), "PriceAnimation_Rewind");
  upgrades->VehiclePrice_Text = price;
  struct Tab {
    const char* button;
    const char* bonus;
    const char* operation;
    Ref<Button>* field;
    Ref<Text>* bonusField;
  };
  const Tab tabs[] = {
      {"SpeedUpgrade_Btn", "SpeedUpgradedValue_Text", "SelectSpeedUpgrade", &upgrades->SpeedUpgrade_Btn, &upgrades->SpeedUpgradedValue_Text},
      {"AccelerationUpgrade_Btn", "AccelerationUpgradedValue_Text", "SelectAccelerationUpgrade", &upgrades->AccelerationUpgrade_Btn,
       &upgrades->AccelerationUpgradedValue_Text},
      {"HandlingUpgrade_Btn", "HandlingUpgradedValue_Text", "SelectHandlingUpgrade", &upgrades->HandlingUpgrade_Btn,
       &upgrades->HandlingUpgradedValue_Text}};
  for (const Tab& t : tabs) {
    Button* b = ui.Btn(t.button, up);
    Ui::Need<Image>(b->gameObject());
    if (!b->GetComponent<TweenAnimation>()) {
      Bounce(b->gameObject(), "UpgradesAnimation");
      Bounce(b->gameObject(), "UpgradesAnimation_Rewind");
    }
    BindOnce(b, upgrades, t.operation);
    Caption(b, std::string(t.button).substr(0, std::string(t.button).find("Upgrade")));
    *t.field = b;
    Text* bonus = ui.Label(t.bonus, b->transform(), "+2");
    if (!bonus->GetComponent<TweenAnimation>()) Bounce(bonus->gameObject());
    bonus->gameObject()->SetActive(false);
    *t.bonusField = bonus;
  }
  Transform* middle = ui.Panel("UpgradesMiddleScreen", up)->transform();
  upgrades->UpgradesMiddleScreen = middle->gameObject();
  Image* icon = ui.Img("Upgrades_iconHandler", middle);
  if (!icon->GetComponent<TweenAnimation>()) Bounce(icon->gameObject());
  Ui::Need<ImageShine>(icon->gameObject());
  upgrades->Upgrades_iconHandler = icon;
  upgrades->UpgradesInfo_Text = ui.Label("UpgradesInfo_Text", middle);
  Text* stage = ui.Label("CurrentUpgradeStageValue_Text", middle, "01");
  if (!stage->GetComponent<TweenAnimation>()) Bounce(stage->gameObject());
  upgrades->CurrentUpgradeStageValue_Text = stage;
  GameObject* heading = ui.Get("StageHeading", middle);
  upgrades->StageHeading = heading->GetComponent<TweenAnimation>() ? heading->GetComponent<TweenAnimation>() : Bounce(heading);
  upgrades->NotMaxedYet = ui.Panel("NotMaxedYet", middle);
  upgrades->UpgradedToMax = ui.Panel("UpgradedToMax", middle);
  upgrades->UpgradedToMax->SetActive(false);
  Transform* infoBg = ui.Panel("UpgradeInfo_Bg", middle)->transform();
  upgrades->UpgradeInfo_Bg = infoBg->gameObject();
  upgrades->UpgradingPrice = ui.Label("UpgradingPrice", infoBg);
  upgrades->UpgradeBtninfo_Text = ui.Label("UpgradeBtninfo_Text", infoBg);
  Button* upgradeBtn = ui.Btn("UpgradeVehicleBtn", infoBg);
  Caption(upgradeBtn, "Upgrade");
  BindOnce(upgradeBtn, upgrades, "UpgradeVehicle_Btn");
  upgrades->UpgradeVehicleBtn = upgradeBtn;

  // [more info] ------------------------------------------------------------------------------
  Transform* more = ui.Panel("MoreInfoScreen", root)->transform();
  info->vehicle_icon = ui.Img("vehicle_icon", more);
  info->stars_icon = ui.Img("stars_icon", more);
  info->name_Txt = ui.Label("name_Txt", more);
  info->maker_Text = ui.Label("maker_Text", more);
  info->classType_Txt = ui.Label("classType_Txt", more);
  info->topSpeed_Txt = ui.Label("topSpeed_Txt", more);
  info->maxTorque_Txt = ui.Label("maxTorque_Txt", more);
  info->transmissionType_Txt = ui.Label("transmissionType_Txt", more);
  info->mileage_Txt = ui.Label("mileage_Txt", more);

  // Balances of the garage screens.
  GameObject* balances = ui.Get("GarageBalances", root);
  ui.Place(balances, {1, 1}, {-150, -20}, {260, 36});
  auto* cash = Ui::Need<ShowCash>(balances);
  cash->cash_txt = ui.Label("cash_txt", balances->transform(), "00");
  cash->diamond_txt = ui.Label("diamond_txt", balances->transform(), "00");
  ui.Place(cash->cash_txt.get(), {0, 0.5f}, {0, 0}, {120, 36});
  ui.Place(cash->diamond_txt.get(), {1, 0.5f}, {0, 0}, {120, 36});

  return BuildShowroom(w, canvas, *selection, *garage, cameras);
}

}  // namespace tv::content
