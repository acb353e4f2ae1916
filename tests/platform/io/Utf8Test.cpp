/*
 * Pins down FindInvalidUtf8, which returns nullopt for valid text and otherwise a byte offset,
 * first with the shortest and longest code points of each length and then with malformed
 * sequences.
 */
#include "platform/io/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tv {
namespace {

TEST(Utf8, AcceptsEveryEncodingLengthAtItsBoundaries) {
  // U+0000, U+007F, U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF
  const char raw[] = "\x00\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                     "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
  // The length is passed because raw starts with a NUL byte, where a plain C string would end; the
  // 1 drops the literal's own terminator.
  const std::string text(raw, sizeof raw - 1);
  ASSERT_EQ(text.size(), 26u);
  EXPECT_EQ(FindInvalidUtf8(text), std::nullopt);
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(Utf8, ReportsTheOffsetOfTheFirstBadSequence) {
  struct Case {
    const char* name;
    std::string text;
    // Where the bad sequence starts, not the byte that breaks it: E2 82 41 gives 0 although the 41
    // at index 2 is at fault.
    size_t offset;
  };
  const Case cases[] = {
      {"lone continuation byte", "ab\x80", 2},
      {"overlong two-byte form of '/'", "\xC0\xAF", 0},
      {"overlong C1 lead", "x\xC1\xBF", 1},
      {"overlong three-byte form", "\xE0\x9F\xBF", 0},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", 0},
      {"high surrogate", "ok\xED\xA0\x80", 2},
      {"low surrogate", "\xED\xBF\xBF", 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"F5 lead byte", "\xF5\x80\x80\x80", 0},
      {"FF byte", "abc\xFF", 3},
      {"sequence cut by the end", "\xE2\x82", 0},
      {"four-byte sequence cut by the end", "a\xF0\x9F\x9A", 1},
      {"continuation replaced by ASCII", "\xE2\x82\x41", 0},
      {"good then bad", "\xC3\xA9\xC3", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FindInvalidUtf8(c.text), std::optional<size_t>(c.offset)) << c.name;
}

}  // namespace
}  // namespace tv
