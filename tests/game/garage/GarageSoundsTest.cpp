// The garage's interface sounds as the game builds them: which clip each action plays, that they
// all go through the effects volume, and that the generated clips are fit to play.
#include <cmath>
#include <functional>

#include <fstream>

#include "GarageSceneFixture.h"
#include "game/data/VehicleDataManager.h"

namespace tv::test {
namespace {

using Sounds = GarageScene;

TEST_F(Sounds, EveryPickerPlaysTheItemClickAlone) {
  const std::pair<const char*, std::function<void()>> picks[] = {
      {"paint", [&] { Click("PaintBtn_5"); }},       {"vinyl", [&] { Click("VinylBtn_1"); }},
      {"rim", [&] { Click("RimBtn_2"); }},           {"rim colour", [&] { Click("RimColorBtn_3"); }},
      {"tyre", [&] { Click("TireBtn_1"); }},         {"width", [&] { Slide("TireWidthSlider", 2); }},
      {"spoiler", [&] { Click("SpoilerBtn_1"); }},   {"skooper", [&] { Click("SkooperBtn_0"); }},
  };
  ASSERT_EQ(garage->BtnClick_Clip->name, "click");
  for (auto& [what, pick] : picks) {
    SCOPED_TRACE(what);
    sound.Drain();
    pick();
    EXPECT_TRUE(sound.Hears(*garage->BtnClick_ASouce, garage->BtnClick_Clip));
  }
  sound.Drain();
  garage->PlayBackClick();
  EXPECT_EQ(garage->BtnClickBack_Clip->name, "click_back");
  EXPECT_TRUE(sound.Hears(*garage->BtnClick_ASouce, garage->BtnClickBack_Clip));
}

// Each sound at half the effects volume comes out at half its level whatever the music and
// driving volumes are, and not at all with the effects volume down.
TEST_F(Sounds, InterfaceSoundsPlayThroughTheEffectsVolume) {
  ASSERT_TRUE(Click("PaintBtn_5"));  // a commit to refuse
  SetKey(keys::TotalCash, 0);
  SetKey(keys::TotalDiamond, 0);
  upgrades->ApplyOnScreenEnableSettings();
  struct Case {
    const char* what;
    std::function<void()> act;
    AudioSource* source;
    std::shared_ptr<AudioClip> clip;
  } cases[] = {
      {"item click", [&] { garage->PlayClick(); }, garage->BtnClick_ASouce.get(), garage->BtnClick_Clip},
      {"back click", [&] { garage->PlayBackClick(); }, garage->BtnClick_ASouce.get(), garage->BtnClickBack_Clip},
      {"refusal", [&] { Click("SaveColorData_Btn"); }, garage->NotEnoughCashAudio.get(), garage->NotEnoughCashAudio->clip},
      {"record save", [&] { VehicleDataManager::instance->SaveVehicleData(); }, garage->SaveDataAudio.get(), garage->SaveDataAudio->clip},
      {"upgrade", [&] { upgrades->UpdateUIAfterUpgradeSuccess(); }, upgrades->UpgradeSuccessAudio.get(), upgrades->UpgradeSuccessAudio->clip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.source && c.clip);
    EXPECT_EQ(c.source->output, AudioGroup::Effects);
    ASSERT_TRUE(sound.mixer().SetFloat("SfxVol", 20 * std::log10(0.5f)));
    ASSERT_TRUE(sound.mixer().SetFloat("MusicVol", AudioMixer::kFloorDb));
    ASSERT_TRUE(sound.mixer().SetFloat("DrivingVol", AudioMixer::kFloorDb));
    sound.Drain();
    c.act();
    if (std::string(c.what) == "upgrade") {  // saves the record too: its sound comes with it
      AudioSource& save = *garage->SaveDataAudio;
      EXPECT_TRUE(sound.Hears({{c.clip, c.source->volume * 0.5f}, {save.clip, save.volume * 0.5f}}));
    } else {
      EXPECT_TRUE(sound.Hears(*c.source, c.clip, 0.5f));
    }
    ASSERT_TRUE(sound.mixer().SetFloat("SfxVol", AudioMixer::kFloorDb));
    ASSERT_TRUE(sound.mixer().SetFloat("MusicVol", 0));
    ASSERT_TRUE(sound.mixer().SetFloat("DrivingVol", 0));
    sound.Drain();
    c.act();
    EXPECT_EQ(sound.Peak(44100), 0);
  }
}

// The committed sound files: read once and shared, short, soft (no clipping), and starting and
// ending at rest so that nothing clicks at the edges.
TEST(GarageSoundClips, AreShortSoftAndStartAndEndAtRest) {
  const std::filesystem::path root = TV_ASSETS_DIR;
  auto clip = [&](const std::string& name) { return LoadClipAsset(root, "sounds/" + name + ".wav", nullptr, ""); };
  for (const char* name : {"click", "click_back", "not_enough_cash", "save", "upgrade", "door_open", "door_close"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<AudioClip> a = clip(name);
    const AudioClip& c = *a;
    EXPECT_EQ(c.name, name);
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_GT(c.length(), 0.02f);
    EXPECT_LT(c.length(), 1.0f);
    EXPECT_EQ(a, clip(name)) << "read once, shared";
    float peak = 0;
    for (float v : c.samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.5f);
    EXPECT_LT(std::abs(c.samples.front()), 0.02f);
    EXPECT_LT(std::abs(c.samples.back()), 0.02f);
  }
  // The refusal is low, the chime rises: compare where their energy sits by zero crossings.
  auto crossingsPerSecond = [](const AudioClip& c, float from, float to) {
    int n = 0, i0 = int(from * c.sampleRate), i1 = int(to * c.sampleRate);
    for (int i = i0 + 1; i < i1; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    return n / (to - from);
  };
  EXPECT_LT(crossingsPerSecond(*clip("not_enough_cash"), 0.02f, 0.12f), 2 * 200);
  EXPECT_LT(crossingsPerSecond(*clip("upgrade"), 0.0f, 0.06f), crossingsPerSecond(*clip("upgrade"), 0.25f, 0.3f));
}

}  // namespace
}  // namespace tv::test
