// The rotating billboard: slat order per pattern, the third-of-a-turn timing, the snap past
// 360, posters on every slat, and the cycler walking through the five patterns.
#include <gtest/gtest.h>

#include "game/scenery/RotatingBillboardScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Every slat uses the same three materials, so a poster set on one face shows on the whole board,
// and the tests can read it from faces alone. Make appends to slats without clearing it.
struct Billboard : ::testing::Test, TestEngine {
  RotatingBillboardScript* board = nullptr;
  std::vector<GameObject*> slats;
  std::shared_ptr<Material> faces[3] = {std::make_shared<Material>(), std::make_shared<Material>(), std::make_shared<Material>()};
  void Make(int n, OperationDirection pattern, bool cycler = false) {
    GameObject* o = world.CreateObject("Billboard");
    // The board stays inactive while its pattern, slats and optional cycler are put in place, and
    // goes live in one step once it is complete.
    o->SetActive(false);
    board = o->AddComponent<RotatingBillboardScript>();
    board->operationDirection = pattern;
    for (int i = 0; i < n; ++i) {
      GameObject* s = world.CreateObject("Slat_" + std::to_string(i), o->transform());
      auto* r = s->AddComponent<MeshRenderer>();
      r->sharedMaterials = {faces[0], faces[1], faces[2]};
      board->AdvertisementParts.emplace_back(s);
      slats.push_back(s);
    }
    if (cycler) o->AddComponent<AnimationCycler>()->OperationDirectionLabel = world.CreateObject("Label")->AddComponent<Text>();
    o->SetActive(true);
  }
  // The slats marked turning, in the order they start, over the next `seconds`.
  std::vector<std::vector<int>> StartOrder(double seconds) {
    std::vector<std::vector<int>> order;
    // Turning lasts about 100 frames, so without this mark a slat would be listed again in each of
    // them. Slats first seen turning in the same frame form one group, which is how pairs that
    // start together show up.
    std::vector<bool> seen(slats.size(), false);
    for (int f = 0; f < seconds * 60; ++f) {
      Frames(1);
      std::vector<int> now;
      for (size_t i = 0; i < slats.size(); ++i)
        if (board->turn.size() > i && board->turn[i] && !seen[i]) now.push_back(int(i)), seen[i] = true;
      if (!now.empty()) order.push_back(now);
    }
    return order;
  }
};

TEST_F(Billboard, EachPatternStartsTheSlatsInItsOrder) {
  using V = std::vector<std::vector<int>>;
  struct Case {
    OperationDirection pattern;
    int n;
    V order;
  };
  // An odd number of slats has a single middle one, which starts or ends the inside-out and
  // outside-in orders alone; an even number has a middle pair.
  const Case cases[] = {
      {OperationDirection::AllAtOnce, 4, V{{0, 1, 2, 3}}},
      {OperationDirection::LeftToRight, 4, V{{0}, {1}, {2}, {3}}},
      {OperationDirection::RightToLeft, 4, V{{3}, {2}, {1}, {0}}},
      {OperationDirection::InsideOut, 5, V{{2}, {1, 3}, {0, 4}}},
      {OperationDirection::InsideOut, 6, V{{2, 3}, {1, 4}, {0, 5}}},
      {OperationDirection::OutsideIn, 5, V{{0, 4}, {1, 3}, {2}}},
      {OperationDirection::OutsideIn, 6, V{{0, 5}, {1, 4}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.pattern) << " with " << c.n);
    // All cases share one world and one slat list. The list is emptied here because Make appends,
    // and the old board is destroyed at the end of each pass.
    slats.clear();
    Make(c.n, c.pattern);
    Seconds(4.9);
    EXPECT_FALSE(board->anyTurning()) << "waits 5 s first";
    EXPECT_EQ(StartOrder(1), c.order);
    world.DestroyImmediate(board->gameObject());
  }
}

TEST_F(Billboard, ASlatTurnsAThirdInAboutOnePointSevenSecondsAndTheNextTurnWaitsFive) {
  Make(3, OperationDirection::AllAtOnce);
  // The checks bracket the turn: about 1.6 s into it the slats still move, and at about 1.75 s,
  // past 1.71, they have stopped. The next wait has then just begun, so 4.9 s more stays below its
  // 5 s and another 0.2 s passes it.
  Seconds(5.02);
  ASSERT_TRUE(board->anyTurning());
  Seconds(1.6);
  EXPECT_TRUE(board->anyTurning());
  Seconds(0.15);
  EXPECT_FALSE(board->anyTurning()) << "120 / 70 = 1.71 s";
  for (GameObject* s : slats) EXPECT_NEAR(s->transform()->localEulerAngles().y, 120, 0.01) << "snapped to the third";
  Seconds(4.9);
  EXPECT_FALSE(board->anyTurning());
  Seconds(0.2);
  EXPECT_TRUE(board->anyTurning());
}

TEST_F(Billboard, ASlatPassing360SnapsToZero) {
  Make(1, OperationDirection::AllAtOnce);
  Frames(1);
  // 250 plus a third of a turn would be 370, which must end at 0 and not at 10. StartTurn is
  // called directly to skip the 5 s wait, and 1.8 s covers the 1.71 s of turning.
  slats[0]->transform()->SetLocalEulerAngles({0, 250, 0});
  board->turned[0] = 0;
  board->StartTurn();
  Seconds(1.8);
  EXPECT_FALSE(board->anyTurning());
  float yaw = slats[0]->transform()->localEulerAngles().y;
  // Adding 360 before the remainder lets a yaw of 0 and one of 360 both pass.
  EXPECT_NEAR(std::fmod(yaw + 360, 360), 0, 0.01) << yaw;
}

TEST_F(Billboard, PostersGoToTheirFaceOnEverySlatAndChangesShowNextFrame) {
  Make(3, OperationDirection::AllAtOnce);
  board->Advertisement1 = "a";
  board->Advertisement2 = "b";
  board->Advertisement3 = "c";
  Frames(2);
  // The poster numbers do not follow the material slots: Advertisement1 belongs to slot 1,
  // Advertisement2 to slot 0 and Advertisement3 to slot 2.
  EXPECT_EQ(faces[0]->mainTexture, "b");
  EXPECT_EQ(faces[1]->mainTexture, "a");
  EXPECT_EQ(faces[2]->mainTexture, "c");
  board->Advertisement1 = "d";
  Frames(1);
  EXPECT_EQ(faces[1]->mainTexture, "d");
}

TEST_F(Billboard, TheCyclerWalksThroughAllFivePatternsAndNamesThem) {
  Make(3, OperationDirection::AllAtOnce, true);
  Frames(1);
  auto* label = world.Find("Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "All at once");
  const char* names[] = {"Left to right", "Right to left", "Inside out", "Outside in", "All at once"};
  for (const char* name : names) {
    // Five passes make 36 s. Five rounds of wait and turn take at least 33.6 s, and a sixth would
    // need over 40 s, so the spare time never adds up to an extra pattern.
    Seconds(7.2);  // 5 s wait, then at most 1.7 s of turning and the pattern's stagger
    EXPECT_EQ(label->text, name);
  }
  EXPECT_EQ(AnimationCycler::GetDescription(9), "Unknown");
}

}  // namespace
}  // namespace tv::test
