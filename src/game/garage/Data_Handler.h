#pragma once
// The pending customisation choice and its prices, and the commits that charge cash, write the
// car's record and save it. Nothing is stored until a commit; a commit keeps the pending values.
#include <functional>
#include <memory>
#include <string>

#include "game/data/GarageLinks.h"
#include "game/data/VehicleData.h"
#include "platform/core/GameObject.h"

namespace tv {

class Data_Handler : public DataHandlerLink {
 public:
  std::shared_ptr<VehicleData> vehicleData;  // record being committed
  int RimIndex = 0, RimPaintIndex = 0, VinylsIndex = 0, TiresIndex = 0, SpoilersIndex = 0, SkoopersIndex = 0;
  // TireWidthIndex: see DataHandlerLink.
  std::string Color_Value;     // pending paint as a colour name ("Black" .. "Yellow")
  std::string RimColor_Value;  // not used
  int TotalPurchasingCost = 0; // not used
  // Pending prices in cash; the width price is added to both the rim and the tyre purchase.
  int WheelsPrice = 0, WheelsWidthPrice = 0, SpoilerPrice = 0, SkooperPrice = 0, PaintPrice = 0, TiresPrice = 0, VinylsPrice = 0;
  bool tireIsChanged = false;  // not used

  // Buttons of the main menu the commits hide and show.
  Ref<GameObject> SaveColorData_Btn, SaveVinylsData_Btn, SaveRimsData_Btn, SaveTiresData_Btn, SaveSpoilersData_Btn,
      SaveSkoopersData_Btn, RemoveSpoilersData_Btn, RemoveSkoopersData_Btn;
  Ref<GameObject> rewardedPaintBtn, rewardedVinylBtn, rewardedWheelsBtn, rewardedTyresBtn;

  inline static Ref<Data_Handler> instance;

  void OnEnable() override;
  void RegisterOperations() override;

  void SaveColorData();
  void SaveVinylsData();
  void SaveWheelsData();
  void SaveTiresData();
  void SaveSpoilersData();
  void SaveSkoopersData();
  void RemoveSpoilers();
  void RemoveSkoopers();
  void WatchVideoForBodyPaint();
  void WatchVideoForVinyl();
  void WatchVideoForRim();
  void WatchVideoForTyre();
  void RewardedPaint();
  void RewardedVinyl();
  void RewardedRims();
  void RewardedTyres();

  // The BodyColorValue of a paint name; false for a name outside the nine.
  static bool PaintFromName(const std::string& name, BodyColorValue& out);

 private:
  // The commit-for-cash steps: refuse below the price (refusal sound, nothing changed), else
  // write the record, store the balance, save. False when refused or there is no record.
  bool Commit(int price, const std::function<void(VehicleData&)>& write);
  void WritePaint(VehicleData& d);
  void WriteVinyl(VehicleData& d);
  void WriteWheels(VehicleData& d);
  void WriteTires(VehicleData& d);
  void WriteSpoiler(VehicleData& d);
  void WriteSkooper(VehicleData& d);
  // The rewarded form: no balance check, nothing charged; writes, hides, saves.
  void Reward(void (Data_Handler::*write)(VehicleData&), const Ref<GameObject>& commitBtn, const Ref<GameObject>& videoBtn);
  void RequestVideo(void (Data_Handler::*reward)());
  void Save();
};

}  // namespace tv
