// "TestTrack": a drivable proving ground for the car physics (--scene TestTrack). Flat ground,
// two ramps, a slalom of cones, a low-friction patch and a trigger gate that logs crossings,
// from assets/scenes/test_track.json.
// The player's car of the garage ("PlayerVehicleID") is driven with the city set-up.
// Keys: arrows / WASD steer, drive and brake (brake at a stop reverses), Space handbrake, Shift boost,
// C (gamepad Y) the next car of the catalogue, V (gamepad X) the next driving mode's set-up.
#include "content/ContentFiles.h"
#include "content/PlayerCarDriver.h"
#include "content/SceneBuilders.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv::content {

void BuildTestTrack(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  Engine& engine = w.engine();
  if (!engine.Get<PhysicsWorld>()) engine.log().Warning("TestTrack: no physics world; the car will not move");
  // Ground, ramps, slalom, ice and the timing gate (make_test_track.py writes the file).
  LoadContentFile(w, "scenes/test_track.json", nullptr);
  BuildDrivingRig(w, state, PlayerCarDriver::Mode::City, /*allowSwitching=*/true);
  BuildAdaptiveQuality(w);
}

}  // namespace tv::content
