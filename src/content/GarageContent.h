#pragma once
// The garage screens' content read from assets/catalogue/customisation.json: the item grids'
// prices, the tyre textures, the width and upgrade prices, the cars won by videos and the class
// stars. A missing or malformed file is logged and leaves the defaults below.
#include <string>
#include <vector>

namespace tv {
class Log;
struct AssetFolder;
}

namespace tv::content {

struct TyreSpec {
  std::string texture, normalMap;
  int price = 0;  // cash
};

struct GarageContent {
  std::vector<int> paints = std::vector<int>(9, 1000);
  std::vector<int> vinyls;
  std::vector<TyreSpec> tyres;
  std::vector<int> tyreWidthPrices = {0, 0, 0, 0};
  std::vector<int> spoilers, skoopers;
  std::vector<int> speedPrices, accelerationPrices, handlingPrices;  // diamonds
  std::vector<int> rewardedCars;
  std::vector<std::string> stars = {"", "", ""};
};

GarageContent LoadGarageContent(const AssetFolder& assets, Log& log);

}  // namespace tv::content
