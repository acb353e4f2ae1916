// The showroom camera, the part doors and their zones, the distance counter and the nitro boost,
// each on a few bare objects; the zones also in the garage as the game builds it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GarageSceneFixture.h"
#include "game/city/Canvas3D_Trigger.h"
#include "game/garage/CanvasGarage_3D.h"
#include "game/garage/VehicleParts.h"
#include "game/garage/VehicleSelection.h"

#include "game/garage/Door.h"
#include "game/garage/PlayerVehicleSttings.h"
#include "game/garage/PlayerVehicle_Settings.h"
#include "game/garage/UltimateGarageCam.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/AudioProbe.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

struct Showroom : ::testing::Test, TestEngine {
  Input input;
  GameObject* target = nullptr;
  GameObject* rest = nullptr;
  UltimateGarageCam* cam = nullptr;
  Camera* view = nullptr;

  void SetUp() override {
    engine.Provide<Input>(&input);
    engine.AddSystem(&input);
    World::Batch batch(world);
    target = world.CreateObject("vehicle");
    target->transform()->SetLocalPosition({0, 0.7f, 0});
    rest = world.CreateObject("DefaultPosition");
    GameObject* o = world.CreateObject("GarageCam");
    o->transform()->SetLocalPosition({0, 2, -7});
    view = o->AddComponent<Camera>();
    cam = o->AddComponent<UltimateGarageCam>();
    cam->MainTarget = target->transform();
    cam->DefaultPosition = rest->transform();
  }
  // The hook is a namespace variable shared by all tests, so a stub left in it would decide drags
  // in the next one. The input is a member of this fixture and is destroyed before the engine in
  // the base class, which must not keep a pointer to it.
  void TearDown() override {
    garage::uiElementSelected = nullptr;
    engine.RemoveSystem(&input);
  }
};

// One turn is added or taken off before the limits apply: -370 becomes -10 and 370 becomes 10,
// both inside -90 to 90. Angles already within one turn go straight to the limits, so 25 becomes
// 20 and -5 becomes 1 in the range 1 to 20.
TEST(ShowroomMath, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, want;
  } cases[] = {{-370, -90, 90, -10}, {370, -90, 90, 10}, {25, 1, 20, 20}, {-5, 1, 20, 1}, {10, 1, 20, 10}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(UltimateGarageCam::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

// The first check runs before any frame, so 20 is the angle the camera takes when it is set up.
// After a second the flag must be down as well as the angle reached, or the opening would still be
// driving the field of view.
TEST_F(Showroom, OpeningZoomsOutFrom20To40AndStops) {
  EXPECT_FLOAT_EQ(view->fieldOfView, 20);
  Seconds(1);
  EXPECT_FALSE(cam->canStartFOV);
  EXPECT_FLOAT_EQ(view->fieldOfView, 40);
}

TEST_F(Showroom, PitchAndZoomStayInsideTheirLimits) {
  // The pointer goes down a frame before the axes move, so the press itself carries no movement.
  input.pointerDown = true;
  Frames(1);
  input.SetAxisOverride("Mouse Y", -1);
  input.SetAxisOverride("Mouse ScrollWheel", -1);
  // The limits are checked after each frame, not just at the end, so an overshoot that a later
  // frame corrects still fails. Pulling both axes to -1 drives pitch and distance to their upper
  // ends, 20 and 10.
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    ASSERT_GE(cam->rotationXAxis, 1);
    ASSERT_LE(cam->rotationXAxis, 20);
    ASSERT_GE(cam->distance, 5);
    ASSERT_LE(cam->distance, 10);
  }
  EXPECT_FLOAT_EQ(cam->rotationXAxis, 20);
  EXPECT_FLOAT_EQ(cam->distance, 10);
  // The opposite pull has to cross the whole range, from 20 down to 1 and from 10 down to 5,
  // within 400 frames.
  input.SetAxisOverride("Mouse Y", 1);
  input.SetAxisOverride("Mouse ScrollWheel", 1);
  Frames(400);
  EXPECT_FLOAT_EQ(cam->rotationXAxis, 1);
  EXPECT_FLOAT_EQ(cam->distance, 5);
  // The camera sits on its orbit around the target.
  EXPECT_NEAR(glm::distance(cam->transform()->position(), target->transform()->position()), 5, 1e-3);
}

// The direction of the last drag decides which way the idle rotation runs. It starts clockwise,
// and five frames of leftward movement have to flip it.
TEST_F(Showroom, DraggingLeftTurnsTheIdleRotationAnticlockwise) {
  Frames(10);
  EXPECT_TRUE(cam->ClockwiseRotation);
  input.pointerDown = true;
  Frames(1);
  input.SetAxisOverride("Mouse X", -1);
  Frames(5);
  input.SetAxisOverride("Mouse X", 0);
  input.pointerDown = false;
  // These frames let the drag's own momentum die down, so that the yaw compared below changes
  // through the idle rotation and not through what is left of the drag.
  Frames(60);
  EXPECT_FALSE(cam->ClockwiseRotation);
  EXPECT_FALSE(cam->dragging);
  float yaw = cam->rotationYAxis;
  Frames(30);
  EXPECT_LT(cam->rotationYAxis, yaw);  // idle rotation now runs the other way
}

TEST_F(Showroom, TheWindowPointerDragsAndItsWheelZooms) {
  // With the idle rotation off, any turning speed measured here comes from the pointer.
  cam->isAuomated = false;
  input.QueuePointer({PointerEvent::Kind::Down, 0, {600, 300}});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    input.QueuePointer({PointerEvent::Kind::Move, 0, {600 + 10.0f * i, 300}});
    Frames(1);
  }
  EXPECT_TRUE(cam->dragging);
  EXPECT_TRUE(cam->ClockwiseRotation);
  EXPECT_GT(cam->velocityX, 0);
  // The release and the wheel are queued together and handled in a single frame, so the wheel must
  // work in the same frame in which the drag ends.
  input.QueuePointer({PointerEvent::Kind::Up, 0, {700, 300}});
  float before = cam->distance;
  PointerEvent wheel{PointerEvent::Kind::Wheel, 0, {700, 300}};
  wheel.wheel = 2;  // two notches away: closer
  input.QueuePointer(wheel);
  Frames(1);
  EXPECT_FALSE(cam->dragging);
  // A notch counts as 0.1 on the wheel axis and the camera moves 5 units per axis unit, so two
  // notches bring it 1 unit closer: from 7 to 6, say. The nearest distance of 5 still holds.
  EXPECT_FLOAT_EQ(cam->distance, std::max(5.0f, before - 5 * 0.2f));
}

// Two fingers zoom as the wheel does: spread apart they bring the camera in, drawn together
// they take it back out, and while both are down the camera does not turn though the pointer
// hops from one finger to the other.
TEST_F(Showroom, TwoFingersPinchToZoomWithoutTurning) {
  // The idle rotation would change the yaw by itself and hide whether the pinch did.
  cam->isAuomated = false;
  Frames(2);
  float yaw = cam->rotationYAxis, start = cam->distance;
  input.QueuePointer({PointerEvent::Kind::Down, 1, {900, 500}});
  input.QueuePointer({PointerEvent::Kind::Down, 2, {1300, 500}});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {  // 400 pixels apart to 600
    input.QueuePointer({PointerEvent::Kind::Move, 1, {900 - 10.0f * i, 500}});
    input.QueuePointer({PointerEvent::Kind::Move, 2, {1300 + 10.0f * i, 500}});
    Frames(1);
  }
  Frames(2);  // a frame without a physics step is caught up by the next step
  // Each kPinchPixels of spread is worth one wheel notch, which is 5 * 0.1 = 0.5 units. The
  // fingers went from 400 to 600 pixels apart, so 200 pixels count. The lower limit is not part of
  // the expected value, so the start must leave room for this zoom.
  EXPECT_NEAR(cam->distance, start - 5 * 0.1f * 200 / garage::kPinchPixels, 0.01f);
  EXPECT_NEAR(cam->rotationYAxis, yaw, 0.01f) << "a pinch turned the camera";
  float closer = cam->distance;
  // The fingers carry on from where the first loop left them, at 800 and 1400, and finish at 1000
  // and 1200. A jump between the loops would count as extra pinch.
  for (int i = 1; i <= 10; ++i) {  // back together, 600 to 200 pixels
    input.QueuePointer({PointerEvent::Kind::Move, 1, {800 + 20.0f * i, 500}});
    input.QueuePointer({PointerEvent::Kind::Move, 2, {1400 - 20.0f * i, 500}});
    Frames(1);
  }
  Frames(2);
  // The way back is 400 pixels, twice the way in, so it can run into the far limit; hence the
  // minimum.
  EXPECT_NEAR(cam->distance, std::min(cam->distanceMax, closer + 5 * 0.1f * 400 / garage::kPinchPixels), 0.01f);
  EXPECT_NEAR(cam->rotationYAxis, yaw, 0.01f);
  // Both lifted: a one-finger drag turns the camera again.
  input.QueuePointer({PointerEvent::Kind::Up, 2, {1200, 500}});
  input.QueuePointer({PointerEvent::Kind::Up, 1, {1000, 500}});
  Frames(1);
  // The finger lands again as a new press. The drag has to start from this press alone, with no
  // leftover of the pinch that ended a frame earlier.
  input.QueuePointer({PointerEvent::Kind::Down, 1, {1000, 500}});
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    input.QueuePointer({PointerEvent::Kind::Move, 1, {1000 + 10.0f * i, 500}});
    Frames(1);
  }
  EXPECT_GT(cam->velocityX, 0);
}

// The wheel has two possible users, the list under the pointer and the camera. Each case checks
// that exactly one of them reacts.
TEST_F(Showroom, AWheelOverAScrollListScrollsItAndLeavesTheZoom) {
  FixedScreen screen;
  UiSystem ui{engine, input, screen};
  engine.Provide<UiSystem>(&ui);
  engine.AddSystem(&ui);
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* strip = world.CreateObject("Strip", canvas->transform());
  strip->AddComponent<RectTransform>()->SetAnchor({0.5f, 0}, {0, 0}, {1280, 150});  // along the bottom
  auto* list = strip->AddComponent<ScrollList>();
  list->horizontal = true;
  // Twenty items of 150 need at least 3000 units in a strip 1280 wide, so the list has somewhere
  // to scroll to.
  for (int i = 0; i < 20; ++i) {
    GameObject* item = world.CreateObject("ItemBtn_" + std::to_string(i), strip->transform());
    item->AddComponent<RectTransform>()->SetAnchor({0, 0.5f}, {0, 0}, {150, 120});
    item->AddComponent<Button>();
  }
  cam->isAuomated = false;
  Frames(2);
  struct Case {
    const char* where;
    glm::vec2 at;
    // The strip takes the bottom 150 units of the screen, so a pointer at y 650 is on it and one
    // at y 300 is well above it.
    bool zooms;
  } cases[] = {{"over the strip", {640, 650}, false}, {"over the showroom", {640, 300}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    float distance = cam->distance, scrolled = list->scrollPosition();
    PointerEvent wheel{PointerEvent::Kind::Wheel, 0, c.at};
    wheel.wheel = -1;  // towards the player: further away, and along the strip
    input.QueuePointer(wheel);
    Frames(1);
    // Comparing for change rather than for an amount ties both results to the one flag: if the
    // camera zooms the list must stand still, and the other way round.
    EXPECT_EQ(cam->distance != distance, c.zooms);
    EXPECT_EQ(list->scrollPosition() != scrolled, !c.zooms);
  }
  // The UI system is local to this test and is destroyed on return, so the engine has to let go of
  // it first.
  engine.RemoveSystem(&ui);
}

TEST_F(Showroom, ADragThatStartsOnTheUiDoesNotOrbit) {
  // The stub reports that the pointer is on the interface. It is in place before the press,
  // because the press is what decides whether a drag may begin.
  garage::uiElementSelected = [] { return true; };
  cam->isAuomated = false;
  input.pointerDown = true;
  Frames(1);
  input.SetAxisOverride("Mouse X", 1);
  // Ten frames of sideways movement with the pointer held would turn the camera if the press had
  // been accepted.
  Frames(10);
  EXPECT_FALSE(cam->dragging);
  EXPECT_FLOAT_EQ(cam->velocityX, 0);
}

TEST_F(Showroom, AFocusGlideParksTheCameraAndTheReturnGlideResumesTheOrbit) {
  GameObject* focus = world.CreateObject("RimsCamPoint");
  focus->transform()->SetLocalPosition({-3, 1, 3});
  Frames(2);
  cam->CameraLerp(focus->transform());
  // Zooming and idle rotation are switched off by the call itself, before any frame runs, so
  // neither can pull against the glide.
  EXPECT_FALSE(cam->CanScroll);
  EXPECT_FALSE(cam->isAuomated);
  Seconds(8);
  EXPECT_FALSE(cam->StartLerp);
  // The end of the glide does not give the controls back. They stay off until InitialPosition has
  // brought the camera home.
  EXPECT_FALSE(cam->CanScroll);  // parked at the focus point
  EXPECT_LT(glm::distance(cam->transform()->position(), focus->transform()->position()), 0.01f);
  // The rest point is moved away from the origin so that the return glide has a distinct place to
  // head for.
  rest->transform()->SetLocalPosition({4, 2, 5});
  cam->InitialPosition();
  Seconds(8);
  EXPECT_FALSE(cam->StartLerp);
  EXPECT_TRUE(cam->CanScroll);
  EXPECT_TRUE(cam->isAuomated);

  // A missing target is reported in the log and starts no glide, so StartLerp stays down.
  cam->CameraLerp(nullptr);
  EXPECT_TRUE(engine.log().Contains("Ultimate Garage Camera: Please assign the transform in the function parameter"));
  EXPECT_FALSE(cam->StartLerp);
}

// The two clips differ in name and pitch, so the probe can tell an opening from a closing. Both
// last 0.05 s, short enough to be heard separately from one press to the next.
struct Doors : ::testing::Test, TestEngine {
  AudioProbe sound{engine};
  std::shared_ptr<AudioClip> openClip = AudioClip::Tone("open", 440, 0.05f), closeClip = AudioClip::Tone("close", 220, 0.05f);

  // The flags choose the axes and the angles give the open position on each, so a test can ask for
  // a combination such as no axis at all.
  Door* MakeDoor(bool x, bool y, float openX, float openY) {
    GameObject* o = world.CreateObject("Door");
    auto* d = o->AddComponent<Door>();
    d->RotateOnAngleX = x;
    d->RotateOnAngleY = y;
    d->rotationAngleX = openX;
    d->rotationAngleY = openY;
    d->doorOpen = openClip;
    d->doorClose = closeClip;
    d->doorSound = o->AddComponent<AudioSource>();
    return d;
  }
};

TEST_F(Doors, APressSwingsOpenAndTheNextSwingsShut) {
  // Both signs are tried, since a door on the other side swings to a negative angle and the end of
  // the swing must be recognised from either direction.
  for (float open : {45.0f, -60.0f}) {
    SCOPED_TRACE(open);
    Door* d = MakeDoor(false, true, 0, open);
    d->OpenDoor();
    EXPECT_TRUE(sound.Hears(openClip, 1));
    Frames(1);
    d->OpenDoor();  // during the swing: the sound of the same direction again
    EXPECT_TRUE(sound.Hears(openClip, 1));
    // The second press came in mid-swing and must not have turned the door round: it still ends
    // open, with the press used up.
    Seconds(0.5);
    EXPECT_TRUE(d->isOpened);
    EXPECT_FALSE(d->isButtonPressed);
    float y = d->transform()->localEulerAngles().y;
    // Angles may be reported as negative or as their positive equivalent. Adding 360 and taking
    // the remainder makes them comparable: -60 and 300 both become 300, and 45 stays 45.
    EXPECT_NEAR(std::fmod(y + 360, 360.0f), std::fmod(open + 360, 360.0f), 1e-2);
    d->OpenDoor();
    EXPECT_TRUE(sound.Hears(closeClip, 1));
    Seconds(0.5);
    EXPECT_FALSE(d->isOpened);
    EXPECT_FALSE(d->isButtonPressed);
  }
}

// The axis flags decide when a swing counts as finished, not whether the door turns. With both off
// it reaches 45 degrees, yet the press stays pending and the door is not marked open.
TEST_F(Doors, WithNoAxisChosenTheDoorTurnsButNeverFinishes) {
  Door* d = MakeDoor(false, false, 0, 45);
  d->OpenDoor();
  Seconds(1);
  EXPECT_TRUE(d->isButtonPressed);
  EXPECT_FALSE(d->isOpened);
  EXPECT_NEAR(d->transform()->localEulerAngles().y, 45, 1e-2);
}

TEST(DistanceCounter, AddsUpStraightStepsFromThePreviousPosition) {
  TestEngine t;
  GameObject* car = t.world.CreateObject("Car");
  auto* s = car->AddComponent<PlayerVehicle_Settings>();
  GameObject* label = t.world.CreateObject("DistanceTravelled_Text");
  s->DistanceTravelled_Text = label->AddComponent<Text>();
  car->transform()->SetLocalPosition({3, 0, 4});  // 5 m from the origin
  t.Frames(1);
  EXPECT_EQ(s->calculateDistance, 0);  // not counting until the scene asks
  // The frame run before this did not move the remembered position, which is still the origin. The
  // first counted step is therefore the whole way from there to (3, 0, 4), which is 5.
  s->CanCalculateDistance = true;
  t.Frames(1);
  EXPECT_FLOAT_EQ(s->TotalDistanceTravelled, 5);
  car->transform()->SetLocalPosition({3, 0, 10.5f});
  t.Frames(1);
  // The second step is 6.5, which makes 11.5 in total. The shown number drops the fraction instead
  // of rounding, so it reads 11.
  EXPECT_EQ(s->calculateDistance, 11);
  EXPECT_EQ(label->GetComponent<Text>()->text, "11 M");
}

TEST(SpeedBoost, PushesAlongTheCarAndLiftsAtTheAnchor) {
  TestEngine t;
  GameObject* car = t.world.CreateObject("Car");
  // Turned by 90 degrees, the car's forward no longer matches the world's z axis, so a thrust
  // along the wrong one would show.
  car->transform()->SetLocalEulerAngles({0, 90, 0});
  GameObject* anchor = t.world.CreateObject("jumpAnchor", car->transform());
  anchor->transform()->SetLocalPosition({0, 0, 1});
  auto* boost = car->AddComponent<PlayerVehicleSttings>();
  boost->SpeedBoostThrust = 30;
  boost->jumpForce = 500;
  boost->jumpAnchor = anchor->transform();
  t.Frames(1);
  EXPECT_EQ(PlayerVehicleSttings::instance.get(), boost);
  boost->StartSpeedBoost();
  EXPECT_EQ(boost->boostCount, 1);
  // Without a body the boost has nothing to push. It logs that, still counts the boost and keeps
  // the intended values in lastBoost, which is what the checks below read.
  EXPECT_TRUE(t.engine.log().Contains("no rigid body"));
  glm::vec3 forward = car->transform()->forward();
  EXPECT_NEAR(glm::distance(boost->lastBoost.acceleration, 30.0f * forward), 0, 1e-4);
  // The lift is straight up in world space and does not turn with the car. Only the point where it
  // acts follows the anchor, in world coordinates.
  EXPECT_NEAR(glm::distance(boost->lastBoost.impulse, glm::vec3(0, 500, 0)), 0, 1e-3);
  EXPECT_NEAR(glm::distance(boost->lastBoost.point, anchor->transform()->position()), 0, 1e-5);
}

TEST(SpeedBoost, ReachesTheCarsRigidBody) {
  PhysicsScene t;
  GameObject* car = t.Box("Car", {0, 5, 0}, {2, 1, 4}, 100);
  // With gravity off, the vertical speed comes from the lift alone.
  car->GetComponent<Rigidbody>()->useGravity = false;
  auto* boost = car->AddComponent<PlayerVehicleSttings>();
  boost->SpeedBoostThrust = 30;
  boost->jumpForce = 500;
  t.Frames(1);
  // Nothing here assigns the body: the component has found it on its own object by the end of the
  // first frame.
  ASSERT_TRUE(boost->rb);
  boost->StartSpeedBoost();
  t.Frames(1);
  glm::vec3 v = car->GetComponent<Rigidbody>()->velocity();
  // An impulse is divided by the mass, 500 / 100 = 5, while the thrust is an acceleration and is
  // not: 30 / 60 = 0.5 along z, the way the unturned car faces.
  EXPECT_NEAR(v.y, 5, 0.05);              // 500 N*s on 100 kg
  EXPECT_NEAR(v.z, 30.0f / 60.0f, 0.05);  // 30 m/s^2 for one 1/60 s step, whatever the mass
}

// A part zone shows its button while the garage camera's probe is inside, and only when the car
// on show has the part its flags ask for (the first flag set whose part exists).
TEST(PartZones, ShowTheButtonOnlyForTheCameraAndAnExistingPart) {
  struct Case {
    const char* what;
    bool leftdoor, hood;   // the zone's flags
    bool hasLeft, hasHood;  // the car's parts
    const char* probeTag;
    bool shown;
  } cases[] = {
      {"left door zone, car with a left door", true, false, true, true, "GarageCam", true},
      {"hood zone, car without a hood", false, true, true, false, "GarageCam", false},
      {"left door zone, another camera", true, false, true, true, "MainCamera", false},
      {"left door or hood, only the hood exists", true, true, false, true, "GarageCam", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a physics scene of its own, so no zone or probe is left over from the one
    // before.
    PhysicsScene s;
    GameObject *button, *probe;
    {
      World::Batch batch(s.world);
      // The car and the browser only hold data here: inactive, so none of their hooks run.
      GameObject* car = s.world.CreateObject("Car");
      auto* parts = car->AddComponent<VehicleParts>();
      if (c.hasLeft) parts->leftDoor = s.world.CreateObject("leftDoor", car->transform())->transform();
      if (c.hasHood) parts->hood = s.world.CreateObject("hood", car->transform())->transform();
      car->SetActive(false);
      GameObject* browser = s.world.CreateObject("Garage");
      auto* selection = browser->AddComponent<VehicleSelection>();
      selection->Vehicles.push_back(car);
      browser->SetActive(false);
      button = s.world.CreateObject("Marker");
      // The button starts hidden, so finding it active later proves that the zone turned it on.
      button->SetActive(false);
      // The zone is 4 wide around x = 10 and so spans 8 to 12. The probe, with a radius of 0.25 at
      // the origin, starts and ends well clear of it.
      auto* zone = s.Box("Zone", {10, 0, 0}, glm::vec3(4), 0, true)->AddComponent<Canvas3D_Trigger>();
      zone->button = button;
      zone->vehicleSelection = selection;
      zone->leftdoor = c.leftdoor;
      zone->hood = c.hood;
      probe = s.world.CreateObject("Probe");
      probe->SetTag(c.probeTag);
      probe->AddComponent<SphereCollider>()->radius = 0.25f;
      // A kinematic body goes where its transform is put and does not fall or get pushed, so the
      // probe stays exactly where the test places it.
      probe->AddComponent<Rigidbody>()->isKinematic = true;
    }
    // Some frames pass with the probe outside, so that the move into the zone is a real entry.
    s.Frames(2);
    probe->transform()->SetLocalPosition({10, 0, 0});
    s.Frames(3);
    EXPECT_EQ(button->activeSelf(), c.shown) << "inside the zone";
    probe->transform()->SetLocalPosition({0, 0, 0});
    s.Frames(3);
    EXPECT_FALSE(button->activeSelf()) << "out of the zone again";
  }
}

// The garage as the game builds it: the orbiting camera shows each part's marker in the zone
// facing that part, and hides it when it moves on.
struct GarageZones : GarageScene {
  // The zones notice the camera through physics, which this fixture adds. As a member it exists
  // before SetUp builds the menu and the garage in it.
  PhysicsWorld physics{engine};
};

TEST_F(GarageZones, TheCameraShowsTheMarkerOfThePartItFaces) {
  ASSERT_TRUE(Click("InspectVehicle_Btn"));
  Frames(2);
  auto* cam = UltimateGarageCam::instance.get();
  ASSERT_NE(cam, nullptr);
  cam->MainTarget = nullptr;  // the camera stays where it is put
  struct Step {
    const char* zone;
    const char* shown;
  } steps[] = {{"LeftDoorZone", "leftDoorButton"}, {"HoodZone", "hoodButton"}, {"RightDoorZone", "rightDoorButton"},
               {"TrunkZone", "trunkButton"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.zone);
    // The camera jumps from zone to zone without a stop between them, so each step also checks
    // that the marker of the zone just left has gone.
    cam->transform()->SetPosition(Obj(s.zone)->transform()->position());
    Frames(3);
    for (const char* marker : {"leftDoorButton", "rightDoorButton", "hoodButton", "trunkButton"})
      EXPECT_EQ(Obj(marker)->activeSelf(), std::string(marker) == s.shown) << marker;
  }
}

// A part marker sits where the garage camera draws its point, on every screen shape: projected
// as the renderer projects (its perspective at the screen's aspect), at the screen's real size,
// with a marker that would fall into a notch's inset kept just inside the safe area.
TEST(PartMarker, SitsOnItsPointAtTheScreensRealSizeAndInsideTheSafeArea) {
  struct Phone {
    glm::ivec2 size;
    SafeInsets insets;
  } phones[] = {{{1280, 720}, {}}, {{1920, 1080}, {}}, {{2400, 1080}, {110, 0, 110, 60}},
                {{2340, 1080}, {110, 0, 110, 60}}, {{2160, 1080}, {110, 0, 110, 60}}};
  const glm::vec3 points[] = {{0, 0.7f, 0}, {1.2f, 0.9f, 1.8f}, {-1.1f, 0.4f, -2.1f}, {0.9f, 1.3f, -1.9f}};
  TestEngine t;
  FixedScreen screen;
  t.engine.Provide<Screen>(&screen);
  GameObject* canvas = t.world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* markers = t.world.CreateObject("PartMarkers", canvas->transform());
  markers->AddComponent<RectTransform>()->Stretch(0, 0, 0, 0);
  GameObject* button = t.world.CreateObject("hoodButton", markers->transform());
  // The pivot in the middle puts the marker's centre on the point. It is 36 units across, so its
  // edge lies 18 units from there, the 18 used in the edge check below.
  button->AddComponent<RectTransform>()->SetAnchor({0, 0}, {0, 0}, {36, 36}, {0.5f, 0.5f});
  auto* marker = button->AddComponent<CanvasGarage_3D>();
  GameObject* eye = t.world.CreateObject("GarageCam");
  eye->transform()->SetLocalPosition({4.5f, 2.2f, -5.5f});
  eye->transform()->LookAt({0, 0.7f, 0});
  auto* cam = eye->AddComponent<Camera>();
  cam->fieldOfView = 30;
  marker->camera = cam;
  GameObject* hood = t.world.CreateObject("hood");
  marker->target = hood->transform();

  for (const Phone& phone : phones) {
    screen.size = phone.size;
    screen.insets = phone.insets;
    glm::vec2 px(phone.size);
    // The camera looks along its positive z while glm's projection expects to look along negative
    // z, so z is flipped between the view and the projection.
    glm::mat4 viewProj = glm::perspective(glm::radians(cam->fieldOfView), px.x / px.y, cam->nearClip, cam->farClip) *
                         glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(eye->transform()->localToWorldMatrix());
    for (glm::vec3 p : points) {
      SCOPED_TRACE(testing::Message() << phone.size.x << " x " << phone.size.y << ", point " << p.x << "," << p.y << "," << p.z);
      hood->transform()->SetLocalPosition(p);
      t.Frames(1);
      glm::vec4 clip = viewProj * glm::vec4(p, 1);
      // Clip coordinates from -1 to 1 become pixels, with y turned over because the layout counts
      // downwards: 0.5 on a screen 720 high gives (1 - 0.5) * 0.5 * 720 = 180.
      glm::vec2 drawn((clip.x / clip.w + 1) * 0.5f * px.x, (1 - clip.y / clip.w) * 0.5f * px.y);  // pixels, y down
      UiRect shown;
      for (const UiElement& e : LayoutUi(t.world, px))
        if (e.object == button) shown = e.rect;
      EXPECT_NEAR(shown.center().x, drawn.x, 0.5f);
      EXPECT_NEAR(shown.center().y, drawn.y, 0.5f);
    }
    // Far to the left, under the notch: the marker keeps to the safe area's edge, level with it.
    SCOPED_TRACE(testing::Message() << phone.size.x << " x " << phone.size.y << ", a point at the left edge");
    // This works backwards from a screen position to a point in the world. At -0.99 it lies 0.005
    // of the width from the left edge, 12 pixels on a 2400 wide screen. The division by w is
    // needed to get a real position out of the inverse projection.
    glm::vec4 edge = glm::inverse(viewProj) * glm::vec4(-0.99f, 0, 0.9f, 1);
    hood->transform()->SetLocalPosition(glm::vec3(edge) / edge.w);
    t.Frames(1);
    UiRect shown;
    for (const UiElement& e : LayoutUi(t.world, px))
      if (e.object == button) shown = e.rect;
    float k = canvas->GetComponent<Canvas>()->ScaleFactorFor(px);
    // The free position of the left edge is the point less half the scaled marker. At 2400 wide
    // that is under 12 pixels, so the inset of 110 wins; without an inset a negative result is
    // held at 0.
    EXPECT_NEAR(shown.x, std::max(phone.insets.left, 0.005f * px.x - 18 * k), 0.5f);
    EXPECT_NEAR(shown.center().y, px.y / 2, 0.5f);
    EXPECT_TRUE(marker->inFront);
  }
}

// The inspection view's hint names the mouse's gestures until the player touches the screen,
// then the fingers' ones (no wheel on a phone).
struct InspectHint : GarageScene {
  Input input;
  // The input is provided in the constructor because SetUp, which runs afterwards, already builds
  // the screens and runs frames.
  InspectHint() {
    engine.Provide<Input>(&input);
    engine.AddSystem(&input);
  }
  // The body runs before the input member is destroyed, while the engine in the base class is
  // still alive to release it.
  ~InspectHint() override { engine.RemoveSystem(&input); }
};

TEST_F(InspectHint, SaysWhatTheMouseOrTheFingersDo) {
  ASSERT_TRUE(Click("InspectVehicle_Btn"));
  Frames(2);
  EXPECT_EQ(TextOf("HintText"), "Drag to turn the car, scroll to zoom. Click a marker to open a door, the hood or the trunk.");
  // Pointer 1 is a finger and pointer 0 the mouse. A tap that presses and lifts within the same
  // frame has to be enough to switch the hint.
  input.QueuePointer({PointerEvent::Kind::Down, 1, {640, 300}});
  input.QueuePointer({PointerEvent::Kind::Up, 1, {640, 300}});
  Frames(2);
  EXPECT_EQ(TextOf("HintText"), "Drag to turn the car, pinch to zoom. Tap a marker to open a door, the hood or the trunk.");
  // The switch works both ways: the hint follows the pointer used last, so a mouse click after a
  // touch brings the first wording back.
  input.QueuePointer({PointerEvent::Kind::Down, 0, {640, 300}});
  input.QueuePointer({PointerEvent::Kind::Up, 0, {640, 300}});
  Frames(2);
  EXPECT_EQ(TextOf("HintText"), "Drag to turn the car, scroll to zoom. Click a marker to open a door, the hood or the trunk.");
}

}  // namespace
}  // namespace tv::test
