/*
 * Collects input between frames and turns it into the state the game reads. The Queue calls only
 * append; BeginFrame swaps those queues out and applies them, so held keys, the one-frame down and
 * up sets, pointer, touches and text change together. Gamepad controls, axis sources and overrides
 * bypass the queues and count at once. GetAxis works its sum out afresh on each call, unless an
 * override replaces it.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace tv {

Input::Input() {
  // Default keyboard bindings for driving; gamepad and on-screen controls add sources.
  Bind("Horizontal", {{"Right", "D"}, {"Left", "A"}});
  Bind("Vertical", {{"Up", "W"}, {"Down", "S"}});
  Bind("Steering", {{"Right", "D"}, {"Left", "A"}});
  // With no negative keys, the keyboard can only move this axis between 0 and 1.
  Bind("Throttle", {{"Up", "W"}, {}});
  Bind("Brake", {{"Down", "S"}, {}});
  Bind("Handbrake", {{"Space"}, {}});
  Bind("Boost", {{"LeftShift", "N"}, {}});
  BindGamepad("Horizontal", {{"LeftX"}});
  // SDL reports a stick pushed up as negative, so the scale of -1 turns LeftY -0.8 into Vertical
  // 0.8.
  BindGamepad("Vertical", {{"LeftY", -1}});
  BindGamepad("Steering", {{"LeftX"}});
  BindGamepad("Throttle", {{"TriggerRight"}, {"A"}});
  BindGamepad("Brake", {{"TriggerLeft"}, {"X"}});
  BindGamepad("Handbrake", {{"RightShoulder"}});
  BindGamepad("Boost", {{"Y"}, {"LeftShoulder"}});
}

void Input::QueuePointer(PointerEvent e) { pointerQueue_.push_back(e); }
void Input::QueueText(std::string_view utf8) { textQueue_ += utf8; }

void Input::SetGamepadControl(std::string_view control, float value) {
  if (std::isnan(value)) value = 0;
  gamepad_[std::string(control)] = value;
}

float Input::GamepadControl(std::string_view control) const {
  auto it = gamepad_.find(control);
  return it == gamepad_.end() ? 0 : it->second;
}

void Input::QueueKey(std::string_view key, bool down) { queue_.push_back({std::string(key), down}); }

void Input::QueuePress(std::string_view key) {
  queue_.push_back({std::string(key), true});
  releaseNext_.emplace_back(key);
}

void Input::SetAxisOverride(std::string_view axis, float value) {
  if (std::isnan(value)) overrides_.erase(std::string(axis));
  else overrides_[std::string(axis)] = value;
}

// The value stays until the same source reports again, so a source has to send 0 to let go of the
// axis.
void Input::SetAxisSource(std::string_view source, std::string_view axis, float value) {
  sources_[std::string(axis)][std::string(source)] = value;
}

float Input::GetAxis(std::string_view axis) const {
  if (auto o = overrides_.find(axis); o != overrides_.end()) return std::clamp(o->second, -1.0f, 1.0f);
  float v = 0;
  if (auto b = bindings_.find(axis); b != bindings_.end()) {
    // The break caps each direction at 1 however many of its keys are held; Right and A together
    // cancel to 0.
    for (auto& k : b->second.positiveKeys)
      if (GetKey(k)) { v += 1; break; }
    for (auto& k : b->second.negativeKeys)
      if (GetKey(k)) { v -= 1; break; }
  }
  if (auto g = gamepadBindings_.find(axis); g != gamepadBindings_.end())
    for (auto& b : g->second) {
      float c = GamepadControl(b.control);
      // The dead zone is tested on the raw control and the rest is not rescaled: at scale 1, 0.1
      // adds nothing and 0.5 adds 0.5.
      if (std::fabs(c) > b.deadZone) v += c * b.scale;
    }
  if (auto s = sources_.find(axis); s != sources_.end())
    for (auto& [name, value] : s->second) v += value;
  return std::clamp(v, -1.0f, 1.0f);
}

void Input::BeginFrame() {
  downThisFrame_.clear();
  upThisFrame_.clear();
  // Presses queued last frame release now: they were down for exactly one frame.
  std::vector<KeyEvent> events;
  events.swap(queue_);
  // Must follow the swap: the releases then wait in the queue for the next frame instead of
  // cancelling their own presses in this one.
  for (auto& k : releaseNext_) queue_.push_back({k, false});
  releaseNext_.clear();
  pointerEvents_.swap(pointerQueue_);
  pointerQueue_.clear();
  for (auto& p : pointerEvents_) {
    if (p.kind == PointerEvent::Kind::Wheel) continue;
    pointerPosition = p.position;
    if (p.kind == PointerEvent::Kind::Down) pointerDown = true, touchInput_ = p.id != 0;
    if (p.kind == PointerEvent::Kind::Up) pointerDown = false;
    if (p.id == 0) continue;  // the mouse
    // A move counts only for a finger already down, so a late one cannot bring back a lifted
    // finger.
    if (p.kind == PointerEvent::Kind::Up) touches_.erase(p.id);
    else if (p.kind == PointerEvent::Kind::Down || touches_.count(p.id)) touches_[p.id] = p.position;
  }
  text_.swap(textQueue_);
  textQueue_.clear();
  for (auto& e : events) {
    if (e.down) {
      // Only a change from up to down counts as pressed this frame; a repeated down for a held key
      // does nothing.
      if (held_.insert(e.key).second) downThisFrame_.insert(e.key);
    } else if (held_.erase(e.key)) {
      upThisFrame_.insert(e.key);
    }
  }
}

}  // namespace tv
