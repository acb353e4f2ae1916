#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/FaultySqliteVfs.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace tv {
namespace {

// The writer checkpoints inline: no thread races the test for the file.
Store::Options WithoutThread() {
  Store::Options o;
  o.checkpointThread = false;
  return o;
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tv_store_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "progress.db";
    log_.SetEcho(false, false);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<Store> Open(const Store::Options& options = {}) { return Store::Open(file_, log_, options); }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Reads a raw value from the main database file only, ignoring the WAL: shows what a checkpoint
  // has copied there.
  std::optional<int64_t> ReadMainFile(const std::string& key) {
    std::string uri = "file:" + file_.string() + "?immutable=1";
    sqlite3* db = nullptr;
    std::optional<int64_t> result;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) result = sqlite3_column_int64(stmt, 0);
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
  }

  fs::path dir_;
  fs::path file_;
  Log log_;
};

// Values of every type at their edges, checked in the same run and after a reopen.
TEST_F(StoreTest, ValuesRoundTripAndPersist) {
  const std::vector<Store::Entry> expected = {
      {"", Store::Type::Int, 5},
      {"IntMax", Store::Type::Int, std::numeric_limits<int32_t>::max()},
      {"IntMin", Store::Type::Int, std::numeric_limits<int32_t>::min()},
      {"IntZero", Store::Type::Int, 0},
      {"Speed", Store::Type::Float, 0.1f},
      {"TextEmpty", Store::Type::String, ""s},
      {"TextMixed", Store::Type::String, "Straße 12:05 \xF0\x9F\x9A\x97 tab\t line\n nul\0end"s},
      {"name", Store::Type::String, "Driver"s},
  };
  {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    for (auto& e : expected) {
      if (auto* i = std::get_if<int32_t>(&e.value)) store->SetInt(e.key, *i);
      if (auto* f = std::get_if<float>(&e.value)) store->SetFloat(e.key, *f);
      if (auto* s = std::get_if<std::string>(&e.value)) store->SetString(e.key, *s);
    }
    EXPECT_EQ(store->GetInt("IntMin"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetString("TextMixed"), std::get<std::string>(expected[6].value));
  }
  auto store = Open();
  auto all = store->All();
  ASSERT_EQ(all.size(), expected.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].key, expected[i].key);
    EXPECT_EQ(all[i].type, expected[i].type) << expected[i].key;
    EXPECT_EQ(all[i].value, expected[i].value) << expected[i].key;
  }
  EXPECT_EQ(store->GetInt("IntMax"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetFloat("Speed"), 0.1f);
  EXPECT_EQ(store->GetString("name"), "Driver");
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(StoreTest, MissingKeysGiveTheCallersDefaultWithoutWarning) {
  auto store = Open();
  store->SetInt("Present", 1);
  EXPECT_EQ(store->GetInt("TotalCash"), 0);
  EXPECT_EQ(store->GetInt("PlayerVehicleID", -1), -1);
  EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
  EXPECT_EQ(store->GetFloat("Volume", 0.75f), 0.75f);
  EXPECT_EQ(store->GetString("name"), "");
  EXPECT_EQ(store->GetString("name", "Guest"), "Guest");
  EXPECT_EQ(store->GetInt("present", 9), 9) << "keys are case-sensitive";
  EXPECT_FALSE(store->HasKey("TotalCash"));
  EXPECT_FALSE(store->HasKey("present"));
  EXPECT_TRUE(store->HasKey("Present"));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(StoreTest, WrongTypeReadGivesDefaultAndWarnsOncePerKeyAndType) {
  auto store = Open();
  store->SetString("TotalCash", "1250");
  EXPECT_EQ(store->GetInt("TotalCash", 7), 7);
  EXPECT_EQ(store->GetInt("TotalCash", 7), 7);  // a per-frame read must not flood the log
  EXPECT_EQ(store->GetFloat("TotalCash", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("TotalCash"), "1250");

  auto lines = log_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("\"TotalCash\""), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("string"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("int"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[1].text.find("float"), std::string::npos) << lines[1].text;

  store->SetInt("Stars", 3);
  EXPECT_EQ(store->GetString("Stars", "none"), "none");
  EXPECT_EQ(log_.Count("\"Stars\""), 1u);
}

TEST_F(StoreTest, WriteOfAnotherTypeReplacesTheValue) {
  {
    auto store = Open();
    store->SetInt("Key", 3);
    store->SetString("Key", "three");
    EXPECT_EQ(store->GetString("Key"), "three");
    store->SetFloat("Other", 1.5f);
    store->SetInt("Other", 2);
  }
  auto store = Open();
  EXPECT_EQ(store->GetString("Key"), "three");
  EXPECT_EQ(store->GetInt("Key", -1), -1);
  EXPECT_EQ(store->GetInt("Other"), 2);
  auto all = store->All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].type, Store::Type::String);
  EXPECT_EQ(all[1].type, Store::Type::Int);
}

TEST_F(StoreTest, FloatsReadBackBitIdentical) {
  const uint32_t patterns[] = {
      0x3DCCCCCD,  // 0.1f
      0x80000000,  // -0
      0x00000001,  // smallest subnormal
      0x007FFFFF,  // largest subnormal
      0x7F7FFFFF,  // largest finite
      0xFF800000,  // -inf
      0x7FC00000,  // quiet NaN
      0x7FA12345,  // signalling NaN with a payload
      0xFFFFFFFF,  // negative NaN, all payload bits
      0x4B800001,  // 16777218: past the exact-integer range
  };
  {
    auto store = Open();
    for (uint32_t p : patterns) store->SetFloat(fmt::format("f{:08X}", p), std::bit_cast<float>(p));
    for (uint32_t p : patterns)
      EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(fmt::format("f{:08X}", p))), p);
  }
  auto store = Open();
  for (uint32_t p : patterns) {
    std::string key = fmt::format("f{:08X}", p);
    ASSERT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(key, 1.0f)), p) << key;
  }
}

// Keys and values reach SQLite only as bound parameters: none of these may change a statement.
TEST_F(StoreTest, KeysAndValuesWithSqlMetacharactersAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "'",
      "\"",
      "a'b\"c",
      "x'); DROP TABLE kv; --",
      "' OR '1'='1",
      "%",
      "_",
      "\\",
      "?1",
      ":name",
      "key with spaces",
      "StarsLevel3",
      "starslevel3",
      "\xE5\x90\x8D\xE5\x89\x8D",
      "nul\0inside"s,
      "nul",
  };
  {
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) {
      store->SetInt(keys[i], int(i));
      store->SetString(keys[i] + "#text", keys[i] + "'; DELETE FROM kv; --");
    }
  }
  auto store = Open();
  EXPECT_EQ(store->All().size(), keys.size() * 2);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i], -1), int(i)) << keys[i];
    EXPECT_EQ(store->GetString(keys[i] + "#text"), keys[i] + "'; DELETE FROM kv; --");
  }
  store->DeleteKey("x'); DROP TABLE kv; --");
  EXPECT_FALSE(store->HasKey("x'); DROP TABLE kv; --"));
  EXPECT_EQ(store->All().size(), keys.size() * 2 - 1);
}

TEST_F(StoreTest, DeletesPersist) {
  {
    auto store = Open();
    store->SetInt("A", 1);
    store->SetInt("B", 2);
    store->DeleteKey("A");
    store->DeleteKey("NeverWritten");
    EXPECT_FALSE(store->HasKey("A"));
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("A"));
    EXPECT_EQ(store->GetInt("B"), 2);
    store->DeleteAll();
    EXPECT_TRUE(store->All().empty());
  }
  EXPECT_TRUE(Open()->All().empty());
}

// Runs `child(ready)` in a forked process, which calls `ready()` once it has done what the test
// waits for and then goes on (or waits) until the parent, `after` later, kills it with SIGKILL.
// Fails when the child never got ready or died before the kill.
void KillWhenReady(const std::function<void(const std::function<void()>& ready)>& child, std::chrono::milliseconds after = {}) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    child([&] {
      char done = 1;
      if (write(pipeFds[1], &done, 1) != 1) _exit(1);
    });
    for (;;) pause();
  }
  close(pipeFds[1]);
  char done = 0;
  ASSERT_EQ(read(pipeFds[0], &done, 1), 1) << "the child did not get ready";
  close(pipeFds[0]);
  std::this_thread::sleep_for(after);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// Keys over enough pages that damage or a cut hits some and spares others.
void FillBig(Store& store) {
  for (int i = 0; i < 400; ++i) store.SetString(fmt::format("Key{}", i), std::string(200, char('a' + i % 26)));
}

// A write that returned is on disk even when the process is killed before anything else happens.
TEST_F(StoreTest, WriteSurvivesKill9) {
  KillWhenReady([&](const std::function<void()>& ready) {
    Log log;
    log.SetEcho(false, false);
    auto store = Store::Open(file_, log);
    store->SetInt("TotalCash", 1250);
    store->SetFloat("Volume", 0.3f);
    store->SetString("name", "Driver");
    ready();
  });
  if (HasFatalFailure()) return;
  // The WAL stays between runs, emptied by a clean close: frames in it show the kill.
  EXPECT_GT(fs::file_size(file_.string() + "-wal"), 0u) << "the store was not closed cleanly";

  auto store = Open();
  EXPECT_EQ(store->GetInt("TotalCash"), 1250);
  EXPECT_EQ(store->GetFloat("Volume"), 0.3f);
  EXPECT_EQ(store->GetString("name"), "Driver");
}

// Builds a store file with enough data to span many pages, closed cleanly (all in the main file).
void WriteBigStore(const fs::path& file, Log& log) {
  FillBig(*Store::Open(file, log));
}

// Each damaged file is moved aside intact (with its WAL) and a working fresh store takes its place.
TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshStoreIsUsed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&, Log&)> make;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& f, Log&) {
         std::ofstream(f, std::ios::binary) << std::string(5000, '\x5A') << "not a database";
         std::ofstream(f.string() + "-wal", std::ios::binary) << "junk wal";
       }},
      {"damaged pages",
       [](const fs::path& f, Log& log) {
         WriteBigStore(f, log);
         fs::remove(f.string() + ".bak");  // no last good copy to come back from
         std::string bytes = ReadFile(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (size_t i = 2 * 4096; i < bytes.size(); ++i) bytes[i] = char(i * 37 + 11);
         WriteFile(f, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log setupLog;
    setupLog.SetEcho(false, false);
    c.make(file_, setupLog);
    std::string original = ReadFile(file_);
    log_.Clear();

    {
      auto store = Open();
      ASSERT_TRUE(store->IsPersistent());
      // What the damaged pages spared comes back as it was written, nothing else.
      for (const Store::Entry& e : store->All()) {
        int i = -1;
        ASSERT_EQ(sscanf(e.key.c_str(), "Key%d", &i), 1) << e.key;
        EXPECT_EQ(std::get<std::string>(e.value), std::string(200, char('a' + i % 26))) << e.key;
      }
      if (std::string(c.name) == "garbage bytes") { EXPECT_TRUE(store->All().empty()); }
      store->SetInt("TotalCash", 40);
    }
    EXPECT_EQ(log_.Count("moved it to"), 1u);
    EXPECT_EQ(log_.Lines().at(0).level, LogLevel::Error);
    fs::path aside = file_.string() + ".corrupt";
    EXPECT_TRUE(ReadFile(aside) == original) << "moved aside unchanged";
    if (std::string(c.name) == "garbage bytes") {
      EXPECT_EQ(ReadFile(aside.string() + "-wal"), "junk wal");
    }
    EXPECT_EQ(Open()->GetInt("TotalCash"), 40);
  }
}

// A file that is healthy but cannot be written, or is not ours, is never moved aside: the session
// runs from memory (with the file's values where they can be read), says so once, and leaves
// every byte of the file as it was.
TEST_F(StoreTest, HealthyFileThatCannotBeWrittenIsLeftAsItIs) {
  auto& vfs = test::FaultySqliteVfs::Vfs();
  struct Case {
    const char* name;
    std::function<void(const fs::path&, Log&)> make;
    std::function<void()> fault;
    bool valuesRead;  // the file's values are there for the session
  };
  auto ourStore = [](const fs::path& f, Log& log) {
    auto store = Store::Open(f, log);
    store->SetInt("TotalCash", 1250);
  };
  // A database made by plain SQLite, so in its default rollback-journal mode.
  auto sql = [](const fs::path& f, const char* statements) {
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, statements, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  auto rollbackStore = [&](const fs::path& f, Log&) {
    sql(f,
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO kv VALUES('TotalCash', 0, 1250)");
  };
  const Case cases[] = {
      {"another program's database", [&](const fs::path& f, Log&) { sql(f, "CREATE TABLE scores(player TEXT, points INTEGER)"); },
       [] {}, false},
      {"kv table with other columns", [&](const fs::path& f, Log&) { sql(f, "CREATE TABLE kv(k TEXT, v TEXT)"); }, [] {}, false},
      {"a newer file version",
       [&](const fs::path& f, Log& log) {
         rollbackStore(f, log);
         std::string bytes = ReadFile(f);
         bytes[18] = 3;  // the write version: this SQLite may read such a file, not write it
         WriteFile(f, bytes);
       },
       [] {}, true},
      {"a read-only file in rollback mode", rollbackStore, [&] { vfs.readOnly = true; }, true},
      // Its WAL and index from the last run lie beside it, so WAL mode sets up without a write.
      {"a read-only file of ours, closed cleanly", ourStore, [&] { vfs.readOnly = true; }, true},
      {"a full disk: the index cannot grow", ourStore, [&] { vfs.failShm = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    vfs.Reset();
    Log setupLog;
    setupLog.SetEcho(false, false);
    c.make(file_, setupLog);
    std::vector<std::pair<fs::path, std::string>> before;
    for (auto& e : fs::directory_iterator(dir_)) before.push_back({e.path(), ReadFile(e.path())});
    log_.Clear();
    c.fault();
    {
      Store::Options options;
      options.vfs = test::FaultySqliteVfs::kName;
      auto store = Open(options);
      EXPECT_FALSE(store->IsPersistent());
      EXPECT_EQ(store->GetInt("TotalCash"), c.valuesRead ? 1250 : 0);
      store->SetInt("TotalCash", 7);
      store->Save();
      EXPECT_EQ(store->GetInt("TotalCash"), 7);
    }
    vfs.Reset();
    EXPECT_EQ(log_.Count("Progress cannot be saved"), 1u);
    EXPECT_EQ(log_.Count("moved it to"), 0u);
    // Every file that was there is byte for byte as it was (SQLite may add an empty WAL beside it,
    // and rewrites the WAL's index, a scratch file it rebuilds from the WAL whenever it opens).
    for (auto& [path, bytes] : before) {
      if (path.string().ends_with("-shm")) continue;
      EXPECT_TRUE(ReadFile(path) == bytes) << path.filename() << " changed";
    }
    for (auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      EXPECT_TRUE(name.find("corrupt") == std::string::npos) << name;
    }
  }
}

// Another program holding the file never makes a write wait: writes queue in order and land once
// the lock is gone; the lock is reported once. A batch that must commit at once is refused.
TEST_F(StoreTest, LockedFileQueuesWritesWithoutWaiting) {
  for (bool thread : {true, false}) {
    SCOPED_TRACE(thread ? "retried in the background" : "retried by the next write");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.Clear();
    Store::Options options;
    options.checkpointThread = thread;
    options.retryPeriod = std::chrono::milliseconds(5);
    auto store = Open(options);
    store->SetInt("TotalCash", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 26; ++i) store->SetInt("TotalCash", 100 + i);
    store->SetString("name", "Driver");
    EXPECT_EQ(store->QueuedWrites(), 27u);
    EXPECT_EQ(store->GetInt("TotalCash"), 125);
    EXPECT_FALSE(store->CommitNow({Store::Change::Set("TotalDiamond", int32_t(5))}));
    EXPECT_FALSE(store->HasKey("TotalDiamond"));
    EXPECT_EQ(log_.Count("locked by another program"), 1u);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    if (!thread) store->SetInt("RatingCounter", 3);
    for (int i = 0; i < 500 && store->QueuedWrites() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(store->QueuedWrites(), 0u);
    EXPECT_TRUE(store->CommitNow({Store::Change::Set("TotalDiamond", int32_t(5))}));
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("TotalCash"), 125);
    EXPECT_EQ(reopened->GetString("name"), "Driver");
    EXPECT_EQ(reopened->GetInt("TotalDiamond"), 5);
  }
}

// A batch is one transaction: when the disk refuses it, neither the file nor memory keeps any of it.
TEST_F(StoreTest, CommitNowIsAllOrNothing) {
  auto& vfs = test::FaultySqliteVfs::Vfs();
  vfs.Reset();
  Store::Options options;
  options.vfs = test::FaultySqliteVfs::kName;
  options.checkpointThread = false;
  {
    auto store = Open(options);
    store->SetInt("TotalDiamond", 900);
    vfs.failWrites = true;
    EXPECT_FALSE(store->CommitNow({Store::Change::Set("TotalDiamond", int32_t(400)),
                                   Store::Change::Set("PendingPurchase", std::string("x"))}));
    EXPECT_EQ(store->GetInt("TotalDiamond"), 900);
    EXPECT_FALSE(store->HasKey("PendingPurchase"));
    vfs.failWrites = false;
    EXPECT_TRUE(store->CommitNow({Store::Change::Set("TotalDiamond", int32_t(400)), Store::Change::Delete("Missing")}));
  }
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("TotalDiamond"), 400);
  EXPECT_FALSE(reopened->HasKey("PendingPurchase"));
}

// One unreadable row costs only that key, never the rest of the player's progress.
TEST_F(StoreTest, UnreadableRowsAreSkippedAndTheRestIsKept) {
  Open()->SetInt("TotalCash", 500);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO kv VALUES('BadType', 7, 1);"
                         "INSERT INTO kv VALUES('TooBig', 0, 4294967296);"
                         "INSERT INTO kv VALUES('TextAsFloat', 1, 'x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto store = Open();
  EXPECT_EQ(store->GetInt("TotalCash"), 500);
  EXPECT_EQ(store->All().size(), 1u);
  EXPECT_EQ(log_.Count("skipped unreadable entry"), 3u);
  EXPECT_EQ(log_.Count("moved it to"), 0u);
  store->SetInt("TooBig", 1);  // a write replaces the bad row
  EXPECT_EQ(Open()->GetInt("TooBig"), 1);
}

TEST_F(StoreTest, SecondDamagedFileDoesNotOverwriteTheFirst) {
  WriteFile(file_, "first garbage");
  Open();
  WriteFile(file_, "second garbage");
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(ReadFile(file_.string() + ".corrupt"), "first garbage");
  EXPECT_EQ(ReadFile(file_.string() + ".corrupt.1"), "second garbage");
}

// The store at open, against the copy kept beside it: a damaged store comes back from a sound
// copy; with the copy damaged too (or none), a fresh store as before, and nothing is deleted; a
// healthy store is never replaced by its copy.
TEST_F(StoreTest, DamagedStoreComesBackFromItsBackupCopy) {
  enum class Copy { Sound, Damaged, Missing };
  struct Case {
    const char* name;
    bool damageStore;
    Copy copy;
    int cash;  // expected after the open
  };
  const Case cases[] = {
      {"damaged store, older sound copy", true, Copy::Sound, 900},
      {"damaged store, damaged copy", true, Copy::Damaged, 0},
      {"damaged store, no copy", true, Copy::Missing, 0},
      {"healthy store, older copy", false, Copy::Sound, 1200},
  };
  fs::path backup = file_.string() + ".bak";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log quiet;
    quiet.SetEcho(false, false);
    auto makeStore = [&](const fs::path& file, int cash) {
      auto store = Store::Open(file, quiet);
      store->SetInt("TotalCash", cash);
      store->SetInt("TotalDiamond", 35);
    };
    makeStore(file_, 1200);
    ASSERT_TRUE(fs::exists(backup)) << "a clean close keeps a copy";
    if (c.copy == Copy::Sound) {
      makeStore(dir_ / "older.db", 900);
      fs::rename(dir_ / "older.db.bak", backup);
    }
    if (c.copy == Copy::Damaged) WriteFile(backup, std::string(3000, '\x33'));
    if (c.copy == Copy::Missing) fs::remove(backup);
    if (c.damageStore) {
      WriteFile(file_, std::string(5000, '\x5A'));
      fs::remove(file_.string() + "-wal");
    }
    std::string damaged = ReadFile(file_);
    std::string copyBytes = ReadFile(backup);
    log_.Clear();

    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("TotalCash"), c.cash);
    EXPECT_EQ(store->GetInt("TotalDiamond"), c.cash ? 35 : 0);
    bool restored = c.damageStore && c.copy == Copy::Sound;
    EXPECT_EQ(store->RestoredFromBackup(), restored);
    EXPECT_EQ(store->TakeRestoredNotice(), restored);
    EXPECT_FALSE(store->TakeRestoredNotice()) << "told once";
    EXPECT_EQ(log_.Count("restored the last good copy"), restored ? 1u : 0u);
    if (c.damageStore) {
      EXPECT_TRUE(ReadFile(file_.string() + ".corrupt") == damaged) << "damaged store kept aside";
    }
    if (c.copy == Copy::Damaged) {
      EXPECT_TRUE(ReadFile(backup.string() + ".corrupt") == copyBytes) << "damaged copy kept aside";
    }
    if (!c.damageStore) {
      EXPECT_TRUE(ReadFile(backup) == copyBytes) << "a healthy store leaves its copy alone";
    }
    store->SetInt("TotalCash", 5);
    store.reset();
    EXPECT_EQ(Open()->GetInt("TotalCash"), 5) << "the store after the open works";
  }
}

// Writes reach the copy during play, without a clean close, both with and without the thread.
TEST_F(StoreTest, BackupCopyFollowsWritesDuringPlay) {
  for (bool thread : {true, false}) {
    SCOPED_TRACE(thread ? "checkpoint thread" : "writer checkpoints");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Store::Options options;
    options.checkpointThread = thread;
    options.checkpointPeriod = std::chrono::milliseconds(5);
    options.backupPeriod = std::chrono::milliseconds(0);
    auto store = Open(options);
    store->SetInt("TotalCash", 77);
    store->SetInt("TotalDiamond", 8);
    fs::path copy = dir_ / "copy.db";
    std::optional<int> seen;
    for (int i = 0; i < 400 && seen != 8; ++i) {
      std::error_code ec;
      fs::remove(copy, ec);
      fs::copy_file(file_.string() + ".bak", copy, ec);
      if (!ec) {
        Log quiet;
        quiet.SetEcho(false, false);
        seen = Store::Open(copy, quiet, WithoutThread())->GetInt("TotalDiamond");
      }
      if (seen != 8) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, 8);
    fs::remove(copy.string() + ".bak");
  }
}

// A crash in the middle of writing the copy leaves the previous copy whole.
TEST_F(StoreTest, CrashWhileBackingUpLeavesTheOldCopyUsable) {
  fs::path backup = file_.string() + ".bak";
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // Ready after its first copy; killed while it backs up again and again.
    KillWhenReady(
        [&](const std::function<void()>& ready) {
          Log log;
          log.SetEcho(false, false);
          auto store = Store::Open(file_, log, WithoutThread());
          FillBig(*store);
          store->SetInt("TotalCash", 3000);
          if (!store->Backup()) _exit(1);
          ready();
          for (int n = 0;; ++n) {
            store->SetInt("Counter", n);
            store->Backup();
          }
        },
        std::chrono::milliseconds(3 + 7 * round));
    if (HasFatalFailure()) return;

    fs::path copy = dir_ / "copy.db";
    fs::remove(copy);
    fs::copy_file(backup, copy);
    log_.Clear();
    auto store = Store::Open(copy, log_, WithoutThread());
    EXPECT_EQ(log_.Count("moved it to"), 0u);
    EXPECT_EQ(store->GetInt("TotalCash"), 3000);
    EXPECT_EQ(store->GetString("Key399"), std::string(200, char('a' + 399 % 26)));
    store.reset();
    fs::remove(copy.string() + ".bak");
  }
}

// No file can be created: the store still works for this run, from memory.
TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  std::vector<fs::path> files;
  WriteFile(dir_ / "plainfile", "x");
  files.push_back(dir_ / "plainfile" / "progress.db");  // a folder that is a file
  if (geteuid() != 0) {  // root writes into read-only folders anyway
    fs::create_directories(dir_ / "readonly");
    fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    files.push_back(dir_ / "readonly" / "progress.db");
  }
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    log_.Clear();
    auto store = Store::Open(file, log_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log_.Count("kept in memory"), 1u);
    store->SetInt("TotalCash", 12);
    store->SetFloat("Volume", 0.5f);
    store->SetString("name", "Driver");
    store->Save();
    EXPECT_EQ(store->GetInt("TotalCash"), 12);
    EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_EQ(store->GetString("name"), "Driver");
    store->DeleteKey("name");
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_EQ(store->All().size(), 2u);
    EXPECT_FALSE(fs::exists(file));
  }
  if (geteuid() != 0) fs::permissions(dir_ / "readonly", fs::perms::owner_all);
}

TEST_F(StoreTest, SaveCopiesCommittedWritesIntoTheMainFile) {
  Store::Options options;
  options.checkpointWalPages = 1 << 20;
  options.checkpointPeriod = std::chrono::hours(1);  // no background checkpoint in this test
  auto store = Open(options);
  store->SetInt("internetCheckBool", 1);
  EXPECT_FALSE(ReadMainFile("internetCheckBool").has_value()) << "only in the WAL before the flush";
  store->Save();
  EXPECT_EQ(ReadMainFile("internetCheckBool"), 1);
  EXPECT_TRUE(log_.Lines().empty());
}

// Checkpoints happen without Save: on the background thread, or inline when there is none.
TEST_F(StoreTest, CommittedWritesReachTheMainFileWithoutSave) {
  for (bool thread : {true, false}) {
    SCOPED_TRACE(thread ? "checkpoint thread" : "inline checkpoints");
    fs::remove(file_);
    fs::remove(file_.string() + "-wal");
    fs::remove(file_.string() + "-shm");
    Store::Options options;
    options.checkpointThread = thread;
    options.checkpointWalPages = 1;
    options.checkpointPeriod = std::chrono::milliseconds(5);
    auto store = Open(options);
    store->SetInt("TotalCash", 99);
    std::optional<int64_t> seen;
    for (int i = 0; i < 500 && !seen; ++i) {
      seen = ReadMainFile("TotalCash");
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, 99);
    EXPECT_EQ(store->GetInt("TotalCash"), 99);
  }
}

// The checkpoint thread opens its connection when it first has work; when that open fails, the
// writer takes the checkpoints over and nothing committed stays out of the main file.
TEST_F(StoreTest, CheckpointsMoveToTheWriterWhenTheThreadCannotConnect) {
  auto& vfs = test::FaultySqliteVfs::Vfs();
  Store::Options options;
  options.vfs = test::FaultySqliteVfs::kName;
  options.checkpointWalPages = 1;
  options.checkpointPeriod = std::chrono::milliseconds(5);
  auto store = Open(options);
  vfs.failOpens = true;  // the store's own connection is open already: only the thread's fails
  store->SetInt("TotalCash", 1);
  for (int i = 0; i < 500 && log_.Count("checkpoint connection failed") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(log_.Count("checkpoint connection failed"), 1u);
  vfs.failOpens = false;
  store->SetInt("TotalCash", 250);  // on the writer now, which checkpoints after its commit
  EXPECT_EQ(ReadMainFile("TotalCash"), 250);
  EXPECT_EQ(store->GetInt("TotalCash"), 250);
  vfs.Reset();
}

// The engine always has a store: the app's when it gave one, else one in memory made on first use.
TEST_F(StoreTest, EngineGivesTheProvidedStoreOrKeepsOneInMemory) {
  ManualClock clock;
  {
    Engine engine(clock);
    engine.log().SetEcho(false, false);
    auto store = Open();
    engine.Provide<Store>(store.get());
    EXPECT_EQ(&ProgressStore(engine), store.get());
    EXPECT_FALSE(engine.log().Contains("none was provided"));
  }
  Engine engine(clock);
  engine.log().SetEcho(false, false);
  Store& session = ProgressStore(engine);
  session.SetInt("TotalCash", 40);
  EXPECT_EQ(&ProgressStore(engine), &session);
  EXPECT_EQ(engine.Get<Store>(), &session);
  EXPECT_EQ(ProgressStore(engine).GetInt("TotalCash"), 40);
  EXPECT_FALSE(session.IsPersistent());
  EXPECT_FALSE(session.CommitNow({Store::Change::Set("TotalCash", 1)}));
  EXPECT_EQ(session.GetInt("TotalCash"), 40);
  session.Save();
  auto lines = engine.log().Lines();
  auto warnings = std::count_if(lines.begin(), lines.end(), [](const LogLine& l) {
    return l.level == LogLevel::Warning && l.text.find("none was provided") != std::string::npos;
  });
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace tv
