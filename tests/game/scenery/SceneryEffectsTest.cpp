// Scenery effects with a timing or a rule worth checking: timed removal, colour drift, the
// facing sign's search, the exhaust flame's conditions.
#include <gtest/gtest.h>

#include "game/scenery/SceneryEffects.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using Effects = TestEngine;

// A frame is 1/60 s: 29 of them make 0.483 s, and two more reach 0.517 s. DestroyAfterTime is
// bracketed the same way around 5 s, at 4.9 and 5.1.
TEST(SceneryEffects, AutoDestroyRemovesItsObjectInTheFirstFrameAfterHalfASecond) {
  Effects t;
  t.world.CreateObject("Spark")->AddComponent<AutoDestroy>();
  t.Frames(29);
  EXPECT_NE(t.world.Find("Spark"), nullptr);
  t.Frames(2);  // past 0.5 s of summed frame time
  EXPECT_EQ(t.world.Find("Spark"), nullptr);
  t.world.CreateObject("Smoke")->AddComponent<DestroyAfterTime>();
  t.Seconds(4.9);
  EXPECT_NE(t.world.Find("Smoke"), nullptr);
  t.Seconds(0.2);
  EXPECT_EQ(t.world.Find("Smoke"), nullptr);
}

TEST(SceneryEffects, ColourDriftBlendsBetweenPaletteColours) {
  Effects t;
  auto* label = t.world.CreateObject("Title")->AddComponent<Text>();
  auto* drift = t.world.CreateObject("Drift")->AddComponent<ColorLerp_WithTime>();
  drift->ToChangeColors.emplace_back(label);
  drift->Colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  drift->lerpTime = 2;
  t.Seconds(0.55);
  glm::vec4 first = drift->currentcolor;
  EXPECT_TRUE(first == glm::vec4(1, 0, 0, 1) || first == glm::vec4(0, 0, 1, 1));
  // The first target is nextcolor's starting value (white); half way there after 1 s of 2.
  t.Seconds(1);
  // Starting from red, half way to white is (1, 0.5, 0.5, 1). The tolerance of 0.05 equals about
  // 0.07 s of this blend, or four frames, so the start of the blend need not be hit exactly.
  glm::vec4 mid = label->color, want = (first + glm::vec4(1)) * 0.5f;
  EXPECT_LT(glm::length(mid - want), 0.05f);
  // Then between palette colours only.
  t.Seconds(1.5);
  EXPECT_TRUE(ColorLerp_WithTime::Same(drift->nextcolor, drift->Colors[0]) || ColorLerp_WithTime::Same(drift->nextcolor, drift->Colors[1]));
}

// The palette has two entries but only one distinct colour, so a search for a next colour that
// differs from the current one would never end. The drift has to notice this, log it and leave the
// label in that colour.
TEST(SceneryEffects, APaletteOfOneColourDoesNotHangAndKeepsIt) {
  Effects t;
  auto* label = t.world.CreateObject("Title")->AddComponent<Text>();
  auto* drift = t.world.CreateObject("Drift")->AddComponent<ColorLerp_WithTime>();
  drift->ToChangeColors.emplace_back(label);
  drift->Colors = {{0, 1, 0, 1}, {0, 1, 0, 1}};
  t.Seconds(2);
  EXPECT_EQ(label->color, glm::vec4(0, 1, 0, 1));
  EXPECT_TRUE(t.engine.log().Contains("needs two different colours"));
}

TEST(SceneryEffects, AFacingSignWithNoDriverKeepsSearching) {
  Effects t;
  GameObject* sign = t.world.CreateObject("Arrow");
  auto* look = sign->AddComponent<ImageLookAt>();
  glm::quat before = sign->transform()->rotation();
  t.Frames(30);
  EXPECT_EQ(look->player.get(), nullptr);
  EXPECT_EQ(sign->transform()->rotation(), before);
  GameObject* car = t.world.CreateObject("Car");
  car->transform()->SetRotation(EulerToQuat({0, 90, 0}));
  // The player is assigned by hand here. A yaw of 90 degrees turns forward from +Z to +X, and the
  // sign must take over that heading.
  look->player = car->transform();
  t.Frames(1);
  EXPECT_NEAR(glm::dot(sign->transform()->forward(), glm::vec3(1, 0, 0)), 1, 1e-4) << "faces the way the car faces";
}

TEST(SceneryEffects, TheExhaustFlameShowsOnALiftNearTheRedlineOrOnBoost) {
  Effects t;
  GameObject* c = t.world.CreateObject("Car");
  auto* car = c->AddComponent<VehicleController>();
  // With the controller disabled, its own update cannot overwrite the values that each case writes
  // into the fields.
  car->SetEnabled(false);  // only its fields are read
  GameObject* flame = t.world.CreateObject("Flames", c->transform());
  auto* fx = t.world.CreateObject("Exhaust", c->transform())->AddComponent<FC_Exhaust>();
  fx->FlameParent = flame;
  struct Case {
    bool engine;
    float throttle, rpm, boost;
    bool shown;
  };
  // The first three cases vary the lift: low throttle at 5200 rpm shows the flame, while 4000 rpm
  // or a throttle of 0.8 hides it. The fourth shows that boost alone is enough at 3000 rpm. In the
  // last both conditions hold, but a stopped engine overrules them.
  for (Case k : {Case{true, 0.1f, 5200, 0, true}, Case{true, 0.1f, 4000, 0, false}, Case{true, 0.8f, 5200, 0, false},
                 Case{true, 0.5f, 3000, 0.9f, true}, Case{false, 0.1f, 5200, 1, false}}) {
    car->engineRunning = k.engine;
    car->throttleInput = k.throttle;
    car->engineRPM = k.rpm;
    car->boostInput = k.boost;
    t.Frames(1);
    EXPECT_EQ(flame->activeSelf(), k.shown) << k.throttle << " " << k.rpm << " " << k.boost;
  }
}

}  // namespace
}  // namespace tv::test
