// The driving screens' cards at the top centre (the city's offer card and speed-camera failure
// card, the parking mission plate) keep clear of a phone's notch: on a screen with insets they sit
// that far in from the edges, as the top bar does, in the game's own scene files.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/SafeAreaFit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiLayout.h"
#include "support/GameFiles.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Where the object lands on a 2400 x 1080 screen with these insets (pixels, y down).
UiRect Placed(const std::string& file, const std::string& path, SafeInsets insets) {
  TestEngine t;
  GameFiles game;
  FixedScreen screen;
  screen.size = {2400, 1080};
  screen.insets = insets;
  t.engine.Provide<Screen>(&screen);
  SceneLoad s = LoadSceneFile(t.world, file, nullptr, game.options);
  EXPECT_TRUE(s) << s.error;
  GameObject* card = s ? s.scene.Find(path) : nullptr;
  EXPECT_NE(card, nullptr) << path;
  if (!card) return {};
  for (Transform* up = card->transform(); up; up = up->parent()) up->gameObject()->SetActive(true);
  glm::vec2 px(screen.size);
  LayoutUi(t.world, px);  // gives the canvas its scale for this screen
  // What each group's SafeAreaFit does once a frame, without running the rest of the scene.
  for (SafeAreaFit* fit : t.world.FindObjectsOfType<SafeAreaFit>()) FitToSafeArea(*fit->gameObject());
  for (auto& e : LayoutUi(t.world, px))
    if (e.object == card) return e.rect;
  ADD_FAILURE() << path << " is not laid out";
  return {};
}

TEST(DrivingCardsSafeArea, TopCentreCardsMoveInWithTheInsets) {
  struct Case {
    const char* file;
    const char* path;
  } cases[] = {
      {"scenes/city.json", "CityCanvas/OfferCards/newLevelsPanel_0"},
      {"scenes/city.json", "CityCanvas/SpeedCamCard/SpeedCamFailedAnim"},
      {"ui/parking.json", "ParkingCanvas/MissionPlateSlot/MissionPlate"},
  };
  const SafeInsets notch{200, 90, 40, 60};  // uneven, so a card left centred on the screen shows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    UiRect plain = Placed(c.file, c.path, {});
    UiRect fitted = Placed(c.file, c.path, notch);
    ASSERT_GT(plain.w, 0);
    EXPECT_NEAR(fitted.y, plain.y + notch.top, 0.5f) << "down from the notch by its depth";
    EXPECT_NEAR(fitted.center().x, (notch.left + 2400 - notch.right) / 2, 0.5f) << "centred on the safe area";
    EXPECT_NEAR(fitted.w, plain.w, 0.5f) << "the same card, moved, not squeezed";
  }
}

}  // namespace
}  // namespace tv::test
