#pragma once
// Runs the stunt scene: spawns the selected course, lets it spawn the player's car, and handles
// everything around the driving: engine start, failure and retry from the last checkpoint, pause,
// the completion bonus and the ways out.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class StuntsMissionManager : public Component {
 public:
  inline static Ref<StuntsMissionManager> instance;

  std::vector<Ref<GameObject>> Missions;  // course templates by mission index
  Ref<GameObject> VictoryEffects;
  Ref<GameObject> speedParticles;
  Ref<VehicleCamera> PlayerCamera;
  Ref<GameObject> currentPlayer;          // spawned and replaced by the course
  Ref<GameObject> PlayerControls;
  Ref<GameObject> MissionCompleteScreen, MissionFailedScreen;
  Ref<GameObject> EngineStart_Btn;
  Ref<GameObject> NextBtn, PauseScreen, ContinueBtn, Homebtn, Continuebtn_fail, Homebtn_fail, Continuebtn_pause,
      Homebtn_Pause;
  Ref<Text> Cash_Reward_Txt, Diamond_Reward_Txt;
  Ref<AudioSource> EngineStart, GameplayMusic, FinishPoint_Horn, FinishPoint_Music, FailedAudio;
  Ref<VehicleController> car_Controller;
  std::vector<Ref<TweenAnimation>> DAnimations;
  bool isMissionFailed = false;
  Ref<GameObject> cashConfetti;  // shown by the car's cash collector on every pick-up
  Ref<Text> LevelText;           // the HUD's "Level N" of the course being played
  Ref<Text> DashboardSpeedText;  // the speed label every spawned car writes (the speedometer reads it)

  // The mission index this scene plays ("CurrentSelectedStuntEvent", checked against Missions).
  int missionIndex() const { return missionIndex_; }
  // The course copy spawned from Missions[missionIndex] (null when it could not be spawned).
  GameObject* course() const { return course_.get(); }

  void RegisterOperations() override;
  void OnCreate() override;
  void OnStart() override;

  Task EnsureParkourMissionAndSetupPlayer();
  void StartVehicleEngine();
  void UpdateVehicle_Physics();
  Task CinematicCamSettings(float time);
  void HandleMissionFail();
  void RetryMissionFromLastCheckpoint();
  void RevivePlayer();
  void PostRespawnCleanup();
  void ResetCurrentFailureTrigger();
  void Pause();
  void Resume();
  void Next();
  void Restart();
  void Home();
  void ContinueBtnFn();
  void RewardedVideo();
  void EnableReward();
  void ApplyNOS();
  void ResetPlayer();
  void PlayAnimations(GameObject* parent);

 private:
  void SetTimeAndAudio(float timeScale, bool audioPaused);
  void LoadAndPassAdGate(const char* scene, std::function<void()> continuation);
  int missionIndex_ = 0;
  Ref<GameObject> course_;
  // Whether the driving controls were up when the game was paused: the pause button stays on
  // screen before the engine start and on the completion screen, where they must stay hidden.
  bool controlsBeforePause_ = true;
};

}  // namespace tv
