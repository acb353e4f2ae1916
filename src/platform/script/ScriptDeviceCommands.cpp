/*
 * Checks and runs the script commands touch and tilt. CheckDeviceCommand tests the words after the
 * verb and returns an error text or nothing; ExecuteDeviceCommand splits the same words again and
 * hands the values to the engine's Input. Execution dereferences the parsed values untested, so a
 * line must have passed the check first.
 */
#include "platform/script/ScriptDeviceCommands.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tv::script {

namespace {

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    // Trailing blanks leave j equal to i, so no empty word is added to the count that the check
    // relies on.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::optional<float> Number(std::string_view s) {
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word has to be one finite number: "1.5x" stops before the end, and "inf" parses but
  // is refused.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Pointer ids: the mouse is 0 and SDL's fingers 1 + index, so finger ID here is pointer 1 + ID.
constexpr int kMaxFinger = 998;

std::optional<int> Finger(std::string_view s) {
  int v = -1;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0 || v > kMaxFinger) return std::nullopt;
  return v;
}

std::optional<PointerEvent::Kind> Phase(std::string_view s) {
  if (s == "down") return PointerEvent::Kind::Down;
  if (s == "move") return PointerEvent::Kind::Move;
  if (s == "up") return PointerEvent::Kind::Up;
  return std::nullopt;
}

}  // namespace

bool IsDeviceVerb(std::string_view verb) { return verb == "touch" || verb == "tilt"; }

std::optional<std::string> CheckDeviceCommand(std::string_view verb, std::string_view args) {
  auto w = Words(args);
  if (verb == "touch") {
    bool ok = w.size() == 4 && Finger(w[0]) && Number(w[1]) && Number(w[2]) && Phase(w[3]);
    if (!ok) return fmt::format("malformed line, expected 'touch ID X Y down|move|up' (ID 0-{})", kMaxFinger);
  } else if (verb == "tilt") {
    bool ok = w.size() == 3 && Number(w[0]) && Number(w[1]) && Number(w[2]);
    if (!ok) return std::string("malformed line, expected 'tilt X Y Z'");
  }
  return std::nullopt;
}

std::optional<std::string> ExecuteDeviceCommand(Engine& engine, std::string_view verb, std::string_view args) {
  Input* input = engine.Get<Input>();
  if (!input) return std::string("expected an input system, found none");
  auto w = Words(args);
  if (verb == "touch") {
    // "touch 0 100 200 down" becomes pointer 1 going down at (100, 200), so a scripted finger
    // never takes the mouse's id 0.
    input->QueuePointer({*Phase(w[3]), 1 + *Finger(w[0]), {*Number(w[1]), *Number(w[2])}});
  } else if (verb == "tilt") {
    input->SetAccelerometer({*Number(w[0]), *Number(w[1]), *Number(w[2])});
  }
  return std::nullopt;
}

}  // namespace tv::script
