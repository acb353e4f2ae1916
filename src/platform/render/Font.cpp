/*
 * Turns UTF-8 text into textured quads cut from a single glyph atlas. Load bakes the atlas and
 * fills two glyph tables; Measure and Layout then walk a line with NextCodepoint, look each code
 * point up through Glyph and scale the baked metrics by px / kBakePx. Until a Load succeeds,
 * Measure returns 0 and Layout adds nothing.
 */
#include "platform/render/Font.h"

#include <fstream>
#include <iterator>

namespace tv {

namespace {
// The order matters: extra_ holds its glyphs at the same indices.
constexpr uint32_t kExtra[] = {0x20AC, 0x2022, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605};
}

// Needs i < s.size(). The lead byte gives the length, and each further byte adds six bits: E2 82
// AC starts as 2, becomes 0x82, then 0x20AC.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // A stray or cut-off sequence still consumes one byte, so callers' loops end.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return '?';
  }
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

bool Font::Load(const std::filesystem::path& ttf) {
  std::ifstream in(ttf, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return false;
  int a, d, g;
  stbtt_GetFontVMetrics(&info, &a, &d, &g);
  float s = stbtt_ScaleForPixelHeight(&info, kBakePx);
  ascent_ = a * s, descent_ = d * s, lineGap_ = g * s;

  std::vector<uint8_t> atlas(size_t(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, atlas.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) return false;
  stbtt_PackSetOversampling(&pc, 2, 2);
  latin_.assign(224, {});
  extra_.assign(std::size(kExtra), {});
  std::vector<int> extraCodes(std::begin(kExtra), std::end(kExtra));
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = kBakePx;
  ranges[0].first_unicode_codepoint_in_range = 32;
  ranges[0].num_chars = 224;
  ranges[0].chardata_for_range = latin_.data();
  ranges[1].font_size = kBakePx;
  ranges[1].array_of_unicode_codepoints = extraCodes.data();
  ranges[1].num_chars = int(extraCodes.size());
  ranges[1].chardata_for_range = extra_.data();
  int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges, 2);
  stbtt_PackEnd(&pc);
  if (!ok) return false;
  // Stored last because loaded() tests atlas_: a failed first Load leaves the font unloaded.
  atlas_ = std::move(atlas);
  return true;
}

const stbtt_packedchar* Font::Glyph(uint32_t cp) const {
  if (cp >= 32 && cp < 256) return &latin_[cp - 32];
  for (size_t i = 0; i < std::size(kExtra); ++i)
    if (kExtra[i] == cp) return &extra_[i];
  // Never null: uncovered code points borrow the question mark.
  return &latin_['?' - 32];
}

float Font::Measure(std::string_view line, float px) const {
  if (!loaded()) return 0;
  // At px 24 the scale is 0.5, so a baked advance of 30 adds 15.
  float w = 0, s = px / kBakePx;
  for (size_t i = 0; i < line.size();) w += Glyph(NextCodepoint(line, i))->xadvance * s;
  return w;
}

void Font::Layout(std::string_view line, float px, float x, float baseline, std::vector<Quad>& out) const {
  if (!loaded()) return;
  float s = px / kBakePx, inv = 1.0f / kAtlasSize;
  for (size_t i = 0; i < line.size();) {
    const stbtt_packedchar* g = Glyph(NextCodepoint(line, i));
    // An empty atlas box adds no quad, but the pen still advances.
    if (g->x1 > g->x0)
      out.push_back({x + g->xoff * s, baseline + g->yoff * s, x + g->xoff2 * s, baseline + g->yoff2 * s, g->x0 * inv,
                     g->y0 * inv, g->x1 * inv, g->y1 * inv});
    x += g->xadvance * s;
  }
}

}  // namespace tv
