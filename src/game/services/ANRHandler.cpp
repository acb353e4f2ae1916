/*
 * Looks up the alias from the loaded store data in a fixed list and, on a match with a Java
 * runtime present, creates and starts the monitor class. The class handle is kept for the test
 * button, which does nothing until it exists.
 */
#include "game/services/ANRHandler.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/interop/JavaInterop.h"

namespace tv {

ANRHandler::ANRHandler(Component& owner)
    : keystores{"torqueville-release", "torqueville-store-b", "torqueville-store-c",
                "torqueville-store-d",  "torqueville-store-e", "torqueville-store-f"},
      owner_(owner) {}

ANRHandler::~ANRHandler() = default;

void ANRHandler::AnalyseANRThreads() {
  Engine& engine = owner_.engine();
  storeData = StoreData::Load(engine);
  if (!storeData) {
    engine.log().Error("'storeData' not found, ANR-Threads will not be analysed.");
    return;
  }
  for (const std::string& alias : keystores) {
    if (alias != storeData->keystoreAlias) continue;
    // Without a Java runtime pluginClass stays unset, yet the match is still logged below.
    if (auto* rt = engine.Get<interop::JavaRuntime>()) {
      // A failing Java call is logged and goes no further, so the game runs on without the
      // monitor.
      try {
        pluginClass = std::make_shared<interop::AndroidJavaClass>(*rt, "ProcessExecuter");
        pluginClass->CallStatic("create");
        pluginClass->CallStatic("start");
      } catch (const std::exception& e) {
        engine.log().Warningf("ANRHandler: the monitor did not start ({})", e.what());
      }
    }
    engine.log().Info("STORE MATCHED = " + alias);
  }
}

void ANRHandler::OnTestButtonClicked() {
  if (!pluginClass) return;
  try {
    pluginClass->CallStatic("generateANROnMainThreadTEST");
  } catch (const std::exception& e) {
    owner_.engine().log().Warningf("ANRHandler: {}", e.what());
  }
}

}  // namespace tv
