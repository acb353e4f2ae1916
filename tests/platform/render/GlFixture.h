#pragma once
// An offscreen GL renderer at 1280x720 on a test engine: under Xvfb (DISPLAY set) a hidden X
// window, otherwise SDL's offscreen driver. Both give the same pixels on Mesa's llvmpipe.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/io/AssetFolder.h"
#include "platform/render/GlRenderer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {

struct GlFixture : ::testing::Test {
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
    std::string error;
    renderer = GlRenderer::Open(t.engine, def, error);
    ASSERT_TRUE(renderer) << error;
    t.engine.AddSystem(renderer.get());
  }
  void TearDown() override {
    if (renderer) t.engine.RemoveSystem(renderer.get());
    renderer.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

}  // namespace tv::test
