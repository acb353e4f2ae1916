#include "platform/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Salvage.h"

namespace fs = std::filesystem;

namespace tv {

namespace {

// One row per key. Floats are kept as their 32-bit pattern in an INTEGER so every value (NaN
// payloads, -0) reads back bit for bit; SQLite's REAL would turn a NaN into NULL.
constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// The frame thread never waits on another program's lock: its writes are queued instead. A
// purchase's batch may wait this long (it is refused after that), the background retries longer.
constexpr int kCommitNowBusyMs = 20;
constexpr int kRetryBusyMs = 200;
// What closing the store waits for queued writes before giving them up.
constexpr int kCloseBusyMs = 2000;
// Keeps a WAL that once grew large from staying large on disk after it restarts.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 4194304";

fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db) return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
  return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

// A string_view of an empty string may have a null data pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a statement that returns one text row (a pragma); an empty result is returned as "".
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  out = rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_finalize(stmt);
  return rc;
}

// Only these say the file itself is bad; every other failure leaves it alone.
bool IsDamaged(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsLocked(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

unsigned TypeBit(Store::Type type) { return 1u << unsigned(type); }

void ReportSalvage(Log& log, const Salvage& s, const std::string& file) {
  std::string lost;
  if (s.unreadablePages == 0 && s.unreadableRows == 0)
    lost = "none were lost";
  else if (s.unreadablePages > 0 && s.averageRowsPerPage == 0)  // no sound page to estimate from
    lost = fmt::format("the rows of its {} unreadable pages were lost", s.unreadablePages);
  else
    lost = fmt::format("about {} were lost ({} unreadable pages, {} unreadable rows)", s.EstimatedLost(),
                       s.unreadablePages, s.unreadableRows);
  log.Warningf("Store: read back {} entries from the damaged \"{}\"; {}", s.entries.size(), file, lost);
}

}  // namespace

const char* TypeName(Store::Type type) {
  switch (type) {
    case Store::Type::Int: return "int";
    case Store::Type::Float: return "float";
    case Store::Type::String: return "string";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// Opening

std::unique_ptr<Store> Store::Open(const fs::path& file, Log& log) { return Open(file, log, Options{}); }

std::unique_ptr<Store> Store::Open(const fs::path& file, Log& log, const Options& options) {
  std::unique_ptr<Store> store(new Store(file, log, options));
  std::string error;
  OpenResult result = store->OpenFile(error);
  bool damagedInPlace = false;
  if (result == OpenResult::Damaged) {
    std::string aside, moveError;
    if (store->MoveAside(aside, moveError)) {
      // What the damaged file still holds is read before anything takes its place.
      Salvage fromStore = SalvageFile(aside);
      std::string restoreError, copyAside;
      if (store->RestoreBackup(restoreError, copyAside)) {
        log.Warningf("Store: \"{}\" could not be opened: {}; moved it to \"{}\" and restored the last good copy \"{}\"",
                     file.string(), error, aside, store->BackupFile().string());
        result = store->OpenFile(error);
        store->restoredFromBackup_ = result == OpenResult::Ok;
        if (result == OpenResult::Damaged && store->MoveAside(copyAside, moveError)) {
          log.Errorf("Store: the restored copy could not be opened either: {}; moved it to \"{}\" and started a fresh store",
                     error, copyAside);
          result = store->OpenFile(error);
        }
      } else {
        log.Errorf("Store: \"{}\" could not be opened: {}; moved it to \"{}\" and started a fresh store{}",
                   file.string(), error, aside, restoreError.empty() ? "" : " (" + restoreError + ")");
        result = store->OpenFile(error);
      }
      if (result == OpenResult::Ok) store->AddSalvage(fromStore, aside, copyAside);
    } else {
      if (!moveError.empty()) error += "; " + moveError;
      result = OpenResult::Unavailable;
      damagedInPlace = true;
    }
  }
  if (result != OpenResult::Ok) {
    // The file is left exactly as it is; its values are used when they can be read.
    std::string readError;
    bool copied = result == OpenResult::Unavailable && store->ReadOnlyCopy(readError);
    // SQLite stops at the first bad page; the rest of a damaged file is still the player's.
    if (!copied && damagedInPlace) {
      Salvage salvage = SalvageFile(file);
      ReportSalvage(log, salvage, file.string());
      for (Entry& e : salvage.entries) store->cache_.insert_or_assign(std::move(e.key), Item{std::move(e.value)});
      copied = !salvage.entries.empty();
    }
    log.Errorf("Progress cannot be saved this session. Store: cannot use \"{}\": {}; {}", file.string(), error,
               copied ? "its values are read, and changes are kept in memory for this run only"
                      : "progress is kept in memory for this run only");
    return store;
  }
  {
    std::error_code ec;
    // Without a copy yet, the first writes get one soon instead of after a whole period.
    if (fs::exists(store->BackupFile(), ec)) store->lastBackup_ = std::chrono::steady_clock::now();
  }
  store->StartCheckpoints();
  return store;
}

std::unique_ptr<Store> Store::InMemory(Log& log) { return std::unique_ptr<Store>(new Store({}, log, Options{})); }

Store& ProgressStore(Engine& engine) {
  if (Store* store = engine.Get<Store>()) return *store;
  engine.log().Warning("Store: none was provided; progress is kept in memory for this run only");
  return engine.Adopt(Store::InMemory(engine.log()));
}

Store::Store(fs::path file, Log& log, const Options& options)
    : file_(std::move(file)), log_(log), options_(options) {
  options_.checkpointWalPages = std::max(1, options_.checkpointWalPages);
}

Store::~Store() {
  StopCheckpoints();
  if (db_ && queued_ > 0) {
    sqlite3_busy_timeout(db_, kCloseBusyMs);
    if (!DrainQueue(db_, statements_))
      log_.Errorf("Store: \"{}\" stayed locked; {} queued writes are lost", file_.string(), QueuedWrites());
  }
  // A run that changed nothing leaves the copy it found.
  if (db_ && (backupDirty_ || restoredFromBackup_)) Backup();
  CloseFile();
}

int Store::Statements::Prepare(sqlite3* db) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } list[] = {
      {&upsert, kUpsert},
      {&remove, "DELETE FROM kv WHERE key = ?1"},
      {&removeAll, "DELETE FROM kv"},
  };
  for (auto& s : list) {
    int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

void Store::Statements::Finalize() {
  for (sqlite3_stmt** stmt : {&upsert, &remove, &removeAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
}

Store::OpenResult Store::OpenFile(std::string& error) {
  auto fail = [&](int rc, std::string text) {
    error = std::move(text);
    CloseFile();
    cache_.clear();
    return IsDamaged(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  };

  // On a first run the data folder may not exist yet.
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  // The store never leaves an empty file once it has written (and made a copy): an empty one
  // beside a copy lost its contents, and SQLite would take it for a new store.
  auto empty = [&](const fs::path& path) { return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0; };
  if (empty(file_) && (!fs::exists(WithSuffix(file_, "-wal"), ec) || empty(WithSuffix(file_, "-wal"))) &&
      fs::is_regular_file(BackupFile(), ec))
    return fail(SQLITE_NOTADB, "the file is empty");

  int rc = sqlite3_open_v2(file_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, Vfs());
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 0);
  // Until the file has passed its checks, closing must not fold a WAL into it or delete the WAL.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Everything is checked before the first write, so a file that is moved aside stays as it was.
  // The first read is of the header: this is where a file that is not a database shows.
  std::string check;
  rc = QueryText(db_, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  if (check != "ok") return fail(SQLITE_CORRUPT, "damaged: " + check);

  // Schema: an empty database gets ours; one with a kv table must have exactly our columns; any
  // other database is not ours.
  std::string kvTable;
  rc = QueryText(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", kvTable);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  std::string anyObject;
  rc = QueryText(db_, "SELECT name FROM sqlite_master LIMIT 1", anyObject);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  if (kvTable.empty()) {
    if (!anyObject.empty()) return fail(SQLITE_MISMATCH, "not a progress store (no kv table)");
  } else {
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &info, nullptr);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
      columns.push_back(ColumnText(info, 1));
      if (columns.back() == "key" && sqlite3_column_int(info, 5) == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return fail(rc, ErrorText(db_, rc));
    if (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary)
      return fail(SQLITE_MISMATCH, "not a progress store (kv table has other columns)");
  }

  // A file opened read-only passes every check above and, with the WAL files of an earlier run
  // beside it, sets up WAL too: only its first write would fail, after the player was told
  // nothing. It is refused here instead, so the session knows at once that it runs from memory.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file can only be read");
  std::string mode;
  rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  if (mode != "wal") log_.Warningf("Store: \"{}\" runs in journal mode {}, not WAL", file_.string(), mode);
  // The WAL and its index stay beside the store between runs (a clean close empties the WAL):
  // creating and deleting the two files cost each start and each quit more than the checks.
  int persistWal = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kJournalSizeLimit, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && kvTable.empty()) rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));

  rc = LoadCache(db_);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));

  rc = statements_.Prepare(db_);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Ok;
}

// Loads everything into the cache. A row we cannot read is skipped (and stays in the file).
int Store::LoadCache(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &select, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // Storage classes are read before any value, as reading a value may convert it.
    bool keyIsText = sqlite3_column_type(select, 0) == SQLITE_TEXT;
    int valueType = sqlite3_column_type(select, 2);
    std::string key = ColumnText(select, 0);
    int64_t type = sqlite3_column_int64(select, 1);
    StoredClass stored = valueType == SQLITE_INTEGER ? StoredClass::Integer
                         : valueType == SQLITE_TEXT  ? StoredClass::Text
                                                     : StoredClass::Other;
    int64_t number = stored == StoredClass::Integer ? sqlite3_column_int64(select, 2) : 0;
    std::string text = stored == StoredClass::Text ? ColumnText(select, 2) : std::string();
    std::optional<Value> value = keyIsText ? RowValue(type, stored, number, text) : std::nullopt;
    if (value)
      cache_.insert_or_assign(std::move(key), Item{std::move(*value)});
    else
      log_.Warningf("Store: skipped unreadable entry \"{}\" in \"{}\"", key, file_.string());
  }
  sqlite3_finalize(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file we must not write to: its values, read without changing a byte of it (no WAL set-up, no
// schema), for a session that runs from memory.
bool Store::ReadOnlyCopy(std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, Vfs());
  std::string kvTable;
  if (rc == SQLITE_OK)
    rc = QueryText(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", kvTable);
  if (rc == SQLITE_OK && !kvTable.empty()) rc = LoadCache(db);
  if (rc != SQLITE_OK) {
    error = ErrorText(db, rc);
    cache_.clear();
  }
  sqlite3_close_v2(db);
  return rc == SQLITE_OK && !kvTable.empty();
}

void Store::CloseFile() {
  statements_.Finalize();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Moves the store file and its WAL and index aside under the first free ".corrupt" name, so an
// earlier moved-aside file is never overwritten. False when nothing could (or needed to) be moved.
bool Store::MoveAside(std::string& aside, std::string& error) { return MoveAside(file_, aside, error); }

bool Store::MoveAside(const fs::path& file, std::string& aside, std::string& error) {
  std::error_code ec;
  fs::path target;
  for (int i = 0; i < 1000 && target.empty(); ++i) {
    fs::path candidate = WithSuffix(file, i == 0 ? ".corrupt" : fmt::format(".corrupt.{}", i));
    if (!fs::exists(candidate, ec) && !fs::exists(WithSuffix(candidate, "-wal"), ec)) target = candidate;
  }
  if (target.empty()) {
    error = "no free name to move it aside";
    return false;
  }
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
    error = "it is not a regular file";
    return false;
  }
  bool moved = false;
  for (std::string_view suffix : {"", "-wal", "-shm"}) {
    fs::path from = WithSuffix(file, suffix);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, suffix), ec);
    if (ec) {
      // A WAL left beside a fresh file would be replayed into it, so that one must move too.
      error = fmt::format("could not move \"{}\" aside: {}", from.string(), ec.message());
      return false;
    }
    moved = true;
  }
  aside = target.string();
  return moved;
}

// ---------------------------------------------------------------------------------------------
// Backup copy

fs::path Store::BackupFile() const { return WithSuffix(file_, ".bak"); }

namespace {

// Copies every page of `from` into the database file `to` (made or replaced), as one plain file
// in rollback mode, synced to disk.
int CopyDatabase(sqlite3* from, const fs::path& to, const char* vfs, std::string& error) {
  std::error_code ec;
  for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(WithSuffix(to, suffix), ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", from, "main");
    if (!backup) {
      rc = sqlite3_errcode(db);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      int finish = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finish : rc;
    }
  }
  // The copy takes the source's WAL mode; one plain file is simpler to keep, move and check.
  std::string mode;
  if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA journal_mode = DELETE", mode);
  if (rc != SQLITE_OK) error = ErrorText(db, rc);
  int closed = sqlite3_close_v2(db);
  if (rc == SQLITE_OK && closed != SQLITE_OK) {
    rc = closed;
    error = ErrorText(nullptr, rc);
  }
  if (rc != SQLITE_OK)
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(WithSuffix(to, suffix), ec);
  return rc;
}

}  // namespace

bool Store::BackupDue() {
  std::lock_guard lock(backupMutex_);
  return backupDirty_.load() && std::chrono::steady_clock::now() - lastBackup_ >= options_.backupPeriod;
}

bool Store::Backup() {
  if (!db_) return false;
  return BackupFrom(db_);
}

// Written under a temporary name and renamed over the old copy only once complete, so a crash
// mid-copy leaves the old copy as it was.
bool Store::BackupFrom(sqlite3* source) {
  std::lock_guard lock(backupMutex_);
  backupDirty_.store(false);
  fs::path target = BackupFile();
  fs::path temp = WithSuffix(target, ".tmp");
  std::string error;
  int rc = CopyDatabase(source, temp, Vfs(), error);
  std::error_code ec;
  if (rc == SQLITE_OK) {
    fs::rename(temp, target, ec);
    if (ec) {
      error = fmt::format("could not rename \"{}\": {}", temp.string(), ec.message());
      fs::remove(temp, ec);
    }
  }
  lastBackup_ = std::chrono::steady_clock::now();
  if (!error.empty()) {
    backupDirty_.store(true);
    if (!backupWarned_) log_.Warningf("Store: could not write the backup copy \"{}\": {}", target.string(), error);
    backupWarned_ = true;
    return false;
  }
  return true;
}

// Only a copy that passes the checks a store gets at open replaces the (moved aside) store. A
// damaged copy is moved aside too, so the next good backup does not destroy it.
bool Store::RestoreBackup(std::string& error, std::string& copyAside) {
  fs::path backupFile = BackupFile();
  std::error_code ec;
  if (!fs::is_regular_file(backupFile, ec)) return false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(backupFile.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, Vfs());
  std::string check, kvTable;
  if (rc == SQLITE_OK) sqlite3_extended_result_codes(db, 1);
  if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA quick_check", check);
  if (rc == SQLITE_OK) rc = QueryText(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", kvTable);
  bool sound = rc == SQLITE_OK && check == "ok" && !kvTable.empty();
  std::string copyError;
  if (sound) {
    fs::path temp = WithSuffix(file_, ".restore");
    rc = CopyDatabase(db, temp, Vfs(), copyError);
    if (rc == SQLITE_OK) fs::rename(temp, file_, ec);
    if (rc != SQLITE_OK || ec) {
      error = fmt::format("the backup copy could not be restored: {}", rc != SQLITE_OK ? copyError : ec.message());
      fs::remove(temp, ec);
      sqlite3_close_v2(db);
      return false;
    }
    sqlite3_close_v2(db);
    return true;
  }
  error = rc != SQLITE_OK ? ErrorText(db, rc) : check != "ok" ? "damaged: " + check : "not a progress store";
  sqlite3_close_v2(db);
  std::string aside, moveError;
  if (MoveAside(backupFile, aside, moveError)) {
    error = fmt::format("the backup copy is unusable too: {}; moved it to \"{}\"", error, aside);
    copyAside = aside;
  } else {
    error = fmt::format("the backup copy is unusable too: {}", error);
  }
  return false;
}

namespace {

// Bit for bit, so a -0 or a NaN payload read back counts as a difference.
bool SameValue(const Store::Value& a, const Store::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

// The rows read back from the damaged store and from a damaged copy go into the store that took
// their place. Rows carry no time, so where both hold a key the store's row wins: it was written
// after the copy was made.
void Store::AddSalvage(const Salvage& fromStore, const std::string& storeAside, const std::string& copyAside) {
  std::map<std::string, Value, std::less<>> rows;
  Salvage fromCopy;
  if (!copyAside.empty()) fromCopy = SalvageFile(copyAside);
  for (const Entry& e : fromCopy.entries) rows.insert_or_assign(e.key, e.value);
  for (const Entry& e : fromStore.entries) rows.insert_or_assign(e.key, e.value);
  ReportSalvage(log_, fromStore, storeAside);
  if (!copyAside.empty()) ReportSalvage(log_, fromCopy, copyAside);
  std::vector<Change> batch;
  for (auto& [key, value] : rows) {
    auto it = cache_.find(key);
    if (it == cache_.end() || !SameValue(it->second.value, value)) batch.push_back(Change::Set(key, std::move(value)));
  }
  if (batch.empty()) return;
  Write(std::move(batch));
  salvaged_ = !restoredFromBackup_;
  // The old copy is gone or older than what was just read back.
  Backup();
}

// ---------------------------------------------------------------------------------------------
// Checkpoints

void Store::StartCheckpoints() {
  if (options_.checkpointThread) {
    // The writer never checkpoints by itself: its commit hook only wakes the thread. The thread
    // starts with the first commit or queued write, so a run that writes nothing (and its start)
    // never makes one; until then it would have nothing to do.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &Store::OnWalCommit, this);
    checkpointThreadWanted_ = true;
    return;
  }
  // Replaces the commit hook: the writer checkpoints once the WAL holds this many pages.
  sqlite3_wal_autocheckpoint(db_, options_.checkpointWalPages);
}

void Store::EnsureCheckpointThread() {
  if (!checkpointThreadWanted_) return;
  checkpointThreadWanted_ = false;
  try {
    // The thread opens its own connection on its first round with work.
    checkpointThread_ = std::thread(&Store::CheckpointLoop, this);
  } catch (const std::system_error& e) {
    log_.Warningf("Store: checkpoint thread did not start ({}); checkpointing on the writer", e.what());
    // Replaces the commit hook: the writer checkpoints once the WAL holds this many pages.
    sqlite3_wal_autocheckpoint(db_, options_.checkpointWalPages);
  }
}

// On the checkpoint thread. A file another program holds locked is tried again on a later round.
Store::ConnectResult Store::OpenCheckpointConnection() {
  int rc = sqlite3_open_v2(file_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, Vfs());
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(checkpointDb_, 1);
    sqlite3_busy_timeout(checkpointDb_, kRetryBusyMs);
    rc = sqlite3_exec(checkpointDb_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = checkpointStatements_.Prepare(checkpointDb_);
  if (rc == SQLITE_OK) return ConnectResult::Ok;
  bool locked = IsLocked(rc);
  if (!locked)
    log_.Warningf("Store: checkpoint connection failed: {}; checkpointing on the writer", ErrorText(checkpointDb_, rc));
  checkpointStatements_.Finalize();
  sqlite3_close_v2(checkpointDb_);
  checkpointDb_ = nullptr;
  return locked ? ConnectResult::Later : ConnectResult::Failed;
}

// On the writer: once the thread has given up on its connection, the writer checkpoints and
// retries queued writes itself, as when the thread never started.
void Store::TakeOverCheckpoints() {
  if (!checkpointFailed_.load(std::memory_order_acquire) || !checkpointThread_.joinable()) return;
  checkpointThread_.join();
  sqlite3_wal_autocheckpoint(db_, options_.checkpointWalPages);
}

void Store::StopCheckpoints() {
  if (checkpointThread_.joinable()) {
    {
      std::lock_guard lock(wakeMutex_);
      stop_ = true;
    }
    wakeCv_.notify_one();
    checkpointThread_.join();
  }
  checkpointStatements_.Finalize();
  if (checkpointDb_) sqlite3_close_v2(checkpointDb_);
  checkpointDb_ = nullptr;
}

// Called on the writer's thread after every commit, with the WAL's size in pages.
int Store::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
  auto* store = static_cast<Store*>(self);
  store->walDirty_.store(true, std::memory_order_relaxed);
  store->EnsureCheckpointThread();
  if (walPages < store->lastWakePages_) store->lastWakePages_ = 0;  // the WAL restarted from its start
  if (walPages - store->lastWakePages_ >= store->options_.checkpointWalPages) {
    store->lastWakePages_ = walPages;
    {
      std::lock_guard lock(store->wakeMutex_);
      store->wake_ = true;
    }
    store->wakeCv_.notify_one();
  }
  return SQLITE_OK;
}

void Store::CheckpointLoop() {
  bool warned = false;
  std::unique_lock lock(wakeMutex_);
  while (!stop_) {
    auto period = queued_ > 0 ? options_.retryPeriod : options_.checkpointPeriod;
    wakeCv_.wait_for(lock, period, [this] { return stop_ || wake_; });
    if (stop_) break;
    wake_ = false;
    // The connection is opened on the first round with work: a short run that never needs a
    // background checkpoint never opens it (Save and the close checkpoint on the writer).
    if (!checkpointDb_ && (queued_ > 0 || walDirty_.load())) {
      lock.unlock();  // the writer's commit hook takes this lock
      ConnectResult connected = OpenCheckpointConnection();
      lock.lock();
      if (connected == ConnectResult::Failed) {
        checkpointFailed_.store(true, std::memory_order_release);
        return;
      }
      if (connected == ConnectResult::Later) continue;
    }
    if (queued_ > 0) {
      lock.unlock();
      if (DrainQueue(checkpointDb_, checkpointStatements_)) {
        log_.Info("Store: the lock is gone; every queued write is saved");
        walDirty_.store(true);
      }
      lock.lock();
      // A wake during the drain is for the queue itself, not a reason to hurry.
      continue;
    }
    if (!walDirty_.exchange(false)) {
      if (checkpointDb_ && BackupDue()) {
        lock.unlock();
        BackupFrom(checkpointDb_);
        lock.lock();
      }
      continue;
    }
    lock.unlock();
    int walFrames = 0, copied = 0;
    int rc;
    {
      std::lock_guard checkpointLock(checkpointMutex_);
      rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied);
    }
    // Frames still in use by a reader, or written meanwhile, are copied on a later round.
    if (rc != SQLITE_OK || copied < walFrames) walDirty_.store(true);
    if (BackupDue()) BackupFrom(checkpointDb_);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !warned) {
      log_.Warningf("Store: background checkpoint failed: {}", ErrorText(checkpointDb_, rc));
      warned = true;
    }
    lock.lock();
  }
}

void Store::Save() {
  if (!db_) return;
  std::lock_guard lock(checkpointMutex_);
  int walFrames = 0, copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &walFrames, &copied);
  if (rc != SQLITE_OK)
    log_.Errorf("Store: could not flush \"{}\" to disk: {}", file_.string(), ErrorText(db_, rc));
}

// ---------------------------------------------------------------------------------------------
// Reads and writes

const Store::Item* Store::Find(std::string_view key, Type wanted) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return nullptr;
  Item& item = it->second;
  Type held = Type(item.value.index());
  if (held == wanted) return &item;
  if (!(item.warnedReads & TypeBit(wanted))) {
    item.warnedReads |= TypeBit(wanted);
    log_.Warningf("Store: key \"{}\" holds a {} value, read as {}; using the default", key,
                  TypeName(held), TypeName(wanted));
  }
  return nullptr;
}

int Store::GetInt(std::string_view key, int def) {
  const Item* item = Find(key, Type::Int);
  return item ? std::get<int32_t>(item->value) : def;
}

float Store::GetFloat(std::string_view key, float def) {
  const Item* item = Find(key, Type::Float);
  return item ? std::get<float>(item->value) : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) {
  const Item* item = Find(key, Type::String);
  return item ? std::get<std::string>(item->value) : std::string(def);
}

bool Store::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

void Store::SetInt(std::string_view key, int value) { Put(key, int32_t(value)); }
void Store::SetFloat(std::string_view key, float value) { Put(key, value); }
void Store::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Store::Put(std::string_view key, Value value) { Write({Change::Set(key, std::move(value))}); }

void Store::DeleteKey(std::string_view key) { Write({Change::Delete(key)}); }

void Store::DeleteAll() { Write({Change{Change::Kind::DeleteAll, {}, {}}}); }

void Store::ApplyToCache(const std::vector<Change>& batch) {
  for (const Change& c : batch) {
    switch (c.kind) {
      case Change::Kind::Set: {
        auto it = cache_.find(c.key);
        if (it == cache_.end()) it = cache_.emplace(c.key, Item{}).first;
        it->second.value = c.value;
        it->second.warnedReads = 0;
        break;
      }
      case Change::Kind::Delete:
        if (auto it = cache_.find(c.key); it != cache_.end()) cache_.erase(it);
        break;
      case Change::Kind::DeleteAll: cache_.clear(); break;
    }
  }
}

// One transaction for the whole batch; nothing of it stays on failure.
int Store::Apply(sqlite3* db, Statements& st, const std::vector<Change>& batch) {
  bool transaction = batch.size() > 1;
  int rc = transaction ? sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
  if (rc != SQLITE_OK) return rc;
  for (const Change& c : batch) {
    sqlite3_stmt* stmt = c.kind == Change::Kind::Set ? st.upsert : c.kind == Change::Kind::Delete ? st.remove : st.removeAll;
    if (c.kind != Change::Kind::DeleteAll) BindText(stmt, 1, c.key);
    if (c.kind == Change::Kind::Set) {
      sqlite3_bind_int(stmt, 2, int(c.value.index()));
      if (auto* i = std::get_if<int32_t>(&c.value))
        sqlite3_bind_int64(stmt, 3, *i);
      else if (auto* f = std::get_if<float>(&c.value))
        sqlite3_bind_int64(stmt, 3, std::bit_cast<uint32_t>(*f));
      else
        BindText(stmt, 3, std::get<std::string>(c.value));
    }
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) break;
    rc = SQLITE_OK;
  }
  if (transaction) {
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

bool Store::DrainQueue(sqlite3* db, Statements& st) {
  for (;;) {
    std::vector<Change> batch;
    {
      std::lock_guard lock(queueMutex_);
      if (queue_.empty()) return true;
      batch = queue_.front();
    }
    int rc = Apply(db, st, batch);
    if (IsLocked(rc)) return false;
    if (rc == SQLITE_OK) backupDirty_.store(true);
    if (rc != SQLITE_OK && !queueErrorReported_.exchange(true))
      log_.Errorf("Store: a queued write to \"{}\" failed: {}; it is kept in memory only", file_.string(),
                  ErrorText(db, rc));
    std::lock_guard lock(queueMutex_);
    queue_.erase(queue_.begin());
    queued_ = queue_.size();
  }
}

size_t Store::QueuedWrites() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

// The value is in memory at once; on disk now, or queued behind another program's lock. A write
// never overtakes one queued before it.
void Store::Write(std::vector<Change> batch) {
  ApplyToCache(batch);
  if (!db_) return;
  // Without a background thread, the queue is tried again by the next write.
  TakeOverCheckpoints();
  if (queued_ > 0 && !checkpointThread_.joinable()) DrainQueue(db_, statements_);
  if (queued_ == 0) {
    int rc = Apply(db_, statements_, batch);
    if (rc == SQLITE_OK) {
      backupDirty_.store(true);
      // Without a background thread, the writer keeps the backup copy itself.
      if (!checkpointThread_.joinable() && BackupDue()) BackupFrom(db_);
      return;
    }
    if (!IsLocked(rc)) {
      const Change& c = batch.front();
      log_.Errorf("Store: could not {} key \"{}\": {}", c.kind == Change::Kind::Set ? "save" : "delete",
                  c.kind == Change::Kind::DeleteAll ? "(all keys)" : c.key, ErrorText(db_, rc));
      return;
    }
    if (!lockReported_) {
      lockReported_ = true;
      log_.Warningf("Store: \"{}\" is locked by another program; writes are queued and retried in the background",
                    file_.string());
    }
  }
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(batch));
    queued_ = queue_.size();
  }
  EnsureCheckpointThread();
  {
    std::lock_guard lock(wakeMutex_);
    wake_ = true;
  }
  wakeCv_.notify_one();
}

bool Store::CommitNow(const std::vector<Change>& changes) {
  if (!db_ || changes.empty()) return db_ != nullptr;
  TakeOverCheckpoints();
  if (queued_ > 0 && !checkpointThread_.joinable()) DrainQueue(db_, statements_);
  if (queued_ > 0) return false;
  sqlite3_busy_timeout(db_, kCommitNowBusyMs);
  int rc = Apply(db_, statements_, changes);
  sqlite3_busy_timeout(db_, 0);
  if (rc != SQLITE_OK) {
    log_.Warningf("Store: could not commit {} changes to \"{}\" at once: {}", changes.size(), file_.string(),
                  ErrorText(db_, rc));
    return false;
  }
  backupDirty_.store(true);
  ApplyToCache(changes);
  return true;
}

std::vector<Store::Entry> Store::All() const {
  std::vector<Entry> entries;
  entries.reserve(cache_.size());
  for (auto& [key, item] : cache_) entries.push_back({key, Type(item.value.index()), item.value});
  return entries;
}

}  // namespace tv
