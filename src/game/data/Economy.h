#pragma once
// The rules every balance change follows ("TotalCash", "TotalDiamond").
//   Spend: read the balance from the store (never a copy); below the full price nothing changes;
//          otherwise commit the purchase, read the balance again, store balance - price, save.
//   Earn:  read, add, store at once; never capped below the int range, where it saturates.
//
// A purchase that writes a save file is paid exactly when the file keeps it: the new balance and
// a pending entry naming the file and its new bytes are stored in one transaction, the file is
// written, and the entry is cleared. A failed write refunds at once; an entry left by a kill is
// settled at the next start (kept when the file holds those bytes, refunded otherwise).
#include <filesystem>
#include <functional>
#include <string>

#include "game/data/Keys.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/IoResult.h"

namespace tv {

// The save file a purchase writes, with the purchase in it.
struct PurchaseSave {
  std::filesystem::path file;
  std::string bytes;
};

struct Purchase {
  std::function<void()> commit;                  // change the record or its flags
  std::function<void()> revert;                  // undo `commit` when the purchase is not made
  std::function<IoResult<PurchaseSave>()> save;  // the save file with the commit in
  std::function<void()> saved;                   // after the file is written (the save sound)
};

// False (store, record and file as they were) when the balance is below `price`, the price is
// negative, the record cannot be saved or the store cannot commit at once. A price equal to the
// balance is affordable and leaves 0.
bool Spend(Store& store, const keys::IntKey& balance, int price, const Purchase& purchase, Log& log,
           const FileOps& ops = PosixFileOps());

// For purchases without a save file: `commit` changes what is bought, `save` runs afterwards.
bool Spend(Store& store, const keys::IntKey& balance, int price, const std::function<void()>& commit,
           const std::function<void()>& save = {});

// Settles a purchase left pending by a kill, a full disk or a lock (call once at start).
void SettlePendingPurchases(Store& store, Log& log);

void Earn(Store& store, const keys::IntKey& balance, int amount);

// a + b, held at the ends of the int range instead of wrapping.
int SaturatingAdd(int a, int b);

// A balance as shown: decimal without grouping, one "0" in front from 0 to 9 (0 -> "00", 7 -> "07").
std::string BalanceText(int balance);

}  // namespace tv
