/*
 * Runs the car browser around three values that must agree: carindex, the active model and its
 * record in vehicleData. At start SpawnVehicle shows the player's car, settles who owns what and
 * fills the panel as owned. Browsing goes from SelectVehicle through ShowModel to ReadVehicleData,
 * which chooses the locked or the owned layout. Diamonds and videos are two ways to the same end:
 * record and progress store are marked, the unlock view opens and the panel is read again. OnFrame
 * separately eases the stat bars toward the current record.
 */
#include "game/garage/VehicleSelection.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "game/ads/AdsManager.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Economy.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/ui/Image.h"

namespace tv {

using namespace garage;

// vehicleData and garageData are not registered; ShowModel and SpawnVehicle fill them at run time.
void VehicleSelection::RegisterOperations() {
  Field("Vehicles", &VehicleSelection::Vehicles);
  Field("CurrentActiveVehicle", &VehicleSelection::CurrentActiveVehicle);
  Field("SpawnPoint", &VehicleSelection::SpawnPoint);
  Field("Speed", &VehicleSelection::Speed);
  Field("Acceleration", &VehicleSelection::Acceleration);
  Field("Handling", &VehicleSelection::Handling);
  Field("speedValue_Txt", &VehicleSelection::speedValue_Txt);
  Field("AccelerationValue_Txt", &VehicleSelection::AccelerationValue_Txt);
  Field("HandlingValue_Txt", &VehicleSelection::HandlingValue_Txt);
  Field("tempacceleration", &VehicleSelection::tempacceleration);
  Field("temphandle", &VehicleSelection::temphandle);
  Field("NameText", &VehicleSelection::NameText);
  Field("ClassText", &VehicleSelection::ClassText);
  Field("StatusText", &VehicleSelection::StatusText);
  Field("PriceText", &VehicleSelection::PriceText);
  Field("OwnedText", &VehicleSelection::OwnedText);
  Field("MoreInfo_Btn", &VehicleSelection::MoreInfo_Btn);
  Field("TuneButton", &VehicleSelection::TuneButton);
  Field("carindex", &VehicleSelection::carindex);
  Field("buyBtn", &VehicleSelection::buyBtn);
  Field("carrierbtn", &VehicleSelection::carrierbtn);
  Field("IsUnlocked", &VehicleSelection::IsUnlocked);
  Field("PreviousCarIndex", &VehicleSelection::PreviousCarIndex);
  Field("CanShowStats", &VehicleSelection::CanShowStats);
  Field("adsToWatch", &VehicleSelection::adsToWatch);
  Field("watchedAds", &VehicleSelection::watchedAds);
  Field("rewardedCarsIndex", &VehicleSelection::rewardedCarsIndex);
  Field("rewardedCarBtn", &VehicleSelection::rewardedCarBtn);
  Field("adsToWatchText", &VehicleSelection::adsToWatchText);
  Field("BlackoutAnim", &VehicleSelection::BlackoutAnim);
  Field("GarageCam", &VehicleSelection::GarageCam);
  Field("CarUnlockedCam", &VehicleSelection::CarUnlockedCam);
  Field("VehicleUnlockedPanel", &VehicleSelection::VehicleUnlockedPanel);
  Op("SpawnVehicle", &VehicleSelection::SpawnVehicle);
  Op("StartFunctionCall", &VehicleSelection::StartFunctionCall);
  Op("SelectVehicle", &VehicleSelection::SelectVehicle);
  Op("ReadVehicleData", &VehicleSelection::ReadVehicleData);
  Op("UnlockVehicle", &VehicleSelection::UnlockVehicle);
  Op("WatchVideosToUnlockCar", &VehicleSelection::WatchVideosToUnlockCar);
  Op("RewardedCar", &VehicleSelection::RewardedCar);
  Op("PlayUnlockVehicleAnimation", &VehicleSelection::PlayUnlockVehicleAnimation);
  Op("HideStats", &VehicleSelection::HideStats);
  Op("ShowStats", &VehicleSelection::ShowStats);
  Op("HideTuneButton", &VehicleSelection::HideTuneButton);
  Op("ShowTuneButton", &VehicleSelection::ShowTuneButton);
}

// OnFrame returns early while CanShowStats is false, which is what keeps the bars at 0 until
// ShowStats.
void VehicleSelection::HideStats() {
  CanShowStats = false;
  for (Slider* bar : {Speed.get(), Acceleration.get(), Handling.get()})
    if (bar) bar->SetValue(0);
}

void VehicleSelection::HideTuneButton() { Hide(TuneButton); }
void VehicleSelection::ShowTuneButton() { Show(TuneButton); }

void VehicleSelection::OnEnable() {
  SetInstance(instance);
  engine().time().SetTimeScale(1);
}

void VehicleSelection::OnStart() {
  Store& store = ProgressStore(engine());
  // Copied unchecked; SpawnVehicle tests the ID and writes CurrentVehicleID again, as 0 if no
  // model matches.
  keys::Set(store, keys::CurrentVehicleID, keys::Get(store, keys::PlayerVehicleID));
  SpawnVehicle();
}

// Makes Vehicles[index] the active model and vehicleData its record. False means either that the
// slot has no model, and nothing was changed, or that no record was found although the model is
// already on; callers then stop before filling the panel.
bool VehicleSelection::ShowModel(int index) {
  if (index < 0 || index >= int(Vehicles.size()) || !Vehicles[index]) {
    log().Warningf("VehicleSelection: car {} is not among the {} cars of the garage", index, Vehicles.size());
    return false;
  }
  // A model that is already the one on show is not switched off here, so selecting it again does
  // not make it blink.
  if (GameObject* shown = CurrentActiveVehicle.get(); shown && shown != Vehicles[index].get()) shown->SetActive(false);
  Vehicles[index]->SetActive(true);  // its manager becomes current and re-applies the saved record
  CurrentActiveVehicle = Vehicles[index];
  if (VehicleSceneManager* scene = VehicleSceneManager::instance.get())
    if (auto* controller = CurrentActiveVehicle->GetComponent<VehicleController>()) scene->RegisterPlayerVehicle(controller);
  VehicleDataManager* manager = CurrentActiveVehicle->GetComponent<VehicleDataManager>();
  // The model's own manager is preferred. CurrentRecord() only serves a model without one, and
  // UnlockVehicle refuses to sell when the saving manager holds a different record.
  vehicleData = manager ? manager->data : CurrentRecord();
  return vehicleData != nullptr;
}

// Returns the garage to the player's car, dropping whatever was being browsed. It can run again
// after the start, so it must not assume that no model is active.
void VehicleSelection::SpawnVehicle() {
  Store& store = ProgressStore(engine());
  // Switched off even if it is the player's car, so that SetActive(true) in ShowModel enables it
  // afresh and its manager applies the record again.
  if (GameObject* shown = CurrentActiveVehicle.get()) shown->SetActive(false);
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) garageData = handler->garageData;
  int player = keys::Get(store, keys::PlayerVehicleID);
  if (player < 0 || player >= int(Vehicles.size()) || !Vehicles[player]) {
    log().Warningf("VehicleSelection: PlayerVehicleID {} is not a car of the garage; showing car 0", player);
    player = 0;
  }
  // The player's car is the car on show again, so the paint appliers (which read
  // "CurrentVehicleID") dress this car and not the one browsed last.
  keys::Set(store, keys::CurrentVehicleID, player);
  if (!ShowModel(player)) return;
  // Must be set before the next two calls: KeepPlayersCarOwned tests it for the starter car, and
  // ReconcileOwnership uses it to leave the shown car's record alone instead of reading its file.
  carindex = player;
  KeepPlayersCarOwned();
  ReconcileOwnership();
  StartFunctionCall();
}

// Saves a repaired record through the manager that holds it. If the manager holds another record
// the call does nothing, because PrepareSave takes no record and would not be saving this one.
void VehicleSelection::RewriteRecord(int index, VehicleDataManager* manager, const std::shared_ptr<VehicleData>& record) {
  if (!manager || manager->data != record) return;
  auto save = manager->PrepareSave();
  if (!save) return;
  // A failed write is only logged; the repair stays in memory for this session.
  if (IoStatus s = WriteFileAtomic(save.Value().file, save.Value().bytes, manager->FileLayer()); !s)
    log().Errorf("VehicleSelection: the repaired record of car {} was not saved: {}", index, s.Error());
}

// True when car `index` is owned, by its record (as loaded from its save file) or by the store.
bool VehicleSelection::MarkOwned(int index, VehicleDataManager* manager, const std::shared_ptr<VehicleData>& record) {
  Store& store = ProgressStore(engine());
  if (index == 0) return true;  // the starter car is always owned
  // The store flag counts as owned only when it is exactly 1.
  bool inStore = keys::Get(store, keys::VehicleOwned, index) == 1;
  bool inRecord = record && record->isUnlocked;
  // Ownership is the OR of both sources, and the one that lacks it is brought into line; neither
  // is ever cleared here. Store 0 with an unlocked record sets the store to 1, while store 1 with
  // a locked record unlocks the record and rewrites its file. With no record at all, the store
  // decides alone.
  if (inRecord && !inStore) {
    log().Warningf("VehicleSelection: car {} is owned by its save file but not in the progress store; marked there again",
                   index);
    keys::Set(store, keys::VehicleOwned, index, 1);
  } else if (inStore && !inRecord && record) {
    log().Warningf("VehicleSelection: car {} is owned in the progress store but locked in its record (its save file was lost); it stays owned",
                   index);
    record->isUnlocked = true;
    RewriteRecord(index, manager, record);
  }
  return inStore || inRecord;
}

// Walks every slot, repairing ownership through MarkOwned as it counts, then corrects the stored
// total in either direction: 3 cars owned against a stored 2 or 5 both end as 3.
void VehicleSelection::ReconcileOwnership() {
  DataFolder* folder = engine().Get<DataFolder>();
  Data_Info_Handler* handler = Data_Info_Handler::instance.get();
  int owned = 0;
  for (int i = 0; i < int(Vehicles.size()); ++i) {
    VehicleDataManager* manager = Vehicles[i] ? Vehicles[i]->GetComponent<VehicleDataManager>() : nullptr;
    std::shared_ptr<VehicleData> record = manager ? manager->data : nullptr;
    // A car not shown yet may not have read its save file: its ownership is read from it here
    // (the rest of the record is read when the car is shown).
    if (record && i != carindex && !record->isUnlocked && !Vehicles[i]->activeSelf() && folder && handler) {
      if (auto paths = MakeSaveFilePaths(folder->root, handler->PathName, record->recordName)) {
        // The file is loaded into a copy so that only isUnlocked is carried over; a file that is
        // absent or does not load leaves the record as it was.
        VehicleData saved = *record;
        std::error_code ec;
        // With the error code argument a file system error does not throw; it counts as the file
        // not existing.
        if (std::filesystem::exists(paths.Value().file, ec) &&
            LoadVehicleSaveFile(paths.Value().file, saved, log()) == LoadResult::Loaded)
          record->isUnlocked = saved.isUnlocked;
      }
    }
    if (MarkOwned(i, manager, record)) ++owned;
  }
  Store& store = ProgressStore(engine());
  // Car 0 always counts as owned, so owned is 0 only when Vehicles is empty; the stored total is
  // then left alone.
  if (owned > 0 && keys::Get(store, keys::TotalUnlockedCars) != owned) {
    log().Warningf("VehicleSelection: {} cars are owned but the count said {}; counting what is owned", owned,
                   keys::Get(store, keys::TotalUnlockedCars));
    keys::Set(store, keys::TotalUnlockedCars, owned);
  }
  // The menu's CARS label, when the garage sits in the menu (it read the count before this).
  if (world().FindComponentByClass("Manu_Handler")) CallOn("Manu_Handler", "ShowUnlockedCars");
}

// Only an owned car becomes the player's car, so a player's car whose record says locked lost its
// save file (damaged and moved aside, or deleted): it stays owned, and its save file is written
// again so that browsing away and back does not offer it for sale.
void VehicleSelection::KeepPlayersCarOwned() {
  // Car 0 is exempt because MarkOwned treats it as owned whatever its record says.
  if (carindex == 0 || !vehicleData || vehicleData->isUnlocked) return;
  log().Warningf("VehicleSelection: the player's car {} is locked in its record (its save file was lost); it stays owned",
                 carindex);
  // ReconcileOwnership runs next in SpawnVehicle and, seeing this flag, also marks the store if
  // the car is missing there.
  vehicleData->isUnlocked = true;
  RewriteRecord(carindex, SavingManager(), vehicleData);
}

// The class star of the car on show; any other class value leaves it unchanged.
void VehicleSelection::ShowClassStar(Garage_Customization& garage) {
  // Class A gives index 2, B 1 and C 0. With only two sprites in Stars, B and C still get theirs
  // and A changes nothing. vehicleData must not be null here; both callers check it first.
  int star = vehicleData->Class == VehicleClass::A ? 2 : vehicleData->Class == VehicleClass::B ? 1
           : vehicleData->Class == VehicleClass::C ? 0 : -1;
  if (garage.StarIcon && star >= 0 && star < int(garage.Stars.size())) garage.StarIcon->sprite = garage.Stars[star];
}

// Fills the panel with the owned layout without testing ownership, which SpawnVehicle has settled
// just before. Unlike ReadVehicleData it writes nothing to the store.
void VehicleSelection::StartFunctionCall() {
  if (!vehicleData) return;
  SetText(NameText, vehicleData->VehicleName);
  // The player's car shows its class star from the start, not only once another car was picked.
  if (Garage_Customization* garage = Garage_Customization::instance.get()) ShowClassStar(*garage);
  IsUnlocked = true;
  Hide(PriceText);
  SetTextOn(OwnedText, "Owned");
  Show(OwnedText);
  Hide(buyBtn);
  Show(carrierbtn);
  Hide(rewardedCarBtn);
  SetText(StatusText, "Status: Unlocked");
  SetText(ClassText, "Type: Class " + std::string(VehicleClassName(vehicleData->Class)));
  // The player's car is owned: its tuning entry comes back after a locked car was browsed.
  Show(TuneButton);
}

void VehicleSelection::SelectVehicle(int index) {
  // Video progress counts for one selection only. The reset comes before the checks, so picking
  // the car already on show also starts again from 0.
  watchedAds = 0;
  if (index == carindex) return;
  if (index < 0 || index >= int(Vehicles.size()) || !Vehicles[index]) {
    log().Warningf("VehicleSelection: car {} is not among the {} cars of the garage", index, Vehicles.size());
    return;
  }
  Show(BlackoutAnim);
  // Stored before ShowModel enables the model, so that code reading the ID as the car comes up
  // finds the new car and not the previous one.
  keys::Set(ProgressStore(engine()), keys::CurrentVehicleID, index);
  PreviousCarIndex = carindex;
  carindex = index;
  if (PreviousCarIndex >= 0 && PreviousCarIndex < int(Vehicles.size())) Hide(Vehicles[PreviousCarIndex]);
  if (!ShowModel(index)) return;
  ReadVehicleData();
}

// More than a redraw: MarkOwned may repair the store or the save file, and the owned branch
// changes PlayerVehicleID, so calling this can change saved progress.
void VehicleSelection::ReadVehicleData() {
  if (!vehicleData) return;
  Store& store = ProgressStore(engine());
  IsUnlocked = MarkOwned(carindex, SavingManager(), vehicleData);
  if (!IsUnlocked) {
    SetTextOn(PriceText, "Price: " + std::to_string(vehicleData->price));
    Show(PriceText);
    Hide(OwnedText);
    Show(buyBtn);
    Hide(carrierbtn);
    SetText(StatusText, "Status: Locked");
    Hide(TuneButton);
    adsToWatch = carindex;  // car n needs n videos
    // The loop must stop at the match, since a later entry would hide the button again. With
    // entries 3 and 5 and car 5 just selected, 3 hides the button, then 5 shows it with the label
    // 0/5.
    for (int entry : rewardedCarsIndex) {
      if (entry == carindex) {
        Show(rewardedCarBtn);
        SetText(adsToWatchText, fmt::format("{0}/{1}", watchedAds, adsToWatch));
        break;
      }
      Hide(rewardedCarBtn);
    }
  } else {
    Hide(rewardedCarBtn);
    Hide(PriceText);
    SetTextOn(OwnedText, "Owned");
    Show(OwnedText);
    Hide(buyBtn);
    Show(carrierbtn);
    SetText(StatusText, "Status: Unlocked");
    Show(TuneButton);
    if (GameObject* tune = TuneButton.get())
      for (TweenAnimation* t : TweenAnimation::CollectUnder(*tune, false)) t->Restart();
    keys::Set(store, keys::PlayerVehicleID, carindex);
  }
  SetText(NameText, vehicleData->VehicleName);
  if (Garage_Customization* garage = Garage_Customization::instance.get()) {
    int current = keys::Get(store, keys::CurrentVehicleID);
    Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
    if (garage->VehicleIcon && container && current >= 0 && current < int(container->vehicle.size()))
      garage->VehicleIcon->sprite = container->vehicle[current].icon_PNG;
    ShowClassStar(*garage);
  }
  SetText(ClassText, "Type: Class " + std::string(VehicleClassName(vehicleData->Class)));
}

// Moves each bar by a fraction of its remaining gap, so it starts fast and slows near the target.
// A bar without a slider is skipped along with its label.
void VehicleSelection::OnFrame() {
  if (!CanShowStats || !vehicleData) return;
  // At 0.02 seconds a frame k is 0.06, so a bar at 0 with target 80 is set to 4.8 and its label
  // reads 4%. The upper clamp stops a frame longer than a third of a second from overshooting.
  float k = std::clamp(3 * time().deltaTime(), 0.0f, 1.0f);
  auto step = [k](const Ref<Slider>& bar, const Ref<Text>& label, float target) {
    Slider* s = bar.get();
    if (!s) return;
    s->SetValue(s->value() + (target - s->value()) * k);
    SetText(label, std::to_string(int(std::trunc(s->value()))) + "%");
  };
  step(Speed, speedValue_Txt, vehicleData->SpeedValue);
  step(Acceleration, AccelerationValue_Txt, vehicleData->AccelerationValue);
  step(Handling, HandlingValue_Txt, vehicleData->HandlingValue);
}

// Gives the manager of the model on show, or else the current global one. The result can be null
// or hold another car's record, so callers must check before saving through it.
VehicleDataManager* VehicleSelection::SavingManager() {
  if (GameObject* shown = CurrentActiveVehicle.get())
    if (auto* manager = shown->GetComponent<VehicleDataManager>()) return manager;
  return VehicleDataManager::instance.get();
}

void VehicleSelection::SaveRecord() {
  if (VehicleDataManager* manager = SavingManager()) manager->SaveVehicleData();
}

// Buys the car on show with diamonds. Nothing is written to the progress store here unless Spend
// reports success, and a refusal leaves the panel as it is.
void VehicleSelection::UnlockVehicle() {
  Store& store = ProgressStore(engine());
  if (!vehicleData) return;
  // A second owner of the record: the callbacks below keep working on the same car even if
  // vehicleData is replaced meanwhile.
  auto record = vehicleData;
  if (carindex == 0 || record->isUnlocked) return;  // owned already: nothing to charge
  VehicleDataManager* manager = SavingManager();
  if (!manager || manager->data != record) {
    // The charge must land in the save file of the record it changes.
    log().Warning("VehicleSelection: the car on show has no model of its own; nothing bought");
    return;
  }
  // The callbacks capture locals by reference, so they must not be kept or called after this
  // method returns.
  Purchase purchase;
  purchase.commit = [&] { record->isUnlocked = true; };
  purchase.revert = [&] { record->isUnlocked = false; };
  purchase.save = [&] { return manager->PrepareSave(); };
  purchase.saved = [&] { manager->PlaySaveSound(); };
  bool bought = Spend(store, keys::TotalDiamond, record->price, purchase, log(), manager->FileLayer());
  if (bought) {
    // Stored once the car is paid and saved: the player never drives a car the files do not own.
    keys::Set(store, keys::VehicleOwned, carindex, 1);
    keys::Set(store, keys::PlayerVehicleID, carindex);
    keys::Set(store, keys::TotalUnlockedCars, SaturatingAdd(keys::Get(store, keys::TotalUnlockedCars), 1));
  }
  if (!bought) {
    log().Infof("VehicleSelection: {} costs {} diamonds; not bought", record->VehicleName, record->price);
    return;
  }
  PlayUnlockVehicleAnimation();
  // Comes after the store writes, so MarkOwned finds record and store in agreement and the owned
  // layout is drawn without a repair.
  ReadVehicleData();
}

void VehicleSelection::WatchVideosToUnlockCar() {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return;
  // The callback runs once the ad system calls it, by which time this component may be gone; it
  // goes through the Ref, and a null one drops the call.
  Ref<VehicleSelection> self(this);
  ads->_ShowRewardedAd([self] {
    if (VehicleSelection* s = self.get()) s->RewardedCar();
  });
}

// Counts one video for the car on show and unlocks it when adsToWatch, set by ReadVehicleData for
// a locked car, is reached. For car 2 the first call shows 1/2 and returns; the second shows 2/2
// and goes on to unlock.
void VehicleSelection::RewardedCar() {
  ++watchedAds;
  SetText(adsToWatchText, fmt::format("{0}/{1}", watchedAds, adsToWatch));
  if (watchedAds < adsToWatch || !vehicleData) return;
  Store& store = ProgressStore(engine());
  // Set before SaveRecord below, so that the save is made with the car already unlocked.
  vehicleData->isUnlocked = true;
  keys::Set(store, keys::VehicleOwned, carindex, 1);
  keys::Set(store, keys::PlayerVehicleID, carindex);
  keys::Set(store, keys::TotalUnlockedCars, keys::Get(store, keys::TotalUnlockedCars) + 1);
  Hide(rewardedCarBtn);
  SaveRecord();
  PlayUnlockVehicleAnimation();
  ReadVehicleData();
}

void VehicleSelection::PlayUnlockVehicleAnimation() {
  // The inspection view belongs to the main menu, a layer above the garage: reached by name.
  CallOn("Manu_Handler", "InspectVehicle_Btn");
  // This class does not switch the cameras back or close the panel; whatever ends the unlock view
  // has to do both.
  Hide(GarageCam);
  Show(CarUnlockedCam);
  Show(VehicleUnlockedPanel);
}

}  // namespace tv
