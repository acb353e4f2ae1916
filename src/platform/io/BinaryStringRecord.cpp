/*
 * Converts one UTF-8 string to and from a small binary record: a fixed header, a string record
 * with a length prefix, and an end byte. The writer emits a single layout, and the reader accepts
 * just that layout, checking each field in file order and naming the offset or value that failed.
 * Both directions share the constants below and enforce the same length limit and UTF-8 rule, so
 * what the writer produces the reader takes back. An empty string makes a record of 24 bytes.
 */
#include "platform/io/BinaryStringRecord.h"

#include "platform/io/Utf8.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

namespace tv {

namespace {

// Standard values of the format's header, string and end records.
constexpr uint8_t kHeaderRecordType = 0;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr uint8_t kStringRecordType = 6;
constexpr int32_t kStringObjectId = 1;
constexpr uint8_t kMessageEndRecordType = 11;
// One type byte plus four int32 fields: 1 + 4 * 4.
constexpr size_t kHeaderSize = 17;
// A length of up to 31 bits needs five groups of 7 bits, since four hold only 28.
constexpr size_t kMaxLengthPrefixBytes = 5;

// Writes the low byte first whatever the host's byte order: 1 becomes 01 00 00 00 and -1 becomes
// FF FF FF FF.
void PutInt32(std::string& out, int32_t value) {
  auto u = uint32_t(value);
  for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(u >> (8 * i))));
}

// Bounds-checked cursor: every read says whether the bytes were there.
class Cursor {
 public:
  // Keeps a view and not a copy, so the bytes must outlive the cursor.
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  size_t Offset() const { return pos_; }
  size_t Left() const { return bytes_.size() - pos_; }
  bool Byte(uint8_t& out) {
    if (Left() < 1) return false;
    out = uint8_t(bytes_[pos_++]);
    return true;
  }
  bool Int32(int32_t& out) {
    // A failed read moves nothing and leaves `out` as it was.
    if (Left() < 4) return false;
    uint32_t u = 0;
    // The inner cast to uint8_t matters where char is signed: without it a byte such as 0xFF would
    // widen to all ones and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    out = int32_t(u);
    return true;
  }
  // Unlike the reads above, this does not check. The caller must make sure that n is at most
  // Left(), or the position passes the end and Left() wraps around.
  std::string_view Take(size_t n) {
    auto part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Gives each malformed input the same error code, so callers can tell damaged content from an I/O
// error; the message holds the detail.
IoResult<std::string> Bad(std::string message) {
  return IoResult<std::string>::Failure(std::move(message), std::make_error_code(std::errc::illegal_byte_sequence));
}

}  // namespace

IoResult<std::string> WriteBinaryStringRecord(std::string_view text) {
  if (text.size() > size_t(std::numeric_limits<int32_t>::max()))
    return IoResult<std::string>::Failure(fmt::format("string of {} bytes is too long for the record", text.size()));
  if (auto bad = FindInvalidUtf8(text))
    return IoResult<std::string>::Failure(fmt::format("string is not valid UTF-8 at byte {}", *bad));

  std::string out;
  // The plain 5 is the string record's type byte and object id, and the final 1 is the end record.
  out.reserve(kHeaderSize + 5 + kMaxLengthPrefixBytes + text.size() + 1);
  out.push_back(char(kHeaderRecordType));
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(char(kStringRecordType));
  PutInt32(out, kStringObjectId);
  uint32_t length = uint32_t(text.size());
  // Low 7 bits go first, and the high bit says that more follow. For 300, the first group is 44,
  // written as 0xAC, and the remaining 2 is written as 0x02. The test comes last so that a length
  // of 0 still writes one byte.
  do {
    uint8_t group = length & 0x7F;
    length >>= 7;
    out.push_back(char(length ? group | 0x80 : group));
  } while (length);
  out.append(text);
  out.push_back(char(kMessageEndRecordType));
  return IoResult<std::string>::Success(std::move(out));
}

IoResult<std::string> ReadBinaryStringRecord(std::string_view bytes) {
  Cursor in(bytes);
  uint8_t type = 0;
  if (!in.Byte(type)) return Bad("empty file");
  if (type != kHeaderRecordType)
    return Bad(fmt::format("record type {} at offset 0, expected the header ({})", type, kHeaderRecordType));
  if (bytes.size() < kHeaderSize)
    return Bad(fmt::format("truncated header: {} of {} bytes", bytes.size(), kHeaderSize));
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  // These four results can be ignored because the size check above guarantees 17 bytes.
  in.Int32(rootId);
  in.Int32(headerId);
  in.Int32(major);
  in.Int32(minor);
  if (rootId != kRootId) return Bad(fmt::format("header root id {}, expected {}", rootId, kRootId));
  if (headerId != kHeaderId) return Bad(fmt::format("header id {}, expected {}", headerId, kHeaderId));
  if (major != kMajorVersion || minor != kMinorVersion)
    return Bad(fmt::format("format version {}.{}, expected {}.{}", major, minor, kMajorVersion, kMinorVersion));

  // Taken before the read, so the message points at where the record should begin.
  size_t at = in.Offset();
  if (!in.Byte(type)) return Bad(fmt::format("truncated: no record after the header (offset {})", at));
  if (type != kStringRecordType)
    return Bad(fmt::format("record type {} at offset {}, expected a string ({})", type, at, kStringRecordType));
  int32_t objectId = 0;
  at = in.Offset();
  if (!in.Int32(objectId)) return Bad(fmt::format("truncated string object id at offset {}", at));
  if (objectId != kStringObjectId)
    return Bad(fmt::format("string object id {}, expected {}", objectId, kStringObjectId));

  // Length: 7 bits per byte, low group first; the fifth byte may carry only the top 3 bits of a
  // non-negative int32 and no continuation.
  at = in.Offset();
  // Five groups can carry 35 bits, so 64 bits are needed to hold the sum before the range check.
  // FF FF FF FF 07 gives 2147483647 and passes; a last byte of 08 gives 2147483648 and is refused
  // below.
  uint64_t length = 0;
  for (size_t i = 0;; ++i) {
    if (i == kMaxLengthPrefixBytes)
      return Bad(fmt::format("string length prefix at offset {} is longer than {} bytes", at, kMaxLengthPrefixBytes));
    uint8_t b = 0;
    if (!in.Byte(b)) return Bad(fmt::format("truncated string length prefix at offset {}", at));
    length |= uint64_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (length > uint64_t(std::numeric_limits<int32_t>::max()))
    return Bad(fmt::format("string length {} at offset {} is out of range", length, at));
  // This check is what Take relies on, and it also stops a damaged length from causing a huge
  // copy.
  if (length > in.Left())
    return Bad(fmt::format("string of {} bytes at offset {} runs past the end ({} bytes left)", length, in.Offset(),
                           in.Left()));
  size_t textStart = in.Offset();
  std::string_view text = in.Take(size_t(length));

  at = in.Offset();
  if (!in.Byte(type)) return Bad(fmt::format("truncated: no end record at offset {}", at));
  if (type != kMessageEndRecordType)
    return Bad(fmt::format("record type {} at offset {}, expected the end record ({})", type, at, kMessageEndRecordType));
  if (in.Left() > 0) return Bad(fmt::format("{} unexpected bytes after the end record", in.Left()));

  // The position found is relative to the text, so textStart turns it into a file offset. With a
  // one-byte length prefix the text starts at 23, and a bad byte at 2 is reported as 25.
  if (auto bad = FindInvalidUtf8(text))
    return Bad(fmt::format("string is not valid UTF-8 at offset {}", textStart + *bad));
  // The text is copied out, so the result does not depend on the caller's buffer.
  return IoResult<std::string>::Success(std::string(text));
}

}  // namespace tv
