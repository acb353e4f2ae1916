// The shipped garage content: every texture it names exists, and every item a car offers has a price.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "content/Catalogue.h"
#include "content/GarageContent.h"
#include "platform/core/Log.h"
#include "platform/io/AssetFolder.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

TEST(GarageContent, EveryNamedTextureExistsAndEveryItemHasAPrice) {
  Log log;
  log.SetEcho(false, false);
  AssetFolder assets{TV_ASSETS_DIR};
  content::Catalogue catalogue = content::LoadCatalogue(assets, log);
  content::GarageContent garage = content::LoadGarageContent(assets, log);
  ASSERT_FALSE(catalogue.cars.empty());
  // Content names textures without folder or extension: "t" stands for textures/t.png.
  auto texture = [&](const std::string& name) { return std::filesystem::exists(assets / "textures" / (name + ".png")); };
  for (const content::CarEntry& car : catalogue.cars) {
    SCOPED_TRACE(car.record.recordName);
    for (const std::string& v : car.vinyls) EXPECT_TRUE(texture(v)) << v;
    // A car may leave its default texture unset; only a name that is given must exist.
    if (!car.defaultTexture.empty()) {
      EXPECT_TRUE(texture(car.defaultTexture)) << car.defaultTexture;
    }
    // Prices are shared by all cars and looked up by item position, so no car may offer more items
    // than the list has entries. A shorter offer is fine.
    EXPECT_LE(car.vinyls.size(), garage.vinyls.size());
    EXPECT_LE(size_t(car.model.spoilers), garage.spoilers.size());
    EXPECT_LE(size_t(car.model.skoopers), garage.skoopers.size());
    // The record's flags and the model's counts are separate data and have to agree: a flag
    // without parts would offer nothing, and parts without a flag would stay hidden.
    EXPECT_EQ(car.record.hasSpoilers, car.model.spoilers > 0);
    EXPECT_EQ(car.record.hasSkoopers, car.model.skoopers > 0);
  }
  ASSERT_FALSE(garage.tyres.empty());
  for (const content::TyreSpec& t : garage.tyres) {
    EXPECT_TRUE(texture(t.texture)) << t.texture;
    EXPECT_TRUE(texture(t.normalMap)) << t.normalMap;
  }
  EXPECT_EQ(garage.tyreWidthPrices.size(), 4u);
  for (auto* prices : {&garage.speedPrices, &garage.accelerationPrices, &garage.handlingPrices}) EXPECT_EQ(prices->size(), 4u);
  // The cast turns a negative index into a huge number, so this one comparison rejects both ends
  // of the range.
  for (int car : garage.rewardedCars) EXPECT_LT(size_t(car), catalogue.cars.size());
  EXPECT_FALSE(log.Contains("Content:"));  // nothing malformed
}

// A missing or damaged prices file leaves the defaults (and logs why); a wrong-typed entry is
// skipped, the rest of its list kept.
TEST(GarageContent, BadFilesFallBackToTheDefaults) {
  // The counts show how the lists differ: paints stay at 9 even when the file gives two, and width
  // prices stay at 4 when it gives one, while vinyls and tyres hold just their valid entries, so
  // [10, "x", 30] leaves 2.
  struct Case {
    const char* text;  // nullptr: no file
    size_t paints, vinyls, tyres;
    int firstWidthPrice;
    const char* logged;
  } cases[] = {
      {nullptr, 9, 0, 0, 0, "cannot read"},
      {"not json", 9, 0, 0, 0, "is not a JSON object"},
      {R"({"paints": "cheap", "vinyls": [10, "x", 30], "tyreWidthPrices": [5]})", 9, 2, 0, 5, "is not a list"},
      {R"({"paints": [1, 2], "tyres": [{"texture": "t", "normalMap": "n", "price": 3}, 7]})", 9, 0, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    TempDir dir;
    std::filesystem::create_directories(dir.path / "catalogue");
    // The folder must exist already, since opening a stream does not create one. The temporary
    // stream closes at the end of the statement, so the text is on disk before loading starts.
    if (c.text) std::ofstream(dir.path / "catalogue/customisation.json") << c.text;
    Log log;
    log.SetEcho(false, false);
    content::GarageContent g = content::LoadGarageContent(AssetFolder{dir.path}, log);
    EXPECT_EQ(g.paints.size(), c.paints);
    EXPECT_EQ(g.vinyls.size(), c.vinyls);
    EXPECT_EQ(g.tyres.size(), c.tyres);
    ASSERT_EQ(g.tyreWidthPrices.size(), 4u);
    EXPECT_EQ(g.tyreWidthPrices[0], c.firstWidthPrice);
    // Cases that expect no particular message skip this check.
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

// Content values that would credit the player, build without end or write outside the data
// folder are held to sane bounds, each with a warning.
TEST(GarageContent, OutOfRangeValuesAreBoundedWithAWarning) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "catalogue");
  std::ofstream(dir.path / "catalogue/customisation.json")
      << R"({"paints": [-500, 10, 4000000000], "upgrades": {"speed": [-2147483648, 5]},
            "tyres": [{"texture": "t", "normalMap": "n", "price": -1}]})";
  std::ofstream(dir.path / "catalogue/cars.json")
      << R"({"cars": [{"recordName": "A", "price": -100, "model": {"spoilers": 1000000, "skoopers": -3}}]})";
  std::ofstream(dir.path / "catalogue/garage.json")
      << R"({"saveFolder": "../escape", "rims": [{"name": "R", "price": -7, "spokes": 1000000}]})";
  Log log;
  log.SetEcho(false, false);
  content::GarageContent g = content::LoadGarageContent(AssetFolder{dir.path}, log);
  content::Catalogue c = content::LoadCatalogue(AssetFolder{dir.path}, log);
  // A price that is negative or too big for an int becomes the largest int, which marks the item
  // as not for sale. Treating -500 as free, or wrapping 4000000000 round to a negative number,
  // would give the item away or pay the player.
  constexpr int kNotForSale = std::numeric_limits<int>::max();
  EXPECT_EQ(g.paints[0], kNotForSale);
  EXPECT_EQ(g.paints[1], 10);
  EXPECT_EQ(g.paints[2], kNotForSale);
  // Only the bad entry is replaced; its neighbour keeps both value and position, which matters
  // because prices are found by index.
  EXPECT_EQ(g.speedPrices, (std::vector<int>{kNotForSale, 5}));
  ASSERT_EQ(g.tyres.size(), 1u);
  EXPECT_EQ(g.tyres[0].price, kNotForSale);
  ASSERT_EQ(c.cars.size(), 1u);
  EXPECT_EQ(c.cars[0].record.price, kNotForSale);
  // Counts are clamped to the nearest bound instead: 1000000 spoilers become 16, -3 skoopers
  // become 0, and 1000000 spokes become 64.
  EXPECT_EQ(c.cars[0].model.spoilers, 16);
  EXPECT_EQ(c.cars[0].model.skoopers, 0);
  ASSERT_EQ(c.rims.size(), 1u);
  EXPECT_EQ(c.rims[0].spokes, 64);
  EXPECT_EQ(c.rims[0].price, kNotForSale);
  // A folder that climbs out is not trimmed to "escape" but replaced whole by the default.
  EXPECT_EQ(c.saveFolder, "VehicleData");
  EXPECT_TRUE(log.Contains("would leave the data folder"));
  // Six prices above are out of range; the test asks for at least four warnings, not an exact
  // number.
  EXPECT_GE(log.Count("cannot be bought"), 4u);
}

}  // namespace
}  // namespace tv::test
