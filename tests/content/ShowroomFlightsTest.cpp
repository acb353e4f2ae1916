// The menu's idle camera flights in the game's own showroom file: a flight that rises above the
// ring of light panels looks down through it and fills the menu's view with a white panel.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneFile.h"
#include "platform/tween/CameraPath.h"
#include "support/GameFiles.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(ShowroomFlights, EveryFlightStaysBelowTheLightPanels) {
  TestEngine t;
  GameFiles game;
  SceneLoad s = LoadSceneFile(t.world, "scenes/garage_showroom.json", nullptr, game.options);
  ASSERT_TRUE(s) << s.error;
  float lowestPanel = 1e9f;
  for (int i = 0;; ++i) {
    GameObject* panel = s.scene.Find("ShowroomStage/LightPanel_" + std::to_string(i));
    if (!panel) break;
    auto* shape = panel->GetComponent<MeshRenderer>();
    ASSERT_NE(shape, nullptr);
    lowestPanel = std::min(lowestPanel, panel->transform()->position().y - shape->size.y / 2);
  }
  ASSERT_LT(lowestPanel, 1e9f) << "no light panels in the showroom";
  GameObject* flights = s.scene.Find("CameraFlights");
  ASSERT_NE(flights, nullptr);
  ASSERT_GE(flights->transform()->children().size(), 2u);
  for (Transform* f : flights->transform()->children()) {
    auto* path = f->gameObject()->GetComponent<CameraPath>();
    ASSERT_NE(path, nullptr) << f->gameObject()->name();
    float highest = -1e9f;
    for (int k = 0; k <= 400; ++k) highest = std::max(highest, path->Evaluate(k / 400.0f).position.y);
    EXPECT_LT(highest, lowestPanel - 0.2f) << f->gameObject()->name() << " rises into the light panels";
  }
}

}  // namespace
}  // namespace tv::test
