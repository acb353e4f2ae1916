#pragma once
// An offscreen GL renderer at 1280x720 on a test engine: under Xvfb (DISPLAY set) a hidden X
// window, otherwise SDL's offscreen driver. Both give the same pixels on Mesa's llvmpipe.
// Every test runs twice, on OpenGL 3.3 core and on OpenGL ES 3.0, against the same references.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/io/AssetFolder.h"
#include "platform/render/GlRenderer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {

struct GlFixture : ::testing::TestWithParam<bool> {
  TestEngine t;
  TempDir assetsDir;
  AssetFolder assets{assetsDir.path};
  std::unique_ptr<GlRenderer> renderer;

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    t.engine.Provide<AssetFolder>(&assets);
    WindowDef def;
    def.hidden = true;
    def.vsync = false;
    def.gles = GetParam();
    std::string error;
    renderer = GlRenderer::Open(t.engine, def, error);
    ASSERT_TRUE(renderer) << error;
    ASSERT_EQ(renderer->gles(), GetParam());
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // ES contexts name themselves "OpenGL ES 3.x ...": proof the path asked for is the one drawing.
    ASSERT_EQ(version.rfind("OpenGL ES", 0) == 0, GetParam()) << version;
    t.engine.AddSystem(renderer.get());
  }
  void TearDown() override {
    if (renderer) t.engine.RemoveSystem(renderer.get());
    renderer.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

inline std::string ApiName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "gles" : "gl"; }

// Put once in each test file that uses the fixture.
#define TV_GL_FIXTURE_ON_BOTH_APIS() \
  INSTANTIATE_TEST_SUITE_P(Api, GlFixture, ::testing::Bool(), ::tv::test::ApiName)

}  // namespace tv::test
