// "MainMenu": the menu with its top bar and entries, the garage screens (their contents come
// with the garage), the level selection with the stunt and parking lists, the settings panel,
// the exit prompt, the privacy / avatar / profile / daily-reward chain, the rating prompt and
// star screen, the first-run mode picker, the menu music, the car on show and the loading panel.
// The panels are scene files (assets/ui, written by make_menu_panels.py); this file wires what
// is not data: the menu handler's fields and buttons, and one item per level, day and avatar.
//
// Index
//   [SECTION] top bar and entries
//   [SECTION] garage screens
//   [SECTION] level selection and lists
//   [SECTION] settings and exit
//   [SECTION] profile chain, daily rewards, rating
//   [SECTION] scene
#include <algorithm>

#include "content/ContentFiles.h"
#include "content/LoadingPanel.h"
#include "content/MenuContent.h"
#include "content/SceneBuilders.h"
#include "game/data/Keys.h"
#include "game/flow/SceneNames.h"
#include "game/parking/ParkingEventsManager.h"
#include "game/rewards/FC_CustomRewardMethods.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/FC_DailyRewards.h"
#include "game/shell/Manu_Handler.h"
#include "game/shell/PanelToggle.h"
#include "game/shell/RateUsScreen.h"
#include "game/stunts/StuntsEventsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv::content {

namespace {

// [SECTION] top bar and entries -------------------------------------------------------------------

// The top bar and the menu panel are a scene file; the handler's fields and the pieces that are
// not data yet (the tween on the cash, the avatar picked from the content) are wired here.
void BuildTopBar(World& w, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance menu = LoadContentFile(w, "ui/main_menu.json", canvas->transform());
  m->MainTopBar_Panel = &menu.RequireObject("MainTopBar_Panel");
  m->TotalCash = &menu.Require<Text>("MainTopBar_Panel/CashBox/TotalCash");
  m->TotalDiamond = &menu.Require<Text>("MainTopBar_Panel/DiamondBox/TotalDiamond");
  m->NumberofUnlockedCars = &menu.Require<Text>("MainTopBar_Panel/CarsBox/NumberofUnlockedCars");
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
void BuildGarage(World& w, GameObject* canvas, Manu_Handler* m) {
  SceneInstance g = LoadContentFile(w, "ui/garage.json", canvas->transform());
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
      {"VehicleInspectPanel/SafeArea/InspectVehicleBack_Btn", "InspectVehicleBack_Btn"},
      {"GarageScreens/MoreInfoScreen/InfoCard/VehicleMoreInfoBack_Btn", "VehicleMoreInfoBack_Btn"},
      {"GarageScreens/UpGradesPanel/UpgradeTabs/UpGradesBack_Btn", "UpGradesBack_Btn"},
  };
  for (const Entry& e : entries) g.Require<Button>(e.path).onClick.Bind(m, e.op);
}

// [SECTION] level selection and lists -------------------------------------------------------------

// The panel files' buttons that call the menu's handler: it is built beside the canvas, out of
// the files' reach while the scene loads hidden, so they are bound here.
void BindToMenu(const SceneInstance& file, std::string_view path, Manu_Handler* m, const char* op, Value arg = {}) {
  file.Require<Button>(path).onClick.Bind(m, op, std::move(arg));
}

// Items whose number comes from the content (levels, days, avatars) sit in a centred grid of
// fixed cells; `centre` is the grid's centre from the middle of its parent.
struct Grid {
  glm::vec2 cell;
  glm::vec2 gap;
  int columns;
  glm::vec2 centre{0, 0};

  void Place(GameObject& o, int i, int count) const {
    int cols = std::max(1, std::min(columns, count));
    int rows = (count + cols - 1) / cols;
    glm::vec2 size(cols * cell.x + (cols - 1) * gap.x, rows * cell.y + (rows - 1) * gap.y);
    glm::vec2 topLeft = centre + glm::vec2(-size.x / 2, size.y / 2);
    glm::vec2 at = topLeft + glm::vec2((i % cols) * (cell.x + gap.x), -(i / cols) * (cell.y + gap.y));
    auto* rt = o.GetComponent<RectTransform>();
    (rt ? rt : o.AddComponent<RectTransform>())->SetAnchor({0.5f, 0.5f}, at, cell, {0, 1});
  }
};

// One level button from the list's template; the texts come from the level content and the
// clicks select the level and start its scene.
template <class Manager>
void BuildLevelButton(World& w, GameObject& list, Manager* mgr, Manu_Handler* m, int i, const Grid& grid,
                      const std::vector<std::string>& names, const std::string& family, const char* selectOp, bool stunts) {
  SceneInstance made = LoadContentTemplate(w, "ui/level_list.json#" + family + "Btn", list.transform());
  GameObject* o = made.root();
  o->SetName(family + "Btn_" + std::to_string(i));
  grid.Place(*o, i, int(names.size()));
  Button* btn = o->GetComponent<Button>();
  btn->onClick.Bind(mgr, selectOp, i);
  btn->onClick.Bind(m, stunts ? "EnableStuntsGamePlay" : "EnableParkingGamePlay", false);
  btn->onClick.Bind(m, "GoToGameplay", std::string(stunts ? scenes::Gameplay_Stunts : scenes::Gameplay_Parking));
  typename Manager::Missions entry;
  entry.button = btn;
  entry.Name = &RequireChild<Text>(*o, "Name");
  entry.Name->text = names[i];
  entry.Number = &RequireChild<Text>(*o, "Number");
  entry.Number->text = std::to_string(i + 1);
  entry.Lock = &RequireChild<Image>(*o, "Lock");
  entry.Star = &RequireChild<Image>(*o, "Star");
  if constexpr (requires { entry.BestTime; }) entry.BestTime = &RequireChild<Text>(*o, "BestTime");
  RequireChild<Button>(*o, "rewardedLevelBtn");  // the manager finds it as the sixth child
  mgr->missions.push_back(entry);
}

void BuildLevelSelection(World& w, GameObject* canvas, Manu_Handler* m) {
  SceneInstance sel = LoadContentFile(w, "ui/level_selection.json", canvas->transform());
  m->EventsSelectionCanvas = &sel.RequireObject("EventsSelectionCanvas");
  m->PoliceChaseWarningPanel = &sel.RequireObject("EventsSelectionCanvas/PoliceChaseWarningPanel");
  m->PoliceChase_Lockicon = &sel.RequireObject("EventsSelectionCanvas/PoliceChase_Btn/PoliceChase_Lockicon");
  BindToMenu(sel, "EventsSelectionCanvas/StuntsEvents_Btn", m, "StuntsEvents_Btn");
  BindToMenu(sel, "EventsSelectionCanvas/ParkingEvents_Btn", m, "ParkingEvents_Btn");
  // The city's stunt and parking offers are side trips: their result screens lead back to the
  // city, where the list's level buttons left the flags at 0.
  for (const char* city : {"EventsSelectionCanvas/FreeRoam_Btn", "EventsSelectionCanvas/PoliceChase_Btn"}) {
    BindToMenu(sel, city, m, "EnableStuntsGamePlay", true);
    BindToMenu(sel, city, m, "EnableParkingGamePlay", true);
  }
  BindToMenu(sel, "EventsSelectionCanvas/FreeRoam_Btn", m, "GoToFreeRoam", std::string(scenes::Gameplay_City));
  BindToMenu(sel, "EventsSelectionCanvas/PoliceChase_Btn", m, "PoliceChaseMode", std::string(scenes::Gameplay_City));
  BindToMenu(sel, "EventsSelectionCanvas/Header/EventSelectionBack_Btn", m, "EventSelectionBack_Btn");
}

void BuildLevelLists(World& w, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance lists = LoadContentFile(w, "ui/level_lists.json", canvas->transform());
  // Below the panels' 80-unit strip: twelve courses in four columns, twenty-five bays in five.
  const Grid stuntGrid{{230, 100}, {18, 16}, 4, {0, -40}};
  const Grid parkingGrid{{230, 100}, {14, 12}, 5, {0, -40}};

  GameObject& stunts = lists.RequireObject("StuntsEventsPanel");
  m->StuntsEventsPanel = &stunts;
  auto* stuntList = &lists.Require<StuntsEventsManager>("StuntsEventsPanel");
  m->stuntsEventsManager = stuntList;
  for (int i = 0; i < int(c.stuntLevels.size()); ++i)
    BuildLevelButton(w, stunts, stuntList, m, i, stuntGrid, c.stuntLevels, "StuntLevel", "SelectStuntsEvent", true);
  BindToMenu(lists, "StuntsEventsPanel/Header/StuntsEventsBack_Btn", m, "StuntsEventsBack_Btn");
  stunts.SetActive(false);

  GameObject& parking = lists.RequireObject("ParkingEventsPanel");
  m->ParkingEventsPanel = &parking;
  auto* parkingList = &lists.Require<ParkingEventsManager>("ParkingEventsPanel");
  m->parkingEventsManager = parkingList;
  for (int i = 0; i < int(c.parkingLevels.size()); ++i)
    BuildLevelButton(w, parking, parkingList, m, i, parkingGrid, c.parkingLevels, "ParkingLevel", "SelectParkingEvent",
                     false);
  BindToMenu(lists, "ParkingEventsPanel/Header/ParkingEventsBack_Btn", m, "ParkingEventsBack_Btn");
  parking.SetActive(false);
}

// [SECTION] settings and exit ---------------------------------------------------------------------

void BuildSettings(World& w, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance file = LoadContentFile(w, "ui/settings.json", canvas->transform());
  m->Settings_Panel = &file.RequireObject("Settings_Panel");
  // The sliders start at the content's volumes without calling the handler (it reads the store).
  const std::pair<const char*, float> volumes[] = {
      {"Settings_Panel/SoundCard/GeneralVol_Slider_Row/GeneralVol_Slider", c.generalVol},
      {"Settings_Panel/SoundCard/MusicVol_Sider_Row/MusicVol_Sider", c.musicVol},
      {"Settings_Panel/SoundCard/DrivingVol_Slider_Row/DrivingVol_Slider", c.drivingVol},
      {"Settings_Panel/SoundCard/SfxVol_Sider_Row/SfxVol_Sider", c.sfxVol},
  };
  for (const auto& [path, value] : volumes) file.Require<Slider>(path).SetValueWithoutNotify(value);
  m->Settings_TopBar_ToEnable = &file.RequireObject("Settings_Panel/Settings_TopBar_ToEnable");
  m->Settings_TopBar_ToDisable = &file.RequireObject("Settings_Panel/Settings_TopBar_ToDisable");
  BindToMenu(file, "Settings_Panel/Header/Settings_Back", m, "Settings_Back");
}

void BuildExit(World& w, GameObject* canvas, Manu_Handler* m) {
  SceneInstance file = LoadContentFile(w, "ui/exit_prompt.json", canvas->transform());
  m->Exit_Panel = &file.RequireObject("Exit_Panel");
  m->ExitPanel_TopBar_ToEnable = &file.RequireObject("Exit_Panel/ExitPanel_TopBar_ToEnable");
  m->ExitPanel_TopBar_ToDisbale = &file.RequireObject("Exit_Panel/ExitPanel_TopBar_ToDisbale");
  BindToMenu(file, "Exit_Panel/Exit_Yes", m, "Exit_Yes");
  BindToMenu(file, "Exit_Panel/Exit_No", m, "Exit_No");
}

// [SECTION] profile chain, daily rewards, rating ----------------------------------------------------

void BuildProfile(World& w, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance file = LoadContentFile(w, "ui/profile.json", canvas->transform());
  m->PrivacyPanel = &file.RequireObject("PrivacyPanel");
  BindToMenu(file, "PrivacyPanel/ViewPrivacy", m, "ViewPrivacy");
  BindToMenu(file, "PrivacyPanel/AcceptPrivacy", m, "AcceptPrivacy");

  m->avatarPanel = &file.RequireObject("avatarPanel");
  GameObject& row = *m->avatarPanel;
  const Grid grid{{150, 150}, {24, 24}, 3, {-190, 0}};  // left of the first-run picker
  for (int i = 0; i < int(c.avatars.size()); ++i) {
    SceneInstance made = LoadContentTemplate(w, "ui/profile.json#AvatarBtn", row.transform());
    GameObject* o = made.root();
    o->SetName("AvatarBtn_" + std::to_string(i));
    grid.Place(*o, i, int(c.avatars.size()));
    Image* picture = o->GetComponent<Image>();
    picture->sprite = c.avatars[i];
    m->avatrBtn.push_back(picture);
    m->avatrSelectImg.push_back(&RequireChild<Image>(*o, "avatrSelectImg"));
    o->GetComponent<Button>()->onClick.Bind(m, "AvatrSelect", i);
  }
  m->saveBtnAvatr = &file.RequireObject("avatarPanel/saveBtnAvatr");
  BindToMenu(file, "avatarPanel/saveBtnAvatr", m, "SaveAvatr");

  m->infoPanel = &file.RequireObject("infoPanel");
  m->nameInput = &file.Require<InputField>("infoPanel/InfoCard/nameInput");
  m->ageInput = &file.Require<InputField>("infoPanel/InfoCard/ageInput");
  BindToMenu(file, "infoPanel/InfoCard/InfoSave", m, "InfoSave");
}

void BuildDailyRewards(World& w, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance file = LoadContentFile(w, "ui/daily_rewards.json", canvas->transform());
  GameObject& panel = file.RequireObject("DailyRewardPanel");
  m->DailyRewardPanel = &panel;
  auto& cal = file.Require<FC_DailyRewards>("DailyRewardPanel");
  cal.nextRewardDelay = c.nextRewardDelay;
  cal.checkForRewardDelay = c.checkForRewardDelay;
  auto& methods = file.Require<FC_CustomRewardMethods>("DailyRewardPanel");
  methods.cashRewardID = std::string(keys::TotalCash.name);
  methods.diamondRewardID = std::string(keys::TotalDiamond.name);
  GameObject& days = panel;
  const Grid grid{{150, 190}, {12, 12}, 7, {0, 14}};
  for (int i = 0; i < int(c.days.size()); ++i) {
    SceneInstance made = LoadContentTemplate(w, "ui/daily_rewards.json#DayBtn", days.transform());
    GameObject* o = made.root();
    o->SetName("DayBtn_" + std::to_string(i));
    grid.Place(*o, i, int(c.days.size()));
    auto* day = o->GetComponent<FC_DailyRewardButton>();
    day->rewardDay = FC_DailyRewardButton::RewardDay(i);
    day->_reward = FC_DailyRewardButton::Reward(c.days[i].reward);
    day->rewardValue = c.days[i].value;
    cal.rewardsButton.push_back(o->GetComponent<Button>());
  }
  // The top bar's daily-reward entry opens this panel; the bar is loaded first.
  m->MainTopBar_Panel->GetComponent<PanelToggle>()->target = &panel;
}

void BuildRating(World& w, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  SceneInstance file = LoadContentFile(w, "ui/rate_us.json", canvas->transform());
  m->RateUsScreen = &file.RequireObject("RateUsScreen");
  BindToMenu(file, "RateUsScreen/RateNow", m, "RateNow");
  BindToMenu(file, "RateUsScreen/RateLater", m, "RateLater");
  auto& rate = file.Require<RateUsScreen>("RateUs");
  rate.RateUS = c.rateUsUrl;
  RequireChild<Button>(*m->Scroller_Garage_Panel, "ShowRateUs").onClick.Bind(&rate, "ShowRateUs");
}

}  // namespace

// [SECTION] scene ---------------------------------------------------------------------------------

void BuildMainMenu(SceneBuild& sb, ContentState& state) {
  World& w = sb.world;
  Engine& engine = w.engine();
  // Once per run, before the menu's own objects (their start hooks find Data_Info_Handler).
  if (!state.garage.garage) BuildGarageObjects(w, state);
  MenuContent c = LoadMenuContent(engine.Get<AssetFolder>(), engine.log());

  // The cameras, the light, the canvas and the menu's handler with its music source.
  SceneInstance roots = LoadContentFile(w, "scenes/main_menu_scene.json", nullptr);
  GameObject* canvas = &roots.RequireObject("Canvas");
  auto* m = &roots.Require<Manu_Handler>("Manu_Handler");
  m->privacyPolicyUrl = c.privacyPolicyUrl;
  m->storePageUrl = c.storePageUrl;

  BuildTopBar(w, canvas, m, c);
  BuildGarage(w, canvas, m);
  // Drawn in this order: the first-run picker, a card at the right, shows over the profile
  // panels (laid out at its left) and under every other panel.
  BuildProfile(w, canvas, m, c);
  LoadContentFile(w, "ui/start_panel.json", canvas->transform());
  BuildLevelSelection(w, canvas, m);
  BuildLevelLists(w, canvas, m, c);
  BuildSettings(w, canvas, m, c);
  BuildExit(w, canvas, m);
  BuildDailyRewards(w, canvas, m, c);
  BuildRating(w, canvas, m, c);
  // Over every panel: the fades the menu plays.
  SceneInstance fades = LoadContentFile(w, "ui/menu_fades.json", canvas->transform());
  m->BlackoutAnim = &fades.RequireObject("BlackoutAnim");
  m->GarageTopBarToDisbale = &fades.RequireObject("GarageTopBarToDisbale");
  BuildLoadingPanel(w, canvas->transform());

  // The garage screens' content, the cars on show and the showroom (GarageScreens.cpp).
  ShowroomPoints points = BuildGarageScreens(w, state, canvas->transform(),
                                             {&roots.RequireObject("RendererCam"), &roots.RequireObject("GarageCam"),
                                              &roots.RequireObject("CarUnlockedCam")});
  m->vehicle = points.vehicle;
  m->rims = points.rims;
  m->spoiler = points.spoiler;
  m->skooper = points.skooper;
  m->smoke = points.smoke;
}

}  // namespace tv::content
