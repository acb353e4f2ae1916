/*
 * Checks a reader and a writer for a binary record that wraps one UTF-8 string. The layout is a
 * 22-byte fixed head, a length prefix, the text and one end byte. Fixture files pin the bytes
 * independently of the writer, so a matching mistake in both directions can't hide. The other
 * tests damage good records by cutting, changing or extending them, and expect an error that names
 * the problem. ReadExact is used where reading past the end is the main risk.
 */
#include "platform/io/BinaryStringRecord.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace tv {
namespace {

// The folder is passed in by the build as a macro.
const std::string kFixtures = TV_IO_FIXTURES;

// Same text as letters() in fixtures/make_fixtures.py.
std::string Letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(char('a' + i % 26));
  return s;
}

// Counts copies of the piece, not bytes: 64 copies of a two-byte character give 128 bytes.
std::string Repeat(const std::string& piece, size_t times) {
  std::string s;
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

std::string Fixture(const std::string& name) { return test::ReadWhole(kFixtures + "/" + name); }

// The header and string record start, as every save file begins.
const std::string kHead("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
                        "\x06\x01\x00\x00\x00",
                        22);

// Decodes from a buffer of exactly the input's size, so AddressSanitizer sees any over-read.
IoResult<std::string> ReadExact(const std::string& bytes, size_t size) {
  // An empty input still gets one byte of storage, but the view's length stays 0. The size must
  // not exceed that of the input, because the copy below doesn't check it.
  auto buffer = std::make_unique<char[]>(size == 0 ? 1 : size);
  std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(size), buffer.get());
  return ReadBinaryStringRecord(std::string_view(buffer.get(), size));
}

TEST(BinaryStringRecord, HelloIsTheExactByteLayout) {
  // The length of 7 covers the prefix, five letters and the end byte, for 29 bytes in all.
  const std::string expected = kHead + std::string("\x05hello\x0B", 7);
  auto written = WriteBinaryStringRecord("hello");
  ASSERT_TRUE(written.Ok()) << written.Error();
  EXPECT_EQ(written.Value(), expected);
  EXPECT_EQ(Fixture("hello.bin"), expected);
}

TEST(BinaryStringRecord, MatchesFixturesByteForByteAndReadsThemBack) {
  const std::string e = "\xC3\xA9";  // é: one character, two bytes
  struct Case {
    const char* file;
    std::string text;
    std::string prefix;  // expected length prefix
  };
  // The prefix holds seven bits per byte, lowest first, and a set high bit means another byte
  // follows. So 127 fits in 7F, 128 becomes 80 01 and 16384 becomes 80 80 01. It counts bytes, not
  // characters. The JSON literal is split after \x9F because the following e would otherwise be
  // read as part of the hex escape.
  const Case cases[] = {
      {"empty.bin", "", std::string("\x00", 1)},
      {"hello.bin", "hello", "\x05"},
      {"len127.bin", Letters(127), "\x7F"},
      {"len128.bin", Letters(128), "\x80\x01"},
      {"len16383.bin", Letters(16383), "\xFF\x7F"},
      {"len16384.bin", Letters(16384), "\x80\x80\x01"},
      {"utf8_64chars_128bytes.bin", Repeat(e, 64), "\x80\x01"},
      {"utf8_json.bin",
       "{\"VehicleName\":\"Gro\xC3\x9F" "er Wagen \xE2\x80\x93 \xE8\xBB\x8A \xF0\x9F\x9A\x97\",\"price\":1500,"
       "\"SpeedValue\":0.8889498}",
       "\x50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = Fixture(c.file);
    // The total for hello is 22 + 1 + 5 + 1 = 29. Checking it first keeps a bad fixture from
    // looking like a fault in the reader or writer.
    ASSERT_EQ(file.size(), 22 + c.prefix.size() + c.text.size() + 1) << "fixture missing or stale";
    EXPECT_EQ(file.substr(22, c.prefix.size()), c.prefix);

    auto written = WriteBinaryStringRecord(c.text);
    ASSERT_TRUE(written.Ok()) << written.Error();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both texts, up to 16384
    // characters long.
    EXPECT_TRUE(written.Value() == file) << "writer output differs from the fixture";

    auto read = ReadBinaryStringRecord(file);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_TRUE(read.Value() == c.text);
  }
}

TEST(BinaryStringRecord, EveryTruncationFailsWithoutOverRead) {
  for (const char* name : {"hello.bin", "empty.bin", "len128.bin", "utf8_json.bin", "len16384.bin"}) {
    const std::string file = Fixture(name);
    ASSERT_FALSE(file.empty()) << name;
    // Starts at 0, the empty input, and stops one byte short of the whole file, so the cuts pass
    // through the head, prefix, text and end byte.
    for (size_t cut = 0; cut < file.size(); ++cut) {
      auto read = ReadExact(file, cut);
      EXPECT_FALSE(read.Ok()) << name << " cut at " << cut;
      EXPECT_FALSE(read.Error().empty()) << name << " cut at " << cut;
    }
    // The whole file must still decode, which shows that the failures above came from the cut.
    EXPECT_TRUE(ReadExact(file, file.size()).Ok()) << name;
  }
}

// The ids and version numbers are four bytes each, lowest first. The high-byte cases make sure all
// four are compared: a 1 at offset 4 turns root id 1 into 16777217, which a check of the low byte
// alone would accept.
TEST(BinaryStringRecord, RejectsAnyDifferenceInTheFixedBytes) {
  const std::string good = kHead + std::string("\x05hello\x0B", 7);
  struct Case {
    const char* name;
    size_t offset;
    char value;
    const char* message;
  };
  const Case cases[] = {
      {"header record type", 0, 1, "record type 1 at offset 0"},
      {"root id", 1, 2, "root id 2"},
      {"root id high byte", 4, 1, "root id"},
      {"header id", 5, 0, "header id"},
      {"major version", 9, 2, "version 2.0"},
      {"minor version", 13, 1, "version 1.1"},
      {"string record type", 17, 7, "expected a string"},
      {"object id", 18, 2, "object id 2"},
      {"object id high byte", 21, 1, "object id"},
      {"end record", 28, 0x0A, "expected the end record"},
  };
  for (const auto& c : cases) {
    // Starts from a new copy each time, so a single byte differs and the message can be tied to
    // it.
    std::string bad = good;
    bad[c.offset] = c.value;
    auto read = ReadBinaryStringRecord(bad);
    ASSERT_FALSE(read.Ok()) << c.name;
    EXPECT_NE(read.Error().find(c.message), std::string::npos) << c.name << ": " << read.Error();
  }
}

// FF FF FF FF 0F decodes to 4294967295, too big for a signed 32-bit length. Ending in 07 it is
// 2147483647, which is in range but far beyond the 6 bytes left. A length of 6 takes the end byte
// as text, and a length of 4 leaves the o where the end byte belongs. The padded five-byte form of
// 5 is accepted, though the writer uses one byte.
TEST(BinaryStringRecord, ChecksTheLengthPrefix) {
  struct Case {
    const char* name;
    std::string afterHead;
    const char* message;  // nullptr: accepted as "hello"
  };
  const Case cases[] = {
      {"six prefix bytes", std::string("\x80\x80\x80\x80\x80\x00", 6) + "hello\x0B", "longer than 5 bytes"},
      {"fifth byte continues", std::string("\x85\x80\x80\x80\x80", 5), "longer than 5 bytes"},
      {"above int32 range", std::string("\xFF\xFF\xFF\xFF\x0F", 5) + "hello\x0B", "out of range"},
      {"huge length, short file", std::string("\xFF\xFF\xFF\xFF\x07", 5) + "hello\x0B", "runs past the end"},
      {"length one too long", "\x07hello\x0B", "runs past the end"},
      {"length swallows end record", "\x06hello\x0B", "no end record"},
      {"length one too short", "\x04hello\x0B", "expected the end record"},
      {"five-byte prefix of 5", std::string("\x85\x80\x80\x80\x00", 5) + "hello\x0B", nullptr},
  };
  for (const auto& c : cases) {
    const std::string bytes = kHead + c.afterHead;
    auto read = ReadExact(bytes, bytes.size());
    if (!c.message) {
      ASSERT_TRUE(read.Ok()) << c.name << ": " << read.Error();
      EXPECT_EQ(read.Value(), "hello");
      continue;
    }
    ASSERT_FALSE(read.Ok()) << c.name;
    EXPECT_NE(read.Error().find(c.message), std::string::npos) << c.name << ": " << read.Error();
  }
}

TEST(BinaryStringRecord, RejectsTrailingBytesAndBadUtf8) {
  const std::string good = kHead + std::string("\x05hello\x0B", 7);
  // A single extra newline is enough to reject an otherwise good record.
  auto trailing = ReadBinaryStringRecord(good + "\n");
  ASSERT_FALSE(trailing.Ok());
  EXPECT_NE(trailing.Error().find("after the end record"), std::string::npos) << trailing.Error();

  // "he\xC0\xAFo": an overlong '/' at byte 2 of the text, i.e. offset 22 + 1 + 2.
  auto overlong = ReadBinaryStringRecord(kHead + std::string("\x05he\xC0\xAFo\x0B", 7));
  ASSERT_FALSE(overlong.Ok());
  EXPECT_NE(overlong.Error().find("not valid UTF-8 at offset 25"), std::string::npos) << overlong.Error();

  // A multi-byte character cut by the length prefix is invalid text, not a shorter string.
  auto cut = ReadBinaryStringRecord(kHead + std::string("\x01\xC3\xA9\x0B", 4));
  EXPECT_FALSE(cut.Ok());

  // The writer refuses what the reader would refuse, so a save can never be unreadable.
  EXPECT_FALSE(WriteBinaryStringRecord("he\xC0\xAFo").Ok());
  // These three bytes encode a surrogate, U+D800, which UTF-8 doesn't allow although the bit
  // pattern is well formed.
  EXPECT_FALSE(WriteBinaryStringRecord("\xED\xA0\x80").Ok());
}

TEST(BinaryStringRecord, GarbageNeverCrashes) {
  // The seed is fixed and mt19937's sequence is set by the standard, so a failing round can be
  // repeated.
  std::mt19937 rng(1234);
  const std::string good = Fixture("utf8_json.bin");
  ASSERT_FALSE(good.empty());
  size_t accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string bytes;
    if (round % 2 == 0) {
      // Pure noise, sometimes behind a valid header so the later checks are reached too.
      size_t n = rng() % 64;
      // Half of the 4000 rounds are noise, and half of those get the valid head. Without it, noise
      // would almost always fail at the first bytes and never reach the prefix.
      if (round % 4 == 0) bytes = kHead;
      for (size_t i = 0; i < n; ++i) bytes.push_back(char(rng()));
    } else {
      // A valid file with a few random bytes changed.
      bytes = good;
      // The limit is drawn again at each check, but it lies between 1 and 3, so one to three bytes
      // are written. A write may repeat the value already there and leave the record valid.
      for (int k = 0; k < 1 + int(rng() % 3); ++k) bytes[rng() % bytes.size()] = char(rng());
    }
    auto read = ReadExact(bytes, bytes.size());
    if (read.Ok()) {
      ++accepted;
      // Whatever is accepted was a well-formed record: writing it again gives the same bytes.
      EXPECT_EQ(WriteBinaryStringRecord(read.Value()).Value(), bytes);
    } else {
      EXPECT_FALSE(read.Error().empty());
    }
  }
  // Changes inside the text can still give a valid record, so some acceptance is normal. The bound
  // makes sure that more than half of all rounds are rejected.
  EXPECT_LT(accepted, 2000u);
}

}  // namespace
}  // namespace tv
