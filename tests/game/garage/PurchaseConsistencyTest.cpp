// A purchase is paid exactly when its save file keeps it: whatever fails or kills the game
// between the charge and the save, the balance equals the starting balance less the prices of
// what the save files hold.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "GarageSceneFixture.h"
#include "game/data/Economy.h"
#include "platform/io/AtomicFile.h"
#include "support/FaultySqliteVfs.h"
#include "support/TestStore.h"

namespace tv::test {
namespace {

struct Kind {
  const char* name;
  keys::IntKey balance;
  int price;
  int car;              // whose save file holds the purchase
  const char* record;   // that car's record name
  void (*prepare)(GarageScene&);  // up to the click that buys
  const char* buyButton;
  bool (*bought)(const VehicleData&);
};

const Kind kKinds[] = {
    {"a car", keys::TotalDiamond, 100, 1, "Second", [](GarageScene& g) {
       ASSERT_TRUE(g.Click("CarBtn_0"));
       ASSERT_TRUE(g.Click("CarBtn_1"));
     },
     "buyBtn",
     [](const VehicleData& d) { return d.isUnlocked; }},
    {"an upgrade stage", keys::TotalDiamond, 5, 0, "Starter",
     [](GarageScene& g) {
       ASSERT_TRUE(g.Click("CarBtn_0"));
       g.upgrades->ApplyOnScreenEnableSettings();
     },
     "UpgradeVehicleBtn",
     [](const VehicleData& d) { return d.SpeedLevel == 2 && d.TopSpeed == 152; }},
    {"a paint", keys::TotalCash, 100, 0, "Starter", [](GarageScene& g) {
       ASSERT_TRUE(g.Click("CarBtn_0"));
       ASSERT_TRUE(g.Click("PaintBtn_5"));
     },
     "SaveColorData_Btn", [](const VehicleData& d) { return d.BodyColor == BodyColorValue::Red; }},
};

struct Purchases : GarageScene {
  void ReopenStore(const std::string& vfs = "") {
    store.reset();
    store = ProvideTestStore(dir.path, engine, vfs);
  }
  std::filesystem::path SaveFile(const Kind& k) { return dir.path / "Saves" / k.record / (std::string(k.record) + "_Save.txt"); }
  bool SavedHolds(const Kind& k) {
    if (!std::filesystem::exists(SaveFile(k))) return false;
    return k.bought(Saved(k.record));
  }
  // What the next start shows, after it has settled what was pending.
  int BalanceAfterRestart(const Kind& k) {
    ReopenStore();
    SettlePendingPurchases(*store, engine.log());
    EXPECT_FALSE(keys::Has(*store, keys::PendingPurchase));
    return Key(k.balance);
  }
};

// A full disk under the save file or the store, or a store locked by another program: the purchase
// is refused whole, in memory, in the store and in the file, and the game goes on.
TEST_F(Purchases, AFailingDiskOrALockedStoreRefusesThePurchaseWhole) {
  auto& vfs = FaultySqliteVfs::Vfs();
  FileOps fullDisk = PosixFileOps();
  fullDisk.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  sqlite3* other = nullptr;
  struct Fault {
    const char* name;
    std::function<void(Purchases&)> on, off;
  };
  const Fault faults[] = {
      {"a full disk under the save file", [&](Purchases& t) { t.engine.Provide<FileOps>(&fullDisk); },
       [](Purchases& t) { t.engine.Provide<FileOps>(nullptr); }},
      {"a full disk under the store", [&](Purchases&) { vfs.failWrites = true; }, [&](Purchases&) { vfs.failWrites = false; }},
      {"a store locked by another program",
       [&](Purchases& t) {
         ASSERT_EQ(sqlite3_open((t.dir.path / "progress.db").c_str(), &other), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&](Purchases&) {
         sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(other);
       }},
  };
  for (const Fault& fault : faults) {
    for (const Kind& k : kKinds) {
      SCOPED_TRACE(std::string(fault.name) + ", buying " + k.name);
      ReopenStore(FaultySqliteVfs::kName);
      k.prepare(*this);
      SetKey(k.balance, k.price);
      VehicleData before = Record(k.car);
      bool savedBefore = SavedHolds(k);
      fault.on(*this);
      ASSERT_TRUE(Click(k.buyButton));
      fault.off(*this);
      EXPECT_EQ(Key(k.balance), k.price);
      EXPECT_FALSE(k.bought(Record(k.car)));
      EXPECT_EQ(Record(k.car).SpeedLevel, before.SpeedLevel);
      EXPECT_EQ(SavedHolds(k), savedBefore);
      EXPECT_FALSE(SavedHolds(k));
      EXPECT_EQ(BalanceAfterRestart(k), k.price);
      // Once the disk or the lock is back to normal, the same purchase goes through.
      k.prepare(*this);
      ASSERT_TRUE(Click(k.buyButton));
      EXPECT_EQ(Key(k.balance), 0);
      EXPECT_TRUE(SavedHolds(k));
      EXPECT_EQ(BalanceAfterRestart(k), 0);
      // Back to the starting state for the next case.
      Record(k.car) = before;
      std::filesystem::remove(SaveFile(k));
      store->DeleteKey(keys::VehicleOwned.At(k.car));  // the store's mark of a bought car too
    }
  }
}

// The game killed at a step of the save: before the new file is written, before it replaces the
// old one, right after. The next start keeps what the file holds and refunds what it does not.
TEST_F(Purchases, AKillDuringTheSaveIsSettledAtTheNextStart) {
  enum class At { OpenTemp, BeforeRename, AfterRename };
  struct Kill {
    const char* name;
    At at;
    bool kept;
  };
  const Kill kills[] = {
      {"before the new file is written", At::OpenTemp, false},
      {"before the new file replaces the old", At::BeforeRename, false},
      {"right after the new file is in place", At::AfterRename, true},
  };
  for (const Kill& kill : kills) {
    for (const Kind& k : kKinds) {
      SCOPED_TRACE(std::string(k.name) + ", killed " + kill.name);
      std::filesystem::remove(SaveFile(k));
      ReopenStore();
      k.prepare(*this);
      SetKey(k.balance, k.price);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        static FileOps ops = PosixFileOps();
        static At at;
        at = kill.at;
        ops.open = [](const char* path, int flags, mode_t mode) {
          if (at == At::OpenTemp && (flags & O_CREAT)) raise(SIGKILL);
          if (at == At::AfterRename && (flags & O_DIRECTORY)) raise(SIGKILL);
          return ::open(path, flags, mode);
        };
        ops.rename = [](const char* from, const char* to) {
          if (at == At::BeforeRename) raise(SIGKILL);
          return ::rename(from, to);
        };
        engine.Provide<FileOps>(&ops);
        Click(k.buyButton);
        _exit(3);  // not killed: the save never ran
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
      EXPECT_EQ(SavedHolds(k), kill.kept);
      EXPECT_EQ(BalanceAfterRestart(k), kill.kept ? 0 : k.price);
      EXPECT_TRUE(engine.log().Contains(kill.kept ? "kept" : "refunded"));
      Record(k.car).isUnlocked = false;
    }
  }
}

}  // namespace
}  // namespace tv::test
