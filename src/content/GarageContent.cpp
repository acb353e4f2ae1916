/*
 * Reads the garage's prices, tyres and stars from one JSON file into a GarageContent that starts
 * out holding its defaults. Each section is looked up separately, so an absent or wrong-typed one
 * leaves its own default and does not stop the others. Number lists go through ReadInts, and the
 * two of fixed length are then resized.
 */
#include "content/GarageContent.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/Json.h"

namespace tv::content {

namespace {

// Bounds how much a list in the file can make the garage build: of 300 prices the first 256 are
// kept.
constexpr size_t kMaxListItems = 256;

// A list of integers; a wrong-typed entry is logged and skipped, a wrong-typed list keeps `out`.
// Prices (and indices) are never negative: such an entry is logged and held at the int limit,
// which no balance reaches, so the item keeps its place in the grid but cannot be bought.
void ReadInts(const OrderedJson& obj, const char* member, std::vector<int>& out, Log& log) {
  auto it = obj.find(member);
  if (it == obj.end()) return;
  if (!it->is_array()) {
    log.Warningf("Content: customisation.json '{}' is not a list", member);
    return;
  }
  // Gathered apart and moved into `out` at the end, so the file's list replaces the default as a
  // whole; an empty list gives an empty result.
  std::vector<int> values;
  for (auto& v : *it) {
    if (values.size() >= kMaxListItems) {
      log.Warningf("Content: customisation.json '{}' has more than {} entries; the rest are ignored", member, kMaxListItems);
      break;
    }
    bool whole = v.is_number_integer();
    // Unsigned values are compared as unsigned, because one too big for int64_t could turn
    // negative in the conversion. 3000000000 fails against 2147483647 here, and -5 fails the
    // signed test.
    bool inRange = whole && (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                                    : v.get<int64_t>() >= 0 && v.get<int64_t>() <= std::numeric_limits<int>::max());
    if (!whole) {
      log.Warningf("Content: customisation.json '{}' holds a value that is not a whole number", member);
    } else if (!inRange) {
      log.Warningf("Content: customisation.json '{}' holds {}, outside 0..{}; it cannot be bought", member, v.dump(),
                   std::numeric_limits<int>::max());
      values.push_back(std::numeric_limits<int>::max());
    } else {
      values.push_back(int(v.get<int64_t>()));
    }
  }
  out = std::move(values);
}

}  // namespace

GarageContent LoadGarageContent(const AssetFolder& assets, Log& log) {
  GarageContent c;
  auto parsed = ReadJsonObjectFile(assets / "catalogue/customisation.json", log, {"Content"});
  if (!parsed) return c;
  const OrderedJson& json = *parsed;
  ReadInts(json, "paints", c.paints, log);
  // Brings the list to the nine paints the grid shows: two prices in the file are followed by
  // seven of 1000, and a tenth is dropped.
  c.paints.resize(9, 1000);
  ReadInts(json, "vinyls", c.vinyls, log);
  ReadInts(json, "tyreWidthPrices", c.tyreWidthPrices, log);
  // Four widths, each missing price being 0.
  c.tyreWidthPrices.resize(4, 0);
  ReadInts(json, "spoilers", c.spoilers, log);
  ReadInts(json, "skoopers", c.skoopers, log);
  ReadInts(json, "rewardedCars", c.rewardedCars, log);
  if (auto up = json.find("upgrades"); up != json.end() && up->is_object()) {
    ReadInts(*up, "speed", c.speedPrices, log);
    ReadInts(*up, "acceleration", c.accelerationPrices, log);
    ReadInts(*up, "handling", c.handlingPrices, log);
  }
  if (auto tyres = json.find("tyres"); tyres != json.end() && tyres->is_array()) {
    for (auto& t : *tyres) {
      if (!t.is_object()) continue;
      TyreSpec tyreSpec;
      JsonMemberReader r(t, "customisation.json tyre", &log);
      r.Read("texture", tyreSpec.texture);
      r.Read("normalMap", tyreSpec.normalMap);
      r.Read("price", tyreSpec.price);
      if (tyreSpec.price < 0) {
        log.Warningf("Content: customisation.json tyre '{}' has the negative price {}; it cannot be bought", tyreSpec.texture,
                     tyreSpec.price);
        tyreSpec.price = std::numeric_limits<int>::max();
      }
      if (c.tyres.size() >= kMaxListItems) break;
      c.tyres.push_back(tyreSpec);
    }
  }
  if (auto stars = json.find("stars"); stars != json.end() && stars->is_array()) {
    // Cleared only once the file is known to hold a list, so otherwise the default stars stay.
    c.stars.clear();
    for (auto& s : *stars)
      if (s.is_string()) c.stars.push_back(s.get<std::string>());
  }
  return c;
}

}  // namespace tv::content
