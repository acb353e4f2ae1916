#pragma once
// The rules every balance change follows ("TotalCash", "TotalDiamond").
//   Spend: read the balance from the store (never a copy); below the full price nothing changes;
//          otherwise commit the purchase, read the balance again, store balance - price, save.
//   Earn:  read, add, store at once; never capped.
#include <functional>
#include <string>

#include "game/data/Keys.h"

namespace tv {

// False (store and record untouched) when the balance is below `price`. A price equal to the
// balance is affordable and leaves 0. `commit` changes the record; `save` writes it afterwards.
bool Spend(Store& store, const keys::IntKey& balance, int price, const std::function<void()>& commit,
           const std::function<void()>& save = {});

void Earn(Store& store, const keys::IntKey& balance, int amount);

// A balance as shown: decimal without grouping, one "0" in front below 10 (0 -> "00", 7 -> "07").
std::string BalanceText(int balance);

}  // namespace tv
