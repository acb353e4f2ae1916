#pragma once
// An engine on the manual clock with a progress store, the ad coordinator stand-in and small
// test scenes: "Next" (empty, or built in `nextSteps` steps, one per frame while loading).
#include <memory>

#include "game/ads/AdsManager.h"
#include "game/shell/DontDestroy.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestStore.h"

namespace tv::test {

struct ShellFixture : TestEngine {
  TempDir dir;
  std::unique_ptr<Store> store;
  int nextSteps = 0;
  std::function<void(SceneBuild&)> first;  // the scene under test

  ShellFixture() {
    store = ProvideTestStore(dir.path, engine);
    engine.scenes().Register("First", [this](SceneBuild& b) {
      GameObject* ads = b.world.CreateObject("AdsManager");
      ads->AddComponent<AdsManager>();
      ads->AddComponent<DontDestroy>();
      if (first) first(b);
    });
    engine.scenes().Register("Next", [this](SceneBuild& b) {
      b.world.CreateObject("NextMarker");
      for (int i = 0; i < nextSteps; ++i) b.Step([] {});
    });
    for (const char* name : {"MainMenu", "Gameplay_City", "Gameplay_Stunts"})
      engine.scenes().Register(name, [](SceneBuild&) {});
  }

  void Start() {
    engine.scenes().LoadScene("First");
    engine.scenes().ApplyPendingSwitch();
  }
  const std::string& scene() { return engine.scenes().activeSceneName(); }
  // Frames until the scene is `name` (at most `limit`); the number of frames run.
  int FramesUntilScene(const std::string& name, int limit = 3000) {
    int n = 0;
    while (scene() != name && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace tv::test
