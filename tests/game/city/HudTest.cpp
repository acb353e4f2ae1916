// The driving HUD: the speed bar's range, number and colour bands, and the stunt clock.
#include "game/city/SpeedMeterContainer.h"
#include "game/city/TimeManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

// Builds a speed bar by hand, without a city, and feeds it through the car's dashboard text, which
// the meter reads each frame and turns into a number, a bar value and a colour. Make must run
// before the meter is used, and it fills in the references while the HUD object is inactive, so
// that the meter starts with the car's top speed and its widgets in place. The stunt clock test
// needs none of this and makes its own object.
struct Hud : ::testing::Test, TestEngine {
  VehicleController* car = nullptr;
  Text* dash = nullptr;
  SpeedMeterContainer* meter = nullptr;
  void Make(float maxSpeed) {
    GameObject* c = world.CreateObject("Car");
    car = c->AddComponent<VehicleController>();
    car->SetEnabled(false);  // no body: the HUD only reads its fields
    car->maxSpeed = maxSpeed;
    dash = world.CreateObject("Dash")->AddComponent<Text>();
    car->speedText = dash;
    GameObject* hud = world.CreateObject("SpeedMeterContainer");
    hud->SetActive(false);
    meter = hud->AddComponent<SpeedMeterContainer>();
    meter->SpeedMeter = world.CreateObject("SpeedMeter")->AddComponent<Slider>();
    meter->RpmMeter = world.CreateObject("RpmMeter")->AddComponent<Slider>();
    meter->SpeedFill_img = world.CreateObject("SpeedFill_img")->AddComponent<Image>();
    meter->Speed_text = world.CreateObject("Speed_text")->AddComponent<Text>();
    hud->SetActive(true);
  }
};

TEST_F(Hud, TheBarRangeIsTheCarsTopSpeedOr220) {
  Make(180);
  EXPECT_EQ(meter->SpeedMeter->maxValue, 180);
  EXPECT_EQ(meter->RpmMeter->maxValue, 7000);
}

TEST_F(Hud, ACarWithoutATopSpeedGetsABarTo220) {
  Make(0);
  EXPECT_EQ(meter->SpeedMeter->maxValue, 220);
}

TEST_F(Hud, SpeedBandsColourTheBar) {
  Make(250);
  struct Case {
    int kmh;
    glm::vec4 colour;
  };
  // Each band includes its upper limit: 100 is still green, 200 still yellow. The drop from 201 to
  // 90 shows that the colour also goes back. The top speed of 250 keeps these values from being
  // clamped.
  for (Case c : {Case{0, SpeedMeterContainer::kGreen}, Case{100, SpeedMeterContainer::kGreen},
                 Case{101, SpeedMeterContainer::kYellow}, Case{200, SpeedMeterContainer::kYellow},
                 Case{201, SpeedMeterContainer::kRed}, Case{90, SpeedMeterContainer::kGreen}}) {
    SCOPED_TRACE(c.kmh);
    dash->text = std::to_string(c.kmh);
    Frames(1);
    EXPECT_EQ(meter->SpeedFill_img->color, c.colour);
    EXPECT_EQ(meter->Speed_text->text, std::to_string(c.kmh));
    EXPECT_EQ(meter->SpeedMeter->value(), c.kmh);
  }
}

TEST_F(Hud, TheBarColourFollowsTheClampedValue) {
  Make(150);
  // The bar stops at 150, and the colour is chosen from that value, while the number still shows
  // the 230 that was read.
  dash->text = "230";
  Frames(1);
  EXPECT_EQ(meter->SpeedMeter->value(), 150);
  EXPECT_EQ(meter->SpeedFill_img->color, SpeedMeterContainer::kYellow) << "clamped to 150: yellow, not red";
  EXPECT_EQ(meter->Speed_text->text, "230");
}

TEST_F(Hud, AnUnchangedOrUnreadableSpeedWritesNothing) {
  Make(200);
  dash->text = "50";
  Frames(1);
  // The marker text and the blue fill are values the meter does not produce here, so any write
  // would replace them. One frame repeats 50, the next offers text that is not a number.
  meter->Speed_text->text = "marker";
  meter->SpeedFill_img->color = {0, 0, 1, 1};
  Frames(1);
  dash->text = "--";
  Frames(1);
  EXPECT_EQ(meter->Speed_text->text, "marker");
  EXPECT_EQ(meter->SpeedFill_img->color, glm::vec4(0, 0, 1, 1));
}

TEST_F(Hud, TheStuntClockCountsNineTenthSeconds) {
  GameObject* o = world.CreateObject("TimeManager");
  auto* clock = o->AddComponent<TimeManager>();
  clock->minuteTxt = world.CreateObject("minuteTxt")->AddComponent<Text>();
  clock->secondTxt = world.CreateObject("secondTxt")->AddComponent<Text>();
  Frames(1);
  ASSERT_TRUE(clock->CallOperation("startTimer"));
  // A clock second lasts 0.9 s, so 54 s make 60 of them, shown as 01:00. After 60.4 s it is 67.1,
  // shown as 01:07.
  Seconds(54);
  EXPECT_EQ(clock->minuteTxt->text + ":" + clock->secondTxt->text, "01:00");
  Seconds(6.4);
  EXPECT_EQ(clock->minuteTxt->text + ":" + clock->secondTxt->text, "01:07");
  clock->StartTimer = false;
  // A running clock would have moved on by five or more in this time.
  Seconds(5);
  EXPECT_EQ(clock->secondTxt->text, "07");
}

}  // namespace
}  // namespace tv::test
