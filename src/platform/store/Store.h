#pragma once
// The progress store: the player's key-value store of int32, float32 and UTF-8 string values under
// case-sensitive keys, kept in one SQLite file in WAL mode.
//
// - Every write is committed before it returns, so a process killed right after keeps it. Reads
//   come from an in-memory copy (the game reads every frame).
// - Checkpoints (copying the WAL into the main file, with its fsync) run on a background thread with
//   its own connection, so a frame never pays for them; Save() does a full checkpoint at once.
// - Open never fails: a file that cannot be opened or is damaged is moved aside and a fresh store
//   is used; when not even a fresh file can be made, the store lives in memory for this run.
//
// Use a Store from one thread (the frame thread); it starts and owns its checkpoint thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

class Log;

class Store {
 public:
  enum class Type { Int, Float, String };
  // Alternative index matches Type.
  using Value = std::variant<int32_t, float, std::string>;

  struct Entry {
    std::string key;
    Type type;
    Value value;
  };

  struct Options {
    // Off: the writer checkpoints inline (also what happens when the thread cannot start).
    bool checkpointThread = true;
    // WAL growth, in pages, that wakes the checkpoint thread before its period is up.
    int checkpointWalPages = 256;
    // Longest time committed writes wait for a checkpoint.
    std::chrono::milliseconds checkpointPeriod{2000};
  };

  static std::unique_ptr<Store> Open(const std::filesystem::path& file, Log& log);
  static std::unique_ptr<Store> Open(const std::filesystem::path& file, Log& log, const Options& options);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A missing key gives the default; a key of another type gives the default and a warning.
  int GetInt(std::string_view key, int def = 0);
  float GetFloat(std::string_view key, float def = 0);
  std::string GetString(std::string_view key, std::string_view def = "");

  // Replaces the key's value, whatever type it held, and commits before returning.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes are already committed; this also copies them into the main file and syncs it to disk.
  void Save();

  // Every entry, sorted by key (byte order).
  std::vector<Entry> All() const;

  // False when the store fell back to memory: nothing written this run outlives it.
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Item {
    Value value;
    // Bit per Type already warned about for a wrong-typed read, so a per-frame read logs once.
    unsigned warnedReads = 0;
  };
  using Cache = std::map<std::string, Item, std::less<>>;

  enum class OpenResult { Ok, Damaged, Unavailable };

  Store(std::filesystem::path file, Log& log, const Options& options);
  OpenResult OpenFile(std::string& error);
  bool MoveAside(std::string& aside, std::string& error);
  bool PrepareStatements(std::string& error);
  void CloseFile();
  void StartCheckpoints();
  void StopCheckpoints();
  void CheckpointLoop();
  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int walPages);

  const Item* Find(std::string_view key, Type wanted);
  void Put(std::string_view key, Value value);
  void Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);

  std::filesystem::path file_;
  Log& log_;
  Options options_;
  Cache cache_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;

  // Checkpoint thread. checkpointMutex_ keeps its passive checkpoints and Save's full one apart.
  sqlite3* checkpointDb_ = nullptr;
  std::thread checkpointThread_;
  std::mutex checkpointMutex_;
  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;
  bool stop_ = false;
  bool wake_ = false;
  std::atomic<bool> walDirty_{false};  // commits not yet checkpointed
  int lastWakePages_ = 0;  // writer thread only
};

const char* TypeName(Store::Type type);

}  // namespace tv
