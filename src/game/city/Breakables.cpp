/*
 * Swaps intact street furniture for a broken copy on a player hit and restores it later.
 * OnCollisionEnter drives the sequence and asks the concrete kind, through virtual methods, what
 * to hide, which collider to look for first and what to spawn. The same list of renderers is
 * handed to the ComeBack coroutine, so exactly what was hidden is shown again.
 */
#include "game/city/Breakables.h"

#include "game/city/PlayerContact.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

// Returns a single collider, the first type found in the given order, or null when the object has
// none of the four.
Collider* BreakableBase::FirstCollider(Order order) const {
  GameObject* o = gameObject();
  if (order == Order::MeshFirst) {
    if (auto* c = o->GetComponent<MeshCollider>()) return c;
    if (auto* c = o->GetComponent<BoxCollider>()) return c;
    if (auto* c = o->GetComponent<SphereCollider>()) return c;
    return o->GetComponent<CapsuleCollider>();
  }
  if (auto* c = o->GetComponent<CapsuleCollider>()) return c;
  if (auto* c = o->GetComponent<BoxCollider>()) return c;
  if (auto* c = o->GetComponent<SphereCollider>()) return c;
  return o->GetComponent<MeshCollider>();
}

void BreakableBase::OnCollisionEnter(const Collision& c) {
  // Stays set until ComeBack ends, so further hits in between neither spawn more pieces nor start
  // a second timer.
  if (broken_) return;
  // Either the object hit or its collider may identify the player; the collider can be null.
  if (!city::IsPlayer(c.gameObject) && !(c.collider && city::IsPlayer(*c.collider))) return;
  broken_ = true;
  auto renderers = Renderers();
  for (MeshRenderer* r : renderers) r->SetEnabled(false);
  if (Collider* col = FirstCollider(DisableOrder())) col->SetEnabled(false);
  if (GameObject* t = BrokenTemplate()) {
    GameObject* pieces = world().Instantiate(*t);
    // Without a pose reference the pieces take the place of the intact object itself.
    Transform* at = BrokenPose() ? BrokenPose() : transform();
    pieces->transform()->SetPosition(at->position());
    pieces->transform()->SetRotation(at->rotation());
    pieces->SetActive(true);
  }
  StartCoroutine(ComeBack(std::move(renderers)));
}

Task BreakableBase::ComeBack(std::vector<MeshRenderer*> renderers) {
  co_await WaitSeconds(kBackAfter);
  for (MeshRenderer* r : renderers) r->SetEnabled(true);
  if (Collider* col = FirstCollider(Order::MeshFirst)) col->SetEnabled(true);
  broken_ = false;
}

void BreakableObjects_Chair::RegisterOperations() {
  Field("pos", &BreakableObjects_Chair::pos);
  Field("breakable_Chair", &BreakableObjects_Chair::breakable_Chair);
  Field("meshRenderers", &BreakableObjects_Chair::meshRenderers);
}
// Null entries in a filled list are skipped. The search of the children happens only for an empty
// list, and it leaves out a renderer on the chair's own object.
std::vector<MeshRenderer*> BreakableObjects_Chair::Renderers() {
  std::vector<MeshRenderer*> out;
  for (auto& r : meshRenderers)
    if (r) out.push_back(r.get());
  // A chair whose parts build their looks when shown lists none: take the ones below it.
  if (meshRenderers.empty())
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
      if (r->gameObject() != gameObject()) out.push_back(r);
  return out;
}

void Breakable_BusStop::RegisterOperations() {
  Field("pos", &Breakable_BusStop::pos);
  Field("breakable_busStop", &Breakable_BusStop::breakable_busStop);
}
std::vector<MeshRenderer*> Breakable_BusStop::Renderers() {
  if (auto* r = gameObject()->GetComponent<MeshRenderer>()) return {r};
  return {};
}

void Breakable_Trash::RegisterOperations() {
  Field("pos", &Breakable_Trash::pos);
  Field("breakable_Trash", &Breakable_Trash::breakable_Trash);
}
std::vector<MeshRenderer*> Breakable_Trash::Renderers() {
  if (auto* r = gameObject()->GetComponent<MeshRenderer>()) return {r};
  return {};
}

}  // namespace tv
