// "TestTrack": a drivable proving ground for the car physics (--scene TestTrack). Flat ground,
// two ramps, a slalom of cones, a low-friction patch and a trigger gate that logs crossings.
// The player's car of the garage ("PlayerVehicleID") is driven with the city set-up.
// Keys: arrows / WASD steer, drive and brake (brake at a stop reverses), Space handbrake, Shift boost,
// C (gamepad Y) the next car of the catalogue, V (gamepad X) the next driving mode's set-up.
#include <array>

#include "content/PlayerCarDriver.h"
#include "content/SceneBuilders.h"
#include "game/city/VehicleHandling.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

namespace {

GameObject* Block(World& w, const char* name, glm::vec3 pos, glm::vec3 size, glm::vec4 color, float friction = 1.0f,
                  glm::vec3 eulerDeg = glm::vec3(0)) {
  GameObject* o = w.CreateObject(name);
  o->transform()->SetLocalPosition(pos);
  o->transform()->SetLocalEulerAngles(eulerDeg);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->material.friction = friction;
  GameObject* look = w.CreateObject("Mesh", o->transform());
  look->transform()->SetLocalScale(size);
  auto* mr = look->AddComponent<MeshRenderer>();
  mr->mesh = Mesh::Box();
  mr->SetSharedMaterial(Material::Make(std::string(name) + "_Mat", color));
  return o;
}

// Logs each crossing of the timing gate, so a run shows the trigger hooks working.
class TimingGate : public Component {
 public:
  int crossings = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.attachedRigidbody() && other.attachedRigidbody()->GetComponent<VehicleController>())
      log().Infof("TestTrack: gate crossed ({})", ++crossings);
  }
};

}  // namespace

void BuildTestTrack(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  Engine& engine = w.engine();
  if (!engine.Get<PhysicsWorld>()) engine.log().Warning("TestTrack: no physics world; the car will not move");
  Block(w, "Ground", {0, -1, 0}, {400, 2, 400}, {0.35f, 0.4f, 0.35f, 1});
  // Ramps: a gentle one and a steep kicker.
  Block(w, "Ramp_Low", {0, 0.6f, 60}, {8, 0.4f, 16}, {0.6f, 0.6f, 0.65f, 1}, 1.0f, {-8, 0, 0});
  Block(w, "Ramp_Kicker", {20, 1.0f, 60}, {6, 0.4f, 10}, {0.7f, 0.5f, 0.3f, 1}, 1.0f, {-18, 0, 0});
  // Slalom: cones 15 m apart, alternating sides.
  for (int i = 0; i < 8; ++i) {
    GameObject* cone = w.CreateObject("Cone_" + std::to_string(i));
    cone->transform()->SetLocalPosition({-30.0f + (i % 2 ? 2.5f : -2.5f), 0.4f, 20.0f + 15.0f * i});
    cone->AddComponent<BoxCollider>()->size = {0.5f, 0.8f, 0.5f};
    cone->AddComponent<Rigidbody>()->mass = 4;
    auto* mr = cone->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Cylinder(0.25f, 0.8f, 12);
    mr->SetSharedMaterial(Material::Make("Cone", {1, 0.45f, 0, 1}));
  }
  // Low-friction patch (wet ice), 40 x 60 m, a thin slab on the ground.
  Block(w, "IcePatch", {40, 0.01f, 40}, {40, 0.02f, 60}, {0.75f, 0.85f, 1, 1}, 0.15f);
  // Timing gate across the start straight.
  GameObject* gate = w.CreateObject("TimingGate");
  gate->transform()->SetLocalPosition({0, 2, 25});
  auto* gc = gate->AddComponent<BoxCollider>();
  gc->size = {12, 4, 1};
  gc->isTrigger = true;
  gate->AddComponent<TimingGate>();

  BuildDrivingRig(w, state, PlayerCarDriver::Mode::City, /*allowSwitching=*/true);
}

}  // namespace tv::content
