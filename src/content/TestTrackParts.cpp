/*
 * Gives the slalom cones their collider, body and mesh from a few numbers, and counts cars passing
 * through the gate's trigger.
 */
#include "content/TestTrackParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

void TrackCone::RegisterOperations() {
  Field("radius", &TrackCone::radius);
  Field("height", &TrackCone::height);
  Field("mass", &TrackCone::mass);
  Field("color", &TrackCone::color);
}

void TrackCone::OnCreate() {
  // A second call would add another collider, body and renderer.
  if (built_) return;
  built_ = true;
  GameObject* o = gameObject();
  o->AddComponent<BoxCollider>()->size = {radius * 2, height, radius * 2};
  o->AddComponent<Rigidbody>()->mass = mass;
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = Mesh::Cylinder(radius, height, 12);
  mr->SetSharedMaterial(Material::Make("Cone", color));
}

void TimingGate::RegisterOperations() { Field("crossings", &TimingGate::crossings); }

void TimingGate::OnTriggerEnter(Collider& other) {
  // The controller is looked up on the collider's rigidbody, so a knocked cone, which has a body
  // but no VehicleController, is not counted.
  if (other.attachedRigidbody() && other.attachedRigidbody()->GetComponent<VehicleController>())
    log().Infof("TestTrack: gate crossed ({})", ++crossings);
}

}  // namespace tv::content
