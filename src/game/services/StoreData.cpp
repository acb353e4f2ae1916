/*
 * Reads the key alias from a JSON resource and returns it only when the folder, the file and the
 * member can all be read.
 */
#include "game/services/StoreData.h"

#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/Json.h"

namespace tv {

std::optional<StoreData> StoreData::Load(Engine& engine) {
  AssetFolder* assets = engine.Get<AssetFolder>();
  if (!assets) return std::nullopt;
  auto json = ReadJsonObjectFile(*assets / "resources" / "StoreData.json", engine.log(), {"StoreData"});
  if (!json) return std::nullopt;
  StoreData data;
  // A file without a readable alias counts as no data, not as an empty alias.
  if (!JsonMemberReader(*json, "StoreData", &engine.log()).Read("keystoreAlias", data.keystoreAlias)) {
    engine.log().Warning("StoreData: the resource has no keystoreAlias text");
    return std::nullopt;
  }
  return data;
}

}  // namespace tv
