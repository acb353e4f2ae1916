#pragma once
// Loads a scene as the game's splash and loading panel do: in the background, hidden and held
// at 90 % until activation is allowed, then switched. Builders see exactly the conditions of
// the real start-up (a hidden scene, world lookups that miss it).
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/Engine.h"

namespace tv::test {

// Runs frames (at most ~20 s of them) until the scene `name` is active; false when it never is.
inline bool LoadInBackground(Engine& engine, std::string_view name) {
  auto load = engine.scenes().LoadSceneAsync(name);
  if (!load) return false;
  load->allowSceneActivation = false;
  for (int i = 0; i < 1200 && load->progress() < 0.9f; ++i) engine.StepFrame(1);
  load->allowSceneActivation = true;
  for (int i = 0; i < 1200 && !load->isDone(); ++i) engine.StepFrame(1);
  return load->isDone() && engine.scenes().activeSceneName() == name;
}

}  // namespace tv::test
