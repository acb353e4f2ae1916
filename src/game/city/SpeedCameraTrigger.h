#pragma once
// One speed camera: a trigger on the road with a sign. Through it at or above MaxSpeed pays the
// reward once and removes the camera; above 40 but too slow flashes and plays the failure
// animation; slower cars pass unnoticed.
#include "platform/core/Component.h"

namespace tv {

class Text;

class SpeedCameraTrigger : public Component {
 public:
  Ref<GameObject> Parent;
  Ref<Text> RewardText;
  Ref<Text> RequiredSpeedText;
  int reward = 100;
  int MaxSpeed = 60;
  int speed = 0;

  static constexpr int kNoticeAbove = 40;

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void RegisterOperations() override;
};

}  // namespace tv
