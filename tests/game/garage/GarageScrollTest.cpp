// The garage's item rows with more items than fit: the ones past the row's edge are hidden until
// the row is paged (or dragged) along, and then a click by position reaches them.
#include <gtest/gtest.h>

#include "GarageSceneFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace tv::test {
namespace {

struct GarageScroll : GarageScene {
  FixedScreen screen;
  std::unique_ptr<UiSystem> ui;

  content::GarageContent Content() const override {
    content::GarageContent g = SmallGarageContent();
    g.tyres.clear();
    for (int i = 0; i < 20; ++i) g.tyres.push_back({"tread_0", "tread_0_n", 10 * i});
    return g;
  }
  void SetUp() override {
    GarageScene::SetUp();
    engine.Provide<Screen>(&screen);
    ui = std::make_unique<UiSystem>(engine, *engine.Get<Input>(), screen);
  }
  // What a click at the middle of the object as drawn reaches.
  GameObject* ClickOn(const std::string& name) {
    for (const UiElement& e : LayoutUi(world, glm::vec2(screen.size)))
      if (e.object->name() == name) {
        UiHit hit = ui->ClickAt({e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2});
        Frames(1);
        return hit.handler ? hit.handler->gameObject() : nullptr;
      }
    ADD_FAILURE() << name << " is not laid out";
    return nullptr;
  }
};

TEST_F(GarageScroll, ATyrePastTheRowsEdgeIsPagedInAndClicked) {
  OpenScreenOf(*Obj("TireBtn_0"));
  Seconds(1);  // the fade over the screen change
  ASSERT_TRUE(Obj("TireBtn_17")->activeInHierarchy());
  EXPECT_NE(ClickOn("TireBtn_17"), Obj("TireBtn_17")) << "clipped: past the row's edge";
  EXPECT_FALSE(Obj("TireTick_17")->activeSelf());
  auto* row = Obj("TireGrid")->transform()->Find("Items")->gameObject()->GetComponent<ScrollList>();
  ASSERT_NE(row, nullptr);
  int pages = 0;
  while (ClickOn("TireBtn_17") != Obj("TireBtn_17") && pages < 10) {
    ASSERT_EQ(ClickOn("TireGrid_Next"), Obj("TireGrid_Next")) << "page " << pages;
    ++pages;
  }
  EXPECT_GT(pages, 0);
  EXPECT_LT(pages, 10) << "tyre 17 never came into view";
  EXPECT_TRUE(Obj("TireTick_17")->activeSelf()) << "the click chose tyre 17";
  EXPECT_GT(row->scrollPosition(), 0);
  // At the end of the row the next-page arrow gives way; the previous one leads back.
  while (row->scrollPosition() < row->maxScroll() && pages++ < 20) ClickOn("TireGrid_Next");
  EXPECT_FALSE(Obj("TireGrid_Next")->GetComponent<Button>()->interactable);
  EXPECT_EQ(ClickOn("TireGrid_Prev"), Obj("TireGrid_Prev"));
  EXPECT_LT(row->scrollPosition(), row->maxScroll());
  // The ticked tyre is brought into view: the row opens on the current choice.
  row->SetScrollPosition(0);
  garage->ApplyTiresTickImage(17);
  EXPECT_EQ(ClickOn("TireBtn_17"), Obj("TireBtn_17"));
}

}  // namespace
}  // namespace tv::test
