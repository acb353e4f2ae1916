// Order and timing of component hooks, objects built inactive, destroy during a frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;

struct LifecycleTest : ::testing::Test {
  TestEngine t;
  std::vector<std::string> journal;
  Recorder* Add(GameObject* o, std::string label) {
    auto* r = o->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = std::move(label);
    return r;
  }
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
  GameObject* o;
  {
    World::Batch batch(t.world);  // as a scene builder: hooks wait until the fields are set
    o = t.world.CreateObject("A");
    Add(o, "a");
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_THAT(journal, ElementsAre("a.Create", "a.Enable"));
  journal.clear();
  t.Frames(1);  // 1/60 s: no fixed step is due yet
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.Frame", "a.Late"));
  journal.clear();
  t.Frames(1);  // now a 1/50 s step falls due
  EXPECT_THAT(journal, ElementsAre("a.Physics", "a.Frame", "a.Late"));
  journal.clear();

  o->SetActive(false);
  o->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("a.Disable", "a.Enable"));  // created and started only once
  journal.clear();

  t.world.Destroy(o);
  EXPECT_TRUE(journal.empty());  // at the end of the frame, not at once
  t.Frames(1);
  // A destroyed object runs no further frame hooks; it is disabled and destroyed at frame end.
  EXPECT_THAT(journal, ElementsAre("a.Disable", "a.Destroy"));
}

TEST_F(LifecycleTest, ObjectBuiltInactiveIsCreatedWhenFirstShown) {
  GameObject* parent = t.world.CreateObject("P");
  parent->SetActive(false);
  GameObject* child = t.world.CreateObject("C", parent->transform());
  Recorder* r = Add(child, "c");
  r->noteUpdates = false;
  t.Frames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(r->isActiveAndEnabled());

  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.Create", "c.Enable"));
  t.Frames(1);
  EXPECT_THAT(journal, ElementsAre("c.Create", "c.Enable", "c.Start"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
  GameObject* o;
  Recorder* r;
  {
    World::Batch batch(t.world);
    o = t.world.CreateObject("A");
    r = Add(o, "a");
    r->noteUpdates = false;
    r->SetEnabled(false);
  }
  t.Frames(1);
  EXPECT_THAT(journal, ElementsAre("a.Create"));
  r->SetEnabled(true);
  t.Frames(1);
  EXPECT_THAT(journal, ElementsAre("a.Create", "a.Enable", "a.Start"));
}

// Creates and destroys objects from inside the frame walk.
class Spawner : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  GameObject* victim = nullptr;
  int spawned = 0;
  void OnFrame() override {
    if (victim) {
      world().Destroy(victim);
      victim = nullptr;
    }
    if (spawned < 1) {
      ++spawned;
      auto* r = world().CreateObject("Spawned")->AddComponent<Recorder>();
      r->journal = journal;
      r->label = "s";
    }
  }
};

TEST_F(LifecycleTest, ObjectsJoinAndLeaveDuringAFrameAtDefinedPoints) {
  GameObject* spawner = t.world.CreateObject("Spawner");
  auto* s = spawner->AddComponent<Spawner>();
  s->journal = &journal;
  GameObject* victim = t.world.CreateObject("Victim");
  Add(victim, "v");
  s->victim = victim;
  Ref<GameObject> victimRef(victim);

  t.Frames(1);
  // The victim was walked after the spawner: destroyed first, it does not get its frame hook.
  // The spawned object is created at once (its OnCreate ran inside AddComponent, before its
  // journal was set) but starts and updates only from the next frame.
  EXPECT_THAT(journal, ElementsAre("v.Start", "v.Disable", "v.Destroy"));
  EXPECT_FALSE(victimRef);
  journal.clear();
  t.Frames(1);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "s.Start");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "s.Frame"), 1);
}

TEST_F(LifecycleTest, RefsReadNullOnceTheTargetIsDestroyed) {
  GameObject* o = t.world.CreateObject("A");
  Recorder* r = Add(o, "a");
  Ref<Recorder> ref(r);
  Ref<Component> base = ref;
  Ref<GameObject> obj(o);
  EXPECT_EQ(ref.get(), r);
  t.world.Destroy(o);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  EXPECT_FALSE(obj);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* o = t.world.CreateObject("A");
  Recorder* r = Add(o, "a");
  t.Frames(1);
  journal.clear();
  t.world.Destroy(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  t.Frames(1);
  EXPECT_THAT(journal, ElementsAre("a.Disable", "a.Destroy"));
  EXPECT_TRUE(o->IsAlive());
  EXPECT_EQ(o->components().size(), 1u);  // its Transform
}

class Counter : public Component {
 public:
  int n = 0;
  void Bump() { ++n; }
  void Add(int k) { n += k; }
  void RegisterOperations() override {
    Op("Bump", &Counter::Bump);
    Op("Add", &Counter::Add);
  }
};

TEST_F(LifecycleTest, InvokeCallsByNameInGameTime) {
  auto* c = t.world.CreateObject("A")->AddComponent<Counter>();
  c->Invoke("Bump", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Bump"));
  t.Frames(29);
  EXPECT_EQ(c->n, 0);
  t.Frames(1);
  EXPECT_EQ(c->n, 1);
  EXPECT_FALSE(c->IsInvoking("Bump"));

  c->InvokeRepeating("Bump", 0, 0.25f);
  t.Seconds(1);
  EXPECT_EQ(c->n, 1 + 5) << "due now and every quarter second up to and including 1 s";
  c->CancelInvoke("Bump");
  t.Seconds(1);
  EXPECT_EQ(c->n, 6);

  t.engine.time().SetTimeScale(0);
  c->Invoke("Bump", 0.1f);
  t.Seconds(1);
  EXPECT_EQ(c->n, 6) << "game time stands still at time scale 0";
  t.engine.time().SetTimeScale(1);
}

TEST_F(LifecycleTest, SendMessageReachesEveryComponentWithTheOperation) {
  GameObject* o = t.world.CreateObject("A");
  auto* a = o->AddComponent<Counter>();
  auto* b = o->AddComponent<Counter>();
  EXPECT_TRUE(o->SendMessage("Add", 3));
  EXPECT_TRUE(o->SendMessage("Add", std::string("2")));  // text converts to the parameter type
  EXPECT_EQ(a->n, 5);
  EXPECT_EQ(b->n, 5);
  EXPECT_FALSE(o->SendMessage("Missing"));
  EXPECT_FALSE(a->CallOperation("Add", std::string("two")));
  EXPECT_TRUE(t.engine.log().Contains("Counter.Add takes int, got 'two'"));
}

// A call by class name reaches the loaded component; each way of missing names class and operation.
TEST_F(LifecycleTest, CallOnReachesAnotherClassAndLogsEveryMiss) {
  auto* caller = t.world.CreateObject("Caller")->AddComponent<Recorder>();
  auto* counter = t.world.CreateObject("A")->AddComponent<Counter>();
  EXPECT_TRUE(caller->CallOn("Counter", "Add", 4));
  EXPECT_EQ(counter->n, 4);
  struct Miss {
    const char* className;
    const char* operation;
    Value arg;
    const char* logged;
  } misses[] = {
      {"Nobody", "Add", 1, "Recorder: no Nobody loaded to call Add"},
      {"Counter", "Fly", {}, "Counter has no operation 'Fly'"},
      {"Counter", "Add", std::string("two"), "Counter.Add takes int, got 'two'"},
  };
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.logged);
    EXPECT_FALSE(caller->CallOn(m.className, m.operation, m.arg));
    EXPECT_TRUE(t.engine.log().Contains(m.logged));
  }
  EXPECT_EQ(counter->n, 4);
}

}  // namespace
}  // namespace tv::test
