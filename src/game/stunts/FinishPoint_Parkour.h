#pragma once
// The finish of a stunt course: pays the reward, records the time and the stars, unlocks the
// next level and brings up the completion screen.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace tv {

class FinishPoint_Parkour : public Component {
 public:
  void RegisterOperations() override;
  void OnTriggerEnter(Collider& other) override;

  // Stars by the clock's whole minutes: under one 3, under two 2, else 1.
  static int StarsForMinutes(int minutes) { return minutes <= 0 ? 3 : minutes == 1 ? 2 : 1; }

 private:
  Task Complete();
};

}  // namespace tv
