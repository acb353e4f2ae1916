#pragma once
// A TrueType font baked once into an alpha atlas (stb_truetype) and laid out by scaling the
// baked glyphs: one atlas serves every text size. Covers Latin-1 plus a few common symbols.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <stb/stb_truetype.h>

namespace tv {

class Font {
 public:
  struct Quad {
    float x0, y0, x1, y1;  // pixels, y down
    float s0, t0, s1, t1;  // atlas coordinates
  };

  bool Load(const std::filesystem::path& ttf);
  bool loaded() const { return !atlas_.empty(); }

  // Width of one line at `px` pixels of em height.
  float Measure(std::string_view line, float px) const;
  // Glyph quads for one line whose baseline starts at (x, baseline).
  void Layout(std::string_view line, float px, float x, float baseline, std::vector<Quad>& out) const;
  float Ascent(float px) const { return ascent_ * px / kBakePx; }
  float Descent(float px) const { return descent_ * px / kBakePx; }  // negative
  float LineHeight(float px) const { return (ascent_ - descent_ + lineGap_) * px / kBakePx; }

  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakePx = 48;
  const std::vector<uint8_t>& atlas() const { return atlas_; }

 private:
  const stbtt_packedchar* Glyph(uint32_t codepoint) const;
  std::vector<uint8_t> atlas_;
  std::vector<stbtt_packedchar> latin_;   // 32..255
  std::vector<stbtt_packedchar> extra_;   // kExtra
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Decodes one code point and advances `i`; bad bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace tv
