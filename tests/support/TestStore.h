#pragma once
// The progress store as tests open it: "progress.db" in a test's own folder, with checkpoints
// inline so no thread outlives the test. `vfs` names a file layer that fails on cue
// (support/FaultySqliteVfs.h).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace tv::test {

inline std::unique_ptr<Store> OpenTestStore(const std::filesystem::path& folder, Log& log, const std::string& vfs = "") {
  Store::Options options;
  options.checkpointThread = false;
  options.vfs = vfs;
  return Store::Open(folder / "progress.db", log, options);
}

// The same, given to the engine as its progress store.
inline std::unique_ptr<Store> ProvideTestStore(const std::filesystem::path& folder, Engine& engine,
                                               const std::string& vfs = "") {
  auto store = OpenTestStore(folder, engine.log(), vfs);
  engine.Provide<Store>(store.get());
  return store;
}

}  // namespace tv::test
