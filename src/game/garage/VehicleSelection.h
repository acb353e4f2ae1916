#pragma once
// The garage's car browser: shows the chosen car, fills the stats panel, unlocks a locked car for
// diamonds or by rewarded videos, and makes an unlocked car the player's car the moment it is
// shown. The car on show is `carindex` ("CurrentVehicleID"); the car driven is "PlayerVehicleID".
#include <memory>
#include <vector>

#include "game/data/GarageData.h"
#include "game/data/VehicleData.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv {

class VehicleDataManager;
class Garage_Customization;

class VehicleSelection : public Component {
 public:
  std::shared_ptr<VehicleData> vehicleData;  // record of the car on show
  std::shared_ptr<GarageData> garageData;    // taken when a car is spawned; not otherwise used
  std::vector<Ref<GameObject>> Vehicles;     // every car, by car index
  Ref<GameObject> CurrentActiveVehicle;
  Ref<Transform> SpawnPoint;  // not used
  Ref<Slider> Speed, Acceleration, Handling;
  Ref<Text> speedValue_Txt, AccelerationValue_Txt, HandlingValue_Txt;
  int tempacceleration = 0, temphandle = 0;  // not used
  Ref<Text> NameText, ClassText, StatusText;
  Ref<GameObject> PriceText, OwnedText;  // UI objects with a text
  Ref<GameObject> MoreInfo_Btn;
  Ref<GameObject> TuneButton;  // shown only for unlocked cars
  int carindex = 0;
  Ref<GameObject> buyBtn;
  Ref<GameObject> carrierbtn;
  bool IsUnlocked = false;
  int PreviousCarIndex = 0;
  bool CanShowStats = false;
  int adsToWatch = 0;
  int watchedAds = 0;  // memory only
  std::vector<int> rewardedCarsIndex;

  // Objects of the main menu this browser drives (the menu holds the same references).
  Ref<GameObject> rewardedCarBtn;
  Ref<Text> adsToWatchText;
  Ref<GameObject> BlackoutAnim, GarageCam, CarUnlockedCam, VehicleUnlockedPanel;

  inline static Ref<VehicleSelection> instance;

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  void SpawnVehicle();
  void StartFunctionCall();
  void SelectVehicle(int index);
  void ReadVehicleData();
  void UnlockVehicle();
  void WatchVideosToUnlockCar();
  void RewardedCar();
  void PlayUnlockVehicleAnimation();
  // The main menu's stats delay: bars to 0 and still, then growing again.
  void HideStats();
  void ShowStats() { CanShowStats = true; }
  // The upgrade screen hides the tune entry while it is open.
  void HideTuneButton();
  void ShowTuneButton();
  // A car is owned when its save file or the progress store says so; the one that lost it is
  // written again. Also the CARS count, from what is owned: the one place that counts the cars,
  // for the garage and for the menu when it opens.
  void ReconcileOwnership();

 private:
  void ShowClassStar(Garage_Customization& garage);
  // Shows Vehicles[index] (hiding the car shown before) and takes its manager's record.
  bool ShowModel(int index);
  VehicleDataManager* SavingManager();
  void SaveRecord();
  void KeepPlayersCarOwned();
  bool MarkOwned(int index, VehicleDataManager* manager, const std::shared_ptr<VehicleData>& record);
  void RewriteRecord(int index, VehicleDataManager* manager, const std::shared_ptr<VehicleData>& record);
};

}  // namespace tv
