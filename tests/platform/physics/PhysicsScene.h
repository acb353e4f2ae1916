/*
 * Gives physics tests a ready world with helpers that build boxes and a ground slab, its fixed
 * step set to one 60 Hz frame.
 */
#pragma once
// A test engine with a physics world stepping once per frame (60 Hz, manual clock).
#include <glm/glm.hpp>

#include "platform/physics/physics.h"
#include "support/TestEngine.h"

namespace tv::test {

struct PhysicsScene : TestEngine {
  PhysicsWorld physics{engine};

  PhysicsScene() { engine.time().SetFixedDeltaTime(1.0f / 60.0f); }

  GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, float mass = 0, bool trigger = false) {
    GameObject* o = world.CreateObject(name);
    o->transform()->SetLocalPosition(pos);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    // Without a positive mass no Rigidbody is added, only the collider.
    if (mass > 0) o->AddComponent<Rigidbody>()->mass = mass;
    return o;
  }
  GameObject* Ground(float friction = 1.0f) {
    // Centre -1 plus half of 2 puts the top at y = 0.
    GameObject* g = Box("Ground", {0, -1, 0}, {400, 2, 400});
    g->GetComponent<BoxCollider>()->material.friction = friction;
    return g;
  }
};

}  // namespace tv::test
