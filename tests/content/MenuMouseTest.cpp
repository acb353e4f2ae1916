// The real main menu driven by the mouse, by position: every click lands on the widget drawn
// there, so nothing on screen blocks the way through the first session.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/shell/Manu_Handler.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/BootToMenu.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

struct MenuMouseTest : ::testing::Test, GameFixture {
  Input input;
  FixedScreen screen;
  UiSystem ui{t.engine, input, screen};
  AssetFolder assets{TV_TEST_ASSETS};

  MenuMouseTest() {
    t.engine.Provide<AssetFolder>(&assets);
    t.engine.Provide<Input>(&input);
    t.engine.AddSystem(&input);
    t.engine.AddSystem(&ui);
    EXPECT_TRUE(BootToMenu(t)) << "the main menu did not load";
  }

  // Clicks the middle of the object as drawn; false when the click reaches something else.
  ::testing::AssertionResult Click(const std::string& name) {
    GameObject* o = world.Find(name);
    if (!o || !o->activeInHierarchy()) return ::testing::AssertionFailure() << name << " is not shown";
    for (const UiElement& e : LayoutUi(world, glm::vec2(screen.size)))
      if (e.object == o) {
        UiHit hit = ui.ClickAt({e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2});
        t.Frames(2);
        if (!hit.object || hit.handler != UiHandlerOn(o))
          return ::testing::AssertionFailure() << "the click on " << name << " reached "
                                               << (hit.object ? hit.object->name() : std::string("nothing"));
        return ::testing::AssertionSuccess();
      }
    return ::testing::AssertionFailure() << name << " is not laid out";
  }
  bool Shown(const std::string& name) {
    GameObject* o = world.Find(name);
    return o && o->activeInHierarchy();
  }
};

// The same first session on the 1280 x 720 screen the menu is drawn for and on a phone wider
// than 16:9.
struct MenuMouseOnScreens : MenuMouseTest, ::testing::WithParamInterface<glm::ivec2> {
  MenuMouseOnScreens() { screen.size = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Screens, MenuMouseOnScreens, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

TEST_P(MenuMouseOnScreens, FirstSessionByMouse) {
  ASSERT_EQ(t.engine.scenes().activeSceneName(), "MainMenu");
  EXPECT_TRUE(Shown("mainpanel"));  // the mode picker beside the privacy notice
  ASSERT_TRUE(Click("AcceptPrivacy"));
  EXPECT_EQ(store->GetInt("policy"), 1);
  ASSERT_TRUE(Click("AvatarBtn_1"));
  EXPECT_EQ(store->GetInt("Charc"), 1);
  ASSERT_TRUE(Click("saveBtnAvatr"));
  ASSERT_TRUE(Click("nameInput"));
  input.QueueText("Sam");
  t.Frames(2);
  ASSERT_TRUE(Click("ageInput"));
  input.QueueText("4a2");  // only digits reach the age
  t.Frames(2);
  ASSERT_TRUE(Click("InfoSave"));
  EXPECT_EQ(store->GetString("name"), "Sam");
  EXPECT_EQ(store->GetString("age"), "42");
  ASSERT_TRUE(Shown("DailyRewardPanel"));
  ASSERT_TRUE(Click("claimButton"));
  EXPECT_EQ(store->GetInt("TotalCash"), 100);
  ASSERT_TRUE(Click("CloseDailyRewards"));
  ASSERT_TRUE(Click("Settings_Btn"));
  // The boot's native receiver answers the settings' request, so opening them warns of nothing.
  EXPECT_TRUE(Logged("Call from setting_ Test IOS"));
  EXPECT_FALSE(Logged("no NativeReceiver loaded"));
  ASSERT_TRUE(Click("QualityBtn"));
  EXPECT_EQ(store->GetInt("CurrentQuality"), 1);
  ASSERT_TRUE(Click("steering_img"));
  EXPECT_EQ(store->GetInt("Steering"), 1);
  ASSERT_TRUE(Click("Settings_Back"));
  t.Seconds(0.5);
  EXPECT_FALSE(Shown("Settings_Panel"));
  ASSERT_TRUE(Click("Garage_Btn"));
  t.Seconds(0.5);  // the fade over the garage
  ASSERT_TRUE(Click("GoToEventSelection"));
  ASSERT_TRUE(Click("PoliceChase_Btn"));
  EXPECT_TRUE(Shown("PoliceChaseWarningPanel"));
  ASSERT_TRUE(Click("CloseWarning"));
  ASSERT_TRUE(Click("StuntsEvents_Btn"));
  ASSERT_TRUE(Click("StuntLevelBtn_0"));
  EXPECT_TRUE(Shown("LoadingPanel"));
  t.Seconds(11);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Gameplay_Stunts");
  ASSERT_TRUE(Click("HomeBtn"));
  t.Seconds(11);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "MainMenu");
}

// The items the menu lays out by their count (levels, days) are on screen, apart, and each is
// what a press in its middle reaches, with the first-run picker still up: the lists cover it.
TEST_F(MenuMouseTest, ListItemsLieOnScreenApartAndOverThePicker) {
  ASSERT_TRUE(Shown("mainpanel"));
  auto* m = world.FindObjectOfType<Manu_Handler>();
  ASSERT_NE(m, nullptr);
  auto under = [](GameObject* hit, GameObject* item) {
    for (Transform* tr = hit ? hit->transform() : nullptr; tr; tr = tr->parent())
      if (tr->gameObject() == item) return true;
    return false;
  };
  struct Family {
    const char* prefix;
    int count;
    std::function<void()> open;
  };
  const Family families[] = {
      {"StuntLevelBtn_", 12, [&] { m->StuntsEvents_Btn(); }},
      {"ParkingLevelBtn_", 25, [&] { m->StuntsEventsBack_Btn(); m->ParkingEvents_Btn(); }},
      {"DayBtn_", 7, [&] { m->ParkingEventsBack_Btn(); m->DailyRewardPanel->SetActive(true); }},
  };
  const UiRect screenRect{0, 0, float(screen.size.x), float(screen.size.y)};
  for (const Family& f : families) {
    SCOPED_TRACE(f.prefix);
    f.open();
    t.Frames(2);
    std::vector<UiElement> laid = LayoutUi(world, glm::vec2(screen.size));
    std::vector<UiRect> rects;
    for (int i = 0; i < f.count; ++i) {
      GameObject* item = world.Find(f.prefix + std::to_string(i));
      ASSERT_NE(item, nullptr) << i;
      auto e = std::find_if(laid.begin(), laid.end(), [&](const UiElement& u) { return u.object == item; });
      ASSERT_NE(e, laid.end()) << i << " is not laid out";
      EXPECT_EQ(e->rect.Intersect(screenRect), e->rect) << i << " reaches off the screen";
      for (size_t j = 0; j < rects.size(); ++j)
        EXPECT_EQ(e->rect.Intersect(rects[j]).w * e->rect.Intersect(rects[j]).h, 0.0f) << i << " overlaps " << j;
      rects.push_back(e->rect);
      UiHit hit = HitTestUi(laid, e->rect.center());
      EXPECT_TRUE(under(hit.object, item)) << "a press on " << i << " reaches "
                                           << (hit.object ? hit.object->name() : std::string("nothing"));
    }
  }
}

TEST_F(MenuMouseTest, PickerModeButtonByMouse) {
  ASSERT_TRUE(Click("ParkingMode"));
  EXPECT_EQ(store->GetInt("FirstTime"), 1);
  t.Seconds(11);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Gameplay_Parking");
}

}  // namespace
}  // namespace tv::test
