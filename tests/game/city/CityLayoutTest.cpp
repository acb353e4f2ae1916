// The city as its scene file lays it out: what a walker passes on its sidewalk loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/CityProp.h"
#include "game/city/CityProps.h"
#include "game/city/Gameplay_Handler.h"
#include "game/city/PedestrianTriggers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/Walker.h"
#include "support/GameFiles.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

struct Box {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void Add(glm::vec3 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
  float Gap(const Box& o) const {  // distance between the boxes on the ground; negative: overlap
    glm::vec2 d = glm::max(glm::vec2(lo.x, lo.z) - glm::vec2(o.hi.x, o.hi.z), glm::vec2(o.lo.x, o.lo.z) - glm::vec2(hi.x, hi.z));
    return std::max(d.x, d.y);
  }
  bool OverlapsHeight(float bottom, float top) const { return hi.y > bottom && lo.y < top; }
};

// A walker's body is 0.46 m across its path and 1.77 m tall; a prop closer than this to the
// shoulder reads as touching it.
constexpr float kHalfWidth = 0.23f, kHeight = 1.77f, kMargin = 0.15f;

Box WorldBox(const content::CityProp& p) {
  glm::mat4 m = p.transform()->localToWorldMatrix();
  Box b;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    b.Add(glm::vec3(m * glm::vec4(c * p.size, 1)));
  }
  return b;
}

bool UnderTemplates(GameObject* o) {
  for (Transform* t = o->transform(); t; t = t->parent())
    if (t->gameObject()->name() == "Templates") return true;
  return false;
}

struct Crossing {
  std::string prop;
  int loop;
  float gap;
};

// Every standing prop next to every stretch of every walker loop, nearer than the margin.
std::vector<Crossing> PropsInWalkersWay(World& world) {
  std::vector<Crossing> out;
  Sidewalks* walks = nullptr;
  for (GameObject* o : world.FindAllMatching("*"))
    if (auto* s = o->GetComponent<Sidewalks>()) walks = s;
  if (!walks) return {{"no sidewalks", -1, 0}};
  for (GameObject* o : world.FindAllMatching("*")) {
    auto* p = o->GetComponent<content::CityProp>();
    using K = content::CityProp::Kind;
    if (!p || p->kind == K::Paint || p->kind == K::Trigger || UnderTemplates(o)) continue;
    Box prop = WorldBox(*p);
    for (int loop = 0; loop < walks->loopCount(); ++loop) {
      int s = walks->loopStart[loop], e = loop + 1 < walks->loopCount() ? walks->loopStart[loop + 1] : int(walks->points.size());
      for (int i = s; i < e; ++i) {
        glm::vec3 a = walks->points[i], b = walks->points[i + 1 < e ? i + 1 : s];
        Box body;
        body.Add(glm::min(a, b) - glm::vec3(kHalfWidth, 0, kHalfWidth));
        body.Add(glm::max(a, b) + glm::vec3(kHalfWidth, 0, kHalfWidth));
        // Feet stand on the kerb's top: the sidewalk slab itself is not in the way.
        if (!prop.OverlapsHeight(std::min(a.y, b.y) + 0.02f, std::max(a.y, b.y) + kHeight)) continue;
        float gap = body.Gap(prop);
        if (gap < kMargin) out.push_back({o->name(), loop, gap});
      }
    }
  }
  return out;
}

TEST(CityLayoutTest, WalkerLoopsKeepClearOfEveryProp) {
  GameFiles game;
  TestEngine t;
  SceneLoad city = LoadSceneFile(t.world, "scenes/city.json", nullptr, game.options);
  ASSERT_TRUE(city) << city.error;
  auto crossings = PropsInWalkersWay(t.world);
  for (auto& c : crossings) ADD_FAILURE() << c.prop << " is " << c.gap * 100 << " cm from loop " << c.loop << "'s walkers";
  EXPECT_TRUE(crossings.empty());
}

// A walker run over falls as a ragdoll in its own clothes, not in a stranger's.
TEST(CityLayoutTest, EachWalkersRagdollWearsItsClothes) {
  GameFiles game;
  TestEngine t;
  SceneLoad city = LoadSceneFile(t.world, "scenes/city.json", nullptr, game.options);
  ASSERT_TRUE(city) << city.error;
  int walkers = 0;
  for (GameObject* o : t.world.FindAllMatching("*")) {
    if (!o->GetComponent<Walker>() || !UnderTemplates(o)) continue;
    SCOPED_TRACE(o->name());
    ++walkers;
    auto* run = o->GetComponentInChildren<RagdollConverter>(true);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->Ragdoll);
    auto* doll = run->Ragdoll->GetComponent<content::Ragdoll>();
    ASSERT_NE(doll, nullptr);
    auto colour = [&](const char* part) {
      for (Transform* c : o->transform()->children())
        if (c->gameObject()->name() == part) return c->gameObject()->GetComponent<content::CityProp>()->color;
      ADD_FAILURE() << "no " << part;
      return glm::vec4(0);
    };
    EXPECT_EQ(doll->shirt, colour("Body"));
    EXPECT_EQ(doll->trousers, colour("Legs"));
  }
  EXPECT_EQ(walkers, 2) << "a woman and a man";
}

// The police of the chase stand parked before it starts: away from the player's start, at the
// kerb on the right-hand side of a road and facing along it, clear of every prop.
TEST(CityLayoutTest, PursuersStandParkedOutOfThePlayersWay) {
  GameFiles game;
  TestEngine t;
  SceneLoad city = LoadSceneFile(t.world, "scenes/city.json", nullptr, game.options);
  ASSERT_TRUE(city) << city.error;
  RoadNetwork* roads = t.world.FindObjectOfType<RoadNetwork>(true);
  ASSERT_NE(roads, nullptr);
  glm::vec3 start = t.world.FindAllMatching("PlayerSpawnPoint").at(0)->transform()->position();
  int pursuers = 0;
  for (GameObject* o : t.world.FindAllMatching("Pursuer_*")) {
    if (!o->GetComponent<content::PoliceCarSpawn>()) continue;
    SCOPED_TRACE(o->name());
    ++pursuers;
    glm::vec3 p = o->transform()->position(), f = o->transform()->forward();
    EXPECT_GT(glm::length(glm::vec2(p.x - start.x, p.z - start.z)), 40) << "by the player's start";
    float along = 0;
    int road = roads->NearestRoad(p, &along);
    ASSERT_GE(road, 0);
    glm::vec3 a = roads->nodes[roads->edgeFrom[road]], b = roads->nodes[roads->edgeTo[road]];
    glm::vec3 dir = glm::normalize(glm::vec3(b.x - a.x, 0, b.z - a.z));
    EXPECT_GT(std::abs(glm::dot(f, dir)), 0.99f) << "across the road";
    glm::vec3 centre = glm::mix(a, b, along), right = glm::cross(glm::vec3(0, 1, 0), f);
    float side = glm::dot(p - centre, right);
    // The lane's centre is 3 m out, the kerb 6 m; a car is some 2 m wide.
    EXPECT_GT(side, 4) << "not at its kerb: in a lane, or facing the wrong way";
    EXPECT_LT(side, 5.1f) << "on the kerb";
    Box car;
    car.Add(p - glm::abs(f) * 2.3f - glm::abs(right) * 1.0f);
    car.Add(p + glm::abs(f) * 2.3f + glm::abs(right) * 1.0f);
    for (GameObject* other : t.world.FindAllMatching("*")) {
      auto* prop = other->GetComponent<content::CityProp>();
      using K = content::CityProp::Kind;
      if (!prop || prop->kind == K::Paint || prop->kind == K::Trigger || UnderTemplates(other)) continue;
      Box box = WorldBox(*prop);
      if (box.OverlapsHeight(0.2f, 1.6f)) {
        EXPECT_GT(car.Gap(box), 0.3f) << "against " << other->name();
      }
    }
  }
  EXPECT_GE(pursuers, 3);
}

// The check itself: a hydrant put half a body-width from a loop's edge is caught, one well
// clear is not.
TEST(CityLayoutTest, APropAtTheShoulderOfALoopIsCaught) {
  struct Case {
    float offset;  // hydrant centre from the path, across it
    bool caught;
  };
  for (Case c : {Case{0.0f, true}, Case{0.35f, true}, Case{0.23f + 0.175f + 0.1f, true}, Case{0.23f + 0.175f + 0.2f, false},
                 Case{-1.0f, false}}) {
    SCOPED_TRACE(c.offset);
    TestEngine t;
    auto* walks = t.world.CreateObject("Walks")->AddComponent<Sidewalks>();
    walks->AddLoop({{0, 0.15f, 0}, {20, 0.15f, 0}, {20, 0.15f, 20}, {0, 0.15f, 20}});
    GameObject* h = t.world.CreateObject("Hydrant");
    h->transform()->SetPosition({10, 0.6f, c.offset < -0.5f ? 10 : c.offset});
    auto* p = h->AddComponent<content::CityProp>();
    p->kind = content::CityProp::Kind::Pole;
    p->size = {0.35f, 0.9f, 0.35f};
    EXPECT_EQ(!PropsInWalkersWay(t.world).empty(), c.caught);
  }
}

using Kind = content::CityProp::Kind;
bool Collides(Kind k) { return k == Kind::Block || k == Kind::Pole || k == Kind::Ramp || k == Kind::Solid; }

// Every prop of a collider kind in the subtree, active or not.
std::vector<content::CityProp*> SolidPropsUnder(GameObject* root) {
  std::vector<content::CityProp*> out;
  std::vector<Transform*> stack{root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto* p = t->gameObject()->GetComponent<content::CityProp>(); p && Collides(p->kind)) out.push_back(p);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  return out;
}

// The live colliders standing in for a drawn prop: same place, same prop size, no drawing.
int TwinColliders(World& world, const content::CityProp& look) {
  int n = 0;
  for (GameObject* o : world.FindAllMatching(look.gameObject()->name())) {
    auto* c = o->GetComponent<Collider>();
    auto* p = o->GetComponent<content::CityProp>();
    if (c && p && c->enabled() && !c->isTrigger && o->activeInHierarchy() && !p->drawn &&
        glm::distance(o->transform()->position(), look.transform()->position()) < 0.01f && glm::distance(p->size, look.size) < 0.01f)
      ++n;
  }
  return n;
}

// The city file loaded with a physics world, and the blocks its zones show and hide.
struct CityBlockSolids : ::testing::Test {
  GameFiles game;
  PhysicsScene t;
  std::vector<GameObject*> blocks;

  void SetUp() override {
    SceneLoad city = LoadSceneFile(t.world, "scenes/city.json", nullptr, game.options);
    ASSERT_TRUE(city) << city.error;
    t.Frames(1);
    for (GameObject* o : t.world.FindAllMatching("*"))
      if (auto* zone = o->GetComponent<City_Optimisation>(); zone && zone->CityBlock) blocks.push_back(zone->CityBlock.get());
    ASSERT_EQ(blocks.size(), 9u);
  }
};

// A block's zone hides its drawing while the player is away; its buildings, trees, ramps and the
// park's fountain and turbine must still stop the traffic and the pursuers there. Every solid
// prop of a block keeps exactly one active collider of its own size and place, whether its block
// is shown or not, and what the zone hides is only drawing.
TEST_F(CityBlockSolids, EverySolidPropOfABlockCollidesWhateverTheZones) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "blocks shown" : "blocks hidden");
    for (GameObject* b : blocks) b->SetActive(shown);
    t.Frames(1);
    int buildings = 0;
    std::vector<std::string> park;
    for (GameObject* block : blocks)
      for (content::CityProp* look : SolidPropsUnder(block)) {
        GameObject* o = look->gameObject();
        const std::string& name = o->name();
        if (name.rfind("Building_", 0) == 0) ++buildings;
        if (name.rfind("Fountain", 0) == 0 || name == "Mast" || name.rfind("Ramp_", 0) == 0) park.push_back(name);
        EXPECT_EQ(o->GetComponent<Collider>(), nullptr) << block->name() << "/" << name << ": a collider that hides with the drawing";
        EXPECT_EQ(TwinColliders(t.world, *look), 1) << block->name() << "/" << name;
      }
    EXPECT_EQ(buildings, 8 * 8) << "eight blocks of eight buildings round a courtyard";
    std::sort(park.begin(), park.end());
    EXPECT_EQ(park, (std::vector<std::string>{"Fountain", "FountainPillar", "FountainWater", "Mast", "Ramp_0", "Ramp_1"}));
  }
}

// The low-end mode does without the park's fountain and turbine: their drawing and their
// colliders go together, so the player never hits a fountain that is not there, and come back
// together; the zone, though, hides only their drawing. Checked through the physics world itself,
// with a ray down onto each, and over the whole city: with the blocks shown, every live
// collider-only prop has its drawing live too.
TEST_F(CityBlockSolids, LowEndModeHidesTheParksPiecesWithTheirCollidersAndTheZoneOnlyTheirLook) {
  auto* handler = t.world.FindObjectOfType<Gameplay_Handler>(true);
  ASSERT_NE(handler, nullptr);
  GameObject* solids = t.world.FindAllMatching("CityBlockSolids").at(0);
  struct Piece {
    const char* path;
    float top;  // where a ray down onto it stops, when it is there
  };
  // A pole's capsule is never shorter than it is wide: the squat fountain's is a ball of its
  // width, so a ray meets it half that width above its centre; the mast's top is its height.
  const Piece pieces[] = {{"CityBlocks/CityBlock_4/Fountain", 4.5f}, {"CityBlocks/CityBlock_4/WindTurbine/Mast", 18}};
  for (bool shown : {true, false})
    for (bool lowEnd : {true, false, true}) {
      SCOPED_TRACE(std::string(shown ? "blocks shown, " : "blocks hidden, ") + (lowEnd ? "low end" : "high end"));
      for (GameObject* b : blocks) b->SetActive(shown);
      lowEnd ? handler->ApplyLowEndDeviceSettings() : handler->ApplyHighEndDeviceSettings();
      t.Frames(1);
      for (const Piece& p : pieces) {
        GameObject* look = t.world.Find(p.path);
        ASSERT_NE(look, nullptr) << p.path;
        EXPECT_EQ(look->activeInHierarchy(), shown && !lowEnd) << p.path;
        glm::vec3 at = look->transform()->position();
        RaycastHit hit;
        ASSERT_TRUE(t.physics.Raycast({at.x, 40, at.z}, {0, -1, 0}, 60, &hit)) << p.path << ": not even the ground";
        EXPECT_NEAR(hit.point.y, lowEnd ? 0 : p.top, 0.05f) << p.path << " (hit " << hit.collider->gameObject()->name() << ")";
      }
      if (!shown) continue;
      for (content::CityProp* stand : SolidPropsUnder(solids)) {
        GameObject* o = stand->gameObject();
        if (!o->activeInHierarchy()) continue;
        bool drawn = false;
        for (GameObject* other : t.world.FindAllMatching(o->name()))
          if (auto* p = other->GetComponent<content::CityProp>(); p && p->drawn && other->activeInHierarchy() &&
                                                                   glm::distance(other->transform()->position(), o->transform()->position()) < 0.01f)
            drawn = true;
        EXPECT_TRUE(drawn) << o->name() << " collides where nothing is drawn";
      }
    }
}

}  // namespace
}  // namespace tv::test
