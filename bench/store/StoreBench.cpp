// Write cost of the progress store against bare SQLite on the same disk, in the same run.
//
//   store_write_us    mean µs per committed Store::SetInt
//   sqlite_upsert_us  mean µs per prepared upsert, WAL + synchronous=NORMAL, one transaction each,
//                     SQLite's stock settings otherwise (so its own checkpoints run inline)
//   store_worst_frame_ms  longest single SetInt over 2,000 frames of one write each, checkpoint
//                     work it triggers included (the frame budget is 16.6 ms)
//   store_open_us     median µs to open (and close) a healthy store of 400 keys, closed cleanly
//   store_salvage_open_ms  median ms to open the same store with one page overwritten and no copy:
//                     the rows read back from the damaged file into a fresh store, and its copy made
//
// Usage: tv_store_bench [folder]   (default: a fresh folder under the system temp folder)
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKeys = 100;
constexpr int kWarmup = 500;
constexpr int kWritesPerRound = 4000;
constexpr int kRounds = 5;
constexpr int kFrames = 2000;
constexpr int kOpenKeys = 400;
constexpr int kOpens = 200;
constexpr int kSalvageOpens = 20;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("StarsLevel" + std::to_string(i));
  return keys;
}

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

class BareSqlite {
 public:
  BareSqlite(const fs::path& file, bool autoCheckpoint) {
    Check(sqlite3_open(file.c_str(), &db_), db_, "open");
    Check(sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)",
                       nullptr, nullptr, nullptr),
          db_, "setup");
    if (!autoCheckpoint) sqlite3_wal_autocheckpoint(db_, 0);
    Check(sqlite3_prepare_v2(db_,
                             "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                             -1, &upsert_, nullptr),
          db_, "prepare");
  }
  ~BareSqlite() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  void Write(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    Check(sqlite3_step(upsert_), db_, "upsert");
    sqlite3_reset(upsert_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

template <class Write>
double MeanMicros(int count, int& value, const std::vector<std::string>& keys, Write write) {
  auto start = Clock::now();
  for (int i = 0; i < count; ++i) write(keys[i % kKeys], ++value);
  return Micros(Clock::now() - start) / count;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir;
  if (argc > 1) {
    dir = argv[1];
    fs::create_directories(dir);
  } else {
    std::string pattern = (fs::temp_directory_path() / "tv_store_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    dir = pattern;
  }
  const auto keys = MakeKeys();
  tv::Log log;

  // (1) Per-write cost. Rounds alternate between the two so drift in the disk hits both alike.
  {
    auto store = tv::Store::Open(dir / "progress.db", log);
    BareSqlite bare(dir / "bare.db", true);
    BareSqlite bareNoCheckpoint(dir / "bare_nockpt.db", false);
    if (!store->IsPersistent()) return 1;
    int value = 0;
    auto storeWrite = [&](const std::string& k, int v) { store->SetInt(k, v); };
    auto bareWrite = [&](const std::string& k, int v) { bare.Write(k, v); };
    auto bareNoCheckpointWrite = [&](const std::string& k, int v) { bareNoCheckpoint.Write(k, v); };
    MeanMicros(kWarmup, value, keys, storeWrite);
    MeanMicros(kWarmup, value, keys, bareWrite);
    MeanMicros(kWarmup, value, keys, bareNoCheckpointWrite);
    std::vector<double> ours, theirs, theirsNoCheckpoint;
    for (int r = 0; r < kRounds; ++r) {
      ours.push_back(MeanMicros(kWritesPerRound, value, keys, storeWrite));
      theirs.push_back(MeanMicros(kWritesPerRound, value, keys, bareWrite));
      theirsNoCheckpoint.push_back(MeanMicros(kWritesPerRound, value, keys, bareNoCheckpointWrite));
    }
    double storeUs = Median(ours), sqliteUs = Median(theirs);
    std::printf("BENCH store_write_us %.2f us\n", storeUs);
    std::printf("BENCH sqlite_upsert_us %.2f us\n", sqliteUs);
    // The same upsert with SQLite's inline checkpoints off: the raw commit cost, for reference.
    std::printf("BENCH sqlite_upsert_nockpt_us %.2f us\n", Median(theirsNoCheckpoint));
    std::printf("RATIO store_write_vs_sqlite %.3f\n", storeUs / sqliteUs);
  }

  // (2) Worst frame: a fresh store, one write per frame, each call timed on its own.
  {
    fs::path file = dir / "frames.db";
    auto store = tv::Store::Open(file, log);
    if (!store->IsPersistent()) return 1;
    double worstUs = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      auto start = Clock::now();
      store->SetInt(keys[frame % kKeys], frame);
      worstUs = std::max(worstUs, Micros(Clock::now() - start));
    }
    std::printf("BENCH store_worst_frame_ms %.3f ms\n", worstUs / 1000.0);
  }

  // (3) Open of a healthy file: what every start pays before the first frame.
  {
    fs::path file = dir / "open.db";
    {
      auto store = tv::Store::Open(file, log);
      if (!store->IsPersistent()) return 1;
      std::vector<tv::Store::Change> rows;
      for (int i = 0; i < kOpenKeys; ++i) rows.push_back(tv::Store::Change::Set("Key" + std::to_string(i), i));
      if (!store->CommitNow(rows)) return 1;
    }
    std::vector<double> opens;
    for (int i = 0; i < kOpens; ++i) {
      auto start = Clock::now();
      auto store = tv::Store::Open(file, log);
      if (store->All().size() != size_t(kOpenKeys)) return 1;
      store.reset();
      opens.push_back(Micros(Clock::now() - start));
    }
    std::printf("BENCH store_open_us %.1f us\n", Median(opens));

    // The same file with its third page overwritten, as a store found damaged at a start.
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (bytes.size() < 4 * 4096) return 1;
    for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = char(i * 37 + 11);
    fs::path damaged = dir / "damaged";
    tv::Log salvageLog;  // its warnings are expected
    salvageLog.SetEcho(false, false);
    std::vector<double> salvageOpens;
    for (int i = 0; i < kSalvageOpens; ++i) {
      fs::remove_all(damaged);
      fs::create_directories(damaged);
      std::ofstream(damaged / "progress.db", std::ios::binary) << bytes;
      auto start = Clock::now();
      auto store = tv::Store::Open(damaged / "progress.db", salvageLog);
      if (!store->Salvaged() || store->All().empty()) return 1;
      store.reset();
      salvageOpens.push_back(Micros(Clock::now() - start) / 1000.0);
    }
    std::printf("BENCH store_salvage_open_ms %.2f ms\n", Median(salvageOpens));
  }

  if (argc <= 1) fs::remove_all(dir);
  return log.Contains("Store:") ? 1 : 0;
}
