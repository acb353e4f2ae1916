/*
 * Drives the main menu and the garage by switching panels, cameras and zoom in answer to button
 * operations. Screens are objects turned on and off, so a button method lists what to show and
 * hide, and its back method leads to the screen before. Progress, profile and mode choices live in
 * the store, while garage components and the ad coordinator are looked up at each use and skipped
 * when absent. The per-frame step refreshes the balances, places a pending store notice and moves
 * the zoom towards the target that the button methods set.
 */
#include "game/shell/Manu_Handler.h"

#include "game/ads/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/data/Economy.h"
#include "game/data/Keys.h"
#include "game/data/VehicleData.h"
#include "game/data/VehicleDataManager.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/flow/ModeLaunch.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/UltimateGarageCam.h"
#include "game/garage/Upgrades_Manager.h"
#include "game/garage/VehicleComplete_info.h"
#include "game/garage/VehicleSelection.h"
#include "game/levels/LevelListColors.h"
#include "game/shell/SSTools.h"
#include "platform/ads/MobileAds.h"
#include "game/shell/UrlOpener.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenAnimation.h"

namespace tv {

namespace {
// Panels are optional scene references, so an unassigned one is skipped. This lets the screen
// methods below list their panels without testing each of them.
void Show(const Ref<GameObject>& o) { if (o) o->SetActive(true); }
void Hide(const Ref<GameObject>& o) { if (o) o->SetActive(false); }
void SetShown(const Ref<GameObject>& o, bool on) { if (o) o->SetActive(on); }

// The garage component of the menu's scene the menu drives: the started instance, else the first
// one loaded (a button may act before the garage's OnStart). A menu without a garage skips it.
template <class T>
T* GarageComponent(const World& world) {
  if (T* t = T::instance.get()) return t;
  return world.FindObjectOfType<T>(true);
}
template <class T>
void OnGarage(const World& world, void (T::*operation)()) {
  // The operation comes as a member pointer, so a call names only the method and T follows from
  // it. Without such a component the call does nothing.
  if (T* t = GarageComponent<T>(world)) (t->*operation)();
}
}  // namespace

void Manu_Handler::RegisterOperations() {
  Field("TotalCash", &Manu_Handler::TotalCash);
  Field("TotalDiamond", &Manu_Handler::TotalDiamond);
  Field("NumberofUnlockedCars", &Manu_Handler::NumberofUnlockedCars);
  Op("ShowUnlockedCars", &Manu_Handler::ShowUnlockedCars);
  Field("anim", &Manu_Handler::anim);
  Field("adsToWatchText", &Manu_Handler::adsToWatchText);
  Field("rewardedCarBtn", &Manu_Handler::rewardedCarBtn);
  Field("rewardedPaintBtn", &Manu_Handler::rewardedPaintBtn);
  Field("rewardedVinylBtn", &Manu_Handler::rewardedVinylBtn);
  Field("rewardedWheelsBtn", &Manu_Handler::rewardedWheelsBtn);
  Field("rewardedTyresBtn", &Manu_Handler::rewardedTyresBtn);
  Field("MainTopBar_Panel", &Manu_Handler::MainTopBar_Panel);
  Field("Scroller_Garage_Panel", &Manu_Handler::Scroller_Garage_Panel);
  Field("GarageScreens", &Manu_Handler::GarageScreens);
  Field("BlackoutAnim", &Manu_Handler::BlackoutAnim);
  Field("Exit_Panel", &Manu_Handler::Exit_Panel);
  Field("ExitPanel_TopBar_ToEnable", &Manu_Handler::ExitPanel_TopBar_ToEnable);
  Field("ExitPanel_TopBar_ToDisbale", &Manu_Handler::ExitPanel_TopBar_ToDisbale);
  Field("GarageTopBarToDisbale", &Manu_Handler::GarageTopBarToDisbale);
  Field("Settings_Panel", &Manu_Handler::Settings_Panel);
  Field("Settings_TopBar_ToEnable", &Manu_Handler::Settings_TopBar_ToEnable);
  Field("Settings_TopBar_ToDisable", &Manu_Handler::Settings_TopBar_ToDisable);
  Field("GarageMainPanel", &Manu_Handler::GarageMainPanel);
  Field("MainGarageAnim", &Manu_Handler::MainGarageAnim);
  Field("CustomizationPanel", &Manu_Handler::CustomizationPanel);
  Field("VehicleUnlockedPanel", &Manu_Handler::VehicleUnlockedPanel);
  Field("VehicleInspectPanel", &Manu_Handler::VehicleInspectPanel);
  Field("MoreInfoScreen", &Manu_Handler::MoreInfoScreen);
  Field("UpGradesPanel", &Manu_Handler::UpGradesPanel);
  Field("ToBeDisableDuringUpgrades", &Manu_Handler::ToBeDisableDuringUpgrades);
  Field("Paint_CustomizePanel", &Manu_Handler::Paint_CustomizePanel);
  Field("Tire_CustomizePanel", &Manu_Handler::Tire_CustomizePanel);
  Field("Vinyl_CustomizePanel", &Manu_Handler::Vinyl_CustomizePanel);
  Field("Rims_CustomizePanel", &Manu_Handler::Rims_CustomizePanel);
  Field("Spoiler_CustomizePanel", &Manu_Handler::Spoiler_CustomizePanel);
  Field("Skooper_CustomizePanel", &Manu_Handler::Skooper_CustomizePanel);
  Field("Smoke_CustomizePanel", &Manu_Handler::Smoke_CustomizePanel);
  Field("ChangeRims_Bottom", &Manu_Handler::ChangeRims_Bottom);
  Field("ChangeRimsColor_Bottom", &Manu_Handler::ChangeRimsColor_Bottom);
  Field("ChangeRimColor_Btn", &Manu_Handler::ChangeRimColor_Btn);
  Field("ChangeRim_Btn", &Manu_Handler::ChangeRim_Btn);
  Field("SaveColorData_Btn", &Manu_Handler::SaveColorData_Btn);
  Field("SaveRimsData_Btn", &Manu_Handler::SaveRimsData_Btn);
  Field("SaveVinylsData_Btn", &Manu_Handler::SaveVinylsData_Btn);
  Field("SaveTiresData_Btn", &Manu_Handler::SaveTiresData_Btn);
  Field("SaveSpoilersData_Btn", &Manu_Handler::SaveSpoilersData_Btn);
  Field("RemoveSpoilersData_Btn", &Manu_Handler::RemoveSpoilersData_Btn);
  Field("SaveSkoopersData_Btn", &Manu_Handler::SaveSkoopersData_Btn);
  Field("RemoveSkoopersData_Btn", &Manu_Handler::RemoveSkoopersData_Btn);
  Field("Spoiler_Btn", &Manu_Handler::Spoiler_Btn);
  Field("Skooper_Btn", &Manu_Handler::Skooper_Btn);
  Field("SpoilerBtn_icon", &Manu_Handler::SpoilerBtn_icon);
  Field("SkooperBtn_icon", &Manu_Handler::SkooperBtn_icon);
  Field("SpoilerBtn_Text", &Manu_Handler::SpoilerBtn_Text);
  Field("SkooperBtn_Text", &Manu_Handler::SkooperBtn_Text);
  Field("EventsSelectionCanvas", &Manu_Handler::EventsSelectionCanvas);
  Field("StuntsEventsPanel", &Manu_Handler::StuntsEventsPanel);
  Field("ParkingEventsPanel", &Manu_Handler::ParkingEventsPanel);
  Field("PoliceChaseWarningPanel", &Manu_Handler::PoliceChaseWarningPanel);
  Field("PoliceChase_Lockicon", &Manu_Handler::PoliceChase_Lockicon);
  Field("vehicle", &Manu_Handler::vehicle);
  Field("rims", &Manu_Handler::rims);
  Field("spoiler", &Manu_Handler::spoiler);
  Field("skooper", &Manu_Handler::skooper);
  Field("smoke", &Manu_Handler::smoke);
  Field("RendererCam", &Manu_Handler::RendererCam);
  Field("GarageCam", &Manu_Handler::GarageCam);
  Field("CarUnlockedCam", &Manu_Handler::CarUnlockedCam);
  Field("currentFOV", &Manu_Handler::currentFOV);
  Field("requiredFOV", &Manu_Handler::requiredFOV);
  Field("canStartFOV", &Manu_Handler::canStartFOV);
  Field("fovSpeed", &Manu_Handler::fovSpeed);
  Field("PrivacyPanel", &Manu_Handler::PrivacyPanel);
  Field("avatarPanel", &Manu_Handler::avatarPanel);
  Field("infoPanel", &Manu_Handler::infoPanel);
  Field("DailyRewardPanel", &Manu_Handler::DailyRewardPanel);
  Field("avatrimg", &Manu_Handler::avatrimg);
  Field("avatrBtn", &Manu_Handler::avatrBtn);
  Field("avatrSelectImg", &Manu_Handler::avatrSelectImg);
  Field("saveBtnAvatr", &Manu_Handler::saveBtnAvatr);
  Field("nameInput", &Manu_Handler::nameInput);
  Field("ageInput", &Manu_Handler::ageInput);
  Field("RateUsScreen", &Manu_Handler::RateUsScreen);
  Field("privacyPolicyUrl", &Manu_Handler::privacyPolicyUrl);
  Field("storePageUrl", &Manu_Handler::storePageUrl);
  Op("CheckScreens_ForAnimation", &Manu_Handler::CheckScreens_ForAnimation);
  Op("EnableAllScreens", &Manu_Handler::EnableAllScreens);
  Op("ApplyFOVSettings", &Manu_Handler::ApplyFOVSettings);
  Op("StatsDelay", &Manu_Handler::StatsDelay);
  // Registered by hand, because PlayAnimations takes an object while the operation receives text:
  // the name is looked up in the world first, and a null result is dropped by the check in
  // PlayAnimations.
  operations().AddFunction("PlayAnimations", ParamType::String, [this](const Value& v) {
    PlayAnimations(world().Find(std::get<std::string>(v)));
  });
  Op("GoToFreeRoam", &Manu_Handler::GoToFreeRoam);
  Op("GoToGameplay", &Manu_Handler::GoToGameplay);
  Op("PoliceChaseMode", &Manu_Handler::PoliceChaseMode);
  Op("EnableParkingGamePlay", &Manu_Handler::EnableParkingGamePlay);
  Op("EnableStuntsGamePlay", &Manu_Handler::EnableStuntsGamePlay);
  Op("GoToEventSelection", &Manu_Handler::GoToEventSelection);
  Op("EventSelectionBack_Btn", &Manu_Handler::EventSelectionBack_Btn);
  Op("StuntsEvents_Btn", &Manu_Handler::StuntsEvents_Btn);
  Op("ParkingEvents_Btn", &Manu_Handler::ParkingEvents_Btn);
  Op("StuntsEventsBack_Btn", &Manu_Handler::StuntsEventsBack_Btn);
  Op("ParkingEventsBack_Btn", &Manu_Handler::ParkingEventsBack_Btn);
  Op("Garage_Btn", &Manu_Handler::Garage_Btn);
  Op("Garage_Back_Btn", &Manu_Handler::Garage_Back_Btn);
  Op("Customization_Btn", &Manu_Handler::Customization_Btn);
  Op("CustomizationBack_Btn", &Manu_Handler::CustomizationBack_Btn);
  Op("InspectVehicle_Btn", &Manu_Handler::InspectVehicle_Btn);
  Op("InspectVehicleBack_Btn", &Manu_Handler::InspectVehicleBack_Btn);
  Op("VehicleMoreInfo_Btn", &Manu_Handler::VehicleMoreInfo_Btn);
  Op("VehicleMoreInfoBack_Btn", &Manu_Handler::VehicleMoreInfoBack_Btn);
  Op("UpGrades_Btn", &Manu_Handler::UpGrades_Btn);
  Op("UpGradesBack_Btn", &Manu_Handler::UpGradesBack_Btn);
  Op("PaintCustomization_Btn", &Manu_Handler::PaintCustomization_Btn);
  Op("PaintCustomizationBack_Btn", &Manu_Handler::PaintCustomizationBack_Btn);
  Op("VinylsCustomization_Btn", &Manu_Handler::VinylsCustomization_Btn);
  Op("VinylsCustomizationBack_Btn", &Manu_Handler::VinylsCustomizationBack_Btn);
  Op("TiresCustomization_Btn", &Manu_Handler::TiresCustomization_Btn);
  Op("TiresCustomizationBack_Btn", &Manu_Handler::TiresCustomizationBack_Btn);
  Op("RimsCustomization_Btn", &Manu_Handler::RimsCustomization_Btn);
  Op("RimsCustomizationBack_Btn", &Manu_Handler::RimsCustomizationBack_Btn);
  Op("RimsCustomization_ChangeRimColor_Btn", &Manu_Handler::RimsCustomization_ChangeRimColor_Btn);
  Op("RimsCustomization_ChangeRim_Btn", &Manu_Handler::RimsCustomization_ChangeRim_Btn);
  Op("SpoilerCustomization_Btn", &Manu_Handler::SpoilerCustomization_Btn);
  Op("SpoilerCustomizationBack_Btn", &Manu_Handler::SpoilerCustomizationBack_Btn);
  Op("SkooperCustomization_Btn", &Manu_Handler::SkooperCustomization_Btn);
  Op("SkooperCustomizationBack_Btn", &Manu_Handler::SkooperCustomizationBack_Btn);
  Op("SmokeCustomization_Btn", &Manu_Handler::SmokeCustomization_Btn);
  Op("SmokeCustomizationBack_Btn", &Manu_Handler::SmokeCustomizationBack_Btn);
  Op("Settings_Btn", &Manu_Handler::Settings_Btn);
  Op("Settings_Back", &Manu_Handler::Settings_Back);
  Op("Exit_Btn", &Manu_Handler::Exit_Btn);
  Op("Exit_Yes", &Manu_Handler::Exit_Yes);
  Op("Exit_No", &Manu_Handler::Exit_No);
  Op("ViewPrivacy", &Manu_Handler::ViewPrivacy);
  Op("AcceptPrivacy", &Manu_Handler::AcceptPrivacy);
  Op("AvatrSelect", &Manu_Handler::AvatrSelect);
  Op("SaveAvatr", &Manu_Handler::SaveAvatr);
  Op("InfoSave", &Manu_Handler::InfoSave);
  Op("RateNow", &Manu_Handler::RateNow);
  Op("RateLater", &Manu_Handler::RateLater);
}

// [SECTION] start and every frame -----------------------------------------------------------------

void Manu_Handler::OnEnable() {
  SetInstance(instance);
  Store& store = ProgressStore(engine());
  // A store without the count starts at one car. This has to come before ShowUnlockedCars reads
  // the key for its labels.
  if (!keys::Has(store, keys::TotalUnlockedCars)) keys::Set(store, keys::TotalUnlockedCars, 1);
  RatingAtEnable();
  // The stored count can lag what is owned (a save file or a store mark the other lost); the
  // garage counts the cars as it would on opening, so the CARS label is right from the start.
  OnGarage(world(), &VehicleSelection::ReconcileOwnership);
  ShowUnlockedCars();
}

// Counts how often the menu was enabled and asks for a rating from the third time on: a stored 1
// becomes 2 and keeps the screen hidden, a stored 2 becomes 3 and shows it. It then appears on
// each enabling until RateLater puts the counter back to 0 or RateNow writes GameRated.
void Manu_Handler::RatingAtEnable() {
  Store& store = ProgressStore(engine());
  // The mere presence of the key ends the asking, whatever its value, and the counter is no longer
  // written.
  if (keys::Has(store, keys::GameRated)) return;
  int count = SaturatingAdd(keys::Get(store, keys::RatingCounter), 1);
  keys::Set(store, keys::RatingCounter, count);
  if (count > 2) {
    Show(RateUsScreen);
    PlayAnimations(RateUsScreen.get());
  } else {
    Hide(RateUsScreen);
  }
}

void Manu_Handler::OnStart() {
  // The ad formats of the menu; a coordinator without them (the stand-in) is skipped quietly.
  if (AdsManager* ads = AdsManager::instance.get()) {
    for (const char* op : {"_LoadNativeAd", "_LoadBannerAd", "_LoadMrecBannerAd"})
      if (ads->operations().Find(op)) ads->CallOperation(op);
  }
  ProfileAtStart();
  // A store that fell back to memory loses everything at exit: say so once, where the player looks.
  memoryNoticeDue_ = ProgressStore(engine()).TakeMemoryOnlyNotice();
  // At most one notice is chosen per start, in the order memory-only, restored, salvaged. Because
  // the due flag is tested first, a later Take call does not run once an earlier notice has been
  // picked.
  if (!memoryNoticeDue_ && ProgressStore(engine()).TakeRestoredNotice()) {
    memoryNoticeDue_ = true;
    memoryNoticeText_ = kRestoredNotice;
  }
  if (!memoryNoticeDue_ && ProgressStore(engine()).TakeSalvagedNotice()) {
    memoryNoticeDue_ = true;
    memoryNoticeText_ = kSalvagedNotice;
  }
  PlayAnimations(MainTopBar_Panel.get());
  // Brings the panels to their starting state, with only the main top bar left on among the
  // screens it handles.
  CheckScreens_ForAnimation();
  // PoliceChaseMode sets this to 1 just before it launches, so coming back to the menu has to
  // clear it or the next mode would start with the chase still marked.
  keys::Set(ProgressStore(engine()), keys::PoliceChaseGameplay, 0);
  // Only a present Reachability that reports no connection sends the message; without one nothing
  // is assumed.
  if (Reachability* reach = engine().Get<Reachability>(); reach && !reach->IsReachable())
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get()) analytics->SendCustomMessage("Internet_Disconnected");
}

// Fills the profile widgets from the store and resumes the first-run steps where they stopped.
// With policy 0 the privacy panel opens; with policy 1 and StartPanel 0 the avatar panel does;
// once Garage_Btn has written StartPanel 1, neither is opened here.
void Manu_Handler::ProfileAtStart() {
  Store& store = ProgressStore(engine());
  int charc = keys::Get(store, keys::Charc);
  // A stored index outside the list falls back to the first picture, for example 7 with 5
  // pictures. The store itself keeps its value. An empty list is not worth a warning, and the size
  // test below then leaves the image alone.
  if (charc < 0 || charc >= int(avatrBtn.size())) {
    if (!avatrBtn.empty())
      log().Warningf("Manu_Handler: avatar {} is not one of the {} pictures; showing the first", charc, avatrBtn.size());
    charc = 0;
  }
  if (avatrimg && charc < int(avatrBtn.size()) && avatrBtn[charc]) avatrimg->sprite = avatrBtn[charc]->sprite;
  // Set without notifying, so that filling the fields from the store is not taken for typing by
  // the player.
  if (nameInput) nameInput->SetTextWithoutNotify(keys::Get(store, keys::name));
  if (ageInput) ageInput->SetTextWithoutNotify(keys::Get(store, keys::age));
  AdsManager* ads = AdsManager::instance.get();
  if (keys::Get(store, keys::policy) == 0) {
    Show(PrivacyPanel);
    if (ads) ads->_ShowMrecBanner();
  } else if (keys::Get(store, keys::policy) == 1 && keys::Get(store, keys::StartPanel) == 0) {
    Hide(PrivacyPanel);
    Show(avatarPanel);
    if (ads) ads->_ShowMrecBanner();
  }
}

void Manu_Handler::OnFrame() {
  // Skips the ad lookup on the frames when no notice is waiting or on screen.
  if (memoryNoticeDue_ || memoryNotice_) {
    const ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
    bool covered = sdk && sdk->fullScreenShowing();
    // A due notice waits until no full-screen ad is showing, then is created once, since the flag
    // is cleared first. After that the other branch acts only when the notice's state is wrong:
    // active while covered, or inactive while uncovered. It is thus hidden behind an ad and
    // brought back afterwards.
    if (memoryNoticeDue_ && !covered) {
      memoryNoticeDue_ = false;
      memoryNotice_ = SSTools::ShowMessage(world(), memoryNoticeText_, SSTools::Position::top, SSTools::Time::threeSecond);
    } else if (GameObject* notice = memoryNotice_.get(); notice && notice->activeSelf() == covered) {
      notice->SetActive(!covered);
    }
  }
  Store& store = ProgressStore(engine());
  // Read from the store on every frame, so a balance changed elsewhere appears without anyone
  // telling the menu.
  if (TotalCash) TotalCash->text = BalanceText(keys::Get(store, keys::TotalCash));
  if (TotalDiamond) TotalDiamond->text = BalanceText(keys::Get(store, keys::TotalDiamond));
  // The labels above must be refreshed even when no zoom is running, so this return has to stay
  // below them.
  if (!canStartFOV) return;
  Camera* cam = MainCamera();
  if (!cam) return;
  StepFieldOfView(*cam, requiredFOV, fovSpeed, currentFOV, canStartFOV);
}

// Takes the first tagged object that is active in the hierarchy and has an enabled Camera. It
// searches anew on each call, because the screens switch camera objects on and off and a kept
// pointer could name the wrong one. Null means no such camera, and OnFrame then leaves the zoom
// for a later frame.
Camera* Manu_Handler::MainCamera() const {
  for (GameObject* o : world().FindGameObjectsWithTag("MainCamera"))
    if (o->activeInHierarchy())
      if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

// [SECTION] helpers -------------------------------------------------------------------------------

void Manu_Handler::PlayAnimations(GameObject* parent) {
  if (!parent) return;
  // Callers show the panel before they come here. The list is filled, restarted and emptied within
  // this call, so the menu holds on to no tween whose object might be removed later.
  DAnimations = TweenAnimation::CollectUnder(*parent, false);
  for (TweenAnimation* t : DAnimations) t->Restart();
  DAnimations.clear();
}

void Manu_Handler::EnableAllScreens() {
  // Walks over pointers to the members, so no Ref is copied and unassigned panels fall through in
  // Show.
  for (auto* o : {&GarageScreens, &MainTopBar_Panel, &GarageMainPanel, &CustomizationPanel, &Paint_CustomizePanel,
                  &Tire_CustomizePanel, &Vinyl_CustomizePanel, &Rims_CustomizePanel, &Spoiler_CustomizePanel,
                  &Skooper_CustomizePanel, &Smoke_CustomizePanel, &VehicleInspectPanel, &VehicleUnlockedPanel,
                  &MoreInfoScreen, &EventsSelectionCanvas, &Settings_Panel})
    Show(*o);
}

// Turns the screens on and then off again within one call, so each assigned one has been active
// once before the menu settles. A screen added to EnableAllScreens must also be hidden here, or it
// stays open at start; the tyre and settings panels are covered by the separate calls at the end.
void Manu_Handler::CheckScreens_ForAnimation() {
  EnableAllScreens();
  for (auto* o : {&GarageScreens, &MainTopBar_Panel, &GarageMainPanel, &CustomizationPanel, &Paint_CustomizePanel,
                  &Vinyl_CustomizePanel, &Rims_CustomizePanel, &Spoiler_CustomizePanel, &Skooper_CustomizePanel,
                  &Smoke_CustomizePanel, &VehicleInspectPanel, &VehicleUnlockedPanel, &EventsSelectionCanvas,
                  &MoreInfoScreen})
    Hide(*o);
  Show(MainTopBar_Panel);
  Hide(Settings_Panel);
  Hide(Tire_CustomizePanel);
}

// Only records the target and arms the step in OnFrame; the camera does not jump. The screens use
// 40 for the garage, 30 for customization and inspection, 25 for tyres and rims, and 23 for the
// other item panels.
void Manu_Handler::ApplyFOVSettings(float fov) {
  requiredFOV = fov;
  canStartFOV = true;
}

void Manu_Handler::StatsDelay(float t) { StartCoroutine(StatsDelayTask(t)); }

// The car-selection component clears and refills its stat bars through these operations.
Task Manu_Handler::StatsDelayTask(float t) {
  // Hides the bars at once and shows them after t seconds of game time, so a caller can change
  // screens first and let the bars fill once the new one is visible.
  OnGarage(world(), &VehicleSelection::HideStats);
  co_await WaitSeconds(t);
  OnGarage(world(), &VehicleSelection::ShowStats);
}

// Writes the same count to both labels; despite its name, anim is used here as a text. The number
// comes straight from the store, so the store has to be up to date before the call.
void Manu_Handler::ShowUnlockedCars() {
  Store& store = ProgressStore(engine());
  std::string n = std::to_string(keys::Get(store, keys::TotalUnlockedCars));
  if (NumberofUnlockedCars) NumberofUnlockedCars->text = n;
  if (anim) anim->text = n;
}

// Without a manager the earlier vehicleData stays in place. The spoiler and skooper panels read
// this member later, so they see the vehicle as it was chosen at the last refresh, made on
// entering the garage or opening customization.
void Manu_Handler::RefreshVehicleData() {
  if (VehicleDataManager* m = VehicleDataManager::instance.get()) vehicleData = m->data;
}

void Manu_Handler::BackSound() { OnGarage(world(), &Garage_Customization::PlayBackClick); }

// Spawns the car again and then resets the camera. Back buttons that also aim the camera must call
// Target after this, so that their focus point is set last.
void Manu_Handler::ReshowCar() {
  OnGarage(world(), &VehicleSelection::SpawnVehicle);
  OnGarage(world(), &UltimateGarageCam::InitialPosition);
}

// An unassigned focus point leaves the camera where it is.
void Manu_Handler::Target(const Ref<Transform>& t) {
  if (!t) return;
  if (auto* cam = GarageComponent<UltimateGarageCam>(world())) cam->SwitchFocusPoint(t.get());
}

// Gives 0 without an events manager. PoliceChaseMode and the lock icon compare the unlocked count
// with this number, so with 0 neither holds the chase back.
int Manu_Handler::StuntLevelCount() const {
  return stuntsEventsManager ? stuntsEventsManager->LevelCount() : 0;
}

// [SECTION] mode launch ---------------------------------------------------------------------------

void Manu_Handler::GoToFreeRoam(std::string_view SceneName) {
  // Changes the scene directly, whereas GoToGameplay goes through LaunchMode.
  ChangeScene(*this, SceneName);
}

void Manu_Handler::GoToGameplay(std::string_view SceneName) {
  LaunchMode(*this, SceneName);
}

void Manu_Handler::PoliceChaseMode(std::string_view SceneName) {
  Store& store = ProgressStore(engine());
  // The chase opens only when the unlocked stunt count has reached the number of levels: with 10
  // levels, 9 brings up the warning and 10 goes on. A refused start leaves PoliceChaseGameplay
  // untouched.
  if (keys::Get(store, keys::TotalUnlockedEvents_Stunts) < StuntLevelCount()) {
    Show(PoliceChaseWarningPanel);
    PlayAnimations(PoliceChaseWarningPanel.get());
    return;
  }
  // Written before the launch, because GoToGameplay starts leaving the menu and the flag must
  // already be in the store by then.
  keys::Set(store, keys::PoliceChaseGameplay, 1);
  GoToGameplay(SceneName);
}

// Only records the choice in the store; the launch itself is a separate operation.
// EnableStuntsGamePlay works the same way with its own flag, and neither clears the other.
void Manu_Handler::EnableParkingGamePlay(bool IsParking) {
  keys::SetFlag(ProgressStore(engine()), keys::GamePlayToParking, IsParking);
}

void Manu_Handler::EnableStuntsGamePlay(bool IsStunt) {
  keys::SetFlag(ProgressStore(engine()), keys::GamePlayToStunts, IsStunt);
}

void Manu_Handler::GoToEventSelection() {
  // Kept as a callable because an ad may run first and the screen must open only after it. It
  // holds a Ref and not a bare pointer, since the menu can be destroyed in the meantime.
  auto open = [self = Ref<Manu_Handler>(this)] {
    Manu_Handler* m = self.get();
    if (!m) return;  // the menu is gone by the time the ad closed
    Show(m->EventsSelectionCanvas);
    Hide(m->MainTopBar_Panel);
    Store& store = ProgressStore(m->engine());
    // Uses the same threshold as PoliceChaseMode, so the lock disappears exactly when the chase
    // would start. The icon is only ever hidden here, not shown again.
    if (keys::Get(store, keys::TotalUnlockedEvents_Stunts) >= m->StuntLevelCount()) Hide(m->PoliceChase_Lockicon);
    Hide(m->PoliceChaseWarningPanel);
  };
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterMainMenuAdOrImmediately(open);
  else open();
}

// Leads to the garage and not to the main screen. Passing false leaves StartPanel as it was, so
// only the garage button itself marks the first-run steps as done.
void Manu_Handler::EventSelectionBack_Btn() {
  Hide(EventsSelectionCanvas);
  GarageEnter(false);
}

// The events panel takes the place of the selection canvas, and its animations are restarted after
// it has been shown. The parking button does the same with its own panel.
void Manu_Handler::StuntsEvents_Btn() {
  Show(StuntsEventsPanel);
  Hide(EventsSelectionCanvas);
  PlayAnimations(StuntsEventsPanel.get());
}

void Manu_Handler::ParkingEvents_Btn() {
  Show(ParkingEventsPanel);
  Hide(EventsSelectionCanvas);
  PlayAnimations(ParkingEventsPanel.get());
}

// Brings the selection canvas back and replays its animations, but without the ad step of
// GoToEventSelection, as the player has not left the event screens.
void Manu_Handler::StuntsEventsBack_Btn() {
  Hide(StuntsEventsPanel);
  Show(EventsSelectionCanvas);
  PlayAnimations(EventsSelectionCanvas.get());
}

void Manu_Handler::ParkingEventsBack_Btn() {
  Hide(ParkingEventsPanel);
  Show(EventsSelectionCanvas);
  PlayAnimations(EventsSelectionCanvas.get());
}

// [SECTION] garage screens ------------------------------------------------------------------------

void Manu_Handler::GarageEnter(bool writeStartPanel) {
  Show(GarageScreens);
  // Refreshed early, so that the garage's screens work with the vehicle chosen now and not with
  // one from an earlier visit.
  RefreshVehicleData();
  OnGarage(world(), &Garage_Customization::DiableAllVehicleButtonTicks);
  OnGarage(world(), &Upgrades_Manager::ApplyOnScreenDisableSettings);
  // The thumbnail of the player's car on the garage's car icon.
  Store& store = ProgressStore(engine());
  Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
  GameObject* iconObject = world().Find("VehicleIcon");
  if (container && iconObject)
    if (auto* icon = iconObject->GetComponent<Image>()) {
      int id = keys::Get(store, keys::PlayerVehicleID);
      // An id outside the container keeps the icon's present picture: with 12 vehicles, ids 0 to
      // 11 have a thumbnail and 12 is only logged.
      if (id >= 0 && id < int(container->vehicle.size())) icon->sprite = container->vehicle[id].icon_PNG;
      else log().Warningf("Manu_Handler: PlayerVehicleID {} has no thumbnail", id);
    }
  // The camera animation belongs to the main screen. Garage_Back_Btn starts it again, so the two
  // calls have to stay paired.
  OnGarage(world(), &Garage_Customization::StopCamAnimation);
  ShowUnlockedCars();
  Show(BlackoutAnim);
  Hide(MainTopBar_Panel);
  Show(MainGarageAnim);
  Hide(Scroller_Garage_Panel);
  // Swaps the main screen's camera for the garage's; Garage_Back_Btn swaps them back.
  Hide(RendererCam);
  Show(GarageCam);
  Show(GarageMainPanel);
  // Resets the upgrade view, so the garage opens on its main panel even if it was left with the
  // upgrades open.
  Hide(UpGradesPanel);
  Show(ToBeDisableDuringUpgrades);
  // StartPanel 1 is what stops ProfileAtStart from opening the avatar panel on later starts.
  if (writeStartPanel)
    keys::Set(store, keys::StartPanel, 1);
  StatsDelay(0.5f);
}

void Manu_Handler::Garage_Btn() { GarageEnter(true); }

// Undoes GarageEnter: the main bars and camera return, the camera animation resumes and the car is
// spawned again. The stat bars are hidden at the end, since they belong to the garage view.
void Manu_Handler::Garage_Back_Btn() {
  Hide(GarageScreens);
  OnGarage(world(), &Garage_Customization::PlayCamAnimation);
  Show(BlackoutAnim);
  Show(MainTopBar_Panel);
  Show(GarageTopBarToDisbale);
  Show(Scroller_Garage_Panel);
  Show(RendererCam);
  Hide(GarageCam);
  Hide(GarageMainPanel);
  OnGarage(world(), &VehicleSelection::SpawnVehicle);
  ShowUnlockedCars();
  OnGarage(world(), &VehicleSelection::HideStats);
}

void Manu_Handler::Customization_Btn() {
  // Must come before the spoiler and skooper checks below, which read vehicleData.
  RefreshVehicleData();
  OnGarage(world(), &Garage_Customization::DiableAllVehicleButtonTicks);
  Show(CustomizationPanel);
  Hide(MainGarageAnim);
  Hide(GarageMainPanel);
  ApplyFOVSettings(30);
  // Spoiler and skooper entries: usable only on cars that have them.
  const LevelListColors style;
  // Without vehicle data both entries are off. Each flag sets the button, its icon and its label
  // together, so an entry cannot look usable while it refuses clicks.
  bool spoilers = vehicleData && vehicleData->hasSpoilers;
  bool skoopers = vehicleData && vehicleData->hasSkoopers;
  if (Spoiler_Btn) Spoiler_Btn->interactable = spoilers;
  if (SpoilerBtn_icon) SpoilerBtn_icon->color = spoilers ? style.imgEnabled : style.imgDisabled;
  if (SpoilerBtn_Text) SpoilerBtn_Text->color = spoilers ? style.txtEnabled : style.txtDisabled;
  if (Skooper_Btn) Skooper_Btn->interactable = skoopers;
  if (SkooperBtn_icon) SkooperBtn_icon->color = skoopers ? style.imgEnabled : style.imgDisabled;
  if (SkooperBtn_Text) SkooperBtn_Text->color = skoopers ? style.txtEnabled : style.txtDisabled;
}

// Returns to the garage's main panel, so the zoom goes back from 30 to 40 and the stat bars are
// cleared and refilled after half a second.
void Manu_Handler::CustomizationBack_Btn() {
  ReshowCar();
  Show(BlackoutAnim);
  Show(GarageMainPanel);
  Hide(CustomizationPanel);
  ApplyFOVSettings(40);
  StatsDelay(0.5f);
}

void Manu_Handler::InspectVehicle_Btn() {
  Show(VehicleInspectPanel);
  Hide(GarageScreens);
  Hide(GarageMainPanel);
  OnGarage(world(), &Garage_Customization::DiableAllVehicleButtonTicks);
  // Taken off for the time of the inspection; InspectVehicleBack_Btn turns it on again, so the two
  // methods must stay paired.
  if (auto* cam = GarageComponent<UltimateGarageCam>(world())) cam->isAuomated = false;
  ApplyFOVSettings(30);
}

// Also closes the unlocked-car panel and its camera, so this one method leads back to the garage
// from either view.
void Manu_Handler::InspectVehicleBack_Btn() {
  Show(GarageCam);
  Show(GarageScreens);
  Show(GarageMainPanel);
  Hide(CarUnlockedCam);
  Hide(VehicleInspectPanel);
  Hide(VehicleUnlockedPanel);
  // The camera is put back to its initial position first, and its automation is switched on only
  // afterwards.
  OnGarage(world(), &UltimateGarageCam::InitialPosition);
  if (auto* cam = GarageComponent<UltimateGarageCam>(world())) cam->isAuomated = true;
  ApplyFOVSettings(40);
  StatsDelay(0.5f);
}

void Manu_Handler::VehicleMoreInfo_Btn() {
  Show(BlackoutAnim);
  Show(MoreInfoScreen);
  Hide(GarageMainPanel);
  // Filled after the screen has been shown, on each opening, so the details are produced anew
  // every time.
  OnGarage(world(), &VehicleComplete_info::ShowCompleteVehicleInfo);
}

void Manu_Handler::VehicleMoreInfoBack_Btn() {
  Show(BlackoutAnim);
  Show(GarageMainPanel);
  Hide(MoreInfoScreen);
}

// The upgrades open inside the garage screen: only the part named for it and the tune button give
// way, and the zoom stays as it is. UpGradesBack_Btn reverses each of these steps.
void Manu_Handler::UpGrades_Btn() {
  Show(UpGradesPanel);
  Hide(ToBeDisableDuringUpgrades);
  OnGarage(world(), &VehicleSelection::HideTuneButton);
  OnGarage(world(), &Upgrades_Manager::ApplyOnScreenEnableSettings);
}

void Manu_Handler::UpGradesBack_Btn() {
  Show(ToBeDisableDuringUpgrades);
  OnGarage(world(), &VehicleSelection::ShowTuneButton);
  Hide(UpGradesPanel);
  OnGarage(world(), &Upgrades_Manager::ApplyOnScreenDisableSettings);
}

// The save button starts hidden, and the colour tick is brought up to date once the panel is open.
// The vinyl, tyre, rim, spoiler and skooper panels follow this same pattern.
void Manu_Handler::PaintCustomization_Btn() {
  Show(Paint_CustomizePanel);
  Hide(SaveColorData_Btn);
  Hide(CustomizationPanel);
  OnGarage(world(), &Garage_Customization::CheckColorTick);
  ApplyFOVSettings(23);
}

// Closes the panel together with its rewarded button, which would otherwise remain over the
// customization screen. No Target call is needed, because the paint panel did not move the focus
// point.
void Manu_Handler::PaintCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(rewardedPaintBtn);
  Hide(Paint_CustomizePanel);
  ReshowCar();
  ApplyFOVSettings(30);
}

void Manu_Handler::VinylsCustomization_Btn() {
  Show(Vinyl_CustomizePanel);
  Hide(SaveVinylsData_Btn);
  Hide(CustomizationPanel);
  OnGarage(world(), &Garage_Customization::CheckVisualsTick);
  // The same zoom as for paint, since both panels look at the whole car and set no focus point of
  // their own.
  ApplyFOVSettings(23);
}

void Manu_Handler::VinylsCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(rewardedVinylBtn);
  Hide(Vinyl_CustomizePanel);
  ReshowCar();
  ApplyFOVSettings(30);
}

void Manu_Handler::TiresCustomization_Btn() {
  Show(Tire_CustomizePanel);
  Hide(SaveTiresData_Btn);
  Hide(CustomizationPanel);
  OnGarage(world(), &Garage_Customization::CheckTireWidthSelection);
  OnGarage(world(), &Garage_Customization::CheckTiresTick);
  // Tyres share the focus point of the rims, and with it the slightly wider zoom of 25.
  Target(rims);
  ApplyFOVSettings(25);
}

void Manu_Handler::TiresCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(rewardedTyresBtn);
  Hide(Tire_CustomizePanel);
  ReshowCar();
  // Opening moved the focus to the wheels, so it has to be handed back to the car. It comes after
  // ReshowCar, which resets the camera.
  Target(vehicle);
  ApplyFOVSettings(30);
}

void Manu_Handler::RimsCustomization_Btn() {
  Show(Rims_CustomizePanel);
  // The rims panel has two halves, choosing a rim and choosing its colour. It opens on the first,
  // so the visible switch button is the one that leads to the colours.
  Show(ChangeRimColor_Btn);
  Show(ChangeRims_Bottom);
  Hide(SaveRimsData_Btn);
  Hide(CustomizationPanel);
  Hide(ChangeRim_Btn);
  Hide(ChangeRimsColor_Bottom);
  OnGarage(world(), &Garage_Customization::CheckRimsTick);
  Target(rims);
  ApplyFOVSettings(25);
}

void Manu_Handler::RimsCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(rewardedWheelsBtn);
  Hide(Rims_CustomizePanel);
  ReshowCar();
  Target(vehicle);
  ApplyFOVSettings(30);
}

// Shows the colour half and the button that leads back, and hides their counterparts. Both pairs
// must change together, or the button would offer the half already on screen.
void Manu_Handler::RimsCustomization_ChangeRimColor_Btn() {
  Show(ChangeRimsColor_Bottom);
  Show(ChangeRim_Btn);
  Hide(ChangeRims_Bottom);
  Hide(ChangeRimColor_Btn);
  OnGarage(world(), &Garage_Customization::CheckRimColorTick);
}

// The reverse switch. The rim tick is not checked again here, as RimsCustomization_Btn did that on
// opening the panel.
void Manu_Handler::RimsCustomization_ChangeRim_Btn() {
  Show(ChangeRims_Bottom);
  Show(ChangeRimColor_Btn);
  Hide(ChangeRimsColor_Bottom);
  Hide(ChangeRim_Btn);
}

void Manu_Handler::SpoilerCustomization_Btn() {
  Show(Spoiler_CustomizePanel);
  // Removing is offered only while a spoiler is applied. The answer comes from the vehicleData of
  // the last refresh, and no vehicle data means no button.
  SetShown(RemoveSpoilersData_Btn, vehicleData && vehicleData->SpoilerIsApplied);
  Hide(SaveSpoilersData_Btn);
  Hide(CustomizationPanel);
  OnGarage(world(), &Garage_Customization::CheckSpoilerTick);
  Target(spoiler);
  ApplyFOVSettings(23);
}

// Unlike the paint, vinyl, tyre and rim panels, this one has no rewarded button to put away; the
// skooper panel is the same.
void Manu_Handler::SpoilerCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(Spoiler_CustomizePanel);
  ReshowCar();
  Target(vehicle);
  ApplyFOVSettings(30);
}

void Manu_Handler::SkooperCustomization_Btn() {
  Show(Skooper_CustomizePanel);
  // The skooper's counterpart of the spoiler rule: offered only when the vehicle data says one is
  // applied.
  SetShown(RemoveSkoopersData_Btn, vehicleData && vehicleData->SkooperIsApplied);
  Hide(SaveSkoopersData_Btn);
  Hide(CustomizationPanel);
  OnGarage(world(), &Garage_Customization::CheckSkooperTick);
  Target(skooper);
  ApplyFOVSettings(23);
}

void Manu_Handler::SkooperCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(Skooper_CustomizePanel);
  ReshowCar();
  Target(vehicle);
  ApplyFOVSettings(30);
}

// Smoke has neither a save button to hide nor a tick to check, so only the panel, the focus and
// the zoom change.
void Manu_Handler::SmokeCustomization_Btn() {
  Show(Smoke_CustomizePanel);
  Hide(CustomizationPanel);
  Target(smoke);
  ApplyFOVSettings(23);
}

void Manu_Handler::SmokeCustomizationBack_Btn() {
  BackSound();
  Show(BlackoutAnim);
  Show(CustomizationPanel);
  Hide(Smoke_CustomizePanel);
  ReshowCar();
  // Gives the focus back to the car after the camera reset, as the other panels with their own
  // focus point do.
  Target(vehicle);
  ApplyFOVSettings(30);
}

// [SECTION] settings and exit ---------------------------------------------------------------------

void Manu_Handler::Settings_Btn() {
  // Hides the main bars and stops the camera animation while the settings are open. Settings_Back
  // restarts the animation, and DisbaleEnableImg::DisAbleImg brings the scroller and the top bar
  // back.
  Show(Settings_TopBar_ToEnable);
  Show(Settings_Panel);
  Hide(GarageScreens);
  Hide(Scroller_Garage_Panel);
  Hide(MainTopBar_Panel);
  Hide(Settings_TopBar_ToDisable);
  OnGarage(world(), &Garage_Customization::StopCamAnimation);
  CallOn("NativeReceiver", "SendRequest", std::string("Test IOS"));
}

// Does not hide the panel itself: it only swaps the two top bar objects, and
// DisbaleEnableImg::DisAbleImg hides the panel when the closing animation calls it.
void Manu_Handler::Settings_Back() {
  OnGarage(world(), &Garage_Customization::PlayCamAnimation);
  Show(Settings_TopBar_ToDisable);
  Hide(Settings_TopBar_ToEnable);
}

void Manu_Handler::Exit_Btn() {
  OnGarage(world(), &Garage_Customization::StopCamAnimation);
  Show(Exit_Panel);
  Show(ExitPanel_TopBar_ToEnable);
  Hide(Scroller_Garage_Panel);
  Hide(MainTopBar_Panel);
}

void Manu_Handler::Exit_Yes() { engine().Quit(0); }

// Works like Settings_Back: the exit panel stays on after this call, and
// DisbaleEnableImg::DisAbleImg hides it and restores the menu's bars.
void Manu_Handler::Exit_No() {
  OnGarage(world(), &Garage_Customization::PlayCamAnimation);
  Show(ExitPanel_TopBar_ToDisbale);
  Hide(ExitPanel_TopBar_ToEnable);
}

// [SECTION] profile, privacy, rating --------------------------------------------------------------

void Manu_Handler::ViewPrivacy() { OpenAddress(engine(), privacyPolicyUrl); }

void Manu_Handler::AcceptPrivacy() {
  // Stored before the panels change, so a player who quits at this point resumes at the avatar
  // panel and is not asked again.
  keys::Set(ProgressStore(engine()), keys::policy, 1);
  if (AdsManager* ads = AdsManager::instance.get()) ads->_ShowMrecBanner();
  Hide(PrivacyPanel);
  Show(avatarPanel);
}

void Manu_Handler::AvatrSelect(int i) {
  // Checked before anything is changed: with 5 pictures, 5 and -1 are refused, as is an empty
  // slot, and the picture, the marks and the store all stay as they were.
  if (i < 0 || i >= int(avatrBtn.size()) || !avatrBtn[i]) {
    log().Warningf("Manu_Handler: no avatar {}; the choice is unchanged", i);
    return;
  }
  if (avatrimg) {
    avatrimg->gameObject()->SetActive(true);
    avatrimg->sprite = avatrBtn[i]->sprite;
  }
  // Clears all marks before setting one, so a single choice is marked at a time. The list of marks
  // may be shorter than the list of pictures; a choice beyond it simply gets no mark.
  for (auto& mark : avatrSelectImg)
    if (mark) mark->gameObject()->SetActive(false);
  if (i < int(avatrSelectImg.size()) && avatrSelectImg[i]) avatrSelectImg[i]->gameObject()->SetActive(true);
  // The choice is stored as soon as it is tapped, and ProfileAtStart reads this index at the next
  // start. The save button, shown only now, merely moves on to the next panel.
  keys::Set(ProgressStore(engine()), keys::Charc, i);
  Show(saveBtnAvatr);
}

void Manu_Handler::SaveAvatr() {
  // Writes nothing, as AvatrSelect has already stored the index. The step to the info panel may
  // have to wait for an ad, so it checks through a Ref that the menu still exists.
  auto next = [self = Ref<Manu_Handler>(this)] {
    if (Manu_Handler* m = self.get()) {
      Hide(m->avatarPanel);
      Show(m->infoPanel);
    }
  };
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterMainMenuAdOrImmediately(next);
  else next();
}

void Manu_Handler::InfoSave() {
  Store& store = ProgressStore(engine());
  // The text is stored as typed, without checks; a missing input field stores empty text over the
  // earlier value.
  keys::Set(store, keys::name, nameInput ? nameInput->text() : std::string());
  keys::Set(store, keys::age, ageInput ? ageInput->text() : std::string());
  Hide(infoPanel);
  Show(DailyRewardPanel);
  // Ends the banner that was shown during the privacy and avatar steps.
  if (AdsManager* ads = AdsManager::instance.get()) ads->_DestroyMrecBannerAd();
}

void Manu_Handler::RateNow() {
  // Writing this key is what stops RatingAtEnable for good, and it happens before the store page
  // opens, whether or not a rating follows.
  keys::Set(ProgressStore(engine()), keys::GameRated, 1);
  OpenAddress(engine(), storePageUrl);
}

void Manu_Handler::RateLater() {
  // Starts the count again, so the next two enablings stay quiet and the third one asks once more.
  keys::Set(ProgressStore(engine()), keys::RatingCounter, 0);
  Hide(RateUsScreen);
}

}  // namespace tv
