#include "platform/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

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

constexpr int kBusyTimeoutMs = 1000;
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

bool IsTransient(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

unsigned TypeBit(Store::Type type) { return 1u << unsigned(type); }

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
  if (result == OpenResult::Damaged) {
    std::string aside, moveError;
    if (store->MoveAside(aside, moveError)) {
      log.Errorf("Store: \"{}\" could not be opened: {}; moved it to \"{}\" and started a fresh store",
                 file.string(), error, aside);
      result = store->OpenFile(error);
    } else {
      if (!moveError.empty()) error += "; " + moveError;
      result = OpenResult::Unavailable;
    }
  }
  if (result != OpenResult::Ok) {
    log.Errorf("Store: cannot use \"{}\": {}; progress is kept in memory for this run only",
               file.string(), error);
    return store;
  }
  store->StartCheckpoints();
  return store;
}

Store::Store(fs::path file, Log& log, const Options& options)
    : file_(std::move(file)), log_(log), options_(options) {
  options_.checkpointWalPages = std::max(1, options_.checkpointWalPages);
}

Store::~Store() {
  StopCheckpoints();
  CloseFile();
}

Store::OpenResult Store::OpenFile(std::string& error) {
  auto fail = [&](int rc, std::string text) {
    error = std::move(text);
    CloseFile();
    cache_.clear();
    return IsTransient(rc) ? OpenResult::Unavailable : OpenResult::Damaged;
  };

  // On a first run the data folder may not exist yet.
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);

  int rc = sqlite3_open_v2(file_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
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
    if (!anyObject.empty()) return fail(SQLITE_CORRUPT, "not a progress store (no kv table)");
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
      return fail(SQLITE_CORRUPT, "not a progress store (kv table has other columns)");
  }

  std::string mode;
  rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  if (mode != "wal") log_.Warningf("Store: \"{}\" runs in journal mode {}, not WAL", file_.string(), mode);
  rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kJournalSizeLimit, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && kvTable.empty()) rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));

  // Load everything into the cache. A row we cannot read is skipped (and stays in the file).
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &select, nullptr);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(db_, rc));
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // Storage classes are read before any value, as reading a value may convert it.
    bool ok = sqlite3_column_type(select, 0) == SQLITE_TEXT;
    int valueType = sqlite3_column_type(select, 2);
    std::string key = ColumnText(select, 0);
    int64_t type = sqlite3_column_int64(select, 1);
    int64_t number = valueType == SQLITE_INTEGER ? sqlite3_column_int64(select, 2) : 0;
    Value value;
    if (ok && type == int64_t(Type::Int) && valueType == SQLITE_INTEGER &&
        number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
      value = int32_t(number);
    else if (ok && type == int64_t(Type::Float) && valueType == SQLITE_INTEGER && number >= 0 &&
             number <= std::numeric_limits<uint32_t>::max())
      value = std::bit_cast<float>(uint32_t(number));
    else if (ok && type == int64_t(Type::String) && valueType == SQLITE_TEXT)
      value = ColumnText(select, 2);
    else
      ok = false;
    if (ok)
      cache_.insert_or_assign(std::move(key), Item{std::move(value)});
    else
      log_.Warningf("Store: skipped unreadable entry \"{}\" in \"{}\"", key, file_.string());
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail(rc, ErrorText(db_, rc));

  if (!PrepareStatements(error)) return fail(SQLITE_ERROR, error);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::Ok;
}

bool Store::PrepareStatements(std::string& error) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&upsert_, kUpsert},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
  };
  for (auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      error = ErrorText(db_, rc);
      return false;
    }
  }
  return true;
}

void Store::CloseFile() {
  for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Moves the store file and its WAL and index aside under the first free ".corrupt" name, so an
// earlier moved-aside file is never overwritten. False when nothing could (or needed to) be moved.
bool Store::MoveAside(std::string& aside, std::string& error) {
  std::error_code ec;
  fs::path target;
  for (int i = 0; i < 1000 && target.empty(); ++i) {
    fs::path candidate = WithSuffix(file_, i == 0 ? ".corrupt" : fmt::format(".corrupt.{}", i));
    if (!fs::exists(candidate, ec) && !fs::exists(WithSuffix(candidate, "-wal"), ec)) target = candidate;
  }
  if (target.empty()) {
    error = "no free name to move it aside";
    return false;
  }
  if (fs::exists(file_, ec) && !fs::is_regular_file(file_, ec)) {
    error = "it is not a regular file";
    return false;
  }
  bool moved = false;
  for (std::string_view suffix : {"", "-wal", "-shm"}) {
    fs::path from = WithSuffix(file_, suffix);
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
// Checkpoints

void Store::StartCheckpoints() {
  // The writer never checkpoints by itself: its commit hook only wakes the thread.
  sqlite3_wal_autocheckpoint(db_, 0);
  if (options_.checkpointThread) {
    int rc = sqlite3_open_v2(file_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(checkpointDb_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_wal_hook(db_, &Store::OnWalCommit, this);
      try {
        checkpointThread_ = std::thread(&Store::CheckpointLoop, this);
        return;
      } catch (const std::system_error& e) {
        log_.Warningf("Store: checkpoint thread did not start ({}); checkpointing on the writer", e.what());
      }
    } else {
      log_.Warningf("Store: checkpoint connection failed: {}; checkpointing on the writer",
                    ErrorText(checkpointDb_, rc));
    }
    sqlite3_close_v2(checkpointDb_);
    checkpointDb_ = nullptr;
  }
  // Replaces the commit hook: the writer checkpoints once the WAL holds this many pages.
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
  if (checkpointDb_) sqlite3_close_v2(checkpointDb_);
  checkpointDb_ = nullptr;
}

// Called on the writer's thread after every commit, with the WAL's size in pages.
int Store::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
  auto* store = static_cast<Store*>(self);
  store->walDirty_.store(true, std::memory_order_relaxed);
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
    wakeCv_.wait_for(lock, options_.checkpointPeriod, [this] { return stop_ || wake_; });
    if (stop_) break;
    wake_ = false;
    if (!walDirty_.exchange(false)) continue;
    lock.unlock();
    int walFrames = 0, copied = 0;
    int rc;
    {
      std::lock_guard checkpointLock(checkpointMutex_);
      rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied);
    }
    // Frames still in use by a reader, or written meanwhile, are copied on a later round.
    if (rc != SQLITE_OK || copied < walFrames) walDirty_.store(true);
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

void Store::Put(std::string_view key, Value value) {
  auto it = cache_.find(key);
  if (it == cache_.end()) it = cache_.emplace(std::string(key), Item{}).first;
  it->second.value = std::move(value);
  it->second.warnedReads = 0;
  if (!db_) return;

  const Value& v = it->second.value;
  BindText(upsert_, 1, it->first);
  sqlite3_bind_int(upsert_, 2, int(v.index()));
  if (auto* i = std::get_if<int32_t>(&v))
    sqlite3_bind_int64(upsert_, 3, *i);
  else if (auto* f = std::get_if<float>(&v))
    sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(*f));
  else
    BindText(upsert_, 3, std::get<std::string>(v));
  Run(upsert_, "save", key);
}

void Store::DeleteKey(std::string_view key) {
  if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  if (!db_) return;
  BindText(delete_, 1, key);
  Run(delete_, "delete", key);
}

void Store::DeleteAll() {
  cache_.clear();
  if (!db_) return;
  Run(deleteAll_, "delete", "(all keys)");
}

// Steps a write in its own transaction. On failure the value stays in memory for this run.
void Store::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE)
    log_.Errorf("Store: could not {} key \"{}\": {}", what, key, ErrorText(db_, rc));
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

std::vector<Store::Entry> Store::All() const {
  std::vector<Entry> entries;
  entries.reserve(cache_.size());
  for (auto& [key, item] : cache_) entries.push_back({key, Type(item.value.index()), item.value});
  return entries;
}

}  // namespace tv
