// The shadow map keeps the depth of casters that stand still in a cached layer. Whatever changes,
// the frame must look as it does when every caster is drawn anew: a shadow left behind by a moved,
// hidden or edited caster, or a layer copied in at the wrong offset, shows as a difference.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "support/RenderScenes.h"

namespace tv::test {
namespace {

TV_GL_FIXTURE_ON_BOTH_APIS();

// Pixels with a channel off by more than a visible step.
long long Differing(const FrameImage& a, const FrameImage& b) {
  long long n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
    n += worst > 24;
  }
  return n;
}

TEST_P(GlFixture, CachedShadowsMatchAFullRedrawWhateverChanges) {
  BuildCarScene(t.world);
  std::vector<MeshRenderer*> posts;
  for (glm::vec3 p : {glm::vec3(-4, 2, 3), glm::vec3(0, 2, 6), glm::vec3(-3, 2, 10), glm::vec3(-6, 2, 8)})
    posts.push_back(AddShape(t.world, "Post_" + std::to_string(posts.size()), Mesh::Cylinder(0.35f, 4), Material::Make("Post"), p));
  Camera* cam = t.world.FindObjectOfType<Camera>();
  Light* sun = t.world.FindObjectOfType<Light>();
  ASSERT_TRUE(cam && sun);
  // Low from the side, so every post's shadow lies on open ground beside it, not hidden behind it.
  sun->transform()->SetLocalEulerAngles({35, 80, 0});
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  t.Frames(2);
  const auto& steady = renderer->lastFrameStats();
  EXPECT_EQ(steady.shadowStaticDraws, 0) << "nothing moved: the cached layer is reused";
  EXPECT_GE(steady.shadowStatic.renderers, int(posts.size()));

  struct Case {
    const char* name;
    std::function<void()> change;
    bool reusesLayer;  // the change leaves the cached layer valid
  };
  Transform* camera = cam->transform();
  const Case cases[] = {
      {"camera moved a little", [&] { camera->SetLocalPosition(camera->localPosition + glm::vec3(1.3f, 0, 0.7f)); }, true},
      {"post moved", [&] { posts[0]->transform()->SetLocalPosition({-2, 2, 1}); }, false},
      {"post's mesh edited",
       [&] {
         auto& mesh = posts[1]->mesh;
         for (glm::vec3& v : mesh->positions) v *= glm::vec3(4, 1, 4);
         ++mesh->revision;
       },
       false},
      {"post stopped casting", [&] { posts[2]->castShadows = false; }, false},
      {"post hidden", [&] { posts[3]->gameObject()->SetActive(false); }, false},
      {"sun turned", [&] { sun->transform()->SetLocalEulerAngles({55, 40, 0}); }, false},
      {"camera moved far", [&] { camera->SetLocalPosition(camera->localPosition + glm::vec3(-70, 0, 40)); }, false},
  };
  for (const Case& c : cases) {
    t.Frames(1);
    FrameImage before = renderer->CaptureFrame();
    c.change();
    t.Frames(1);
    EXPECT_EQ(renderer->lastFrameStats().shadowStaticDraws == 0, c.reusesLayer) << c.name;
    FrameImage cached = renderer->CaptureFrame();
    renderer->shadowCache = false;
    t.Frames(1);
    FrameImage full = renderer->CaptureFrame();
    renderer->shadowCache = true;
    EXPECT_GT(Differing(before, full), 300) << c.name << ": the change shows";
    EXPECT_LT(Differing(cached, full), 40) << c.name << ": the cached layer went stale";
  }
}

}  // namespace
}  // namespace tv::test
