// The shadow map keeps the depth of casters that stand still in a cached layer. Whatever changes,
// the frame must look as it does when every caster is drawn anew: a shadow left behind by a moved,
// hidden or edited caster, or a layer copied in at the wrong offset, shows as a difference.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "ImageCompare.h"
#include "platform/core/GameObject.h"
#include "support/RenderScenes.h"

namespace tv::test {
namespace {

// The car scene at High with the sun low from the side, so every post's shadow lies on open
// ground beside it, not hidden behind it.
struct ShadowCacheTest : GlFixture {
  Camera* cam = nullptr;
  Light* sun = nullptr;

  void SetUp() override {
    GlFixture::SetUp();
    if (HasFatalFailure()) return;
    BuildCarScene(t.world);
    cam = t.world.FindObjectOfType<Camera>();
    sun = t.world.FindObjectOfType<Light>();
    ASSERT_TRUE(cam && sun);
    sun->transform()->SetLocalEulerAngles({35, 80, 0});
    renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  }
  MeshRenderer* AddPost(const std::string& name, glm::vec3 at) {
    return AddShape(t.world, name, Mesh::Cylinder(0.35f, 4), Material::Make("Post"), at);
  }
  // The next frame drawn with every caster drawn anew; the cache is on again afterwards.
  FrameImage FullRedraw() {
    renderer->shadowCache = false;
    t.Frames(1);
    FrameImage full = renderer->CaptureFrame();
    renderer->shadowCache = true;
    return full;
  }
};

INSTANTIATE_TEST_SUITE_P(Api, ShadowCacheTest, ::testing::Bool(), ApiName);

TEST_P(ShadowCacheTest, CachedShadowsMatchAFullRedrawWhateverChanges) {
  std::vector<MeshRenderer*> posts;
  for (glm::vec3 p : {glm::vec3(-4, 2, 3), glm::vec3(0, 2, 6), glm::vec3(-3, 2, 10), glm::vec3(-6, 2, 8)})
    posts.push_back(AddPost("Post_" + std::to_string(posts.size()), p));
  t.Frames(2);
  const auto& steady = renderer->lastFrameStats();
  EXPECT_EQ(steady.shadowStaticDraws, 0) << "nothing moved: the cached layer is reused";
  EXPECT_GE(steady.shadowStatic.renderers, int(posts.size()));

  // What the change costs the cached layer: nothing, the patch a caster left, or all of it.
  enum class Layer { Reused, Patched, Redrawn };
  struct Case {
    const char* name;
    std::function<void()> change;
    Layer layer;
  };
  Transform* camera = cam->transform();
  const Case cases[] = {
      {"camera moved a little", [&] { camera->SetLocalPosition(camera->localPosition + glm::vec3(1.3f, 0, 0.7f)); }, Layer::Reused},
      {"post moved", [&] { posts[0]->transform()->SetLocalPosition({-2, 2, 1}); }, Layer::Patched},
      {"post's mesh edited",
       [&] {
         auto& mesh = posts[1]->mesh;
         for (glm::vec3& v : mesh->positions) v *= glm::vec3(4, 1, 4);
         ++mesh->revision;
       },
       Layer::Patched},
      {"post stopped casting", [&] { posts[2]->castShadows = false; }, Layer::Patched},
      {"post hidden", [&] { posts[3]->gameObject()->SetActive(false); }, Layer::Patched},
      {"sun turned", [&] { sun->transform()->SetLocalEulerAngles({55, 40, 0}); }, Layer::Redrawn},
      {"camera moved far", [&] { camera->SetLocalPosition(camera->localPosition + glm::vec3(-70, 0, 40)); }, Layer::Redrawn},
  };
  for (const Case& c : cases) {
    t.Frames(1);
    FrameImage before = renderer->CaptureFrame();
    c.change();
    t.Frames(1);
    const auto& stats = renderer->lastFrameStats();
    EXPECT_EQ(stats.shadowStaticDraws, c.layer == Layer::Redrawn ? 1 : 0) << c.name;
    EXPECT_EQ(stats.shadowStaticParts > 0, c.layer == Layer::Patched) << c.name;
    FrameImage cached = renderer->CaptureFrame();
    FrameImage full = FullRedraw();
    EXPECT_GT(VisiblyDiffering(before, full), 300) << c.name << ": the change shows";
    EXPECT_LT(VisiblyDiffering(cached, full), 40) << c.name << ": the cached layer went stale";
  }
}

// Driving along, the layer moves on a strip at a time and wraps around: it is never drawn whole
// again, and every frame on the way looks as a full redraw does (a strip drawn at the wrong place
// or a piece copied from the wrong corner of the layer shows as a shadow gone or doubled), both
// with the layer copied into the shadow map and read beside it.
TEST_P(ShadowCacheTest, ShadowLayerFollowsADrivingCameraInStripsThatLookLikeAFullRedraw) {
  // A road with a row of posts along it, so there are shadows to lose wherever the camera is.
  AddShape(t.world, "Road", Mesh::Plane(40, 240), Material::Make("Road", {0.45f, 0.5f, 0.42f, 1}), {0, -0.01f, 120})->castShadows = false;
  for (int i = 0; i < 24; ++i) AddPost("Post_" + std::to_string(i), glm::vec3(-4 + (i % 2) * 8, 2, 6 + 5 * i));
  Transform* camera = cam->transform();
  const glm::vec3 start = camera->localPosition;
  for (bool copy : {true, false}) {
    if (copy && !renderer->canCopyImages()) continue;
    SCOPED_TRACE(copy ? "layer copied into the map" : "layer read beside the map");
    renderer->shadowLayerCopy = copy;
    camera->SetLocalPosition(start);
    t.Frames(2);
    int parts = 0, redraws = 0;
    long long worst = 0;
    for (int step = 0; step < 40; ++step) {
      camera->SetLocalPosition(camera->localPosition + glm::vec3(0.2f, 0, 2.5f));
      t.Frames(1);
      parts += renderer->lastFrameStats().shadowStaticParts;
      redraws += renderer->lastFrameStats().shadowStaticDraws;
      if (step % 4 != 3) continue;
      FrameImage cached = renderer->CaptureFrame();
      worst = std::max(worst, VisiblyDiffering(cached, FullRedraw()));
    }
    EXPECT_EQ(redraws, 0) << "100 m of driving moves the layer on; it is never drawn whole";
    EXPECT_GE(parts, 3) << "the layer moved on in strips";
    EXPECT_LT(worst, 40) << "a frame on the way differs from a full redraw";
  }
}

// A caster that moves every frame is drawn over the layer's depth where it stands: the next frame
// must find the layer's depth back where it stood, or its shadow trails behind it. Checked while
// the camera drives too, so the map's window moves under it.
TEST_P(ShadowCacheTest, AMovingCasterLeavesNoShadowBehind) {
  MeshRenderer* box = AddShape(t.world, "Box", Mesh::Box({1.2f, 1.5f, 2.4f}), Material::Make("Box"), {-3, 0.75f, 4});
  Transform* camera = cam->transform();
  for (bool driving : {false, true}) {
    SCOPED_TRACE(driving ? "camera driving" : "camera still");
    box->transform()->SetLocalPosition({-3, 0.75f, 4});
    t.Frames(2);
    for (int step = 0; step < 12; ++step) {
      box->transform()->SetLocalPosition(box->transform()->localPosition + glm::vec3(0.45f, 0, 0.3f));
      if (driving) camera->SetLocalPosition(camera->localPosition + glm::vec3(0.1f, 0, 0.4f));
      t.Frames(1);
    }
    FrameImage cached = renderer->CaptureFrame();
    EXPECT_GT(renderer->lastFrameStats().shadow.renderers, renderer->lastFrameStats().shadowStatic.renderers)
        << "the box is drawn as a moving caster";
    EXPECT_LT(VisiblyDiffering(cached, FullRedraw()), 40) << "a shadow stayed where the box was";
  }
}

}  // namespace
}  // namespace tv::test
