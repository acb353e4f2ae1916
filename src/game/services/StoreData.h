#pragma once
// A data asset among the app's resources ("StoreData"): the alias of the key the build was
// signed with.
#include <optional>
#include <string>

namespace tv {

class Engine;

struct StoreData {
  std::string keystoreAlias;

  // The resource "StoreData" (resources/StoreData.json in the content folder), or none when it is
  // missing or damaged.
  static std::optional<StoreData> Load(Engine& engine);
};

}  // namespace tv
