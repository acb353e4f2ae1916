/*
 * Turns the choices left pending by the grid items and the width slider into changes of the
 * current car's record. The paid route goes through Commit, which has Spend take the cash; the
 * reward route goes through RequestVideo and Reward and charges nothing. Both routes share the
 * same Write methods, so a bought and a rewarded item change the record alike. Indexes and prices
 * are read when a save or reward runs, so the pickers must have set them before that.
 */
#include "game/garage/Data_Handler.h"

#include "game/ads/AdsManager.h"
#include "game/data/Economy.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "platform/core/Engine.h"

namespace tv {

using namespace garage;

void Data_Handler::RegisterOperations() {
  Field("RimIndex", &Data_Handler::RimIndex);
  Field("RimPaintIndex", &Data_Handler::RimPaintIndex);
  Field("VinylsIndex", &Data_Handler::VinylsIndex);
  Field("TiresIndex", &Data_Handler::TiresIndex);
  Field("SpoilersIndex", &Data_Handler::SpoilersIndex);
  Field("SkoopersIndex", &Data_Handler::SkoopersIndex);
  Field("Color_Value", &Data_Handler::Color_Value);
  Field("RimColor_Value", &Data_Handler::RimColor_Value);
  Field("TotalPurchasingCost", &Data_Handler::TotalPurchasingCost);
  Field("WheelsPrice", &Data_Handler::WheelsPrice);
  Field("WheelsWidthPrice", &Data_Handler::WheelsWidthPrice);
  Field("SpoilerPrice", &Data_Handler::SpoilerPrice);
  Field("SkooperPrice", &Data_Handler::SkooperPrice);
  Field("PaintPrice", &Data_Handler::PaintPrice);
  Field("TiresPrice", &Data_Handler::TiresPrice);
  Field("VinylsPrice", &Data_Handler::VinylsPrice);
  Field("tireIsChanged", &Data_Handler::tireIsChanged);
  Field("SaveColorData_Btn", &Data_Handler::SaveColorData_Btn);
  Field("SaveVinylsData_Btn", &Data_Handler::SaveVinylsData_Btn);
  Field("SaveRimsData_Btn", &Data_Handler::SaveRimsData_Btn);
  Field("SaveTiresData_Btn", &Data_Handler::SaveTiresData_Btn);
  Field("SaveSpoilersData_Btn", &Data_Handler::SaveSpoilersData_Btn);
  Field("SaveSkoopersData_Btn", &Data_Handler::SaveSkoopersData_Btn);
  Field("RemoveSpoilersData_Btn", &Data_Handler::RemoveSpoilersData_Btn);
  Field("RemoveSkoopersData_Btn", &Data_Handler::RemoveSkoopersData_Btn);
  Field("rewardedPaintBtn", &Data_Handler::rewardedPaintBtn);
  Field("rewardedVinylBtn", &Data_Handler::rewardedVinylBtn);
  Field("rewardedWheelsBtn", &Data_Handler::rewardedWheelsBtn);
  Field("rewardedTyresBtn", &Data_Handler::rewardedTyresBtn);
  Op("SaveColorData", &Data_Handler::SaveColorData);
  Op("SaveVinylsData", &Data_Handler::SaveVinylsData);
  Op("SaveWheelsData", &Data_Handler::SaveWheelsData);
  Op("SaveTiresData", &Data_Handler::SaveTiresData);
  Op("SaveSpoilersData", &Data_Handler::SaveSpoilersData);
  Op("SaveSkoopersData", &Data_Handler::SaveSkoopersData);
  Op("RemoveSpoilers", &Data_Handler::RemoveSpoilers);
  Op("RemoveSkoopers", &Data_Handler::RemoveSkoopers);
  Op("WatchVideoForBodyPaint", &Data_Handler::WatchVideoForBodyPaint);
  Op("WatchVideoForVinyl", &Data_Handler::WatchVideoForVinyl);
  Op("WatchVideoForRim", &Data_Handler::WatchVideoForRim);
  Op("WatchVideoForTyre", &Data_Handler::WatchVideoForTyre);
  Op("RewardedPaint", &Data_Handler::RewardedPaint);
  Op("RewardedVinyl", &Data_Handler::RewardedVinyl);
  Op("RewardedRims", &Data_Handler::RewardedRims);
  Op("RewardedTyres", &Data_Handler::RewardedTyres);
}

// The grid items and the width slider reach the pending values through this instance, and each of
// them checks it for null first.
void Data_Handler::OnEnable() {
  SetInstance(instance);
  Register();
}

// The match is exact, including case. The position in the list becomes the enum value, so the list
// must keep the order of BodyColorValue: "Gold" is at position 3 and gives BodyColorValue(3). On a
// miss, out is left untouched, so callers must test the result before reading it.
bool Data_Handler::PaintFromName(const std::string& name, BodyColorValue& out) {
  static const char* const names[] = {"Black", "White", "Gray", "Gold", "Green", "Red", "Orange", "Blue", "Yellow"};
  for (int i = 0; i < 9; ++i)
    if (name == names[i]) {
      out = BodyColorValue(i);
      return true;
    }
  return false;
}

// Used by the removals and the rewards, which move no cash. Purchases do not call it: they hand
// PrepareSave to Spend so that payment and saving are handled together.
void Data_Handler::Save() {
  if (VehicleDataManager* manager = VehicleDataManager::instance.get()) manager->SaveVehicleData();
}

// Runs one purchase: write holds the record change, and Spend gets it along with the steps to undo
// and save it. Returns false when there is no record, no car model, or Spend reports no purchase.
// The record and the model are both checked before any cash is involved.
bool Data_Handler::Commit(int price, const std::function<void(VehicleData&)>& write) {
  Store& store = ProgressStore(engine());
  vehicleData = CurrentRecord();
  if (!vehicleData) {
    log().Warning("Data_Handler: no car on show; nothing bought");
    return false;
  }
  // A second shared pointer to the same record, so the callbacks keep working on this one even if
  // the vehicleData member is reassigned.
  auto record = vehicleData;
  VehicleDataManager* manager = VehicleDataManager::instance.get();
  if (!manager) {
    log().Warning("Data_Handler: no car model on show; nothing bought");
    return false;
  }
  // A full copy taken before the write, so revert puts back every field whichever Write method
  // ran.
  const VehicleData before = *record;
  Purchase purchase;
  // The callbacks capture locals of this function by reference, so they must not be kept or called
  // after Commit returns.
  purchase.commit = [&] { write(*record); };
  purchase.revert = [&] { *record = before; };
  purchase.save = [&] { return manager->PrepareSave(); };
  purchase.saved = [&] { manager->PlaySaveSound(); };
  bool bought = Spend(store, keys::TotalCash, price, purchase, log(), manager->FileLayer());
  if (!bought) {
    // The two early returns above log a warning instead of playing this sound.
    if (Garage_Customization* garage = Garage_Customization::instance.get())
      PlaySound(garage->NotEnoughCashAudio);
  }
  return bought;
}

void Data_Handler::WritePaint(VehicleData& d) {
  // A name outside the nine leaves the paint as it was; the purchase still goes through.
  BodyColorValue paint;
  if (PaintFromName(Color_Value, paint)) d.BodyColor = paint;
  else log().Warningf("Data_Handler: '{}' is not a paint name; the paint stays", Color_Value);
  // Paint and vinyl exclude each other: this clears the flag that WriteVinyl sets.
  // SavedVinyl_index stays, so code reading it must check the flag too.
  d.vinylIsApplied = false;
}
void Data_Handler::WriteVinyl(VehicleData& d) {
  d.vinylIsApplied = true;
  d.SavedVinyl_index = VinylsIndex;
}
// Rim, rim colour and width are saved as one set, so buying a rim also stores the pending colour
// and width.
void Data_Handler::WriteWheels(VehicleData& d) {
  d.SavedRim_index = RimIndex;
  d.SavedRimColor_index = RimPaintIndex;
  d.SavedTireWidth_index = TireWidthIndex;
}
// The width is written here as well as in WriteWheels, so either purchase stores the pending
// width.
void Data_Handler::WriteTires(VehicleData& d) {
  d.SavedTire_index = TiresIndex;
  d.SavedTireWidth_index = TireWidthIndex;
}
void Data_Handler::WriteSpoiler(VehicleData& d) {
  d.SpoilerIsApplied = true;
  d.SavedSpoiler_index = SpoilersIndex;
}
void Data_Handler::WriteSkooper(VehicleData& d) {
  d.SkooperIsApplied = true;
  d.SavedSkooper_index = SkoopersIndex;
}

// Each commit writes the record and hides its buttons before the balance is stored and the
// record saved.
void Data_Handler::SaveColorData() {
  // The price is read now, while the lambda reads the pending paint name only when Spend runs it.
  Commit(PaintPrice, [this](VehicleData& d) {
    WritePaint(d);
    Hide(SaveColorData_Btn);
  });
}
void Data_Handler::SaveVinylsData() {
  Commit(VinylsPrice, [this](VehicleData& d) {
    WriteVinyl(d);
    Hide(SaveVinylsData_Btn);
  });
}
void Data_Handler::SaveWheelsData() {
  // Rim price plus width price: a 1000 rim with a 200 width costs 1200, and a rim already saved
  // leaves just the 200.
  Commit(WheelsPrice + WheelsWidthPrice, [this](VehicleData& d) {
    WriteWheels(d);
    Hide(SaveRimsData_Btn);
  });
}
void Data_Handler::SaveTiresData() {
  Commit(TiresPrice + WheelsWidthPrice, [this](VehicleData& d) {
    WriteTires(d);
    Hide(SaveTiresData_Btn);
  });
}
// Besides hiding its own button, this shows the remove button, since there is now an applied
// spoiler to take off.
void Data_Handler::SaveSpoilersData() {
  Commit(SpoilerPrice, [this](VehicleData& d) {
    WriteSpoiler(d);
    Hide(SaveSpoilersData_Btn);
    Show(RemoveSpoilersData_Btn);
  });
}
void Data_Handler::SaveSkoopersData() {
  Commit(SkooperPrice, [this](VehicleData& d) {
    WriteSkooper(d);
    Hide(SaveSkoopersData_Btn);
    Show(RemoveSkoopersData_Btn);
  });
}

// Takes the spoiler off without moving any cash. All models in the list are hidden, so a previewed
// one goes as well as the saved one. Only the flag is cleared; SavedSpoiler_index keeps its value.
void Data_Handler::RemoveSpoilers() {
  vehicleData = CurrentRecord();
  VehicleDataManager* manager = VehicleDataManager::instance.get();
  if (!vehicleData || !manager) return;
  if (VehicleCustomization* parts = manager->vehicleCustomization.get())
    for (auto& s : parts->Spoilers) Hide(s);
  vehicleData->SpoilerIsApplied = false;
  Hide(RemoveSpoilersData_Btn);
  Save();
}

void Data_Handler::RemoveSkoopers() {
  vehicleData = CurrentRecord();
  VehicleDataManager* manager = VehicleDataManager::instance.get();
  // Both are needed: the record to clear the flag, and the manager for the models and the save.
  // Without a parts list the flag is still cleared and saved.
  if (!vehicleData || !manager) return;
  if (VehicleCustomization* parts = manager->vehicleCustomization.get())
    for (auto& s : parts->Skoopers) Hide(s);
  vehicleData->SkooperIsApplied = false;
  Hide(RemoveSkoopersData_Btn);
  Save();
}

// The free counterpart of Commit: it applies one Write method to the current record, hides both
// the save and the video button, and saves. Without a record it returns with the buttons
// unchanged.
void Data_Handler::Reward(void (Data_Handler::*write)(VehicleData&), const Ref<GameObject>& commitBtn,
                          const Ref<GameObject>& videoBtn) {
  vehicleData = CurrentRecord();
  if (!vehicleData) return;
  (this->*write)(*vehicleData);
  Hide(commitBtn);
  Hide(videoBtn);
  Save();
}

void Data_Handler::RewardedPaint() {
  log().Info("reward given");
  Reward(&Data_Handler::WritePaint, SaveColorData_Btn, rewardedPaintBtn);
}
void Data_Handler::RewardedVinyl() { Reward(&Data_Handler::WriteVinyl, SaveVinylsData_Btn, rewardedVinylBtn); }
void Data_Handler::RewardedRims() { Reward(&Data_Handler::WriteWheels, SaveRimsData_Btn, rewardedWheelsBtn); }
void Data_Handler::RewardedTyres() { Reward(&Data_Handler::WriteTires, SaveTiresData_Btn, rewardedTyresBtn); }

// Asks for a rewarded ad and passes the matching reward method as its callback. Without an ads
// manager nothing happens and no reward is given.
void Data_Handler::RequestVideo(void (Data_Handler::*reward)()) {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return;
  // The callback may run later, so it holds a Ref rather than a bare this and checks it again
  // before calling the reward.
  Ref<Data_Handler> self(this);
  ads->_ShowRewardedAd([self, reward] {
    if (Data_Handler* h = self.get()) (h->*reward)();
  });
}

void Data_Handler::WatchVideoForBodyPaint() { RequestVideo(&Data_Handler::RewardedPaint); }
void Data_Handler::WatchVideoForVinyl() { RequestVideo(&Data_Handler::RewardedVinyl); }
void Data_Handler::WatchVideoForRim() { RequestVideo(&Data_Handler::RewardedRims); }
void Data_Handler::WatchVideoForTyre() { RequestVideo(&Data_Handler::RewardedTyres); }

}  // namespace tv
