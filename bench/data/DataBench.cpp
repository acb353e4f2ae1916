// Cost of a car's save and load, through the record manager as the game calls it.
//
//   bench_data [FOLDER] [ITERATIONS]     (FOLDER defaults to the system temp folder; 300 iterations)
//
// Prints on stdout, medians:
//   BENCH save_vehicle_data_us <v> us     SaveVehicleData: serialise + atomic write (+ folder checks)
//   BENCH bare_write_us <v> us            the same bytes: open, write, fsync, close, rename
//   RATIO save_vs_atomic_write <v>        the first over the second, measured in turns
//   BENCH bare_write_folder_sync_us <v> us  the bare write plus the folder sync a save also does
//   RATIO save_vs_write_with_folder_sync <v>  what the save costs beyond the disk work it must do
//   BENCH record_load_us <v> us           LoadVehicleData: read the file and apply it to the model
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/BareWrite.h"

#include "content/CarModels.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/VehicleDataManager.h"
#include "game/data/Vehicles_Data_Container.h"
#include "platform/core/Engine.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using tv::bench::BareWrite;
using tv::bench::Median;

template <class F>
double TimeUs(F&& f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

tv::content::Catalogue BenchCatalogue() {
  tv::content::Catalogue c;
  c.saveFolder = "VehicleData";
  c.colors = {"141414", "F2F2F2", "808080", "D4AF37", "2E8B3A", "C81E1E", "F07818", "1E50C8", "F2D21E"};
  c.rims = {{"Rim_Five", 250, 0.34f, 5}, {"Rim_Six", 400, 0.35f, 6}};
  tv::content::CarEntry car;
  car.record.recordName = "Coupe_Sable";
  car.record.VehicleName = "Sable GT";
  car.record.CompanyName = "Marlow Motors";
  car.record.SpeedValue = 66.5f;
  car.record.hasVinyls = car.record.hasSpoilers = car.record.hasSkoopers = true;
  car.record.SpoilerIsApplied = true;
  car.record.SavedRim_index = 1;
  car.record.SavedTireWidth_index = 2;
  car.model.spoilers = car.model.skoopers = 2;
  car.vinyls = {"vinyl_a", "vinyl_b"};
  c.cars = {car};
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  int iterations = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
  std::string pattern = (base / "tv_bench_data_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "cannot create a folder in %s\n", base.c_str());
    return 1;
  }
  fs::path dir = pattern;

  tv::ManualClock clock;
  tv::Engine engine(clock);
  engine.log().SetEcho(false, false);
  tv::Store::Options storeOptions;
  storeOptions.checkpointThread = false;
  auto store = tv::Store::Open(dir / "progress.db", engine.log(), storeOptions);
  engine.Provide<tv::Store>(store.get());
  tv::DataFolder folder{dir};
  engine.Provide<tv::DataFolder>(&folder);
  tv::World& world = engine.world();
  auto catalogue = BenchCatalogue();
  auto built = tv::content::BuildGarage(world, catalogue);
  tv::GameObject* holder = world.CreateObject("Data_Info_Handler");
  auto* handler = holder->AddComponent<tv::Data_Info_Handler>();
  handler->garageData = built.garage;
  handler->PathName = catalogue.saveFolder;
  holder->AddComponent<tv::Vehicles_Data_Container>()->vehicle = built.entries;
  tv::GameObject* car = world.Instantiate(*built.garage->Cars[0]);
  car->SetActive(true);  // first showing: writes the first save file
  engine.StepFrame(1);
  auto* manager = car->GetComponent<tv::VehicleDataManager>();

  auto paths = tv::MakeSaveFilePaths(dir, catalogue.saveFolder, catalogue.cars[0].record.recordName);
  auto bytes = tv::SerializeVehicleData(*manager->data);
  if (!paths || !bytes) {
    std::fprintf(stderr, "setup failed\n");
    return 1;
  }
  fs::path bareTarget = paths.Value().recordFolder / "Bare_Save.txt";
  fs::path bareTemp = paths.Value().recordFolder / "Bare_Save.txt.tmp";

  std::vector<double> saveUs, bareUs, bareSyncUs, loadUs;
  for (int i = 0; i < iterations; ++i) {
    manager->data->price = i;  // a purchase changed something
    saveUs.push_back(TimeUs([&] { manager->SaveVehicleData(); }));
    bareUs.push_back(TimeUs([&] { BareWrite(bareTarget, bareTemp, bytes.Value()); }));
    bareSyncUs.push_back(TimeUs([&] {
      BareWrite(bareTarget, bareTemp, bytes.Value());
      tv::SyncFolder(bareTarget.parent_path());
    }));
  }
  // Loads on their own, away from the writes' journal traffic.
  for (int i = 0; i < iterations; ++i) {
    loadUs.push_back(TimeUs([&] { manager->LoadVehicleData(); }));
    // The rim copies of earlier fittings are hidden, not removed: clear them so every load
    // starts from the same model (outside the timing).
    for (auto& w : manager->wheels) world.Destroy(w.get());
    engine.log().Clear();
    engine.StepFrame(1);
  }
  double save = Median(saveUs), bare = Median(bareUs), load = Median(loadUs);
  std::printf("BENCH save_vehicle_data_us %.1f us\n", save);
  std::printf("BENCH bare_write_us %.1f us\n", bare);
  std::printf("RATIO save_vs_atomic_write %.3f\n", save / bare);
  double bareSync = Median(bareSyncUs);
  std::printf("BENCH bare_write_folder_sync_us %.1f us\n", bareSync);
  std::printf("RATIO save_vs_write_with_folder_sync %.3f\n", save / bareSync);
  std::printf("BENCH record_load_us %.1f us\n", load);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
