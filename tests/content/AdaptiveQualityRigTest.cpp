// The driving scenes' quality read-outs are a developer's: hidden in normal play, shown on the
// switch, while the controller measures and logs the same either way.
#include <gtest/gtest.h>

#include "content/SceneBuilders.h"
#include "game/services/QualityReadouts.h"
#include "platform/core/World.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(AdaptiveQualityRig, ReadoutsShowOnlyOnTheDeveloperSwitch) {
  for (bool show : {false, true}) {
    SCOPED_TRACE(show ? "switch on" : "switch off");
    TestEngine t;
    NullRenderer renderer;
    t.engine.Provide<Renderer>(&renderer);
    QualityReadoutSwitch readouts{show};
    t.engine.Provide<QualityReadoutSwitch>(&readouts);
    content::BuildAdaptiveQuality(t.world);
    t.Seconds(4.5);  // past the 3 s delay and the first measuring window
    GameObject* debugger = t.world.Find("QualityCanvas/Debugger");
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(debugger->activeInHierarchy(), show);
    EXPECT_TRUE(t.engine.log().Contains("Current FPS = ")) << "the controller logs in normal play too";
    if (show) {
      Text* level = t.world.Find("QualityCanvas/Debugger/QualityDetector")->GetComponent<Text>();
      EXPECT_EQ(level->text, "Quality Level: " + std::to_string(renderer.quality().level()));
    }
  }
}

}  // namespace
}  // namespace tv::test
