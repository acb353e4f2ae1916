#pragma once
// The parking scene's controller: shows the chosen mission, fills the bay while the car stands
// in it, pays and records the mission at a full bay, and runs the pause and end screens.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AudioSource;
class BoxCollider;
class Image;
class Text;
class TweenAnimation;
class VehicleCamera;
class VehicleController;

class Parking_Missions_Manager : public Component {
 public:
  static constexpr float kFillPerSecond = 0.3f;  // of game time: a bay is held for about 3.33 s
  static constexpr int kLastMission = 24;        // the special last mission: continue, no next

  inline static Ref<Parking_Missions_Manager> instance;

  std::vector<Ref<GameObject>> Missions;
  Ref<GameObject> VictoryEffects;
  Ref<VehicleCamera> PlayerCamera;
  bool StartFilling = false;
  Ref<BoxCollider> parkingTrigger;
  Ref<GameObject> currentPlayer;
  Ref<GameObject> PlayerControls;
  Ref<GameObject> MissionCompleteScreen;
  Ref<GameObject> EngineStart_Btn;
  Ref<GameObject> NextBtn, ContinueBtn, HomeBtn;
  Ref<GameObject> Continuebtn_fail, Homebtn_fail;
  Ref<GameObject> Continuebtn_pause, Homebtn_Pause;
  Ref<GameObject> PauseScreen;
  Ref<Image> ParkingFillEffect;
  Ref<Text> Cash_Reward_Txt, Diamond_Reward_Txt;
  Ref<AudioSource> GameplayMusic, ParkingTune, FinishPoint_Music;
  Ref<VehicleController> car_Controller;
  std::vector<Ref<TweenAnimation>> DAnimations;
  Ref<Text> DashboardSpeedText;  // the speed label the spawned car writes

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  void StartVehicleEngine();
  void LevelComplete();
  void Pause();
  void Resume();
  void Next();
  void Restart();
  void Home();
  void ContinueBtnFn();
  void RewardedVideo();
  void EnableReward();
  void ApplyNOS();
  void PlayAnimations(GameObject* parent);
  void PlayAnimationsOf(std::string_view parentName);  // scene bindings name the parent
  void CinematicCamSettings(float time);
  void UpdateVehicle_Physics();

  // The mission being played: the stored index, or 0 when the stored one is not a mission.
  int missionIndex() const { return missionIndex_; }

 private:
  int ReadMissionIndex();
  void LeaveTo(const char* scene, bool clearAudioPause);
  void SetAudioPause(bool on);
  void EndMissionSounds();
  int missionIndex_ = 0;
};

}  // namespace tv
