#pragma once
// Golden-image comparison: mean absolute channel difference and the share of pixels that differ
// by more than a visible step. Set TV_UPDATE_REFERENCES=1 to rewrite the references.
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Renderer.h"

namespace tv::test {

struct ImageDiff {
  bool comparable = false;
  double meanAbs = 0;        // 0..255
  double visibleShare = 0;   // pixels with a channel off by more than 24
};

inline ImageDiff Compare(const FrameImage& img, const std::filesystem::path& reference) {
  int w, h, n;
  unsigned char* ref = stbi_load(reference.c_str(), &w, &h, &n, 3);
  ImageDiff d;
  if (!ref) return d;
  if (w == img.width && h == img.height) {
    d.comparable = true;
    long long sum = 0, visible = 0;
    for (int i = 0; i < w * h; ++i) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        int diff = std::abs(int(ref[i * 3 + c]) - int(img.rgb[i * 3 + c]));
        sum += diff;
        worst = std::max(worst, diff);
      }
      if (worst > 24) ++visible;
    }
    d.meanAbs = double(sum) / (double(w) * h * 3);
    d.visibleShare = double(visible) / (double(w) * h);
  }
  stbi_image_free(ref);
  return d;
}

// Pixels of two frames of one size with a channel off by more than a visible step.
inline long long VisiblyDiffering(const FrameImage& a, const FrameImage& b) {
  long long n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
    n += worst > 24;
  }
  return n;
}

inline bool UpdatingReferences() {
  const char* v = std::getenv("TV_UPDATE_REFERENCES");
  return v && *v == '1';
}

}  // namespace tv::test
