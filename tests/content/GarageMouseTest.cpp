// The real garage driven by the mouse, by position: every click lands on the widget drawn there,
// and the car on show changes as items are picked.
#include <gtest/gtest.h>

#include "game/data/Keys.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/garage/UltimateGarageCam.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/BootToMenu.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

// Boots the game to its main menu, then works the garage through pointer input and reads the
// store, the world and the body materials to see what each click did. The fixture owns the input,
// a fixed-size screen and the UI system, and registers them with the engine before the boot.
// Clicks go by widget name: the UI is laid out afresh, the centre of the widget is clicked, and
// the widget's own handler must be the one reached. The steps of a test depend on each other,
// since money spent and panels opened carry over to the next click.
struct GarageMouseTest : ::testing::Test, GameFixture {
  Input input;
  FixedScreen screen;
  UiSystem ui{t.engine, input, screen};
  AssetFolder assets{TV_TEST_ASSETS};
  DataFolder folder{dir.path};

  GarageMouseTest() {
    // Written before the boot below, so the menu comes up with these flags already set and no
    // first-run panel lies over the buttons to be clicked.
    for (const char* key : {"policy", "StartPanel", "FirstTime"}) store->SetInt(key, 1);  // first-run panels seen
    t.engine.Provide<AssetFolder>(&assets);
    t.engine.Provide<DataFolder>(&folder);
    t.engine.Provide<Input>(&input);
    t.engine.AddSystem(&input);
    t.engine.AddSystem(&ui);
    EXPECT_TRUE(BootToMenu(t)) << "the main menu did not load";
  }

  const UiElement* Drawn(GameObject* o) {
    // Static so that the returned pointer outlives the call. The next call replaces the whole
    // layout, so use one element before asking for another.
    static std::vector<UiElement> layout;
    layout = LayoutUi(world, glm::vec2(screen.size));
    for (const UiElement& e : layout)
      if (e.object == o) return &e;
    return nullptr;
  }
  // Clicks the middle of the object as drawn; fails when the click reaches something else.
  ::testing::AssertionResult Click(const std::string& name) {
    GameObject* o = world.Find(name);
    if (!o || !o->activeInHierarchy()) return ::testing::AssertionFailure() << name << " is not shown";
    const UiElement* e = Drawn(o);
    if (!e) return ::testing::AssertionFailure() << name << " is not laid out";
    UiHit hit = ui.ClickAt({e->rect.x + e->rect.w / 2, e->rect.y + e->rect.h / 2});
    // Two frames run before the hit is judged, so a caller can read the store and the panels
    // straight after a successful click.
    t.Frames(2);
    // Handlers are compared, not objects: a hit on another object still counts if it leads to the
    // same handler.
    if (!hit.object || hit.handler != UiHandlerOn(o))
      return ::testing::AssertionFailure() << "the click on " << name << " reached " << (hit.object ? hit.object->name() : "nothing");
    return ::testing::AssertionSuccess();
  }
  bool Shown(const std::string& name) {
    GameObject* o = world.Find(name);
    return o && o->activeInHierarchy();
  }
  // Gives the container's own material, not a copy, so a repaint shows here at once. The
  // container's instance must exist, which holds once the menu has loaded.
  Material& Body(int car) { return *Vehicles_Data_Container::instance->vehicle[car].BodyMaterial; }
};

TEST_F(GarageMouseTest, BuyACarPaintItAndFitRimsByMouse) {
  ASSERT_EQ(t.engine.scenes().activeSceneName(), "MainMenu");
  // Exactly enough for what follows: the car takes all 120 diamonds, the paint 1000 of the cash
  // (1250 to 250) and the rims the last 250.
  store->SetInt("TotalDiamond", 120);
  store->SetInt("TotalCash", 1250);
  ASSERT_TRUE(Click("Garage_Btn"));
  t.Seconds(0.5);  // the fade over the garage
  ASSERT_TRUE(Click("CarBtn_1"));
  t.Seconds(0.5);
  EXPECT_TRUE(Shown("Car_Sedan_Corsair"));
  ASSERT_TRUE(Click("buyBtn"));
  EXPECT_EQ(store->GetInt("PlayerVehicleID"), 1);
  EXPECT_EQ(store->GetInt("TotalDiamond"), 0);
  ASSERT_TRUE(Click("InspectVehicleBack_Btn"));
  t.Seconds(0.5);
  ASSERT_TRUE(Click("Customization_Btn"));
  ASSERT_TRUE(Click("PaintCustomization_Btn"));
  ASSERT_TRUE(Click("PaintBtn_5"));
  // Checked before the save is clicked, so picking the swatch alone must repaint the car.
  EXPECT_EQ(Body(1).color, glm::vec4(0xC8 / 255.0f, 0x1E / 255.0f, 0x1E / 255.0f, 1));  // red on show at once
  ASSERT_TRUE(Click("SaveColorData_Btn"));
  EXPECT_EQ(store->GetInt("TotalCash"), 250);
  EXPECT_FALSE(Shown("SaveColorData_Btn"));
  ASSERT_TRUE(Click("PaintCustomizationBack_Btn"));
  t.Seconds(0.5);
  ASSERT_TRUE(Click("RimsCustomization_Btn"));
  ASSERT_TRUE(Click("RimBtn_1"));
  ASSERT_TRUE(Click("SaveRimsData_Btn"));
  EXPECT_EQ(store->GetInt("TotalCash"), 0);
  ASSERT_TRUE(Click("RimsCustomizationBack_Btn"));
  t.Seconds(0.5);
  ASSERT_TRUE(Click("TiresCustomization_Btn"));
  // The width slider follows a drag to its right end: the widest step, priced at once.
  GameObject* slider = world.Find("TireWidthSlider");
  const UiElement* e = Drawn(slider);
  ASSERT_NE(e, nullptr);
  // The press lands 2 pixels inside the left edge and the drag ends 40 beyond the right one, so
  // the value has to stop at the last step, 3. Each event gets its own frame. The element stays
  // valid throughout because Drawn is not called again.
  input.QueuePointer({PointerEvent::Kind::Down, 0, {e->rect.x + 2, e->rect.y + e->rect.h / 2}});
  t.Frames(1);
  input.QueuePointer({PointerEvent::Kind::Move, 0, {e->rect.x + e->rect.w + 40, e->rect.y + e->rect.h / 2}});
  t.Frames(1);
  input.QueuePointer({PointerEvent::Kind::Up, 0, {e->rect.x + e->rect.w + 40, e->rect.y + e->rect.h / 2}});
  t.Frames(2);
  EXPECT_EQ(slider->GetComponent<Slider>()->value(), 3);
  EXPECT_TRUE(Shown("SaveTiresData_Btn"));
  EXPECT_TRUE(Shown("TireWidthSelection_3"));
}

TEST_F(GarageMouseTest, DraggingOverTheShowroomTurnsTheCamera) {
  ASSERT_TRUE(Click("Garage_Btn"));
  t.Seconds(0.5);
  auto* cam = UltimateGarageCam::instance.get();
  ASSERT_NE(cam, nullptr);
  // Cleared, and given ten frames, before the yaw is read, so that the change measured below comes
  // from the drag.
  cam->isAuomated = false;
  t.Frames(10);
  float yaw = cam->rotationYAxis;
  input.QueuePointer({PointerEvent::Kind::Down, 0, {640, 250}});
  t.Frames(1);
  // Ten moves of 12 pixels, one a frame, take the pointer from 640 to 520, where it is released: a
  // steady drag, not one jump.
  for (int i = 1; i <= 10; ++i) {
    input.QueuePointer({PointerEvent::Kind::Move, 0, {640 - 12.0f * i, 250}});
    t.Frames(1);
  }
  input.QueuePointer({PointerEvent::Kind::Up, 0, {520, 250}});
  t.Frames(30);
  EXPECT_LT(cam->rotationYAxis, yaw);  // dragged left
  EXPECT_FALSE(cam->ClockwiseRotation);
}

}  // namespace
}  // namespace tv::test
