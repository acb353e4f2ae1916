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

#include "content/LoadingPanel.h"
#include "content/MenuContent.h"
#include "content/SceneBuilders.h"
#include "game/data/Keys.h"
#include "game/garage/FC_CustomRewardMethods.h"
#include "game/garage/FC_DailyRewardButton.h"
#include "game/garage/FC_DailyRewards.h"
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
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv::content {

namespace {

// [SECTION] helpers -------------------------------------------------------------------------------

struct Builder {
  World& w;

  GameObject* Obj(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* o = w.CreateObject(name, parent ? parent->transform() : nullptr);
    if (!active) o->SetActive(false);
    return o;
  }
  GameObject* Panel(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* o = Obj(name, parent, active);
    o->AddComponent<Image>()->color = {0.08f, 0.1f, 0.14f, 0.92f};
    return o;
  }
  Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size = 24) {
    auto* t = Obj(name, parent)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    return t;
  }
  // A button with a caption; bound to `op` of `target` (with `arg`) when a target is given.
  Button* Btn(const std::string& name, GameObject* parent, const std::string& caption, Component* target = nullptr,
              const std::string& op = {}, Value arg = {}) {
    GameObject* o = Obj(name, parent);
    o->AddComponent<Image>()->color = {0.2f, 0.45f, 0.85f, 1};
    auto* b = o->AddComponent<Button>();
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
};

// [SECTION] top bar and entries -------------------------------------------------------------------

void BuildTopBar(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* bar = b.Panel("MainTopBar_Panel", canvas);
  m->MainTopBar_Panel = bar;
  m->TotalCash = b.Label("TotalCash", bar, "00");
  m->TotalDiamond = b.Label("TotalDiamond", bar, "00");
  m->NumberofUnlockedCars = b.Label("NumberofUnlockedCars", bar, "1");
  b.Bounce(m->TotalCash->gameObject(), "Bounce");
  GameObject* avatar = b.Obj("avatrimg", bar);
  m->avatrimg = avatar->AddComponent<Image>();
  m->avatrimg->sprite = c.avatars.front();
  auto* rewardsOpener = bar->AddComponent<PanelToggle>();
  b.Btn("DailyRewardBtn", bar, "Daily Reward", rewardsOpener, "Show");
  (void)rewardsOpener;  // its target is set once the panel exists

  GameObject* scroller = b.Obj("Scroller_Garage_Panel", canvas);
  m->Scroller_Garage_Panel = scroller;
  b.Btn("Garage_Btn", scroller, "Garage", m, "Garage_Btn");
  b.Btn("Settings_Btn", scroller, "Settings", m, "Settings_Btn");
  b.Btn("Exit_Btn", scroller, "Exit", m, "Exit_Btn");
  m->anim = b.Label("anim", scroller, "1");
}

// [SECTION] garage screens ------------------------------------------------------------------------

void BuildGarage(Builder& b, GameObject* canvas, Manu_Handler* m) {
  GameObject* screens = b.Obj("GarageScreens", canvas);
  m->GarageScreens = screens;
  m->MainGarageAnim = b.Obj("MainGarageAnim", screens);
  m->ToBeDisableDuringUpgrades = b.Obj("ToBeDisableDuringUpgrades", screens);

  GameObject* main = b.Panel("GarageMainPanel", screens);
  m->GarageMainPanel = main;
  b.Obj("VehicleIcon", main)->AddComponent<Image>();
  b.Btn("GoToEventSelection", main, "Play", m, "GoToEventSelection");
  b.Btn("Customization_Btn", main, "Customise", m, "Customization_Btn");
  b.Btn("InspectVehicle_Btn", main, "Inspect", m, "InspectVehicle_Btn");
  b.Btn("VehicleMoreInfo_Btn", main, "More Info", m, "VehicleMoreInfo_Btn");
  b.Btn("UpGrades_Btn", main, "Upgrades", m, "UpGrades_Btn");
  b.Btn("Garage_Back_Btn", main, "Back", m, "Garage_Back_Btn");
  m->rewardedCarBtn = b.Btn("rewardedCarBtn", main, "Watch to unlock")->gameObject();
  m->adsToWatchText = b.Label("adsToWatchText", main, "");

  GameObject* custom = b.Panel("CustomizationPanel", screens);
  m->CustomizationPanel = custom;
  b.Btn("PaintCustomization_Btn", custom, "Paint", m, "PaintCustomization_Btn");
  b.Btn("VinylsCustomization_Btn", custom, "Vinyls", m, "VinylsCustomization_Btn");
  b.Btn("TiresCustomization_Btn", custom, "Tyres", m, "TiresCustomization_Btn");
  b.Btn("RimsCustomization_Btn", custom, "Rims", m, "RimsCustomization_Btn");
  m->Spoiler_Btn = b.Btn("Spoiler_Btn", custom, "", m, "SpoilerCustomization_Btn");
  m->SpoilerBtn_icon = b.Obj("SpoilerBtn_icon", m->Spoiler_Btn->gameObject())->AddComponent<Image>();
  m->SpoilerBtn_Text = b.Label("SpoilerBtn_Text", m->Spoiler_Btn->gameObject(), "Spoilers");
  m->Skooper_Btn = b.Btn("Skooper_Btn", custom, "", m, "SkooperCustomization_Btn");
  m->SkooperBtn_icon = b.Obj("SkooperBtn_icon", m->Skooper_Btn->gameObject())->AddComponent<Image>();
  m->SkooperBtn_Text = b.Label("SkooperBtn_Text", m->Skooper_Btn->gameObject(), "Skoopers");
  b.Btn("SmokeCustomization_Btn", custom, "Smoke", m, "SmokeCustomization_Btn");
  b.Btn("CustomizationBack_Btn", custom, "Back", m, "CustomizationBack_Btn");

  struct Family { const char* panel; Ref<GameObject>* field; const char* back; };
  const Family families[] = {
      {"Paint_CustomizePanel", &m->Paint_CustomizePanel, "PaintCustomizationBack_Btn"},
      {"Tire_CustomizePanel", &m->Tire_CustomizePanel, "TiresCustomizationBack_Btn"},
      {"Vinyl_CustomizePanel", &m->Vinyl_CustomizePanel, "VinylsCustomizationBack_Btn"},
      {"Rims_CustomizePanel", &m->Rims_CustomizePanel, "RimsCustomizationBack_Btn"},
      {"Spoiler_CustomizePanel", &m->Spoiler_CustomizePanel, "SpoilerCustomizationBack_Btn"},
      {"Skooper_CustomizePanel", &m->Skooper_CustomizePanel, "SkooperCustomizationBack_Btn"},
      {"Smoke_CustomizePanel", &m->Smoke_CustomizePanel, "SmokeCustomizationBack_Btn"},
  };
  for (const auto& f : families) {
    GameObject* p = b.Panel(f.panel, screens);
    *f.field = p;
    b.Btn(f.back, p, "Back", m, f.back);
  }
  auto commit = [&](GameObject* parent, const char* name, Ref<GameObject>& field) {
    field = b.Btn(name, parent, "Buy")->gameObject();
    field->SetActive(false);
  };
  commit(m->Paint_CustomizePanel.get(), "SaveColorData_Btn", m->SaveColorData_Btn);
  commit(m->Vinyl_CustomizePanel.get(), "SaveVinylsData_Btn", m->SaveVinylsData_Btn);
  commit(m->Tire_CustomizePanel.get(), "SaveTiresData_Btn", m->SaveTiresData_Btn);
  commit(m->Rims_CustomizePanel.get(), "SaveRimsData_Btn", m->SaveRimsData_Btn);
  commit(m->Spoiler_CustomizePanel.get(), "SaveSpoilersData_Btn", m->SaveSpoilersData_Btn);
  commit(m->Spoiler_CustomizePanel.get(), "RemoveSpoilersData_Btn", m->RemoveSpoilersData_Btn);
  commit(m->Skooper_CustomizePanel.get(), "SaveSkoopersData_Btn", m->SaveSkoopersData_Btn);
  commit(m->Skooper_CustomizePanel.get(), "RemoveSkoopersData_Btn", m->RemoveSkoopersData_Btn);
  commit(m->Paint_CustomizePanel.get(), "rewardedPaintBtn", m->rewardedPaintBtn);
  commit(m->Vinyl_CustomizePanel.get(), "rewardedVinylBtn", m->rewardedVinylBtn);
  commit(m->Rims_CustomizePanel.get(), "rewardedWheelsBtn", m->rewardedWheelsBtn);
  commit(m->Tire_CustomizePanel.get(), "rewardedTyresBtn", m->rewardedTyresBtn);
  GameObject* rimsPanel = m->Rims_CustomizePanel.get();
  m->ChangeRims_Bottom = b.Obj("ChangeRims_Bottom", rimsPanel);
  m->ChangeRimsColor_Bottom = b.Obj("ChangeRimsColor_Bottom", rimsPanel, false);
  m->ChangeRimColor_Btn = b.Btn("ChangeRimColor_Btn", rimsPanel, "Rim Colour", m, "RimsCustomization_ChangeRimColor_Btn")->gameObject();
  m->ChangeRim_Btn = b.Btn("ChangeRim_Btn", rimsPanel, "Rims", m, "RimsCustomization_ChangeRim_Btn")->gameObject();

  m->VehicleInspectPanel = b.Obj("VehicleInspectPanel", canvas);
  b.Btn("InspectVehicleBack_Btn", m->VehicleInspectPanel.get(), "Back", m, "InspectVehicleBack_Btn");
  m->VehicleUnlockedPanel = b.Obj("VehicleUnlockedPanel", canvas);
  m->MoreInfoScreen = b.Panel("MoreInfoScreen", screens);
  b.Btn("VehicleMoreInfoBack_Btn", m->MoreInfoScreen.get(), "Back", m, "VehicleMoreInfoBack_Btn");
  m->UpGradesPanel = b.Panel("UpGradesPanel", screens);
  b.Btn("UpGradesBack_Btn", m->UpGradesPanel.get(), "Back", m, "UpGradesBack_Btn");
}

// [SECTION] level selection and lists -------------------------------------------------------------

template <class Manager>
void BuildLevelButton(Builder& b, GameObject* list, Manager* mgr, Manu_Handler* m, int i, const std::string& family,
                      const std::string& name, const char* selectOp, bool stunts) {
  Button* btn = b.Btn(family + "Btn_" + std::to_string(i), list, "");
  btn->onClick.Bind(mgr, selectOp, i);
  btn->onClick.Bind(m, stunts ? "EnableStuntsGamePlay" : "EnableParkingGamePlay", false);
  btn->onClick.Bind(m, "GoToGameplay", std::string(stunts ? scenes::Gameplay_Stunts : scenes::Gameplay_Parking));
  b.Bounce(btn->gameObject(), "Pop");
  GameObject* o = btn->gameObject();
  typename Manager::Missions entry;
  entry.button = btn;
  entry.Name = b.Label("Name", o, name);                            // child 1 (0 is the caption)
  entry.Number = b.Label("Number", o, std::to_string(i + 1));       // child 2
  entry.Lock = b.Obj("Lock", o)->AddComponent<Image>();             // child 3
  entry.Lock->sprite = "padlock";
  entry.Star = b.Obj("Star", o)->AddComponent<Image>();             // child 4
  if constexpr (requires { entry.BestTime; }) entry.BestTime = b.Label("BestTime", o, "Best: 00:00");  // stunts: 5
  // The unlock-by-video button is the sixth child of the level button.
  while (o->transform()->childCount() < 5) b.Obj("Frame", o);
  b.Btn("rewardedLevelBtn", o, "Watch to unlock")->gameObject()->SetActive(false);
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
  m->PoliceChase_Lockicon->AddComponent<Image>()->sprite = "padlock";
  GameObject* warning = b.Panel("PoliceChaseWarningPanel", sel, false);
  m->PoliceChaseWarningPanel = warning;
  b.Label("WarningText", warning, "Unlock all stunt levels to play the police chase");
  b.Bounce(warning, "Pop");
  auto* warningClose = warning->AddComponent<PanelToggle>();
  b.Btn("CloseWarning", warning, "OK", warningClose, "Hide");
  b.Btn("EventSelectionBack_Btn", sel, "Back", m, "EventSelectionBack_Btn");

  GameObject* stunts = b.Panel("StuntsEventsPanel", canvas);
  m->StuntsEventsPanel = stunts;
  auto* stuntList = stunts->AddComponent<StuntsEventsManager>();
  stuntList->Stars_Filled = {"stars_0", "stars_1", "stars_2", "stars_3"};
  m->stuntsEventsManager = stuntList;
  for (int i = 0; i < int(c.stuntLevels.size()); ++i)
    BuildLevelButton(b, stunts, stuntList, m, i, "StuntLevel", c.stuntLevels[i], "SelectStuntsEvent", true);
  b.Btn("StuntsEventsBack_Btn", stunts, "Back", m, "StuntsEventsBack_Btn");
  stunts->SetActive(false);

  GameObject* parking = b.Panel("ParkingEventsPanel", canvas);
  m->ParkingEventsPanel = parking;
  auto* parkingList = parking->AddComponent<ParkingEventsManager>();
  m->parkingEventsManager = parkingList;
  for (int i = 0; i < int(c.parkingLevels.size()); ++i)
    BuildLevelButton(b, parking, parkingList, m, i, "ParkingLevel", c.parkingLevels[i], "SelectParkingEvent", false);
  b.Btn("ParkingEventsBack_Btn", parking, "Back", m, "ParkingEventsBack_Btn");
  parking->SetActive(false);
}

// [SECTION] settings and exit ---------------------------------------------------------------------

void BuildSettings(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* panel = b.Panel("Settings_Panel", canvas);
  m->Settings_Panel = panel;
  auto* s = panel->AddComponent<Settings_Handler>();
  auto slider = [&](const char* name, const char* op, float start) {
    auto* sl = b.Obj(name, panel)->AddComponent<Slider>();
    sl->minValue = 0.0001f;  // above 0: the mixer gets a finite level
    sl->maxValue = 1;
    sl->SetValueWithoutNotify(start);
    sl->onValueChanged.BindValue(s, op);
    return sl;
  };
  s->GeneralVol_Slider = slider("GeneralVol_Slider", "SetVolume_General", c.generalVol);
  s->MusicVol_Sider = slider("MusicVol_Sider", "SetVolume_Music", c.musicVol);
  s->DrivingVol_Slider = slider("DrivingVol_Slider", "SetVolume_Driving", c.drivingVol);
  s->SfxVol_Sider = slider("SfxVol_Sider", "SetVolume_Sfx", c.sfxVol);
  auto option = [&](const char* button, const char* op, const char* label, Ref<Text>& field) {
    Button* btn = b.Btn(button, panel, "", s, op);
    field = b.Label(label, btn->gameObject(), "");
    b.Bounce(field->gameObject(), "Scale");
  };
  option("QualityBtn", "SetQuality", "GraphicsQuality_Text", s->GraphicsQuality_Text);
  option("AntialiasingBtn", "SetAntialiacing", "Antialiacing_Text", s->Antialiacing_Text);
  option("ShadowsBtn", "SetShadowSettings", "Shadows_Text", s->Shadows_Text);
  auto steering = [&](const char* img, const char* anim, const char* op, const char* sprite, Ref<Image>& imgField,
                      Ref<GameObject>& animField) {
    Button* btn = b.Btn(img, panel, "", s, op);
    imgField = btn->GetComponent<Image>();
    imgField->sprite = sprite;
    GameObject* a = b.Obj(anim, btn->gameObject());
    a->AddComponent<Image>()->sprite = sprite;
    b.ScaleTween(a, "ScaleIn", 1.1f, 1.0f);
    b.ScaleTween(a, "ScaleOut", 1.0f, 1.1f);
    animField = a;
  };
  steering("arrows_img", "arrows_imgAnim", "SetArrowControls", "steer_arrows", s->arrows_img, s->arrows_imgAnim);
  steering("steering_img", "steering_imgAnim", "SetSteeringControls", "steer_wheel", s->steering_img, s->steering_imgAnim);
  steering("tilt_img", "tilt_imgAnim", "SetTiltControls", "steer_tilt", s->tilt_img, s->tilt_imgAnim);

  m->Settings_TopBar_ToEnable = b.Obj("Settings_TopBar_ToEnable", panel);
  b.ScaleTween(m->Settings_TopBar_ToEnable.get(), "Open", 0.8f, 1.0f)->autoPlay = true;
  GameObject* closing = b.Obj("Settings_TopBar_ToDisable", panel, false);
  m->Settings_TopBar_ToDisable = closing;
  auto* hook = b.FadeAway<DisbaleEnableImg>(closing, "DisAbleImg");
  hook->isSettingsPanel = true;
  hook->ObjectToDisbale = closing;
  b.Btn("Settings_Back", panel, "Back", m, "Settings_Back");
}

void BuildExit(Builder& b, GameObject* canvas, Manu_Handler* m) {
  GameObject* panel = b.Panel("Exit_Panel", canvas, false);
  m->Exit_Panel = panel;
  b.Label("ExitQuestion", panel, "Do you want to quit?");
  m->ExitPanel_TopBar_ToEnable = b.Obj("ExitPanel_TopBar_ToEnable", panel, false);
  b.ScaleTween(m->ExitPanel_TopBar_ToEnable.get(), "Open", 0.8f, 1.0f)->autoPlay = true;
  GameObject* closing = b.Obj("ExitPanel_TopBar_ToDisbale", panel, false);
  m->ExitPanel_TopBar_ToDisbale = closing;
  auto* hook = b.FadeAway<DisbaleEnableImg>(closing, "DisAbleImg");
  hook->isExitPanel = true;
  hook->ObjectToDisbale = closing;
  b.Btn("Exit_Yes", panel, "Yes", m, "Exit_Yes");
  b.Btn("Exit_No", panel, "No", m, "Exit_No");
}

// [SECTION] profile chain, daily rewards, rating ----------------------------------------------------

void BuildProfile(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* privacy = b.Panel("PrivacyPanel", canvas, false);
  m->PrivacyPanel = privacy;
  b.Label("PrivacyText", privacy, "Please read and accept our privacy policy to continue.");
  b.Btn("ViewPrivacy", privacy, "Privacy Policy", m, "ViewPrivacy");
  b.Btn("AcceptPrivacy", privacy, "Accept", m, "AcceptPrivacy");

  GameObject* avatars = b.Panel("avatarPanel", canvas, false);
  m->avatarPanel = avatars;
  b.Label("AvatarTitle", avatars, "Choose your avatar");
  for (int i = 0; i < int(c.avatars.size()); ++i) {
    Button* btn = b.Btn("AvatarBtn_" + std::to_string(i), avatars, "", m, "AvatrSelect", i);
    Image* picture = btn->GetComponent<Image>();
    picture->sprite = c.avatars[i];
    m->avatrBtn.push_back(picture);
    GameObject* mark = b.Obj("avatrSelectImg", btn->gameObject(), false);
    m->avatrSelectImg.push_back(mark->AddComponent<Image>());
  }
  m->saveBtnAvatr = b.Btn("saveBtnAvatr", avatars, "Save", m, "SaveAvatr")->gameObject();
  m->saveBtnAvatr->SetActive(false);

  GameObject* info = b.Panel("infoPanel", canvas, false);
  m->infoPanel = info;
  m->nameInput = b.Obj("nameInput", info)->AddComponent<InputField>();
  m->nameInput->characterLimit = 20;
  m->nameInput->contentType = InputField::ContentType::Name;
  m->ageInput = b.Obj("ageInput", info)->AddComponent<InputField>();
  m->ageInput->characterLimit = 3;
  m->ageInput->contentType = InputField::ContentType::IntegerNumber;
  m->ageInput->gameObject()->AddComponent<PositiveIntCorrector>()->inputField = m->ageInput;
  b.Btn("InfoSave", info, "Save", m, "InfoSave");
}

void BuildDailyRewards(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* panel = b.Panel("DailyRewardPanel", canvas, false);
  m->DailyRewardPanel = panel;
  auto* cal = panel->AddComponent<FC_DailyRewards>();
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
    day->dayText = b.Label("dayText", btn->gameObject(), "");
    day->rewardIcon = b.Obj("rewardIcon", btn->gameObject())->AddComponent<Image>();
    day->rewardText = b.Label("rewardText", btn->gameObject(), "");
    cal->rewardsButton.push_back(btn);
  }
  cal->claimButton = b.Btn("claimButton", panel, "Claim", cal, "ClaimReward")->gameObject();
  GameObject* waiting = b.Obj("remainingTimeObject", panel, false);
  cal->remainingTimeObject = waiting;
  cal->Timer = b.Label("Timer", waiting, "");
  b.Btn("CloseDailyRewards", panel, "Close", cal, "CloseDailyRewards");
  if (auto* opener = m->MainTopBar_Panel->GetComponent<PanelToggle>()) opener->target = panel;
}

void BuildRating(Builder& b, GameObject* canvas, Manu_Handler* m, const MenuContent& c) {
  GameObject* prompt = b.Panel("RateUsScreen", canvas, false);
  m->RateUsScreen = prompt;
  b.Label("RateQuestion", prompt, "Enjoying the game? Rate us!");
  b.Bounce(prompt, "Pop");
  b.Btn("RateNow", prompt, "Rate Now", m, "RateNow");
  b.Btn("RateLater", prompt, "Later", m, "RateLater");

  GameObject* holder = b.Obj("RateUs", canvas);
  auto* rate = holder->AddComponent<RateUsScreen>();
  rate->RateUS = c.rateUsUrl;
  GameObject* panel = b.Panel("rateUsPanel", holder, false);
  rate->rateUsPanel = panel;
  for (int i = 0; i < 5; ++i) {
    Button* star = b.Btn("StarBtn_" + std::to_string(i), panel, "", rate, "RateStar", i);
    GameObject* filled = b.Obj("StarFilled", star->gameObject(), false);
    filled->AddComponent<Image>()->sprite = "star_filled";
    rate->starsImages.push_back(filled);
  }
  rate->okayButton = b.Btn("okayButton", panel, "OK");
  b.Btn("ShowRateUs", m->Scroller_Garage_Panel.get(), "Rate Us", rate, "ShowRateUs");
}

// [SECTION] first-run picker ----------------------------------------------------------------------

void BuildStartPanel(Builder& b, GameObject* canvas) {
  GameObject* holder = b.Obj("Startpanel", canvas);
  auto* sp = holder->AddComponent<Startpanel>();
  GameObject* main = b.Panel("mainpanel", holder, false);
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
  Builder b{w};
  MenuContent c = LoadMenuContent(engine.Get<AssetFolder>(), engine.log());

  // Cameras: the menu view, the garage view and the unlock view; the active one is the main one.
  auto camera = [&](const char* name, bool active) {
    GameObject* o = b.Obj(name, nullptr, active);
    o->SetTag("MainCamera");
    o->AddComponent<Camera>()->fieldOfView = 40;
    o->transform()->localPosition = {4.5f, 2.2f, 6.5f};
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
  music->Music = menuObject;
  music->Music_Clips = c.music;

  BuildTopBar(b, canvas, m, c);
  BuildGarage(b, canvas, m);
  BuildLevelSelection(b, canvas, m, c);
  BuildSettings(b, canvas, m, c);
  BuildExit(b, canvas, m);
  BuildProfile(b, canvas, m, c);
  BuildDailyRewards(b, canvas, m, c);
  BuildRating(b, canvas, m, c);
  GameObject* blackout = b.Obj("BlackoutAnim", canvas, false);
  b.FadeAway<Anim_Blackout>(blackout, "DisableObject");
  m->BlackoutAnim = blackout;
  GameObject* garageTopClose = b.Obj("GarageTopBarToDisbale", canvas, false);
  b.FadeAway<Anim_Blackout>(garageTopClose, "DisableObject");
  m->GarageTopBarToDisbale = garageTopClose;
  BuildStartPanel(b, canvas);
  BuildLoadingPanel(w, canvas->transform());

  // The garage screens' content, the cars on show and the showroom (GarageScreens.cpp).
  BuildGarageScreens(w, state, canvas->transform());
  for (auto [field, name] : {std::pair{&m->vehicle, "vehicle"}, std::pair{&m->rims, "rims"}, std::pair{&m->spoiler, "spoiler"},
                             std::pair{&m->skooper, "skooper"}, std::pair{&m->smoke, "smoke"}})
    if (GameObject* point = w.Find(name)) *field = point->transform();
}

}  // namespace tv::content
