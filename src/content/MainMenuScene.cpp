// "MainMenu": the menu with its top bar and entries, the garage screens (their contents come
// with the garage), the level selection with the stunt and parking lists, the settings panel,
// the exit prompt, the privacy / avatar / profile / daily-reward chain, the rating prompt and
// star screen, the first-run mode picker, the menu music, the car on show and the loading panel.
//
// Index
//   [SECTION] helpers
//   [SECTION] top bar and entries
//   [SECTION] garage screens
//   [SECTION] level selection and lists
//   [SECTION] settings and exit
//   [SECTION] profile chain, daily rewards, rating
//   [SECTION] first-run picker
//   [SECTION] scene
#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <map>

#include "content/ContentFiles.h"
#include "content/LoadingPanel.h"
#include "content/MenuContent.h"
#include "content/SceneBuilders.h"
#include "content/SoundFiles.h"
#include "content/UiBuilder.h"
#include "game/data/Keys.h"
#include "game/rewards/FC_CustomRewardMethods.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/FC_DailyRewards.h"
#include "game/garage/PositiveIntCorrector.h"
#include "game/parking/ParkingEventsManager.h"
#include "game/shell/Anim_Blackout.h"
#include "game/shell/ButtonsSelection_Handler.h"
#include "game/shell/DisbaleEnableImg.h"
#include "game/shell/ExitScript.h"
#include "game/shell/FullScreenOption.h"
#include "game/shell/Manu_Handler.h"
#include "game/shell/Music_Handler.h"
#include "game/shell/PanelToggle.h"
#include "game/shell/RateUsScreen.h"
#include "game/shell/SceneNames.h"
#include "game/shell/Settings_Handler.h"
#include "game/shell/Startpanel.h"
#include "game/stunts/StuntsEventsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneFile.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv::content {

namespace {

// [SECTION] helpers -------------------------------------------------------------------------------

// Layout: a panel places the objects made in it one after another in cells of a fixed size,
// down a column and then on to the next column (or along a row). Objects outside a flow fill
// their parent (captions fill their buttons). Canvas units of a 1280 x 720 reference screen.
struct Flow {
  glm::vec2 cell{240, 56};
  int perLine = 10;          // cells down a column (or along a row)
  bool horizontal = false;
  glm::vec2 start{40, -40};  // the first cell's top-left corner from the parent's top-left
  float gap = 10;
  int count = 0;
};

struct Builder {
  World& w;
  std::map<GameObject*, Flow> flows;
  UiStyle style;  // the house colours

  GameObject* Obj(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* o = Loose(name, parent, active);
    FlowPlace(o, parent);
    return o;
  }
  // Puts an object made elsewhere (a template's copy) in the next cell of its parent's flow.
  void FlowPlace(GameObject* o, GameObject* parent) {
    if (auto it = flows.find(parent); it != flows.end()) {
      Flow& f = it->second;
      int line = f.count / f.perLine, pos = f.count % f.perLine;
      ++f.count;
      int col = f.horizontal ? pos : line, row = f.horizontal ? line : pos;
      glm::vec2 at = f.start + glm::vec2(col * (f.cell.x + f.gap), -row * (f.cell.y + f.gap));
      auto* rt = o->GetComponent<RectTransform>();
      (rt ? rt : o->AddComponent<RectTransform>())->SetAnchor({0, 1}, at, f.cell, {0, 1});
    }
  }
  // Outside the parent's flow (placed by hand, or filling the parent).
  GameObject* Loose(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* o = w.CreateObject(name, parent ? parent->transform() : nullptr);
    if (!active) o->SetActive(false);
    return o;
  }
  // A full-screen panel whose objects flow in cells.
  GameObject* Panel(const std::string& name, GameObject* parent, bool active = true, Flow flow = {}) {
    GameObject* o = Obj(name, parent, active);
    o->AddComponent<Image>()->color = style.panelColor;
    if (!o->GetComponent<RectTransform>()) o->AddComponent<RectTransform>()->Stretch();
    flows[o] = flow;
    return o;
  }
  // A box at a point of its parent (a modal over a panel, a strip along an edge).
  void Place(GameObject* o, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor, pos, size);
  }
  // A picture that decorates: it must not catch clicks meant for the button under it.
  Image* Decor(GameObject* o) {
    auto* img = o->AddComponent<Image>();
    img->raycastTarget = false;
    return img;
  }
  Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size = 24) {
    auto* t = Obj(name, parent)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = style.textColor;
    return t;
  }
  // A button with a caption; bound to `op` of `target` (with `arg`) when a target is given.
  Button* Btn(const std::string& name, GameObject* parent, const std::string& caption, Component* target = nullptr,
              const std::string& op = {}, Value arg = {}) {
    GameObject* o = Obj(name, parent);
    auto* background = o->AddComponent<Image>();
    background->color = style.buttonColor;
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = background;
    if (!caption.empty()) Label("Caption", o, caption);
    if (target) b->onClick.Bind(target, op, std::move(arg));
    return b;
  }
  // The bounce the menu restarts on labels and buttons (id "Scale" on settings labels).
  TweenAnimation* Bounce(GameObject* o, const std::string& id = "Scale") {
    auto* t = o->AddComponent<TweenAnimation>();
    t->id = id;
    t->kind = TweenAnimation::Kind::PunchScale;
    t->to = glm::vec4(0.15f);
    t->duration = 0.35f;
    t->autoPlay = false;
    t->ignoreTimeScale = true;
    return t;
  }
  TweenAnimation* ScaleTween(GameObject* o, const std::string& id, float from, float to) {
    auto* t = o->AddComponent<TweenAnimation>();
    t->id = id;
    t->kind = TweenAnimation::Kind::Scale;
    t->from = glm::vec4(from);
    t->to = glm::vec4(to);
    t->duration = 0.25f;
    t->ease = id == "ScaleOut" ? Ease::OutBack : Ease::OutQuad;
    t->autoPlay = false;
    t->ignoreTimeScale = true;
    return t;
  }
  // A short fade that hides its object at the end, through the object's hook component.
  template <class Hook>
  Hook* FadeAway(GameObject* o, const std::string& hookOp) {
    o->AddComponent<Image>()->color = {0, 0, 0, 1};
    auto* hook = o->AddComponent<Hook>();
    auto* fade = o->AddComponent<TweenAnimation>();
    fade->kind = TweenAnimation::Kind::Fade;
    fade->from = glm::vec4(1);
    fade->to = glm::vec4(0);
    fade->duration = 0.3f;
    fade->ignoreTimeScale = true;
    fade->onComplete.Bind(hook, hookOp);
    return hook;
  }
  // Calls `op` the moment `o` is shown, as an event at the start of its animation would: a
  // zero-length tween that changes nothing (a full fill of an image that is not filled).
  void AtShow(GameObject* o, Component* target, const std::string& op) {
    auto* cue = o->AddComponent<TweenAnimation>();
    cue->id = "Cue";
    cue->kind = TweenAnimation::Kind::Fill;
    cue->from = cue->to = glm::vec4(1);
    cue->duration = 0;
    cue->ignoreTimeScale = true;
    cue->onComplete.Bind(target, op);
  }
};

// The closing sound of the settings and exit panels: an effect, heard through the global pause.
AudioSource* PanelCloseSource(GameObject* panel) {
  auto* s = panel->AddComponent<AudioSource>();
  s->output = AudioGroup::Effects;
  s->ignoreListenerPause = true;
  return s;
}

// [SECTION] top bar and entries -------------------------------------------------------------------

// The top bar and the menu panel are a scene file; the handler's fields and the pieces that are
// not data yet (the tween on the cash, the avatar picked from the content) are wired here.
void BuildTopBar(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance menu = LoadContentFile(b.w, "ui/main_menu.json", canvas->transform());
  m->MainTopBar_Panel = &menu.RequireObject("MainTopBar_Panel");
  m->TotalCash = &menu.Require<Text>("MainTopBar_Panel/CashBox/TotalCash");
  m->TotalDiamond = &menu.Require<Text>("MainTopBar_Panel/DiamondBox/TotalDiamond");
  m->NumberofUnlockedCars = &menu.Require<Text>("MainTopBar_Panel/CarsBox/NumberofUnlockedCars");
  b.Bounce(m->TotalCash->gameObject(), "Bounce");
  m->avatrimg = &menu.Require<Image>("MainTopBar_Panel/avatrimg");
  m->avatrimg->sprite = c.avatars.front();
  menu.Require<PanelToggle>("MainTopBar_Panel");  // its target is set once the rewards panel exists
  m->Scroller_Garage_Panel = &menu.RequireObject("Scroller_Garage_Panel");
  m->anim = &menu.Require<Text>("Scroller_Garage_Panel/CarsBadge/anim");
  for (const char* entry : {"Garage_Btn", "Settings_Btn", "Exit_Btn"})
    RequireChild<Button>(*m->Scroller_Garage_Panel, entry).onClick.Bind(m, entry);
  menu.Require<Button>("Scroller_Garage_Panel/ShowRateUs");  // bound once the rating screen exists
}

// [SECTION] garage screens ------------------------------------------------------------------------

// The garage's screens are a scene file (ui/garage.json, written by tools/make_garage_screens.py).
// The menu's handler lives beside the canvas, out of the file's reach, so its fields and the
// entries that call it are wired here; GarageScreens.cpp fills in the rest.
void BuildGarage(Builder& b, GameObject* canvas, Manu_Handler* m) {
  SceneInstance g = LoadContentFile(b.w, "ui/garage.json", canvas->transform());
  const std::string main = "GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades/";
  const std::string actions = main + "ActionsPanel/";
  const std::string custom = "GarageScreens/CustomizationPanel/";
  m->GarageScreens = &g.RequireObject("GarageScreens");
  m->MainGarageAnim = &g.RequireObject("GarageScreens/MainGarageAnim");
  m->ToBeDisableDuringUpgrades = &g.RequireObject("GarageScreens/GarageMainPanel/ToBeDisableDuringUpgrades");
  m->GarageMainPanel = &g.RequireObject("GarageScreens/GarageMainPanel");
  m->rewardedCarBtn = &g.RequireObject(main + "CarSheet/rewardedCarBtn");
  m->adsToWatchText = &g.Require<Text>(main + "CarSheet/rewardedCarBtn/adsToWatchText");
  m->CustomizationPanel = &g.RequireObject("GarageScreens/CustomizationPanel");
  m->Spoiler_Btn = &g.Require<Button>(custom + "Spoiler_Btn");
  m->SpoilerBtn_icon = &g.Require<Image>(custom + "Spoiler_Btn/SpoilerBtn_icon");
  m->SpoilerBtn_Text = &g.Require<Text>(custom + "Spoiler_Btn/SpoilerBtn_Text");
  m->Skooper_Btn = &g.Require<Button>(custom + "Skooper_Btn");
  m->SkooperBtn_icon = &g.Require<Image>(custom + "Skooper_Btn/SkooperBtn_icon");
  m->SkooperBtn_Text = &g.Require<Text>(custom + "Skooper_Btn/SkooperBtn_Text");

  struct Slot { const char* path; Ref<GameObject>* field; };
  const Slot fields[] = {
      {"GarageScreens/Paint_CustomizePanel", &m->Paint_CustomizePanel},
      {"GarageScreens/Tire_CustomizePanel", &m->Tire_CustomizePanel},
      {"GarageScreens/Vinyl_CustomizePanel", &m->Vinyl_CustomizePanel},
      {"GarageScreens/Rims_CustomizePanel", &m->Rims_CustomizePanel},
      {"GarageScreens/Spoiler_CustomizePanel", &m->Spoiler_CustomizePanel},
      {"GarageScreens/Skooper_CustomizePanel", &m->Skooper_CustomizePanel},
      {"GarageScreens/Smoke_CustomizePanel", &m->Smoke_CustomizePanel},
      {"GarageScreens/Paint_CustomizePanel/SaveColorData_Btn", &m->SaveColorData_Btn},
      {"GarageScreens/Vinyl_CustomizePanel/SaveVinylsData_Btn", &m->SaveVinylsData_Btn},
      {"GarageScreens/Tire_CustomizePanel/SaveTiresData_Btn", &m->SaveTiresData_Btn},
      {"GarageScreens/Rims_CustomizePanel/SaveRimsData_Btn", &m->SaveRimsData_Btn},
      {"GarageScreens/Spoiler_CustomizePanel/SaveSpoilersData_Btn", &m->SaveSpoilersData_Btn},
      {"GarageScreens/Spoiler_CustomizePanel/RemoveSpoilersData_Btn", &m->RemoveSpoilersData_Btn},
      {"GarageScreens/Skooper_CustomizePanel/SaveSkoopersData_Btn", &m->SaveSkoopersData_Btn},
      {"GarageScreens/Skooper_CustomizePanel/RemoveSkoopersData_Btn", &m->RemoveSkoopersData_Btn},
      {"GarageScreens/Paint_CustomizePanel/rewardedPaintBtn", &m->rewardedPaintBtn},
      {"GarageScreens/Vinyl_CustomizePanel/rewardedVinylBtn", &m->rewardedVinylBtn},
      {"GarageScreens/Rims_CustomizePanel/rewardedWheelsBtn", &m->rewardedWheelsBtn},
      {"GarageScreens/Tire_CustomizePanel/rewardedTyresBtn", &m->rewardedTyresBtn},
      {"GarageScreens/Rims_CustomizePanel/ChangeRims_Bottom", &m->ChangeRims_Bottom},
      {"GarageScreens/Rims_CustomizePanel/ChangeRimsColor_Bottom", &m->ChangeRimsColor_Bottom},
      {"GarageScreens/Rims_CustomizePanel/ChangeRimColor_Btn", &m->ChangeRimColor_Btn},
      {"GarageScreens/Rims_CustomizePanel/ChangeRim_Btn", &m->ChangeRim_Btn},
      {"VehicleInspectPanel", &m->VehicleInspectPanel},
      {"VehicleUnlockedPanel", &m->VehicleUnlockedPanel},
      {"GarageScreens/MoreInfoScreen", &m->MoreInfoScreen},
      {"GarageScreens/UpGradesPanel", &m->UpGradesPanel},
  };
  for (const Slot& f : fields) *f.field = &g.RequireObject(f.path);

  // Each entry and back button of the garage calls the operation of the menu of its own name,
  // but for the few listed with theirs.
  struct Entry { std::string path; const char* op; };
  const Entry entries[] = {
      {main + "Garage_Back_Btn", "Garage_Back_Btn"},
      {actions + "GoToEventSelection", "GoToEventSelection"},
      {actions + "InspectVehicle_Btn", "InspectVehicle_Btn"},
      {actions + "VehicleMoreInfo_Btn", "VehicleMoreInfo_Btn"},
      {actions + "TuneButton/Customization_Btn", "Customization_Btn"},
      {actions + "TuneButton/UpGrades_Btn", "UpGrades_Btn"},
      {custom + "PaintCustomization_Btn", "PaintCustomization_Btn"},
      {custom + "VinylsCustomization_Btn", "VinylsCustomization_Btn"},
      {custom + "TiresCustomization_Btn", "TiresCustomization_Btn"},
      {custom + "RimsCustomization_Btn", "RimsCustomization_Btn"},
      {custom + "Spoiler_Btn", "SpoilerCustomization_Btn"},
      {custom + "Skooper_Btn", "SkooperCustomization_Btn"},
      {custom + "SmokeCustomization_Btn", "SmokeCustomization_Btn"},
      {custom + "CustomizationBack_Btn", "CustomizationBack_Btn"},
      {"GarageScreens/Paint_CustomizePanel/PaintCustomizationBack_Btn", "PaintCustomizationBack_Btn"},
      {"GarageScreens/Tire_CustomizePanel/TiresCustomizationBack_Btn", "TiresCustomizationBack_Btn"},
      {"GarageScreens/Vinyl_CustomizePanel/VinylsCustomizationBack_Btn", "VinylsCustomizationBack_Btn"},
      {"GarageScreens/Rims_CustomizePanel/RimsCustomizationBack_Btn", "RimsCustomizationBack_Btn"},
      {"GarageScreens/Spoiler_CustomizePanel/SpoilerCustomizationBack_Btn", "SpoilerCustomizationBack_Btn"},
      {"GarageScreens/Skooper_CustomizePanel/SkooperCustomizationBack_Btn", "SkooperCustomizationBack_Btn"},
      {"GarageScreens/Smoke_CustomizePanel/SmokeCustomizationBack_Btn", "SmokeCustomizationBack_Btn"},
      {"GarageScreens/Rims_CustomizePanel/ChangeRimColor_Btn", "RimsCustomization_ChangeRimColor_Btn"},
      {"GarageScreens/Rims_CustomizePanel/ChangeRim_Btn", "RimsCustomization_ChangeRim_Btn"},
      {"VehicleInspectPanel/InspectVehicleBack_Btn", "InspectVehicleBack_Btn"},
      {"GarageScreens/MoreInfoScreen/InfoCard/VehicleMoreInfoBack_Btn", "VehicleMoreInfoBack_Btn"},
      {"GarageScreens/UpGradesPanel/UpgradeTabs/UpGradesBack_Btn", "UpGradesBack_Btn"},
  };
  for (const Entry& e : entries) g.Require<Button>(e.path).onClick.Bind(m, e.op);
}

// [SECTION] level selection and lists -------------------------------------------------------------

// One level button from the list's template, in the next cell of the list's flow; the texts come
// from the level content and the clicks select the level and start its scene.
template <class Manager>
void BuildLevelButton(Builder& b, GameObject* list, Manager* mgr, Manu_Handler* m, int i, const std::string& family,
                      const std::string& name, const char* selectOp, bool stunts) {
  SceneInstance made = LoadContentTemplate(b.w, "ui/level_list.json#" + family + "Btn", list->transform());
  GameObject* o = made.root();
  o->SetName(family + "Btn_" + std::to_string(i));
  b.FlowPlace(o, list);
  Button* btn = o->GetComponent<Button>();
  btn->onClick.Bind(mgr, selectOp, i);
  btn->onClick.Bind(m, stunts ? "EnableStuntsGamePlay" : "EnableParkingGamePlay", false);
  btn->onClick.Bind(m, "GoToGameplay", std::string(stunts ? scenes::Gameplay_Stunts : scenes::Gameplay_Parking));
  b.Bounce(o, "Pop");
  typename Manager::Missions entry;
  entry.button = btn;
  entry.Name = &RequireChild<Text>(*o, "Name");
  entry.Name->text = name;
  entry.Number = &RequireChild<Text>(*o, "Number");
  entry.Number->text = std::to_string(i + 1);
  entry.Lock = &RequireChild<Image>(*o, "Lock");
  entry.Star = &RequireChild<Image>(*o, "Star");
  if constexpr (requires { entry.BestTime; }) entry.BestTime = &RequireChild<Text>(*o, "BestTime");
  RequireChild<Button>(*o, "rewardedLevelBtn");  // the manager finds it as the sixth child
  mgr->missions.push_back(entry);
}

void BuildLevelSelection(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* sel = b.Panel("EventsSelectionCanvas", canvas);
  m->EventsSelectionCanvas = sel;
  b.Btn("StuntsEvents_Btn", sel, "Stunts", m, "StuntsEvents_Btn");
  b.Btn("ParkingEvents_Btn", sel, "Parking", m, "ParkingEvents_Btn");
  b.Btn("FreeRoam_Btn", sel, "Free Roam", m, "GoToFreeRoam", std::string(scenes::Gameplay_City));
  Button* chase = b.Btn("PoliceChase_Btn", sel, "Police Chase", m, "PoliceChaseMode", std::string(scenes::Gameplay_City));
  m->PoliceChase_Lockicon = b.Obj("PoliceChase_Lockicon", chase->gameObject());
  b.Decor(m->PoliceChase_Lockicon.get())->sprite = "ui/padlock.png";
  b.Place(m->PoliceChase_Lockicon.get(), {1, 0.5f}, {-24, 0}, {36, 36});
  GameObject* warning = b.Panel("PoliceChaseWarningPanel", sel, false, Flow{{520, 56}, 3, false, {40, -40}});
  b.Place(warning, {0.5f, 0.5f}, {0, 0}, {600, 260});
  m->PoliceChaseWarningPanel = warning;
  b.Label("WarningText", warning, "Unlock all stunt levels to play the police chase");
  b.Bounce(warning, "Pop");
  auto* warningClose = warning->AddComponent<PanelToggle>();
  b.Btn("CloseWarning", warning, "OK", warningClose, "Hide");
  b.Btn("EventSelectionBack_Btn", sel, "Back", m, "EventSelectionBack_Btn");

  GameObject* stunts = b.Panel("StuntsEventsPanel", canvas, true, Flow{{230, 100}, 5, false, {40, -110}});
  m->StuntsEventsPanel = stunts;
  auto* stuntList = stunts->AddComponent<StuntsEventsManager>();
  stuntList->Stars_Filled = {"ui/stars_0.png", "ui/stars_1.png", "ui/stars_2.png", "ui/stars_3.png"};
  m->stuntsEventsManager = stuntList;
  for (int i = 0; i < int(c.stuntLevels.size()); ++i)
    BuildLevelButton(b, stunts, stuntList, m, i, "StuntLevel", c.stuntLevels[i], "SelectStuntsEvent", true);
  b.Place(b.Btn("StuntsEventsBack_Btn", stunts, "Back", m, "StuntsEventsBack_Btn")->gameObject(), {0, 1}, {40, -30}, {220, 56});
  stunts->SetActive(false);

  GameObject* parking = b.Panel("ParkingEventsPanel", canvas, true, Flow{{230, 100}, 5, false, {40, -110}});
  m->ParkingEventsPanel = parking;
  auto* parkingList = parking->AddComponent<ParkingEventsManager>();
  parkingList->EmptyStar = "ui/star_empty.png";
  parkingList->FilledStar = "ui/star_filled.png";
  m->parkingEventsManager = parkingList;
  for (int i = 0; i < int(c.parkingLevels.size()); ++i)
    BuildLevelButton(b, parking, parkingList, m, i, "ParkingLevel", c.parkingLevels[i], "SelectParkingEvent", false);
  b.Place(b.Btn("ParkingEventsBack_Btn", parking, "Back", m, "ParkingEventsBack_Btn")->gameObject(), {0, 1}, {40, -30}, {220, 56});
  parking->SetActive(false);
}

// [SECTION] settings and exit ---------------------------------------------------------------------

void BuildSettings(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* panel = b.Panel("Settings_Panel", canvas, true, Flow{{300, 52}, 6, false, {60, -120}, 14});
  m->Settings_Panel = panel;
  auto* s = panel->AddComponent<Settings_Handler>();
  auto slider = [&](const char* name, const char* op, float start, const char* caption) {
    GameObject* row = b.Obj(std::string(name) + "_Row", panel);
    b.Place(b.Label("Caption", row, caption, 20)->gameObject(), {0, 0.5f}, {0, 0}, {100, 40});
    auto* sl = UiBuilder(b.w, b.style).MakeSlider(name, row, Place::At({1, 0.5f}, {-10, 0}, {180, 24}));
    sl->minValue = 0.0001f;  // above 0: the mixer gets a finite level
    sl->maxValue = 1;
    sl->SetValueWithoutNotify(start);
    sl->onValueChanged.BindValue(s, op);
    return sl;
  };
  s->GeneralVol_Slider = slider("GeneralVol_Slider", "SetVolume_General", c.generalVol, "Master");
  s->MusicVol_Sider = slider("MusicVol_Sider", "SetVolume_Music", c.musicVol, "Music");
  s->DrivingVol_Slider = slider("DrivingVol_Slider", "SetVolume_Driving", c.drivingVol, "Driving");
  s->SfxVol_Sider = slider("SfxVol_Sider", "SetVolume_Sfx", c.sfxVol, "Effects");
  auto option = [&](const char* button, const char* op, const char* label, Ref<Text>& field, const char* caption) {
    Button* btn = b.Btn(button, panel, "", s, op);
    b.Place(b.Label("Caption", btn->gameObject(), caption, 20)->gameObject(), {0, 0.5f}, {16, 0}, {130, 40});
    field = b.Label(label, btn->gameObject(), "");
    b.Place(field->gameObject(), {1, 0.5f}, {-16, 0}, {130, 40});
    b.Bounce(field->gameObject(), "Scale");
  };
  option("QualityBtn", "SetQuality", "GraphicsQuality_Text", s->GraphicsQuality_Text, "Graphics");
  option("AntialiasingBtn", "SetAntialiacing", "Antialiacing_Text", s->Antialiacing_Text, "Anti-aliasing");
  option("ShadowsBtn", "SetShadowSettings", "Shadows_Text", s->Shadows_Text, "Shadows");
  auto steering = [&](const char* img, const char* anim, const char* op, const char* sprite, Ref<Image>& imgField,
                      Ref<GameObject>& animField, const char* caption) {
    Button* btn = b.Btn(img, panel, "", s, op);
    imgField = btn->GetComponent<Image>();
    imgField->sprite = "ui/steer_tile.png";  // tinted green when chosen, white otherwise
    imgField->color = {1, 1, 1, 1};
    b.Place(b.Label("Caption", btn->gameObject(), caption, 20)->gameObject(), {0.5f, 0.5f}, {30, 0}, {200, 40});
    GameObject* a = b.Loose(anim, btn->gameObject());
    b.Place(a, {0, 0.5f}, {30, 0}, {40, 40});
    b.Decor(a)->sprite = sprite;
    b.ScaleTween(a, "ScaleIn", 1.1f, 1.0f);
    b.ScaleTween(a, "ScaleOut", 1.0f, 1.1f);
    animField = a;
  };
  steering("arrows_img", "arrows_imgAnim", "SetArrowControls", "ui/steer_arrows.png", s->arrows_img, s->arrows_imgAnim,
           "Arrows");
  steering("steering_img", "steering_imgAnim", "SetSteeringControls", "ui/steer_wheel.png", s->steering_img,
           s->steering_imgAnim, "Steering wheel");
  steering("tilt_img", "tilt_imgAnim", "SetTiltControls", "ui/steer_tilt.png", s->tilt_img, s->tilt_imgAnim, "Tilt");

  m->Settings_TopBar_ToEnable = b.Loose("Settings_TopBar_ToEnable", panel);
  b.Place(m->Settings_TopBar_ToEnable.get(), {0, 0}, {0, 0}, {0, 0});
  b.ScaleTween(m->Settings_TopBar_ToEnable.get(), "Open", 0.8f, 1.0f)->autoPlay = true;
  GameObject* closing = b.Loose("Settings_TopBar_ToDisable", panel, false);
  b.Place(closing, {0, 0}, {0, 0}, {0, 0});
  m->Settings_TopBar_ToDisable = closing;
  auto* hook = b.FadeAway<DisbaleEnableImg>(closing, "DisAbleImg");
  hook->isSettingsPanel = true;
  hook->ReverseAnim_0 = PanelCloseSource(panel);
  hook->reverseAnim_Clip_0 = SoundFile(b.w.engine(), "panel_close");
  hook->ObjectToDisbale = closing;
  b.AtShow(closing, hook, "EnableImage");  // the closing sound as the fade starts
  b.Place(b.Btn("Settings_Back", panel, "Back", m, "Settings_Back")->gameObject(), {0.5f, 0}, {0, 60}, {240, 56});
  b.Place(b.Label("SettingsTitle", panel, "Settings", 32)->gameObject(), {0.5f, 1}, {0, -50}, {400, 50});
}

void BuildExit(Builder& b, GameObject* canvas, Manu_Handler* m) {
  GameObject* panel = b.Panel("Exit_Panel", canvas, false, Flow{{240, 56}, 2, true, {55, -120}});
  b.Place(panel, {0.5f, 0.5f}, {0, 0}, {600, 260});
  m->Exit_Panel = panel;
  GameObject* question = b.Loose("ExitQuestion", panel);
  b.Place(question, {0.5f, 1}, {0, -40}, {500, 40});
  question->AddComponent<Text>()->text = "Do you want to quit?";
  m->ExitPanel_TopBar_ToEnable = b.Loose("ExitPanel_TopBar_ToEnable", panel, false);
  b.Place(m->ExitPanel_TopBar_ToEnable.get(), {0, 0}, {0, 0}, {0, 0});
  b.ScaleTween(m->ExitPanel_TopBar_ToEnable.get(), "Open", 0.8f, 1.0f)->autoPlay = true;
  GameObject* closing = b.Loose("ExitPanel_TopBar_ToDisbale", panel, false);
  b.Place(closing, {0, 0}, {0, 0}, {0, 0});
  m->ExitPanel_TopBar_ToDisbale = closing;
  auto* hook = b.FadeAway<DisbaleEnableImg>(closing, "DisAbleImg");
  hook->isExitPanel = true;
  hook->ReverseAnim_0 = PanelCloseSource(panel);
  hook->reverseAnim_Clip_0 = SoundFile(b.w.engine(), "panel_close");
  hook->ObjectToDisbale = closing;
  b.AtShow(closing, hook, "EnableImage");  // the closing sound as the fade starts
  b.Btn("Exit_Yes", panel, "Yes", m, "Exit_Yes");
  b.Btn("Exit_No", panel, "No", m, "Exit_No");
}

// [SECTION] profile chain, daily rewards, rating ----------------------------------------------------

void BuildProfile(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* privacy = b.Panel("PrivacyPanel", canvas, false, Flow{{620, 56}, 4, false, {120, -200}});
  m->PrivacyPanel = privacy;
  b.Label("PrivacyText", privacy, "Please read and accept our privacy policy to continue.");
  b.Btn("ViewPrivacy", privacy, "Privacy Policy", m, "ViewPrivacy");
  b.Btn("AcceptPrivacy", privacy, "Accept", m, "AcceptPrivacy");

  GameObject* avatars = b.Panel("avatarPanel", canvas, false, Flow{{140, 140}, 4, true, {340, -90}});
  m->avatarPanel = avatars;
  GameObject* avatarTitle = b.Loose("AvatarTitle", avatars);
  b.Place(avatarTitle, {0.5f, 1}, {0, -30}, {600, 40});
  avatarTitle->AddComponent<Text>()->text = "Choose your avatar";
  for (int i = 0; i < int(c.avatars.size()); ++i) {
    Button* btn = b.Btn("AvatarBtn_" + std::to_string(i), avatars, "", m, "AvatrSelect", i);
    Image* picture = btn->GetComponent<Image>();
    picture->sprite = c.avatars[i];
    m->avatrBtn.push_back(picture);
    GameObject* mark = b.Obj("avatrSelectImg", btn->gameObject(), false);
    b.Place(mark, {1, 1}, {-14, -14}, {24, 24});
    Image* tick = b.Decor(mark);
    tick->sprite = "ui/tick.png";
    tick->color = {0, 1, 0, 1};
    m->avatrSelectImg.push_back(tick);
  }
  m->saveBtnAvatr = b.Btn("saveBtnAvatr", avatars, "Save", m, "SaveAvatr")->gameObject();
  m->saveBtnAvatr->SetActive(false);

  GameObject* info = b.Panel("infoPanel", canvas, false, Flow{{400, 56}, 4, false, {440, -200}});
  m->infoPanel = info;
  m->nameInput = b.Obj("nameInput", info)->AddComponent<InputField>();
  m->nameInput->characterLimit = 20;
  m->nameInput->contentType = InputField::ContentType::Name;
  m->nameInput->placeholder = "Name";
  m->ageInput = b.Obj("ageInput", info)->AddComponent<InputField>();
  m->ageInput->characterLimit = 3;
  m->ageInput->contentType = InputField::ContentType::IntegerNumber;
  m->ageInput->placeholder = "Age";
  m->ageInput->gameObject()->AddComponent<PositiveIntCorrector>()->inputField = m->ageInput;
  b.Btn("InfoSave", info, "Save", m, "InfoSave");
}

void BuildDailyRewards(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* panel = b.Panel("DailyRewardPanel", canvas, false, Flow{{160, 120}, 7, true, {70, -160}});
  m->DailyRewardPanel = panel;
  auto* cal = panel->AddComponent<FC_DailyRewards>();
  cal->iconCashSprite = "ui/icon_cash.png";
  cal->iconDiamondSprite = "ui/icon_diamond.png";
  cal->iconSpecialSprite = "ui/icon_gift.png";
  cal->rewardsCanvas = panel;
  cal->nextRewardDelay = c.nextRewardDelay;
  cal->checkForRewardDelay = c.checkForRewardDelay;
  auto* methods = panel->AddComponent<FC_CustomRewardMethods>();
  methods->cashRewardID = std::string(keys::TotalCash.name);
  methods->diamondRewardID = std::string(keys::TotalDiamond.name);
  cal->rewardMethods = methods;
  for (int i = 0; i < int(c.days.size()); ++i) {
    Button* btn = b.Btn("DayBtn_" + std::to_string(i), panel, "");
    auto* day = btn->gameObject()->AddComponent<FC_DailyRewardButton>();
    day->rewardDay = FC_DailyRewardButton::RewardDay(i);
    day->_reward = FC_DailyRewardButton::Reward(c.days[i].reward);
    day->rewardValue = c.days[i].value;
    day->dayText = b.Label("dayText", btn->gameObject(), "", 22);
    b.Place(day->dayText->gameObject(), {0.5f, 1}, {0, -18}, {150, 30});
    day->rewardIcon = b.Decor(b.Obj("rewardIcon", btn->gameObject()));
    b.Place(day->rewardIcon->gameObject(), {0.5f, 0.5f}, {0, 0}, {36, 36});
    day->rewardText = b.Label("rewardText", btn->gameObject(), "", 18);
    b.Place(day->rewardText->gameObject(), {0.5f, 0}, {0, 18}, {150, 28});
    cal->rewardsButton.push_back(btn);
  }
  cal->claimButton = b.Btn("claimButton", panel, "Claim", cal, "ClaimReward")->gameObject();
  b.Place(cal->claimButton.get(), {0.5f, 0}, {0, 200}, {240, 56});
  GameObject* waiting = b.Obj("remainingTimeObject", panel, false);
  b.Place(waiting, {0.5f, 0}, {0, 200}, {500, 50});
  cal->remainingTimeObject = waiting;
  cal->Timer = b.Label("Timer", waiting, "");
  b.Place(b.Btn("CloseDailyRewards", panel, "Close", cal, "CloseDailyRewards")->gameObject(), {0.5f, 0}, {0, 120}, {240, 56});
  if (auto* opener = m->MainTopBar_Panel->GetComponent<PanelToggle>()) opener->target = panel;
}

void BuildRating(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* prompt = b.Panel("RateUsScreen", canvas, false, Flow{{520, 56}, 3, false, {40, -40}});
  b.Place(prompt, {0.5f, 0.5f}, {0, 0}, {600, 260});
  m->RateUsScreen = prompt;
  b.Label("RateQuestion", prompt, "Enjoying the game? Rate us!");
  b.Bounce(prompt, "Pop");
  b.Btn("RateNow", prompt, "Rate Now", m, "RateNow");
  b.Btn("RateLater", prompt, "Later", m, "RateLater");

  GameObject* holder = b.Obj("RateUs", canvas);
  auto* rate = holder->AddComponent<RateUsScreen>();
  rate->RateUS = c.rateUsUrl;
  GameObject* panel = b.Panel("rateUsPanel", holder, false, Flow{{90, 90}, 6, true, {340, -300}});
  rate->rateUsPanel = panel;
  for (int i = 0; i < 5; ++i) {
    Button* star = b.Btn("StarBtn_" + std::to_string(i), panel, "", rate, "RateStar", i);
    GameObject* filled = b.Obj("StarFilled", star->gameObject(), false);
    Image* fill = b.Decor(filled);
    fill->sprite = "ui/star_filled.png";
    fill->color = {1, 0.85f, 0.1f, 1};
    rate->starsImages.push_back(filled);
  }
  rate->okayButton = b.Btn("okayButton", panel, "OK");
  RequireChild<Button>(*m->Scroller_Garage_Panel, "ShowRateUs").onClick.Bind(rate, "ShowRateUs");
}

// [SECTION] first-run picker ----------------------------------------------------------------------

void BuildStartPanel(Builder& b, GameObject* canvas) {
  GameObject* holder = b.Obj("Startpanel", canvas);
  auto* sp = holder->AddComponent<Startpanel>();
  // A card at the side, so the privacy notice under it can be read and accepted meanwhile.
  GameObject* main = b.Panel("mainpanel", holder, false, Flow{{340, 56}, 5, false, {20, -20}});
  b.Place(main, {1, 0.5f}, {-20, -36}, {380, 370});
  sp->mainpanel = main;
  b.Label("StartTitle", main, "Choose a mode");
  sp->timerText = b.Label("timerText", main, "Auto Hide: 10");
  b.Btn("Freemode", main, "Free Roam", sp, "Freemode");
  b.Btn("ParkingMode", main, "Parking", sp, "ParkingMode");
  b.Btn("StuntMode", main, "Stunts", sp, "StuntMode");
}

}  // namespace

// [SECTION] scene ---------------------------------------------------------------------------------

void BuildMainMenu(SceneBuild& sb, ContentState& state) {
  World& w = sb.world;
  Engine& engine = w.engine();
  Builder b{w, {}, {}};
  MenuContent c = LoadMenuContent(engine.Get<AssetFolder>(), engine.log());

  // Cameras: the menu view, the garage view and the unlock view; the active one is the main one.
  auto camera = [&](const char* name, bool active) {
    GameObject* o = b.Obj(name, nullptr, active);
    o->SetTag("MainCamera");
    o->AddComponent<Camera>()->fieldOfView = 40;
    o->transform()->SetLocalPosition({4.5f, 2.2f, 6.5f});
    o->transform()->LookAt({0, 0.6f, 0});
    return o;
  };
  GameObject* rendererCam = camera("RendererCam", true);
  GameObject* garageCam = camera("GarageCam", false);
  GameObject* unlockedCam = camera("CarUnlockedCam", false);
  GameObject* light = b.Obj("Directional Light", nullptr);
  light->AddComponent<Light>();
  light->transform()->SetLocalEulerAngles({50, -30, 0});

  GameObject* canvas = b.Obj("Canvas", nullptr);
  canvas->AddComponent<Canvas>();
  GameObject* menuObject = b.Obj("Manu_Handler", nullptr);
  auto* m = menuObject->AddComponent<Manu_Handler>();
  m->RendererCam = rendererCam;
  m->GarageCam = garageCam;
  m->CarUnlockedCam = unlockedCam;
  m->privacyPolicyUrl = c.privacyPolicyUrl;
  m->storePageUrl = c.storePageUrl;
  menuObject->AddComponent<ButtonsSelection_Handler>();
  menuObject->AddComponent<ExitScript>();
  menuObject->AddComponent<FullScreenOption>();
  auto* music = menuObject->AddComponent<Music_Handler>();
  auto* musicSource = menuObject->AddComponent<AudioSource>();
  musicSource->output = AudioGroup::Music;
  musicSource->loop = true;
  musicSource->volume = 0.35f;
  musicSource->ignoreListenerPause = true;
  music->Music = musicSource;
  for (const std::string& track : c.music) music->Music_Clips.push_back(SoundFile(engine, track));

  BuildTopBar(b, canvas, m, c);
  BuildGarage(b, canvas, m);
  BuildLevelSelection(b, canvas, m, c);
  BuildSettings(b, canvas, m, c);
  BuildExit(b, canvas, m);
  BuildProfile(b, canvas, m, c);
  BuildDailyRewards(b, canvas, m, c);
  BuildRating(b, canvas, m, c);
  GameObject* blackout = b.Obj("BlackoutAnim", canvas, false);
  blackout->AddComponent<RectTransform>()->Stretch();
  b.FadeAway<Anim_Blackout>(blackout, "DisableObject");
  m->BlackoutAnim = blackout;
  GameObject* garageTopClose = b.Obj("GarageTopBarToDisbale", canvas, false);
  b.Place(garageTopClose, {0.5f, 1}, {0, -40}, {1280, 80});
  b.FadeAway<Anim_Blackout>(garageTopClose, "DisableObject");
  m->GarageTopBarToDisbale = garageTopClose;
  BuildStartPanel(b, canvas);
  BuildLoadingPanel(w, canvas->transform());

  // The garage screens' content, the cars on show and the showroom (GarageScreens.cpp).
  ShowroomPoints points = BuildGarageScreens(w, state, canvas->transform(), {rendererCam, garageCam, unlockedCam});
  m->vehicle = points.vehicle;
  m->rims = points.rims;
  m->spoiler = points.spoiler;
  m->skooper = points.skooper;
  m->smoke = points.smoke;
}

}  // namespace tv::content
