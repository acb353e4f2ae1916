#include "platform/store/Salvage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <bit>
#include <fstream>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;

namespace tv {
namespace {

constexpr size_t kPage = 4096;

Store::Options WithoutThread() {
  Store::Options o;
  o.checkpointThread = false;
  return o;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The player's progress as the fixture writes it: balances, owned cars, a float, a value long
// enough to spill onto overflow pages, and 300 filler rows, so the rows span several pages (an
// interior page 2, leaves 3 to 7 with the balances on 7, the long value's overflow on 8 and 9) and
// damage to one page spares the others. `fill` changes the fillers' values, not their size.
std::map<std::string, Store::Value> Progress(int cash, char fill = 'f') {
  std::map<std::string, Store::Value> rows;
  rows["TotalCash"] = int32_t(cash);
  rows["TotalDiamond"] = int32_t(cash / 10);
  for (int i = 0; i < 10; ++i) rows[fmt::format("VehicleOwned_{}", i)] = int32_t(i % 3 == 0);
  rows["Odometer"] = -0.0f;
  rows["name"] = std::string("Rosa");
  rows["StuntGhost_3"] = std::string(6000, 'g');
  for (int i = 0; i < 300; ++i) rows[fmt::format("Filler_{:04}", i)] = fmt::format("{}{:039}", fill, i);
  return rows;
}

void WriteStore(const fs::path& file, const std::map<std::string, Store::Value>& rows) {
  Log quiet;
  quiet.SetEcho(false, false);
  auto store = Store::Open(file, quiet, WithoutThread());
  std::vector<Store::Change> changes;
  for (auto& [key, value] : rows) changes.push_back(Store::Change::Set(key, value));
  ASSERT_TRUE(store->CommitNow(changes));
}

// Rows per page of the kv table, from SQLite's own page statistics.
std::map<uint32_t, int> RowsPerPage(const fs::path& file) {
  std::map<uint32_t, int> pages;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'kv' AND pagetype != 'overflow'", -1, &stmt,
                     nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) pages[uint32_t(sqlite3_column_int(stmt, 0))] = sqlite3_column_int(stmt, 1);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return pages;
}

uint32_t PageOf(const std::string& bytes, const std::string& key) { return uint32_t(bytes.find(key) / kPage + 1); }

// Overwrites page `number` (from 1) with garbage that is the same on every run.
void Scribble(std::string& bytes, uint32_t number) {
  uint32_t x = number * 2654435761u;
  for (size_t i = (number - 1) * kPage; i < number * kPage && i < bytes.size(); ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = char(x >> 24);
  }
}

bool Same(const Store::Value& a, const Store::Value& b) {
  if (auto* f = std::get_if<float>(&a))
    return b.index() == 1 && std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

class SalvageTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tv_salvage_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "progress.db";
    backup_ = dir_ / "progress.db.bak";
    log_.SetEcho(false, false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<Store> Open() { return Store::Open(file_, log_, WithoutThread()); }

  // Every row the store holds is one of `rows`, value for value; returns the keys it lacks.
  static std::vector<std::string> Missing(Store& store, const std::map<std::string, Store::Value>& rows) {
    for (const Store::Entry& e : store.All()) {
      auto it = rows.find(e.key);
      EXPECT_TRUE(it != rows.end() && Same(it->second, e.value)) << "read back wrong: " << e.key;
    }
    std::vector<std::string> missing;
    for (auto& [key, value] : rows)
      if (!store.HasKey(key)) missing.push_back(key);
    return missing;
  }

  // The store after the open is a working one, and what it read back is on disk.
  void ExpectWorksAfterReopen(size_t rows) {
    log_.Clear();
    auto store = Open();
    EXPECT_EQ(log_.Count("moved it to"), 0u);
    EXPECT_EQ(store->All().size(), rows);
    store->SetInt("TotalCash", 7);
    store.reset();
    EXPECT_EQ(Open()->GetInt("TotalCash"), 7);
  }

  // The store holds `newer`; its copy, made earlier, `older` (the same layout, other values).
  void WriteStoreAndOlderCopy() {
    WriteStore(dir_ / "older.db", older);
    WriteStore(file_, newer);
    fs::rename(dir_ / "older.db.bak", backup_);
  }

  fs::path dir_, file_, backup_;
  Log log_;
  const std::map<std::string, Store::Value> newer = Progress(1500, 'n');
  const std::map<std::string, Store::Value> older = Progress(900, 'o');
};

// A store found damaged with no sound copy gives back every row it still holds; what it lost is
// counted in the log, the damaged file is kept aside as it was, and the player is told once.
TEST_F(SalvageTest, DamagedStoreWithoutASoundCopyGivesBackWhatItStillHolds) {
  const auto rows = Progress(1500);
  struct Case {
    const char* name;
    // Damages the file's bytes; returns the keys that must be lost.
    std::function<std::vector<std::string>(std::string&, const std::map<uint32_t, int>&)> damage;
  };
  const Case cases[] = {
      {"two pages of garbage",
       [&](std::string& bytes, const std::map<uint32_t, int>& pages) {
         EXPECT_EQ(pages.at(4) + pages.at(6), 124) << "the two pages held filler rows only";
         std::vector<std::string> lost;
         for (auto& [key, value] : rows)
           if (uint32_t page = PageOf(bytes, key); page == 4 || page == 6) lost.push_back(key);
         Scribble(bytes, 4);
         Scribble(bytes, 6);
         return lost;
       }},
      {"schema page garbage, header kept",
       [&](std::string& bytes, const std::map<uint32_t, int>&) {
         for (size_t i = 100; i < kPage; ++i) bytes[i] = char(i * 7);
         return std::vector<std::string>{};
       }},
      {"cut short in the middle of an overflow page",
       [&](std::string& bytes, const std::map<uint32_t, int>& pages) {
         EXPECT_EQ(bytes.size(), 9 * kPage);
         EXPECT_FALSE(pages.contains(8)) << "page 8 holds the long value's overflow";
         bytes.resize(7 * kPage + kPage / 2);
         return std::vector<std::string>{"StuntGhost_3"};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteStore(file_, rows);
    std::string bytes = ReadFile(file_);
    ASSERT_EQ(PageOf(bytes, "TotalCash"), 7u);
    ASSERT_EQ(PageOf(bytes, "VehicleOwned_3"), 7u);
    std::vector<std::string> lost = c.damage(bytes, RowsPerPage(file_));
    WriteFile(file_, bytes);
    fs::remove(backup_);
    log_.Clear();

    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(Missing(*store, rows), lost);
    EXPECT_EQ(store->GetInt("TotalCash"), 1500);
    EXPECT_EQ(store->GetInt("TotalDiamond"), 150);
    EXPECT_EQ(store->GetInt("VehicleOwned_3"), 1);
    EXPECT_TRUE(store->Salvaged());
    EXPECT_FALSE(store->RestoredFromBackup());
    EXPECT_TRUE(store->TakeSalvagedNotice());
    EXPECT_FALSE(store->TakeSalvagedNotice()) << "told once";
    size_t back = rows.size() - lost.size();
    EXPECT_EQ(log_.Count(fmt::format("read back {} entries from the damaged \"{}.corrupt\"", back, file_.string())),
              1u);
    EXPECT_EQ(log_.Count("none were lost"), lost.empty() ? 1u : 0u);
    if (std::string(c.name) == "two pages of garbage") {
      EXPECT_EQ(log_.Count("(2 unreadable pages, 0 unreadable rows)"), 1u);
    }
    if (std::string(c.name).starts_with("cut short")) {
      EXPECT_EQ(log_.Count("about 1 were lost (0 unreadable pages, 1 unreadable rows)"), 1u);
    }
    EXPECT_TRUE(ReadFile(file_.string() + ".corrupt") == bytes) << "damaged file kept aside as it was";
    store.reset();
    ExpectWorksAfterReopen(back);
  }
}

// Both the store and its copy damaged, on different pages: a key readable in both takes the
// store's value (written later), a key the store lost comes from the copy, a key both lost is gone.
TEST_F(SalvageTest, DamagedStoreAndCopyGiveBackWhatEitherStillHolds) {
  WriteStoreAndOlderCopy();
  std::string store = ReadFile(file_), copy = ReadFile(backup_);
  ASSERT_EQ(PageOf(store, "TotalCash"), 7u);
  ASSERT_EQ(PageOf(copy, "TotalCash"), 7u);
  Scribble(store, 4);
  Scribble(store, 7);
  Scribble(copy, 3);
  Scribble(copy, 4);
  WriteFile(file_, store);
  WriteFile(backup_, copy);

  auto opened = Open();
  ASSERT_TRUE(opened->IsPersistent());
  EXPECT_TRUE(opened->Salvaged());
  EXPECT_EQ(opened->GetInt("TotalCash"), 900) << "the store lost it, the copy kept it";
  EXPECT_EQ(opened->GetInt("VehicleOwned_3"), 1);
  EXPECT_EQ(opened->GetString("StuntGhost_3"), std::string(6000, 'g'));
  const std::string layout = ReadFile(dir_ / "older.db");  // the three files share one layout
  int fromStore = 0, lostInBoth = 0;
  for (auto& [key, value] : newer) {
    if (!key.starts_with("Filler_")) continue;
    SCOPED_TRACE(key);
    uint32_t page = PageOf(layout, key);
    if (page == 4) {
      EXPECT_FALSE(opened->HasKey(key));
      ++lostInBoth;
    } else if (page != 7) {
      EXPECT_EQ(opened->GetString(key), std::get<std::string>(value)) << "the store's row wins";
      ++fromStore;
    } else {
      EXPECT_EQ(opened->GetString(key), std::get<std::string>(older.at(key)));
    }
  }
  EXPECT_GT(fromStore, 100);
  EXPECT_GT(lostInBoth, 50);
  EXPECT_EQ(log_.Count("read back"), 2u);
  EXPECT_TRUE(ReadFile(file_.string() + ".corrupt") == store);
  EXPECT_TRUE(ReadFile(backup_.string() + ".corrupt") == copy);
}

// A sound copy still comes back, and the damaged store's readable rows, newer than the copy, go on
// top of it: only what the store lost is as old as the copy.
TEST_F(SalvageTest, SoundCopyComesBackWithTheStoresReadableRowsOnTop) {
  WriteStoreAndOlderCopy();
  std::string store = ReadFile(file_);
  Scribble(store, 4);
  WriteFile(file_, store);

  auto opened = Open();
  EXPECT_TRUE(opened->RestoredFromBackup());
  EXPECT_FALSE(opened->Salvaged()) << "the player is told of the copy, not of a partial salvage";
  EXPECT_EQ(opened->GetInt("TotalCash"), 1500);
  EXPECT_EQ(opened->All().size(), newer.size());
  const std::string layout = ReadFile(dir_ / "older.db");
  for (auto& [key, value] : newer) {
    SCOPED_TRACE(key);
    const auto& expected = PageOf(layout, key) == 4 ? older.at(key) : value;
    if (auto* text = std::get_if<std::string>(&expected)) { EXPECT_EQ(opened->GetString(key), *text); }
  }
  opened.reset();
  ExpectWorksAfterReopen(newer.size());
}

// Files that hold nothing readable: the game still opens on a working store, from the copy when
// there is a sound one. An empty file beside a copy lost its contents; without a copy it is a new
// store, and nothing is moved aside.
TEST_F(SalvageTest, FilesWithNothingToReadBackStillOpen) {
  std::string random(20 * kPage + 123, '\0');
  uint32_t x = 7;
  for (char& c : random) c = char((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* name;
    std::string bytes;
    bool copy;
    int cash;
    bool movedAside;
  };
  const Case cases[] = {
      {"random bytes, no copy", random, false, 0, true},
      {"random bytes, sound copy", random, true, 900, true},
      {"empty file, sound copy", "", true, 900, true},
      {"empty file, no copy", "", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteStore(file_, Progress(900));
    if (!c.copy) fs::remove(backup_);
    fs::remove(file_.string() + "-wal");
    WriteFile(file_, c.bytes);
    log_.Clear();

    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("TotalCash"), c.cash);
    EXPECT_EQ(store->GetInt("VehicleOwned_3"), c.copy ? 1 : 0);
    EXPECT_EQ(store->RestoredFromBackup(), c.copy);
    EXPECT_FALSE(store->Salvaged());
    EXPECT_EQ(fs::exists(file_.string() + ".corrupt"), c.movedAside);
    if (c.movedAside) { EXPECT_TRUE(ReadFile(file_.string() + ".corrupt") == c.bytes); }
    store.reset();
    ExpectWorksAfterReopen(c.copy ? Progress(900).size() : 0);
  }
}

// The reader takes the WAL's committed frames over the main file's pages, and stops at a commit
// that never finished: a WAL cut in its last frame gives the values of the commit before.
TEST_F(SalvageTest, ReaderTakesTheWalUpToItsLastWholeCommit) {
  const auto rows = Progress(1500);
  Store::Options options = WithoutThread();
  options.checkpointWalPages = 100000;  // everything stays in the WAL
  auto store = Store::Open(file_, log_, options);
  std::vector<Store::Change> changes;
  for (auto& [key, value] : rows) changes.push_back(Store::Change::Set(key, value));
  ASSERT_TRUE(store->CommitNow(changes));
  store->SetInt("TotalCash", 1600);
  store->SetInt("TotalCash", 1700);
  // The files as a crash at this moment would leave them.
  std::string db = ReadFile(file_), wal = ReadFile(file_.string() + "-wal");
  store.reset();
  ASSERT_GT(wal.size(), 3 * kPage);

  Salvage whole = SalvageBytes(db, wal);
  ASSERT_EQ(whole.entries.size(), rows.size());
  EXPECT_EQ(whole.unreadablePages + whole.unreadableRows, 0);
  for (const Store::Entry& e : whole.entries) {
    SCOPED_TRACE(e.key);
    if (e.key == "TotalCash")
      EXPECT_EQ(std::get<int32_t>(e.value), 1700);
    else
      EXPECT_TRUE(Same(e.value, rows.at(e.key)));
  }
  auto cash = [](const Salvage& s) {
    for (const Store::Entry& e : s.entries)
      if (e.key == "TotalCash") return std::get<int32_t>(e.value);
    return -1;
  };
  EXPECT_EQ(cash(SalvageBytes(db, wal.substr(0, wal.size() - 100))), 1600);
  std::string badChecksum = wal;
  badChecksum[wal.size() - 2 * (kPage + 24) + 30] ^= 1;  // inside the frame before the last
  EXPECT_EQ(cash(SalvageBytes(db, badChecksum)), 1500);
  EXPECT_TRUE(SalvageBytes(db, "").entries.empty()) << "the main file held only what a checkpoint copied";
}

// A damaged file that cannot be moved aside (every spare name taken) stays exactly as it is, and
// the session runs from memory on the rows it still holds.
TEST_F(SalvageTest, DamagedFileLeftInPlaceStillGivesItsRowsToTheSession) {
  WriteStore(file_, newer);
  fs::remove(backup_);
  std::string bytes = ReadFile(file_);
  Scribble(bytes, 4);
  WriteFile(file_, bytes);
  for (int i = 0; i < 1000; ++i) WriteFile(file_.string() + (i ? fmt::format(".corrupt.{}", i) : ".corrupt"), "");

  auto store = Open();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->TakeMemoryOnlyNotice());
  EXPECT_EQ(store->GetInt("TotalCash"), 1500);
  EXPECT_EQ(store->GetInt("VehicleOwned_3"), 1);
  EXPECT_EQ(store->All().size(), newer.size() - 61);
  EXPECT_EQ(log_.Count("read back 254 entries"), 1u);
  store.reset();
  EXPECT_TRUE(ReadFile(file_) == bytes) << "the file is left as it was";
}

}  // namespace
}  // namespace tv
