// The showroom parts of a car model: doors, hood and trunk that swing open (each with its
// marker anchor), headlights, an inner light and garage-only flares, the distance counter.
#include "content/CarModels.h"
#include "game/garage/Door.h"
#include "game/garage/PlayerVehicle_Settings.h"
#include "game/garage/VehicleParts.h"
#include "game/garage/Vehicle_Elements.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace tv::content {

namespace {

GameObject* Box(World& w, const std::string& name, Transform* parent, glm::vec3 size, std::shared_ptr<Material> m, glm::vec3 at) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform()->SetLocalPosition(at);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = Mesh::Box(size);
  r->SetSharedMaterial(std::move(m));
  return o;
}

// A swinging part: a hinge object at `hinge` holding the panel (offset so it turns about its
// edge) and the marker anchor at the panel's middle. Named as VehicleParts' fields: the hinge
// "<part>Model", the anchor "<part>".
struct Swing {
  GameObject* hinge;
  GameObject* anchor;
};
Swing SwingingPart(World& w, Transform* parent, const std::string& name, glm::vec3 hinge, glm::vec3 panelSize, glm::vec3 panelOffset,
                   const std::shared_ptr<Material>& body, AudioSource* sound, const CarEntry& entry) {
  GameObject* h = w.CreateObject(name + "Model", parent);
  h->transform()->SetLocalPosition(hinge);
  Box(w, name + "_Panel", h->transform(), panelSize, body, panelOffset);
  GameObject* anchor = w.CreateObject(name, h->transform());
  anchor->transform()->SetLocalPosition(panelOffset);
  auto* d = h->AddComponent<Door>();
  d->door = h->transform();
  d->doorOpen = entry.doorOpen;
  d->doorClose = entry.doorClose;
  d->doorSound = sound;
  return {h, anchor};
}

}  // namespace

void AddShowroomParts(World& w, GameObject* car, const CarEntry& entry, const std::shared_ptr<Material>& body) {
  const CarModelSpec& m = entry.model;
  float r = m.wheelRadius;
  float bodyHeight = m.height * 0.55f;
  float top = r + bodyHeight;
  // One source for the four parts, at the car: a swing is heard from where the car stands.
  auto* sound = w.CreateObject("doorSound", car->transform())->AddComponent<AudioSource>();
  sound->output = AudioGroup::Effects;
  sound->volume = 0.8f;
  sound->ignoreListenerPause = true;

  auto* parts = car->AddComponent<VehicleParts>();
  GameObject* openable = w.CreateObject("Openable", car->transform());
  float halfW = m.width * 0.5f + 0.01f;
  float doorLength = m.length * 0.3f;
  // Doors hinge at their front edge and open outwards; the hood at its rear edge, the trunk at its front edge.
  Swing left = SwingingPart(w, openable->transform(), "leftDoor", {-halfW, r + bodyHeight * 0.5f, m.length * 0.12f},
                            {0.04f, bodyHeight * 0.8f, doorLength}, {0, 0, -doorLength * 0.5f}, body, sound, entry);
  left.hinge->GetComponent<Door>()->rotationAngleY = -60;
  Swing right = SwingingPart(w, openable->transform(), "rightDoor", {halfW, r + bodyHeight * 0.5f, m.length * 0.12f},
                             {0.04f, bodyHeight * 0.8f, doorLength}, {0, 0, -doorLength * 0.5f}, body, sound, entry);
  right.hinge->GetComponent<Door>()->rotationAngleY = 60;
  float hoodLength = m.length * 0.25f;
  Swing hood = SwingingPart(w, openable->transform(), "hood", {0, top + 0.01f, m.length * 0.22f}, {m.width * 0.8f, 0.03f, hoodLength},
                            {0, 0, hoodLength * 0.5f}, body, sound, entry);
  Swing trunk = SwingingPart(w, openable->transform(), "trunk", {0, top + 0.01f, -m.length * 0.3f},
                             {m.width * 0.8f, 0.03f, m.length * 0.18f}, {0, 0, -m.length * 0.09f}, body, sound, entry);
  for (auto [swing, angle] : {std::pair{hood, -40.0f}, std::pair{trunk, 40.0f}}) {
    Door* d = swing.hinge->GetComponent<Door>();
    d->RotateOnAngleX = true;
    d->RotateOnAngleY = false;
    d->rotationAngleY = 0;
    d->rotationAngleX = angle;
  }
  parts->leftDoorModel = left.hinge;
  parts->rightDoorModel = right.hinge;
  parts->hoodModel = hood.hinge;
  parts->trunkModel = trunk.hinge;
  parts->leftDoor = left.anchor->transform();
  parts->rightDoor = right.anchor->transform();
  parts->hood = hood.anchor->transform();
  parts->trunk = trunk.anchor->transform();

  auto* lights = car->AddComponent<Vehicle_Elements>();
  auto lamp = Material::Make("Headlamp", {1, 1, 0.9f, 1});
  lamp->emission = {1, 1, 0.85f};
  GameObject* front = w.CreateObject("FrontLights", car->transform());
  for (float side : {-1.0f, 1.0f}) {
    GameObject* beam = Box(w, side < 0 ? "FrontLight_L" : "FrontLight_R", front->transform(), {0.25f, 0.1f, 0.05f}, lamp,
                           {side * m.width * 0.33f, r + bodyHeight * 0.6f, m.length * 0.5f + 0.02f});
    auto* light = beam->AddComponent<Light>();
    light->intensity = 2;
    light->shadows = false;
  }
  GameObject* inner = w.CreateObject("InnerLight", car->transform());
  inner->transform()->SetLocalPosition({0, top + 0.2f, 0});
  inner->AddComponent<Light>()->intensity = 0.5f;
  GameObject* flares = Box(w, "Front_Flares", car->transform(), {m.width * 0.8f, 0.02f, 0.02f}, lamp, {0, r + bodyHeight * 0.6f, m.length * 0.5f + 0.05f});
  lights->FrontLights = front;
  lights->InnerLight = inner;
  lights->Front_Flares = flares;

  car->AddComponent<PlayerVehicle_Settings>();
}

}  // namespace tv::content
