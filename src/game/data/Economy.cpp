/*
 * Changes the player's balances in the store and keeps a charge and its save file in step. The
 * Spend that takes a Purchase stores the lowered balance together with a pending entry, writes the
 * file, then deletes the entry. SettlePendingPurchases picks up an entry that was left behind,
 * hashes the file it names and so decides between keeping the charge and giving the price back.
 * There is a single pending key, so an old entry has to be settled before the next such purchase
 * overwrites it.
 */
#include "game/data/Economy.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace tv {

namespace {

constexpr char kSep = '\t';

// FNV-1a: enough to tell the bytes a purchase wrote from any earlier save of the same file.
uint64_t Fingerprint(std::string_view bytes) {
  // The multiplication wraps modulo 2^64 by design, which unsigned arithmetic guarantees.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// All that a refund needs without the car's record: `balance` is the name of the store key, not an
// amount, and `price` is what goes back.
struct Pending {
  std::string balance;
  int price = 0;
  uint64_t fingerprint = 0;
  std::string file;
};

std::string Encode(const Pending& p) {
  // The path goes last because Decode takes all remaining text as the path, so a tab inside it
  // does no harm.
  return fmt::format("{}{}{}{}{:016x}{}{}", p.balance, kSep, p.price, kSep, p.fingerprint, kSep, p.file);
}

// Cuts three fields off the front of the text and leaves the path. The numbers are parsed straight
// into `p`, so its contents count only when the result is true.
bool Decode(std::string_view text, Pending& p) {
  auto take = [&](std::string_view& field) {
    auto at = text.find(kSep);
    if (at == std::string_view::npos) return false;
    field = text.substr(0, at);
    text.remove_prefix(at + 1);
    return true;
  };
  std::string_view balance, price, fingerprint;
  if (!take(balance) || !take(price) || !take(fingerprint) || text.empty()) return false;
  // The settling code writes to the key named here, so a name other than the two balances is
  // refused.
  if (balance != keys::TotalCash.name && balance != keys::TotalDiamond.name) return false;
  auto r1 = std::from_chars(price.data(), price.data() + price.size(), p.price);
  auto r2 = std::from_chars(fingerprint.data(), fingerprint.data() + fingerprint.size(), p.fingerprint, 16);
  // from_chars stops at the first character it cannot use, so the end is checked as well;
  // otherwise "12x" would pass as 12.
  if (r1.ec != std::errc() || r1.ptr != price.data() + price.size() || p.price < 0) return false;
  if (r2.ec != std::errc() || r2.ptr != fingerprint.data() + fingerprint.size()) return false;
  p.balance = std::string(balance);
  p.file = std::string(text);
  return true;
}

}  // namespace

int SaturatingAdd(int a, int b) {
  // Two ints cannot overflow a 64-bit sum: 2147483647 + 1 is formed exactly and then held at
  // 2147483647.
  int64_t sum = int64_t(a) + int64_t(b);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(sum);
}

bool Spend(Store& store, const keys::IntKey& balance, int price, const Purchase& purchase, Log& log,
           const FileOps& ops) {
  if (price < 0) {
    log.Warningf("Economy: refusing a purchase at the negative price {}", price);
    return false;
  }
  if (keys::Get(store, balance) < price) return false;
  auto undo = [&] {
    if (purchase.revert) purchase.revert();
  };
  // The commit runs before `save`, because the bytes to be written must already contain the
  // purchase.
  if (purchase.commit) purchase.commit();
  IoResult<PurchaseSave> save =
      purchase.save ? purchase.save() : IoResult<PurchaseSave>::Failure("the purchase has no save file");
  if (!save) {
    log.Errorf("Economy: the purchase is not made, its record cannot be saved: {}", save.Error());
    undo();
    return false;
  }
  // Read again because the callbacks may have changed the balance. With 500 at first, a price of
  // 300 and a commit that takes 400, only 100 is left and the purchase is reverted.
  int now = keys::Get(store, balance);
  if (now < price) {  // the commit itself spent the money
    undo();
    return false;
  }
  Pending pending{std::string(balance.name), price, Fingerprint(save.Value().bytes), save.Value().file.string()};
  if (!store.CommitNow({Store::Change::Set(balance.name, int32_t(now - price)),
                        Store::Change::Set(keys::PendingPurchase.name, Encode(pending))})) {
    log.Error("Economy: the purchase is not made: progress cannot be saved right now");
    undo();
    return false;
  }
  IoStatus written = WriteFileAtomic(save.Value().file, save.Value().bytes, ops);
  if (!written) {
    // The price is added to the balance as it is now, and the entry goes in the same transaction,
    // so the next start cannot refund a second time.
    int refunded = SaturatingAdd(keys::Get(store, balance), price);
    bool settled = store.CommitNow(
        {Store::Change::Set(balance.name, int32_t(refunded)), Store::Change::Delete(keys::PendingPurchase.name)});
    log.Errorf("Economy: the purchase is not made, the car was not saved ({}); {}", written.Error(),
               settled ? "the price is refunded" : "the price is refunded at the next start");
    undo();
    return false;
  }
  // Should this fail, the next start finds the file holding the purchase and keeps it.
  store.CommitNow({Store::Change::Delete(keys::PendingPurchase.name)});
  if (purchase.saved) purchase.saved();
  return true;
}

bool Spend(Store& store, const keys::IntKey& balance, int price, const std::function<void()>& commit,
           const std::function<void()>& save) {
  if (price < 0 || keys::Get(store, balance) < price) return false;
  if (commit) commit();
  // Reading after the commit keeps any change the commit made to the balance. Negating the price
  // cannot overflow, since it is not negative here.
  keys::Set(store, balance, SaturatingAdd(keys::Get(store, balance), -price));
  if (save) save();
  return true;
}

void SettlePendingPurchases(Store& store, Log& log) {
  if (!keys::Has(store, keys::PendingPurchase)) return;
  std::string text = keys::Get(store, keys::PendingPurchase);
  auto commit = [&](std::vector<Store::Change> changes) {
    if (store.CommitNow(changes)) return;
    // A store that cannot be written this session settles in memory; the entry stays on disk.
    for (auto& c : changes) {
      if (c.kind == Store::Change::Kind::Delete) store.DeleteKey(c.key);
      else if (auto* v = std::get_if<int32_t>(&c.value)) store.SetInt(c.key, *v);
    }
  };
  Pending p;
  if (!Decode(text, p)) {
    log.Warningf("Economy: an unreadable pending purchase \"{}\" is dropped", text.substr(0, 200));
    commit({Store::Change::Delete(keys::PendingPurchase.name)});
    return;
  }
  auto bytes = ReadFile(p.file);
  // The hash covers the whole file, so this must run before the car is saved again: a later save
  // with other contents would look like a purchase that never arrived. A file that cannot be read
  // also leads to the refund.
  if (bytes && Fingerprint(bytes.Value()) == p.fingerprint) {
    log.Infof("Economy: the last purchase ({} {}) is in {}; kept", p.price, p.balance, p.file);
    commit({Store::Change::Delete(keys::PendingPurchase.name)});
    return;
  }
  int refunded = SaturatingAdd(store.GetInt(p.balance, 0), p.price);
  log.Warningf("Economy: the last purchase ({} {}) never reached {}; refunded", p.price, p.balance, p.file);
  commit({Store::Change::Set(p.balance, int32_t(refunded)), Store::Change::Delete(keys::PendingPurchase.name)});
}

void Earn(Store& store, const keys::IntKey& balance, int amount) {
  keys::Set(store, balance, SaturatingAdd(keys::Get(store, balance), amount));
}

std::string BalanceText(int balance) {
  std::string digits = std::to_string(balance);
  // A negative balance gets no zero in front: -5 stays "-5".
  return balance >= 0 && balance < 10 ? "0" + digits : digits;
}

}  // namespace tv
