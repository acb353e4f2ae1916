// The star screen's okay button and the first-run mode picker's countdown.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/shell/RateUsScreen.h"
#include "game/shell/Music_Handler.h"
#include "game/shell/Startpanel.h"

namespace tv::test {
namespace {

struct RateUsTest : ::testing::Test, MenuFixture {
  RateUsScreen* rate = nullptr;
  void BuildRate() {
    Build([&] {
      GameObject* holder = world.CreateObject("RateUs");
      rate = holder->AddComponent<RateUsScreen>();
      rate->RateUS = "https://example.test/rate";
      GameObject* panel = world.CreateObject("rateUsPanel", holder->transform());
      panel->SetActive(false);
      rate->rateUsPanel = panel;
      for (int i = 0; i < 5; ++i) rate->starsImages.push_back(world.CreateObject("star", panel->transform()));
      rate->okayButton = world.CreateObject("okayButton", panel->transform())->AddComponent<Button>();
    });
    t.Frames(1);
    store->SetInt("RatingCounter", 0);
  }
  int Filled() const {
    int n = 0;
    for (auto& s : rate->starsImages) n += s->activeSelf();
    return n;
  }
};

TEST_F(RateUsTest, TheLatestStarDecidesWhatOkayDoes) {
  BuildRate();
  rate->ShowRateUs();
  EXPECT_TRUE(rate->rateUsPanel->activeSelf());
  EXPECT_EQ(Filled(), 0);
  rate->RateStar(2);
  EXPECT_EQ(Filled(), 3);
  rate->RateStar(4);
  EXPECT_EQ(Filled(), 5);
  EXPECT_EQ(rate->rateStars, 4);
  rate->okayButton->Press();
  EXPECT_EQ(t.engine.log().Count("Open address: https://example.test/rate"), 1u);
  EXPECT_FALSE(rate->rateUsPanel->activeSelf());
  EXPECT_EQ(store->GetInt("RatingCounter"), 1);  // counted once, not also as a close
  EXPECT_EQ(store->GetInt("RateUsPanel"), 0);
}

TEST_F(RateUsTest, FewStarsJustCloseAndCount) {
  BuildRate();
  rate->ShowRateUs();
  rate->RateStar(4);
  rate->RateStar(1);
  rate->okayButton->Press();
  EXPECT_FALSE(Logged("Open address"));
  EXPECT_EQ(store->GetInt("RateUsPanel"), 1);
  EXPECT_EQ(store->GetInt("RatingCounter"), 1);
  EXPECT_EQ(Filled(), 0);
  rate->RateStar(9);  // no such star
  EXPECT_TRUE(Logged("RateUsScreen: no star 9"));
}

struct StartpanelTest : ::testing::Test, MenuFixture {
  Startpanel* sp = nullptr;
  void BuildPicker() {
    store->SetInt("policy", 1);
    store->SetInt("StartPanel", 1);
    Build([&] {
      GameObject* holder = world.CreateObject("Startpanel");
      sp = holder->AddComponent<Startpanel>();
      GameObject* main = world.CreateObject("mainpanel", holder->transform());
      main->SetActive(false);
      sp->mainpanel = main;
      sp->timerText = world.CreateObject("timerText", main->transform())->AddComponent<Text>();
    });
  }
};

TEST_F(StartpanelTest, CountsDownFromTenThenLoadsTheCityOnce) {
  t.engine.time().SetTimeScale(0.5f);  // a paused game left behind: the picker resets it
  BuildPicker();
  t.Frames(1);
  EXPECT_FLOAT_EQ(t.engine.time().timeScale(), 1);
  EXPECT_TRUE(sp->mainpanel->activeSelf());
  EXPECT_EQ(sp->timerText->text, "Auto Hide: 10");
  t.Seconds(5);
  EXPECT_EQ(sp->timerText->text, "Auto Hide: 5");
  EXPECT_EQ(loader->SceneName, "");
  t.Seconds(5.1);
  EXPECT_EQ(store->GetInt("FirstTime"), 1);
  EXPECT_FALSE(sp->mainpanel->activeSelf());
  EXPECT_EQ(loader->SceneName, "Gameplay_City");
  // The city's offers are side trips from it: their results lead back to the city.
  EXPECT_EQ(store->GetInt("GamePlayToStunts"), 1);
  EXPECT_EQ(store->GetInt("GamePlayToParking"), 1);
  EXPECT_FLOAT_EQ(sp->timerleft, 0);
  EXPECT_EQ(t.engine.log().Count("Pro :"), 1u);  // one load, not one per frame
}

TEST_F(StartpanelTest, AModeButtonStopsTheCountdown) {
  store->SetInt("GamePlayToParking", 1);
  BuildPicker();
  t.Seconds(3);
  sp->ParkingMode();
  EXPECT_EQ(store->GetInt("FirstTime"), 1);
  EXPECT_EQ(loader->SceneName, "Gameplay_Parking");
  EXPECT_EQ(store->GetInt("GamePlayToParking"), 0) << "a level of its own, not a trip from the city";
  std::string label = sp->timerText->text;
  t.Seconds(8);
  EXPECT_EQ(sp->timerText->text, label);
  EXPECT_EQ(loader->SceneName, "Gameplay_Parking");
}

// The player started a level during the countdown: at the time-out the first run is over and the
// picker goes, but the load under way is the only one (the picker must not come back later).
TEST_F(StartpanelTest, ATimeOutDuringAnotherLoadEndsTheFirstRunWithoutASecondLoad) {
  BuildPicker();
  t.Seconds(2);
  m->GoToGameplay("Gameplay_Stunts");
  t.Seconds(7);
  EXPECT_EQ(store->GetInt("FirstTime"), 0);
  EXPECT_TRUE(sp->mainpanel->activeSelf());
  t.Seconds(1.1);
  EXPECT_EQ(store->GetInt("FirstTime"), 1);
  EXPECT_FALSE(sp->mainpanel->activeSelf());
  EXPECT_EQ(loader->SceneName, "Gameplay_Stunts");
  t.Seconds(3);
  EXPECT_EQ(t.engine.log().Count("Pro :"), 1u);
}

TEST_F(StartpanelTest, NotShownOnceUsed) {
  store->SetInt("FirstTime", 1);
  BuildPicker();
  t.Seconds(12);
  EXPECT_FALSE(sp->mainpanel->activeSelf());
  EXPECT_EQ(loader->SceneName, "");
}

TEST(MusicHandlerTest, PlaysOneOfItsClipsOnTheMusicSource) {
  TestEngine t;
  GameObject* o = t.world.CreateObject("Music");
  auto* source = o->AddComponent<AudioSource>();
  auto* music = o->AddComponent<Music_Handler>();
  music->Music = source;
  for (const char* n : {"a", "b", "c"}) music->Music_Clips.push_back(AudioClip::Tone(n, 440, 0.1f));
  t.Frames(1);  // plays on its first frame
  ASSERT_TRUE(source->clip);
  EXPECT_TRUE(source->clip == music->Music_Clips[0] || source->clip == music->Music_Clips[1] ||
              source->clip == music->Music_Clips[2]);
  EXPECT_TRUE(source->isPlaying());
  music->Music_Clips.clear();
  music->PlayMusic();  // nothing to play: a warning, the old clip stays
  EXPECT_TRUE(t.engine.log().Contains("Music_Handler: no music source or clips"));
}

}  // namespace
}  // namespace tv::test
