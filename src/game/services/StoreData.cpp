#include "game/services/StoreData.h"

#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Json.h"

namespace tv {

std::optional<StoreData> StoreData::Load(Engine& engine) {
  AssetFolder* assets = engine.Get<AssetFolder>();
  if (!assets) return std::nullopt;
  auto text = ReadFile(*assets / "resources" / "StoreData.json");
  if (!text) return std::nullopt;
  auto json = ParseJson(text.Value());
  if (!json || !json.Value().is_object()) {
    engine.log().Warning("StoreData: the resource is damaged");
    return std::nullopt;
  }
  auto it = json.Value().find("keystoreAlias");
  if (it == json.Value().end() || !it->is_string()) {
    engine.log().Warning("StoreData: the resource has no keystoreAlias text");
    return std::nullopt;
  }
  return StoreData{it->get<std::string>()};
}

}  // namespace tv
