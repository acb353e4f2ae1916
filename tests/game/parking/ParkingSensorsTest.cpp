// Parking sensors and the top-down view: what the bumper rays measure, how the beep quickens,
// the switch on the pause screen, and the camera toggle.
#include <gtest/gtest.h>

#include "ParkingFixture.h"
#include "game/parking/ParkingSensors.h"
#include "game/parking/TopDownView.h"
#include "platform/input/Input.h"
#include "platform/ui/Toggle.h"

namespace tv::test {
namespace {

// The fixture's car stands still at the first bay (1.8 x 4.2 m body, facing +Z); a post is put
// at `offset` from its centre.
struct SensorScene : ParkingFixture {
  ParkingSensors* sensors = nullptr;
  explicit SensorScene(bool on = true) {
    if (!on) keys::Set(*store, keys::ParkingSensors, 0);
    Start(1);
    manager->StartVehicleEngine();
    PutCar({0, 0, 0});
    GameObject* o = world.CreateObject("ParkingSensors");
    sensors = o->AddComponent<ParkingSensors>();
    sensors->beep = o->AddComponent<AudioSource>();
    GameObject* sw = world.CreateObject("SensorsToggle");
    sensors->toggle = sw->AddComponent<Toggle>();
    sensors->toggle->SetIsOnWithoutNotify(true);
    sensors->stateLabel = world.CreateObject("Label", sw->transform())->AddComponent<Text>();
    t.Frames(2);
  }
  void Post(glm::vec3 offset) {
    GameObject* p = world.CreateObject("Post");
    p->transform()->SetLocalPosition(bay().centre + offset + glm::vec3(0, 0.6f, 0));
    p->AddComponent<BoxCollider>()->size = {0.3f, 1.2f, 0.3f};
    t.Frames(3);
  }
  int BeepsIn(double seconds) {
    int before = sensors->beepCount;
    t.Seconds(seconds);
    return sensors->beepCount - before;
  }
};

TEST(ParkingSensors, BumperRaysMeasureTheNearestObstacleAheadOrBehind) {
  struct Case {
    glm::vec3 post;
    float distance;  // expected, -1: nothing in range
  };
  // Bumpers at z = +-2.1 (the post's near face is 0.15 m before its centre).
  const Case cases[] = {
      {{0, 0, 3.25f}, 1.0f},    // straight ahead
      {{0.8f, 0, -2.85f}, 0.6f},  // behind the right corner
      {{1.3f, 0, 2.6f}, -2},    // off the left front corner: the turned ray finds it
      {{0, 0, 4.0f}, -1},       // beyond the range
      {{2.5f, 0, 0}, -1},       // beside the doors: no bumper points there
  };
  for (const auto& c : cases) {
    SensorScene s;
    s.Post(c.post);
    float d = s.sensors->nearestDistance;
    if (c.distance == -2) EXPECT_GT(d, 0) << c.post.x << " " << c.post.z;
    else if (c.distance < 0) EXPECT_EQ(d, -1) << c.post.x << " " << c.post.z;
    else EXPECT_NEAR(d, c.distance, 0.06) << c.post.x << " " << c.post.z;
  }
}

TEST(ParkingSensors, TheBeepQuickensAsTheCarClosesInAndHoldsATone) {
  SensorScene far;
  far.Post({0, 0, 3.45f});  // 1.2 m
  SensorScene near;
  near.Post({0, 0, 2.75f});  // 0.5 m
  int slow = far.BeepsIn(3), fast = near.BeepsIn(3);
  EXPECT_GE(slow, 3);
  EXPECT_GT(fast, slow * 2) << slow << " beeps at 1.2 m, " << fast << " at 0.5 m";
  SensorScene touching;
  touching.Post({0, 0, 2.4f});  // 0.15 m: one steady tone
  EXPECT_EQ(touching.BeepsIn(2), 0) << "no new beeps: the tone holds";
  EXPECT_EQ(touching.sensors->beepCount, 1);
  EXPECT_TRUE(touching.sensors->beep->loop && touching.sensors->beep->isPlaying());
  EXPECT_EQ(touching.sensors->beep->output, AudioGroup::Effects);
  // The interval runs from the slowest at the range to the fastest at the tone.
  EXPECT_FLOAT_EQ(touching.sensors->IntervalAt(1.5f), touching.sensors->slowestInterval);
  EXPECT_FLOAT_EQ(touching.sensors->IntervalAt(0.3f), touching.sensors->fastestInterval);
  EXPECT_EQ(touching.sensors->IntervalAt(1.6f), -1);
}

TEST(ParkingSensors, SwitchedOffTheySayNothingAndTheChoiceIsStored) {
  SensorScene s;
  s.Post({0, 0, 2.75f});
  ASSERT_GT(s.BeepsIn(1), 0);
  s.sensors->SetSensorsOn(false);
  EXPECT_EQ(keys::Get(*s.store, keys::ParkingSensors), 0);
  EXPECT_EQ(s.BeepsIn(2), 0);
  EXPECT_EQ(s.sensors->nearestDistance, -1);
  EXPECT_EQ(s.sensors->stateLabel->text, "PARKING SENSORS: OFF");
  // A scene started with the stored choice off stays silent.
  // Silent with the engine off, and with the car frozen in its bay at the end.
  SensorScene engineOff;
  engineOff.Post({0, 0, 2.75f});
  engineOff.controller()->KillEngine();
  EXPECT_EQ(engineOff.BeepsIn(2), 0);
  engineOff.controller()->StartEngine();
  EXPECT_GT(engineOff.BeepsIn(1), 0);
  engineOff.body()->isKinematic = true;
  engineOff.t.Frames(2);
  EXPECT_EQ(engineOff.BeepsIn(2), 0);
  SensorScene off(false);
  off.Post({0, 0, 2.75f});
  EXPECT_FALSE(off.sensors->sensorsOn);
  EXPECT_FALSE(off.sensors->toggle->isOn()) << "the switch shows the stored choice";
  EXPECT_EQ(off.sensors->stateLabel->text, "PARKING SENSORS: OFF");
  EXPECT_EQ(off.BeepsIn(2), 0);
}

TEST(TopDownView, ButtonAndKeyToggleBetweenTheChaseAndTheViewFromAbove) {
  ParkingFixture f;
  Input input;
  f.t.engine.Provide<Input>(&input);
  f.t.engine.AddSystem(&input);
  f.Start(1);
  auto* view = f.world.CreateObject("ParkingView")->AddComponent<TopDownView>();
  view->PlayerCamera = f.manager->PlayerCamera;
  VehicleCamera& cam = *f.manager->PlayerCamera;
  cam.ChangeCamera(VehicleCamera::TPS);
  view->ToggleTopView();
  EXPECT_EQ(cam.cameraMode, VehicleCamera::TOP);
  EXPECT_EQ(cam.TopHeight, view->height);
  f.t.Frames(1);
  glm::vec3 above = cam.transform()->position() - f.car()->transform()->position();
  EXPECT_NEAR(above.y, view->height, 0.01f);
  EXPECT_NEAR(glm::length(glm::vec2(above.x, above.z)), 0, 0.01f);
  input.QueuePress("T");
  f.t.Frames(3);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::TPS);
  input.QueuePress("T");
  f.t.Frames(3);
  EXPECT_EQ(cam.cameraMode, VehicleCamera::TOP);
  f.t.engine.RemoveSystem(&input);
}

}  // namespace
}  // namespace tv::test
