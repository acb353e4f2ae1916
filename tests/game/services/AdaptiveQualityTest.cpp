// Adaptive quality on a manual clock: frames of 1/15 s make a slow machine, 1/60 s a fast one.
#include <gtest/gtest.h>

#include "game/services/FC_AdaptiveQuality.h"
#include "game/services/QualityReadouts.h"
#include "platform/render/NullRenderer.h"
#include "support/TestEngine.h"

namespace tv {

// The free-roam controller as the quality controller sees it: by class name and operations.
class Gameplay_Handler : public Component {
 public:
  // Holds one entry for each mode call in the order received, so a test can match entries to
  // measuring windows.
  std::vector<std::string> modes;
  void RegisterOperations() override {
    // The controller finds these operations by their text, so the strings and the class name have
    // to stay in step with what it calls.
    Op("ApplyLowEndDeviceSettings", &Gameplay_Handler::ApplyLowEndDeviceSettings);
    Op("ApplyHighEndDeviceSettings", &Gameplay_Handler::ApplyHighEndDeviceSettings);
  }
  void ApplyLowEndDeviceSettings() { modes.push_back("low"); }
  void ApplyHighEndDeviceSettings() { modes.push_back("high"); }
};

namespace {

struct AdaptiveQualityTest : ::testing::Test {
  test::TestEngine t;
  NullRenderer renderer;
  FC_AdaptiveQuality* aq = nullptr;
  GameObject* debugger = nullptr;
  // Refers into renderer, which therefore has to be declared above it: members are initialised in
  // the order of their declaration.
  QualitySettings& quality = renderer.quality();

  AdaptiveQualityTest() { t.engine.Provide<Renderer>(&renderer); }
  void Create(float stayAfter = 15) {
    World::Batch batch(t.world);
    GameObject* o = t.world.CreateObject("FC_AdaptiveQuality");
    debugger = t.world.CreateObject("Debugger", o->transform());
    // The debugger object starts hidden, so finding it active later proves that the quality
    // controller showed it.
    debugger->SetActive(false);
    aq = o->AddComponent<FC_AdaptiveQuality>();
    aq->Debugger = debugger;
    aq->StayOnTheMostUsedQualitySettingsAfter = stayAfter;
  }
  // `ticks` of 1/60 s per frame: 4 gives 15 fps.
  void Run(double seconds, int ticks) {
    // The frame count is rounded to the nearest whole frame: 1.2 s at 4 ticks gives 18 frames, and
    // 7.5 s gives 112.5, rounded up to 113. The simulated time can therefore differ slightly from
    // the seconds asked for.
    for (int i = 0, n = int(seconds * 60 / ticks + 0.5); i < n; ++i) t.engine.StepFrame(ticks);
  }
  bool Logged(std::string_view s) { return t.engine.log().Contains(s); }
};

TEST_F(AdaptiveQualityTest, EnablingPreparesTheLevelsAndStartsAtTheLowest) {
  quality.SetQualityLevel(5);
  Create();
  t.Frames(1);
  EXPECT_EQ(quality.level(), 0);
  int lod[3];
  // Each level is selected in turn because maximumLODLevel reads the value of the current level.
  // The lowest level skips the two most detailed meshes, the next skips one and level 2 skips
  // none.
  for (int level : {0, 1, 2}) {
    quality.SetQualityLevel(level);
    lod[level] = quality.maximumLODLevel();
  }
  EXPECT_EQ(lod[0], 2);
  EXPECT_EQ(lod[1], 1);
  EXPECT_EQ(lod[2], 0);
  EXPECT_TRUE(debugger->activeSelf()) << "shown while logging";
}

TEST_F(AdaptiveQualityTest, ASlowMachineStepsDownEveryWindowThenSettlesOnTheMostUsedLevel) {
  Create();
  Gameplay_Handler* city = t.world.CreateObject("City")->AddComponent<Gameplay_Handler>();
  t.Frames(1);
  // The level is raised only after the first frame, since enabling the controller sets it to 0.
  quality.SetQualityLevel(5);  // from the top, to see every step
  Run(2.9, 4);
  EXPECT_FALSE(aq->OK_To_Start_Counting) << "3 s of game time before measuring";
  EXPECT_EQ(quality.level(), 5);
  // This brings the game time to about 4.1 s: 3 s of waiting and one full window of 1 s, enough
  // for a single step down.
  Run(1.2, 4);
  EXPECT_TRUE(Logged("Current FPS = 15"));
  EXPECT_TRUE(Logged("Decreasing Quality Level from (5) to (4)"));
  EXPECT_EQ(quality.level(), 4);
  Run(7.5, 4);
  EXPECT_EQ(quality.level(), 0);
  EXPECT_TRUE(Logged("Decreasing Quality Level from (1) to (0)"));
  EXPECT_TRUE(Logged("Currently in the lowest quality level (0)"));
  EXPECT_TRUE(aq->OK_To_Start_Counting);
  EXPECT_EQ(aq->Currently_CheckEvery, 1) << "never in band: windows stay 1 s";
  Run(6.5, 4);
  EXPECT_FALSE(aq->OK_To_Start_Counting) << "settled after 15 s of total time";
  EXPECT_GE(aq->Total_Time, 15);
  EXPECT_LT(aq->Total_Time, 16.5);
  EXPECT_TRUE(Logged("The most used quality level is (0)."));
  EXPECT_TRUE(Logged("And that's the current quality level."));
  const auto& counts = aq->SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  ASSERT_EQ(counts.size(), size_t(QualitySettings::kLevelCount));
  // A window is counted under the level it ends on, after its step. Levels 4 to 1 are passed once
  // each and make up the 4, while the starting level 5 gets no count.
  EXPECT_EQ(counts[4] + counts[3] + counts[2] + counts[1], 4);
  EXPECT_EQ(counts[5], 0);
  EXPECT_GT(counts[0], 4);
  // One mode call per window: high-end while the level is 2 or above, low-end below.
  ASSERT_FALSE(city->modes.empty());
  // The entries follow the levels after each step: index 0 is level 4, 1 is level 3, 2 is level 2
  // and 3 is level 1, where the mode changes to low.
  EXPECT_EQ(city->modes[0], "high");  // the window that ended on level 4
  EXPECT_EQ(city->modes[2], "high");  // level 2
  EXPECT_EQ(city->modes[3], "low");   // level 1
  EXPECT_EQ(city->modes.back(), "low");
  EXPECT_EQ(int(city->modes.size()), counts[0] + counts[1] + counts[2] + counts[3] + counts[4]);
  Run(5, 4);
  EXPECT_EQ(quality.level(), 0) << "measuring stays off";
}

TEST_F(AdaptiveQualityTest, AFastMachineClimbsToTheTopAndABandedRateLengthensTheWindow) {
  // A limit of 0 turns settling off. The 3 s wait and five windows of 1 s bring the level from 0
  // to 5 in about 8 s, and the rest of the 12 s gives windows that find nothing higher.
  Create(0);
  t.Frames(1);
  Run(12, 1);  // 60 fps
  EXPECT_EQ(quality.level(), QualitySettings::kLevelCount - 1);
  EXPECT_TRUE(Logged("Increasing Quality Level from (0) to (1)"));
  EXPECT_TRUE(Logged("Currently in the highest quality level (5)"));
  EXPECT_TRUE(aq->SaveHowManyTimesTheCurrentQualityWasUsed_Array.empty()) << "0: no usage array";
  EXPECT_FALSE(aq->StayOnTheMostUsedQualitySettingsAfterTheTimeBelow);
  Run(30, 1);
  EXPECT_TRUE(aq->OK_To_Start_Counting) << "0: adapting never stops";

  // The rate falls inside the target band, so the level stays and the window grows from 1 s to 3
  // s.
  Run(4, 2);  // 30 fps: not above the ceiling
  EXPECT_TRUE(Logged("Between min and max fps: No changes to the current quality level (5)"));
  EXPECT_EQ(aq->Currently_CheckEvery, 3);
}

TEST_F(AdaptiveQualityTest, TimeScaleZeroStopsTheWindows) {
  Create();
  t.Frames(1);
  // Measuring has to be under way first; otherwise the unchanged flag and total below would prove
  // nothing.
  Run(3.5, 4);
  ASSERT_TRUE(aq->OK_To_Start_Counting);
  t.engine.time().SetTimeScale(0);
  float total = aq->Total_Time;
  // Frames keep coming while scaled time stands still. Nothing is added to the total, so it can be
  // compared for exact equality.
  Run(20, 4);
  EXPECT_EQ(aq->Total_Time, total);
  EXPECT_TRUE(aq->OK_To_Start_Counting);
}

TEST(AdaptiveQualityMostUsed, LargestCountWinsAndTheLowerLevelOnATie) {
  // In {1, 3, 3} the tie goes to level 1, the lower of the two. In {2, 5, 5, 6} the later but
  // larger count beats the earlier tie, and with all counts at zero the result is level 0.
  const std::pair<std::vector<int>, int> cases[] = {
      {{4, 4, 2}, 0}, {{1, 3, 3}, 1}, {{0, 0, 5}, 2}, {{0, 0, 0}, 0}, {{2, 5, 5, 6}, 3}};
  for (auto& [counts, level] : cases) EXPECT_EQ(FC_AdaptiveQuality::MostUsedLevel(counts), level);
}

TEST_F(AdaptiveQualityTest, SettlingMovesToTheMostUsedLevel) {
  Create(5);
  t.Frames(1);
  Run(3.2, 1);  // measuring
  // Levels 0 and 1 tie at 4, so settling has to pick level 0, although the board of counts is read
  // while level 2 is in use.
  aq->SaveHowManyTimesTheCurrentQualityWasUsed_Array = {4, 4, 2, 0, 0, 0};
  // With the band this wide, 60 fps never causes a step, so a move from level 2 to 0 can only come
  // from settling.
  aq->TargetFPS_min = 0;
  aq->TargetFPS_max = 1000;  // in band: no steps of its own
  quality.SetQualityLevel(2);
  Run(5, 1);
  EXPECT_FALSE(aq->OK_To_Start_Counting);
  EXPECT_TRUE(Logged("Changing quality level from (2) to (0)."));
  EXPECT_EQ(quality.level(), 0);
}

TEST(QualityReadouts, ShowTheLevelAndTheFrameRate) {
  test::TestEngine t;
  NullRenderer renderer;
  t.engine.Provide<Renderer>(&renderer);
  renderer.quality().SetQualityLevel(3);
  GameObject* o = t.world.CreateObject("Readouts");
  Text* text = o->AddComponent<Text>();
  o->AddComponent<QualityDetector>();
  GameObject* f = t.world.CreateObject("FPS");
  Text* fpsLabel = f->AddComponent<Text>();
  auto* fps = f->AddComponent<FPSDisplay>();
  GameObject* s = t.world.CreateObject("showFPS");
  auto* smooth = s->AddComponent<showFPS>();
  // This readout gets its label through a field, while the other two write to the Text on their
  // own object.
  smooth->fpsText = s->AddComponent<Text>();
  // 120 frames of 1/30 s make 4 s, which gives the smoothed readout time to approach the real
  // rate.
  for (int i = 0; i < 120; ++i) t.engine.StepFrame(2);  // 30 fps
  EXPECT_EQ(text->text, "Quality Level: 3");
  EXPECT_NEAR(fps->avgFrameRate, 30, 1);
  // The label is compared with the component's own value, since the average may be one off from
  // 30.
  EXPECT_EQ(fpsLabel->text, std::to_string(fps->avgFrameRate) + " FPS");
  EXPECT_NEAR(std::stoi(smooth->fpsText->text), 30, 1) << "smoothed towards 1/30 s";
}

}  // namespace
}  // namespace tv
