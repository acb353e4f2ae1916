#pragma once
// Where the game's content (catalogue JSON, levels, settings, fonts, scripts) is read from:
// the --assets flag, else the source tree's assets/ folder the build was made from.
#include <filesystem>
#include <string_view>

namespace tv {

// True for a relative path that stays inside the folder it is joined to: not empty, no root, no
// ".." part, no NUL. Paths named by content or saved data are checked with it.
inline bool StaysInsideFolder(std::string_view rel) {
  if (rel.empty() || rel.find('\0') != std::string_view::npos) return false;
  std::filesystem::path p{std::string(rel)};
  if (p.has_root_path()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

struct AssetFolder {
  std::filesystem::path root;
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return root / rel; }
};

}  // namespace tv
