// Tweens: values over time, restart whole or by id, loops, delay, time scale, completion.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

struct TweenTest : ::testing::Test {
  TestEngine t;
  GameObject* obj = t.world.CreateObject("Label");

  // Adds a tween with its fields set before the object is shown, as a scene builder does, so
  // autoPlay is read after the fields are set.
  template <class F>
  static TweenAnimation* Add(GameObject* o, F setup) {
    // The earlier state is put back afterwards, so an object the caller had hidden stays hidden.
    bool shown = o->activeSelf();
    o->SetActive(false);
    auto* tw = o->AddComponent<TweenAnimation>();
    setup(*tw);
    o->SetActive(shown);
    return tw;
  }
  // Builds a linear scale tween on obj that waits for a restart. With no delay, the scale on the
  // first pass is from + (to - from) * frames / 60 / seconds, which is how the tests below get
  // their numbers.
  TweenAnimation* AddScale(std::string id, float from, float to, float seconds) {
    bool shown = obj->activeSelf();
    obj->SetActive(false);
    auto* tw = obj->AddComponent<TweenAnimation>();
    tw->id = std::move(id);
    tw->kind = TweenAnimation::Kind::Scale;
    // One number fills all the components, so checking x alone is enough in ScaleX.
    tw->from = glm::vec4(from);
    tw->to = glm::vec4(to);
    tw->duration = seconds;
    tw->ease = Ease::Linear;
    tw->autoPlay = false;
    obj->SetActive(shown);
    return tw;
  }
  float ScaleX() const { return obj->transform()->localScale.x; }
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so a curve is covered only if its value lies between Linear and
  // OutElastic.
  for (int e = int(Ease::Linear); e <= int(Ease::OutElastic); ++e) {
    EXPECT_FLOAT_EQ(EaseValue(Ease(e), 0), 0) << e;
    EXPECT_NEAR(EaseValue(Ease(e), 1), 1, 1e-6) << e;
    EXPECT_NEAR(EaseValue(Ease(e), -3), 0, 1e-6) << "clamped below " << e;
    EXPECT_NEAR(EaseValue(Ease(e), 7), 1, 1e-6) << "clamped above " << e;
  }
  // 0.5 squared is 0.25, and the Out form mirrors it: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
  Ease e;
  EXPECT_TRUE(ParseEase("OutBounce", e));
  EXPECT_EQ(e, Ease::OutBounce);
  EXPECT_FALSE(ParseEase("Wobbly", e));
  // A failed parse still writes its output: e held OutBounce and is now Linear.
  EXPECT_EQ(e, Ease::Linear);
}

TEST_F(TweenTest, RunsFromStartToEndOverItsDurationAndCompletesOnce) {
  auto* tw = AddScale("Scale", 0, 2, 1);
  int completed = 0;
  tw->onComplete.AddListener([&] { ++completed; });
  tw->Restart();
  EXPECT_FLOAT_EQ(ScaleX(), 0);  // the start value shows at once
  t.Frames(30);
  EXPECT_NEAR(ScaleX(), 1, 1e-4);
  t.Frames(30);
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  EXPECT_FALSE(tw->isPlaying());
  EXPECT_TRUE(tw->isComplete());
  // Runs on past the end, to show that a finished tween does not report completion again.
  t.Frames(30);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RestartGoesBackToTheBeginningMidway) {
  auto* tw = AddScale("Scale", 1, 3, 1);
  tw->Restart();
  t.Frames(45);
  // 45 frames are 0.75 s: 1 + 2 * 0.75 = 2.5.
  EXPECT_NEAR(ScaleX(), 2.5f, 1e-4);
  tw->Restart();
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  t.Frames(30);
  // Half a second after the restart gives 1 + 2 * 0.5 = 2. Had the earlier 45 frames still
  // counted, the tween would have reached 3.
  EXPECT_NEAR(ScaleX(), 2, 1e-4);
}

TEST_F(TweenTest, RestartByIdTouchesOnlyTheTweensWithThatId) {
  auto* in = AddScale("ScaleIn", 0, 1, 1);
  auto* out = AddScale("ScaleOut", 1, 0, 1);
  // The result is the number of tweens restarted, with 0 for an unknown id.
  EXPECT_EQ(TweenAnimation::RestartById(*obj, "ScaleOut"), 1);
  EXPECT_TRUE(out->isPlaying());
  EXPECT_FALSE(in->isPlaying());
  EXPECT_EQ(TweenAnimation::RestartById(*obj, "Nothing"), 0);
  EXPECT_EQ(TweenAnimation::RestartAll(*obj), 2);
  EXPECT_TRUE(in->isPlaying());
  // The same through the named operation the scenes and scripts use.
  in->Pause();
  // RestartAll left both playing; without the pauses the checks below could not tell which one the
  // operation restarted.
  out->Pause();
  ASSERT_TRUE(in->CallOperation("RestartById", std::string("ScaleIn")));
  EXPECT_TRUE(in->isPlaying());
  EXPECT_FALSE(out->isPlaying());
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndYoyoComesBack) {
  auto* tw = AddScale("Pulse", 1, 2, 0.5f);
  tw->delay = 0.5f;
  // Loops counts single passes, so two with Yoyo make one trip out and one back. With the delay
  // held once at the start, the whole run is 0.5 + 0.5 + 0.5 s, or 90 frames.
  tw->loops = 2;
  tw->loopType = TweenAnimation::LoopType::Yoyo;
  tw->Restart();
  t.Frames(30);  // the delay
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  t.Frames(15);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4);
  t.Frames(15);  // at the far end
  EXPECT_NEAR(ScaleX(), 2, 1e-4);
  EXPECT_TRUE(tw->isPlaying());
  t.Frames(15);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4);
  t.Frames(15);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  EXPECT_TRUE(tw->isComplete());
}

TEST_F(TweenTest, EndlessLoopKeepsRunning) {
  auto* tw = AddScale("Spin", 0, 1, 1);
  tw->loops = -1;
  tw->Restart();
  // 5.5 seconds: five whole passes and half of the sixth.
  t.Frames(60 * 5 + 30);
  EXPECT_TRUE(tw->isPlaying());
  EXPECT_NEAR(ScaleX(), 0.5f, 1e-3);
  // An endless tween has no end of its own; Complete stops it and jumps to the end value from the
  // middle of a pass.
  tw->Complete();
  EXPECT_FALSE(tw->isPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroUnlessItIgnoresTheTimeScale) {
  auto* scaled = AddScale("A", 0, 1, 1);
  GameObject* other = t.world.CreateObject("Other");
  auto* real = Add(other, [](TweenAnimation& tw) {
    tw.kind = TweenAnimation::Kind::Scale;
    tw.from = glm::vec4(0);
    tw.to = glm::vec4(1);
    tw.duration = 1;
    tw.ease = Ease::Linear;
    tw.ignoreTimeScale = true;
    tw.autoPlay = false;
  });
  scaled->Restart();
  real->Restart();
  // Both tweens are already running when time stops, so the difference comes from ignoreTimeScale
  // alone: 30 frames move one to 0.5 and the other nowhere.
  t.engine.time().SetTimeScale(0);
  t.Frames(30);
  EXPECT_FLOAT_EQ(ScaleX(), 0);
  EXPECT_NEAR(other->transform()->localScale.x, 0.5f, 1e-4);
}

TEST_F(TweenTest, AutoPlayRestartsWheneverTheObjectIsShown) {
  auto* tw = AddScale("Show", 0, 1, 1);
  tw->autoPlay = true;
  // AddScale showed the object with autoPlay off, so it has to be hidden and shown again for the
  // new setting to act.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_TRUE(tw->isPlaying());
  t.Frames(60);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  obj->SetActive(false);
  obj->SetActive(true);
  // The finished tween is back at its start value as soon as the object is shown, without a frame
  // in between.
  EXPECT_FLOAT_EQ(ScaleX(), 0);
}

TEST_F(TweenTest, FadeColourAndFillReachImagesAndTexts) {
  auto* img = obj->AddComponent<Image>();
  Add(obj, [](TweenAnimation& tw) {
    tw.kind = TweenAnimation::Kind::Fade;
    tw.from = glm::vec4(1);
    tw.to = glm::vec4(0);
    tw.duration = 1;
    tw.autoPlay = false;
  });
  Add(obj, [](TweenAnimation& tw) {
    tw.kind = TweenAnimation::Kind::Fill;
    tw.from = glm::vec4(0);
    tw.to = glm::vec4(1);
    tw.duration = 1;
    tw.ease = Ease::Linear;
    tw.autoPlay = false;
  });
  GameObject* label = t.world.CreateObject("Text");
  auto* txt = label->AddComponent<Text>();
  Add(obj, [&](TweenAnimation& tw) {
    tw.kind = TweenAnimation::Kind::Color;
    tw.target = label;  // a tween may drive another object
    tw.from = glm::vec4(1, 1, 1, 1);
    tw.to = glm::vec4(0, 1, 0, 1);
    tw.duration = 1;
    tw.autoPlay = false;
  });
  // The colour tween counts here although it drives the label: tweens are found by the object that
  // holds them, not by their target.
  EXPECT_EQ(TweenAnimation::RestartAll(*obj), 3);
  t.Frames(30);
  // Only the fill is checked halfway, as it is the one set to Linear; the others are checked at
  // their ends, where the curve does not matter.
  EXPECT_NEAR(img->fillAmount, 0.5f, 1e-4);
  t.Frames(30);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_EQ(txt->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(TweenTest, FromCurrentAndPunchStartFromWhereTheTargetIs) {
  obj->transform()->SetLocalPosition({5, 0, 0});
  auto* move = Add(obj, [](TweenAnimation& tw) {
    tw.kind = TweenAnimation::Kind::LocalMove;
    tw.fromCurrent = true;
    tw.to = glm::vec4(10, 0, 0, 0);
    tw.duration = 1;
    tw.ease = Ease::Linear;
    tw.autoPlay = false;
  });
  move->Restart();
  t.Frames(30);
  // Halfway from the current 5 to 10. No from is set, since fromCurrent takes the start from the
  // target.
  EXPECT_NEAR(obj->transform()->localPosition.x, 7.5f, 1e-4);

  GameObject* price = t.world.CreateObject("Price");
  price->transform()->SetLocalScale(glm::vec3(2));
  auto* punch = Add(price, [](TweenAnimation& tw) {
    tw.kind = TweenAnimation::Kind::PunchScale;
    // For a punch this is not the resting value: the scale ends at its original 2, not at 0.5.
    tw.to = glm::vec4(0.5f);
    tw.duration = 0.5f;
    tw.autoPlay = false;
  });
  punch->Restart();
  t.Frames(5);
  EXPECT_NE(price->transform()->localScale.x, 2);
  punch->Restart();  // a bounce restarted mid-swing settles where it began, not where it was
  // More than the 30 frames a punch of 0.5 s needs, so the swing is over.
  t.Frames(40);
  EXPECT_FLOAT_EQ(price->transform()->localScale.x, 2);
}

TEST_F(TweenTest, CollectUnderFindsActiveDescendantsOnly) {
  AddScale("Root", 0, 1, 1);
  GameObject* a = t.world.CreateObject("A", obj->transform());
  a->AddComponent<TweenAnimation>();
  GameObject* hidden = t.world.CreateObject("Hidden", obj->transform());
  hidden->AddComponent<TweenAnimation>();
  hidden->SetActive(false);
  // The root's own tween counts too: Root and A make two, and the flag adds the one on the
  // inactive object.
  EXPECT_EQ(TweenAnimation::CollectUnder(*obj, false).size(), 2u);
  EXPECT_EQ(TweenAnimation::CollectUnder(*obj, true).size(), 3u);
}

}  // namespace
}  // namespace tv::test
