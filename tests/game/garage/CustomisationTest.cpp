// Customisation purchases and pickers on the starter car, through its item buttons.
#include "GarageSceneFixture.h"
#include "game/data/TireWidth.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/ApplyTireWidth.h"
#include "platform/core/Random.h"

namespace tv::test {
namespace {

using Customisation = GarageScene;

struct Family {
  const char* pick;    // item button
  const char* commit;  // commit button
  int price;           // cash
  bool (*bought)(const VehicleData&);
};

const Family kFamilies[] = {
    {"PaintBtn_5", "SaveColorData_Btn", 100, [](const VehicleData& d) { return d.BodyColor == BodyColorValue::Red && !d.vinylIsApplied; }},
    {"VinylBtn_1", "SaveVinylsData_Btn", 60, [](const VehicleData& d) { return d.vinylIsApplied && d.SavedVinyl_index == 1; }},
    {"RimBtn_2", "SaveRimsData_Btn", 200, [](const VehicleData& d) { return d.SavedRim_index == 2; }},
    {"TireBtn_1", "SaveTiresData_Btn", 80, [](const VehicleData& d) { return d.SavedTire_index == 1; }},
    {"SpoilerBtn_1", "SaveSpoilersData_Btn", 45, [](const VehicleData& d) { return d.SpoilerIsApplied && d.SavedSpoiler_index == 1; }},
    {"SkooperBtn_0", "SaveSkoopersData_Btn", 30, [](const VehicleData& d) { return d.SkooperIsApplied && d.SavedSkooper_index == 0; }},
};

// Every family: one cash short is refused with the refusal sound alone and changes nothing; the
// exact price buys, leaves 0, hides the commit button, is in the save file and plays the save sound.
TEST_F(Customisation, EveryFamilyCommitsAtItsFullPriceOnly) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.pick);
    ASSERT_TRUE(Click(f.pick));
    ASSERT_TRUE(Active(f.commit));
    SetKey(keys::TotalCash, f.price - 1);
    VehicleData before = Record(0);
    sound.Drain();  // the pick's click
    ASSERT_TRUE(Click(f.commit));
    EXPECT_EQ(Playing(garage->NotEnoughCashAudio), "not_enough_cash");
    EXPECT_EQ(Playing(garage->SaveDataAudio), "");
    EXPECT_TRUE(sound.Hears(*garage->NotEnoughCashAudio, garage->NotEnoughCashAudio->clip));
    EXPECT_EQ(Key(keys::TotalCash), f.price - 1);
    EXPECT_TRUE(Active(f.commit));
    EXPECT_FALSE(f.bought(Record(0)));
    EXPECT_EQ(Record(0).SavedRim_index, before.SavedRim_index);

    SetKey(keys::TotalCash, f.price);
    ASSERT_TRUE(Click(f.commit));
    EXPECT_EQ(Key(keys::TotalCash), 0);
    EXPECT_FALSE(Active(f.commit));
    EXPECT_TRUE(f.bought(Record(0)));
    EXPECT_TRUE(f.bought(Saved("Starter")));
    EXPECT_EQ(Playing(garage->SaveDataAudio), "save");
    EXPECT_EQ(Playing(garage->NotEnoughCashAudio), "");
    EXPECT_TRUE(sound.Hears(*garage->SaveDataAudio, garage->SaveDataAudio->clip));
  }
  EXPECT_TRUE(Active("RemoveSpoilersData_Btn"));
  EXPECT_TRUE(Active("RemoveSkoopersData_Btn"));
}

TEST_F(Customisation, RimsBoughtWithADifferentWidthChargeBothAndStoreTheWidth) {
  // The width is set on its slider directly: a player leaving the tyre screen drops it, but the
  // rule for a pending width at a rim purchase still holds.
  Obj("TireWidthSlider")->GetComponent<Slider>()->SetValue(2);  // 20 cash
  ASSERT_TRUE(Click("RimBtn_1"));  // 100 cash
  EXPECT_EQ(TextOf("ShowRimsPrice_Txt"), "100");
  SetKey(keys::TotalCash, 119);
  ASSERT_TRUE(Click("SaveRimsData_Btn"));
  EXPECT_EQ(Record(0).SavedRim_index, 0);
  SetKey(keys::TotalCash, 120);
  ASSERT_TRUE(Click("SaveRimsData_Btn"));
  EXPECT_EQ(Key(keys::TotalCash), 0);
  VehicleData saved = Saved("Starter");
  EXPECT_EQ(saved.SavedRim_index, 1);
  EXPECT_EQ(saved.SavedTireWidth_index, 2);
  // The previewed rims are fitted at the pending width.
  auto& fitted = VehicleDataManager::instance->wheels;
  ASSERT_EQ(fitted.size(), 4u);
  for (auto& w : fitted) {
    EXPECT_EQ(w->GetComponent<TireWidth>()->Rim->transform()->localScale, glm::vec3(1, 0.7878905f, 0.7878905f));
    EXPECT_TRUE(w->GetComponent<TireWidth>()->Width[2]->activeSelf());
  }
}

TEST_F(Customisation, PaintAndVinylExcludeEachOtherAfterTheCarIsShownAgain) {
  SetKey(keys::TotalCash, 10000);
  Vehicle& entry = Entry(0);
  ASSERT_TRUE(Click("VinylBtn_0"));
  ASSERT_TRUE(Click("SaveVinylsData_Btn"));
  ASSERT_TRUE(Click("PaintBtn_4"));
  ASSERT_TRUE(Click("SaveColorData_Btn"));
  selection->SpawnVehicle();
  EXPECT_FALSE(Record(0).vinylIsApplied);
  EXPECT_EQ(entry.BodyMaterial->mainTexture, "starter_base");
  EXPECT_EQ(entry.BodyMaterial->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(Record(0).SavedColor_index, 4);

  ASSERT_TRUE(Click("VinylBtn_1"));
  ASSERT_TRUE(Click("SaveVinylsData_Btn"));
  selection->SpawnVehicle();
  EXPECT_EQ(entry.BodyMaterial->mainTexture, "vinyl_b");
  EXPECT_EQ(entry.BodyMaterial->color, glm::vec4(1));
}

TEST_F(Customisation, LeavingAScreenDropsTheUncommittedPreview) {
  ASSERT_TRUE(Click("PaintBtn_7"));
  EXPECT_EQ(Entry(0).BodyMaterial->color, glm::vec4(0, 0, 1, 1));
  ASSERT_TRUE(Click("SpoilerBtn_0"));
  EXPECT_TRUE(Active("Spoiler_0"));
  selection->SpawnVehicle();
  EXPECT_EQ(Entry(0).BodyMaterial->color, glm::vec4(1, 1, 1, 1));  // White, the saved paint
  EXPECT_FALSE(Obj("Spoiler_0")->activeSelf());
}

TEST_F(Customisation, CommitButtonsFollowWhetherThePickDiffersFromTheSavedState) {
  // The saved paint (White) needs no purchase; another does.
  ASSERT_TRUE(Click("PaintBtn_1"));
  EXPECT_FALSE(Active("SaveColorData_Btn"));
  EXPECT_FALSE(Active("rewardedPaintBtn"));
  ASSERT_TRUE(Click("PaintBtn_2"));
  EXPECT_TRUE(Active("SaveColorData_Btn"));
  EXPECT_TRUE(Active("rewardedPaintBtn"));
  EXPECT_EQ(TextOf("ShowColorsPrice_Txt"), "100");
  EXPECT_TRUE(Active("PaintTick_2"));
  EXPECT_FALSE(Active("PaintTick_1"));

  // The saved rim costs nothing.
  ASSERT_TRUE(Click("RimBtn_0"));
  EXPECT_EQ(TextOf("ShowRimsPrice_Txt"), "0");
  // A width change alone offers the tyre commit (never a video); moving back hides it again.
  Slide("TireWidthSlider", 1);
  EXPECT_TRUE(Active("SaveTiresData_Btn"));
  EXPECT_FALSE(Active("rewardedTyresBtn"));
  EXPECT_EQ(TextOf("ShowTirePrice_Txt"), "10");
  EXPECT_EQ(pending->WheelsWidthPrice, 10);
  EXPECT_TRUE(Active("TireWidthSelection_1"));
  EXPECT_FALSE(Active("TireWidthSelection_0"));
  // Picking the saved tyre while the width is pending keeps the commit.
  ASSERT_TRUE(Click("TireBtn_0"));
  EXPECT_TRUE(Active("SaveTiresData_Btn"));
  Slide("TireWidthSlider", 0);
  EXPECT_FALSE(Active("SaveTiresData_Btn"));
  EXPECT_EQ(pending->WheelsWidthPrice, 0);
  EXPECT_EQ(TextOf("ShowTirePrice_Txt"), "0");

  // A tyre change keeps the tyre commit when the width goes back to the saved step.
  ASSERT_TRUE(Click("TireBtn_1"));
  EXPECT_EQ(TextOf("ShowTirePrice_Txt"), "80");
  Slide("TireWidthSlider", 3);
  EXPECT_EQ(TextOf("ShowTirePrice_Txt"), "110");
  Slide("TireWidthSlider", 0);
  EXPECT_TRUE(Active("SaveTiresData_Btn"));
  EXPECT_EQ(TextOf("ShowTirePrice_Txt"), "80");
  EXPECT_EQ(garage->tireMaterial->mainTexture, "tread_1");
  EXPECT_EQ(garage->tireMaterial->normalMap, "tread_1_n");
}

TEST_F(Customisation, ARimColourIsRememberedAtOnceButBoughtWithTheRims) {
  ASSERT_TRUE(Click("RimColorBtn_3"));
  EXPECT_EQ(Key(keys::RimColorIndex), 3);
  EXPECT_EQ(Entry(0).RimMaterial->color, Data_Info_Handler::ParseColor("D4AF37").value());
  EXPECT_EQ(Record(0).SavedRimColor_index, 0);
  garage->CheckRimColorTick();
  EXPECT_TRUE(Active("RimColorTick_3"));
  SetKey(keys::TotalCash, 100);
  ASSERT_TRUE(Click("RimBtn_1"));
  ASSERT_TRUE(Click("SaveRimsData_Btn"));
  EXPECT_EQ(Saved("Starter").SavedRimColor_index, 3);
}

TEST_F(Customisation, RemovingAnAddOnIsFreeAndSaved) {
  SetKey(keys::TotalCash, 45);
  ASSERT_TRUE(Click("SpoilerBtn_1"));
  ASSERT_TRUE(Click("SaveSpoilersData_Btn"));
  EXPECT_TRUE(Active("Spoiler_1"));
  ASSERT_TRUE(Click("RemoveSpoilersData_Btn"));
  EXPECT_FALSE(Obj("Spoiler_1")->activeSelf());
  EXPECT_FALSE(Active("RemoveSpoilersData_Btn"));
  EXPECT_FALSE(Saved("Starter").SpoilerIsApplied);
  EXPECT_EQ(Key(keys::TotalCash), 0);
}

TEST_F(Customisation, ARewardedPaintIsFreeAndHidesBothButtons) {
  ASSERT_TRUE(Click("PaintBtn_8"));
  // No video available (the stand-in ad coordinator): nothing is given, the preview stays.
  ASSERT_TRUE(Click("rewardedPaintBtn"));
  EXPECT_EQ(Record(0).BodyColor, BodyColorValue::White);
  pending->RewardedPaint();
  EXPECT_TRUE(engine.log().Contains("reward given"));
  EXPECT_EQ(Saved("Starter").BodyColor, BodyColorValue::Yellow);
  EXPECT_FALSE(Active("SaveColorData_Btn"));
  EXPECT_FALSE(Active("rewardedPaintBtn"));
  EXPECT_FALSE(store->HasKey("TotalCash"));
}

TEST_F(Customisation, TicksShowTheSavedItem) {
  garage->CheckVisualsTick();  // no vinyl on: no vinyl ticked
  EXPECT_FALSE(Active("VinylTick_0"));
  EXPECT_FALSE(Active("VinylTick_1"));
  garage->CheckColorTick();
  EXPECT_TRUE(Active("PaintTick_1"));
  Record(0).SavedTire_index = 1;
  garage->CheckTiresTick();
  EXPECT_TRUE(Active("TireTick_1"));
  EXPECT_FALSE(Active("TireTick_0"));
  Record(0).SavedTireWidth_index = 3;
  garage->CheckTireWidthSelection();
  EXPECT_TRUE(Active("TireWidthSelection_3"));
  EXPECT_FALSE(Active("TireWidthSelection_0"));
}

TEST_F(Customisation, ConsecutiveIdleFlightsAreNeverTheSame) {
  ASSERT_GE(garage->AnimationPaths.size(), 2u);
  for (int i = 0; i < 50; ++i) {
    int before = garage->currentAnimIndex;
    garage->PlayCamAnimation();
    EXPECT_NE(garage->currentAnimIndex, before);
    int playing = 0;
    for (auto& f : garage->AnimationPaths) playing += f->playWhenShown;
    EXPECT_EQ(playing, 1);
  }
  garage->StopCamAnimation();
  for (auto& f : garage->AnimationPaths) EXPECT_FALSE(f->gameObject()->activeSelf());
}

// The flights come from the game's seeded generator, so a run with --seed repeats them.
TEST_F(Customisation, IdleFlightsRepeatUnderTheSameSeed) {
  auto draw = [&] {
    GameRandom::Seed(7);
    garage->currentAnimIndex = garage->previousAnimIndex = 0;
    std::vector<int> order;
    for (int i = 0; i < 12; ++i) {
      garage->PlayCamAnimation();
      order.push_back(garage->currentAnimIndex);
    }
    return order;
  };
  const std::vector<int> first = draw();
  EXPECT_EQ(draw(), first);
}

// The grids serve every car: opening a screen leaves only the items of the car on show pressable.
TEST_F(Customisation, ItemsTheCarDoesNotHaveCannotBePressed) {
  SetKey(keys::TotalDiamond, 100);
  ASSERT_TRUE(Click("CarBtn_1"));
  ASSERT_TRUE(Click("buyBtn"));  // car 1 has no vinyls, spoilers or skoopers
  // Each screen is opened through the menu (its items are checked as it opens); the spoiler and
  // skooper entries do not open at all for this car.
  EXPECT_FALSE(Click("VinylBtn_0"));
  EXPECT_FALSE(Click("SpoilerBtn_1"));
  EXPECT_FALSE(Click("SkooperBtn_0"));
  ASSERT_TRUE(Click("CarBtn_0"));
  EXPECT_TRUE(Click("VinylBtn_1"));
  EXPECT_TRUE(Click("SpoilerBtn_1"));
}

TEST_F(Customisation, BalanceCopiesFollowTheStoreEveryFrame) {
  SetKey(keys::TotalCash, 5);
  SetKey(keys::TotalDiamond, 12);
  Frames(1);
  EXPECT_EQ(TextOf("cash_txt"), "05");
  EXPECT_EQ(TextOf("diamond_txt"), "12");
}

}  // namespace
}  // namespace tv::test
