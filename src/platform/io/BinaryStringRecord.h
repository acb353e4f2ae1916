#pragma once
// The save files' container: one text string in a binary serialization stream of three records.
//
//   serialization header  00 | root id 1 | header id -1 | major 1 | minor 0   (int32 little-endian)
//   string object         06 | object id 1 | byte length, 7 bits per byte, low group first,
//                         high bit = more (1..5 bytes) | the UTF-8 bytes
//   message end           0B
//
// Nothing else may be in the file. The reader accepts exactly this layout and never reads past the
// input, whatever it is given.
#include "platform/io/IoResult.h"

#include <string>
#include <string_view>

namespace tv {

// Fails only on text that is not valid UTF-8 or is too long for the 31-bit length.
IoResult<std::string> WriteBinaryStringRecord(std::string_view text);

// The string, or what is wrong with the bytes (with the offset where it went wrong).
IoResult<std::string> ReadBinaryStringRecord(std::string_view bytes);

}  // namespace tv
