#pragma once
// The window back end: SDL's video, the GL renderer, SDL's input and the desktop's browser.
// It lives in a module of its own (libtorqueville-window.so), loaded only when a window or an
// offscreen GL surface is wanted: a headless run never maps SDL, the GL loader or the dozens of
// display libraries they bring, which would be most of its start-up time. Phones link it in.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

class Engine;
class EngineSystem;
class Input;
class Renderer;

struct WindowDef {
  std::string title = "Torqueville";
  int width = 1280, height = 720;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;      // offscreen runs (screenshots, benchmarks)
  bool fullScreen = false;
  bool gles = false;        // an OpenGL ES 3.0 context (the phones' API) instead of 3.3 core
};

class WindowBackend {
 public:
  // Quits SDL: destroy it after the renderer and the input it made.
  virtual ~WindowBackend() = default;
  // The window and its GL context; null with `error` set when either fails.
  virtual std::unique_ptr<Renderer> OpenRenderer(Engine& engine, const WindowDef& def, std::string& error) = 0;
  // SDL's events into `input` (add it to the engine before Input); `onFocusChanged` hears the
  // window lose (false) and get (true) the keyboard focus.
  virtual std::unique_ptr<EngineSystem> OpenInput(Engine& engine, Input& input,
                                                  std::function<void(bool focused)> onFocusChanged) = 0;
  // Opens an address in the desktop's browser.
  virtual bool OpenUrl(std::string_view url) = 0;
};

// Starts SDL's video (its offscreen driver when `offscreen`) in the window module; null with
// `error` set when the module or the video does not start.
std::unique_ptr<WindowBackend> OpenWindowBackend(bool offscreen, std::string& error);

// The module's entry point, by this name.
using OpenWindowBackendFn = WindowBackend* (*)(bool offscreen, std::string* error);
inline constexpr const char* kOpenWindowBackendSymbol = "TorquevilleOpenWindowBackend";

}  // namespace tv
