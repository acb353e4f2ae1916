#include "platform/tween/AnimationEvents.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tv {

void AnimationEvents::RegisterOperations() {
  Field("eventTimes", &AnimationEvents::eventTimes);
  Field("eventTargets", &AnimationEvents::eventTargets);
  Field("eventOperations", &AnimationEvents::eventOperations);
  Field("unscaledTime", &AnimationEvents::unscaledTime);
}

void AnimationEvents::Add(float at, Component* target, std::string operation) {
  eventTimes.push_back(at);
  eventTargets.emplace_back(target);
  eventOperations.push_back(std::move(operation));
}

void AnimationEvents::OnEnable() {
  elapsed_ = 0;
  next_ = 0;
}

void AnimationEvents::OnFrame() {
  elapsed_ += unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  size_t n = std::min({eventTimes.size(), eventTargets.size(), eventOperations.size()});
  // An event can hide this object: stop as soon as it is no longer shown.
  while (next_ < n && elapsed_ >= eventTimes[next_] && isActiveAndEnabled()) {
    size_t i = next_++;
    if (Component* c = eventTargets[i].get()) c->CallOperation(eventOperations[i]);
  }
}

}  // namespace tv
