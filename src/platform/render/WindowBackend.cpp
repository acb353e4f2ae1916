#include "platform/render/WindowBackend.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#ifdef TORQUEVILLE_WINDOW_LINKED
extern "C" tv::WindowBackend* TorquevilleOpenWindowBackend(bool offscreen, std::string* error);
#endif

namespace tv {

namespace {

#ifndef TORQUEVILLE_WINDOW_LINKED
constexpr const char* kModuleName = "libtorqueville-window.so";

// Next to the executable first (a game folder moved as a whole), then where the build put it
// (test programs in other folders).
OpenWindowBackendFn LoadModule(std::string& error) {
  std::vector<std::filesystem::path> candidates;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(self.parent_path() / kModuleName);
#ifdef TORQUEVILLE_WINDOW_MODULE
  candidates.emplace_back(TORQUEVILLE_WINDOW_MODULE);
#endif
  std::string tried;
  for (const auto& path : candidates) {
    if (!std::filesystem::exists(path, ec)) continue;
    // Kept loaded for the rest of the run: its classes' code must outlive every object it made.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      tried += std::string(tried.empty() ? "" : "; ") + (why ? why : path.string());
      continue;
    }
    if (auto open = reinterpret_cast<OpenWindowBackendFn>(dlsym(module, kOpenWindowBackendSymbol))) return open;
    tried += std::string(tried.empty() ? "" : "; ") + path.string() + " has no " + kOpenWindowBackendSymbol;
  }
  error = tried.empty() ? std::string("no ") + kModuleName + " next to the game" : tried;
  return nullptr;
}
#endif

}  // namespace

std::unique_ptr<WindowBackend> OpenWindowBackend(bool offscreen, std::string& error) {
#ifdef TORQUEVILLE_WINDOW_LINKED
  OpenWindowBackendFn open = &TorquevilleOpenWindowBackend;
#else
  static OpenWindowBackendFn open = nullptr;
  static std::string loadError;
  static bool tried = false;
  if (!tried) {
    tried = true;
    open = LoadModule(loadError);
  }
  if (!open) {
    error = loadError;
    return nullptr;
  }
#endif
  return std::unique_ptr<WindowBackend>(open(offscreen, &error));
}

}  // namespace tv
