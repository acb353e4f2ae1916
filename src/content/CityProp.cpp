/*
 * Builds city objects out of a few registered fields: plain props, ragdolls, debris, billboard
 * slats and police cars make their colliders, meshes and child objects in OnCreate, where built_
 * keeps a second call from building them twice. Two further components work per frame instead, one
 * swinging an arm and one moving its object after the current vehicle. The builders share box
 * meshes and most materials through caches that live as long as the program, so a change to a
 * cached mesh or material shows on the other objects that use it.
 */
#include "content/CityProp.h"

#include <cmath>
#include <map>
#include <tuple>

#include "game/city/PolicePursuer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleBuilder.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv::content {

namespace {

// Shared meshes and materials: identical props draw from one mesh and one material.
std::shared_ptr<Mesh> BoxMesh(glm::vec3 s) {
  static std::map<std::tuple<float, float, float>, std::shared_ptr<Mesh>> cache;
  // Indexing inserts an empty pointer for a new size and returns a reference to it, so the
  // assignment below fills the cache slot itself.
  auto& m = cache[{s.x, s.y, s.z}];
  if (!m) m = Mesh::Box(s);
  return m;
}
std::shared_ptr<Material> SharedMaterial(glm::vec4 c, const std::string& texture, glm::vec2 scale, bool emissive) {
  static std::map<std::tuple<float, float, float, float, std::string, float, float, bool>, std::shared_ptr<Material>> cache;
  // The key holds each input that shapes the material. A new property has to join it, or props
  // that differ only in that property would get whichever material was made first.
  auto& m = cache[{c.r, c.g, c.b, c.a, texture, scale.x, scale.y, emissive}];
  if (!m) {
    m = Material::Make(texture.empty() ? "CityColour" : texture, c);
    m->mainTexture = texture;
    m->textureScale = scale;
    // Glow is 0.9 of the colour with alpha dropped: {1, 0.1, 0.1, 1} gives {0.9, 0.09, 0.09}.
    if (emissive) m->emission = glm::vec3(c) * 0.9f;
  }
  return m;
}
void Look(GameObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(material));
}

}  // namespace

void CityProp::RegisterOperations() {
  Field("kind", &CityProp::kind);
  Field("size", &CityProp::size);
  Field("color", &CityProp::color);
  Field("texture", &CityProp::texture);
  Field("textureScale", &CityProp::textureScale);
  Field("tilt", &CityProp::tilt);
  Field("emissive", &CityProp::emissive);
  Field("drawn", &CityProp::drawn);
  Field("solid", &CityProp::solid);
}

void CityProp::OnCreate() {
  if (built_) return;
  built_ = true;
  GameObject* o = gameObject();
  auto material = SharedMaterial(color, texture, textureScale, emissive);
  auto look = [&](std::shared_ptr<Mesh> mesh) {
    if (drawn) Look(o, std::move(mesh), material);
  };
  switch (kind) {
    case Kind::Block:
    case Kind::Ramp: {
      // Multiplying on the right tilts the ramp about its own x axis, so the heading it was placed
      // with is kept. The tilt adds to the present rotation, so running this twice would double
      // it.
      if (kind == Kind::Ramp) transform()->SetLocalRotation(transform()->localRotation * EulerToQuat({-tilt, 0, 0}));
      if (solid) o->AddComponent<BoxCollider>()->size = size;
      look(BoxMesh(size));
      break;
    }
    // These two kinds get no collider, whatever solid says.
    case Kind::Paint:
    case Kind::Look:
      look(BoxMesh(size));
      break;
    case Kind::Solid:
      if (solid) o->AddComponent<BoxCollider>()->size = size;
      break;
    // Neither drawn nor solid matters here: a trigger has its collider in any case and no mesh.
    case Kind::Trigger: {
      auto* b = o->AddComponent<BoxCollider>();
      b->size = size;
      b->isTrigger = true;
      break;
    }
    case Kind::Pole: {
      if (solid) {
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = size.x * 0.5f;
        // Keeps the capsule at least as tall as it is wide: a size of 0.3 by 0.2 gives radius 0.15
        // and height 0.3.
        c->height = std::max(size.y, size.x);
      }
      static std::map<std::pair<float, float>, std::shared_ptr<Mesh>> cache;
      // Only x and y shape a pole; size.z plays no part, so it is not in the key.
      auto& m = cache[{size.x, size.y}];
      if (!m) m = Mesh::Cylinder(size.x * 0.5f, size.y, 12);
      look(m);
      break;
    }
    case Kind::Foliage: {
      static std::map<float, std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Mesh>>> cache;
      auto& [m, far] = cache[size.x];
      // The comma makes both spheres under the one test, so a filled m means far is filled too.
      if (!m) m = Mesh::Sphere(size.x * 0.5f, 10), far = Mesh::Sphere(size.x * 0.5f, 6);
      // Has to come before the renderer is fetched below, since it is what adds it; with drawn off
      // there is none and the detail level is skipped. For size.x = 2 the coarse sphere takes over
      // at 170.
      look(m);
      // The walkers' heads and the trees: six sides stray from the ball by under half a pixel
      // beyond 170 radii.
      if (auto* r = o->GetComponent<MeshRenderer>()) r->lods = {{far, 170 * size.x * 0.5f}};
      break;
    }
  }
}

void Ragdoll::RegisterOperations() {
  Field("shirt", &Ragdoll::shirt);
  Field("trousers", &Ragdoll::trousers);
}

void Ragdoll::OnCreate() {
  if (built_) return;
  built_ = true;
  World& w = world();
  Transform* root = transform();
  glm::vec3 base = root->position();
  glm::quat facing = root->rotation();
  struct Part {
    const char* name;
    glm::vec3 at, size;
    float mass;
    int parent;  // index into the parts, -1: none
    glm::vec3 joint;  // world-ish offset of the joint from the part's centre (local)
    bool skin;
  };
  // A parent must stand before its children, because the loop looks it up among the bodies already
  // made. The first letter of a name also counts: L picks the trousers colour and H the tighter
  // neck limit.
  const Part parts[] = {
      {"Pelvis", {0, 1.0f, 0}, {0.36f, 0.22f, 0.22f}, 12, -1, {0, 0, 0}, false},
      {"Chest", {0, 1.34f, 0}, {0.4f, 0.42f, 0.24f}, 14, 0, {0, -0.21f, 0}, false},
      {"Head", {0, 1.7f, 0}, {0.22f, 0.26f, 0.22f}, 4, 1, {0, -0.13f, 0}, true},
      {"ArmL", {-0.3f, 1.3f, 0}, {0.12f, 0.5f, 0.12f}, 3, 1, {0, 0.22f, 0}, false},
      {"ArmR", {0.3f, 1.3f, 0}, {0.12f, 0.5f, 0.12f}, 3, 1, {0, 0.22f, 0}, false},
      {"LegL", {-0.11f, 0.48f, 0}, {0.15f, 0.82f, 0.15f}, 7, 0, {0, 0.4f, 0}, false},
      {"LegR", {0.11f, 0.48f, 0}, {0.15f, 0.82f, 0.15f}, 7, 0, {0, 0.4f, 0}, false},
  };
  std::vector<Rigidbody*> bodies;
  glm::vec4 skin{0.85f, 0.66f, 0.52f, 1};
  for (const Part& p : parts) {
    GameObject* o = w.CreateObject(p.name, root);
    // The table puts the pelvis at height 1, so taking 1 off places it at the root; the last term
    // then lifts the whole figure by 0.1. The head, at 1.7, ends 0.8 above the root.
    o->transform()->SetPosition(base + facing * (p.at - glm::vec3(0, 1.0f, 0)) + glm::vec3(0, 0.1f, 0));
    o->transform()->SetRotation(facing);
    o->AddComponent<BoxCollider>()->size = p.size;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = p.mass;
    rb->angularDrag = 0.3f;
    glm::vec4 c = p.skin ? skin : (p.name[0] == 'L' ? trousers : shirt);
    Look(o, BoxMesh(p.size), SharedMaterial(c, "", {1, 1}, false));
    // Added for the pelvis too, so that an index into parts is also the index into bodies.
    bodies.push_back(rb);
    // The pelvis has parent -1 and gets no joint; the other parts hang from it directly or through
    // the chest.
    if (p.parent >= 0) {
      auto* j = o->AddComponent<CharacterJoint>();
      j->connectedBody = bodies[p.parent];
      j->anchor = p.joint;
      j->axis = {0, 1, 0};
      j->swingLimit1 = j->swingLimit2 = p.name[0] == 'H' ? 30.0f : 70.0f;
      j->twistLimit = 25;
    }
  }
}

void BrokenPieces::RegisterOperations() {
  Field("pieces", &BrokenPieces::pieces);
  Field("pieceSize", &BrokenPieces::pieceSize);
  Field("color", &BrokenPieces::color);
}

void BrokenPieces::OnCreate() {
  if (built_) return;
  built_ = true;
  auto mesh = BoxMesh(pieceSize);
  auto material = SharedMaterial(color, "", {1, 1}, false);
  for (int i = 0; i < pieces; ++i) {
    GameObject* o = world().CreateObject("Piece_" + std::to_string(i), transform());
    // Spreads the pieces evenly round a circle, and the same angle sets their outward velocity. Of
    // 4 pieces, number 1 sits at about {0, 0.55, 0.5} and leaves at about {0, 4, 4}.
    float a = 6.2832f * i / std::max(pieces, 1);
    o->transform()->SetLocalPosition({std::cos(a) * 0.5f, 0.4f + 0.15f * (i % 3), std::sin(a) * 0.5f});
    o->AddComponent<BoxCollider>()->size = pieceSize;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 4;
    Look(o, mesh, material);
    // Fly apart: the body picks up its velocity when it joins the simulation.
    rb->SetVelocity(glm::vec3(std::cos(a) * 4, 3 + i % 2, std::sin(a) * 4));
  }
}

void SwingArm::RegisterOperations() {
  Field("maxAngle", &SwingArm::maxAngle);
  Field("period", &SwingArm::period);
  Field("onLift", &SwingArm::onLift);
}

void SwingArm::OnFrame() {
  float before = t_;
  t_ += time().deltaTime();
  if (period <= 0) return;
  // Fires when the count of whole periods changes: with period 4, a step from 3.9 to 4.1 goes from
  // 0 to 1. The test for 0 covers the first cycle, which crosses no such boundary.
  if (before == 0 || std::floor(before / period) != std::floor(t_ / period)) onLift.Invoke();
  float phase = std::fmod(t_, period) / period;
  // The cosine eases the arm from 0 to maxAngle at half the period and back. With maxAngle 80 and
  // period 4 it stands at 40 after 1 second and at 80 after 2.
  transform()->SetLocalRotation(EulerToQuat({0, 0, maxAngle * (0.5f - 0.5f * std::cos(6.2832f * phase))}));
}

void CinematicFollow::RegisterOperations() {
  Field("offset", &CinematicFollow::offset);
  Field("follow", &CinematicFollow::follow);
}

void CinematicFollow::OnLateFrame() {
  VehicleSceneManager* vsm = VehicleSceneManager::instance.get();
  VehicleController* car = vsm ? vsm->currentVehicle() : nullptr;
  if (!car) return;
  Transform* t = car->transform();
  glm::vec3 fwd = t->forward();
  fwd.y = 0;
  // Only the level heading counts, so a pitching car does not swing the offset up or down. A car
  // pointing straight up or down leaves almost no length to normalise, hence the fixed direction.
  fwd = glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), fwd);
  glm::vec3 want = t->position() + right * offset.x + glm::vec3(0, offset.y, 0) + fwd * offset.z;
  glm::vec3 p = transform()->position();
  // The exponential closes the same share of the gap at any frame rate: with follow 2, one step of
  // 0.5 s or two of 0.25 s both leave about 37%. Beyond 60 units it jumps straight to the target.
  float k = glm::distance(p, want) > 60 ? 1.0f : 1 - std::exp(-follow * time().unscaledDeltaTime());
  transform()->SetPosition(glm::mix(p, want, k));
}

void BillboardSlat::RegisterOperations() {
  Field("index", &BillboardSlat::index);
  Field("count", &BillboardSlat::count);
  Field("width", &BillboardSlat::width);
  Field("height", &BillboardSlat::height);
}

void BillboardSlat::OnCreate() {
  if (built_) return;
  built_ = true;
  // For an equilateral triangle of side width; a width of 1 gives about 0.289.
  float r = width / (2 * std::sqrt(3.0f));  // the faces' distance from the axis
  auto mesh = BoxMesh({width, height, 0.03f});
  for (int k = 0; k < 3; ++k) {
    GameObject* face = world().CreateObject("Face_" + std::to_string(k), transform());
    glm::quat yaw = EulerToQuat({0, 120.0f * k, 0});
    face->transform()->SetLocalRotation(yaw);
    // Turning the offset by the face's own yaw pushes each panel outwards along its own -z, which
    // closes the three into a prism.
    face->transform()->SetLocalPosition(yaw * glm::vec3(0, 0, -r));
    // Not taken from SharedMaterial, whose key has no texture offset: slats with different indices
    // would end up showing the same strip.
    auto m = Material::Make("BillboardFace", glm::vec4(1));
    m->textureScale = {1.0f / std::max(count, 1), 1};
    // The slat shows one strip of the whole picture: index 3 of 10 starts at 0.3 and is 0.1 wide.
    m->textureOffset = {float(index) / std::max(count, 1), 0};
    m->emission = glm::vec3(0.25f);
    Look(face, mesh, m);
  }
}

void PoliceCarSpawn::RegisterOperations() {
  Field("chaseSpeed", &PoliceCarSpawn::chaseSpeed);
  Field("slot", &PoliceCarSpawn::slot);
  Field("sirenClip", &PoliceCarSpawn::sirenClip);
}

void PoliceCarSpawn::OnCreate() {
  if (built_) return;
  built_ = true;
  VehicleBlueprint bp;
  bp.name = gameObject()->name() + "_Car";
  bp.color = {0.1f, 0.12f, 0.3f, 1};
  GameObject* car = BuildVehicle(world(), bp, transform()->position(), transform()->rotation());
  car->transform()->SetParent(transform(), true);
  auto* vc = car->GetComponent<VehicleController>();
  vc->externalController = true;
  vc->maxEngineTorque = 1000;  // a chase it can keep up with, yet not so strong it spins out of a turn
  // Brakes, grip and aids like the player's cars', so it corners as fast as the player.
  vc->brakeTorque = 4000;
  vc->downForce = 100;
  vc->ABS = vc->TCS = true;
  auto* ai = car->AddComponent<AIDriver>();
  // The car starts with driving switched off, so it waits where it was spawned.
  ai->drive = false;
  ai->stopDistance = 6;
  ai->sensorLength = 10;  // short: the buildings across a junction are no obstacle to turning
  auto* pursuer = car->AddComponent<PolicePursuer>();
  pursuer->chaseSpeed = chaseSpeed;
  pursuer->slot = slot;
  // The light bar: dark, with a red and a blue half that the pursuer flashes while it chases.
  GameObject* bar = world().CreateObject("LightBar", car->transform());
  bar->transform()->SetLocalPosition({0, 0.75f, -0.2f});
  Look(bar, BoxMesh({1.1f, 0.12f, 0.3f}), SharedMaterial({0.15f, 0.15f, 0.18f, 1}, "", {1, 1}, false));
  // Each half is 0.52 wide, so they span -0.54 to -0.02 and 0.02 to 0.54 within the 1.1 bar. They
  // are slightly taller and deeper than the bar, so they show outside it when lit.
  for (auto [name, x, colour] : {std::tuple{"Red", -0.28f, glm::vec4(1, 0.1f, 0.1f, 1)}, std::tuple{"Blue", 0.28f, glm::vec4(0.2f, 0.35f, 1, 1)}}) {
    GameObject* half = world().CreateObject(name, bar->transform());
    half->transform()->SetLocalPosition({x, 0.02f, 0});
    Look(half, BoxMesh({0.52f, 0.14f, 0.32f}), SharedMaterial(colour, "", {1, 1}, true));
    // Lights switch by object, not by material: the cached material is shared between police cars,
    // so changing it would flash them together.
    half->SetActive(false);
  }
  auto* siren = car->AddComponent<AudioSource>();
  siren->loop = true;
  siren->spatialBlend = 1;
  siren->volume = 0.5f;
  siren->clip = sirenClip;
}

}  // namespace tv::content
