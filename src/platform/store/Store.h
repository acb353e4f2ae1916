#pragma once
// The progress store: the player's key-value store of int32, float32 and UTF-8 string values under
// case-sensitive keys, kept in one SQLite file in WAL mode.
//
// - Every write is committed before it returns, so a process killed right after keeps it. Reads
//   come from an in-memory copy (the game reads every frame).
// - Checkpoints (copying the WAL into the main file, with its fsync) run on a background thread with
//   its own connection (opened by the thread), so a frame never pays for them; Save() does a full
//   checkpoint at once.
// - Open never fails. Only a file SQLite calls damaged (not a database, corrupt, a failed
//   quick_check) is moved aside for a fresh store. Any other trouble (a full disk, a read-only
//   file, a newer file version, another program's database) leaves the file as it is: its values
//   are read when they can be, and the session runs from memory, said once in the log.
// - A last good copy is kept beside it ("<file>.bak", SQLite's online backup, written under a
//   temporary name and renamed): at a clean close and, while writes come in, at most once per
//   backupPeriod. A store found damaged at open is moved aside and this copy takes its place;
//   the rows still readable in the damaged file (and in a damaged copy) are written on top.
// - A write never waits for a lock: when another program holds the file, the write is queued and
//   retried in the background, in order, and the lock is reported once.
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

class Engine;
class Log;
struct Salvage;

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

  // One change of a batch: a value stored, a key deleted, or every key deleted.
  struct Change {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;
    Value value;
    static Change Set(std::string_view key, Value value) { return {Kind::Set, std::string(key), std::move(value)}; }
    static Change Delete(std::string_view key) { return {Kind::Delete, std::string(key), {}}; }
  };

  struct Options {
    // Off: the writer checkpoints inline (also what happens when the thread cannot start).
    bool checkpointThread = true;
    // WAL growth, in pages, that wakes the checkpoint thread before its period is up.
    int checkpointWalPages = 256;
    // Longest time committed writes wait for a checkpoint.
    std::chrono::milliseconds checkpointPeriod{2000};
    // How often queued writes are tried again while another program holds the file.
    std::chrono::milliseconds retryPeriod{50};
    // Writes older than this reach the backup copy in the background (and at a clean close).
    std::chrono::milliseconds backupPeriod{std::chrono::minutes(3)};
    // The SQLite file layer by name (empty: the default); tests register one that fails on cue.
    std::string vfs;
  };

  static std::unique_ptr<Store> Open(const std::filesystem::path& file, Log& log);
  static std::unique_ptr<Store> Open(const std::filesystem::path& file, Log& log, const Options& options);
  // A store with no file: its values last for this run only.
  static std::unique_ptr<Store> InMemory(Log& log);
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

  // Applies every change in one transaction on disk, now, or nothing at all: false (store and
  // memory unchanged) when the store cannot commit at once (in memory, locked, queued writes
  // ahead, a failing disk). For the writes that must agree with something outside the store.
  bool CommitNow(const std::vector<Change>& changes);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes are already committed; this also copies them into the main file and syncs it to disk.
  void Save();

  // Every entry, sorted by key (byte order).
  std::vector<Entry> All() const;

  // False when the store fell back to memory: nothing written this run outlives it.
  bool IsPersistent() const { return db_ != nullptr; }
  // True the first time it is asked in a session whose store fell back to memory, so the game
  // tells the player once and not on every visit to the screen that asks.
  bool TakeMemoryOnlyNotice() {
    if (IsPersistent() || memoryNoticeTaken_) return false;
    memoryNoticeTaken_ = true;
    return true;
  }
  // True the first time it is asked in a session whose damaged store came back from its backup
  // copy (what changed after the copy was made is lost), so the game tells the player once.
  bool TakeRestoredNotice() {
    if (!restoredFromBackup_ || restoredNoticeTaken_) return false;
    restoredNoticeTaken_ = true;
    return true;
  }
  bool RestoredFromBackup() const { return restoredFromBackup_; }
  // True the first time it is asked in a session whose damaged store (and copy) had no sound copy
  // to come back from but gave back some of its rows: the rest is lost, so the game tells the
  // player once.
  bool TakeSalvagedNotice() {
    if (!salvaged_ || salvagedNoticeTaken_) return false;
    salvagedNoticeTaken_ = true;
    return true;
  }
  bool Salvaged() const { return salvaged_; }
  // Writes the backup copy now (false, logged, when it could not); the old copy stays until the
  // new one is complete.
  bool Backup();
  std::filesystem::path BackupFile() const;
  // Writes waiting for another program to release the file.
  size_t QueuedWrites() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Item {
    Value value;
    // Bit per Type already warned about for a wrong-typed read, so a per-frame read logs once.
    unsigned warnedReads = 0;
  };
  using Cache = std::map<std::string, Item, std::less<>>;

  enum class OpenResult { Ok, Damaged, Unavailable };
  // Prepared statements of one connection.
  struct Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    int Prepare(sqlite3* db);
    void Finalize();
  };

  Store(std::filesystem::path file, Log& log, const Options& options);
  OpenResult OpenFile(std::string& error);
  bool MoveAside(std::string& aside, std::string& error);
  static bool MoveAside(const std::filesystem::path& file, std::string& aside, std::string& error);
  // Puts a sound backup copy in place of the (moved aside) store file; false when there is none.
  // A damaged copy is moved aside; `copyAside` names where.
  bool RestoreBackup(std::string& error, std::string& copyAside);
  // Writes the rows read back from the moved-aside store and copy into the store now open.
  void AddSalvage(const Salvage& fromStore, const std::string& storeAside, const std::string& copyAside);
  bool BackupFrom(sqlite3* source);
  bool BackupDue();
  bool ReadOnlyCopy(std::string& error);
  const char* Vfs() const { return options_.vfs.empty() ? nullptr : options_.vfs.c_str(); }
  int LoadCache(sqlite3* db);
  void CloseFile();
  void StartCheckpoints();
  // Starts the checkpoint thread the first time it has work (a commit, a queued write).
  void EnsureCheckpointThread();
  void StopCheckpoints();
  enum class ConnectResult { Ok, Later, Failed };
  ConnectResult OpenCheckpointConnection();
  void TakeOverCheckpoints();
  void CheckpointLoop();
  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int walPages);

  const Item* Find(std::string_view key, Type wanted);
  void Put(std::string_view key, Value value);
  void Write(std::vector<Change> batch);
  static int Apply(sqlite3* db, Statements& statements, const std::vector<Change>& batch);
  void ApplyToCache(const std::vector<Change>& batch);
  // Tries the queued batches in order on `db`; false when one is still held back.
  bool DrainQueue(sqlite3* db, Statements& statements);

  std::filesystem::path file_;
  Log& log_;
  Options options_;
  Cache cache_;

  sqlite3* db_ = nullptr;
  Statements statements_;

  // Batches held back by another program's lock, oldest first. A batch leaves the queue only
  // once committed, so a direct write never overtakes a queued one.
  mutable std::mutex queueMutex_;
  std::vector<std::vector<Change>> queue_;
  std::atomic<size_t> queued_{0};
  bool lockReported_ = false;
  bool memoryNoticeTaken_ = false;
  bool restoredFromBackup_ = false;
  bool restoredNoticeTaken_ = false;
  bool salvaged_ = false;
  bool salvagedNoticeTaken_ = false;
  // Backups: the thread's periodic ones and Backup() never overlap.
  std::mutex backupMutex_;
  std::atomic<bool> backupDirty_{false};  // commits the backup copy does not hold yet
  std::chrono::steady_clock::time_point lastBackup_{};
  bool backupWarned_ = false;
  std::atomic<bool> queueErrorReported_{false};

  // Checkpoint thread. checkpointMutex_ keeps its passive checkpoints and Save's full one apart.
  sqlite3* checkpointDb_ = nullptr;
  Statements checkpointStatements_;
  std::thread checkpointThread_;
  bool checkpointThreadWanted_ = false;  // writer thread only: started on its first work
  std::mutex checkpointMutex_;
  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;
  bool stop_ = false;
  bool wake_ = false;
  std::atomic<bool> walDirty_{false};  // commits not yet checkpointed
  std::atomic<bool> checkpointFailed_{false};  // the thread could not open its connection and ended
  int lastWakePages_ = 0;  // writer thread only
};

const char* TypeName(Store::Type type);

// The engine's progress store; never null. When the app provided none (a tool, a test), the first
// call gives the engine a store in memory, said once in the log, so progress code needs no guards.
Store& ProgressStore(Engine& engine);

}  // namespace tv
