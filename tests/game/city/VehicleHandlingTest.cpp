// The handling set-up of the three driving modes.
#include <gtest/gtest.h>

#include "game/city/VehicleHandling.h"
#include "platform/vehicle/CarScene.h"

namespace tv::game {
namespace {

using test::CarScene;

// Values for the second field of HandlingRecord. Tests that need an unknown aid use numbers
// outside this range, such as 7 and 9.
constexpr int kABS = 0, kTCS = 1, kESP = 2;

struct Aids {
  bool abs, tcs, esp;
};
// Returns a copy of the flags, so a result already taken is not changed by a later reset of the
// car.
Aids AidsOf(const VehicleController& c) { return {c.ABS, c.TCS, c.ESP}; }

// The same record gives three different sets of aids. Traction control is on before each call, so
// the test can tell the modes that clear it (city and parking) from the one that leaves it alone
// (stunts).
TEST(VehicleHandling, EspCarInTheThreeModes) {
  CarScene s;
  VehicleController& car = *s.car;
  // The model ships with traction control on.
  auto model = [&] {
    car.ABS = false;
    car.TCS = true;
    car.ESP = false;
  };
  model();
  VehicleHandling::UpdateVehicle_Physics_City(car, {180, kESP});
  Aids a = AidsOf(car);
  EXPECT_TRUE(!a.abs && !a.tcs && a.esp) << "city: stability control alone";
  EXPECT_EQ(car.driveType, DriveType::AWD);
  EXPECT_EQ(car.maxSpeed, 180);
  EXPECT_EQ(car.minEngineRPM, 2000);

  model();
  VehicleHandling::UpdateVehicle_Physics_Parking(car, {180, kESP});
  a = AidsOf(car);
  EXPECT_TRUE(a.abs && !a.tcs && a.esp) << "parking: anti-lock braking and stability control";

  model();
  // Without a record the stunt set-up still returns the controller, but it switches the aids off,
  // so the model's values must be restored before the call with a record.
  ASSERT_EQ(VehicleHandling::UpdateVehicle_Physics_Stunts(s.carObject, nullptr, s.engine.log()), &car);
  model();
  HandlingRecord rec{180, kESP};
  VehicleHandling::UpdateVehicle_Physics_Stunts(s.carObject, &rec, s.engine.log());
  a = AidsOf(car);
  EXPECT_TRUE(!a.abs && a.tcs && a.esp) << "stunts: stability control beside the model's own aid";
  EXPECT_EQ(car.maxSpeed, 180);
}

TEST(VehicleHandling, ParkingLimitsEveryCarTo40AndTorqueTo250) {
  // The records differ in speed and aid, and the last has speed 0 and an unknown aid, so equal
  // results show that parking takes none of the checked values from the record.
  for (HandlingRecord rec : {HandlingRecord{320, kABS}, HandlingRecord{150, kTCS}, HandlingRecord{0, 7}}) {
    CarScene s;
    VehicleHandling::UpdateVehicle_Physics_Parking(*s.car, rec);
    EXPECT_EQ(s.car->maxSpeed, 40);
    EXPECT_EQ(s.car->maxEngineTorque, 250);
    EXPECT_EQ(s.car->driveType, DriveType::FWD);
    EXPECT_TRUE(s.car->ABS);
    EXPECT_FALSE(s.car->useDamage);
    // And it really drives at 40 whatever the record said.
    s.car->throttleInput = 1;
    // Full throttle for this long lets the car reach its limit, and the check then accepts 38 to
    // 42.
    s.Drive(25);
    EXPECT_NEAR(s.car->speed, 40, 2) << rec.TopSpeed;
  }
}

TEST(VehicleHandling, StuntStartWithoutRecordDrivesAt200WithNoAidsAfterOneWarning) {
  CarScene s;
  // All three aids are on beforehand, so finding them off below proves that the call cleared them.
  s.car->ABS = s.car->TCS = s.car->ESP = true;
  VehicleController* car = VehicleHandling::UpdateVehicle_Physics_Stunts(s.carObject, nullptr, s.engine.log());
  ASSERT_EQ(car, s.car);
  EXPECT_EQ(s.engine.log().Count("VehicleDataManager or its data not found. Using default speed/brakes."), 1u);
  EXPECT_EQ(car->maxSpeed, 200);
  EXPECT_FALSE(car->ABS || car->TCS || car->ESP);
  EXPECT_EQ(car->maxEngineTorque, 1000);
  EXPECT_EQ(car->steeringWheelAngleMultiplier, 2);
  car->throttleInput = 1;
  s.Drive(3);
  EXPECT_GT(car->speed, 30) << "it still drives";
  // No car, or a car without a controller: nothing happens and nothing is logged.
  s.engine.log().Clear();
  EXPECT_EQ(VehicleHandling::UpdateVehicle_Physics_Stunts(nullptr, nullptr, s.engine.log()), nullptr);
  EXPECT_EQ(VehicleHandling::UpdateVehicle_Physics_Stunts(s.world.CreateObject("Prop"), nullptr, s.engine.log()), nullptr);
  EXPECT_TRUE(s.engine.log().Lines().empty());
  // An unknown aid in the record switches all three off in stunts only.
  HandlingRecord odd{150, 9};
  // ABS is switched on again before each call, otherwise the false left by an earlier call would
  // satisfy the check.
  car->ABS = true;
  VehicleHandling::UpdateVehicle_Physics_Stunts(s.carObject, &odd, s.engine.log());
  EXPECT_FALSE(car->ABS || car->TCS || car->ESP);
  car->ABS = true;
  VehicleHandling::UpdateVehicle_Physics_City(*car, odd);
  EXPECT_FALSE(car->ABS) << "city starts with all three off and adds none";
}

// Has no behaviour of its own; it exists because the camera step is a coroutine and needs a
// component to run on.
struct CameraOwner : Component {};

TEST(VehicleHandling, CinematicStepSwitchesToMode4ThenTurnsCullingOffAfterTheWait) {
  CarScene s;
  GameObject* rig = s.world.CreateObject("PlayerCamera");
  auto* cam = rig->AddComponent<VehicleCamera>();
  auto* owner = s.world.CreateObject("Gameplay")->AddComponent<CameraOwner>();
  // The second argument is the wait in seconds. The checks come after one frame, about 0.5 seconds
  // later and about 1.1 seconds in, so the last two lie on either side of the one-second wait.
  owner->StartCoroutine(VehicleHandling::CinematicCamSettings(cam, 1));
  s.Frames(1);
  EXPECT_EQ(cam->cameraMode, 4);
  EXPECT_TRUE(cam->useOcclusionCulling);
  s.Seconds(0.5);
  EXPECT_TRUE(cam->useOcclusionCulling);
  s.Seconds(0.6);
  EXPECT_FALSE(cam->useOcclusionCulling);
  EXPECT_EQ(cam->cameraMode, 4) << "the step does not switch back";
}

}  // namespace
}  // namespace tv::game
