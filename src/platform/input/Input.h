#pragma once
// Input state the game reads: keys by name, named axes, the pointer and the back key.
// Sources (keyboard and gamepad through SDL, on-screen buttons, the script driver) feed events;
// the engine applies them at the start of each frame, so "pressed this frame" is exact.
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace tv {

// A pointer event in window pixels (origin top-left). Mouse: id 0; touches: 1 + finger index.
struct PointerEvent {
  enum class Kind { Down, Up, Move, Wheel };
  Kind kind = Kind::Move;
  int id = 0;
  glm::vec2 position{0, 0};
  float wheel = 0;  // Wheel: notches, positive away from the player
};

// A gamepad control feeding an axis: value = control * scale, ignored inside the dead zone.
struct GamepadBinding {
  std::string control;  // "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight", or a button "A", "B", "X", "Y", ...
  float scale = 1;
  float deadZone = 0.15f;
};

struct AxisBinding {
  std::vector<std::string> positiveKeys;  // e.g. "Right", "D"
  std::vector<std::string> negativeKeys;  // e.g. "Left", "A"
};

class Input final : public EngineSystem {
 public:
  Input();

  // Events: applied at the start of the next frame.
  void QueueKey(std::string_view key, bool down);
  void QueuePress(std::string_view key);  // down next frame, up the frame after
  // Held until changed; NAN releases the axis back to its bound keys and sources.
  void SetAxisOverride(std::string_view axis, float value);
  // Other sources (on-screen pedals, gamepad) report their own contribution per axis.
  void SetAxisSource(std::string_view source, std::string_view axis, float value);

  bool GetKey(std::string_view key) const { return held_.count(key) > 0; }
  bool GetKeyDown(std::string_view key) const { return downThisFrame_.count(key) > 0; }
  bool GetKeyUp(std::string_view key) const { return upThisFrame_.count(key) > 0; }
  // Pointer and typed text, applied at the start of the next frame like keys.
  void QueuePointer(PointerEvent e);
  void QueueText(std::string_view utf8);
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }  // this frame's
  const std::string& textThisFrame() const { return text_; }

  // Gamepad state as the device reports it (-1..1 sticks, 0..1 triggers and buttons).
  void SetGamepadControl(std::string_view control, float value);
  float GamepadControl(std::string_view control) const;
  void BindGamepad(std::string axis, std::vector<GamepadBinding> controls) { gamepadBindings_[std::move(axis)] = std::move(controls); }

  // Keys, gamepad, then the sources, then an override: clamped to -1..1.
  float GetAxis(std::string_view axis) const;
  bool BackPressed() const { return GetKeyDown("Escape"); }

  void Bind(std::string axis, AxisBinding binding) { bindings_[std::move(axis)] = std::move(binding); }
  const std::map<std::string, AxisBinding, std::less<>>& bindings() const { return bindings_; }

  // The accelerometer (m/s² on the device's axes) as the sensor or a script reports it; none on
  // machines without one. Held until the next reading.
  void SetAccelerometer(glm::vec3 reading) { accelerometer_ = reading; }
  const std::optional<glm::vec3>& accelerometer() const { return accelerometer_; }

  // Pointer in window pixels (origin top-left).
  glm::vec2 pointerPosition{0, 0};
  bool pointerDown = false;
  // Whether the last press came from a finger on the screen rather than the mouse, so hints can
  // name the gesture the player uses. Phones start out as touch.
  bool touchInput() const { return touchInput_; }
  // The fingers on the screen now, by pointer id (1 and up), in window pixels.
  const std::map<int, glm::vec2>& touches() const { return touches_; }

  void BeginFrame() override;

 private:
  struct KeyEvent {
    std::string key;
    bool down;
  };
  std::vector<KeyEvent> queue_;
  std::vector<PointerEvent> pointerQueue_, pointerEvents_;
  std::string textQueue_, text_;
  std::map<std::string, float, std::less<>> gamepad_;
  std::map<std::string, std::vector<GamepadBinding>, std::less<>> gamepadBindings_;
  std::vector<std::string> releaseNext_;
  std::set<std::string, std::less<>> held_, downThisFrame_, upThisFrame_;
  std::map<std::string, AxisBinding, std::less<>> bindings_;
  std::map<std::string, float, std::less<>> overrides_;
  std::map<std::string, std::map<std::string, float>, std::less<>> sources_;  // axis -> source -> value
  std::optional<glm::vec3> accelerometer_;
  std::map<int, glm::vec2> touches_;
#ifdef __ANDROID__
  bool touchInput_ = true;
#else
  bool touchInput_ = false;
#endif
};

}  // namespace tv
