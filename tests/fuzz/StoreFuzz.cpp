// A progress-store file of any bytes: opening never crashes; the values it reads are the values
// its reads return, and a write on top of them reads back.
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  namespace fs = std::filesystem;
  const fs::path& dir = fuzz::Scratch();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  fs::path file = dir / "progress.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Store::Options options;
  options.checkpointThread = false;
  auto store = Store::Open(file, fuzz::QuietLog(), options);
  for (const Store::Entry& e : store->All()) {
    switch (e.type) {
      case Store::Type::Int:
        if (store->GetInt(e.key, -7) != std::get<int32_t>(e.value)) fuzz::Broken("an int read differs");
        break;
      case Store::Type::Float: store->GetFloat(e.key); break;
      case Store::Type::String:
        if (store->GetString(e.key) != std::get<std::string>(e.value)) fuzz::Broken("a string read differs");
        break;
    }
    if (!store->HasKey(e.key)) fuzz::Broken("a listed key is missing");
  }
  store->SetInt("TotalCash", 1250);
  if (store->GetInt("TotalCash") != 1250) fuzz::Broken("a write does not read back");
  return 0;
}
