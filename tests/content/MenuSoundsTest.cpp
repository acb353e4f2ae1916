// The real main menu's sounds: the music on the music volume (moved by the settings slider), the
// back click of the customisation screens and the closing sound of the settings and exit panels.
#include <gtest/gtest.h>

#include <cmath>

#include "game/garage/Garage_Customization.h"
#include "game/shell/Music_Handler.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "support/AudioProbe.h"
#include "support/BootToMenu.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

// Boots the real menu once per test with a sound probe attached. The probe is a member, so it is
// built on the engine before the constructor body loads the menu. Tests drive the menu through
// Press and Slide, then judge what the probe mixes.
struct MenuSounds : ::testing::Test, GameFixture {
  Input input;
  AssetFolder assets{TV_TEST_ASSETS};
  AudioProbe sound{t.engine};

  MenuSounds() {
    store->SetInt("policy", 1);  // past the first-run panels
    store->SetInt("StartPanel", 1);
    store->SetInt("FirstTime", 1);
    t.engine.Provide<AssetFolder>(&assets);
    t.engine.Provide<Input>(&input);
    t.engine.AddSystem(&input);
    EXPECT_TRUE(BootToMenu(t)) << "the main menu did not load";
  }
  // EXPECT_NE records a missing object but does not stop the test: gtest's ASSERT macros return
  // void and cannot be used in a function that returns a value. A null can therefore reach the
  // caller.
  GameObject* Obj(const std::string& name) {
    GameObject* o = world.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  ::testing::AssertionResult Press(const std::string& name) {
    // Calls the button directly instead of clicking a screen position, so a covering widget goes
    // unnoticed here. An object under a hidden parent is refused, so tests must open screens in
    // the order a player would. The name must belong to an object with a Button.
    GameObject* o = world.Find(name);
    if (!o || !o->activeInHierarchy()) return ::testing::AssertionFailure() << name << " is not shown";
    if (!o->GetComponent<Button>()->Press()) return ::testing::AssertionFailure() << name << " cannot be pressed";
    return ::testing::AssertionSuccess();
  }
  void Slide(const std::string& name, float v) { Obj(name)->GetComponent<Slider>()->SetValue(v); }
};

// The theme is drawn from the game's seeded generator: a run with --seed plays the same ones.
TEST_F(MenuSounds, TheThemesRepeatUnderTheSameSeed) {
  auto* music = world.FindObjectOfType<Music_Handler>();
  ASSERT_NE(music, nullptr);
  // With a single clip every draw would be the same and the comparison below would prove nothing.
  ASSERT_GE(music->Music_Clips.size(), 2u);
  // Reseeds on each call, so both runs start from the same generator state. The second run begins
  // with the first run's last clip still set, and must give the same order even so.
  auto draw = [&] {
    GameRandom::Seed(11);
    std::vector<std::string> order;
    for (int i = 0; i < 12; ++i) {
      music->PlayMusic();
      order.push_back(music->Music->clip ? music->Music->clip->name : "none");
    }
    return order;
  };
  const std::vector<std::string> first = draw();
  EXPECT_EQ(draw(), first);
}

TEST_F(MenuSounds, MusicPlaysOnTheMusicVolumeOnly) {
  ASSERT_EQ(t.engine.scenes().activeSceneName(), "MainMenu");
  auto* music = world.FindObjectOfType<Music_Handler>();
  ASSERT_NE(music, nullptr);
  AudioSource* source = music->Music.get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->output, AudioGroup::Music);
  EXPECT_NE(std::find(music->Music_Clips.begin(), music->Music_Clips.end(), source->clip), music->Music_Clips.end());

  // The volume sliders reach the mixer once the settings panel has started.
  ASSERT_TRUE(Press("Settings_Btn"));
  t.Frames(2);
  // With the driving and effects volumes at zero, the samples compared below are the music's.
  Slide("GeneralVol_Slider", 1);
  Slide("DrivingVol_Slider", 0);
  Slide("SfxVol_Sider", 0);
  sound.Drain();
  // The same stretch of music each time: from the top of the clip.
  auto listen = [&] {
    source->Play();
    return sound.Mix(4096);
  };
  Slide("MusicVol_Sider", 1);
  std::vector<float> full = listen();
  float peak = 0;
  for (float v : full) peak = std::max(peak, std::abs(v));
  // Guards the checks that follow: if this stretch were silent, half of it would also be silent
  // and the scaling test would pass on zeros.
  EXPECT_GT(peak, 0.01f);

  Slide("MusicVol_Sider", 0.5f);
  std::vector<float> half = listen();
  // The slider scales amplitude linearly: a sample of 0.2 at full volume must come out as 0.1.
  // Every 97th sample is compared, and the first mismatch ends the test.
  for (size_t i = 0; i < full.size(); i += 97) ASSERT_NEAR(half[i], full[i] * 0.5f, 1e-5f) << i;

  Slide("SfxVol_Sider", 1);  // the effects volume leaves the music alone
  EXPECT_EQ(listen(), half);

  Slide("MusicVol_Sider", 0);
  std::vector<float> none = listen();
  // Highest and lowest both zero means every sample is zero; the maximum alone would miss negative
  // samples.
  EXPECT_EQ(*std::max_element(none.begin(), none.end()), 0);
  EXPECT_EQ(*std::min_element(none.begin(), none.end()), 0);
}

TEST_F(MenuSounds, CustomisationBackButtonsPlayTheBackClick) {
  Garage_Customization* garage = Garage_Customization::instance.get();
  ASSERT_NE(garage, nullptr);
  sound.mixer().SetFloat("MusicVol", AudioMixer::kFloorDb);  // the music would cover the click
  ASSERT_TRUE(Press("Garage_Btn"));
  ASSERT_TRUE(Press("Customization_Btn"));
  const std::pair<const char*, const char*> screens[] = {
      {"PaintCustomization_Btn", "PaintCustomizationBack_Btn"}, {"VinylsCustomization_Btn", "VinylsCustomizationBack_Btn"},
      {"TiresCustomization_Btn", "TiresCustomizationBack_Btn"}, {"RimsCustomization_Btn", "RimsCustomizationBack_Btn"},
      {"Spoiler_Btn", "SpoilerCustomizationBack_Btn"},           {"SmokeCustomization_Btn", "SmokeCustomizationBack_Btn"},
  };
  for (auto [open, back] : screens) {
    SCOPED_TRACE(back);
    ASSERT_TRUE(Press(open));
    t.Frames(30);
    sound.Drain();
    ASSERT_TRUE(Press(back));
    // The test runs no frame between the press and this check, so the press itself has to start
    // the click.
    EXPECT_TRUE(sound.Hears(*garage->BtnClick_ASouce, garage->BtnClickBack_Clip));
    // Time for the customisation screen to come back, since the next pass presses another button
    // on it.
    t.Frames(30);
  }
}

TEST_F(MenuSounds, ClosingTheSettingsOrExitPanelPlaysItsClosingSound) {
  const std::pair<const char*, const char*> panels[] = {{"Settings_Btn", "Settings_Back"}, {"Exit_Btn", "Exit_No"}};
  for (auto [open, close] : panels) {
    SCOPED_TRACE(close);
    ASSERT_TRUE(Press(open));
    t.Frames(60);
    sound.mixer().SetFloat("MusicVol", AudioMixer::kFloorDb);  // the settings re-apply the stored volumes
    sound.Drain();
    ASSERT_TRUE(Press(close));
    t.Frames(1);
    // The std::string makes this compare characters; two plain literals would compare addresses.
    GameObject* panel = Obj(open == std::string("Settings_Btn") ? "Settings_Panel" : "Exit_Panel");
    AudioSource* source = panel->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->output, AudioGroup::Effects);
    // Loaded from the assets instead of read from the panel, so a panel wired to another sound
    // fails.
    std::shared_ptr<AudioClip> closing = LoadClipAsset(TV_ASSETS_DIR, "sounds/panel_close.wav", nullptr, "");
    EXPECT_NEAR(closing->length(), 0.08f, 0.001f);
    EXPECT_TRUE(sound.Hears(*source, closing));
    t.Frames(60);
    // Checks the panel's own flag, so a hidden parent would not count as closing it.
    EXPECT_FALSE(panel->activeSelf());
  }
}

}  // namespace
}  // namespace tv::test
