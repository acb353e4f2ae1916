/*
 * Plays a list of timed calls against a clock that restarts on every enable. Each frame adds the
 * scaled or unscaled frame time, then walks forward from next_ through the entries that are due.
 * An entry is used up once reached, whether or not its target or operation exists, so it runs at
 * most once per enable.
 */
#include "platform/tween/AnimationEvents.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv {

void AnimationEvents::RegisterOperations() {
  Field("eventTimes", &AnimationEvents::eventTimes);
  Field("eventTargets", &AnimationEvents::eventTargets);
  Field("eventOperations", &AnimationEvents::eventOperations);
  Field("unscaledTime", &AnimationEvents::unscaledTime);
}

void AnimationEvents::Add(float at, GameObject* target, std::string operation) {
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
  // Lists of unequal length are cut to the shortest, so no index runs past an end.
  size_t n = std::min({eventTimes.size(), eventTargets.size(), eventOperations.size()});
  // An event can hide this object: stop as soon as it is no longer shown.
  while (next_ < n && elapsed_ >= eventTimes[next_] && isActiveAndEnabled()) {
    // Advanced before the call, so a reset of next_ by OnEnable during the operation is kept.
    size_t i = next_++;
    GameObject* target = eventTargets[i].get();
    if (!target) continue;
    bool called = false;
    for (Component* c : target->GetComponents<Component>())
      if (c->operations().Find(eventOperations[i])) {
        c->CallOperation(eventOperations[i]);
        called = true;
        break;
      }
    if (!called) log().Warningf("AnimationEvents: nothing on '{}' has an operation '{}'", target->name(), eventOperations[i]);
  }
}

}  // namespace tv
