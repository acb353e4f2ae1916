// The consent form on the consent SDK, and the ANR monitor's signing-key check.
#include <gtest/gtest.h>

#include <fstream>

#include "game/ads/AdsManager.h"
#include "game/services/ANRHandler.h"
#include "game/services/GDPRInitilizationForm.h"
#include "platform/ads/Consent.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/interop/DesktopPlugins.h"
#include "platform/interop/JavaInterop.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "support/TempDir.h"

namespace tv {
namespace {

// Members are destroyed in reverse order of declaration: the engine goes before the watchdog, the
// Java runtime and the ads SDK, and the clock it was built on goes after it. TearDown relies on
// this layout, so moving a member changes which pointers are still good at the end.
struct Services : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{60};
  std::unique_ptr<ads::MobileAds> sdk;
  std::unique_ptr<interop::JavaRuntime> java;
  std::unique_ptr<interop::AnrWatchdog> watchdog;
  Engine engine{clock};
  FixedScreen screen;
  std::unique_ptr<ads::HouseAdScreen> adScreen;
  AssetFolder assets{dir.path};

  // The SDK takes the engine's log and main thread, and the ad screen takes its world. The plugins
  // are registered last because they need the runtime, the SDK and the watchdog to exist.
  void SetUp() override {
    engine.log().SetEcho(false, false);
    ads::AdSettings s;
    s.deviceHashedId = "DEVICE-1";
    sdk = std::make_unique<ads::MobileAds>(s, engine.log(), engine.mainThread());
    adScreen = std::make_unique<ads::HouseAdScreen>(engine.world(), screen);
    sdk->SetScreen(adScreen.get());
    java = std::make_unique<interop::JavaRuntime>(engine);
    watchdog = std::make_unique<interop::AnrWatchdog>(engine);
    interop::RegisterDesktopPlugins(*java, *sdk, *watchdog);
    engine.Provide<interop::JavaRuntime>(java.get());
    engine.Provide<AssetFolder>(&assets);
  }
  // The engine is destroyed before the watchdog that was built on it, so the watchdog is stopped
  // while the engine still lives. The ad screen also goes before the SDK, which must not keep a
  // pointer to it.
  void TearDown() override {
    watchdog->Stop();
    sdk->SetScreen(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.StepFrame(1);
  }
  // An output stream does not create folders, hence the first step. The stream is a temporary that
  // closes at the end of its statement, so the text is on disk before the handler looks for it.
  void WriteStoreData(const std::string& text) {
    std::filesystem::create_directories(dir.path / "resources");
    std::ofstream(dir.path / "resources" / "StoreData.json") << text;
  }
};

TEST_F(Services, TheAnrMonitorStartsOnlyForOneOfOurSigningKeys) {
  struct Case {
    const char* storeData;  // nullptr: no asset
    bool started;
    // A null here means the case only checks that no "STORE MATCHED" line appears.
    const char* logged;
  };
  const Case cases[] = {
      {R"({"keystoreAlias": "torqueville-store-c"})", true, "STORE MATCHED = torqueville-store-c"},
      {R"({"keystoreAlias": "Torqueville-Store-C"})", false, nullptr},  // letter case counts
      {R"({"keystoreAlias": "someone-else"})", false, nullptr},
      {nullptr, false, "'storeData' not found, ANR-Threads will not be analysed."},
      {"{broken", false, "'storeData' not found, ANR-Threads will not be analysed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storeData ? c.storeData : "no asset");
    // The case without an asset follows three that wrote one, so the folder has to go each round.
    // Removing a folder that does not exist is no error, which covers the first round.
    std::filesystem::remove_all(dir.path / "resources");
    if (c.storeData) WriteStoreData(c.storeData);
    // Without this, the match logged by the first case would fail the later cases that expect
    // none.
    engine.log().Clear();
    watchdog->Stop();
    // A new watchdog replaces the one the first case started, and the plugins are registered again
    // so that they refer to the new object and not the destroyed one.
    watchdog = std::make_unique<interop::AnrWatchdog>(engine);
    interop::RegisterDesktopPlugins(*java, *sdk, *watchdog);
    GameObject* o = engine.world().CreateObject("AdsManager");
    auto* owner = o->AddComponent<AdsManager>();
    ANRHandler handler(*owner);
    handler.AnalyseANRThreads();
    EXPECT_EQ(watchdog->running(), c.started);
    // A rejected key must leave both off: the watchdog idle and the handler without its plugin
    // class.
    EXPECT_EQ(bool(handler.pluginClass), c.started);
    if (c.logged) EXPECT_TRUE(engine.log().Contains(c.logged));
    else EXPECT_FALSE(engine.log().Contains("STORE MATCHED"));
    // Destroyed at once, so the next round adds its AdsManager to a world that no longer holds
    // this one.
    engine.world().DestroyImmediate(o);
  }
}

TEST_F(Services, TheConsentFormShowsWhenRequiredAndTheAnswerIsKept) {
  struct Case {
    const char* testDevice;  // the form's test device list
    bool shown;
  };
  // The debug geography (EEA) applies only to a listed test device.
  for (const Case& c : {Case{"OTHER-DEVICE", false}, Case{"DEVICE-1", true}}) {
    SCOPED_TRACE(c.testDevice);
    // The stored answer is removed before the consent object is built on that path, so each case
    // starts unanswered.
    std::filesystem::remove(dir.path / "consent.txt");
    ads::ConsentInformation consent(*sdk, dir.path / "consent.txt");
    engine.Provide<ads::ConsentInformation>(&consent);
    GameObject* o = engine.world().CreateObject("Consent");
    auto* form = o->AddComponent<GDPRInitilizationForm>();
    form->testDeviceHashedId = c.testDevice;
    Frames(3);
    GameObject* shown = engine.world().Find("ConsentForm");
    // Find gives null when there is no form. The guard makes a missing form and a hidden one count
    // alike as not shown.
    EXPECT_EQ(shown && shown->activeInHierarchy(), c.shown);
    if (c.shown) {
      EXPECT_TRUE(form->_consentForm) << "the form was loaded";
      EXPECT_EQ(consent.GetConsentStatus(), ads::ConsentStatus::Required);
      engine.world().Find("ConsentAgreeBtn")->GetComponent<Button>()->Press();
      Frames(3);
      // The optional tells three states apart: no answer, a refusal and, as here, an agreement.
      EXPECT_EQ(consent.storedAnswer(), std::optional<bool>(true));
      EXPECT_EQ(consent.GetConsentStatus(), ads::ConsentStatus::Obtained);
      EXPECT_FALSE(engine.world().Find("ConsentForm")) << "answered: not shown again";
      // The next run: obtained, the form is loaded but not shown.
      ads::ConsentInformation again(*sdk, dir.path / "consent.txt");
      // This object shares the answer file with the first and takes over the engine's slot before
      // the second form component is created.
      engine.Provide<ads::ConsentInformation>(&again);
      engine.world().CreateObject("Consent2")->AddComponent<GDPRInitilizationForm>()->testDeviceHashedId = c.testDevice;
      Frames(3);
      EXPECT_EQ(again.GetConsentStatus(), ads::ConsentStatus::Obtained);
      EXPECT_FALSE(engine.world().Find("ConsentForm"));
    } else {
      EXPECT_EQ(consent.GetConsentStatus(), ads::ConsentStatus::NotRequired);
    }
    // The consent objects are locals of the loop while the engine belongs to the fixture, so the
    // slot is emptied before a later round or the teardown could follow a dead pointer.
    engine.Provide<ads::ConsentInformation>(nullptr);
  }
}

}  // namespace
}  // namespace tv
