/*
 * Turns cars.json and garage.json into one Catalogue value. LoadCatalogue opens the two files
 * independently, so trouble in one leaves the other's content usable; it passes the cars to
 * ReadCar and reads the rims, colours and save folder itself. Small helpers hold counts in range,
 * turn names into enumerators and load sound clips, and they report bad input to the log instead
 * of stopping the load.
 */
#include "content/Catalogue.h"

#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/Json.h"

namespace tv::content {

namespace {

// Bounds on what content may ask to be built: each part is a set of objects and meshes.
constexpr int kMaxAddOnParts = 16;
constexpr int kMaxSpokes = 64;
constexpr size_t kMaxListItems = 256;

// A count outside lo..hi is held at the nearer end, with a warning.
void Bound(int& value, int lo, int hi, std::string_view what, Log& log) {
  if (value >= lo && value <= hi) return;
  // With bounds 0..64 a value of 80 is held at 64 and -3 at 0; the ends themselves pass the test
  // above.
  int held = value < lo ? lo : hi;
  log.Warningf("Content: {} {} is outside {}..{}; using {}", what, value, lo, hi, held);
  value = held;
}

// The position of a name is its colour's number: ReadEnumName casts it to the enumerator and
// LoadCatalogue uses it as the slot in Catalogue::colors. Reordering this list without the
// enumeration would mix up the paints.
const char* const kColorNames[9] = {"Black", "White", "Gray", "Gold", "Green", "Red", "Orange", "Blue", "Yellow"};

// An enumeration written by member name; unknown names keep the default with a warning.
template <class E, size_t N>
void ReadEnumName(JsonMemberReader& r, const char* member, const char* const (&names)[N], E& out, Log& log) {
  std::string text;
  if (!r.Read(member, text)) return;
  // The match is exact, so "red" does not find "Red". The index becomes the enumerator's value,
  // hence the names must stand in the enumeration's order, counted from 0.
  for (size_t i = 0; i < N; ++i)
    if (text == names[i]) {
      out = static_cast<E>(i);
      return;
    }
  log.Warningf("Content: {} '{}' is not one of the known values", member, text);
}

// A clip member of a car's "sounds": its path checked as a scene file's clip field is.
void ReadClip(JsonMemberReader& r, const char* member, const AssetFolder& assets, const std::string& where,
              std::shared_ptr<AudioClip>& out, Log& log) {
  std::string path;
  if (!r.Read(member, path)) return;
  if (auto err = CheckAssetPath(path, AssetField<std::shared_ptr<AudioClip>>::kExtension)) {
    // The early return leaves out as it came, which for a fresh CarEntry is a null clip.
    log.Warningf("Content: {} '{}': {}; it plays nothing", where, path, *err);
    return;
  }
  out = LoadClipAsset(assets.root, path, &log, where);
}

CarEntry ReadCar(const OrderedJson& obj, size_t index, const AssetFolder& assets, Log& log) {
  static const char* const classes[] = {"A", "B", "C"};
  static const char* const breaks[] = {"ABS", "TCS", "ESP"};
  static const char* const gearboxes[] = {"Automatic", "Manual"};
  CarEntry car;
  VehicleData& d = car.record;
  JsonMemberReader r(obj, "cars.json car " + std::to_string(index), &log);
  r.Read("recordName", d.recordName);
  r.Read("VehicleName", d.VehicleName);
  r.Read("CompanyName", d.CompanyName);
  r.Read("price", d.price);
  r.Read("TopSpeed", d.TopSpeed);
  ReadEnumName(r, "Class", classes, d.Class, log);
  ReadEnumName(r, "Breakes", breaks, d.Breakes, log);
  ReadEnumName(r, "transmissionType", gearboxes, d.transmissionType, log);
  r.Read("MaxTorque", d.MaxTorque);
  r.Read("Mileage", d.Mileage);
  r.Read("SpeedValue", d.SpeedValue);
  r.Read("AccelerationValue", d.AccelerationValue);
  r.Read("HandlingValue", d.HandlingValue);
  ReadEnumName(r, "BodyColor", kColorNames, d.BodyColor, log);
  ReadEnumName(r, "RimColor", kColorNames, d.RimColor, log);
  r.Read("hasVinyls", d.hasVinyls);
  r.Read("hasSpoilers", d.hasSpoilers);
  r.Read("hasSkoopers", d.hasSkoopers);
  r.Read("isUnlocked", d.isUnlocked);
  r.Read("DataFilesCreated", d.DataFilesCreated);
  // Must follow the reading of BodyColor, or it would hold the default colour. "Red" stands at
  // position 5 in kColorNames, so it gives 5.
  d.SavedColor_index = int(d.BodyColor);
  r.Read("vinyls", car.vinyls);
  r.Read("defaultTexture", car.defaultTexture);
  r.Read("icon", car.icon);
  // Without a model object the entry keeps CarModelSpec's own sizes and has no add-on parts.
  if (auto m = obj.find("model"); m != obj.end() && m->is_object()) {
    JsonMemberReader mr(*m, "cars.json model " + std::to_string(index), &log);
    mr.Read("length", car.model.length);
    mr.Read("width", car.model.width);
    mr.Read("height", car.model.height);
    mr.Read("wheelRadius", car.model.wheelRadius);
    mr.Read("spoilers", car.model.spoilers);
    mr.Read("skoopers", car.model.skoopers);
    Bound(car.model.spoilers, 0, kMaxAddOnParts, "cars.json spoilers", log);
    Bound(car.model.skoopers, 0, kMaxAddOnParts, "cars.json skoopers", log);
  }
  if (auto m = obj.find("sounds"); m != obj.end() && m->is_object()) {
    // Ends in a dot so that the member name completes it in the log, as in "cars.json car 2
    // sounds.engine".
    std::string where = "cars.json car " + std::to_string(index) + " sounds.";
    JsonMemberReader sr(*m, "cars.json sounds " + std::to_string(index), &log);
    ReadClip(sr, "engine", assets, where + "engine", car.engineSound, log);
    ReadClip(sr, "doorOpen", assets, where + "doorOpen", car.doorOpen, log);
    ReadClip(sr, "doorClose", assets, where + "doorClose", car.doorClose, log);
  }
  if (d.price < 0) {
    log.Warningf("Content: cars.json car {} has the negative price {}; it cannot be bought", index, d.price);
    // The car stays in the list, so those after it keep their places; only its price becomes the
    // largest int.
    d.price = std::numeric_limits<int>::max();
  }
  if (car.vinyls.size() > kMaxListItems) car.vinyls.resize(kMaxListItems);
  if (d.recordName.empty()) d.recordName = "Car" + std::to_string(index);
  return car;
}

}  // namespace

Catalogue LoadCatalogue(const AssetFolder& assets, Log& log) {
  Catalogue c;
  if (auto cars = ReadJsonObjectFile(assets / "catalogue/cars.json", log, {"Content"})) {
    auto list = cars->find("cars");
    if (list != cars->end() && list->is_array()) {
      if (list->size() > kMaxListItems) log.Warningf("Content: cars.json lists {} cars; using the first {}", list->size(), kMaxListItems);
      // Entries that are not objects are skipped, while i still counts them: in [car, 5, car] the
      // second car lands in c.cars[1] but is car 2 in the log and, if it has no recordName, is
      // called Car2.
      for (size_t i = 0; i < list->size() && i < kMaxListItems; ++i)
        if ((*list)[i].is_object()) c.cars.push_back(ReadCar((*list)[i], i, assets, log));
    } else {
      log.Error("Content: cars.json has no 'cars' list");
    }
  }
  if (auto garage = ReadJsonObjectFile(assets / "catalogue/garage.json", log, {"Content"})) {
    JsonMemberReader r(*garage, "garage.json", &log);
    std::string saveFolder;
    if (r.Read("saveFolder", saveFolder)) {
      // A rejected folder leaves Catalogue's default in place, which is also what the warning
      // prints.
      if (StaysInsideFolder(saveFolder)) c.saveFolder = saveFolder;
      else log.Warningf("Content: garage.json saveFolder '{}' would leave the data folder; using '{}'", saveFolder, c.saveFolder);
    }
    if (auto rims = garage->find("rims"); rims != garage->end() && rims->is_array()) {
      for (auto& rim : *rims) {
        if (!rim.is_object()) continue;
        RimSpec rimSpec;
        JsonMemberReader rr(rim, "garage.json rim", &log);
        rr.Read("name", rimSpec.name);
        rr.Read("price", rimSpec.price);
        rr.Read("radius", rimSpec.radius);
        rr.Read("spokes", rimSpec.spokes);
        Bound(rimSpec.spokes, 0, kMaxSpokes, "garage.json rim spokes", log);
        if (rimSpec.price < 0) {
          log.Warningf("Content: garage.json rim '{}' has the negative price {}; it cannot be bought", rimSpec.name, rimSpec.price);
          rimSpec.price = std::numeric_limits<int>::max();
        }
        // Counts the rims kept, not places in the file, so skipped entries do not use up the
        // limit.
        if (c.rims.size() >= kMaxListItems) break;
        c.rims.push_back(rimSpec);
      }
    }
    if (auto colors = garage->find("colors"); colors != garage->end() && colors->is_object()) {
      JsonMemberReader cr(*colors, "garage.json colors", &log);
      // Read by name, so the order in the file does not matter; slot i fits the enumerator that
      // ReadEnumName gives for the same name.
      for (int i = 0; i < 9; ++i) cr.Read(kColorNames[i], c.colors[i]);
    }
  }
  return c;
}

}  // namespace tv::content
