/*
 * Turns a prop's kind, size and colour into a collider and visible parts when the object is
 * created. The collider sits on the prop's own object, while everything drawn is a child placed in
 * the prop's local space, so moving the prop moves both. The three fields are read once, in
 * OnCreate, so they must be set before it runs; changing them later does not rebuild the prop.
 */
#include "content/ParkingProp.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenAnimation.h"

namespace tv::content {

void ParkingProp::RegisterOperations() {
  Field("kind", &ParkingProp::kind);
  Field("size", &ParkingProp::size);
  Field("color", &ParkingProp::color);
}

// Adds one drawn box as a child, centred at `at`. It gets a renderer but no collider, so parts
// made here never change what a car can hit. The name serves for both the object and its material.
void ParkingProp::Look(const char* name, glm::vec3 at, glm::vec3 boxSize, glm::vec4 tint) {
  GameObject* o = world().CreateObject(name, transform());
  o->transform()->SetLocalPosition(at);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = Mesh::Box(boxSize);
  r->SetSharedMaterial(Material::Make(name, tint));
}

void ParkingProp::OnCreate() {
  if (built_) return;  // a copy made by Instantiate carries its children already
  // Set before any part is made, so a second call on this component adds no duplicate colliders or
  // children.
  built_ = true;
  GameObject* self = gameObject();
  glm::vec3 s = size;
  switch (kind) {
    case Kind::Block:
    case Kind::Ground: {
      auto* box = self->AddComponent<BoxCollider>();
      box->size = s;
      // The sign decides which face lies on the origin. With a height of 0.2, Ground is centred at
      // -0.1 and its top is at 0; Block is centred at 0.1 and stands on 0.
      box->center = {0, kind == Kind::Ground ? -s.y * 0.5f : s.y * 0.5f, 0};
      Look("Look", box->center, s, color);
      break;
    }
    case Kind::ParkedCar: {
      // The cabin starts at 55% of the full height: for a car 1.5 high, at 0.825.
      float body = s.y * 0.55f, wheelR = 0.33f;
      auto* box = self->AddComponent<BoxCollider>();
      box->size = s;
      box->center = {0, s.y * 0.5f, 0};
      // At that height the body box runs from 0.315 to 1.04, overlapping the cabin's foot so no
      // gap shows between them. The cabin ends at 1.5, level with the collider's top.
      Look("Body", {0, wheelR + (body - wheelR) * 0.5f + 0.1f, 0}, {s.x, body - 0.1f, s.z}, color);
      Look("Cabin", {0, body + (s.y - body) * 0.5f, -s.z * 0.05f}, {s.x * 0.84f, s.y - body, s.z * 0.5f},
           color * glm::vec4(0.55f, 0.6f, 0.7f, 1));
      // One wheel for each sign pair of x and z. Its centre is one radius up, so the tyre touches
      // the origin's plane.
      for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
          GameObject* w = world().CreateObject("Wheel", transform());
          w->transform()->SetLocalPosition({x * (s.x * 0.5f - 0.12f), wheelR, z * s.z * 0.34f});
          auto* r = w->AddComponent<MeshRenderer>();
          r->mesh = Mesh::Wheel(wheelR, 0.22f);
          r->SetSharedMaterial(Material::Make("Tyre", {0.08f, 0.08f, 0.09f, 1}));
        }
      break;
    }
    case Kind::Cone: {
      // The collider is narrower than the drawn base: a base 0.4 wide collides over 0.28, so the
      // rim can be overlapped without a hit.
      auto* box = self->AddComponent<BoxCollider>();
      box->size = {s.x * 0.7f, s.y, s.z * 0.7f};
      box->center = {0, s.y * 0.5f, 0};
      Look("Base", {0, 0.03f, 0}, {s.x, 0.06f, s.z}, color);
      // Built by hand because Look only makes boxes.
      GameObject* body = world().CreateObject("Body", transform());
      body->transform()->SetLocalPosition({0, s.y * 0.5f, 0});
      auto* r = body->AddComponent<MeshRenderer>();
      r->mesh = Mesh::Cylinder(s.x * 0.3f, s.y, 12);
      r->SetSharedMaterial(Material::Make("Cone", color));
      Look("Stripe", {0, s.y * 0.6f, 0}, {s.x * 0.52f, s.y * 0.15f, s.z * 0.52f}, {0.95f, 0.95f, 0.95f, 1});
      break;
    }
    case Kind::Paint:
      // A slab 0.01 thick resting on the origin, which keeps its top face just above a floor at
      // the same height. size.y is not used.
      Look("Look", {0, 0.005f, 0}, {s.x, 0.01f, s.z}, color);
      break;
    case Kind::Trigger: {
      auto* box = self->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = s;
      box->center = {0, s.y * 0.5f, 0};
      break;
    }
    case Kind::Arrow: {
      // A shaft and a head turned 45 degrees: a diamond tip pointing down at the bay, bobbing.
      float h = s.y;
      // The tween moves this intermediate object, so shaft and head bob together while the prop
      // itself stays where the level file put it.
      GameObject* pointer = world().CreateObject("Pointer", transform());
      auto look = [&](const char* name, glm::vec3 at, glm::vec3 euler, glm::vec3 box) {
        GameObject* o = world().CreateObject(name, pointer->transform());
        o->transform()->SetLocalPosition(at);
        o->transform()->SetLocalEulerAngles(euler);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Box(box);
        r->SetSharedMaterial(Material::Make(name, color));
      };
      // For a height of 2 the shaft is 1.4 long and centred at 1.3, so it spans 0.6 to 2.
      look("Shaft", {0, h * 0.65f, 0}, {0, 0, 0}, {h * 0.18f, h * 0.7f, h * 0.18f});
      look("Head", {0, h * 0.2f, 0}, {0, 0, 45}, glm::vec3(h * 0.38f, h * 0.38f, h * 0.14f));
      auto* bob = pointer->AddComponent<TweenAnimation>();
      bob->id = "Bob";
      bob->kind = TweenAnimation::Kind::LocalMove;
      // Offsets from the prop's origin: at a height of 2 the pointer rises 0.6 and returns.
      bob->from = {0, 0, 0, 0};
      bob->to = {0, h * 0.3f, 0, 0};
      bob->duration = 0.6f;
      bob->ease = Ease::InOutQuad;
      bob->loops = -1;
      bob->loopType = TweenAnimation::LoopType::Yoyo;
      break;
    }
  }
}

}  // namespace tv::content
