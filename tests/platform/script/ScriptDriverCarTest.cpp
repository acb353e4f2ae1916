// The commands that move and hold cars and match names: @player, globs, place, drive,
// expect-count, set-active, expect-text-like, and the seeded generator behind `--seed`.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Random.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CruiseControl.h"
#include "platform/vehicle/VehicleBuilder.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/physics/PhysicsScene.h"

namespace tv::test {
namespace {

// Runs script lines against a simulated car on the ground and checks name matching, placing, speed
// holding and text matching; the glob matcher and the seeded generator are tested directly,
// without this fixture. The constructor builds a new world for each test and registers the car
// with the scene manager, which @player depends on. Tests pass a script to Run, whose driver steps
// the same engine, then read the outcome from the car's transform and body or from the messages
// gathered in err.
struct CarScript : ::testing::Test, PhysicsScene {
  std::ostringstream out, err;
  ScriptDriver driver{engine, [this] { engine.StepFrame(1); }, out, err};
  GameObject* car = nullptr;
  GameObject* marker = nullptr;

  CarScript() {
    engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    Ground();
    auto* vsm = world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
    VehicleBlueprint bp;
    bp.visuals = false;
    car = BuildVehicle(world, bp, {0, 0.8f, 0});
    vsm->RegisterPlayerVehicle(car->GetComponent<VehicleController>());
    // A marker 50 m ahead, turned to face +X.
    marker = world.CreateObject("Marker");
    marker->transform()->SetPosition({0, 0.8f, 50});
    // A yaw of 90 degrees turns forward from +Z to +X, so an offset along the marker's forward
    // changes x and leaves z at 50.
    marker->transform()->SetRotation(EulerToQuat({0, 90, 0}));
    for (const char* n : {"Cam_0", "Cam_1", "Cam_12", "Other"}) world.CreateObject(n);
    // With Cam_1 inactive, Cam_* counts 2 (Cam_0 and Cam_12) and Cam_? counts 1, since Cam_12 has
    // two characters after the underscore.
    world.Find("Cam_1")->SetActive(false);
    // The two spaces before the 7 matter: the patterns in the text test contain both of them.
    world.CreateObject("Label")->AddComponent<Text>()->text = "Mission will start Automatically  7";
    Frames(2);
  }
  // Returns -1 when loading fails, so a test that expects 1 also proves that its line parsed and
  // failed only when run.
  int Run(std::string_view script) {
    if (!driver.Load(script, "s.txt")) return -1;
    return driver.Run();
  }
  Rigidbody* body() const { return car->GetComponent<Rigidbody>(); }
};

TEST(GlobMatch, StarsAndQuestionMarks) {
  struct Case {
    const char* glob;
    const char* name;
    bool match;
  };
  // A star may match nothing, as in "SpeedCamera_", but a question mark needs exactly one
  // character. For "*a*b" against "xaxxab", the first star takes "x", the second takes "xxa" and
  // the final b closes the name; "xaxxa" has no b to end on.
  const Case cases[] = {
      {"SpeedCamera_*", "SpeedCamera_7", true}, {"SpeedCamera_*", "SpeedCamera_", true},
      {"SpeedCamera_?", "SpeedCamera_12", false}, {"*_1?", "SpeedCamera_12", true},
      {"*a*b", "xaxxab", true},                 {"*a*b", "xaxxa", false},
      {"Exact", "Exact", true},                 {"Exact", "Exactly", false},
      {"?", "", false},                         {"*", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(GlobMatch(c.glob, c.name), c.match) << c.glob << " vs " << c.name;
}

TEST_F(CarScript, GlobsAndPlayerNameObjects) {
  EXPECT_EQ(Run("expect-count Cam_* 2\n"
                "expect-count Cam_? 1\n"
                "expect-count Nothing* 0\n"
                "expect-count @player 1\n"
                "expect-active Cam_1?\n"
                "expect-inactive Cam_1\n"),
            0)
      << err.str();
  // The same glob now asks for 3, and the inactive Cam_1 is what keeps the count at 2.
  EXPECT_EQ(Run("expect-count Cam_* 3\n"), 1);
  EXPECT_NE(err.str().find("s.txt:1: expected 3 active objects matching 'Cam_*', found 2"), std::string::npos) << err.str();
}

TEST_F(CarScript, SetActiveSwitchesOneObjectOrEveryMatchOfAGlob) {
  // A glob reaches inactive matches too: Cam_1 comes back with the rest.
  EXPECT_EQ(Run("set-active Cam_* false\n"
                "expect-count Cam_* 0\n"
                "set-active Cam_1 true\n"
                "expect-count Cam_* 1\n"
                "expect-active Cam_1\n"
                "set-active Cam_* true\n"
                "expect-count Cam_* 3\n"
                "set-active @player false\n"),
            0)
      << err.str();
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(world.Find("Other")->activeSelf()) << "only the matches switch";
  EXPECT_EQ(Run("set-active Nothing* false\n"), 1);
  EXPECT_NE(err.str().find("s.txt:1: expected an object named 'Nothing*', found none"), std::string::npos) << err.str();
  err.str("");
  // Only Load is called here, which shows that the word "off" is refused before any object is
  // looked up.
  EXPECT_FALSE(driver.Load("set-active Cam_0 off\n", "s.txt"));
  EXPECT_NE(err.str().find("s.txt:1: malformed line, expected 'set-active NAME|GLOB true|false'"), std::string::npos) << err.str();
}

TEST_F(CarScript, PlayerWithoutACarFails) {
  // The car still exists in the world; clearing the manager's pointer is enough to make @player
  // fail.
  VehicleSceneManager::instance->activePlayerVehicle = nullptr;
  EXPECT_EQ(Run("place @player 0 1 0\n"), 1);
  EXPECT_NE(err.str().find("expected the scene's player car for '@player', found none"), std::string::npos) << err.str();
}

TEST_F(CarScript, PlaceMovesACarToATargetWithItsMotionStopped) {
  // The car gets 25 m/s first, so that the near-zero speed after the place command proves that the
  // motion was stopped.
  body()->SetVelocity({0, 0, 25});
  Frames(1);
  ASSERT_EQ(Run("place @player Marker -10\n"), 0) << err.str();
  // Facing +X, 10 m behind the marker, standing.
  glm::vec3 p = car->transform()->position();
  EXPECT_NEAR(p.x, -10, 1e-3);
  EXPECT_NEAR(p.z, 50, 1e-3);
  // The dot product of two unit vectors reaches 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(car->transform()->forward(), glm::vec3(1, 0, 0)), 1, 1e-4);
  EXPECT_LT(glm::length(body()->velocity()), 1e-3);
  Frames(1);
  // Stepping a frame lets physics act on the car again; a body left at its old pose would show up
  // here. The limits are looser than before the step because gravity can already act.
  EXPECT_NEAR(car->transform()->position().x, -10, 0.05) << "the body took the new pose";
  EXPECT_LT(glm::length(body()->velocity()), 1.0f);

  // In this form three coordinates are followed by a yaw: 180 degrees turns forward to -Z, so its
  // z is -1.
  ASSERT_EQ(Run("place Other 3 4 5 180\n"), 0) << err.str();
  GameObject* other = world.Find("Other");
  EXPECT_EQ(other->transform()->position(), glm::vec3(3, 4, 5));
  EXPECT_NEAR(other->transform()->forward().z, -1, 1e-4);
}

TEST_F(CarScript, DriveHoldsTheForwardSpeedUntilSwitchedOff) {
  ASSERT_EQ(Run("drive @player 72\nwait 2\n"), 0) << err.str();
  // The script speed is in km/h and the body's in m/s: 72 / 3.6 = 20. Projecting onto forward
  // leaves out sideways and vertical motion.
  EXPECT_NEAR(glm::dot(body()->velocity(), car->transform()->forward()), 20.0f, 0.5f);
  // Released, the brakes stop it; still held they could not.
  car->GetComponent<VehicleController>()->brakeInput = 1;
  ASSERT_EQ(Run("drive @player off\nwait 3\n"), 0) << err.str();
  // Switching off removes the component from the car, so nothing is left to push against the
  // brakes.
  EXPECT_EQ(car->GetComponent<CruiseControl>(), nullptr);
  EXPECT_LT(glm::dot(body()->velocity(), car->transform()->forward()), 3.0f);
  // Other was created as a bare object with no body, so the command parses and then fails at run
  // time.
  EXPECT_EQ(Run("drive Other 50\n"), 1);
  EXPECT_NE(err.str().find("expected a rigid body on 'Other', found none"), std::string::npos);
}

TEST_F(CarScript, TextLikeMatchesARegularExpression) {
  EXPECT_EQ(Run("expect-text-like Label ^Mission will start Automatically  [0-9]+$\n"), 0) << err.str();
  // The pattern wants a 1 and another digit after the two spaces, but the label has a single 7
  // there.
  EXPECT_EQ(Run("expect-text-like Label Automatically  1[0-9]\n"), 1);
  EXPECT_NE(err.str().find("expected text matching 'Automatically  1[0-9]' on 'Label', found 'Mission will start Automatically  7'"),
            std::string::npos)
      << err.str();
}

TEST_F(CarScript, NewLinesAreCheckedBeforeAnythingRuns) {
  // The lines cover missing or incomplete arguments, words where numbers belong, and regular
  // expressions with an unclosed bracket, which must therefore be checked at load time.
  const char* bad[] = {"place @player\n", "place @player 1 2\n", "place @player Marker far\n",
                       "drive @player fast\n", "expect-count Cam_* some\n", "expect-text-like Label ([a\n",
                       "expect-scene-like ([a\n"};
  for (const char* line : bad) {
    err.str("");
    EXPECT_FALSE(driver.Load(line, "s.txt")) << line;
    EXPECT_NE(err.str().find("s.txt:1: malformed line"), std::string::npos) << line << err.str();
  }
}

TEST(GameRandom, OneSeedRepeatsTheSameChoices) {
  // Eight draws are compared as a whole, so two seeds agreeing by chance on the full list is very
  // unlikely.
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(GameRandom::Range(0, 1000));
    return v;
  };
  GameRandom::Seed(42);
  auto first = draw();
  // Seeding again with 42 has to restart the sequence, even though eight numbers were already
  // drawn from it.
  GameRandom::Seed(42);
  EXPECT_EQ(draw(), first);
  GameRandom::Seed(43);
  EXPECT_NE(draw(), first);
  EXPECT_EQ(GameRandom::Range(5, 5), 5) << "an empty range gives its lower end";
}

}  // namespace
}  // namespace tv::test
