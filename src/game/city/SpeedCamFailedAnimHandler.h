#pragma once
// The failure animation of a speed camera in three stages (warning, measured speed, required
// speed), and the one-operation components its timed events call.
#include "platform/core/Component.h"

namespace tv {

class SpeedCamFailedAnimHandler : public Component {
 public:
  static inline Ref<SpeedCamFailedAnimHandler> instance;
  Ref<GameObject> WarningText, CurrentSpeed, RequiredSpeed;

  void OnStart() override { SetInstance(instance); }
  void OnEnable() override { SetInstance(instance); }
  void RegisterOperations() override;
  void ShowCurrentSpeed();
  void ShowRequiredSpeed();
  void ResetAnimSettings();
};

class enableCurrentSpeed : public Component {
 public:
  void EnableCurrentSpeed();
  void RegisterOperations() override { Op("EnableCurrentSpeed", &enableCurrentSpeed::EnableCurrentSpeed); }
};

class enableRequiredSpeed : public Component {
 public:
  void EnableRequiredSpeed();
  void RegisterOperations() override { Op("EnableRequiredSpeed", &enableRequiredSpeed::EnableRequiredSpeed); }
};

class resetAnimation : public Component {
 public:
  void ResetAnim();
  void RegisterOperations() override { Op("ResetAnim", &resetAnimation::ResetAnim); }
};

class flashScript : public Component {
 public:
  void DisableFlash();
  void RegisterOperations() override { Op("DisableFlash", &flashScript::DisableFlash); }
};

}  // namespace tv
