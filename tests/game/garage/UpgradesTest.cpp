/*
 * Drives the garage's upgrade screen through simulated clicks and direct handler calls, then
 * checks the texts, the button states, the live records, the stored diamonds and the saved copy.
 * One stat tab is selected at a time, and a purchase acts on that stat alone. The tests write
 * levels straight into a record, so the screen has to be enabled or a tab selected afterwards
 * before it shows them.
 */
#include "game/garage/Upgrades_Manager.h"

#include <limits>

#include "GarageSceneFixture.h"

namespace tv::test {
namespace {

using Upgrades = GarageScene;

TEST_F(Upgrades, FourStepsTakeAStatFromStage1To5ForExactlyTheirPrices) {
  upgrades->ApplyOnScreenEnableSettings();
  EXPECT_EQ(TextOf("CurrentUpgradeStageValue_Text"), "01");
  EXPECT_EQ(TextOf("UpgradesInfo_Text"), "Upgrade the Engine Power and Speed by 2%");
  EXPECT_EQ(TextOf("UpgradingPrice"), "5");
  EXPECT_EQ(TextOf("UpgradeBtninfo_Text"), "Upgrade to Stage 2");
  EXPECT_FALSE(Active("SpeedUpgradedValue_Text"));
  // The gain text is still hidden right after the screen is enabled and appears within 0.6
  // seconds, so time has to pass before it can be checked.
  Seconds(0.6);
  EXPECT_TRUE(Active("SpeedUpgradedValue_Text"));
  EXPECT_EQ(TextOf("SpeedUpgradedValue_Text"), "+2");

  // Exactly the sum of the four prices, 26, so a single diamond charged too much would make the
  // last step fail and one too little would leave a remainder.
  SetKey(keys::TotalDiamond, 5 + 6 + 7 + 8);
  const char* stages[] = {"02", "03", "04", "05"};
  const char* prices[] = {"6", "7", "8"};
  for (int i = 0; i < 4; ++i) {
    sound.Drain();
    ASSERT_TRUE(Click("UpgradeVehicleBtn")) << i;
    EXPECT_EQ(Playing(upgrades->UpgradeSuccessAudio), "upgrade");
    AudioSource &chime = *upgrades->UpgradeSuccessAudio, &save = *garage->SaveDataAudio;
    EXPECT_EQ(Playing(garage->SaveDataAudio), "save");  // the record is saved with it
    EXPECT_TRUE(sound.Hears({{chime.clip, chime.volume}, {save.clip, save.volume}}));
    EXPECT_EQ(TextOf("CurrentUpgradeStageValue_Text"), stages[i]);
    // The shown gain is twice the stage: the first purchase (i = 0) reaches stage 2 and shows
    // "+4", the last reaches stage 5 and shows "+10".
    EXPECT_EQ(TextOf("SpeedUpgradedValue_Text"), "+" + std::to_string(2 * (i + 2)));
    // Stage 5 has no next price, which is why there are only three entries to compare.
    if (i < 3) {
      EXPECT_EQ(TextOf("UpgradingPrice"), prices[i]);
    }
  }
  EXPECT_EQ(Key(keys::TotalDiamond), 0);
  EXPECT_FALSE(Click("UpgradeVehicleBtn"));  // non-interactive at the top stage
  EXPECT_TRUE(Active("UpgradedToMax"));
  EXPECT_FALSE(Active("NotMaxedYet"));
  EXPECT_FALSE(Active("UpgradeInfo_Bg"));
  VehicleData saved = Saved("Starter");
  EXPECT_EQ(saved.SpeedLevel, 5);
  // Each step adds 2 to both the value and the top speed: 40 + 4 * 2 = 48 and 150 + 4 * 2 = 158.
  EXPECT_EQ(saved.SpeedValue, 48);
  EXPECT_EQ(saved.TopSpeed, 158);
  EXPECT_EQ(saved.AccelerationLevel, 1);
}

TEST_F(Upgrades, TooFewDiamondsChangeNothing) {
  upgrades->ApplyOnScreenEnableSettings();
  ASSERT_TRUE(Click("HandlingUpgrade_Btn"));
  // One short of the stage 1 price of 5. The button stays pressable, so the refusal comes from its
  // handler.
  SetKey(keys::TotalDiamond, 4);
  sound.Drain();
  ASSERT_TRUE(Click("UpgradeVehicleBtn"));
  EXPECT_EQ(Record(0).HandlingLevel, 1);
  EXPECT_EQ(Record(0).HandlingValue, 55);
  EXPECT_EQ(Key(keys::TotalDiamond), 4);
  EXPECT_EQ(TextOf("CurrentUpgradeStageValue_Text"), "01");
  EXPECT_EQ(Playing(upgrades->UpgradeSuccessAudio), "");
  EXPECT_EQ(sound.Peak(44100), 0);  // no sound at all
}

TEST_F(Upgrades, TabsShowEachStatsOwnStageAndOnlyTheOthersArePressable) {
  Record(0).AccelerationLevel = 3;
  Record(0).HandlingLevel = 5;
  upgrades->ApplyOnScreenEnableSettings();
  EXPECT_FALSE(upgrades->SpeedUpgrade_Btn->interactable);
  EXPECT_TRUE(upgrades->HandlingUpgrade_Btn->interactable);
  ASSERT_TRUE(Click("AccelerationUpgrade_Btn"));
  EXPECT_EQ(TextOf("CurrentUpgradeStageValue_Text"), "03");
  EXPECT_EQ(TextOf("UpgradesInfo_Text"), "Upgrade the Horse Power and Acceleration by 2%");
  // The price is the stage plus 4, so stage 3 costs 7.
  EXPECT_EQ(TextOf("UpgradingPrice"), "7");
  EXPECT_EQ(TextOf("UpgradeBtninfo_Text"), "Upgrade to Stage 4");
  EXPECT_FALSE(upgrades->AccelerationUpgrade_Btn->interactable);
  EXPECT_EQ(upgrades->AccelerationUpgrade_Btn->GetComponent<Image>()->color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(upgrades->SpeedUpgrade_Btn->GetComponent<Image>()->color, glm::vec4(1, 1, 1, 0));
  ASSERT_TRUE(Click("HandlingUpgrade_Btn"));
  EXPECT_EQ(TextOf("CurrentUpgradeStageValue_Text"), "05");
  EXPECT_TRUE(Active("UpgradedToMax"));
  EXPECT_FALSE(upgrades->UpgradeVehicleBtn->interactable);
  // A record outside 1..5 offers no step.
  Record(0).SpeedLevel = 0;
  ASSERT_TRUE(Click("SpeedUpgrade_Btn"));
  EXPECT_FALSE(upgrades->UpgradeVehicleBtn->interactable);
  // Calls the handler directly, because the disabled button would not pass a click on; the handler
  // must refuse stage 0 itself.
  upgrades->UpgradeVehicle_Btn();
  EXPECT_EQ(Record(0).SpeedLevel, 0);

  upgrades->ApplyOnScreenDisableSettings();
  EXPECT_FALSE(Active("SpeedUpgradedValue_Text"));
  EXPECT_FALSE(upgrades->SpeedUpgrade_Btn->interactable);
}

// Saved values at the ends of the int range: the texts show them without wrapping, a stage outside
// 1..5 is refused with a warning, and a top speed at the limit stays there.
TEST_F(Upgrades, ExtremeSavedValuesNeitherWrapNorBuy) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Record(0).SpeedLevel = kMax;
  Record(0).HandlingLevel = std::numeric_limits<int>::min();
  upgrades->ApplyOnScreenEnableSettings();
  // Twice 2147483647 does not fit in an int, so the doubling needs a wider type; the minimum gives
  // -4294967296, without a plus sign.
  EXPECT_EQ(TextOf("SpeedUpgradedValue_Text"), "+4294967294");
  EXPECT_EQ(TextOf("HandlingUpgradedValue_Text"), "-4294967296");
  // More than any step costs, so only the stage can be the reason for the refusal.
  SetKey(keys::TotalDiamond, 100);
  upgrades->UpgradeVehicle_Btn();
  EXPECT_EQ(Record(0).SpeedLevel, kMax);
  EXPECT_EQ(Key(keys::TotalDiamond), 100);
  EXPECT_TRUE(engine.log().Contains("is not a stage of 1 to 5"));

  Record(0).SpeedLevel = 1;
  Record(0).TopSpeed = kMax;
  // Selecting the tab again makes the screen take up the level just written, which turns the
  // button back on.
  upgrades->SelectSpeedUpgrade();
  ASSERT_TRUE(Click("UpgradeVehicleBtn"));
  EXPECT_EQ(Record(0).SpeedLevel, 2);
  // The usual 2 would overflow here, so the top speed stays at the limit while the level still
  // rises.
  EXPECT_EQ(Record(0).TopSpeed, kMax);
  EXPECT_EQ(Saved("Starter").TopSpeed, kMax);
}

TEST_F(Upgrades, ShowingACarHandsItsStagesToTheScreen) {
  Record(1).SpeedLevel = 4;
  ASSERT_TRUE(Click("CarBtn_1"));
  EXPECT_EQ(upgrades->currentVehicleSpeedLevel, 4);
  EXPECT_EQ(upgrades->currentVehicleHandlingLevel, 1);
}

}  // namespace
}  // namespace tv::test
