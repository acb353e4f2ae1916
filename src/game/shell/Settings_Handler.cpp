/*
 * Turns presses and slides on the settings panel into stored choices and, where a service takes
 * them, immediate changes to the mixer, renderer, vehicle settings or tilt steering. The progress
 * store holds the state that lasts: the setters write it, and the checks read it back to refresh
 * the widgets when a panel starts. Start-up without a panel goes through a static path that reads
 * the same store and touches no widgets. Widgets and services may be absent; the step that needs
 * one is then skipped.
 */
#include "game/shell/Settings_Handler.h"

#include <algorithm>
#include <cmath>

#include "game/data/Keys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/TiltSteering.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

namespace {
constexpr float kMaxTiltNeutralZone = 20;  // any wider and gentle turns never steer
constexpr glm::vec4 kChosen{0, 1, 0, 1};
constexpr glm::vec4 kNotChosen{1, 1, 1, 1};
constexpr float kDecibelFloor = AudioMixer::kFloorDb;  // what a slider at 0 (or below) gives the mixer
// Labels and levels are indexed by the same choice, so both arrays must keep the same order and
// length: choice 0 is High and level 5, choice 2 is Low and level 1.
const char* const kQualityLabels[] = {"High", "Medium", "Low"};
constexpr int kQualityLevels[] = {5, 3, 1};
const char* const kAliasingAtStart[] = {"Diabled", "Endabled", "4x", "8x"};
const char* const kAliasingAfterPress[] = {"Disabled", "2x", "4x", "8x"};
}  // namespace

void Settings_Handler::RegisterOperations() {
  Field("GeneralVol_Slider", &Settings_Handler::GeneralVol_Slider);
  Field("MusicVol_Sider", &Settings_Handler::MusicVol_Sider);
  Field("DrivingVol_Slider", &Settings_Handler::DrivingVol_Slider);
  Field("SfxVol_Sider", &Settings_Handler::SfxVol_Sider);
  Field("GraphicsQuality_Text", &Settings_Handler::GraphicsQuality_Text);
  Field("Shadows_Text", &Settings_Handler::Shadows_Text);
  Field("Antialiacing_Text", &Settings_Handler::Antialiacing_Text);
  Field("arrows_img", &Settings_Handler::arrows_img);
  Field("steering_img", &Settings_Handler::steering_img);
  Field("tilt_img", &Settings_Handler::tilt_img);
  Field("arrows_imgAnim", &Settings_Handler::arrows_imgAnim);
  Field("steering_imgAnim", &Settings_Handler::steering_imgAnim);
  Field("tilt_imgAnim", &Settings_Handler::tilt_imgAnim);
  Field("LeftHanded_Text", &Settings_Handler::LeftHanded_Text);
  Field("TiltNeutralZone_Text", &Settings_Handler::TiltNeutralZone_Text);
  Field("TiltNeutralZone_Slider", &Settings_Handler::TiltNeutralZone_Slider);
  Op("SetVolume_General", &Settings_Handler::SetVolume_General);
  Op("SetVolume_Music", &Settings_Handler::SetVolume_Music);
  Op("SetVolume_Driving", &Settings_Handler::SetVolume_Driving);
  Op("SetVolume_Sfx", &Settings_Handler::SetVolume_Sfx);
  Op("SetQuality", &Settings_Handler::SetQuality);
  Op("SetAntialiacing", &Settings_Handler::SetAntialiacing);
  Op("SetShadowSettings", &Settings_Handler::SetShadowSettings);
  Op("SetArrowControls", &Settings_Handler::SetArrowControls);
  Op("SetSteeringControls", &Settings_Handler::SetSteeringControls);
  Op("SetTiltControls", &Settings_Handler::SetTiltControls);
  Op("CalibrateTilt", &Settings_Handler::CalibrateTilt);
  Op("SetTiltNeutralZone", &Settings_Handler::SetTiltNeutralZone);
  Op("SetLeftHanded", &Settings_Handler::SetLeftHanded);
  Op("ToggleLeftHanded", &Settings_Handler::ToggleLeftHanded);
  Op("CheckAllSettings", &Settings_Handler::CheckAllSettings);
  Op("CheckVolumeSettings", &Settings_Handler::CheckVolumeSettings);
  Op("CheckQualitySettings", &Settings_Handler::CheckQualitySettings);
  Op("CheckAliacingSettings", &Settings_Handler::CheckAliacingSettings);
  Op("CheckShadowSettings", &Settings_Handler::CheckShadowSettings);
  Op("CheckControls", &Settings_Handler::CheckControls);
}

// The mixer is found first because the volume check at the end needs it. On a first run the
// sliders' own values become the stored defaults, or 1.0 where a slider is missing; this must come
// before CheckAllSettings, which writes the stored values back onto the sliders.
void Settings_Handler::OnStart() {
  SetInstance(instance);
  if (!mixer)
    if (AudioSystem* audio = engine().Get<AudioSystem>()) mixer = &audio->mixer();
  Store& store = ProgressStore(engine());
  if (!keys::Has(store, keys::VolumeSet)) {
    keys::Set(store, keys::GeneralVol, GeneralVol_Slider ? GeneralVol_Slider->value() : 1.0f);
    keys::Set(store, keys::MusicVol, MusicVol_Sider ? MusicVol_Sider->value() : 1.0f);
    keys::Set(store, keys::DrivingVol, DrivingVol_Slider ? DrivingVol_Slider->value() : 1.0f);
    keys::Set(store, keys::SfxVol, SfxVol_Sider ? SfxVol_Sider->value() : 1.0f);
    // Marks the four volumes as stored, so later starts keep the player's values;
    // ApplyStoredSettings also requires this key before it touches the mixer.
    keys::Set(store, keys::VolumeSet, 1);
    SetArrowControls();
  }
  CheckAllSettings();
}

// [SECTION] volumes -------------------------------------------------------------------------------

float Settings_Handler::VolumeToDecibels(float v) {
  // The negated test sends NaN to the floor too, along with zero and negatives, for which the
  // logarithm below gives no usable number.
  if (!(v > 0)) return kDecibelFloor;
  // A slider at 1 gives 0 dB, 0.5 about -6 and 0.1 gives -20; the maximum stops very small values
  // from going below the floor.
  return std::max(kDecibelFloor, 20.0f * std::log10(v));
}

// One key names both the stored value and the mixer parameter, so the two names must match. The
// store keeps the linear slider value and only the mixer gets decibels, which lets
// CheckVolumeSettings hand the stored number straight back to the slider.
void Settings_Handler::SetVolume(std::string_view key, float v) {
  ProgressStore(engine()).SetFloat(key, v);
  if (mixer) mixer->SetFloat(key, VolumeToDecibels(v));
}

void Settings_Handler::SetVolume_General(float v) { SetVolume(keys::GeneralVol.name, v); }
void Settings_Handler::SetVolume_Music(float v) { SetVolume(keys::MusicVol.name, v); }
void Settings_Handler::SetVolume_Driving(float v) { SetVolume(keys::DrivingVol.name, v); }
void Settings_Handler::SetVolume_Sfx(float v) { SetVolume(keys::SfxVol.name, v); }

void Settings_Handler::CheckVolumeSettings() {
  Store& store = ProgressStore(engine());
  const std::pair<Slider*, const keys::FloatKey*> volumes[] = {{GeneralVol_Slider.get(), &keys::GeneralVol},
                                                               {MusicVol_Sider.get(), &keys::MusicVol},
                                                               {DrivingVol_Slider.get(), &keys::DrivingVol},
                                                               {SfxVol_Sider.get(), &keys::SfxVol}};
  for (auto [slider, key] : volumes) {
    float v = keys::Get(store, *key);
    if (slider) slider->SetValue(v);
    // A slider already at its stored value raises no change event; the mixer still needs it.
    if (mixer) mixer->SetFloat(key->name, VolumeToDecibels(v));
  }
}

// Works from the store and the engine's services alone, so it needs no panel. A missing service
// skips its own part and the rest still applies.
void Settings_Handler::ApplyStoredSettings(Engine& engine) {
  Store& store = ProgressStore(engine);
  if (AudioSystem* audio = engine.Get<AudioSystem>(); audio && keys::Has(store, keys::VolumeSet))
    for (const keys::FloatKey* key : {&keys::GeneralVol, &keys::MusicVol, &keys::DrivingVol, &keys::SfxVol})
      audio->mixer().SetFloat(key->name, VolumeToDecibels(keys::Get(store, *key)));
  if (keys::Has(store, keys::CurrentQuality)) {
    int choice = keys::Get(store, keys::CurrentQuality);
    if (Renderer* r = engine.Get<Renderer>(); r && choice >= 0 && choice <= 2)
      r->quality().SetQualityLevel(kQualityLevels[choice], true);
  }
  if (VehicleSettings* vs = engine.Get<VehicleSettings>()) {
    // Tilt is tested before steering, and touch is what remains, the same order as in
    // CheckControls; if both flags were 1, tilt would win in both places.
    ControllerType type = keys::Get(store, keys::Tilt) == 1       ? Tilt
                          : keys::Get(store, keys::Steering) == 1 ? SteeringWheel
                                                                   : TouchScreen;
    vs->mobileController = static_cast<VehicleSettings::MobileController>(type);
    vs->leftHandedControls = keys::Get(store, keys::LeftHanded) == 1;
  }
  if (TiltSteering* tilt = engine.Get<TiltSteering>()) {
    // Stored angles are clamped on the way in, so an out-of-range value in the store, such as a
    // neutral zone of 50, reaches the steering as 20.
    tilt->restDegrees = std::clamp(keys::Get(store, keys::TiltRestAngle), -90.0f, 90.0f);
    tilt->neutralZoneDegrees = std::clamp(keys::Get(store, keys::TiltNeutralZone), 0.0f, kMaxTiltNeutralZone);
  }
}

// [SECTION] tilt ----------------------------------------------------------------------------------

void Settings_Handler::CalibrateTilt() {
  TiltSteering* tilt = engine().Get<TiltSteering>();
  Store& store = ProgressStore(engine());
  if (!tilt) return;
  // Calibrate returns the angle to store, so that ApplyStoredSettings can restore it at the next
  // start; without tilt steering the stored angle stays as it was.
  keys::Set(store, keys::TiltRestAngle, tilt->Calibrate());
}

void Settings_Handler::SetLeftHanded(bool on) {
  Store& store = ProgressStore(engine());
  keys::SetFlag(store, keys::LeftHanded, on);
  if (VehicleSettings* vs = engine().Get<VehicleSettings>()) vs->leftHandedControls = on;
  ShowPhoneControls();
}

// Any stored value but 1 counts as off, so toggling it turns the mirrored layout on.
void Settings_Handler::ToggleLeftHanded() { SetLeftHanded(keys::Get(ProgressStore(engine()), keys::LeftHanded) != 1); }

void Settings_Handler::SetTiltNeutralZone(float degrees) {
  Store& store = ProgressStore(engine());
  // NaN would pass through std::clamp unchanged, so it has to be stopped before it; a rejected
  // value leaves the stored zone and the widgets as they were.
  if (!std::isfinite(degrees)) return;
  float zone = std::clamp(degrees, 0.0f, kMaxTiltNeutralZone);
  keys::Set(store, keys::TiltNeutralZone, zone);
  if (TiltSteering* tilt = engine().Get<TiltSteering>()) tilt->neutralZoneDegrees = zone;
  ShowPhoneControls();
}

// The labels and the slider follow the stored values (the slider quietly: it calls back here).
void Settings_Handler::ShowPhoneControls() {
  Store& store = ProgressStore(engine());
  float zone = std::clamp(keys::Get(store, keys::TiltNeutralZone), 0.0f, kMaxTiltNeutralZone);
  if (LeftHanded_Text) LeftHanded_Text->text = keys::Get(store, keys::LeftHanded) == 1 ? "On" : "Off";
  // Only the label is rounded: a zone of 7.6 shows as 8, while the slider is given 7.6.
  if (TiltNeutralZone_Text) TiltNeutralZone_Text->text = std::to_string(int(std::lround(zone)));
  if (TiltNeutralZone_Slider) TiltNeutralZone_Slider->SetValueWithoutNotify(zone);
}

// [SECTION] graphics ------------------------------------------------------------------------------

void Settings_Handler::RestartLabel(const Ref<Text>& label) {
  if (label) TweenAnimation::RestartById(*label->gameObject(), "Scale");
}

// Requires a choice from 0 to 2, as it indexes both quality arrays unchecked; SetQuality and
// CheckQualitySettings ensure that before calling.
void Settings_Handler::ApplyQuality(int choice) {
  if (GraphicsQuality_Text) GraphicsQuality_Text->text = kQualityLabels[choice];
  if (Renderer* r = engine().Get<Renderer>()) r->quality().SetQualityLevel(kQualityLevels[choice], true);
}

void Settings_Handler::SetQuality() {
  // Steps 0, 1, 2 and back to 0. A bad value kept by CheckQualitySettings, such as 7 or -1, also
  // goes to 0, so a press ends on a valid choice.
  CurrentQuality = CurrentQuality >= 0 && CurrentQuality < 2 ? CurrentQuality + 1 : 0;
  RestartLabel(GraphicsQuality_Text);
  keys::Set(ProgressStore(engine()), keys::CurrentQuality, CurrentQuality);
  ApplyQuality(CurrentQuality);
}

void Settings_Handler::SetAntialiacing() {
  // The same wrap over four choices: 3 goes back to 0, and so does any value outside 0 to 3.
  CurrentAliacing = CurrentAliacing >= 0 && CurrentAliacing < 3 ? CurrentAliacing + 1 : 0;
  RestartLabel(Antialiacing_Text);
  keys::Set(ProgressStore(engine()), keys::CurrentAliacing, CurrentAliacing);
  if (Antialiacing_Text) Antialiacing_Text->text = kAliasingAfterPress[CurrentAliacing];
}

void Settings_Handler::SetShadowSettings() {
  CurrentShadows = CurrentShadows == 0 ? 1 : 0;
  RestartLabel(Shadows_Text);
  keys::Set(ProgressStore(engine()), keys::CurrentShadows, CurrentShadows);
  if (Shadows_Text) Shadows_Text->text = CurrentShadows == 1 ? "Enabled" : "Disabled";
}

void Settings_Handler::CheckQualitySettings() {
  Store& store = ProgressStore(engine());
  CurrentQuality = keys::Get(store, keys::CurrentQuality);
  if (CurrentQuality >= 0 && CurrentQuality <= 2) ApplyQuality(CurrentQuality);
  else log().Warningf("Settings_Handler: CurrentQuality {} is not a quality choice; the quality is unchanged", CurrentQuality);
}

void Settings_Handler::CheckAliacingSettings() {
  Store& store = ProgressStore(engine());
  CurrentAliacing = keys::Get(store, keys::CurrentAliacing);
  if (CurrentAliacing >= 0 && CurrentAliacing <= 3) {
    if (Antialiacing_Text) Antialiacing_Text->text = kAliasingAtStart[CurrentAliacing];
  } else {
    log().Warningf("Settings_Handler: CurrentAliacing {} is not an anti-aliasing choice", CurrentAliacing);
  }
}

void Settings_Handler::CheckShadowSettings() {
  Store& store = ProgressStore(engine());
  CurrentShadows = keys::Get(store, keys::CurrentShadows);
  if (CurrentShadows == 0 || CurrentShadows == 1) {
    if (Shadows_Text) Shadows_Text->text = CurrentShadows == 1 ? "Enabled" : "Disabled";
  } else {
    log().Warningf("Settings_Handler: CurrentShadows {} is not a shadow choice", CurrentShadows);
  }
}

void Settings_Handler::CheckAllSettings() {
  CheckVolumeSettings();
  CheckQualitySettings();
  CheckAliacingSettings();
  CheckShadowSettings();
  CheckControls();
}

// [SECTION] steering ------------------------------------------------------------------------------

void Settings_Handler::SetControllerType(int type) {
  // The cast carries the number over as it is, so ControllerType and
  // VehicleSettings::MobileController must give the same numbers to the same methods.
  if (VehicleSettings* vs = engine().Get<VehicleSettings>())
    vs->mobileController = static_cast<VehicleSettings::MobileController>(type);
}

void Settings_Handler::Tint(const Ref<Image>& img, bool chosen) {
  if (img) img->color = chosen ? kChosen : kNotChosen;
}

void Settings_Handler::Restart(const Ref<GameObject>& anim, std::string_view id) {
  if (anim) TweenAnimation::RestartById(*anim, id);
}

// The three steering setters share one pattern: tint, switch the controller, store the new flag,
// animate, then clear the other two flags. The clearing must come last because the old flags tell
// which method was chosen before, and so which icon to scale back in.
void Settings_Handler::SetArrowControls() {
  Store& store = ProgressStore(engine());
  Tint(arrows_img, true);
  Tint(steering_img, false);
  Tint(tilt_img, false);
  SetControllerType(TouchScreen);
  keys::Set(store, keys::Arrows, 1);
  Restart(arrows_imgAnim, "ScaleOut");
  // If the wheel was chosen, only its icon scales in; if tilt was, only tilt's does; if neither
  // flag is 1, both do.
  if (keys::Get(store, keys::Steering) == 1) {
    Restart(steering_imgAnim, "ScaleIn");
  } else {
    if (keys::Get(store, keys::Tilt) != 1) Restart(steering_imgAnim, "ScaleIn");
    Restart(tilt_imgAnim, "ScaleIn");
  }
  keys::Set(store, keys::Steering, 0);
  keys::Set(store, keys::Tilt, 0);
}

void Settings_Handler::SetSteeringControls() {
  Store& store = ProgressStore(engine());
  Tint(steering_img, true);
  Tint(arrows_img, false);
  Tint(tilt_img, false);
  SetControllerType(SteeringWheel);
  keys::Set(store, keys::Steering, 1);
  Restart(steering_imgAnim, "ScaleOut");
  // Coming from arrows animates just the arrows icon, coming from tilt just the tilt icon, and
  // with neither flag at 1 both scale in.
  if (keys::Get(store, keys::Arrows) == 1) {
    Restart(arrows_imgAnim, "ScaleIn");
  } else {
    if (keys::Get(store, keys::Tilt) != 1) Restart(arrows_imgAnim, "ScaleIn");
    Restart(tilt_imgAnim, "ScaleIn");
  }
  keys::Set(store, keys::Arrows, 0);
  keys::Set(store, keys::Tilt, 0);
}

void Settings_Handler::SetTiltControls() {
  Store& store = ProgressStore(engine());
  Tint(tilt_img, true);
  Tint(arrows_img, false);
  Tint(steering_img, false);
  SetControllerType(Tilt);
  keys::Set(store, keys::Tilt, 1);
  Restart(tilt_imgAnim, "ScaleOut");
  // From the wheel, Arrows is 0 and Steering is 1, so the inner test fails and only the wheel's
  // icon scales in. Clearing Steering any earlier would animate the arrows icon as well.
  if (keys::Get(store, keys::Arrows) == 1) {
    Restart(arrows_imgAnim, "ScaleIn");
  } else {
    if (keys::Get(store, keys::Steering) != 1) Restart(arrows_imgAnim, "ScaleIn");
    Restart(steering_imgAnim, "ScaleIn");
  }
  keys::Set(store, keys::Arrows, 0);
  keys::Set(store, keys::Steering, 0);
}

// Shows the stored method without writing to the store. It does not ask what was chosen before, so
// all three icons get an animation: ScaleOut for the highlighted one and ScaleIn for the other
// two.
void Settings_Handler::CheckControls() {
  Store& store = ProgressStore(engine());
  if (keys::Get(store, keys::Tilt) == 1) {
    SetControllerType(Tilt);
    Tint(tilt_img, true);
    Restart(tilt_imgAnim, "ScaleOut");
    Restart(arrows_imgAnim, "ScaleIn");
    Restart(steering_imgAnim, "ScaleIn");
  } else if (keys::Get(store, keys::Steering) == 1) {
    SetControllerType(SteeringWheel);
    Tint(steering_img, true);
    Restart(steering_imgAnim, "ScaleOut");
    Restart(arrows_imgAnim, "ScaleIn");
    Restart(tilt_imgAnim, "ScaleIn");
  } else {
    SetControllerType(TouchScreen);
    if (keys::Get(store, keys::Arrows) == 1) {
      Tint(arrows_img, true);
      Restart(arrows_imgAnim, "ScaleOut");
      Restart(steering_imgAnim, "ScaleIn");
      Restart(tilt_imgAnim, "ScaleIn");
    } else {
      Tint(tilt_img, true);
      Restart(tilt_imgAnim, "ScaleOut");
      Restart(arrows_imgAnim, "ScaleIn");
      Restart(steering_imgAnim, "ScaleIn");
    }
  }
  ShowPhoneControls();
}

}  // namespace tv
