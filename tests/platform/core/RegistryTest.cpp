// Registries: the active and enabled members of a registered class, in creation order, through
// every way a component comes and goes.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class Lamp : public Component {
 public:
  using RegistryBase = Lamp;
};
class StreetLamp : public Lamp {};  // derived classes share the base's registry
class Plain : public Component {};

std::vector<std::string> Names(World& w) {
  std::vector<std::string> out;
  for (Lamp* l : w.Registered<Lamp>()) out.push_back(l->gameObject()->name());
  return out;
}

// Members coming and going while nobody reads the list (meshes in a headless run): the holes
// they leave are reclaimed, and the order is still the creation order when it is read.
TEST(RegistryTest, UnreadRegistryDoesNotGrowWithComingsAndGoings) {
  TestEngine t;
  World& w = t.world;
  std::vector<GameObject*> lamps;
  for (const char* name : {"A", "B", "C", "D"}) {
    lamps.push_back(w.CreateObject(name));
    lamps.back()->AddComponent<Lamp>();
  }
  for (int i = 0; i < 20000; ++i) {
    GameObject* o = lamps[size_t(i % 3)];  // D stays put
    o->SetActive(!o->activeSelf());
  }
  EXPECT_LE(w.RegistrySlots<Lamp>(), 200u);
  for (GameObject* o : lamps) o->SetActive(true);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(w.RegistrySlots<Lamp>(), 4u);
}

TEST(RegistryTest, ListsActiveEnabledMembersInCreationOrder) {
  TestEngine t;
  World& w = t.world;
  GameObject* a = w.CreateObject("A");
  GameObject* block = w.CreateObject("Block");
  GameObject* b = w.CreateObject("B", block->transform());
  GameObject* c = w.CreateObject("C");
  a->AddComponent<Lamp>();
  Lamp* lb = b->AddComponent<StreetLamp>();
  c->AddComponent<Lamp>();
  c->AddComponent<Plain>();
  t.Frames(1);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "B", "C"}));

  block->SetActive(false);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "C"})) << "a parent switched off";
  block->SetActive(true);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "B", "C"})) << "back in its place, not at the end";
  lb->SetEnabled(false);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "C"})) << "a disabled component";
  lb->SetEnabled(true);

  GameObject* copy = w.Instantiate(*a);
  copy->SetName("A2");
  t.Frames(1);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"A", "B", "C", "A2"})) << "a copy joins";
  w.Destroy(a);
  t.Frames(1);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"B", "C", "A2"})) << "a destroyed object leaves";
}

// The renderer and the UI walk the registry itself: members that leave, are destroyed or join
// during a walk must neither be visited after they went nor shift the others (joiners enough to
// compact a list full of holes, if the walk let it).
TEST(RegistryTest, AWalkSurvivesMembersComingAndGoingDuringIt) {
  TestEngine t;
  World& w = t.world;
  std::vector<GameObject*> lamps;
  for (int i = 0; i < 200; ++i) {
    lamps.push_back(w.CreateObject("L" + std::to_string(i)));
    lamps.back()->AddComponent<Lamp>();
  }
  t.Frames(1);
  std::vector<std::string> seen;
  for (Lamp* l : w.Registered<Lamp>()) {
    seen.push_back(l->gameObject()->name());
    if (seen.size() != 1) continue;
    for (int i = 1; i < 200; i += 2) w.DestroyImmediate(lamps[size_t(i)]);  // 100 holes
    lamps[2]->SetActive(false);
    w.DestroyImmediate(lamps[0]);  // the member being visited
    for (int i = 0; i < 10; ++i) w.CreateObject("New")->AddComponent<Lamp>();
    // A second walk inside the first sees the same survivors.
    size_t inner = 0;
    for (Lamp* m : w.Registered<Lamp>()) inner += m->gameObject()->name() != "New";
    EXPECT_EQ(inner, 98u);
  }
  std::vector<std::string> expected{"L0"};
  for (int i = 4; i < 200; i += 2) expected.push_back("L" + std::to_string(i));
  EXPECT_EQ(seen, expected) << "each survivor once, in order; the joiners wait";
  t.Frames(1);
  size_t after = 0;
  for (Lamp* l : w.Registered<Lamp>()) after += l->gameObject()->name() == "New";
  EXPECT_EQ(after, 10u) << "the next walk sees the joiners";
  EXPECT_EQ(w.RegistrySlots<Lamp>(), 108u) << "compacted once no walk is open";
}

}  // namespace
}  // namespace tv::test
