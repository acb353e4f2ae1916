#pragma once
// Feeds Input from SDL: keyboard, mouse, touch, typed text, game controllers and the
// accelerometer (SDL's sensor API, when the device has one); window close
// asks the engine to quit. Add it to the engine before Input so a frame's events apply in that
// same frame. Needs SDL's video subsystem (the window) to be initialised.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include "platform/core/Engine.h"

namespace tv {

class Input;

class SdlInput final : public EngineSystem {
 public:
  SdlInput(Engine& engine, Input& input);
  ~SdlInput() override;

  void BeginFrame() override;
  // Called when the window loses (false) or gets (true) the keyboard focus.
  std::function<void(bool focused)> onFocusChanged;
  // SDL's key name in our naming ("Left Shift" -> "LeftShift", "Keypad Enter" -> "KeypadEnter").
  static std::string KeyName(SDL_Keycode key);

 private:
  void Handle(const SDL_Event& e);
  glm::vec2 ToDrawable(SDL_Window* w, float x, float y) const;

  Engine& engine_;
  Input& input_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  SDL_Sensor* accelerometer_ = nullptr;
  bool sensorInit_ = false;
};

}  // namespace tv
