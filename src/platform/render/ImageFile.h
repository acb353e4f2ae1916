#pragma once
// Pictures from files (PNG, JPEG ... through stb_image) as 8-bit RGBA.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tv {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

// Nothing when the file is missing or does not decode.
std::optional<Picture> LoadPicture(const std::filesystem::path& path);

}  // namespace tv
