#pragma once
// The app's private data folder for this run (see AppDataFolder.h for how it is chosen), handed to
// the game as a service: engine().Get<DataFolder>().
#include <filesystem>

namespace tv {

struct DataFolder {
  std::filesystem::path root;
};

}  // namespace tv
