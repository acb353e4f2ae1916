// Speed cameras: the speed read off the dashboard decides between nothing, the failure
// animation and the pay-out; a paid camera is gone for the rest of the scene.
#include "game/city/CityFixture.h"
#include "game/city/SpeedCamFailedAnimHandler.h"
#include "game/city/SpeedCameraTrigger.h"
#include "platform/tween/AnimationEvents.h"

namespace tv::test {
namespace {

// Fixture for one camera that pays 200 at 90 or more. Start is an ordinary method that each test
// calls itself, not a SetUp hook, so one test can build the scene several times; the cash goes
// back to 1000 each time.
struct SpeedCamera : CityFixture {
  SpeedCameraTrigger* cam = nullptr;
  GameObject* installation = nullptr;
  void Start() {
    CityFixture::Start();
    installation = Obj("SpeedCamera_0", true, h->SpeedCamerasParent.get());
    GameObject* zone = Obj("Zone", true, installation);
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {12, 4, 2};
    box->isTrigger = true;
    zone->transform()->SetPosition({0, 1, 40});
    cam = zone->AddComponent<SpeedCameraTrigger>();
    cam->Parent = installation;
    cam->MaxSpeed = 90;
    cam->reward = 200;
    cam->RewardText = Label("RewardText");
    cam->RequiredSpeedText = Label("RequiredSpeedText");
    keys::Set(*store, keys::TotalCash, 1000);
    // The trigger's fields are assigned after AddComponent, so its labels can only be filled from
    // them later. This frame gives it the chance, and the first test reads both texts straight
    // after Start.
    Frames(1);
  }
};

TEST_F(SpeedCamera, TheSignShowsSpeedAndReward) {
  Start();
  EXPECT_EQ(cam->RewardText->text, "Reward: 200$");
  EXPECT_EQ(cam->RequiredSpeedText->text, "90 KMPH");
}

TEST_F(SpeedCamera, TheShownSpeedDecidesTheOutcome) {
  enum Outcome { Nothing, Failure, Success };
  struct Case {
    int kmh;
    Outcome outcome;
  };
  // The values sit on both sides of each limit: 40 is still ignored and 41 is the first failure,
  // 89 is the last failure and 90, equal to MaxSpeed, already pays.
  for (Case c : {Case{40, Nothing}, Case{41, Failure}, Case{89, Failure}, Case{90, Success}, Case{140, Success}}) {
    SCOPED_TRACE(c.kmh);
    // A success hides the camera and changes the cash, so each case needs its own scene and a
    // balance of 1000 again.
    Start();
    Shown(c.kmh, *cam);
    EXPECT_EQ(cam->speed, c.kmh);
    EXPECT_EQ(h->FlashScreen->activeSelf(), c.outcome != Nothing);
    EXPECT_EQ(h->FlashAudio->isPlaying(), c.outcome != Nothing);
    EXPECT_EQ(h->SpeedCamFailedAnim->activeSelf(), c.outcome == Failure);
    EXPECT_EQ(Cash(), c.outcome == Success ? 1200 : 1000);
    EXPECT_EQ(installation->activeSelf(), c.outcome != Success);
    if (c.outcome == Failure) {
      EXPECT_EQ(h->SpeedCamCurrentSpeedText->text, std::to_string(c.kmh) + " KM/h");
      EXPECT_EQ(h->SpeedCamRequiredSpeedText->text, "90 KM/h");
    }
    if (c.outcome == Success) {
      EXPECT_EQ(h->SpeedCamRewardText->text, "+200");
      Seconds(2);
      EXPECT_TRUE(h->SpeedCamSuccessPanel->activeSelf()) << "the controller's success sequence ran";
      h->SpeedCamSuccess_Continue();
    }
  }
}

TEST_F(SpeedCamera, AFailureLeavesTheCameraArmedAndASuccessPaysOnce) {
  Start();
  // 60 lies between the two limits, so this pass fails without using the camera up, and the same
  // camera can still pay at 95.
  Shown(60, *cam);
  EXPECT_EQ(Cash(), 1000);
  Shown(95, *cam);
  EXPECT_EQ(Cash(), 1200);
  Shown(120, *cam);  // a second collider of the same car, or a second pass
  EXPECT_EQ(Cash(), 1200);
}

TEST_F(SpeedCamera, OnlyThePlayersCarCountsAndOnlyAWholeNumber) {
  Start();
  // A paying speed is on the dashboard, so only the foreign collider can be the reason that
  // nothing happens.
  Show(120);
  GameObject* other = Obj("Traffic");
  auto* box = other->AddComponent<BoxCollider>();
  cam->OnTriggerEnter(*box);
  // Now the collider is the right one and only the text is wrong, which tests the second condition
  // by itself.
  dash->text = "fast";
  cam->OnTriggerEnter(*carCollider());
  EXPECT_EQ(Cash(), 1000);
  EXPECT_FALSE(h->FlashScreen->activeSelf());
}

TEST_F(SpeedCamera, ACarDrivenThroughIsFlashedAndPaid) {
  Start();
  h->StartVehicleEngine();
  // No speed is set by hand here and OnTriggerEnter is not called: the car has to reach the zone
  // at z = 40 itself, with at least 90 on the dashboard.
  car()->AddComponent<CruiseControl>()->targetKmh = 110;
  Seconds(2);
  EXPECT_EQ(Cash(), 1200) << "dashboard " << dash->text;
  EXPECT_FALSE(installation->activeSelf());
}

TEST_F(SpeedCamera, TheFailureAnimationRunsItsThreeStagesAndResets) {
  Start();
  GameObject* anim = h->SpeedCamFailedAnim.get();
  auto* handler = anim->AddComponent<SpeedCamFailedAnimHandler>();
  // The children begin in the state of the first stage, warning on and both speeds off, which is
  // also the state the reset has to bring back.
  handler->WarningText = Obj("WarningText", true, anim);
  handler->CurrentSpeed = Obj("CurrentSpeed", false, anim);
  handler->RequiredSpeed = Obj("RequiredSpeed", false, anim);
  auto* events = anim->AddComponent<AnimationEvents>();
  anim->AddComponent<enableCurrentSpeed>();
  anim->AddComponent<enableRequiredSpeed>();
  anim->AddComponent<resetAnimation>();
  // The checks below fall between these events: at 0.3, 0.8, 1.4 and 2.2 seconds after the camera
  // fires, against events at 0.6, 1.2 and 2.0. Changing one time means checking the others.
  events->Add(0.6f, anim, "EnableCurrentSpeed");
  events->Add(1.2f, anim, "EnableRequiredSpeed");
  events->Add(2.0f, anim, "ResetAnim");
  Shown(70, *cam);
  Seconds(0.3);
  EXPECT_TRUE(handler->WarningText->activeSelf());
  Seconds(0.5);
  EXPECT_FALSE(handler->WarningText->activeSelf());
  EXPECT_TRUE(handler->CurrentSpeed->activeSelf());
  Seconds(0.6);
  EXPECT_FALSE(handler->CurrentSpeed->activeSelf());
  EXPECT_TRUE(handler->RequiredSpeed->activeSelf());
  Seconds(0.8);
  EXPECT_FALSE(anim->activeSelf());
  EXPECT_TRUE(handler->WarningText->activeSelf()) << "back at the first stage";
  EXPECT_FALSE(handler->RequiredSpeed->activeSelf());
  Shown(70, *cam);
  EXPECT_TRUE(anim->activeSelf()) << "and ready to run again";
}

TEST_F(SpeedCamera, TheFlashHidesItselfAtTheEndOfItsAnimation) {
  Start();
  GameObject* flash = h->FlashScreen.get();
  flash->AddComponent<flashScript>();
  flash->AddComponent<AnimationEvents>()->Add(0.3f, flash, "DisableFlash");
  // 50 is a failing speed, and the flash is shown for failures as well as for successes.
  Shown(50, *cam);
  EXPECT_TRUE(flash->activeSelf());
  Seconds(0.4);
  EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
}  // namespace tv::test
