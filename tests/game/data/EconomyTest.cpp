/*
 * Checks the money rules on a real key store in a temporary folder: how a balance is shown, spent
 * and earned, and how keys behave when nothing is stored. Spend compares the price with the stored
 * balance, runs the commit callback, and calls the save callback once the charge is stored; a
 * refused purchase runs neither. Earn adds to the same keys and stops at the ends of the int
 * range. The tests pass callbacks that record what ran, so both the order and the refusals can be
 * seen.
 */
#include "game/data/Economy.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/TestStore.h"

namespace tv {
namespace {

// The members are destroyed in reverse order, so the store goes first, while its log and folder
// still exist. Keep the store declared last.
struct StoreFixture : ::testing::Test {
  test::TempDir dir;
  Log log;
  std::unique_ptr<Store> store;
  void SetUp() override {
    log.SetEcho(false, false);
    store = test::OpenTestStore(dir.path, log);
  }
};

TEST(BalanceText, OneZeroInFrontBelowTen) {
  // Only 0 to 9 get the extra zero. Negative values are also below ten but stay as they are: -1
  // gives "-1".
  const std::pair<int, const char*> cases[] = {{0, "00"},   {7, "07"},      {9, "09"}, {10, "10"}, {99, "99"}, {1250, "1250"},
                                               {-500, "-500"}, {-1, "-1"}, {2147483647, "2147483647"}};
  for (auto [value, text] : cases) EXPECT_EQ(BalanceText(value), text) << value;
}

using Economy = StoreFixture;

TEST_F(Economy, PriceEqualToTheBalanceIsAffordableAndLeavesZero) {
  keys::Set(*store, keys::TotalCash, 300);
  std::vector<std::string> order;
  // The save callback reads the balance back from the store, so its entry shows the amount at that
  // moment: "save:0" means that the 300 had already been taken.
  bool ok = Spend(*store, keys::TotalCash, 300, [&] { order.push_back("commit"); },
                  [&] { order.push_back("save:" + std::to_string(keys::Get(*store, keys::TotalCash))); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 0);
  EXPECT_EQ(BalanceText(keys::Get(*store, keys::TotalCash)), "00");
  // The record is saved after the new balance is stored.
  EXPECT_EQ(order, (std::vector<std::string>{"commit", "save:0"}));
}

TEST_F(Economy, BelowTheFullPriceNothingChanges) {
  // Rims at 250 with a width step at 50: a balance of exactly the rim price is not enough.
  keys::Set(*store, keys::TotalCash, 250);
  bool committed = false, saved = false;
  EXPECT_FALSE(Spend(*store, keys::TotalCash, 250 + 50, [&] { committed = true; }, [&] { saved = true; }));
  EXPECT_FALSE(committed);
  EXPECT_FALSE(saved);
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 250);
}

TEST_F(Economy, SpendReadsTheStoreNotACopy) {
  keys::Set(*store, keys::TotalDiamond, 100);
  // A reward that lands between the check and the charge is kept.
  EXPECT_TRUE(Spend(*store, keys::TotalDiamond, 60, [&] { Earn(*store, keys::TotalDiamond, 5); }));
  EXPECT_EQ(keys::Get(*store, keys::TotalDiamond), 45);
}

TEST_F(Economy, EarnAddsToAMissingBalanceWithoutCap) {
  EXPECT_FALSE(keys::Has(*store, keys::TotalCash));
  // A missing balance counts as 0, so the two rewards add up to 2000000050, still below the int
  // limit of 2147483647.
  Earn(*store, keys::TotalCash, 50);
  Earn(*store, keys::TotalCash, 2000000000);
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 2000000050);
}

// Balances and counters hold at the ends of the int range instead of wrapping.
TEST_F(Economy, BalancesSaturateAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The first three sums would leave the int range and stop at its end. The last two fit and must
  // come out exact, even though one of them adds both extremes.
  const std::tuple<int, int, int> sums[] = {{kMax, 1, kMax}, {kMax - 5, 10, kMax}, {kMin, -1, kMin}, {5, -7, -2}, {kMax, kMin, -1}};
  for (auto [a, b, sum] : sums) EXPECT_EQ(SaturatingAdd(a, b), sum) << a << " + " << b;
  keys::Set(*store, keys::TotalCash, kMax - 1);
  Earn(*store, keys::TotalCash, 500);
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), kMax);
}

// A negative price (a bad content file or save) would credit the player: it is refused.
TEST_F(Economy, NegativePricesAreRefused) {
  // The smallest int is included because its negation does not fit in an int, so arithmetic that
  // flips the sign would overflow.
  for (int price : {-1, -500, std::numeric_limits<int>::min()}) {
    keys::Set(*store, keys::TotalDiamond, 100);
    bool committed = false;
    EXPECT_FALSE(Spend(*store, keys::TotalDiamond, price, [&] { committed = true; })) << price;
    Purchase purchase;
    purchase.commit = [&] { committed = true; };
    EXPECT_FALSE(Spend(*store, keys::TotalDiamond, price, purchase, log)) << price;
    EXPECT_FALSE(committed);
    EXPECT_EQ(keys::Get(*store, keys::TotalDiamond), 100);
  }
  // Only the second form of Spend is given the log, so three prices make three lines, not six.
  EXPECT_EQ(log.Count("negative price"), 3u);
}

TEST_F(Economy, KeysUseTheirMissingValuesAndIndexedNames) {
  EXPECT_EQ(keys::Get(*store, keys::PlayerVehicleID), 0);
  // The caller can replace a key's own missing value for one read: the same absent key gives 0
  // above and -1 here.
  EXPECT_EQ(keys::Get(*store, keys::PlayerVehicleID, keys::kPlayerVehicleMissingInParkour), -1);
  EXPECT_EQ(keys::Get(*store, keys::NextReward_Datetime), "");
  EXPECT_EQ(keys::StarsLevel.At(3), "StarsLevel3");
  EXPECT_EQ(keys::ParkingStars.At(12), "ParkingStars12");
  // The index becomes part of the stored name, so writing index 0 creates "StuntsLevel0" and
  // leaves index 1 absent.
  keys::Set(*store, keys::StuntsLevel, 0, "1:07");
  EXPECT_TRUE(keys::Has(*store, keys::StuntsLevel, 0));
  EXPECT_FALSE(keys::Has(*store, keys::StuntsLevel, 1));
  EXPECT_EQ(store->GetString("StuntsLevel0"), "1:07");
}

}  // namespace
}  // namespace tv
