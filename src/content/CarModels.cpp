#include "content/CarModels.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/data/TireWidth.h"
#include "game/data/VehicleCustomization.h"
#include "game/data/VehicleDataManager.h"
#include "game/scenery/SceneryEffects.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/io/AssetFolder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv::content {

namespace {

GameObject* Part(World& w, const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, glm::vec3 position) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform()->SetLocalPosition(position);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(material));
  return o;
}

// A part shaped by a unit model file scaled to `size`, or, with no file, the box of that size.
GameObject* ShapedPart(World& w, const std::string& name, Transform* parent, const std::shared_ptr<Mesh>& unitModel, glm::vec3 size,
                       std::shared_ptr<Material> material, glm::vec3 position) {
  if (!unitModel) return Part(w, name, parent, Mesh::Box(size), std::move(material), position);
  GameObject* o = Part(w, name, parent, unitModel, std::move(material), position);
  o->transform()->SetLocalScale(size);
  return o;
}

// The model files of assets/models (written by make_models.py), read once for every car and rim;
// each fills the unit box of the shape it stands in for. A missing or broken file leaves its
// pointer null and the part keeps its simple shape.
struct CarMeshes {
  std::shared_ptr<Mesh> body, cabin, glass, spoiler, tyre, rimBarrel, rimSpoke;
  // Shadow stand-ins: the body with few faces, and a solid wheel that holds the tyre and its rim.
  std::shared_ptr<Mesh> bodyShadow, tyreShadow;
  // Wheels with fewer sides beyond kWheelLodDistance: what the driving camera sees.
  std::shared_ptr<Mesh> tyreLow, rimBarrelLow;
  std::shared_ptr<Material> glassMaterial, flameMaterial;
};

CarMeshes LoadCarMeshes(World& w) {
  CarMeshes m;
  AssetFolder* assets = w.engine().Get<AssetFolder>();
  if (!assets) return m;
  MeshLibrary files(assets->root, w.engine().log());
  m.body = files.Get("models/car_body.obj");
  m.cabin = files.Get("models/car_cabin.obj");
  m.glass = files.Get("models/car_glass.obj");
  m.spoiler = files.Get("models/spoiler.obj");
  m.tyre = files.Get("models/tyre.obj");
  m.rimBarrel = files.Get("models/rim_barrel.obj");
  m.rimSpoke = files.Get("models/rim_spoke.obj");
  m.bodyShadow = files.Get("models/car_body_low.obj");
  m.tyreShadow = Mesh::Wheel(1, 1, 12);  // the unit tyre's outline
  m.tyreLow = files.Get("models/tyre_low.obj");
  m.rimBarrelLow = files.Get("models/rim_barrel_low.obj");
  m.glassMaterial = Material::Make("Glass", {0.06f, 0.08f, 0.11f, 1});
  m.glassMaterial->smoothness = 0.9f;
  m.flameMaterial = Material::Make("ExhaustFlame", {1, 0.55f, 0.1f, 1});
  m.flameMaterial->emission = {1, 0.45f, 0.05f};
  return m;
}

// From here on (m from the camera to the wheel) a wheel's outline with half the sides strays from
// the full one by a third of a pixel; the driving camera sits further back than this, the garage's
// orbit mostly nearer.
constexpr float kWheelLodDistance = 10;

// Tyre widths per step, metres; the rim shrinks to match (VehicleDataManager's ScaleLevel).
constexpr float kTyreWidths[4] = {0.22f, 0.25f, 0.28f, 0.31f};

// Appends `part`, placed by `m`, to `out`: one mesh (one object) per rim keeps fitting cheap.
void Merge(Mesh& out, const Mesh& part, const glm::mat4& m) {
  uint32_t base = uint32_t(out.positions.size());
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
  for (auto& p : part.positions) out.positions.push_back(glm::vec3(m * glm::vec4(p, 1)));
  for (auto& v : part.normals) out.normals.push_back(glm::normalize(n * v));
  out.uvs.insert(out.uvs.end(), part.uvs.begin(), part.uvs.end());
  for (uint32_t i : part.indices) out.indices.push_back(base + i);
}

// `barrel`: the rim_barrel model to build it from (the full one or the one with fewer sides).
std::shared_ptr<Mesh> RimMesh(const RimSpec& rimSpec, const CarMeshes& files, const std::shared_ptr<Mesh>& barrel) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = rimSpec.name;
  if (barrel && files.rimSpoke) {
    // Inside the tyre: radius 0.68 of the tyre's, 0.2 m wide, its face outwards on the left (-X).
    glm::mat4 size = glm::scale(glm::mat4(1), {0.2f, rimSpec.radius * 0.68f, rimSpec.radius * 0.68f});
    Merge(*mesh, *barrel, size);
    for (int i = 0; i < rimSpec.spokes; ++i) {
      float a = glm::two_pi<float>() * float(i) / float(rimSpec.spokes);
      Merge(*mesh, *files.rimSpoke, glm::rotate(glm::mat4(1), a, glm::vec3(1, 0, 0)) * size);
    }
    return mesh;
  }
  Merge(*mesh, *Mesh::Wheel(rimSpec.radius * 0.68f, 0.2f), glm::mat4(1));
  auto spoke = Mesh::Box({0.04f, rimSpec.radius * 1.2f, 0.05f});
  for (int i = 0; i < rimSpec.spokes; ++i) {
    float a = glm::two_pi<float>() * float(i) / float(rimSpec.spokes);
    glm::mat4 m = glm::translate(glm::mat4(1), {0.06f, 0, 0}) * glm::rotate(glm::mat4(1), a, glm::vec3(1, 0, 0));
    Merge(*mesh, *spoke, m);
  }
  return mesh;
}

GameObject* BuildRim(World& w, const RimSpec& rimSpec, std::shared_ptr<Material> rimPaint, std::shared_ptr<Material> tyre,
                     const CarMeshes& files) {
  GameObject* root = w.CreateObject(rimSpec.name.empty() ? "Rim" : rimSpec.name);
  root->SetActive(false);
  auto* tw = root->AddComponent<TireWidth>();
  GameObject* rim = Part(w, "Rim", root->transform(), RimMesh(rimSpec, files, files.rimBarrel), rimPaint, {});
  auto* rimLook = rim->GetComponent<MeshRenderer>();
  // The tyre's solid shadow covers the rim's.
  if (files.tyre) rimLook->castShadows = false;
  if (files.rimBarrel && files.rimBarrelLow && files.rimSpoke) {
    rimLook->lods = {{RimMesh(rimSpec, files, files.rimBarrelLow), kWheelLodDistance}};
  }
  tw->Rim = rim;
  for (int i = 0; i < 4; ++i) {
    std::string name = "Width_" + std::to_string(i);
    GameObject* t = files.tyre ? ShapedPart(w, name, root->transform(), files.tyre, {kTyreWidths[i], rimSpec.radius, rimSpec.radius}, tyre, {})
                               : Part(w, name, root->transform(), Mesh::Wheel(rimSpec.radius, kTyreWidths[i]), tyre, {});
    if (files.tyre) {
      auto* look = t->GetComponent<MeshRenderer>();
      look->shadowMesh = files.tyreShadow;
      look->lods = {{files.tyreLow, kWheelLodDistance}};
    }
    t->SetActive(i == 0);
    tw->Width.push_back(t);
  }
  w.MarkPersistent(root);
  return root;
}

// Handling the car model carries before a driving mode writes its own: mass from its footprint,
// springs that sag about 8 cm under it.
constexpr float kRefFootprint = 4.2f * 1.8f;  // m², the 1200 kg reference car
constexpr float kRefMass = 1200;              // kg
constexpr float kSag = 0.08f;                 // m of static spring travel

GameObject* BuildCar(World& w, const CarEntry& entry, const std::shared_ptr<VehicleData>& record, const Vehicle& shared,
                     const std::shared_ptr<Material>& tyre, const CarMeshes& files) {
  const CarModelSpec& m = entry.model;
  GameObject* root = w.CreateObject("Car_" + record->recordName);
  root->SetActive(false);
  float r = m.wheelRadius;
  float bodyHeight = m.height * 0.55f;
  float mass = std::clamp(kRefMass * m.length * m.width / kRefFootprint, 600.0f, 3500.0f);

  auto* body = root->AddComponent<Rigidbody>();
  RigidbodyDef bodyDef;
  bodyDef.mass = mass;
  bodyDef.canSleep = false;
  bodyDef.isKinematic = true;  // parked until a driving scene unparks its copy
  bodyDef.centerOfMass = {0, r + 0.15f, 0};  // low: no tipping in hard turns
  body->Apply(bodyDef);
  auto* chassis = root->AddComponent<BoxCollider>();
  chassis->size = {m.width, bodyHeight, m.length};
  chassis->center = {0, r + bodyHeight * 0.5f, 0};
  chassis->material.friction = 0.5f;
  auto* controller = root->AddComponent<VehicleController>();
  controller->SetEnabled(false);  // parked (see SetParked)
  auto* sound = root->AddComponent<AudioSource>();
  sound->clip = entry.engineSound;
  sound->loop = true;
  sound->volume = 0.35f;
  controller->engineSound = sound;
  auto* custom = root->AddComponent<VehicleCustomization>();
  auto* manager = root->AddComponent<VehicleDataManager>();
  manager->data = record;
  manager->vehicleCustomization = custom;

  GameObject* bodyPart =
      ShapedPart(w, "Body", root->transform(), files.body, {m.width, bodyHeight, m.length}, shared.BodyMaterial, {0, r + bodyHeight * 0.5f, 0});
  if (files.body) bodyPart->GetComponent<MeshRenderer>()->shadowMesh = files.bodyShadow;
  GameObject* cabin = ShapedPart(w, "Cabin", root->transform(), files.cabin, {m.width * 0.85f, m.height - bodyHeight, m.length * 0.5f},
                                 shared.BodyMaterial, {0, r + bodyHeight + (m.height - bodyHeight) * 0.5f, -m.length * 0.05f});
  // The windows sit on the shaped cabin only (they follow its sloped faces), in the cabin's scale.
  if (files.cabin && files.glass) Part(w, "Glass", cabin->transform(), files.glass, files.glassMaterial, {});

  WheelDef wheel;
  wheel.radius = r;
  float scale = mass / kRefMass;
  wheel.spring = mass * 9.81f * 0.25f / kSag;
  wheel.damperCompression *= scale;
  wheel.damperRelaxation *= scale;
  wheel.maxSuspensionForce *= scale;
  wheel.inertia *= scale;
  struct Corner {
    const char* tag;
    float x, z;
  };
  const Corner corners[] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};
  GameObject* wheelsRoot = w.CreateObject("Wheels", root->transform());
  for (const Corner& c : corners) {
    glm::vec3 at{c.x * (m.width * 0.5f - 0.12f), r, c.z * m.length * 0.34f};
    GameObject* model = Part(w, std::string("Wheel_") + c.tag, wheelsRoot->transform(), Mesh::Wheel(r, 0.22f), tyre, at);
    // The collider sits at the suspension's mount, its rest length above the wheel's centre.
    GameObject* colliderObject = w.CreateObject(std::string("WheelCollider_") + c.tag, root->transform());
    colliderObject->transform()->SetLocalPosition(at + glm::vec3(0, wheel.suspensionRestLength, 0));
    auto* collider = colliderObject->AddComponent<WheelCollider>();
    collider->def = wheel;
    collider->def.front = collider->def.steered = c.z > 0;
    collider->suspensionLength = wheel.suspensionRestLength;
    collider->wheelModel = model->transform();
    controller->wheels.emplace_back(collider);
  }

  GameObject* spoilers = w.CreateObject("Spoilers", root->transform());
  for (int i = 0; i < m.spoilers; ++i) {
    float lift = 0.12f + 0.06f * float(i);
    float span = m.width * (0.8f + 0.05f * float(i));
    std::string name = "Spoiler_" + std::to_string(i);
    // The wing model stands on its struts on the body; the plain wing floats at the same height.
    GameObject* s = files.spoiler ? ShapedPart(w, name, spoilers->transform(), files.spoiler, {span, lift + 0.05f, 0.3f}, shared.BodyMaterial,
                                               {0, r + bodyHeight + (lift + 0.05f) * 0.5f, -m.length * 0.45f})
                                  : Part(w, name, spoilers->transform(), Mesh::Box({span, 0.05f, 0.3f}), shared.BodyMaterial,
                                         {0, r + bodyHeight + lift, -m.length * 0.45f});
    s->SetActive(false);
    custom->Spoilers.push_back(s);
  }
  GameObject* skoopers = w.CreateObject("Skoopers", root->transform());
  for (int i = 0; i < m.skoopers; ++i) {
    GameObject* s = Part(w, "Skooper_" + std::to_string(i), skoopers->transform(),
                         Mesh::Box({0.35f + 0.15f * float(i), 0.1f + 0.04f * float(i), 0.5f}), shared.BodyMaterial,
                         {0, r + bodyHeight + 0.05f, m.length * 0.25f});
    s->SetActive(false);
    custom->Skoopers.push_back(s);
  }
  // The exhaust flame behind the rear bumper: FC_Exhaust shows it while boosting and on a
  // lift-off near the redline, and hides it whenever the engine is off.
  GameObject* exhaust = w.CreateObject("Exhaust", root->transform());
  exhaust->transform()->SetLocalPosition({m.width * 0.25f, r * 0.8f, -m.length * 0.5f});
  GameObject* flame = Part(w, "ExhaustFlame", exhaust->transform(), Mesh::Cylinder(0.09f, 0.4f, 10), files.flameMaterial,
                           {0, 0, -0.2f});
  flame->transform()->SetLocalEulerAngles({90, 0, 0});  // the cylinder's axis along the car
  flame->GetComponent<MeshRenderer>()->castShadows = false;  // a glow, not a solid
  flame->SetActive(false);
  auto* exhaustFx = exhaust->AddComponent<FC_Exhaust>();
  exhaustFx->carController = controller;
  exhaustFx->FlameParent = flame;
  AddShowroomParts(w, root, entry, shared.BodyMaterial);
  w.MarkPersistent(root);
  return root;
}

}  // namespace

BuiltGarage BuildGarage(World& world, const Catalogue& catalogue) {
  BuiltGarage out;
  out.garage = std::make_shared<GarageData>();
  GarageData& g = *out.garage;
  std::string* colors[9] = {&g.BlackColorValue, &g.WhiteColorValue,  &g.GrayColorValue, &g.GoldColorValue, &g.GreenColorValue,
                            &g.RedColorValue,   &g.OrangeColorValue, &g.BlueColorValue, &g.YellowColorValue};
  for (int i = 0; i < 9; ++i) *colors[i] = catalogue.colors[i];

  out.tireMaterial = Material::Make("Tyre", {0.08f, 0.08f, 0.08f, 1});
  // One rim paint for every car: the rim models are shared by all cars and one car shows at a time.
  auto rimPaint = Material::Make("RimPaint", {0.75f, 0.75f, 0.75f, 1});
  CarMeshes files = LoadCarMeshes(world);
  for (const RimSpec& rimSpec : catalogue.rims) g.wheels.push_back({BuildRim(world, rimSpec, rimPaint, out.tireMaterial, files), rimSpec.price});

  for (const CarEntry& entry : catalogue.cars) {
    Vehicle v;
    v.Name = entry.record.VehicleName;
    v.icon_PNG = entry.icon;
    v.BodyMaterial = Material::Make(entry.record.recordName + "_Body");
    v.SmokeMaterial = Material::Make(entry.record.recordName + "_Smoke", {0.8f, 0.8f, 0.8f, 0.5f});
    v.RimMaterial = rimPaint;
    v.NeonMaterial = Material::Make(entry.record.recordName + "_Neon", {0.2f, 0.9f, 1, 1});
    v.defaultTexture = entry.defaultTexture;
    v.Vinyls = entry.vinyls;
    v.BodyMaterial->mainTexture = v.defaultTexture;
    auto record = std::make_shared<VehicleData>(entry.record);
    out.records.push_back(record);
    g.Cars.push_back(BuildCar(world, entry, record, v, out.tireMaterial, files));
    out.entries.push_back(std::move(v));
  }
  return out;
}

}  // namespace tv::content
