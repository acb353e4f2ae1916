/*
 * Assembles the car as one root with its parts as direct children. The root gets the Rigidbody,
 * chassis collider and controller; each wheel is a mount carrying a WheelCollider plus, with
 * visuals on, a separate model. The references run one way: the controller lists the colliders and
 * the steering wheel, and each collider points to its model. With visuals off those model
 * references are left unset and the physics setup is the same.
 */
#include "platform/vehicle/VehicleBuilder.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

namespace {
// Past 30 m the round parts are drawn with half their sides and past 60 m with six (four for the
// thin steering wheel): each strays from the circle by under half a pixel there. The shadows, whose
// texels are coarser still, always take octagons. Traffic fills the streets with these cars, so
// their vertices are much of the frame's.
constexpr float kFarDistance = 30, kFartherDistance = 60;  // m
constexpr int kShadowSegments = 8;
}  // namespace

GameObject* BuildVehicle(World& world, const VehicleBlueprint& bp, const glm::vec3& position, const glm::quat& rotation) {
  World::Batch batch(world);
  GameObject* car = world.CreateObject(bp.name);
  Transform* root = car->transform();
  root->SetLocalPosition(position);
  root->SetLocalRotation(rotation);
  auto* rb = car->AddComponent<Rigidbody>();
  RigidbodyDef def;
  def.mass = bp.mass;
  def.angularDrag = 0.05f;
  def.canSleep = false;
  def.centerOfMass = bp.centerOfMass;
  rb->Apply(def);
  auto* box = car->AddComponent<BoxCollider>();
  // Half extents are doubled into full sizes: the default 0.9, 0.4, 2.1 gives a box of 1.8 by 0.8
  // by 4.2 m.
  box->size = bp.chassisHalfExtents * 2.0f;
  box->material.friction = 0.5f;
  if (bp.visuals) {
    GameObject* body = world.CreateObject("Body", root);
    // The scale sits on a child, not on the root, where it would stretch the wheels and their
    // mount positions too.
    body->transform()->SetLocalScale(bp.chassisHalfExtents * 2.0f);
    auto* mr = body->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Box();
    mr->SetSharedMaterial(Material::Make(bp.name + "_Paint", bp.color));
  }
  auto* vc = car->AddComponent<VehicleController>();
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  auto tyre = Material::Make("Tyre", glm::vec4(0.08f, 0.08f, 0.08f, 1));
  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    // Even indices are the left wheels, at negative x, and the first two are the front pair. This
    // must match the order of names, which is also the order of the controller's wheels.
    float x = (i % 2 == 0) ? -bp.wheelX : bp.wheelX;
    GameObject* mount = world.CreateObject(std::string(names[i]) + "_Collider", root);
    mount->transform()->SetLocalPosition({x, bp.wheelY, front ? bp.frontZ : bp.rearZ});
    auto* wc = mount->AddComponent<WheelCollider>();
    wc->def = bp.wheel;
    // Set after the copy, so whatever front and steered flags the blueprint's wheel carries are
    // overridden.
    wc->def.front = front;
    wc->def.steered = front;
    wc->suspensionLength = bp.wheel.suspensionRestLength;
    if (bp.visuals) {
      GameObject* model = world.CreateObject(names[i], root);
      // The model hangs below its mount by the rest length: a mount at y -0.2 with a rest length
      // of 0.3 puts it at -0.5. It is a child of the root, so its position is in the car's space.
      model->transform()->SetLocalPosition(mount->transform()->localPosition - glm::vec3(0, bp.wheel.suspensionRestLength, 0));
      auto* mr = model->AddComponent<MeshRenderer>();
      mr->mesh = Mesh::Wheel(bp.wheel.radius, 0.25f);
      mr->lods = {{Mesh::Wheel(bp.wheel.radius, 0.25f, 10), kFarDistance}, {Mesh::Wheel(bp.wheel.radius, 0.25f, 6), kFartherDistance}};
      mr->shadowMesh = Mesh::Wheel(bp.wheel.radius, 0.25f, kShadowSegments);
      mr->SetSharedMaterial(tyre);
      wc->wheelModel = model->transform();
    }
    vc->wheels.emplace_back(wc);
  }
  if (bp.visuals) {
    GameObject* sw = world.CreateObject("SteeringWheel", root);
    sw->transform()->SetLocalPosition({-0.35f, 0.35f, 0.5f});
    auto* mr = sw->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Cylinder(0.18f, 0.03f, 16);
    mr->lods = {{Mesh::Cylinder(0.18f, 0.03f, 8), kFarDistance}, {Mesh::Cylinder(0.18f, 0.03f, 4), kFartherDistance}};
    mr->shadowMesh = Mesh::Cylinder(0.18f, 0.03f, 6);
    mr->SetSharedMaterial(tyre);
    // A quarter turn about X takes the model's Y axis onto the car's Z axis.
    sw->transform()->SetLocalRotation(glm::angleAxis(1.5707963f, glm::vec3(1, 0, 0)));
    vc->steeringWheel = sw->transform();
  }
  return car;
}

}  // namespace tv
