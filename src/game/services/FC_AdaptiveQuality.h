#pragma once
// Tunes the renderer's quality level to the machine in the first seconds of play: measures the
// frame rate in short windows, steps the level down below a floor and up above a ceiling, and
// after a set play time settles on the level it used most. Each window also tells the free-roam
// controller to run in its low-end (level below 2) or high-end mode.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class QualitySettings;

class FC_AdaptiveQuality : public Component {
 public:
  inline static Ref<FC_AdaptiveQuality> instance;
  Ref<GameObject> Debugger;
  bool ShowDebugLog = true;
  float TargetFPS_min = 20;
  float TargetFPS_max = 30;
  float DelayBeforeStarting = 3;  // s of game time
  float AtStart_CheckEvery = 1;   // s
  float Then_WhenItsStable_CheckEvery = 3;  // s
  bool StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
  float StayOnTheMostUsedQualitySettingsAfter = 15;  // s of total time; 0 or less adapts forever
  std::vector<int> SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  bool ApplyExpensiveQualityChanges = true;
  int Current_Frames = 0;
  float Current_Time = 0;
  float Total_Time = 0;
  bool OK_To_Start_Counting = false;
  float Currently_CheckEvery = 1;
  float Current_FPS = 0;
  int Current_Quality = 0;
  bool ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
  int CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
  int FramesToSkip_AfterTheQualityHasChanged = 5;

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  void FC_StartQualityCheck();
  // The level with the largest count; the lower level on equal counts.
  static int MostUsedLevel(const std::vector<int>& counts);

  // Levels 2, 1, 0 get a maximum level-of-detail index of 0, 1, 2; the game is left at level 0.
  static void PrepareLevels(QualitySettings& quality, bool applyExpensive);

 private:
  Task DelayedStart();
  void Settle();
  void Say(const std::string& line);
  QualitySettings* Quality() const;

  CoroutineHandle delayedStart_;
  bool reportedNoCity_ = false;
};

}  // namespace tv
