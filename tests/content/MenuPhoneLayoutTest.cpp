// The menu's screens on phone-shaped screens: what is laid out 720 units tall must keep its
// bottom rows on screen and clear of the garage's car strip when the screen is wider than 16:9.
#include <gtest/gtest.h>

#include "game/garage/VehicleSelection.h"
#include "game/shell/Manu_Handler.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/UiLayout.h"
#include "support/BootToMenu.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

struct MenuPhoneLayoutTest : ::testing::Test, GameFixture {
  AssetFolder assets{TV_TEST_ASSETS};

  MenuPhoneLayoutTest() {
    t.engine.Provide<AssetFolder>(&assets);
    EXPECT_TRUE(BootToMenu(t)) << "the main menu did not load";
  }

  // The object's rect on a screen of that size; a zero rect (and a failure) when it is not shown.
  UiRect Rect(const std::string& name, glm::vec2 screen) {
    GameObject* o = world.Find(name);
    if (!o || !o->activeInHierarchy()) {
      ADD_FAILURE() << name << " is not shown";
      return {};
    }
    for (const UiElement& e : LayoutUi(world, screen))
      if (e.object == o) return e.rect;
    ADD_FAILURE() << name << " is not laid out";
    return {};
  }
};

const glm::vec2 kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2340, 1080}, {3200, 1440}};

TEST_F(MenuPhoneLayoutTest, LockedCarsButtonsStayAboveTheCarStrip) {
  Manu_Handler* menu = Manu_Handler::instance.get();
  ASSERT_NE(menu, nullptr);
  menu->Garage_Btn();
  t.Frames(2);
  ASSERT_NE(VehicleSelection::instance.get(), nullptr);
  VehicleSelection::instance->SelectVehicle(1);  // locked, and won by videos: both unlock buttons
  t.Frames(2);
  for (glm::vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    float strip = Rect("CarScroller", screen).y;
    for (const char* name : {"buyBtn", "rewardedCarBtn"}) {
      UiRect r = Rect(name, screen);
      EXPECT_GT(r.h, 0) << name;
      EXPECT_LE(r.y + r.h, strip + 0.5f) << name << " runs under the car strip";
    }
  }
}

TEST_F(MenuPhoneLayoutTest, SettingsBottomRowIsOnScreen) {
  Manu_Handler* menu = Manu_Handler::instance.get();
  ASSERT_NE(menu, nullptr);
  menu->Settings_Btn();
  t.Frames(2);
  for (glm::vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    for (const char* name : {"LeftHandedBtn", "TiltNeutralZone_Row", "CalibrateTiltBtn", "ControlsCard"}) {
      UiRect r = Rect(name, screen);
      EXPECT_GT(r.h, 0) << name;
      EXPECT_LE(r.y + r.h, screen.y + 0.5f) << name << " is cut off at the bottom";
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_LE(r.x + r.w, screen.x + 0.5f) << name;
    }
  }
}

}  // namespace
}  // namespace tv::test
