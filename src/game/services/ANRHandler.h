#pragma once
// Starts the ANR monitor plug-in, but only in builds signed with one of our publishing keys.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/StoreData.h"

namespace tv {

class Component;
namespace interop {
class AndroidJavaClass;
}

class ANRHandler {
 public:
  explicit ANRHandler(Component& owner);
  ~ANRHandler();

  std::optional<StoreData> storeData;
  std::shared_ptr<interop::AndroidJavaClass> pluginClass;
  std::vector<std::string> keystores;  // the signing-key aliases of our publishing accounts

  void AnalyseANRThreads();
  void OnTestButtonClicked();

 private:
  Component& owner_;
};

}  // namespace tv
