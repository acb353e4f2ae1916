#include "game/garage/VehicleSelection.h"

#include "GarageSceneFixture.h"
#include "game/garage/VehicleComplete_info.h"

namespace tv::test {
namespace {

using Selection = GarageScene;

TEST_F(Selection, TheStarterCarIsOwnedWhateverItsRecordSays) {
  ASSERT_FALSE(Record(0).isUnlocked);
  EXPECT_TRUE(Active("Car_Starter"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
  EXPECT_EQ(TextOf("OwnedText"), "Owned");
  EXPECT_EQ(TextOf("ClassText"), "Type: Class C");
  EXPECT_EQ(garage->StarIcon->sprite, "star_c") << "the class star shows from the first sight of the car";
  EXPECT_FALSE(Active("buyBtn"));
  EXPECT_FALSE(Active("PriceText"));
  EXPECT_EQ(Key(keys::CurrentVehicleID), 0);
  // Browsing away and back reads the record again: still owned, and the player's car.
  ASSERT_TRUE(Click("CarBtn_1"));
  ASSERT_TRUE(Click("CarBtn_0"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
  EXPECT_TRUE(Active("TuneButton"));
  EXPECT_EQ(Key(keys::PlayerVehicleID), 0);
  EXPECT_TRUE(Active("CarTick_0"));
  EXPECT_FALSE(Active("CarTick_1"));
}

TEST_F(Selection, ALockedCarShowsItsPriceAndAVideoButtonOnlyWhenListed) {
  ASSERT_TRUE(Click("CarBtn_1"));
  EXPECT_TRUE(Active("Car_Second"));
  EXPECT_FALSE(Active("Car_Starter"));
  EXPECT_EQ(Key(keys::CurrentVehicleID), 1);
  EXPECT_FALSE(store->HasKey("PlayerVehicleID"));  // a locked car on show is not the player's car
  EXPECT_EQ(TextOf("StatusText"), "Status: Locked");
  EXPECT_EQ(TextOf("PriceText"), "Price: 100");
  EXPECT_EQ(TextOf("ClassText"), "Type: Class A");
  EXPECT_TRUE(Active("buyBtn"));
  EXPECT_FALSE(Active("TuneButton"));
  EXPECT_FALSE(Active("rewardedCarBtn"));
  EXPECT_EQ(garage->StarIcon->sprite, "star_a");

  ASSERT_TRUE(Click("CarBtn_2"));
  EXPECT_TRUE(Active("rewardedCarBtn"));
  EXPECT_EQ(TextOf("adsToWatchText"), "0/2");
  EXPECT_EQ(garage->StarIcon->sprite, "star_b");
}

TEST_F(Selection, UnlockingForDiamondsNeedsTheFullPrice) {
  ASSERT_TRUE(Click("CarBtn_1"));
  SetKey(keys::TotalDiamond, 99);
  SetKey(keys::TotalUnlockedCars, 1);
  ASSERT_TRUE(Click("buyBtn"));
  EXPECT_EQ(Key(keys::TotalDiamond), 99);
  EXPECT_EQ(Key(keys::TotalUnlockedCars), 1);
  EXPECT_FALSE(Record(1).isUnlocked);
  EXPECT_FALSE(Saved("Second").isUnlocked);
  EXPECT_EQ(TextOf("StatusText"), "Status: Locked");

  SetKey(keys::TotalDiamond, 100);
  ASSERT_TRUE(Click("buyBtn"));
  EXPECT_EQ(Key(keys::TotalDiamond), 0);
  EXPECT_EQ(Key(keys::TotalUnlockedCars), 2);
  EXPECT_EQ(Key(keys::PlayerVehicleID), 1);
  EXPECT_TRUE(Saved("Second").isUnlocked);
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
  EXPECT_FALSE(Active("buyBtn"));
  EXPECT_TRUE(Active("VehicleUnlockedPanel"));
  EXPECT_TRUE(Active("CarUnlockedCam"));
  EXPECT_FALSE(Active("GarageCam"));
  // An owned car is never charged again, whoever calls.
  SetKey(keys::TotalDiamond, 500);
  selection->UnlockVehicle();
  EXPECT_EQ(Key(keys::TotalDiamond), 500);
  EXPECT_EQ(Key(keys::TotalUnlockedCars), 2);
}

TEST_F(Selection, VideosUnlockACarWithoutDiamondsOncePerCompletedVideo) {
  ASSERT_TRUE(Click("CarBtn_2"));
  selection->RewardedCar();
  EXPECT_EQ(TextOf("adsToWatchText"), "1/2");
  EXPECT_FALSE(Record(2).isUnlocked);
  // Selecting the car on show only clears the count; the counter text keeps its value.
  ASSERT_TRUE(Click("CarBtn_2"));
  EXPECT_EQ(selection->watchedAds, 0);
  EXPECT_EQ(TextOf("adsToWatchText"), "1/2");
  // With no video available nothing is counted.
  ASSERT_TRUE(Click("rewardedCarBtn"));
  EXPECT_EQ(selection->watchedAds, 0);

  selection->RewardedCar();
  selection->RewardedCar();
  EXPECT_TRUE(Record(2).isUnlocked);
  EXPECT_TRUE(Saved("Third").isUnlocked);
  EXPECT_EQ(Key(keys::PlayerVehicleID), 2);
  EXPECT_EQ(Key(keys::TotalUnlockedCars), 2);  // the starter car (counted by the menu) and this one
  EXPECT_FALSE(store->HasKey("TotalDiamond"));
  EXPECT_FALSE(Active("rewardedCarBtn"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
}

TEST_F(Selection, LeavingTheGarageReturnsToThePlayersCar) {
  ASSERT_TRUE(Click("CarBtn_1"));
  EXPECT_FALSE(Active("TuneButton"));
  selection->SpawnVehicle();
  EXPECT_TRUE(Active("TuneButton"));
  EXPECT_TRUE(Active("Car_Starter"));
  EXPECT_FALSE(Active("Car_Second"));
  EXPECT_EQ(selection->carindex, 0);
  EXPECT_EQ(Key(keys::CurrentVehicleID), 0);
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
  EXPECT_EQ(selection->vehicleData.get(), &Record(0));
}

// A bought car whose save file was damaged (moved aside) or deleted comes back with its asset
// record, locked; being the player's car proves it was owned, so it must not be offered again.
TEST_F(Selection, ThePlayersCarStaysOwnedWhenItsSaveFileWasLost) {
  SetKey(keys::PlayerVehicleID, 2);
  ASSERT_FALSE(Record(2).isUnlocked);
  selection->SpawnVehicle();
  EXPECT_TRUE(Record(2).isUnlocked);
  EXPECT_TRUE(Saved("Third").isUnlocked) << "written again, so the next start keeps it too";
  EXPECT_TRUE(engine.log().Contains("the player's car 2 is locked in its record"));
  ASSERT_TRUE(Click("CarBtn_0"));
  ASSERT_TRUE(Click("CarBtn_2"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
  EXPECT_FALSE(Active("buyBtn"));
  EXPECT_EQ(Key(keys::PlayerVehicleID), 2);
  // A locked car that is not the player's stays locked.
  ASSERT_TRUE(Click("CarBtn_1"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Locked");
  EXPECT_FALSE(Record(1).isUnlocked);
}

// Ownership is kept in the progress store beside the save file: a bought car that is not the
// player's car stays owned when its save file is lost, and the file is written again.
TEST_F(Selection, ABoughtCarStaysOwnedWhenItsSaveFileIsLost) {
  SetKey(keys::TotalDiamond, 100);
  ASSERT_TRUE(Click("CarBtn_1"));
  ASSERT_TRUE(Click("buyBtn"));
  EXPECT_EQ(store->GetInt("VehicleOwned_1"), 1);
  ASSERT_TRUE(Click("CarBtn_0"));
  ASSERT_EQ(Key(keys::PlayerVehicleID), 0);
  // As the next start finds it: no save file, the record as the assets give it.
  auto file = dir.path / "Saves" / "Second" / "Second_Save.txt";
  ASSERT_TRUE(std::filesystem::remove(file));
  Record(1).isUnlocked = false;
  selection->SpawnVehicle();
  EXPECT_TRUE(Record(1).isUnlocked);
  EXPECT_TRUE(Saved("Second").isUnlocked) << "written again";
  EXPECT_TRUE(engine.log().Contains("car 1 is owned in the progress store"));
  ASSERT_TRUE(Click("CarBtn_1"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
  EXPECT_FALSE(Active("buyBtn"));
  EXPECT_EQ(Key(keys::TotalDiamond), 0) << "not charged again";
}

// The other way round: the store lost (a fresh one), the save files still own the cars. The
// store's mark comes back and the CARS count counts what is owned.
TEST_F(Selection, ALostStoreKeepsTheCarsTheSaveFilesOwn) {
  SetKey(keys::TotalDiamond, 100);
  ASSERT_TRUE(Click("CarBtn_1"));
  ASSERT_TRUE(Click("buyBtn"));
  selection->watchedAds = 0;
  ASSERT_TRUE(Click("CarBtn_2"));
  selection->RewardedCar();
  selection->RewardedCar();
  ASSERT_EQ(Key(keys::TotalUnlockedCars), 3);
  store->DeleteAll();
  SetKey(keys::TotalUnlockedCars, 1);  // what the menu stores when the key is missing
  Record(1).isUnlocked = false;  // read again from the save files below
  Record(2).isUnlocked = false;
  Click("CarBtn_0");
  selection->SpawnVehicle();
  EXPECT_EQ(Key(keys::TotalUnlockedCars), 3);
  EXPECT_EQ(TextOf("NumberofUnlockedCars"), "3");
  EXPECT_EQ(store->GetInt("VehicleOwned_1"), 1);
  EXPECT_EQ(store->GetInt("VehicleOwned_2"), 1);
  ASSERT_TRUE(Click("CarBtn_2"));
  EXPECT_EQ(TextOf("StatusText"), "Status: Unlocked");
}

TEST_F(Selection, BadIndicesAreRefusedWithAWarning) {
  selection->SelectVehicle(7);
  selection->SelectVehicle(-1);
  EXPECT_EQ(selection->carindex, 0);
  EXPECT_TRUE(engine.log().Contains("car 7 is not among the 3 cars"));
  // A stored player car outside the list shows car 0.
  SetKey(keys::PlayerVehicleID, 9);
  selection->SpawnVehicle();
  EXPECT_TRUE(Active("Car_Starter"));
  EXPECT_TRUE(engine.log().Contains("PlayerVehicleID 9"));
}

TEST_F(Selection, StatBarsGrowTowardsTheRecordOnlyWhenAllowed) {
  Frames(300);             // the garage's entry shows the stats ...
  selection->HideStats();  // ... and leaving hides them
  Frames(30);
  EXPECT_EQ(selection->Speed->value(), 0);
  selection->CanShowStats = true;
  Frames(1);
  float first = selection->Speed->value();
  EXPECT_NEAR(first, 40 * (3.0f / 60), 1e-3);  // value + (target - value) * 3 * frame time
  Frames(240);
  EXPECT_NEAR(selection->Speed->value(), 40, 0.01);
  EXPECT_NEAR(selection->Handling->value(), 55, 0.01);
  EXPECT_EQ(TextOf("speedValue_Txt"), std::to_string(int(selection->Speed->value())) + "%");
  EXPECT_EQ(TextOf("AccelerationValue_Txt"), std::to_string(int(selection->Acceleration->value())) + "%");
}

TEST_F(Selection, MoreInfoSheetTexts) {
  Record(0).CompanyName = "Marlow";
  Record(0).MaxTorque = "140";
  Record(0).Mileage = "18";
  Record(0).transmissionType = Transmission::Manual;
  VehicleComplete_info::instance->ShowCompleteVehicleInfo();
  EXPECT_EQ(TextOf("maker_Text"), "Maker: Marlow");
  EXPECT_EQ(TextOf("topSpeed_Txt"), "Top Speed: 150Km/h");
  EXPECT_EQ(TextOf("maxTorque_Txt"), "Max Torque: 140Nm");
  EXPECT_EQ(TextOf("transmissionType_Txt"), "Transmission: Manual");
  EXPECT_EQ(TextOf("mileage_Txt"), "Mileage: 18Kmpl");
  EXPECT_EQ(TextOf("classType_Txt"), "Type: Class-C");
  EXPECT_EQ(Obj("stars_icon")->GetComponent<Image>()->sprite, "star_c");
}

}  // namespace
}  // namespace tv::test
