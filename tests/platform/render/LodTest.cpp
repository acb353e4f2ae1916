// Far copies draw a mesh with fewer faces, and a renderer's shadow stand-in casts in its place:
// the wrong mesh at a distance, or a stand-in that casts nothing, shows in the counts and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "ImageCompare.h"
#include "platform/core/GameObject.h"
#include "support/RenderScenes.h"

namespace tv::test {
namespace {

TV_GL_FIXTURE_ON_BOTH_APIS();

// A mesh stores three indices per triangle.
long long Triangles(const std::shared_ptr<Mesh>& m) { return (long long)(m->indices.size() / 3); }

TEST_P(GlFixture, FarCopiesDrawTheDetailLevelOfTheirDistance) {
  BuildCarScene(t.world);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  t.Frames(1);
  // Counts of the scene without the globe. Subtracting them later leaves the globe's own
  // triangles, whatever else the scene draws.
  const long long before = renderer->lastFrameStats().scene.triangles;
  const int renderersBefore = renderer->lastFrameStats().scene.renderers;
  MeshRenderer* globe = AddShape(t.world, "Globe", Mesh::Sphere(0.5f, 32), Material::Make("Globe"), {-2.6f, 1.6f, -1.2f});
  const auto full = globe->mesh, low = Mesh::Sphere(0.5f, 12), lower = Mesh::Sphere(0.5f, 6);
  // The level distances below are set relative to this one, so the cases hold wherever the scene
  // puts its camera.
  const float d = glm::distance(t.world.FindObjectOfType<Camera>()->transform()->position(), globe->transform()->position());

  using Levels = std::vector<MeshRenderer::DetailLevel>;
  // Among the levels that have a mesh with faces and a distance above zero, the one with the
  // greatest distance already passed is drawn; the order of the list does not matter. With levels
  // at d - 2 and d - 1 both are passed and d - 1 wins.
  struct Case {
    const char* name;
    Levels levels;
    std::shared_ptr<Mesh> drawn;
  };
  const Case cases[] = {
      {"no levels", {}, full},
      {"nearer than its distance", {{low, d + 1}}, full},
      {"beyond its distance", {{low, d - 1}}, low},
      {"beyond both: the farther wins", {{low, d - 2}, {lower, d - 1}}, lower},
      {"between the two, listed far first", {{lower, d + 1}, {low, d - 1}}, low},
      {"no distance set", {{low, 0}}, full},
      {"an empty mesh is skipped", {{low, d - 2}, {std::make_shared<Mesh>(), d - 1}}, low},
      {"no mesh is skipped", {{nullptr, d - 1}}, full},
  };
  for (const Case& c : cases) {
    globe->lods = c.levels;
    t.Frames(1);
    const auto& s = renderer->lastFrameStats().scene;
    // Checked first, because a globe culled from view would add no triangles and make the next
    // comparison meaningless.
    ASSERT_EQ(s.renderers, renderersBefore + 1) << c.name << ": the globe is in view";
    EXPECT_EQ(s.triangles - before, Triangles(c.drawn)) << c.name;
  }
}

TEST_P(GlFixture, AShadowStandInCastsTheShadowInPlaceOfTheMesh) {
  BuildCarScene(t.world);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  renderer->shadowCache = false;  // every caster drawn each frame: its triangles count in the pass
  Light* sun = t.world.FindObjectOfType<Light>();
  ASSERT_TRUE(sun);
  sun->transform()->SetLocalEulerAngles({35, 80, 0});  // the shadow falls on open ground beside it
  MeshRenderer* globe = AddShape(t.world, "Globe", Mesh::Sphere(0.6f, 32), Material::Make("Globe"), {-1.5f, 0.8f, -3.8f});
  t.Frames(1);
  FrameImage full = renderer->CaptureFrame();
  const auto fullStats = renderer->lastFrameStats();

  globe->shadowMesh = Mesh::Sphere(0.6f, 16);
  t.Frames(1);
  FrameImage standIn = renderer->CaptureFrame();
  // The other casters cancel out in the subtraction, leaving the difference between the two globe
  // meshes.
  EXPECT_EQ(fullStats.shadow.triangles - renderer->lastFrameStats().shadow.triangles,
            Triangles(globe->mesh) - Triangles(globe->shadowMesh));
  EXPECT_EQ(renderer->lastFrameStats().scene.triangles, fullStats.scene.triangles) << "the scene still draws the mesh";

  // The globe stays visible without its shadow, so pixels that differ from the first frame belong
  // to the shadow.
  globe->castShadows = false;
  t.Frames(1);
  FrameImage none = renderer->CaptureFrame();
  const long long shadow = VisiblyDiffering(full, none);
  EXPECT_GT(shadow, 300) << "the globe's shadow shows";
  EXPECT_GT(VisiblyDiffering(standIn, none), shadow * 8 / 10) << "the stand-in casts the shadow";
  EXPECT_LT(VisiblyDiffering(full, standIn), shadow / 5) << "of the globe's shape";
}

}  // namespace
}  // namespace tv::test
