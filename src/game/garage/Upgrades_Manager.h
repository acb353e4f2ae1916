#pragma once
#include <cstdint>
// The upgrade screen: speed, acceleration and handling of the car on show in five stages, each
// step bought for diamonds and adding 2 to the stat (speed also 2 km/h of top speed).
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "game/data/GarageLinks.h"
#include "game/data/VehicleData.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

class Upgrades_Manager : public UpgradesManagerLink {
 public:
  std::shared_ptr<VehicleData> vehicleData;  // record of the car on show, taken when the screen opens
  Ref<AudioSource> UpgradeSuccessAudio;
  // Diamond price of the step from stage s to s + 1 at index s - 1.
  std::vector<int> SpeedPrices, AccelerationPrices, HandlingPrices;
  Ref<GameObject> UpgradesMiddleScreen, UpgradeInfo_Bg;
  Ref<Image> Upgrades_iconHandler;
  Ref<Text> VehiclePrice_Text, UpgradesInfo_Text, UpgradingPrice, UpgradeBtninfo_Text;
  Ref<GameObject> UpgradedToMax, NotMaxedYet;
  Ref<Button> UpgradeVehicleBtn;
  Ref<Text> CurrentUpgradeStageValue_Text;
  std::string SpeedUpgrade_icon, AccelerationUpgrade_icon, HandlingUpgrade_icon;
  Ref<Button> SpeedUpgrade_Btn, AccelerationUpgrade_Btn, HandlingUpgrade_Btn;
  Ref<Text> SpeedUpgradedValue_Text, AccelerationUpgradedValue_Text, HandlingUpgradedValue_Text;
  // currentVehicleSpeedLevel, currentVehicleAccelerationLevel, currentVehicleHandlingLevel: see UpgradesManagerLink.
  glm::u8vec4 enabledClr{255, 255, 255, 255}, disabledClr{255, 255, 255, 0};
  int upgradeType = 0;  // 0 speed, 1 acceleration, 2 handling
  Ref<TweenAnimation> StageHeading;

  inline static Ref<Upgrades_Manager> instance;

  void OnEnable() override;
  void RegisterOperations() override;

  void ApplyOnScreenEnableSettings();
  void ApplyOnScreenDisableSettings();
  void SelectSpeedUpgrade();
  void SelectAccelerationUpgrade();
  void SelectHandlingUpgrade();
  void UpgradeVehicle_Btn();
  void UpdateUIAfterUpgradeSuccess();

  // The screen's texts for a stat at stage L.
  static std::string StageText(int level) { return fmt::format("0{}", level); }
  // Wide arithmetic: a saved level may be anything an int holds.
  static std::string BonusText(int level) { return fmt::format("{:+}", 2 * int64_t(level)); }
  static std::string NextStepText(int level) { return fmt::format("Upgrade to Stage {}", int64_t(level) + 1); }

 private:
  void ShowUpgradeSuccess();
  int noRecordLevel_ = 0;  // what a stat points at while no record is shown
  struct Stat {
    int* level;
    std::vector<int>* prices;
    const char* description;
    Ref<Button>* tab;
    std::string* icon;
    Ref<Text>* bonus;
  };
  Stat StatOf(int type);
  void Select(int type);
  void Tint(const Ref<Button>& tab, bool selected);
  // The price text of the step from `level`; "" (logged) when the prices stop short.
  std::string PriceText(const Stat& s, int level);
  Task ShowBonusLabelsLater();
  CoroutineHandle bonusLabels_;
};

}  // namespace tv
