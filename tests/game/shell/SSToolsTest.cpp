// The toast utility: a fresh copy of the shipped "Message" template per message, placed at the
// top or bottom, gone after its time; no template, no toast and no crash.
#include <gtest/gtest.h>

#include "game/shell/SSTools.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

// Counts only active matches, so a toast that is switched off counts as gone just like one that is
// destroyed.
int Messages(World& w) {
  int n = 0;
  for (GameObject* o : w.FindAllMatching("Message"))
    if (o->activeInHierarchy()) ++n;
  return n;
}

TEST(SSTools, ShowsACopyOfTheTemplateForItsTimeAtTheChosenEdge) {
  struct Case {
    SSTools::Position position;
    SSTools::Time time;
    float y, anchorY, seconds;
  };
  // A y of 100 from anchor 0 lifts the box off the bottom edge; -100 from anchor 1 lowers it from
  // the top.
  const Case cases[] = {{SSTools::Position::bottom, SSTools::Time::twoSecond, 100, 0, 2},
                        {SSTools::Position::top, SSTools::Time::threeSecond, -100, 1, 3},
                        {SSTools::Position::bottom, SSTools::Time::oneSecond, 100, 0, 1}};
  for (const auto& c : cases) {
    // Each case gets its own engine, so a toast left by the case before cannot add to the count.
    TestEngine t;
    AssetFolder assets{TV_TEST_ASSETS};
    t.engine.Provide<AssetFolder>(&assets);
    ASSERT_TRUE(SSTools::ShowMessage(t.world, "100 Coins Added", c.position, c.time));
    t.Frames(1);
    ASSERT_EQ(Messages(t.world), 1);
    GameObject* copy = t.world.Find("Message");
    Transform* box = copy->transform()->GetChild(0);
    EXPECT_EQ(box->GetChild(0)->gameObject()->GetComponent<Text>()->text, "100 Coins Added");
    auto* rect = box->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(0, c.y));
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.5f, c.anchorY));
    // The two checks bracket the end: a two-second toast must still be there after about 1.9 s and
    // be gone by about 2.1 s.
    t.Seconds(c.seconds - 0.1);
    EXPECT_EQ(Messages(t.world), 1) << c.seconds;
    t.Seconds(0.2);
    EXPECT_EQ(Messages(t.world), 0) << c.seconds;
  }
}

TEST(SSTools, WithoutTheTemplateItLogsAndShowsNothing) {
  TestEngine t;
  TempDir empty;
  // The folder exists but holds no files, so the template lookup fails while the asset service
  // itself is present.
  AssetFolder assets{empty.path};
  t.engine.Provide<AssetFolder>(&assets);
  EXPECT_FALSE(SSTools::ShowMessage(t.world, "100 Coins Added", SSTools::Position::bottom, SSTools::Time::twoSecond));
  t.Frames(1);
  EXPECT_EQ(Messages(t.world), 0);
  EXPECT_TRUE(t.engine.log().Contains("SSTools: no message template 'ui/Message.json'"));
}

}  // namespace
}  // namespace tv::test
