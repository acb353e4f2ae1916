#pragma once
// Input state the game reads: keys by name, named axes, the pointer and the back key.
// Sources (keyboard and gamepad through SDL, on-screen buttons, the script driver) feed events;
// the engine applies them at the start of each frame, so "pressed this frame" is exact.
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace tv {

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
  // Keys, then the sources, then an override: clamped to -1..1.
  float GetAxis(std::string_view axis) const;
  bool BackPressed() const { return GetKeyDown("Escape"); }

  void Bind(std::string axis, AxisBinding binding) { bindings_[std::move(axis)] = std::move(binding); }
  const std::map<std::string, AxisBinding, std::less<>>& bindings() const { return bindings_; }

  // Pointer in window pixels (origin top-left).
  glm::vec2 pointerPosition{0, 0};
  bool pointerDown = false;

  void BeginFrame() override;

 private:
  struct KeyEvent {
    std::string key;
    bool down;
  };
  std::vector<KeyEvent> queue_;
  std::vector<std::string> releaseNext_;
  std::set<std::string, std::less<>> held_, downThisFrame_, upThisFrame_;
  std::map<std::string, AxisBinding, std::less<>> bindings_;
  std::map<std::string, float, std::less<>> overrides_;
  std::map<std::string, std::map<std::string, float>, std::less<>> sources_;  // axis -> source -> value
};

}  // namespace tv
