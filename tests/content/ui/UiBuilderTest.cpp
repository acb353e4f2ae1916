// Widgets made by the UI builder land where their places say at any window size and answer the
// pointer there: buttons (caption included), toggles by their caption, sliders whose fill and
// handle follow the value, input fields that take focus.
#include <gtest/gtest.h>

#include "content/UiBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace tv::test {
namespace {

using content::Place;
using content::UiBuilder;

UiRect PixelsOf(World& w, glm::vec2 screen, GameObject* o) {
  for (auto& e : LayoutUi(w, screen))
    if (e.object == o) return e.rect;
  ADD_FAILURE() << "no element for " << o->name();
  return {};
}

struct UiBuilderTest : UiFixture {
  UiBuilder make{t.world};
  GameObject* root = make.MakeCanvas("MenuCanvas", 1);
  GameObject* panel = make.MakePanel("Panel", root);
};

TEST_F(UiBuilderTest, CanvasUsesTheReferenceResolutionAndPanelsFillIt) {
  auto* c = root->GetComponent<Canvas>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->referenceResolution, glm::vec2(1280, 720));
  EXPECT_EQ(c->sortOrder, 1);
  UiRect r = PixelsOf(t.world, {1280, 720}, panel);
  EXPECT_EQ(r, (UiRect{0, 0, 1280, 720}));
  // A panel's background stops clicks reaching what is under it.
  EXPECT_EQ(HitTestUi(t.world, {1280, 720}, {640, 360}).object, panel);
  EXPECT_EQ(HitTestUi(t.world, {1280, 720}, {640, 360}).handler, nullptr);
}

TEST_F(UiBuilderTest, WidgetsAnswerThePointerWhereTheyAreDrawn) {
  int clicks = 0;
  Button* play = make.MakeButton("PlayBtn", panel, Place::At({0.5f, 0}, {0, 100}, {400, 120}, {0.5f, 0}), "PLAY");
  play->onClick.AddListener([&] { ++clicks; });
  GameObject* caption = t.world.Find("MenuCanvas/Panel/PlayBtn/Label");
  ASSERT_TRUE(caption);
  Toggle* sound = make.MakeToggle("SoundToggle", panel, Place::At({0, 1}, {40, -40}, {500, 60}), "Sound");
  Slider* volume = make.MakeSlider("VolumeSlider", panel, Place::Centre({1000, 40}));
  InputField* field = make.MakeInputField("NameField", panel, Place::At({1, 1}, {-40, -40}, {600, 80}), "Your name");

  for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(2560, 1440)}) {
    SCOPED_TRACE(size.x);
    screen.size = glm::ivec2(size);
    float s = size.y / 720;  // 16:9 windows: the scale is the height ratio
    // Bottom edge 100 units up, centred.
    UiRect b = PixelsOf(t.world, size, play->gameObject());
    EXPECT_NEAR(b.w, 400 * s, 0.01f);
    EXPECT_NEAR(b.y + b.h, size.y - 100 * s, 0.01f);
    EXPECT_NEAR(b.center().x, size.x / 2, 0.01f);
    int before = clicks;
    EXPECT_EQ(ui.ClickAt(b.center()).handler, play);  // on the caption, which sits over the middle
    EXPECT_EQ(clicks, before + 1);

    // The toggle flips from a click on its caption, right of the box.
    UiRect tg = PixelsOf(t.world, size, sound->gameObject());
    EXPECT_NEAR(tg.x, 40 * s, 0.01f);
    EXPECT_NEAR(tg.y, 40 * s, 0.01f);
    bool was = sound->isOn();
    ui.ClickAt({tg.x + tg.w - 10 * s, tg.center().y});
    EXPECT_NE(sound->isOn(), was);

    // A press at three quarters of the slider puts the handle's middle there (the middle runs
    // from half the handle in from one end to half in from the other); the fill follows.
    UiRect sl = PixelsOf(t.world, size, volume->gameObject());
    float hw = PixelsOf(t.world, size, volume->handleRect->gameObject()).w;
    ui.ClickAt({sl.x + sl.w * 0.75f, sl.center().y});
    EXPECT_NEAR(volume->value(), (sl.w * 0.75f - hw / 2) / (sl.w - hw), 0.01f);
    UiRect handle = PixelsOf(t.world, size, volume->handleRect->gameObject());
    EXPECT_NEAR(handle.center().x, sl.x + sl.w * 0.75f, 0.5f);
    EXPECT_NEAR(volume->fillImage->fillAmount, volume->value(), 0.01f);
    EXPECT_EQ(volume->fillImage->type, Image::Type::Filled);

    // The input field, top-right, takes focus from a click.
    UiRect f = PixelsOf(t.world, size, field->gameObject());
    EXPECT_NEAR(f.x + f.w, size.x - 40 * s, 0.01f);
    ui.ClickAt(f.center());
    EXPECT_TRUE(field->isFocused());
    field->EndEdit();
  }
}

}  // namespace
}  // namespace tv::test
