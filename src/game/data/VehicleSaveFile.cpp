/*
 * Turns a car's record into save-file bytes and back, and decides what happens to a file that
 * can't be used. Writing visits the record's fields into one JSON line, wraps that as a string
 * record and hands it to an atomic write. Loading undoes those steps in reverse, and the format
 * checks all come before the first field changes, so a rejected file leaves the record as it was.
 * Both directions use the same field visitor, which keeps member names in step.
 */
#include "game/data/VehicleSaveFile.h"

#include <type_traits>

#include "platform/io/AssetFolder.h"
#include "platform/io/BinaryStringRecord.h"

namespace tv {

namespace fs = std::filesystem;

bool IsSafeRecordName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

IoResult<SaveFilePaths> MakeSaveFilePaths(const fs::path& dataFolder, std::string_view pathName,
                                          std::string_view recordName) {
  if (!IsSafeRecordName(recordName))
    return IoResult<SaveFilePaths>::Failure(
        fmt::format("refusing the record name '{}': it would leave the save folder", ShownText(recordName)));
  if (!StaysInsideFolder(pathName))
    return IoResult<SaveFilePaths>::Failure(
        fmt::format("refusing the save folder '{}': it would leave the data folder", ShownText(pathName)));
  // Joining strings keeps the left part even when the right one starts with a slash, where the
  // path operator / would drop it. With "/data", "Cars" and "Taxi" the file is
  // /data/Cars/Taxi/Taxi_Save.txt.
  std::string saveFolder = dataFolder.string() + "/" + std::string(pathName);
  std::string recordFolder = saveFolder + "/" + std::string(recordName);
  std::string file = recordFolder + "/" + std::string(recordName) + std::string(kSaveFileSuffix);
  return IoResult<SaveFilePaths>::Success({saveFolder, recordFolder, file});
}

OrderedJson VehicleDataToJson(const VehicleData& d) {
  OrderedJson out = OrderedJson::object();
  VisitVehicleDataFields(d, [&](const char* name, const auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    // The visitor passes v as a const reference, so T has to be stripped first; on the raw type
    // none of these tests would match.
    if constexpr (std::is_same_v<T, float>) out[name] = JsonFloat(v);
    else if constexpr (std::is_enum_v<T>) out[name] = int(v);
    else if constexpr (std::is_same_v<T, ObjectReference>) out[name] = OrderedJson{{"instanceID", v.instanceID}};
    else out[name] = v;
  });
  return out;
}

IoResult<std::string> SerializeVehicleData(const VehicleData& d) {
  // Written straight to text (the same line VehicleDataToJson + DumpJsonLine give): building the
  // JSON object first was most of a save's own cost.
  JsonObjectLineWriter writer(1024);
  VisitVehicleDataFields(d, [&](const char* name, const auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    // A field type that gets its own branch here needs a matching one in VehicleDataToJson, or the
    // two outputs drift apart.
    if constexpr (std::is_enum_v<T>) writer.Member(name, int(v));
    else if constexpr (std::is_same_v<T, ObjectReference>) {
      writer.BeginObject(name);
      writer.Member("instanceID", v.instanceID);
      writer.EndObject();
    } else writer.Member(name, v);
  });
  auto line = writer.Finish();
  if (!line) return IoResult<std::string>::Failure(line.Status());
  return WriteBinaryStringRecord(line.Value());
}

void ApplyVehicleJson(const OrderedJson& object, VehicleData& d, std::string_view context, Log* log) {
  JsonMemberReader reader(object, std::string(context), log);
  VisitVehicleDataFields(d, [&](const char* name, auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    // The bare return in the next branch ends only this field's call, leaving the reference as it
    // is in the record.
    if constexpr (std::is_enum_v<T>) reader.ReadEnum(name, v);
    else if constexpr (std::is_same_v<T, ObjectReference>) return;  // rewritten when applied; content ignored
    else reader.Read(name, v);
  });
}

IoStatus ReadVehicleDataBytes(std::string_view bytes, VehicleData& d, std::string_view context, Log* log) {
  auto text = ReadBinaryStringRecord(bytes);
  if (!text) return IoStatus::Failure("not a string record: " + text.Error());
  auto json = ParseJson(text.Value());
  if (!json) return IoStatus::Failure("not JSON: " + json.Error());
  // An array or a bare number is valid JSON too, but has no members to look up.
  if (!json.Value().is_object()) return IoStatus::Failure("the JSON is not an object");
  ApplyVehicleJson(json.Value(), d, context, log);
  return IoStatus::Success();
}

LoadResult LoadVehicleSaveFile(const fs::path& file, VehicleData& d, Log& log) {
  std::error_code ec;
  uintmax_t size = fs::file_size(file, ec);
  IoStatus read = IoStatus::Success();
  // A failed size query, as for a missing file, falls through to ReadFile, which tells missing
  // from unreadable. A file of 65536 bytes is still read; one of 65537 goes to quarantine unread.
  if (!ec && size > kMaxSaveFileBytes) {
    read = IoStatus::Failure(fmt::format("{} bytes, more than a save file holds", size));
  } else {
    auto bytes = ReadFile(file);
    if (!bytes) {
      if (bytes.IsNotFound()) return LoadResult::NoFile;
      log.Warningf("Cannot read the save file {}: {}; the car keeps its current values", file.string(), bytes.Error());
      return LoadResult::Unreadable;
    }
    read = ReadVehicleDataBytes(bytes.Value(), d, file.string(), &log);
  }
  if (read) return LoadResult::Loaded;
  IoStatus moved = QuarantineFile(file, kQuarantineSuffix);
  if (moved)
    log.Warningf("The save file {} is damaged ({}); moved it to {}{} and kept the car's current values", file.string(),
                 read.Error(), file.string(), kQuarantineSuffix);
  else
    log.Warningf("The save file {} is damaged ({}) and could not be moved aside ({}); kept the car's current values",
                 file.string(), read.Error(), moved.Error());
  // Returned even when the move failed, so this result does not prove that the file is gone from
  // its place.
  return LoadResult::Quarantined;
}

IoStatus WriteVehicleSaveFile(const fs::path& file, const VehicleData& d, const FileOps& ops) {
  // Encoding comes first, so a record that cannot be encoded never reaches the disk and the
  // previous file stays.
  auto bytes = SerializeVehicleData(d);
  if (!bytes) return IoStatus::Failure(fmt::format("cannot encode the record for {}: {}", file.string(), bytes.Error()));
  return WriteFileAtomic(file, bytes.Value(), ops);
}

}  // namespace tv
