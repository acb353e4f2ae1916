#pragma once
// The settings panel: four volumes, graphics quality, anti-aliasing and shadow labels, and the
// steering method (arrows, steering wheel, tilt). Choices persist in the progress store and are
// re-applied whenever a panel starts.
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv {

class Settings_Handler : public Component {
 public:
  enum ControllerType { TouchScreen = 0, Tilt = 1, SteeringWheel = 2 };

  AudioMixer* mixer = nullptr;  // unset: the audio system's mixer, when there is one
  Ref<Slider> GeneralVol_Slider, MusicVol_Sider, DrivingVol_Slider, SfxVol_Sider;
  Ref<Text> GraphicsQuality_Text, Shadows_Text, Antialiacing_Text;
  int CurrentQuality = 0, CurrentShadows = 0, CurrentAliacing = 0;
  Ref<Image> arrows_img, steering_img, tilt_img;
  Ref<GameObject> arrows_imgAnim, steering_imgAnim, tilt_imgAnim;
  // Phone controls: the mirrored layout's state ("On"/"Off") and the tilt neutral zone's slider
  // (degrees) with its label.
  Ref<Text> LeftHanded_Text, TiltNeutralZone_Text;
  Ref<Slider> TiltNeutralZone_Slider;

  inline static Ref<Settings_Handler> instance;

  void OnStart() override;
  void RegisterOperations() override;

  void SetVolume_General(float sliderValue);
  void SetVolume_Music(float sliderValue);
  void SetVolume_Driving(float sliderValue);
  void SetVolume_Sfx(float sliderValue);
  void SetQuality();
  void SetAntialiacing();
  void SetShadowSettings();
  void SetArrowControls();
  void SetSteeringControls();
  void SetTiltControls();
  // Tilt steering: the phone's angle now becomes straight ahead; the neutral zone (degrees,
  // 0-20) around it reads as straight too. Both are stored and applied at once.
  void CalibrateTilt();
  void SetTiltNeutralZone(float degrees);
  // The on-screen driving controls mirrored for left-handed play (stored, applied at once).
  void SetLeftHanded(bool on);
  void ToggleLeftHanded();
  void CheckAllSettings();
  void CheckVolumeSettings();
  void CheckQualitySettings();
  void CheckAliacingSettings();
  void CheckShadowSettings();
  void CheckControls();

  static float VolumeToDecibels(float sliderValue);
  // At start-up, before any settings panel has started: puts the player's stored volumes,
  // quality level and steering method into the mixer, renderer and vehicle settings, so a
  // muted music stays muted after a restart. Keys never set change nothing.
  static void ApplyStoredSettings(Engine& engine);

 private:
  void SetVolume(std::string_view key, float sliderValue);
  void ApplyQuality(int choice);
  void SetControllerType(int type);
  void Tint(const Ref<Image>& img, bool chosen);
  void Restart(const Ref<GameObject>& anim, std::string_view id);
  void RestartLabel(const Ref<Text>& label);
  void ShowPhoneControls();
};

}  // namespace tv
