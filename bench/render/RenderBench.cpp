// Frame times of the software-GL renderer at 1280x720, offscreen (no vsync):
//   BENCH render_splash_ms       the splash-like screen: full-screen picture, bar, label
//   BENCH render_test_scene_ms   the car scene plus 200 boxes, shadows on, quality High
//   BENCH render_test_scene_gles_ms   the same scene through the OpenGL ES 3.0 path
//   RATIO render_gles_vs_gl      the two, measured in this run in the order GL, ES, ES, GL
// Each scene is warmed up, then timed over a fixed number of frames (glFinish each frame so
// the GPU work is counted, as a swap would wait for it).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/io/AssetFolder.h"
#include "platform/render/GlRenderer.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

double TimeFrames(tv::test::TestEngine& t, int frames) {
  for (int i = 0; i < 10; ++i) t.engine.StepFrame(1);
  glFinish();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    t.engine.StepFrame(1);
    glFinish();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

double Run(bool splash, int frames, bool gles = false) {
  tv::test::TestEngine t;
  tv::test::TempDir dir;
  tv::AssetFolder assets{dir.path};
  t.engine.Provide<tv::AssetFolder>(&assets);
  tv::WindowDef def;
  def.hidden = true;
  def.vsync = false;
  def.gles = gles;
  std::string error;
  auto r = tv::GlRenderer::Open(t.engine, def, error);
  if (!r) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    std::exit(1);
  }
  t.engine.AddSystem(r.get());
  if (splash) {
    tv::test::WriteSplashPicture(dir.path);
    tv::test::BuildSplashScene(t.world);
  } else {
    tv::test::BuildCarScene(t.world);
    tv::test::AddBoxes(t.world, 200);
    r->quality().SetQualityLevel(tv::QualitySettings::kHigh);
  }
  double ms = TimeFrames(t, frames);
  t.engine.RemoveSystem(r.get());
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_render: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("BENCH render_splash_ms %.3f ms\n", Run(true, frames));
  // In the order desktop, ES, ES, desktop, each figure the mean of its two: neither path gains
  // from going second on a machine whose speed drifts.
  double gl = Run(false, frames), gles = Run(false, frames, true);
  gles = (gles + Run(false, frames, true)) / 2;
  gl = (gl + Run(false, frames)) / 2;
  std::printf("BENCH render_test_scene_ms %.3f ms\n", gl);
  std::printf("BENCH render_test_scene_gles_ms %.3f ms\n", gles);
  std::printf("RATIO render_gles_vs_gl %.3f\n", gles / gl);
  SDL_Quit();
  return 0;
}
