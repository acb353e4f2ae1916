// Mesh renderers written in scene files: a named shape with its sizes becomes a mesh of those
// sizes and a material of the given colour; a bad shape draws nothing and says so.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneFile.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Returns the size of the box around all vertices along each axis. The bounds start inverted, at
// 1e9 and -1e9, so the first vertex replaces both. A mesh without vertices therefore gives -2e9 on
// each axis, which fails the size checks instead of passing as a flat shape.
glm::vec3 Extent(const Mesh& m) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return hi - lo;
}

TEST(MeshRendererFile, ShapesTakeTheirSizesAndColour) {
  // What the three numbers of "size" mean depends on the shape. A box takes full lengths, but a
  // cylinder takes a radius and a height, so 1.5 and 0.2 span 3 by 0.2 by 3, and a sphere of
  // radius 0.5 spans 1 each way.
  struct Case {
    const char* shape;
    const char* size;
    glm::vec3 extent;
  } cases[] = {{"box", "[2, 3, 4]", {2, 3, 4}},
               {"plane", "[6, 0, 8]", {6, 0, 8}},
               {"cylinder", "[1.5, 0.2, 0]", {3, 0.2f, 3}},
               {"sphere", "[0.5, 0, 0]", {1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    TestEngine t;
    ComponentTypes types;
    types.Add<MeshRenderer>();
    SceneLoadOptions options;
    options.types = &types;
    std::string text = std::string(R"({"version": 1, "objects": [{"name": "Shape", "components": [
        {"class": "MeshRenderer", "shape": ")") + c.shape + R"(", "size": )" + c.size +
                       R"(, "segments": 32, "color": [0.2, 0.4, 0.6, 1], "emission": [0.1, 0, 0]}]}]})";
    SceneLoad s = LoadSceneText(t.world, text, "shape.json", nullptr, options);
    ASSERT_TRUE(s) << s.error;
    auto& r = s.scene.Require<MeshRenderer>("Shape");
    ASSERT_TRUE(r.mesh);
    glm::vec3 e = Extent(*r.mesh);
    EXPECT_NEAR(e.x, c.extent.x, 0.01f);
    EXPECT_NEAR(e.y, c.extent.y, 0.01f);
    EXPECT_NEAR(e.z, c.extent.z, 0.01f);
    ASSERT_TRUE(r.sharedMaterial());
    EXPECT_EQ(r.sharedMaterial()->color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(r.sharedMaterial()->emission, glm::vec3(0.1f, 0, 0));
  }
}

TEST(MeshRendererFile, AnUnknownShapeDrawsNothingAndWarns) {
  TestEngine t;
  ComponentTypes types;
  types.Add<MeshRenderer>();
  SceneLoadOptions options;
  options.types = &types;
  SceneLoad s = LoadSceneText(t.world, R"({"version": 1, "objects": [{"name": "Blob",
      "components": [{"class": "MeshRenderer", "shape": "torus"}]}]})", "blob.json", nullptr, options);
  // A bad shape is a warning and not a load error: the object and its renderer exist, only without
  // a mesh.
  ASSERT_TRUE(s) << s.error;
  EXPECT_FALSE(s.scene.Require<MeshRenderer>("Blob").mesh);
  EXPECT_TRUE(t.engine.log().Contains("unknown shape 'torus'"));
}

TEST(MeshRendererFile, AMeshHandedOverBeforeCreationIsKept) {
  TestEngine t;
  auto mesh = Mesh::Box(glm::vec3(1));
  auto paint = Material::Make("Paint", {1, 0, 0, 1});
  // Declared outside the block because the checks run after the batch has ended.
  MeshRenderer* r = nullptr;
  {
    World::Batch batch(t.world);  // creation waits until the batch ends, as in a load
    r = t.world.CreateObject("Car")->AddComponent<MeshRenderer>();
    // A shape is named as well, so a creation that built the plane regardless would replace the
    // box and fail below.
    r->shape = "plane";
    r->mesh = mesh;
    r->SetSharedMaterial(paint);
  }
  // Compares pointers: the renderer must hold this very mesh, not an equal one.
  EXPECT_EQ(r->mesh, mesh);
  EXPECT_EQ(r->sharedMaterial(), paint);
}

}  // namespace
}  // namespace tv::test
