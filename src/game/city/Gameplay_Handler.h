#pragma once
// The free-roam city's controller: spawns and sets up the player's car, chooses the free-roam
// or police-chase groups, gates driving behind the engine-start button, keeps offering a random
// stunt or parking mission with a countdown, and runs the pause screen, the exits, the
// speed-camera success sequence, the pedestrians' voices and deaths, the device-tier tweaks and
// the headlights.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace tv {

class AudioSource;
class Collider;
class Text;
class TweenAnimation;
class VehicleCamera;
class VehicleController;

class Gameplay_Handler : public Component {
 public:
  static inline Ref<Gameplay_Handler> instance;

  Ref<Transform> PlayerSpawnPoint;
  Ref<GameObject> currentPlayer;
  Ref<GameObject> ragDollPrefab;
  Ref<GameObject> Pedestrian;
  Ref<Collider> Pedestriancol;
  Ref<GameObject> PoliceChaseElements;
  Ref<GameObject> SpeedCamerasParent;
  Ref<GameObject> PadestriansParent;
  Ref<GameObject> TransficSpawner;
  Ref<GameObject> TrafficSettings;
  Ref<GameObject> MobileControls;
  Ref<GameObject> EngineStart_Btn;
  Ref<VehicleCamera> PlayerCamera;
  Ref<GameObject> CinematicCameraSystem;
  Ref<GameObject> SpeedCamFailedAnim;
  Ref<Text> SpeedCamCurrentSpeedText, SpeedCamRequiredSpeedText;
  Ref<GameObject> FlashScreen;
  Ref<Text> SpeedCamRewardText;
  Ref<GameObject> SpeedCamSuccessPanel;
  Ref<GameObject> PauseScreen;
  Ref<AudioSource> StreetFx;
  std::vector<std::shared_ptr<AudioClip>> MenFx, WomenFx;
  Ref<AudioSource> FlashAudio;
  Ref<AudioSource> SpeedCamSuccess_Sfx, SpeedCamSuccess_Music;
  Ref<AudioSource> GameplayMusic;
  Ref<Text> DistanceTravelled_Text;
  int randomIndex = 0;
  std::vector<Ref<GameObject>> newLevelsPanel;
  float paneltimer = 10;
  bool panelTimerActive = false;
  std::vector<Ref<Text>> panelTimerText;
  Ref<VehicleController> car_Controller;
  std::vector<Ref<GameObject>> ObjectsToTweek;
  std::vector<Ref<TweenAnimation>> DGAnimations;
  bool CanStartChasing = false;
  bool isstuntsactive = false, isparkactive = false;
  // The HUD's dashboard speed label the spawned car writes (speed cameras and props read it).
  Ref<Text> DashboardSpeedText;

  // The offer wait: seconds left, and whether it runs.
  float offerWait = 60;
  bool offerWaitActive = false;

  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  void StartVehicleEngine();
  void startPoliceChase();
  void StartMissionPanel();
  void MissionAbort();
  void ResetTimerOnPanel();
  void MissionPanelClose(int level);
  void GoToStuntMode();
  void GoToParkingMode();
  void PlayAnimations(GameObject* parent);
  void PlayAnimationsOf(std::string_view parentName);  // the scene binding: the parent by name
  void UpdateVehicle_Physics();
  void CinematicCamSettings(float time);
  void ApplyLowEndDeviceSettings();
  void ApplyHighEndDeviceSettings();
  void SpeedCamSuccess();
  void SpeedCamSuccess_Continue();
  void Pause_Btn();
  void ResumeBtn();
  void HomeBtn();
  void Restart();
  void PlayFemaleSound();
  void PlayMaleSound();
  void PlayDeath();
  void ToggleVehicleLightsON();
  void ToggleVehicleLightsOFF();

  static constexpr float kOfferWait = 60;
  static constexpr const char* kCountdownPrefix = "Mission will start Automatically  ";

 private:
  void SpawnPlayer();
  void ChooseModeGroups();
  void StartOfferWait();
  void RunOfferWait(float dt);
  void RunOfferCountdown(float dt);
  void PlayVoice(const std::vector<std::shared_ptr<AudioClip>>& clips);
  void SetTimeScale(float scale);
  void SetAudioPause(bool on);
  Task SpeedCamSuccessSequence();
  bool adWasShowing_ = false;
};

}  // namespace tv
