#pragma once
// Where the game's content (catalogue JSON, levels, settings, fonts, scripts) is read from:
// the --assets flag, else the source tree's assets/ folder the build was made from.
#include <filesystem>

namespace tv {

struct AssetFolder {
  std::filesystem::path root;
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return root / rel; }
};

}  // namespace tv
