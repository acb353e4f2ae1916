#pragma once
// Timed events of an animation clip: each time the object is shown the clock starts at 0 and
// every event whose time has come calls its operation on its object (on the first component
// there that has an operation of that name), in list order. The three lists run in parallel
// (time, object, operation name).
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AnimationEvents : public Component {
 public:
  std::vector<float> eventTimes;
  std::vector<Ref<GameObject>> eventTargets;
  std::vector<std::string> eventOperations;
  bool unscaledTime = false;  // true: runs through a paused game

  void Add(float at, GameObject* target, std::string operation);
  float elapsed() const { return elapsed_; }

  void OnEnable() override;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  float elapsed_ = 0;
  size_t next_ = 0;
};

}  // namespace tv
