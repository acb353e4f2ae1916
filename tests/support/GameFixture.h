#pragma once
// An engine on a manual clock with a fresh progress store in a temporary folder, for tests of
// game components.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestStore.h"

namespace tv::test {

struct GameFixture {
  TempDir dir;
  TestEngine t;
  std::unique_ptr<Store> store;
  World& world = t.world;

  GameFixture() {
    store = ProvideTestStore(dir.path, t.engine);
  }
  bool Logged(std::string_view text) { return t.engine.log().Contains(text); }
};

}  // namespace tv::test
