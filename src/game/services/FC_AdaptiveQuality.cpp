/*
 * Measures the frame rate in windows and moves the renderer's quality level by at most one step
 * per window to keep it between TargetFPS_min and TargetFPS_max. OnEnable prepares the levels,
 * OnStart resets the counters and starts a delay, and OnFrame counts only after that delay has set
 * OK_To_Start_Counting. A level change makes OnFrame ignore a few frames before the next window.
 * Each window also counts the level in use, and once Total_Time reaches the limit, measuring stops
 * and Settle picks the level with the highest count.
 */
#include "game/services/FC_AdaptiveQuality.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace tv {

void FC_AdaptiveQuality::RegisterOperations() {
  Field("Debugger", &FC_AdaptiveQuality::Debugger);
  Field("ShowDebugLog", &FC_AdaptiveQuality::ShowDebugLog);
  Field("TargetFPS_min", &FC_AdaptiveQuality::TargetFPS_min);
  Field("TargetFPS_max", &FC_AdaptiveQuality::TargetFPS_max);
  Field("DelayBeforeStarting", &FC_AdaptiveQuality::DelayBeforeStarting);
  Field("AtStart_CheckEvery", &FC_AdaptiveQuality::AtStart_CheckEvery);
  Field("Then_WhenItsStable_CheckEvery", &FC_AdaptiveQuality::Then_WhenItsStable_CheckEvery);
  Field("StayOnTheMostUsedQualitySettingsAfterTheTimeBelow", &FC_AdaptiveQuality::StayOnTheMostUsedQualitySettingsAfterTheTimeBelow);
  Field("StayOnTheMostUsedQualitySettingsAfter", &FC_AdaptiveQuality::StayOnTheMostUsedQualitySettingsAfter);
  Field("SaveHowManyTimesTheCurrentQualityWasUsed_Array", &FC_AdaptiveQuality::SaveHowManyTimesTheCurrentQualityWasUsed_Array);
  Field("ApplyExpensiveQualityChanges", &FC_AdaptiveQuality::ApplyExpensiveQualityChanges);
  Field("Current_Frames", &FC_AdaptiveQuality::Current_Frames);
  Field("Current_Time", &FC_AdaptiveQuality::Current_Time);
  Field("Total_Time", &FC_AdaptiveQuality::Total_Time);
  Field("OK_To_Start_Counting", &FC_AdaptiveQuality::OK_To_Start_Counting);
  Field("Currently_CheckEvery", &FC_AdaptiveQuality::Currently_CheckEvery);
  Field("Current_FPS", &FC_AdaptiveQuality::Current_FPS);
  Field("Current_Quality", &FC_AdaptiveQuality::Current_Quality);
  Field("ItsTimeToSkipFrames_ToLetTheNewQualityApply", &FC_AdaptiveQuality::ItsTimeToSkipFrames_ToLetTheNewQualityApply);
  Field("CurrentFramesSkiped_AfterTheQualityHasChanged", &FC_AdaptiveQuality::CurrentFramesSkiped_AfterTheQualityHasChanged);
  Field("FramesToSkip_AfterTheQualityHasChanged", &FC_AdaptiveQuality::FramesToSkip_AfterTheQualityHasChanged);
  Op("FC_StartQualityCheck", &FC_AdaptiveQuality::FC_StartQualityCheck);
}

QualitySettings* FC_AdaptiveQuality::Quality() const {
  Renderer* r = engine().Get<Renderer>();
  return r ? &r->quality() : nullptr;
}

void FC_AdaptiveQuality::PrepareLevels(QualitySettings& quality, bool applyExpensive) {
  // The level-of-detail limit is set for the level just selected, so the selection must come
  // first. Going downwards ends on level 0, from which play starts and climbs if the frame rate
  // allows.
  for (int level : {2, 1, 0}) {
    quality.SetQualityLevel(level, applyExpensive);
    quality.SetMaximumLODLevel(2 - level);
  }
}

void FC_AdaptiveQuality::OnEnable() {
  SetInstance(instance);
  if (QualitySettings* q = Quality()) PrepareLevels(*q, true);
}

void FC_AdaptiveQuality::OnStart() {
  OK_To_Start_Counting = false;
  Current_Frames = 0;
  Current_Time = 0;
  ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
  CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
  // Total_Time starts with the delay included: with 3 s of delay and a limit of 15, about 12 s of
  // measured windows lead to settling.
  Total_Time = DelayBeforeStarting;
  Currently_CheckEvery = AtStart_CheckEvery;
  if (ShowDebugLog && Debugger) Debugger->SetActive(true);
  if (StayOnTheMostUsedQualitySettingsAfter > 0) {
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = true;
    SaveHowManyTimesTheCurrentQualityWasUsed_Array.assign(QualitySettings::kLevelCount, 0);
  } else {
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
    // OnFrame takes an empty array as the sign not to settle.
    SaveHowManyTimesTheCurrentQualityWasUsed_Array.clear();
  }
  delayedStart_ = StartCoroutine(DelayedStart());
}

void FC_AdaptiveQuality::FC_StartQualityCheck() {
  // Stopping the pending delay keeps an earlier coroutine from opening the gate before the new
  // wait is over.
  if (delayedStart_) StopCoroutine(delayedStart_);
  OK_To_Start_Counting = false;
  delayedStart_ = StartCoroutine(DelayedStart());
}

Task FC_AdaptiveQuality::DelayedStart() {
  co_await WaitSeconds(DelayBeforeStarting);
  OK_To_Start_Counting = true;
}

void FC_AdaptiveQuality::Say(const std::string& line) {
  if (ShowDebugLog) log().Info(line);
}

void FC_AdaptiveQuality::OnFrame() {
  if (!OK_To_Start_Counting) return;
  QualitySettings* quality = Quality();
  if (!quality) return;
  // Frames right after a change are left out of the count, time included, so they do not distort
  // the new level's figure. With the default of 5, the fifth frame clears the flag but is itself
  // skipped; counting resumes on the sixth.
  if (ItsTimeToSkipFrames_ToLetTheNewQualityApply) {
    if (++CurrentFramesSkiped_AfterTheQualityHasChanged >= FramesToSkip_AfterTheQualityHasChanged) {
      ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
      CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
    }
    return;
  }
  ++Current_Frames;
  Current_Time += time().deltaTime();

  // The second test prevents a division by zero when the interval is 0 and no time has passed.
  if (Current_Time >= Currently_CheckEvery && Current_Time > 0) {
    Current_FPS = float(Current_Frames) / Current_Time;
    Current_Quality = quality->level();
    Say(fmt::format("Current FPS = {}", Current_FPS));
    // With limits of 20 and 30, 18 frames in 1 s give step -1, 25 give 0 and 36 give 1; exactly 20
    // or 30 changes nothing.
    int step = Current_FPS < TargetFPS_min ? -1 : Current_FPS > TargetFPS_max ? 1 : 0;
    if (step == 0) {
      Say(fmt::format("Between min and max fps: No changes to the current quality level ({})", Current_Quality));
      Currently_CheckEvery = Then_WhenItsStable_CheckEvery;
    } else {
      quality->SetQualityLevel(Current_Quality + step, ApplyExpensiveQualityChanges);
      // The level is read back because a step past either end may leave it unchanged; only a real
      // change starts the frame skipping.
      int now = quality->level();
      if (now != Current_Quality) {
        ItsTimeToSkipFrames_ToLetTheNewQualityApply = true;
        Say(fmt::format("{} Quality Level from ({}) to ({})", step < 0 ? "Decreasing" : "Increasing", Current_Quality, now));
      } else {
        Say(fmt::format("Currently in the {} quality level ({})", step < 0 ? "lowest" : "highest", now));
      }
    }
    // Read after a possible step, so the count and the city's mode follow the new level, not the
    // one just measured.
    int level = quality->level();
    auto& counts = SaveHowManyTimesTheCurrentQualityWasUsed_Array;
    if (!counts.empty() && level >= 0 && level < int(counts.size())) ++counts[level];
    // The city's handler lives in a later layer: reached by name. Only the city has one, so its
    // absence elsewhere is said once.
    const char* op = level < 2 ? "ApplyLowEndDeviceSettings" : "ApplyHighEndDeviceSettings";
    if (Component* city = world().FindComponentByClass("Gameplay_Handler")) {
      city->CallOperation(op);
    } else if (!reportedNoCity_) {
      reportedNoCity_ = true;
      log().Warningf("FC_AdaptiveQuality: no Gameplay_Handler loaded to call {}", op);
    }
    Total_Time += Current_Time;
    Current_Frames = 0;
    Current_Time = 0;
  }

  if (!SaveHowManyTimesTheCurrentQualityWasUsed_Array.empty() &&
      Total_Time >= StayOnTheMostUsedQualitySettingsAfter) {
    OK_To_Start_Counting = false;
    Settle();
  }
}

int FC_AdaptiveQuality::MostUsedLevel(const std::vector<int>& counts) {
  // An empty list gives 0, since the loop never reads it; {4, 6, 6} gives 1, because only a larger
  // count replaces the best.
  int best = 0;
  for (int i = 1; i < int(counts.size()); ++i)
    if (counts[i] > counts[best]) best = i;
  return best;
}

void FC_AdaptiveQuality::Settle() {
  QualitySettings* quality = Quality();
  if (!quality) return;
  int level = MostUsedLevel(SaveHowManyTimesTheCurrentQualityWasUsed_Array);
  Say(fmt::format("The most used quality level is ({}).", level));
  if (level != quality->level()) {
    Say(fmt::format("Changing quality level from ({}) to ({}).", quality->level(), level));
    quality->SetQualityLevel(level, ApplyExpensiveQualityChanges);
  } else {
    Say("And that's the current quality level.");
  }
}

}  // namespace tv
