#include "game/data/Economy.h"

namespace tv {

bool Spend(Store& store, const keys::IntKey& balance, int price, const std::function<void()>& commit,
           const std::function<void()>& save) {
  if (keys::Get(store, balance) < price) return false;
  if (commit) commit();
  keys::Set(store, balance, keys::Get(store, balance) - price);
  if (save) save();
  return true;
}

void Earn(Store& store, const keys::IntKey& balance, int amount) {
  keys::Set(store, balance, keys::Get(store, balance) + amount);
}

std::string BalanceText(int balance) {
  std::string digits = std::to_string(balance);
  return balance < 10 ? "0" + digits : digits;
}

}  // namespace tv
