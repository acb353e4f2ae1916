// The apply rules of the remote configuration: the coordinator's lower bounds, the missing values,
// wrong types, the three origins and the native ids.
#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdController.h"
#include "game/services/Remteconfg.h"
#include "support/GameFixture.h"

namespace tv {

namespace {

// The constructor waits until the fetch begun at creation has failed, so it cannot interfere with
// a test. From then on the tests hand values straight to the component through Apply, with no
// server, and read the results from the coordinator, the store and the log.
struct RemteconfgTest : ::testing::Test, test::GameFixture {
  AdsManager* ads = nullptr;
  Remteconfg* config = nullptr;
  RemteconfgTest() {
    ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    // No services are provided: the fetch started at creation fails and applies nothing.
    config = world.CreateObject("Remteconfg")->AddComponent<Remteconfg>();
    for (int i = 0; i < 200 && config->fetchesCompleted() == 0; ++i) {
      t.Frames(1);
      usleep(1000);
    }
  }
  void Apply(OrderedJson values, ConfigOrigin origin = ConfigOrigin::Remote) {
    config->ApplyRemoteConfig(ConfigResponse{origin, std::move(values)});
  }
};

TEST_F(RemteconfgTest, WithoutServicesTheFetchFailsAndNothingIsApplied) {
  EXPECT_EQ(config->fetchesCompleted(), 1);
  EXPECT_FALSE(config->HasValidConfig());
  EXPECT_TRUE(Logged("Remote configuration not fetched"));
  // The switch is not even stored as 0: a failed fetch leaves the store untouched, unlike an apply
  // with default values.
  EXPECT_FALSE(store->HasKey("internetCheckBool"));
}

TEST_F(RemteconfgTest, LowerBoundsHoldInTheCoordinatorOnly) {
  struct Case {
    const char* key;
    int fetched;
    // A pointer to member lets each row name the coordinator field it checks.
    int AdsManager::*field;
    int expected;
  };
  // A value under its bound is replaced, not always raised to the bound: TimerInter accepts 5 as
  // it is, but 4 becomes 10. For NativeRefreshTime, 29 becomes 30 and 30 stays. The frequency cap
  // has no such rule at 0, which passes unchanged.
  const Case cases[] = {
      {"TimerInter", 4, &AdsManager::TimerInter, 10},
      {"TimerInter", 5, &AdsManager::TimerInter, 5},
      {"NativeRefreshTime", 29, &AdsManager::nativeRefreshTime, 30},
      {"NativeRefreshTime", 30, &AdsManager::nativeRefreshTime, 30},
      {"NativeOnFailedRefreshTime", 9, &AdsManager::nativeOnFailedRefreshTime, 10},
      {"NativeOnFailedRefreshTime", 10, &AdsManager::nativeOnFailedRefreshTime, 10},
      {"NativeMrecOnFailedRefreshTime", 9, &AdsManager::nativeMrecOnFailedRefreshTime, 10},
      {"NativeInterOnFailedRefreshTime", 11, &AdsManager::nativeInterOnFailedRefreshTime, 11},
      {"InterstitialADFrequnecyCappingValue", 0, &AdsManager::interstitialADFrequnecyCappingValue, 0},
      {"InterstitialADFrequnecyCappingValue", 3, &AdsManager::interstitialADFrequnecyCappingValue, 3},
  };
  for (const Case& c : cases) {
    // Each apply carries one key and the others read as missing, so no row depends on the one
    // before it.
    Apply({{c.key, c.fetched}});
    EXPECT_EQ(ads->*c.field, c.expected) << c.key << " = " << c.fetched;
  }
  // Applied again because the later rows, which lack this key, have overwritten the component's
  // value.
  Apply({{"TimerInter", 4}});
  EXPECT_EQ(config->TimerInter, 4) << "the component keeps the fetched value";
  // The log shows the fetched 4, not the 10 that the coordinator uses.
  EXPECT_TRUE(Logged("Remote Config - Interstitial Timer: 4"));
}

TEST_F(RemteconfgTest, DefaultOriginGivesTheBoundsAndSwitchesEverythingOff) {
  // Everything starts switched on, so the false values and zeros below must have been written by
  // the apply.
  ads->WantTOShowNativeAds = ads->showAdaptiveBanner = ads->NativeInterFirstShowGamePlay = true;
  ads->interstitialADFrequnecyCappingValue = 7;
  store->SetInt("internetCheckBool", 1);
  Apply(OrderedJson::object(), ConfigOrigin::Default);
  // Default values count as a valid configuration; a failed fetch does not.
  EXPECT_TRUE(config->HasValidConfig());
  EXPECT_TRUE(Logged("No settings loaded this session and no local cache file exists; using default values."));
  EXPECT_EQ(ads->TimerInter, 10);
  EXPECT_EQ(ads->nativeRefreshTime, 30);
  EXPECT_EQ(ads->nativeOnFailedRefreshTime, 10);
  EXPECT_EQ(ads->nativeMrecOnFailedRefreshTime, 10);
  EXPECT_EQ(ads->nativeInterOnFailedRefreshTime, 10);
  EXPECT_EQ(ads->interstitialADFrequnecyCappingValue, 0);
  EXPECT_FALSE(ads->WantTOShowNativeAds || ads->showAdaptiveBanner || ads->NativeInterFirstShowGamePlay);
  // The missing switch is stored as 0, which replaces the 1 set above and turns the connectivity
  // probe off.
  EXPECT_EQ(store->GetInt("internetCheckBool", -1), 0);
}

TEST_F(RemteconfgTest, CachedValuesApplyExactlyLikeFetchedOnes) {
  // Some keys differ from the fields they set: "WantToShowMrecNative" sets
  // WantTOShowMRECNativeAds, and "WantToShowInterNative" sets WantTOShowInterNativeAds.
  OrderedJson values = {{"TimerInter", 25},          {"NativeRefreshTime", 60},
                        {"WantTOShowNativeAds", true}, {"WantToShowMrecNative", true},
                        {"WantToShowInterNative", false}, {"WantTOShowInterNativeAdsMenu", true},
                        {"WantTOShowInterNativeAdsGameplay", true}, {"NativeInterFirstShowMainMenu", true},
                        {"NativeInterFirstShowGamePlay", false}, {"ShowAdaptiveBanner", true},
                        {"entireGameInternetCheck", true}};
  auto snapshot = [&] {
    return std::vector<int>{ads->TimerInter, ads->nativeRefreshTime, ads->WantTOShowNativeAds,
                            ads->WantTOShowMRECNativeAds, ads->WantTOShowInterNativeAds,
                            ads->WantTOShowInterNativeAdsMenu, ads->WantTOShowInterNativeAdsGameplay,
                            ads->NativeInterFirstShowMainMenu, ads->NativeInterFirstShowGamePlay,
                            ads->showAdaptiveBanner, store->GetInt("internetCheckBool", -1)};
  };
  Apply(values, ConfigOrigin::Remote);
  auto remote = snapshot();
  // Resets the fields in between. Without this, a cached apply that did nothing would still match
  // the first snapshot.
  Apply(OrderedJson::object(), ConfigOrigin::Default);
  ASSERT_NE(snapshot(), remote);
  Apply(values, ConfigOrigin::Cached);
  EXPECT_EQ(snapshot(), remote);
  // In the snapshot's order: the two 0s are WantTOShowInterNativeAds and
  // NativeInterFirstShowGamePlay, sent as false, and the last 1 is the stored switch.
  EXPECT_EQ(remote, (std::vector<int>{25, 60, 1, 1, 0, 1, 1, 1, 0, 1, 1}));
  EXPECT_TRUE(Logged("No settings loaded this session; using cached values from a previous session."));
  EXPECT_TRUE(Logged("wantTOShowInterNativeAdsGameplay True"));
}

TEST_F(RemteconfgTest, WrongTypesReadAsMissingWithOneWarning) {
  // Nothing is converted: the text "30" is not read as a number, 45.5 is not cut to 45, 1 is not
  // true, and 5000000000 does not fit a 32-bit int, whose largest value is 2147483647. The correct
  // 20 beside them still applies.
  Apply({{"TimerInter", "30"}, {"NativeRefreshTime", 45.5}, {"WantTOShowNativeAds", 1},
         {"NativeIdNew", 12}, {"NativeOnFailedRefreshTime", 5000000000LL}, {"NativeMrecOnFailedRefreshTime", 20}});
  EXPECT_EQ(ads->TimerInter, 10);
  EXPECT_EQ(ads->nativeRefreshTime, 30);
  EXPECT_EQ(ads->nativeOnFailedRefreshTime, 10);
  EXPECT_EQ(ads->nativeMrecOnFailedRefreshTime, 20);
  EXPECT_FALSE(ads->WantTOShowNativeAds);
  EXPECT_EQ(config->NativeIdNew, "");
  // Five wrong values share one warning.
  EXPECT_EQ(t.engine.log().Count("had the wrong type"), 1u);
  // The names come in an order of the component's own, not in that of the values above, where
  // NativeIdNew stands before NativeOnFailedRefreshTime.
  EXPECT_TRUE(Logged("TimerInter, NativeRefreshTime, NativeOnFailedRefreshTime, NativeIdNew, WantTOShowNativeAds"));
}

TEST_F(RemteconfgTest, NativeIdsReachTheControllerTrimmedAndBlankOnesAreIgnored) {
  auto* banner = world.CreateObject("NativeAd")->AddComponent<NativeAdController>();
  t.Frames(1);
  ASSERT_EQ(NativeAdController::instance.get(), banner);
  // A marker value: it survives unless an apply really writes an id.
  banner->native_id = "from-the-coordinator";
  Apply({{"NativeIdNew", " \t  "}});
  EXPECT_EQ(banner->native_id, "from-the-coordinator");
  Apply({{"NativeIdNew", "  native-7 \n"}});
  EXPECT_EQ(banner->native_id, "native-7");
  EXPECT_EQ(config->NativeIdNew, "  native-7 \n") << "the component keeps the fetched text";
  // This apply has no NativeIdNew, so it also shows that a missing id leaves the banner's id
  // alone.
  Apply({{"NativeMrecIdNew", "mrec-1"}});  // no rectangle controller in the scene: nothing to do
  EXPECT_EQ(banner->native_id, "native-7");
}

TEST(RemteconfgNativeIds, BlankIdsAreIgnoredAndOthersTrimmed) {
  EXPECT_EQ(Remteconfg::UsableNativeId(""), std::nullopt);
  // Text of nothing but white space gives no id at all, rather than an empty one, so a caller can
  // tell that there is nothing to set.
  EXPECT_EQ(Remteconfg::UsableNativeId("  \t \n"), std::nullopt);
  EXPECT_EQ(Remteconfg::UsableNativeId("  ca-app-pub-1/2 \t"), "ca-app-pub-1/2");
  // Only the ends are trimmed; a space inside the id is kept.
  EXPECT_EQ(Remteconfg::UsableNativeId("id with inner space"), "id with inner space");
}

}  // namespace
}  // namespace tv
