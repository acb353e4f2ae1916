// The main menu's and the garage's screens on phone-shaped screens with a notch, rounded corners
// and a home indicator: every button and text a player has to reach or read sits inside the
// safe area, and no two of them overlap, in the game's own scene files. Desktop sizes are in the
// table too, so a layout that only works with insets shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/garage/VehicleSelection.h"
#include "game/shell/Manu_Handler.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/SafeAreaFit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "support/BootToMenu.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

struct Phone {
  glm::ivec2 size;
  SafeInsets insets;
};

const Phone kPhones[] = {
    {{2400, 1080}, {110, 0, 110, 60}}, {{2340, 1080}, {110, 0, 110, 60}}, {{2160, 1080}, {110, 0, 110, 60}},
    {{2400, 1080}, {0, 0, 0, 60}},     {{2400, 1080}, {}},                {{1280, 720}, {}},
    {{1920, 1080}, {}},
};

bool Within(const Transform* t, const Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

struct MenuSafeAreaTest : ::testing::Test, GameFixture {
  AssetFolder assets{TV_TEST_ASSETS};
  FixedScreen screen;

  MenuSafeAreaTest() {
    t.engine.Provide<AssetFolder>(&assets);
    t.engine.Provide<Screen>(&screen);
    EXPECT_TRUE(BootToMenu(t)) << "the main menu did not load";
  }

  struct Shown {
    GameObject* object;
    UiRect rect;  // the part that shows, pixels, y down
    bool pressable;
    bool inItem;  // inside a button of its own (a level's number, a car's name)
  };

  // What the player can press or read under the roots, laid out for the current screen as a
  // frame would: the safe-area groups fitted first, then the layout pass.
  std::vector<Shown> Laid(const std::vector<std::string>& roots) {
    glm::vec2 px(screen.size);
    LayoutUi(world, px);  // the canvas's scale for this screen
    for (SafeAreaFit* fit : world.FindObjectsOfType<SafeAreaFit>()) FitToSafeArea(*fit->gameObject());
    std::vector<const Transform*> under;
    for (const std::string& name : roots) {
      GameObject* o = world.Find(name);
      if (!o || !o->activeInHierarchy()) {
        ADD_FAILURE() << name << " is not shown";
        continue;
      }
      under.push_back(o->transform());
    }
    std::vector<Shown> out;
    for (const UiElement& e : LayoutUi(world, px)) {
      bool in = false;
      for (const Transform* r : under) in = in || Within(e.object->transform(), r);
      if (!in) continue;
      bool pressable = UiHandlerOn(e.object) != nullptr;
      auto* text = e.object->GetComponent<Text>();
      if (!pressable && !(text && !text->text.empty())) continue;
      UiRect shows = e.rect.Intersect(e.clip);
      if (shows.w < 1 || shows.h < 1) continue;  // scrolled out of its list, or of no size
      bool inItem = false;
      for (Transform* up = e.object->transform()->parent(); up && !inItem; up = up->parent())
        inItem = UiHandlerOn(up->gameObject()) != nullptr;
      out.push_back({e.object, shows, pressable, inItem});
    }
    return out;
  }

  // Fails for each pressable or readable object out of the safe area, and each pair that
  // overlaps (a button over a button, or over a text that is not its own caption).
  void ExpectClear(const char* screenName, const std::vector<std::string>& roots) {
    for (const Phone& phone : kPhones) {
      screen.size = phone.size;
      screen.insets = phone.insets;
      UiRect sa = screen.SafeArea();
      UiRect safe{sa.x, float(phone.size.y) - sa.y - sa.h, sa.w, sa.h};  // y down, as the layout's
      SCOPED_TRACE(testing::Message() << screenName << " on " << phone.size.x << " x " << phone.size.y << " insets "
                                      << phone.insets.left << "," << phone.insets.top << "," << phone.insets.right
                                      << "," << phone.insets.bottom);
      std::vector<Shown> shown = Laid(roots);
      EXPECT_FALSE(shown.empty());
      for (const Shown& s : shown) {
        UiRect in = s.rect.Intersect(safe);
        EXPECT_TRUE(in.w >= s.rect.w - 0.5f && in.h >= s.rect.h - 0.5f)
            << s.object->name() << " leaves the safe area: " << s.rect.x << "," << s.rect.y << " " << s.rect.w << "x"
            << s.rect.h;
      }
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
          const Shown &a = shown[i], &b = shown[j];
          if (!a.pressable && !b.pressable) continue;
          if (Within(a.object->transform(), b.object->transform()) || Within(b.object->transform(), a.object->transform()))
            continue;
          UiRect both = a.rect.Intersect(b.rect);
          if (both.w <= 1 || both.h <= 1) continue;
          // A text set wholly on a button (a badge) or inside an item is meant to be there; one
          // that runs partly under a button is cut off by it.
          const Shown& text = a.pressable ? b : a;
          if (!text.pressable && (text.inItem || (both.w >= text.rect.w - 0.5f && both.h >= text.rect.h - 0.5f))) continue;
          ADD_FAILURE() << a.object->name() << " overlaps " << b.object->name();
        }
    }
  }

  void Open(const std::function<void(Manu_Handler&)>& step) {
    ASSERT_NE(Manu_Handler::instance.get(), nullptr);
    step(*Manu_Handler::instance);
    t.Seconds(1.5);  // the panels' fades and slides
  }
};

TEST_F(MenuSafeAreaTest, MainMenuAndItsPanels) {
  ExpectClear("main menu", {"MainTopBar_Panel", "Scroller_Garage_Panel"});
  GameObject* picker = world.Find("mainpanel");  // the first-run mode picker, at the right
  ASSERT_NE(picker, nullptr);
  picker->SetActive(true);
  ExpectClear("first-run picker", {"mainpanel"});
  picker->SetActive(false);
  // The prompts and the profile's cards, each shown on its own over the menu.
  for (const char* name : {"DailyRewardPanel", "Exit_Panel", "RateUsScreen", "PrivacyPanel", "infoPanel"}) {
    GameObject* panel = world.Find(name);
    ASSERT_NE(panel, nullptr) << name;
    panel->SetActive(true);
    ExpectClear(name, {name});
    panel->SetActive(false);
  }
  Open([](Manu_Handler& m) { m.GoToEventSelection(); });
  ExpectClear("level selection", {"EventsSelectionCanvas"});
  Open([](Manu_Handler& m) { m.StuntsEvents_Btn(); });
  ExpectClear("stunt courses", {"StuntsEventsPanel"});
  Open([](Manu_Handler& m) { m.StuntsEventsBack_Btn(); });
  Open([](Manu_Handler& m) { m.ParkingEvents_Btn(); });
  ExpectClear("parking missions", {"ParkingEventsPanel"});
  Open([](Manu_Handler& m) { m.ParkingEventsBack_Btn(); });
  Open([](Manu_Handler& m) { m.EventSelectionBack_Btn(); });
  Open([](Manu_Handler& m) { m.Settings_Btn(); });
  ExpectClear("settings", {"Settings_Panel"});
}

TEST_F(MenuSafeAreaTest, GarageScreens) {
  Open([](Manu_Handler& m) { m.Garage_Btn(); });
  ExpectClear("garage", {"GarageScreens"});
  ASSERT_NE(VehicleSelection::instance.get(), nullptr);
  VehicleSelection::instance->SelectVehicle(1);  // locked, and won by videos: both unlock buttons
  t.Frames(2);
  ExpectClear("garage, a locked car", {"GarageScreens"});
  VehicleSelection::instance->SelectVehicle(0);
  t.Frames(2);
  Open([](Manu_Handler& m) { m.Customization_Btn(); });
  ExpectClear("customise", {"GarageScreens"});
  Open([](Manu_Handler& m) { m.PaintCustomization_Btn(); });
  ExpectClear("paint", {"GarageScreens"});
  Open([](Manu_Handler& m) { m.PaintCustomizationBack_Btn(); });
  Open([](Manu_Handler& m) { m.CustomizationBack_Btn(); });
  Open([](Manu_Handler& m) { m.UpGrades_Btn(); });
  ExpectClear("upgrades", {"GarageScreens"});
  Open([](Manu_Handler& m) { m.UpGradesBack_Btn(); });
  Open([](Manu_Handler& m) { m.VehicleMoreInfo_Btn(); });
  ExpectClear("more info", {"GarageScreens/MoreInfoScreen"});
  Open([](Manu_Handler& m) { m.VehicleMoreInfoBack_Btn(); });
  Open([](Manu_Handler& m) { m.InspectVehicle_Btn(); });
  ExpectClear("inspection", {"VehicleInspectPanel"});
}

// Every slider's handle stays on its track at both ends of its range, at every size: at the
// lowest value its left edge is on the track's left end, at the highest its right edge on the
// right end. The tyre width's step marks sit under the handle's middle.
TEST_F(MenuSafeAreaTest, SliderHandlesStayOnTheirTracksAtBothEnds) {
  auto check = [&](const char* screenName, const std::vector<std::string>& sliders) {
    for (const Phone& phone : kPhones) {
      screen.size = phone.size;
      screen.insets = phone.insets;
      SCOPED_TRACE(testing::Message() << screenName << " on " << phone.size.x << " x " << phone.size.y << " insets "
                                      << phone.insets.left);
      for (const std::string& name : sliders) {
        GameObject* o = world.Find(name);
        auto* slider = o ? o->GetComponent<Slider>() : nullptr;
        ASSERT_NE(slider, nullptr) << name;
        ASSERT_NE(slider->handleRect.get(), nullptr) << name;
        GameObject* handle = slider->handleRect->gameObject();
        float was = slider->value();
        for (float end : {slider->minValue, slider->maxValue}) {
          slider->SetValueWithoutNotify(end);
          UiRect track, knob;
          LayoutUi(world, glm::vec2(phone.size));  // the handle follows the value in this pass
          for (const UiElement& e : LayoutUi(world, glm::vec2(phone.size))) {
            if (e.object == o) track = e.rect;
            if (e.object == handle) knob = e.rect;
          }
          ASSERT_GT(track.w, 0) << name << " is not laid out";
          EXPECT_GE(knob.x, track.x - 0.5f) << name << " at " << end << ": the handle starts left of the track";
          EXPECT_LE(knob.x + knob.w, track.x + track.w + 0.5f) << name << " at " << end << ": the handle ends right of it";
          float edge = end == slider->minValue ? knob.x - track.x : track.x + track.w - (knob.x + knob.w);
          EXPECT_NEAR(edge, 0, 0.5f) << name << " at " << end << ": the handle does not reach the end";
        }
        slider->SetValueWithoutNotify(was);
      }
    }
  };
  Open([](Manu_Handler& m) { m.Settings_Btn(); });
  GameObject* tilt = world.Find("TiltNeutralZone_Slider");
  ASSERT_NE(tilt, nullptr);
  for (Transform* up = tilt->transform(); up; up = up->parent()) up->gameObject()->SetActive(true);  // shown with tilt steering
  check("settings", {"GeneralVol_Slider", "MusicVol_Sider", "DrivingVol_Slider", "SfxVol_Sider", "TiltNeutralZone_Slider"});
  Open([](Manu_Handler& m) { m.Settings_Back(); });
  Open([](Manu_Handler& m) { m.Garage_Btn(); });
  Open([](Manu_Handler& m) { m.Customization_Btn(); });
  Open([](Manu_Handler& m) { m.TiresCustomization_Btn(); });
  check("tyres", {"TireWidthSlider"});

  auto* width = world.Find("TireWidthSlider")->GetComponent<Slider>();
  for (int step = 0; step <= 3; ++step) {
    SCOPED_TRACE(testing::Message() << "tyre width step " << step);
    width->SetValueWithoutNotify(float(step));
    GameObject* mark = world.Find("TireWidthSelection_" + std::to_string(step));
    ASSERT_NE(mark, nullptr);
    mark->SetActive(true);
    UiRect knob, tick;
    LayoutUi(world, {1280, 720});
    for (const UiElement& e : LayoutUi(world, {1280, 720})) {
      if (e.object == width->handleRect->gameObject()) knob = e.rect;
      if (e.object == mark) tick = e.rect;
    }
    EXPECT_NEAR(tick.center().x, knob.center().x, 0.5f);
  }
}

}  // namespace
}  // namespace tv::test
