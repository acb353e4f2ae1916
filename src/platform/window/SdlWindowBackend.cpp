// The window module's entry point: SDL's video, then the GL renderer and SDL's input on demand.
#include <SDL.h>

#include "platform/input/SdlInput.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/WindowBackend.h"

namespace tv {

namespace {

class SdlWindowBackend final : public WindowBackend {
 public:
  ~SdlWindowBackend() override { SDL_Quit(); }

  std::unique_ptr<Renderer> OpenRenderer(Engine& engine, const WindowDef& def, std::string& error) override {
    return GlRenderer::Open(engine, def, error);
  }

  std::unique_ptr<EngineSystem> OpenInput(Engine& engine, Input& input, std::function<void(bool)> onFocusChanged) override {
    auto sdl = std::make_unique<SdlInput>(engine, input);
    sdl->onFocusChanged = std::move(onFocusChanged);
    return sdl;
  }

  bool OpenUrl(std::string_view url) override { return SDL_OpenURL(std::string(url).c_str()) == 0; }
};

}  // namespace

}  // namespace tv

extern "C" __attribute__((visibility("default"))) tv::WindowBackend* TorquevilleOpenWindowBackend(bool offscreen,
                                                                                                  std::string* error) {
  // With no display SDL would probe X11 and Wayland first: name the offscreen driver ourselves.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  return new tv::SdlWindowBackend();
}
