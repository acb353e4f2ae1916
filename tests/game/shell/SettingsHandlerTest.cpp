// The settings panel: first start, persistence across starts, the option cycles and labels,
// volumes in decibels, the steering methods and their tweens, bad stored values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/shell/Settings_Handler.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/TiltSteering.h"
#include "platform/render/NullRenderer.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

// The mixer's exposed volume in decibels.
float Db(const AudioMixer& m, const char* name) {
  // The start value is far outside the volumes checked here, so a parameter that GetFloat cannot
  // find also fails the caller's comparison.
  float v = 1e9f;
  EXPECT_TRUE(m.GetFloat(name, v)) << name;
  return v;
}

// The services live in the fixture and not in the panel, so they and the store keep their state
// when Build replaces the panel. That is what lets a second Start stand for a new run of the game.
struct SettingsTest : ::testing::Test, GameFixture {
  AudioMixer mixer;
  VehicleSettings vehicle;
  NullRenderer renderer;
  Settings_Handler* s = nullptr;
  GameObject* panel = nullptr;

  SettingsTest() {
    t.engine.Provide<VehicleSettings>(&vehicle);
    t.engine.Provide<Renderer>(&renderer);
  }

  TweenAnimation* Tween(GameObject* o, const char* id) {
    auto* tw = o->AddComponent<TweenAnimation>();
    tw->id = id;
    // With autoplay off, a tween that reports playing must have been started by the handler.
    tw->autoPlay = false;
    tw->duration = 10;  // long enough to still be playing when a test looks
    return tw;
  }
  // A panel like the menu's; started on the next frame.
  void Build() {
    // The old panel goes at once, before the new one exists, so two handlers never share the store
    // and mixer.
    if (panel) world.DestroyImmediate(panel);
    World::Batch batch(world);
    panel = world.CreateObject("Settings_Panel");
    s = panel->AddComponent<Settings_Handler>();
    s->mixer = &mixer;
    auto slider = [&](const char* name, const char* op, float v) {
      auto* sl = world.CreateObject(name, panel->transform())->AddComponent<Slider>();
      // 20 * log10(0.0001) is -80 dB, so the slider's lowest position meets the floor that the
      // handler uses for a volume of 0.
      sl->minValue = 0.0001f;
      // The value is set silently and before the binding below, so building the panel writes
      // nothing to the store. Volumes found there after a first start were put there by the
      // handler.
      sl->SetValueWithoutNotify(v);
      sl->onValueChanged.BindValue(s, op);
      return sl;
    };
    s->GeneralVol_Slider = slider("GeneralVol_Slider", "SetVolume_General", 1.0f);
    s->MusicVol_Sider = slider("MusicVol_Sider", "SetVolume_Music", 0.8f);
    s->DrivingVol_Slider = slider("DrivingVol_Slider", "SetVolume_Driving", 0.6f);
    s->SfxVol_Sider = slider("SfxVol_Sider", "SetVolume_Sfx", 0.4f);
    for (auto [name, field] : {std::pair{"GraphicsQuality_Text", &s->GraphicsQuality_Text},
                               std::pair{"Antialiacing_Text", &s->Antialiacing_Text},
                               std::pair{"Shadows_Text", &s->Shadows_Text}}) {
      GameObject* o = world.CreateObject(name, panel->transform());
      *field = o->AddComponent<Text>();
      Tween(o, "Scale");
    }
    // Each method has a picture to tint and a separate object to animate. Both tweens sit on that
    // one object and are told apart by id alone.
    for (auto [img, anim, imgField, animField] :
         {std::tuple{"arrows_img", "arrows_imgAnim", &s->arrows_img, &s->arrows_imgAnim},
          std::tuple{"steering_img", "steering_imgAnim", &s->steering_img, &s->steering_imgAnim},
          std::tuple{"tilt_img", "tilt_imgAnim", &s->tilt_img, &s->tilt_imgAnim}}) {
      *imgField = world.CreateObject(img, panel->transform())->AddComponent<Image>();
      GameObject* a = world.CreateObject(anim, panel->transform());
      Tween(a, "ScaleIn");
      Tween(a, "ScaleOut");
      *animField = a;
    }
  }
  void Start() { Build(); t.Frames(1); }
  // An id that is not found also reads as not playing. Build gives each animation object both
  // ScaleIn and ScaleOut, so for those a false result means the tween is at rest.
  static bool Playing(const Ref<GameObject>& o, const char* id) {
    for (auto* tw : o->GetComponents<TweenAnimation>())
      if (tw->id == id) return tw->isPlaying();
    return false;
  }
  // Tweens last 10 s here, so one started by an earlier choice would still be playing. Pausing
  // them all first means that whatever plays afterwards was started by the call under test.
  static void StopAll(const Settings_Handler* s) {
    for (auto* o : {s->arrows_imgAnim.get(), s->steering_imgAnim.get(), s->tilt_imgAnim.get()})
      for (auto* tw : o->GetComponents<TweenAnimation>()) tw->Pause();
  }
  glm::vec4 Green() const { return {0, 1, 0, 1}; }
};

// The four sliders start at different values, so a volume stored under another one's key would
// show.
TEST_F(SettingsTest, FirstStartStoresTheSliderVolumesAndChoosesArrowsOnce) {
  Start();
  EXPECT_EQ(store->GetInt("VolumeSet"), 1);
  EXPECT_FLOAT_EQ(store->GetFloat("GeneralVol"), 1.0f);
  EXPECT_FLOAT_EQ(store->GetFloat("MusicVol"), 0.8f);
  EXPECT_FLOAT_EQ(store->GetFloat("DrivingVol"), 0.6f);
  EXPECT_FLOAT_EQ(store->GetFloat("SfxVol"), 0.4f);
  EXPECT_EQ(store->GetInt("Arrows"), 1);
  EXPECT_EQ(store->GetInt("Steering"), 0);
  EXPECT_EQ(store->GetInt("Tilt"), 0);
  EXPECT_EQ(vehicle.mobileController, VehicleSettings::MobileController::TouchScreen);
  EXPECT_EQ(s->arrows_img->color, Green());
  // Every exposed volume reached the mixer, even those whose slider did not move.
  EXPECT_NEAR(Db(mixer, "MusicVol"), 20 * std::log10(0.8f), 1e-4);
  EXPECT_NEAR(Db(mixer, "GeneralVol"), 0, 1e-6);
  EXPECT_EQ(s->GraphicsQuality_Text->text, "High");
  EXPECT_EQ(renderer.quality().level(), 5);

  // The player picks tilt and a lower music volume; the next panel keeps both.
  s->SetTiltControls();
  // SetValue notifies, unlike SetValueWithoutNotify, so the change travels through the bound
  // SetVolume_Music into the store.
  s->MusicVol_Sider->SetValue(0.5f);
  // Build puts the music slider back at 0.8, so the 0.5 read below can only have come from the
  // store.
  Start();
  EXPECT_EQ(store->GetInt("Tilt"), 1);
  EXPECT_EQ(store->GetInt("Arrows"), 0);
  EXPECT_EQ(vehicle.mobileController, VehicleSettings::MobileController::Gyro);
  EXPECT_EQ(s->tilt_img->color, Green());
  EXPECT_FLOAT_EQ(s->MusicVol_Sider->value(), 0.5f);
  EXPECT_FLOAT_EQ(store->GetFloat("MusicVol"), 0.5f);
}

TEST_F(SettingsTest, VolumesAreSetInDecibels) {
  Start();
  s->SetVolume_Driving(0.5f);
  // Halving the amplitude gives 20 * log10(0.5), about -6.02 dB.
  EXPECT_NEAR(Db(mixer, "DrivingVol"), -6.0206f, 1e-4);
  EXPECT_FLOAT_EQ(store->GetFloat("DrivingVol"), 0.5f);
  s->SetVolume_Sfx(0);  // the floor, not minus infinity
  EXPECT_FLOAT_EQ(Db(mixer, "SfxVol"), -80);
  // Not a number also lands on the floor, so a bad value never reaches the mixer as it is.
  EXPECT_FLOAT_EQ(Settings_Handler::VolumeToDecibels(std::nanf("")), -80);
}

TEST_F(SettingsTest, OptionsCycleWithTheirLabels) {
  Start();
  // The panel starts at choice 0, High, so three presses visit choices 1, 2 and 0. The stored
  // number is the choice, not the renderer's level: choices 0, 1 and 2 stand for levels 5, 3 and
  // 1.
  const char* quality[] = {"Medium", "Low", "High"};
  const int levels[] = {3, 1, 5};
  for (int i = 0; i < 3; ++i) {
    s->SetQuality();
    EXPECT_EQ(s->GraphicsQuality_Text->text, quality[i]);
    EXPECT_EQ(renderer.quality().level(), levels[i]);
    EXPECT_EQ(store->GetInt("CurrentQuality"), (i + 1) % 3);
  }
  EXPECT_TRUE(Playing(s->GraphicsQuality_Text->gameObject(), "Scale"));
  EXPECT_EQ(s->Antialiacing_Text->text, "Diabled");  // the label a panel starts with at 0
  s->SetAntialiacing();
  EXPECT_EQ(s->Antialiacing_Text->text, "2x");  // the same value reached by a press
  s->SetAntialiacing();
  s->SetAntialiacing();
  EXPECT_EQ(s->Antialiacing_Text->text, "8x");
  // There are four choices, so the fourth press wraps from 3 back to 0.
  s->SetAntialiacing();
  EXPECT_EQ(s->Antialiacing_Text->text, "Disabled");
  s->SetShadowSettings();
  EXPECT_EQ(s->Shadows_Text->text, "Enabled");
  EXPECT_EQ(store->GetInt("CurrentShadows"), 1);

  // Written straight to the store, so the label below comes from the start of a new panel and not
  // from a press. The shadows choice is still the 1 stored by the press above.
  store->SetInt("CurrentAliacing", 1);
  Start();
  EXPECT_EQ(s->Antialiacing_Text->text, "Endabled");
  EXPECT_EQ(s->Shadows_Text->text, "Enabled");
}

TEST_F(SettingsTest, StoredValuesOutsideTheirTablesChangeNothing) {
  // Marks the store as already set up, so this is not treated as a first start.
  store->SetInt("VolumeSet", 1);
  store->SetInt("CurrentQuality", 7);
  store->SetInt("CurrentAliacing", -2);
  store->SetInt("CurrentShadows", 5);
  // Level 3 differs from the 5 that High would set, so finding 3 afterwards shows that the bad
  // choice was not replaced by a default.
  renderer.quality().SetQualityLevel(3);
  Start();
  EXPECT_EQ(s->GraphicsQuality_Text->text, "");
  EXPECT_EQ(renderer.quality().level(), 3);
  EXPECT_EQ(s->Antialiacing_Text->text, "");
  EXPECT_EQ(s->Shadows_Text->text, "");
  EXPECT_TRUE(Logged("CurrentQuality 7 is not a quality choice"));
  s->SetQuality();  // a press starts the cycle again from the top
  // The stored 7 is not simply counted on: (7 + 1) % 3 would give 2, Low, but the cycle restarts
  // at choice 0.
  EXPECT_EQ(s->GraphicsQuality_Text->text, "High");
}

// The new choice plays ScaleOut, the one it replaces plays ScaleIn, and the third stays still. The
// three changes below go through different pairs to show that the previous choice is tracked.
TEST_F(SettingsTest, ChoosingAMethodTintsItAndRestartsTheRightTweens) {
  Start();
  // The first start has already chosen arrows, so any tween begun by that is stopped before the
  // checks.
  StopAll(s);
  s->SetSteeringControls();  // from arrows
  EXPECT_EQ(vehicle.mobileController, VehicleSettings::MobileController::SteeringWheel);
  EXPECT_EQ(s->steering_img->color, Green());
  // White leaves the picture untinted, which marks a method as not chosen.
  EXPECT_EQ(s->arrows_img->color, glm::vec4(1));
  EXPECT_TRUE(Playing(s->steering_imgAnim, "ScaleOut"));
  EXPECT_TRUE(Playing(s->arrows_imgAnim, "ScaleIn"));
  EXPECT_FALSE(Playing(s->tilt_imgAnim, "ScaleIn"));  // tilt was not the previous choice
  EXPECT_EQ(store->GetInt("Steering"), 1);
  EXPECT_EQ(store->GetInt("Arrows"), 0);
  EXPECT_EQ(store->GetInt("Tilt"), 0);

  StopAll(s);
  s->SetArrowControls();  // from the wheel
  EXPECT_TRUE(Playing(s->arrows_imgAnim, "ScaleOut"));
  EXPECT_TRUE(Playing(s->steering_imgAnim, "ScaleIn"));
  EXPECT_FALSE(Playing(s->tilt_imgAnim, "ScaleIn"));

  StopAll(s);
  s->SetTiltControls();  // from arrows
  EXPECT_EQ(vehicle.mobileController, VehicleSettings::MobileController::Gyro);
  EXPECT_TRUE(Playing(s->tilt_imgAnim, "ScaleOut"));
  EXPECT_TRUE(Playing(s->arrows_imgAnim, "ScaleIn"));
  EXPECT_FALSE(Playing(s->steering_imgAnim, "ScaleIn"));
  EXPECT_EQ(store->GetInt("Arrows"), 0);
  EXPECT_EQ(store->GetInt("Steering"), 0);
}

// A restart: the stored choices reach the mixer, renderer and vehicle settings before any
// settings panel starts (its panel is hidden in the menu until opened).
TEST_F(SettingsTest, StoredSettingsApplyAtStartUpWithoutAPanel) {
  // Without a panel there is no mixer field to use, so the volumes must reach the mixer owned by
  // the engine's audio system. The fixture's own mixer plays no part here.
  AudioSystem audio(t.engine, std::make_unique<NullAudioDevice>());
  t.engine.Provide<AudioSystem>(&audio);
  Settings_Handler::ApplyStoredSettings(t.engine);
  EXPECT_FLOAT_EQ(Db(audio.mixer(), "MusicVol"), 0) << "a fresh store leaves the mixer at its defaults";

  // This flag separates the two calls: without it the stored volumes are not applied, with it they
  // are.
  store->SetInt("VolumeSet", 1);
  store->SetFloat("GeneralVol", 1);
  store->SetFloat("MusicVol", 0);
  store->SetFloat("DrivingVol", 0.5f);
  store->SetFloat("SfxVol", 1);
  store->SetInt("CurrentQuality", 2);
  store->SetInt("Tilt", 1);
  Settings_Handler::ApplyStoredSettings(t.engine);
  EXPECT_FLOAT_EQ(Db(audio.mixer(), "MusicVol"), Settings_Handler::VolumeToDecibels(0));
  EXPECT_NEAR(Db(audio.mixer(), "DrivingVol"), -6.02f, 0.01f);
  EXPECT_EQ(renderer.quality().level(), 1) << "choice 2 is the Low level";
  // The cast holds only while the handler's method numbers match the values of MobileController.
  EXPECT_EQ(vehicle.mobileController, static_cast<VehicleSettings::MobileController>(Settings_Handler::Tilt));
}

// Tilt calibration and neutral zone: applied at once, stored, re-applied at the next start;
// stored values out of range are clamped rather than trusted.
TEST_F(SettingsTest, TiltCalibrationAndNeutralZonePersist) {
  Input input;
  TiltSteering tilt(input);
  t.engine.Provide<TiltSteering>(&tilt);
  Start();
  // Held turned 12 degrees clockwise, leaned back 30.
  float g = 9.81f, r = glm::radians(12.0f), l = glm::radians(30.0f);
  // The vector has length g whatever the angles. Both x and y carry the factor cos(l), so it
  // cancels in y / x, which is tan(12 degrees): about 1.77 / 8.31. The lean shows only in z, about
  // 4.9, and must not change the measured turn.
  input.SetAccelerometer({g * std::cos(r) * std::cos(l), g * std::sin(r) * std::cos(l), g * std::sin(l)});
  s->CalibrateTilt();
  s->SetTiltNeutralZone(5);
  EXPECT_NEAR(tilt.restDegrees, 12, 1e-3f);
  EXPECT_FLOAT_EQ(tilt.neutralZoneDegrees, 5);
  EXPECT_NEAR(store->GetFloat("TiltRestAngle", 0), 12, 1e-3f);
  EXPECT_FLOAT_EQ(store->GetFloat("TiltNeutralZone", 0), 5);

  // A new object with its own defaults takes over as the service, so the 12 and 5 found in it were
  // read from the store.
  TiltSteering restarted(input);
  t.engine.Provide<TiltSteering>(&restarted);
  Settings_Handler::ApplyStoredSettings(t.engine);
  EXPECT_NEAR(restarted.restDegrees, 12, 1e-3f);
  EXPECT_FLOAT_EQ(restarted.neutralZoneDegrees, 5);

  store->SetFloat("TiltNeutralZone", 500);
  store->SetFloat("TiltRestAngle", -400);
  Settings_Handler::ApplyStoredSettings(t.engine);
  EXPECT_FLOAT_EQ(restarted.neutralZoneDegrees, 20);
  EXPECT_FLOAT_EQ(restarted.restDegrees, -90);
  // The setter clamps as well as the loader. The panel started while the first object was
  // provided, yet the change must arrive in the one provided now.
  s->SetTiltNeutralZone(-3);
  EXPECT_FLOAT_EQ(restarted.neutralZoneDegrees, 0);
}

TEST_F(SettingsTest, LeftHandedControlsPersist) {
  Start();
  s->SetLeftHanded(true);
  EXPECT_TRUE(vehicle.leftHandedControls);
  EXPECT_EQ(store->GetInt("LeftHanded", 0), 1);
  // Cleared by hand, so only the stored value can turn it on again.
  vehicle.leftHandedControls = false;  // a restart
  Settings_Handler::ApplyStoredSettings(t.engine);
  EXPECT_TRUE(vehicle.leftHandedControls);
  s->SetLeftHanded(false);
  Settings_Handler::ApplyStoredSettings(t.engine);
  EXPECT_FALSE(vehicle.leftHandedControls);
}

// The panel's phone row: the left-handed button flips the stored choice and its label, the dead
// zone's slider and number follow the stored zone, and both show the stored values when the
// panel opens again.
TEST_F(SettingsTest, PhoneControlsRowShowsAndFlipsTheStoredChoices) {
  store->SetInt("LeftHanded", 1);
  store->SetFloat("TiltNeutralZone", 7.6f);
  // Build is used instead of Start because the extra texts and slider must be assigned before the
  // frame that starts the panel.
  Build();
  auto text = [&](const char* name) { return world.CreateObject(name, panel->transform())->AddComponent<Text>(); };
  s->LeftHanded_Text = text("LeftHanded_Text");
  s->TiltNeutralZone_Text = text("TiltNeutralZone_Text");
  auto* zone = world.CreateObject("TiltNeutralZone_Slider", panel->transform())->AddComponent<Slider>();
  // The same upper limit that the handler clamps the zone to.
  zone->maxValue = 20;
  zone->onValueChanged.BindValue(s, "SetTiltNeutralZone");
  s->TiltNeutralZone_Slider = zone;
  t.Frames(1);
  EXPECT_EQ(s->LeftHanded_Text->text, "On");
  // The label shows a rounded whole number while the slider keeps the exact 7.6.
  EXPECT_EQ(s->TiltNeutralZone_Text->text, "8");
  EXPECT_FLOAT_EQ(zone->value(), 7.6f);

  // Called by name, so this also needs the operation to be registered under that name.
  s->CallOperation("ToggleLeftHanded");
  EXPECT_EQ(s->LeftHanded_Text->text, "Off");
  EXPECT_FALSE(vehicle.leftHandedControls);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store->GetInt("LeftHanded", -1), 0);
  s->CallOperation("ToggleLeftHanded");
  EXPECT_EQ(s->LeftHanded_Text->text, "On");
  EXPECT_TRUE(vehicle.leftHandedControls);

  zone->SetValue(15);  // the player drags the slider
  EXPECT_FLOAT_EQ(store->GetFloat("TiltNeutralZone", 0), 15);
  EXPECT_EQ(s->TiltNeutralZone_Text->text, "15");
}

}  // namespace
}  // namespace tv::test
