#pragma once
// A car's save file: the record as one line of JSON (members in field order, named as the
// fields) stored as the single string of a binary string record (platform/io/BinaryStringRecord.h).
//
//   folder:  <data folder>/<PathName>/<record name>
//   file:    <folder>/<record name>_Save.txt
//
// Saves go through an atomic write, so a kill or a full disk leaves the previous save whole. A
// file that does not read as the format is moved aside as <file>.corrupt and the record keeps
// its values. Record names that would leave the save folder are refused.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/data/VehicleData.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/IoResult.h"
#include "platform/io/Json.h"

namespace tv {

inline constexpr std::string_view kSaveFileSuffix = "_Save.txt";
inline constexpr std::string_view kQuarantineSuffix = ".corrupt";
// A record's file is about a kilobyte; anything much larger is not a save of ours and is moved
// aside unread.
inline constexpr uintmax_t kMaxSaveFileBytes = 64 * 1024;

struct SaveFilePaths {
  std::filesystem::path saveFolder;    // <data>/<PathName>
  std::filesystem::path recordFolder;  // <data>/<PathName>/<record>
  std::filesystem::path file;          // <record folder>/<record>_Save.txt
};

// Empty, "/" or ".." anywhere (and NUL) would put the files outside the save folder.
bool IsSafeRecordName(std::string_view recordName);

// Joined with "/" exactly as written. Fails for an unsafe record name or a save folder that would
// leave the data folder.
IoResult<SaveFilePaths> MakeSaveFilePaths(const std::filesystem::path& dataFolder, std::string_view pathName,
                                          std::string_view recordName);

// The JSON object of the record, members in field order.
OrderedJson VehicleDataToJson(const VehicleData& d);
// The file's bytes.
IoResult<std::string> SerializeVehicleData(const VehicleData& d);
// Overwrites only the members present; wrong-typed members are skipped with a warning.
void ApplyVehicleJson(const OrderedJson& object, VehicleData& d, std::string_view context, Log* log);
// Decodes file bytes over the record. Fails (record untouched) when they are not the format.
IoStatus ReadVehicleDataBytes(std::string_view bytes, VehicleData& d, std::string_view context, Log* log);

enum class LoadResult { Loaded, NoFile, Quarantined, Unreadable };
// Reads the file over the record. A malformed file is logged and quarantined; a file that cannot
// be read at all is logged and left alone. The record is untouched unless Loaded.
LoadResult LoadVehicleSaveFile(const std::filesystem::path& file, VehicleData& d, Log& log);

IoStatus WriteVehicleSaveFile(const std::filesystem::path& file, const VehicleData& d,
                              const FileOps& ops = PosixFileOps());

}  // namespace tv
