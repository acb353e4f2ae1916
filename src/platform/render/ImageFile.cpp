/*
 * Decodes picture files into RGBA bytes the caller owns, and writes RGB frames as PNG.
 */
#include "platform/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/render/Renderer.h"

namespace tv {

std::optional<Picture> LoadPicture(const std::filesystem::path& path) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb expand grey or RGB pictures to RGBA; n still receives the
  // file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return std::nullopt;
  Picture p{w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4)};
  stbi_image_free(data);
  return p;
}

bool WritePng(const std::string& path, const FrameImage& image) {
  if (image.empty() || image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

}  // namespace tv
