/*
 * Paints the body or the rims of a stored car from a hex colour string. An operation reads a car
 * index from the progress store, fetches that entry of the vehicle container and writes to its
 * material. A missing container, an index out of range or an absent material ends it with nothing
 * painted, while an unreadable colour paints white.
 */
#include "game/data/Data_Info_Handler.h"

#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/data/Vehicles_Data_Container.h"
#include "platform/core/Engine.h"

namespace tv {

namespace {

// The container entry at the car index the key holds, or null with a warning.
Vehicle* EntryAt(Component& self, const keys::IntKey& key) {
  Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
  if (!container) {
    self.log().Warning("Data_Info_Handler: no Vehicles_Data_Container to paint");
    return nullptr;
  }
  Store& store = ProgressStore(self.engine());
  int index = keys::Get(store, key);
  if (index < 0 || index >= int(container->vehicle.size())) {
    self.log().Warningf("Data_Info_Handler: {} {} is outside the {} cars of the container", key.name, index,
                        container->vehicle.size());
    return nullptr;
  }
  // Points at the container's own entry, so use it at once: a change to the list can move the
  // entries.
  return &container->vehicle[index];
}

}  // namespace

void Data_Info_Handler::OnStart() { world().MarkPersistent(gameObject()); }

void Data_Info_Handler::RegisterOperations() {
  Op("PaintPanel_ApplyPaint", &Data_Info_Handler::PaintPanel_ApplyPaint);
  Op("RimsPanel_ApplyRimPaint", &Data_Info_Handler::RimsPanel_ApplyRimPaint);
}

void Data_Info_Handler::RefreshVehicleData() {
  if (VehicleDataManager* m = VehicleDataManager::instance.get()) vehicleData_ = m->data;
}

void Data_Info_Handler::PaintPanel_ApplyPaint(std::string_view value) {
  RefreshVehicleData();
  Vehicle* entry = EntryAt(*this, keys::CurrentVehicleID);
  if (!entry || !entry->BodyMaterial) return;
  // Back to the default texture, so one put on earlier does not remain under the new colour.
  entry->BodyMaterial->mainTexture = entry->defaultTexture;
  entry->BodyMaterial->color = GetColorFromString(value);
}

void Data_Info_Handler::RimsPanel_ApplyRimPaint(std::string_view value) {
  RefreshVehicleData();
  Vehicle* entry = EntryAt(*this, keys::PlayerVehicleID);
  if (!entry || !entry->RimMaterial) return;
  entry->RimMaterial->color = GetColorFromString(value);
}

glm::vec4 Data_Info_Handler::GetColorFromString(std::string_view hexString) {
  if (auto c = ParseColor(hexString)) return *c;
  log().Warningf("Data_Info_Handler: '{}' is not a colour (RRGGBB or RRGGBBAA); using white", hexString);
  return glm::vec4(1);
}

std::optional<glm::vec4> Data_Info_Handler::ParseColor(std::string_view hex) {
  // Checked first because `substr` throws when it starts past the end. A lone seventh character is
  // ignored, as is anything after the eighth.
  if (hex.size() < 6) return std::nullopt;
  int r = HexToDec(hex.substr(0, 2)), g = HexToDec(hex.substr(2, 2)), b = HexToDec(hex.substr(4, 2));
  int a = hex.size() >= 8 ? HexToDec(hex.substr(6, 2)) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
  // FF8000 gives 255, 128, 0 and alpha 255, so about (1, 0.5, 0, 1).
  return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

int Data_Info_Handler::HexToDec(std::string_view hex) {
  // Seven digits reach at most 268435455, which fits a 32-bit int; eight could overflow. Results
  // are never negative, so -1 is free to mark failure.
  if (hex.empty() || hex.size() > 7) return -1;
  int value = 0;
  for (char c : hex) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    // For "80" the value goes to 8, then 8 * 16 + 0 = 128.
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace tv
