#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "GlFixture.h"
#include "ImageCompare.h"
#include "support/RenderScenes.h"

namespace tv::test {
namespace {

const std::filesystem::path kReferences = TV_RENDER_REFERENCE_DIR;

// Small differences come from rasteriser versions; a missing shadow or a moved car does not fit.
void ExpectMatchesReference(const FrameImage& img, const std::string& name) {
  auto ref = kReferences / (name + ".png");
  if (UpdatingReferences()) {
    ASSERT_TRUE(WritePng(ref.string(), img));
    GTEST_SKIP() << "wrote " << ref;
  }
  ImageDiff d = Compare(img, ref);
  ASSERT_TRUE(d.comparable) << "no reference of the same size at " << ref << " (TV_UPDATE_REFERENCES=1 writes it)";
  EXPECT_LT(d.meanAbs, 1.5) << name;
  EXPECT_LT(d.visibleShare, 0.01) << name;
  if (::testing::Test::HasFailure()) WritePng((std::filesystem::temp_directory_path() / (name + "_actual.png")).string(), img);
}

double Luminance(const FrameImage& img, int x, int y) {
  const uint8_t* p = &img.rgb[(size_t(y) * img.width + x) * 3];
  return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

TEST_P(GlFixture, CarSceneMatchesReferenceWithItsShadow) {
  BuildCarScene(t.world);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  t.Frames(1);
  FrameImage img = renderer->CaptureFrame();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  ExpectMatchesReference(img, "car_scene");

  // The same view with shadows off must differ where the shadow lies: the ground beside the car.
  renderer->quality().SetQualityLevel(QualitySettings::kLow);
  renderer->quality().SetResolutionScale(1);
  t.Frames(1);
  FrameImage unshadowed = renderer->CaptureFrame();
  long long darker = 0;
  for (int y = 0; y < img.height; y += 4)
    for (int x = 0; x < img.width; x += 4)
      if (Luminance(img, x, y) + 20 < Luminance(unshadowed, x, y)) ++darker;
  EXPECT_GT(darker, 500) << "the shadow should darken a visible patch of ground";
}

// Copies of one mesh are drawn together and renderers outside the view are skipped: the boxes,
// those cut by the frame's edges included, must all be there, shadows with them.
TEST_P(GlFixture, CrowdedSceneMatchesReference) {
  BuildCarScene(t.world);
  AddBoxes(t.world, 200);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  t.Frames(1);
  ExpectMatchesReference(renderer->CaptureFrame(), "crowded_scene");
}

// The shadow pass culls by the light's box, not by the view: a tower behind the camera still
// throws its shadow across the ground in front of it.
TEST_P(GlFixture, CasterOutsideTheViewStillCastsItsShadow) {
  BuildCarScene(t.world);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  t.Frames(1);
  FrameImage without = renderer->CaptureFrame();
  AddShape(t.world, "Tower", Mesh::Cylinder(0.6f, 20), Material::Make("Tower"), {8, 10, -9});
  t.Frames(1);
  FrameImage with = renderer->CaptureFrame();
  long long darker = 0, lighter = 0;
  for (int y = 0; y < with.height; y += 4)
    for (int x = 0; x < with.width; x += 4) {
      if (Luminance(with, x, y) + 20 < Luminance(without, x, y)) ++darker;
      if (Luminance(with, x, y) > Luminance(without, x, y) + 20) ++lighter;
    }
  EXPECT_GT(darker, 200) << "the tower's shadow should cross the ground in view";
  EXPECT_EQ(lighter, 0) << "the tower itself is behind the camera";
}

// Materials with a picture or a normal map draw with their own shader builds: both must compile
// and show (a checker on the ground; a tilted normal map changes its lighting).
TEST_P(GlFixture, TexturedAndNormalMappedMaterialsShow) {
  auto writePicture = [&](const char* name, auto pixel) {
    std::vector<unsigned char> px(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixel(x, y, &px[(y * 16 + x) * 3]);
    stbi_write_png((assetsDir.path / name).c_str(), 16, 16, 3, px.data(), 16 * 3);
  };
  writePicture("checker.png", [](int x, int y, unsigned char* p) {
    bool dark = (x / 8 + y / 8) % 2;
    p[0] = dark ? 40 : 255, p[1] = dark ? 40 : 255, p[2] = dark ? 40 : 255;
  });
  writePicture("tilted_normals.png", [](int, int, unsigned char* p) { p[0] = 220, p[1] = 128, p[2] = 180; });
  BuildCarScene(t.world);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  auto ground = t.world.Find("Ground")->GetComponent<MeshRenderer>()->sharedMaterial();
  t.Frames(1);
  FrameImage plain = renderer->CaptureFrame();

  auto changedShare = [&](const FrameImage& a, const FrameImage& b) {
    long long changed = 0, total = 0;
    for (int y = 0; y < a.height; y += 4)
      for (int x = 0; x < a.width; x += 4, ++total)
        if (std::abs(Luminance(a, x, y) - Luminance(b, x, y)) > 12) ++changed;
    return double(changed) / double(total);
  };
  ground->mainTexture = "checker.png";
  ground->textureScale = {8, 8};
  t.Frames(1);
  EXPECT_GT(changedShare(plain, renderer->CaptureFrame()), 0.1) << "the checker's dark squares should show on the ground";

  ground->mainTexture.clear();
  ground->normalMap = "tilted_normals.png";
  t.Frames(1);
  EXPECT_GT(changedShare(plain, renderer->CaptureFrame()), 0.1) << "tilted normals should change the ground's light";
  EXPECT_EQ(t.engine.log().Count("does not compile") + t.engine.log().Count("does not link"), 0u);
  EXPECT_EQ(t.engine.log().Count("missing or unreadable"), 0u);
}

// Antialiasing levels on a software rasteriser smooth edges with a pass over the finished scene:
// it must change pixels only at edges (flat ground and sky keep their colour exactly), and the
// multisampled path must still be reachable and smooth the same silhouettes.
TEST_P(GlFixture, EdgeSmoothingChangesOnlyEdgesAndMultisamplingStillWorks) {
  EXPECT_EQ(renderer->edgeSmoothing, renderer->softwareRasterizer());
  BuildCarScene(t.world);
  auto& q = renderer->quality();
  q.SetQualityLevel(QualitySettings::kHigh);
  q.SetAntiAliasing(0);
  t.Frames(1);
  FrameImage hard = renderer->CaptureFrame();

  struct Case {
    bool edgePass;
    const char* name;
  };
  for (Case c : {Case{true, "edge pass"}, Case{false, "multisampling"}}) {
    renderer->edgeSmoothing = c.edgePass;
    q.SetAntiAliasing(4);
    EXPECT_EQ(renderer->edgeSmoothingActive(), c.edgePass);
    t.Frames(1);
    FrameImage smooth = renderer->CaptureFrame();
    ASSERT_EQ(smooth.rgb.size(), hard.rgb.size());
    long long changed = 0, changedAwayFromEdges = 0;
    for (int y = 2; y < hard.height - 2; ++y)
      for (int x = 2; x < hard.width - 2; ++x) {
        if (std::abs(Luminance(smooth, x, y) - Luminance(hard, x, y)) < 8) continue;
        ++changed;
        // An edge of the unsmoothed picture lies within two pixels.
        double lo = 255, hi = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) lo = std::min(lo, Luminance(hard, x + dx, y + dy)), hi = std::max(hi, Luminance(hard, x + dx, y + dy));
        if (hi - lo < 8) ++changedAwayFromEdges;
      }
    EXPECT_GT(changed, 300) << c.name << ": the car's and the props' silhouettes should soften";
    EXPECT_LT(changed, hard.width * hard.height / 20) << c.name << ": only edges change";
    if (c.edgePass) {
      EXPECT_EQ(changedAwayFromEdges, 0) << c.name;
    }
  }
}

// Frames end in the window, by a copy of the frame target or, where a pass copies the scene anyway,
// drawn there directly; a capture draws the frame again into the frame target. Both must show the
// same picture at every kind of level. (The offscreen surface keeps its pixels after the swap; a
// real window's back buffer does not, so this runs offscreen only.)
TEST_P(GlFixture, TheWindowShowsWhatACaptureReads) {
  if (const char* d = std::getenv("DISPLAY"); d && *d) GTEST_SKIP() << "a window's pixels are not readable after the swap";
  BuildCarScene(t.world);
  AddBoxes(t.world, 40);
  struct Case {
    int level;
    const char* name;
  };
  for (Case c : {Case{0, "scaled up"}, Case{2, "drawn full size, copied"}, Case{QualitySettings::kHigh, "antialiased"}}) {
    renderer->quality().SetQualityLevel(c.level);
    t.Frames(1);
    FrameImage window{1280, 720, {}};
    std::vector<uint8_t> raw(size_t(window.width) * window.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, window.width, window.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (int y = 0; y < window.height; ++y)
      for (int x = 0; x < window.width; ++x) {
        const uint8_t* p = &raw[(size_t(window.height - 1 - y) * window.width + x) * 4];
        window.rgb.insert(window.rgb.end(), {p[0], p[1], p[2]});
      }
    FrameImage captured = renderer->CaptureFrame();
    ASSERT_EQ(captured.rgb.size(), window.rgb.size()) << c.name;
    size_t differing = 0;
    for (size_t i = 0; i < window.rgb.size(); ++i) differing += std::abs(int(window.rgb[i]) - int(captured.rgb[i])) > 2;
    EXPECT_EQ(differing, 0u) << c.name;
    EXPECT_GT(Luminance(window, 640, 600), 10) << c.name << ": the ground is drawn, not left black";
  }
}

// Builders make a mesh and a material per object (a box and a paint per car): copies with equal
// vertices and an equal look still draw in one call, and editing one copy parts it from the rest.
TEST_P(GlFixture, EqualMeshesAndLooksDrawTogetherUntilOneIsEdited) {
  BuildCarScene(t.world);
  renderer->quality().SetQualityLevel(QualitySettings::kHigh);
  // The whole shadow map drawn each frame: with the cache, moving casters are drawn once per piece
  // of the wrapped map they lie in, and the crates may straddle its seam.
  renderer->shadowCache = false;
  t.Frames(1);
  const auto before = renderer->lastFrameStats();
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int i = 0; i < 12; ++i) {
    meshes.push_back(Mesh::Box({0.5f, 0.5f, 0.5f}));
    AddShape(t.world, "Crate_" + std::to_string(i), meshes.back(), Material::Make("Crate", {0.6f, 0.45f, 0.3f, 1}),
             {1.4f + (i % 4) * 0.6f, 0.25f, -3.4f + (i / 4) * 0.6f});
  }
  t.Frames(1);
  FrameImage together = renderer->CaptureFrame();
  auto s = renderer->lastFrameStats();
  EXPECT_EQ(s.scene.renderers, before.scene.renderers + 12);
  EXPECT_EQ(s.scene.draws, before.scene.draws + 1) << "twelve crates, one call";
  EXPECT_EQ(s.shadow.draws, before.shadow.draws + 1);

  for (glm::vec3& p : meshes[0]->positions) p *= 3.0f;
  ++meshes[0]->revision;
  t.Frames(1);
  FrameImage edited = renderer->CaptureFrame();
  EXPECT_EQ(renderer->lastFrameStats().scene.draws, before.scene.draws + 2) << "the edited crate is a mesh of its own";
  long long changed = 0;
  for (int y = 0; y < edited.height; y += 2)
    for (int x = 0; x < edited.width; x += 2) changed += std::abs(Luminance(edited, x, y) - Luminance(together, x, y)) > 12;
  EXPECT_GT(changed, 500) << "the first crate grows on screen";
}

// The shadow pass skips the faces of closed meshes turned away from the light; a mesh with a
// hole or a face turned the wrong way must keep both sides.
TEST(ClosedSurface, OnlyWatertightConsistentlyWoundMeshesCount) {
  auto withoutFirstTriangle = [](std::shared_ptr<Mesh> m) {
    m->indices.erase(m->indices.begin(), m->indices.begin() + 3);
    return m;
  };
  auto withFirstTriangleFlipped = [](std::shared_ptr<Mesh> m) {
    std::swap(m->indices[0], m->indices[1]);
    return m;
  };
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    bool closed;
  };
  for (const Case& c : {Case{"box", Mesh::Box({1, 2, 3}), true}, Case{"cylinder", Mesh::Cylinder(), true},
                        Case{"wheel", Mesh::Wheel(), true}, Case{"plane", Mesh::Plane(), false},
                        Case{"box with a hole", withoutFirstTriangle(Mesh::Box()), false},
                        Case{"box with a flipped face", withFirstTriangleFlipped(Mesh::Box()), false},
                        Case{"no triangles", std::make_shared<Mesh>(), false}})
    EXPECT_EQ(IsClosedSurface(c.mesh->positions, c.mesh->indices), c.closed) << c.name;
}

TEST_P(GlFixture, SplashMatchesReferenceOnTheFirstFrame) {
  WriteSplashPicture(assetsDir.path);
  BuildSplashScene(t.world);
  t.Frames(1);  // the very first frame already shows the picture, bar and label
  FrameImage img = renderer->CaptureFrame();
  ExpectMatchesReference(img, "splash");
  std::set<uint32_t> colours;
  for (size_t i = 0; i < img.rgb.size(); i += 3 * 97) colours.insert(img.rgb[i] << 16 | img.rgb[i + 1] << 8 | img.rgb[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "not a blank frame";
}

TEST_P(GlFixture, QualityLevelsChangeShadowsMultisamplingAndScale) {
  BuildCarScene(t.world);
  for (int level : {0, QualitySettings::kLow, QualitySettings::kMedium, QualitySettings::kHigh}) {
    renderer->quality().SetQualityLevel(level);
    t.Frames(1);
    FrameImage img = renderer->CaptureFrame();
    EXPECT_EQ(img.width, 1280) << "the frame keeps the window size at every resolution scale";
  }
  const auto& q = renderer->quality();
  EXPECT_EQ(q.antiAliasing, 4);
  EXPECT_TRUE(q.shadows);
  renderer->quality().SetQualityLevel(QualitySettings::kLow);
  EXPECT_FALSE(renderer->quality().shadows);
  EXPECT_EQ(renderer->quality().antiAliasing, 0);
  EXPECT_LT(renderer->quality().resolutionScale, 1);
  EXPECT_EQ(t.engine.log().Count("does not compile") + t.engine.log().Count("does not link"), 0u)
      << "every level's shader builds (per-vertex light at the lowest) compile";
}

// The lowest levels light per vertex: flat faces keep their shade, only highlights go, so the
// unshadowed picture stays close to the per-pixel one.
TEST_P(GlFixture, PerVertexLightKeepsTheShadeOfFlatFaces) {
  BuildCarScene(t.world);
  auto& q = renderer->quality();
  q.SetQualityLevel(QualitySettings::kLow);
  q.SetResolutionScale(1);
  EXPECT_FALSE(q.pixelLighting);
  t.Frames(1);
  FrameImage vertexLit = renderer->CaptureFrame();
  q.pixelLighting = true;
  t.Frames(1);
  FrameImage pixelLit = renderer->CaptureFrame();
  long long total = 0, far = 0, changed = 0;
  for (int y = 0; y < pixelLit.height; y += 4)
    for (int x = 0; x < pixelLit.width; x += 4, ++total) {
      double d = std::abs(Luminance(vertexLit, x, y) - Luminance(pixelLit, x, y));
      far += d > 25;
      changed += d > 3;
    }
  EXPECT_LT(double(far) / double(total), 0.03) << "only the highlights may differ";
  EXPECT_GT(changed, 20) << "the glossy paint's highlight is a per-pixel look";
  EXPECT_GT(Luminance(vertexLit, 640, 650), 60) << "the ground is lit";
}

// A bold label is drawn visibly heavier than the same label plain, at the same place.
TEST_P(GlFixture, BoldTextInksMoreThanPlainText) {
  GameObject* canvasObj = t.world.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>();
  GameObject* label = t.world.CreateObject("Label", canvasObj->transform());
  label->AddComponent<RectTransform>()->SetAnchor({0.5f, 0.5f}, {0, 0}, {800, 80}, {0.5f, 0.5f});
  auto* text = label->AddComponent<Text>();
  text->text = "FINISHED 123";
  text->fontSize = 40;
  auto inked = [&] {
    t.Frames(1);
    FrameImage img = renderer->CaptureFrame();
    long long n = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = 200; x < 1080; ++x) n += Luminance(img, x, y) > 128;
    return n;
  };
  long long plain = inked();
  ASSERT_GT(plain, 500) << "the label is drawn";
  text->bold = true;
  long long bold = inked();
  EXPECT_GT(double(bold), 1.15 * double(plain));
  EXPECT_LT(double(bold), 2.0 * double(plain)) << "thicker strokes, not a second label beside the first";
}

TV_GL_FIXTURE_ON_BOTH_APIS();

}  // namespace
}  // namespace tv::test
