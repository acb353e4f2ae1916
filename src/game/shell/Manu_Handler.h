#pragma once
// The main menu: every screen of the menu scene (menu, garage, customisation, upgrades, level
// selection, settings, exit prompt), the camera's field of view between screens, the balances,
// the launch of the driving modes; and around it the privacy notice, the avatar and profile
// panels and the rating prompt.
//
// The garage screens' own components (car selection, customisation, upgrades, showroom camera)
// are reached by class name through their registered operations, so the menu works before
// and after they are in the scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/LevelList.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace tv {

struct VehicleData;
class TweenAnimation;

class Manu_Handler : public Component {
 public:
  // Shown once a session when progress lives in memory only (the store could not open its file).
  static constexpr std::string_view kMemoryOnlyNotice = "Progress cannot be saved this session";
  static constexpr std::string_view kRestoredNotice = "Progress restored from its last copy";
  // A damaged store with no sound copy: what could still be read came back, the rest is lost.
  static constexpr std::string_view kSalvagedNotice = "Progress partly restored from a damaged save";

  std::shared_ptr<VehicleData> vehicleData;
  Ref<LevelList> stuntsEventsManager;
  Ref<LevelList> parkingEventsManager;

  // Labels
  Ref<Text> TotalCash, TotalDiamond, NumberofUnlockedCars, anim, adsToWatchText;
  // Video-reward buttons
  Ref<GameObject> rewardedCarBtn, rewardedPaintBtn, rewardedVinylBtn, rewardedWheelsBtn, rewardedTyresBtn;
  // Top level
  Ref<GameObject> MainTopBar_Panel, Scroller_Garage_Panel, GarageScreens, BlackoutAnim;
  // Exit
  Ref<GameObject> Exit_Panel, ExitPanel_TopBar_ToEnable, ExitPanel_TopBar_ToDisbale, GarageTopBarToDisbale;
  // Settings
  Ref<GameObject> Settings_Panel, Settings_TopBar_ToEnable, Settings_TopBar_ToDisable;
  // Garage
  Ref<GameObject> GarageMainPanel, MainGarageAnim, CustomizationPanel, VehicleUnlockedPanel, VehicleInspectPanel,
      MoreInfoScreen, UpGradesPanel, ToBeDisableDuringUpgrades;
  // Customisation
  Ref<GameObject> Paint_CustomizePanel, Tire_CustomizePanel, Vinyl_CustomizePanel, Rims_CustomizePanel,
      Spoiler_CustomizePanel, Skooper_CustomizePanel, Smoke_CustomizePanel;
  Ref<GameObject> ChangeRims_Bottom, ChangeRimsColor_Bottom, ChangeRimColor_Btn, ChangeRim_Btn;
  Ref<GameObject> SaveColorData_Btn, SaveRimsData_Btn, SaveVinylsData_Btn, SaveTiresData_Btn, SaveSpoilersData_Btn,
      RemoveSpoilersData_Btn, SaveSkoopersData_Btn, RemoveSkoopersData_Btn;
  Ref<Button> Spoiler_Btn, Skooper_Btn;
  Ref<Image> SpoilerBtn_icon, SkooperBtn_icon;
  Ref<Text> SpoilerBtn_Text, SkooperBtn_Text;
  // Level selection
  Ref<GameObject> EventsSelectionCanvas, StuntsEventsPanel, ParkingEventsPanel, PoliceChaseWarningPanel,
      PoliceChase_Lockicon;
  // Showroom camera targets
  Ref<Transform> vehicle, rims, spoiler, skooper, smoke;
  // Cameras
  Ref<GameObject> RendererCam, GarageCam, CarUnlockedCam;
  // Field of view, degrees; fovSpeed is per frame
  float currentFOV = 40, requiredFOV = 40;
  bool canStartFOV = false;
  float fovSpeed = 1;
  std::vector<TweenAnimation*> DAnimations;  // scratch list of PlayAnimations

  // Profile and privacy
  Ref<GameObject> PrivacyPanel, avatarPanel, infoPanel, DailyRewardPanel;
  Ref<Image> avatrimg;
  std::vector<Ref<Image>> avatrBtn;
  std::vector<Ref<Image>> avatrSelectImg;
  Ref<GameObject> saveBtnAvatr;
  Ref<InputField> nameInput, ageInput;
  Ref<GameObject> RateUsScreen;
  // Addresses opened in the browser (settings).
  std::string privacyPolicyUrl;
  std::string storePageUrl;

  inline static Ref<Manu_Handler> instance;

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  // Helpers
  void PlayAnimations(GameObject* parent);
  void CheckScreens_ForAnimation();
  void EnableAllScreens();
  void ApplyFOVSettings(float fov);
  void StatsDelay(float t);

  // Mode launch
  void GoToFreeRoam(std::string_view SceneName);
  void GoToGameplay(std::string_view SceneName);
  void PoliceChaseMode(std::string_view SceneName);
  void EnableParkingGamePlay(bool IsParking);
  void EnableStuntsGamePlay(bool IsStunt);
  void GoToEventSelection();
  void EventSelectionBack_Btn();
  void StuntsEvents_Btn();
  void ParkingEvents_Btn();
  void StuntsEventsBack_Btn();
  void ParkingEventsBack_Btn();

  // Screens
  void Garage_Btn();
  void Garage_Back_Btn();
  void Customization_Btn();
  void CustomizationBack_Btn();
  void InspectVehicle_Btn();
  void InspectVehicleBack_Btn();
  void VehicleMoreInfo_Btn();
  void VehicleMoreInfoBack_Btn();
  void UpGrades_Btn();
  void UpGradesBack_Btn();
  void PaintCustomization_Btn();
  void PaintCustomizationBack_Btn();
  void VinylsCustomization_Btn();
  void VinylsCustomizationBack_Btn();
  void TiresCustomization_Btn();
  void TiresCustomizationBack_Btn();
  void RimsCustomization_Btn();
  void RimsCustomizationBack_Btn();
  void RimsCustomization_ChangeRimColor_Btn();
  void RimsCustomization_ChangeRim_Btn();
  void SpoilerCustomization_Btn();
  void SpoilerCustomizationBack_Btn();
  void SkooperCustomization_Btn();
  void SkooperCustomizationBack_Btn();
  void SmokeCustomization_Btn();
  void SmokeCustomizationBack_Btn();
  void Settings_Btn();
  void Settings_Back();
  void Exit_Btn();
  void Exit_Yes();
  void Exit_No();

  // Profile, privacy, rating
  void ViewPrivacy();
  void AcceptPrivacy();
  void AvatrSelect(int i);
  void SaveAvatr();
  void InfoSave();
  void RateNow();
  void RateLater();

 private:
  // The memory-only notice: owed from the start, and hidden (its time stopped) while a
  // full-screen ad covers the menu, so the player gets its whole time.
  bool memoryNoticeDue_ = false;
  std::string_view memoryNoticeText_ = kMemoryOnlyNotice;
  Ref<GameObject> memoryNotice_;
  void GarageEnter(bool writeStartPanel);
  void ShowUnlockedCars();
  void RefreshVehicleData();
  void BackSound();
  void ReshowCar();
  void Target(const Ref<Transform>& t);
  void ProfileAtStart();
  void RatingAtEnable();
  int StuntLevelCount() const;
  Task StatsDelayTask(float t);
  class Camera* MainCamera() const;
};

}  // namespace tv
