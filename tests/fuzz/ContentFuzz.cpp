// Every content JSON reader on a file of any bytes (the first byte picks the file): never a crash,
// and what comes out keeps the bounds the builders rely on.
#include <cstdint>
#include <fstream>
#include <limits>

#include "FuzzSupport.h"
#include "content/Catalogue.h"
#include "content/GarageContent.h"
#include "content/MenuContent.h"
#include "platform/io/AssetFolder.h"

// The loaders run on every input, whichever file was written, so each of them also meets folders
// where its other files are absent. One long-lived process handles many inputs, so the scratch
// folder is emptied of the last one before the new file goes in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  namespace fs = std::filesystem;
  // An empty input has no first byte to pick a file with.
  if (size == 0) return 0;
  // The first byte is taken modulo the eight names: 10 gives index 2, the customisation file.
  // Reordering or adding names changes which file a saved input reaches.
  static const char* const kFiles[] = {"catalogue/cars.json",      "catalogue/garage.json",       "catalogue/customisation.json",
                                       "levels/stunt_levels.json", "levels/parking_levels.json", "menu/links.json",
                                       "menu/daily_rewards.json",  "menu/menu.json"};
  constexpr size_t kCount = sizeof kFiles / sizeof kFiles[0];
  const char* rel = kFiles[data[0] % kCount];
  const fs::path& root = fuzz::Scratch();
  std::error_code ec;
  // A file left by the previous input would be read together with this one, and a failure could
  // then not be repeated from its own bytes.
  fs::remove_all(root / "catalogue", ec);
  fs::remove_all(root / "levels", ec);
  fs::remove_all(root / "menu", ec);
  fs::create_directories((root / rel).parent_path(), ec);
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // loaders open the file. A one-byte input writes an empty file.
  std::ofstream(root / rel, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  AssetFolder assets{root};
  Log& log = fuzz::QuietLog();
  content::Catalogue c = content::LoadCatalogue(assets, log);
  for (auto& car : c.cars) {
    if (car.model.spoilers < 0 || car.model.spoilers > 16 || car.model.skoopers < 0 || car.model.skoopers > 16)
      fuzz::Broken("an add-on count out of bounds");
    if (car.record.price < 0) fuzz::Broken("a negative car price");
  }
  for (auto& rim : c.rims)
    if (rim.spokes < 0 || rim.spokes > 64 || rim.price < 0) fuzz::Broken("a rim out of bounds");
  if (!StaysInsideFolder(c.saveFolder)) fuzz::Broken("a save folder outside the data folder");
  content::GarageContent g = content::LoadGarageContent(assets, log);
  for (const std::vector<int>* prices : {&g.paints, &g.vinyls, &g.tyreWidthPrices, &g.spoilers, &g.skoopers, &g.speedPrices,
                                         &g.accelerationPrices, &g.handlingPrices})
    for (int p : *prices)
      if (p < 0) fuzz::Broken("a negative price");
  content::LoadMenuContent(&assets, log);
  return 0;
}
