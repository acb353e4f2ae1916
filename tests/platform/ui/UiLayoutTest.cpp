#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/SafeAreaFit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"

namespace tv::test {
namespace {

UiRect PixelsOf(World& w, glm::vec2 screen, GameObject* o) {
  for (auto& e : LayoutUi(w, screen))
    if (e.object == o) return e.rect;
  ADD_FAILURE() << "no element for " << o->name();
  return {};
}

// A 1280x720 layout at two window sizes: corner anchors keep their margins in scaled units,
// a stretched panel keeps its margins, a centred box stays centred.
TEST_F(UiFixture, AnchorsAndPivotsScaleWithTheWindow) {
  GameObject* corner = Box("Corner", {1, 0}, {-20, 20}, {200, 80});  // pivot follows the anchor: bottom-right
  GameObject* centre = Box("Centre", {0.5f, 0.5f}, {0, 0}, {300, 100});
  GameObject* panel = t.world.CreateObject("Panel", canvas->transform());
  panel->AddComponent<RectTransform>()->Stretch(10, 20, 30, 40);
  GameObject* inPanel = Box("TopLeftOfPanel", {0, 1}, {5, -5}, {50, 50}, panel);

  struct Case {
    glm::vec2 screen;
    float scale;
  } cases[] = {{{1280, 720}, 1}, {{2560, 1440}, 2}, {{1920, 720}, std::sqrt(1.5f)}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    float s = c.scale, W = c.screen.x, H = c.screen.y;
    UiRect r = PixelsOf(t.world, c.screen, corner);
    EXPECT_NEAR(r.x + r.w, W - 20 * s, 0.01f);
    EXPECT_NEAR(r.y + r.h, H - 20 * s, 0.01f);
    EXPECT_NEAR(r.w, 200 * s, 0.01f);
    EXPECT_NEAR(r.h, 80 * s, 0.01f);
    UiRect m = PixelsOf(t.world, c.screen, centre);
    EXPECT_NEAR(m.center().x, W / 2, 0.01f);
    EXPECT_NEAR(m.center().y, H / 2, 0.01f);
    UiRect p = PixelsOf(t.world, c.screen, panel);
    EXPECT_NEAR(p.x, 10 * s, 0.01f);  // left margin
    EXPECT_NEAR(p.y, 40 * s, 0.01f);  // top margin (screen y runs down)
    EXPECT_NEAR(p.x + p.w, W - 30 * s, 0.01f);
    EXPECT_NEAR(p.y + p.h, H - 20 * s, 0.01f);
    UiRect q = PixelsOf(t.world, c.screen, inPanel);
    EXPECT_NEAR(q.x, p.x + 5 * s, 0.01f);
    EXPECT_NEAR(q.y, p.y + 5 * s, 0.01f);
  }
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor, std::sqrt(1.5f), 1e-5f);
}

TEST_F(UiFixture, OffsetsMoveOneEdgeOnly) {
  GameObject* o = t.world.CreateObject("Safe", canvas->transform());
  auto* r = o->AddComponent<RectTransform>();
  r->Stretch();
  r->SetOffsetMin({0, 75});  // e.g. room for a bottom banner
  UiRect px = PixelsOf(t.world, {1280, 720}, o);
  EXPECT_FLOAT_EQ(px.y, 0);
  EXPECT_FLOAT_EQ(px.h, 720 - 75);
  EXPECT_FLOAT_EQ(r->offsetMax().y, 0);
}

TEST_F(UiFixture, HitTestFindsTheTopmostInteractableWidget) {
  int a = 0, b = 0;
  GameObject* under = Box("Under", {0.5f, 0.5f}, {0, 0}, {400, 200});
  AddButton(under, a);
  GameObject* over = Box("Over", {0.5f, 0.5f}, {100, 0}, {200, 100});  // later sibling: drawn on top
  AddButton(over, b);
  GameObject* iconObj = Box("Icon", {0.5f, 0.5f}, {0, 0}, {40, 40}, over);
  iconObj->AddComponent<Image>();  // an icon inside a button presses the button
  GameObject* label = Box("Label", {0.5f, 0.5f}, {-150, 0}, {80, 40}, under);
  label->AddComponent<Text>()->text = "not a target";

  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2560, 1440)}) {
    SCOPED_TRACE(screen.x);
    float s = screen.x / 1280;
    glm::vec2 c = screen / 2.0f;
    EXPECT_EQ(HitTestUi(t.world, screen, c + glm::vec2(130, 0) * s).object, over);
    EXPECT_EQ(HitTestUi(t.world, screen, c + glm::vec2(100, 0) * s).object, iconObj);
    EXPECT_EQ(HitTestUi(t.world, screen, c + glm::vec2(100, 0) * s).handler, over->GetComponent<Button>());
    EXPECT_EQ(HitTestUi(t.world, screen, c + glm::vec2(-150, 0) * s).handler, under->GetComponent<Button>()) << "text lets the pointer through";
    EXPECT_EQ(HitTestUi(t.world, screen, c + glm::vec2(0, 150) * s).object, nullptr);
  }

  // Not interactable blocks what lies under it; inactive is skipped; a panel image blocks.
  over->GetComponent<Button>()->interactable = false;
  UiHit blocked = HitTestUi(t.world, {1280, 720}, {640 + 130, 360});
  EXPECT_EQ(blocked.object, over);
  EXPECT_EQ(blocked.handler, nullptr);
  over->SetActive(false);
  EXPECT_EQ(HitTestUi(t.world, {1280, 720}, {640 + 130, 360}).handler, under->GetComponent<Button>());
  GameObject* modal = t.world.CreateObject("Modal", canvas->transform());
  modal->AddComponent<RectTransform>()->Stretch();
  modal->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  EXPECT_EQ(HitTestUi(t.world, {1280, 720}, {640, 360}).handler, nullptr);
}

TEST_F(UiFixture, CanvasesHitInSortOrder) {
  int low = 0, high = 0;
  GameObject* top = t.world.CreateObject("TopCanvas");
  top->AddComponent<Canvas>()->sortOrder = 5;
  canvas->GetComponent<Canvas>()->sortOrder = 1;
  AddButton(Box("High", {0.5f, 0.5f}, {0, 0}, {100, 100}, top), high);
  AddButton(Box("Low", {0.5f, 0.5f}, {0, 0}, {100, 100}), low);
  ui.ClickAt({640, 360});
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
}

TEST_F(UiFixture, ScrollListClipsAndScrolls) {
  GameObject* list = Box("List", {0.5f, 0.5f}, {0, 0}, {400, 300});
  auto* scroll = list->AddComponent<ScrollList>();
  scroll->padding = 0;
  scroll->spacing = 0;
  std::vector<int> clicks(10, 0);
  for (int i = 0; i < 10; ++i) {
    GameObject* item = t.world.CreateObject("ItemBtn_" + std::to_string(i), list->transform());
    auto* rt = item->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {0, 100};
    AddButton(item, clicks[i]);
  }
  // The list spans y 210..510 on a 1280x720 screen; item 0 is at the top.
  ui.ClickAt({640, 260});
  EXPECT_EQ(clicks[0], 1);
  ui.ClickAt({640, 560});  // item 3 would be here, but it lies outside the list: clipped
  EXPECT_EQ(clicks[3], 0);
  EXPECT_FLOAT_EQ(scroll->maxScroll(), 700);

  input.QueuePointer({PointerEvent::Kind::Wheel, 0, {640, 300}, -5});  // towards the player: down the list
  t.Frames(1);
  EXPECT_FLOAT_EQ(scroll->scrollPosition(), 300);
  ui.ClickAt({640, 260});
  EXPECT_EQ(clicks[3], 1);
  scroll->ScrollBy(10000);
  EXPECT_FLOAT_EQ(scroll->scrollPosition(), 700) << "clamped to the end";
}

// A row of more items than fit: the ones past the edge are clipped (a click there reaches
// nothing) until a drag, the wheel, a page arrow or ScrollToItem brings them in; a drag that
// starts on an item scrolls instead of clicking it.
struct ScrollRow : UiFixture {
  GameObject* row = nullptr;
  ScrollList* list = nullptr;
  Button* prev = nullptr;
  Button* next = nullptr;
  std::vector<int> clicks = std::vector<int>(10, 0);
  int prevClicks = 0, nextClicks = 0;

  ScrollRow() {
    t.engine.Provide<Screen>(&screen);
    // Screen x 440..840, y 310..410; ten items 100 wide, four in view.
    row = Box("Row", {0.5f, 0.5f}, {0, 0}, {400, 100});
    list = row->AddComponent<ScrollList>();
    list->horizontal = true;
    list->padding = 0;
    list->spacing = 0;
    for (int i = 0; i < 10; ++i) {
      GameObject* item = Box("ItemBtn_" + std::to_string(i), {0, 1}, {0, 0}, {100, 100}, row);
      item->GetComponent<RectTransform>()->pivot = {0, 1};
      AddButton(item, clicks[size_t(i)]);
    }
    prev = AddButton(Box("Prev", {0.5f, 0.5f}, {-250, 0}, {60, 60}), prevClicks);
    next = AddButton(Box("Next", {0.5f, 0.5f}, {250, 0}, {60, 60}), nextClicks);
    prev->onClick.Bind(list, "PageBack");
    next->onClick.Bind(list, "PageForward");
    list->previousButton = prev;
    list->nextButton = next;
  }
  // The item a click at screen x (the row's middle height) reaches, or -1.
  int ClickedAt(float x) {
    std::vector<int> before = clicks;
    ui.ClickAt({x, 360});
    for (int i = 0; i < 10; ++i)
      if (clicks[size_t(i)] != before[size_t(i)]) return i;
    return -1;
  }
};

TEST_F(ScrollRow, ItemsPastTheEdgeAreClippedUntilScrolledIn) {
  EXPECT_EQ(ClickedAt(490), 0);
  EXPECT_EQ(ClickedAt(850), -1) << "item 4 would be here, outside the row";
  EXPECT_FLOAT_EQ(list->maxScroll(), 600);
  EXPECT_FALSE(prev->interactable) << "at the start";
  EXPECT_TRUE(next->interactable);

  struct Step {
    const char* how;
    std::function<void()> scroll;
    float position;
    int itemAtLeft;
  } steps[] = {
      {"wheel", [&] { input.QueuePointer({PointerEvent::Kind::Wheel, 0, {640, 360}, -2}); t.Frames(1); }, 120, 1},
      {"next page", [&] { ui.ClickAt({890, 360}); }, 520, 5},
      {"to the last item", [&] { list->ScrollToItem(9); }, 600, 6},
      {"previous page", [&] { ui.ClickAt({390, 360}); }, 200, 2},
      {"back to the first item", [&] { list->ScrollToItem(0); }, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    s.scroll();
    EXPECT_FLOAT_EQ(list->scrollPosition(), s.position);
    EXPECT_EQ(ClickedAt(445), s.itemAtLeft);
  }
  // The last item is reachable and clickable by position once the row is at its end.
  list->ScrollToItem(9);
  EXPECT_EQ(ClickedAt(835), 9);
  EXPECT_FALSE(next->interactable) << "at the end";
  EXPECT_TRUE(prev->interactable);
  int pressed = nextClicks;
  ui.ClickAt({890, 360});
  EXPECT_EQ(nextClicks, pressed) << "an arrow with nothing left that way does not press";
  EXPECT_FLOAT_EQ(list->scrollPosition(), 600);
}

TEST_F(ScrollRow, ADragThatStartsOnAnItemScrollsAndDoesNotClick) {
  Pointer(PointerEvent::Kind::Down, {700, 360});  // on item 2
  t.Frames(1);
  for (int x = 680; x >= 400; x -= 20) {
    Pointer(PointerEvent::Kind::Move, {float(x), 360});
    t.Frames(1);
  }
  Pointer(PointerEvent::Kind::Up, {400, 360});
  t.Frames(1);
  EXPECT_EQ(clicks, std::vector<int>(10, 0)) << "the drag clicked an item";
  // The row followed the finger from where it went down.
  EXPECT_NEAR(list->scrollPosition(), 300, 0.01f);
  EXPECT_EQ(ClickedAt(835), 6);
  // A tap that wobbles a few pixels still clicks (item 5 is under x 700 now).
  Pointer(PointerEvent::Kind::Down, {700, 360});
  Pointer(PointerEvent::Kind::Move, {706, 362});
  Pointer(PointerEvent::Kind::Up, {706, 362});
  t.Frames(1);
  EXPECT_EQ(clicks[5], 1);
  EXPECT_NEAR(list->scrollPosition(), 300, 0.01f);
}

TEST_F(ScrollRow, AnItemRevealedWhileTheRowIsHiddenShowsWhenItOpens) {
  row->SetActive(false);
  ui.ClickAt({640, 360});  // a layout without the row: nothing to measure yet
  RevealInList(*row->transform()->Find("ItemBtn_8")->gameObject());
  row->SetActive(true);
  EXPECT_EQ(ClickedAt(835), 8) << "the row opens with item 8 at its right edge";
  EXPECT_FLOAT_EQ(list->scrollPosition(), 500);
  // Revealed once: later layouts leave the position to the player.
  list->SetScrollPosition(0);
  EXPECT_EQ(ClickedAt(445), 0);
}

TEST_F(ScrollRow, AnItemOutOfRangeIsNotScrolledTo) {
  list->ScrollToItem(3);
  list->ScrollToItem(10);
  list->ScrollToItem(-1);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0) << "item 3 is in view already; the others do not exist";
  EXPECT_TRUE(t.engine.log().Contains("Row: no item 10 to scroll to (it has 10)"));
}

// Screens built without RectTransforms: a panel fills its parent, widgets take flow cells in
// child order (three columns on a 1280-unit-wide canvas, five on a wider one), captions fill
// their buttons, hidden widgets take no cell, and a click at each cell reaches that widget only.
TEST_F(UiFixture, WidgetsWithoutRectTransformsFlowInsteadOfCoveringEachOther) {
  GameObject* panel = t.world.CreateObject("Panel", canvas->transform());
  panel->AddComponent<Image>()->color = {0, 0, 0, 0.8f};
  GameObject* title = t.world.CreateObject("Title", panel->transform());
  title->AddComponent<Text>()->text = "Settings";
  GameObject* hidden = t.world.CreateObject("HiddenBtn", panel->transform());
  int hiddenClicks = 0;
  AddButton(hidden, hiddenClicks);
  hidden->SetActive(false);
  std::vector<int> clicks(6, 0);
  std::vector<GameObject*> buttons;
  for (int i = 0; i < 6; ++i) {
    GameObject* b = t.world.CreateObject("ItemBtn_" + std::to_string(i), panel->transform());
    b->AddComponent<Image>();
    AddButton(b, clicks[i]);
    t.world.CreateObject("Caption", b->transform())->AddComponent<Text>()->text = "Item";
    buttons.push_back(b);
  }
  // A widget with a RectTransform stays where it says, outside the flow.
  GameObject* placed = Box("PlacedBtn", {1, 0}, {-10, 10}, {100, 40});
  // A panel with its own title text is still a panel: it fills, and its label flows inside it.
  GameObject* sheet = t.world.CreateObject("Sheet", canvas->transform());
  sheet->AddComponent<Image>()->raycastTarget = false;
  sheet->AddComponent<Text>()->text = "Sheet";
  GameObject* note = t.world.CreateObject("Note", sheet->transform());
  note->AddComponent<Text>()->text = "note";

  struct Case {
    glm::vec2 screen;
    int columns;
  } cases[] = {{{1280, 720}, 3}, {{2560, 720}, 5}};
  for (auto c : cases) {
    SCOPED_TRACE(c.screen.x);
    screen.size = glm::ivec2(c.screen);
    float s = canvas->GetComponent<Canvas>()->ScaleFactorFor(c.screen);
    auto layout = LayoutUi(t.world, c.screen);
    auto rectOf = [&](GameObject* o) {
      for (auto& e : layout)
        if (e.object == o) return e.rect;
      ADD_FAILURE() << o->name();
      return UiRect{};
    };
    EXPECT_EQ(rectOf(panel), (UiRect{0, 0, c.screen.x, c.screen.y}));
    EXPECT_EQ(rectOf(buttons[0]->transform()->children()[0]->gameObject()), rectOf(buttons[0]));  // the caption

    // Cells in order: the title first, then the buttons, left to right, top to bottom.
    float gridW = (c.columns * kFlowCell.x + (c.columns - 1) * kFlowSpacing) * s;
    float left = (c.screen.x - gridW) / 2;
    std::vector<GameObject*> flowing{title};
    flowing.insert(flowing.end(), buttons.begin(), buttons.end());
    for (size_t k = 0; k < flowing.size(); ++k) {
      SCOPED_TRACE(flowing[k]->name());
      int col = int(k) % c.columns, row = int(k) / c.columns;
      UiRect r = rectOf(flowing[k]);
      EXPECT_NEAR(r.x, left + col * (kFlowCell.x + kFlowSpacing) * s, 0.01f);
      EXPECT_NEAR(r.y, (kFlowPadding + row * (kFlowCell.y + kFlowSpacing)) * s, 0.01f);
      EXPECT_NEAR(r.w, kFlowCell.x * s, 0.01f);
      for (size_t j = 0; j < k; ++j) EXPECT_EQ(r.Intersect(rectOf(flowing[j])).w * r.Intersect(rectOf(flowing[j])).h, 0);
    }
    for (int i = 0; i < 6; ++i) {
      std::vector<int> before = clicks;
      UiHit hit = ui.ClickAt(rectOf(buttons[i]).center());
      EXPECT_EQ(hit.handler, buttons[i]->GetComponent<Button>()) << i;
      before[i] += 1;
      EXPECT_EQ(clicks, before) << "a click at cell " << i << " pressed that button only";
    }
    EXPECT_EQ(rectOf(sheet), (UiRect{0, 0, c.screen.x, c.screen.y}));
    EXPECT_NEAR(rectOf(note).y, kFlowPadding * s, 0.01f);  // the first cell of the sheet's own flow
    EXPECT_NEAR(rectOf(note).w, kFlowCell.x * s, 0.01f);
    UiRect p = rectOf(placed);
    EXPECT_NEAR(p.x + p.w, c.screen.x - 10 * s, 0.01f);
  }
  EXPECT_EQ(hiddenClicks, 0);
}

// A group fitted to the safe area: what it holds in the top-right corner and at the bottom centre
// keeps its distance from the insets rather than from the screen's edges (pixels, y down).
TEST_F(UiFixture, ASafeAreaGroupMovesItsContentsInFromTheInsets) {
  t.engine.Provide<Screen>(&screen);
  GameObject* group = t.world.CreateObject("Hud", canvas->transform());
  group->AddComponent<RectTransform>()->Stretch(0, 0, 0, 0);
  group->AddComponent<SafeAreaFit>();
  GameObject* corner = Box("Pause", {1, 1}, {-20, -20}, {80, 80}, group);
  GameObject* bottom = Box("Meter", {0.5f, 0}, {0, 10}, {520, 120}, group);
  struct Case {
    glm::ivec2 size;
    SafeInsets insets;
  } cases[] = {{{1280, 720}, {}}, {{2400, 1080}, {110, 0, 90, 60}}, {{1280, 720}, {}}};  // and back
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " inset " << c.insets.left);
    screen.size = c.size;
    screen.insets = c.insets;
    glm::vec2 px(c.size);
    LayoutUi(t.world, px);  // the renderer's pass, which gives the canvas its scale for this screen
    t.Frames(1);
    float s = canvas->GetComponent<Canvas>()->scaleFactor;
    UiRect p = PixelsOf(t.world, px, corner);
    EXPECT_NEAR(p.x + p.w, px.x - c.insets.right - 20 * s, 0.5f);
    EXPECT_NEAR(p.y, c.insets.top + 20 * s, 0.5f);
    UiRect m = PixelsOf(t.world, px, bottom);
    EXPECT_NEAR(m.y + m.h, px.y - c.insets.bottom - 10 * s, 0.5f);
    EXPECT_NEAR(m.center().x, (c.insets.left + px.x - c.insets.right) / 2, 0.5f);
  }
}

// The group is stretched again only on a frame where the screen, its insets or the parent's size
// changed, and that frame already shows the new fit (the canvas's scale is not a frame late).
TEST_F(UiFixture, ASafeAreaGroupIsFittedOnlyWhenWhatItFitsChanges) {
  t.engine.Provide<Screen>(&screen);
  GameObject* frame = t.world.CreateObject("Frame", canvas->transform());
  auto* frameRect = frame->AddComponent<RectTransform>();
  frameRect->Stretch(0, 0, 0, 0);
  GameObject* group = t.world.CreateObject("Hud", frame->transform());
  group->AddComponent<RectTransform>()->Stretch(0, 0, 0, 0);
  auto* fit = group->AddComponent<SafeAreaFit>();
  GameObject* corner = Box("Pause", {1, 1}, {-20, -20}, {80, 80}, group);
  // A frame as the game runs it: the components, then the renderer's layout pass.
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      t.Frames(1);
      LayoutUi(t.world, glm::vec2(screen.size));
    }
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool fits;
  } steps[] = {
      {"first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"insets", [&] { screen.insets = {110, 0, 110, 60}; }, true},
      {"screen size", [&] { screen.size = {2400, 1080}; }, true},
      {"nothing changed on the phone", [] {}, false},
      {"the parent's size", [&] { frameRect->Stretch(0, 0, 0, 100); }, true},
      {"back to a desktop", [&] { frameRect->Stretch(0, 0, 0, 0), screen.size = {1280, 720}, screen.insets = {}; }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    int before = fit->layouts();
    s.change();
    run(3);  // a parent's new size is known after the layout pass that gave it
    int after = fit->layouts();
    EXPECT_EQ(after > before, s.fits) << before << " -> " << after;
    run(30);
    EXPECT_EQ(fit->layouts(), after) << "frames without a change fitted it again";
    glm::vec2 px(screen.size);
    float k = canvas->GetComponent<Canvas>()->ScaleFactorFor(px);
    UiRect p = PixelsOf(t.world, px, corner);
    EXPECT_NEAR(p.x + p.w, px.x - screen.insets.right - 20 * k, 0.5f);
  }
  // A resize is fitted on the frame it happens, before any layout pass has seen the new size.
  screen.size = {2400, 1080};
  screen.insets = {110, 0, 110, 60};
  t.Frames(1);
  UiRect p = PixelsOf(t.world, {2400, 1080}, corner);
  float k = canvas->GetComponent<Canvas>()->ScaleFactorFor({2400, 1080});
  EXPECT_NEAR(p.x + p.w, 2400 - 110 - 20 * k, 0.5f);
  EXPECT_NEAR(p.y, 20 * k, 0.5f);
}

// Insets from the edges (as `--safe-area L,T,R,B` gives them) to the safe rectangle, pixels from
// the bottom-left; insets that would leave nothing shrink in proportion, a pixel of each axis kept.
TEST(SafeInsets, GiveTheRectangleClearOfEachEdge) {
  struct Case {
    SafeInsets insets;
    glm::ivec2 size;
    UiRect safe;
  } cases[] = {
      {{}, {1280, 720}, {0, 0, 1280, 720}},
      {{200, 0, 0, 100}, {1280, 720}, {200, 100, 1080, 620}},
      {{88, 30, 44, 21}, {2400, 1080}, {88, 21, 2268, 1029}},
      {{-5, -5, 10, 0}, {100, 50}, {0, 0, 90, 50}},           // negative insets count as none
      {{300, 0, 100, 0}, {201, 40}, {150, 0, 1, 40}},          // too wide: shrunk 3:1, a pixel left
  };
  for (const auto& c : cases) {
    UiRect r = c.insets.Apply(c.size);
    EXPECT_EQ(r, c.safe) << c.insets.left << "," << c.insets.top << "," << c.insets.right << "," << c.insets.bottom
                         << " -> " << r.x << " " << r.y << " " << r.w << " " << r.h;
  }
  FixedScreen screen;
  screen.insets = {200, 0, 0, 100};
  EXPECT_EQ(screen.SafeArea(), (UiRect{200, 100, 1080, 620}));
}

}  // namespace
}  // namespace tv::test
