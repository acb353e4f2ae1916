// Save-file bytes: never a crash; what reads as a record writes back and reads again to the same bytes.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "game/data/VehicleSaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  VehicleData d;
  if (!ReadVehicleDataBytes(bytes, d, "fuzz", &fuzz::QuietLog())) return 0;
  auto once = SerializeVehicleData(d);
  if (!once) fuzz::Broken("a record that was read cannot be written");
  VehicleData again;
  if (!ReadVehicleDataBytes(once.Value(), again, "fuzz", &fuzz::QuietLog())) fuzz::Broken("a written record does not read");
  auto twice = SerializeVehicleData(again);
  if (!twice || twice.Value() != once.Value()) fuzz::Broken("a record changed on its way through the file");
  return 0;
}
