/*
 * Rounds a car's controls to small whole numbers and back, and turns a recorded run into
 * checksummed text and back. Serialize folds stretches of equal or steering-only changes into
 * single lines, slips the events in between and closes with a hash of what precedes. Parse goes
 * the other way, checking the first line and the hash before it reads a value. Both need the
 * events in step order.
 */
#include "game/stunts/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <sstream>

#include "platform/vehicle/VehicleController.h"

namespace tv {

namespace {

// Clamped before scaling, so 1.2 gives 255 and does not wrap in the byte. 0.5 gives 127.5, rounded
// to 128; ApplyTo makes that 0.502, which rounds to 128 again.
uint8_t Unit(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

uint32_t Fnv1a(std::string_view s) {
  uint32_t h = 2166136261u;
  // unsigned char keeps bytes above 127 positive before the xor; the product wraps at 32 bits, as
  // the hash needs.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Hexadecimal digits hold a float exactly, so a retry's position and rotation survive the trip
// through text bit for bit.
std::string Hex(float v) { return fmt::format("{:a}", v); }

bool ParseHex(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(out);
}

}  // namespace

GhostInput GhostInput::From(const VehicleController& car) {
  GhostInput in;
  in.throttle = Unit(car.throttleInput);
  in.brake = Unit(car.brakeInput);
  // Scaled by 127 on both sides of zero, so -128 does not occur: -0.5 gives -63.5, rounded to -64.
  in.steer = int8_t(std::lround(std::clamp(car.steerInput, -1.0f, 1.0f) * 127));
  in.handbrake = Unit(car.handbrakeInput);
  in.boost = Unit(car.boostInput);
  in.reversing = car.reversing;
  return in;
}

void GhostInput::ApplyTo(VehicleController& car) const {
  car.throttleInput = throttle / 255.0f;
  car.brakeInput = brake / 255.0f;
  car.steerInput = steer / 127.0f;
  car.handbrakeInput = handbrake / 255.0f;
  car.boostInput = boost / 255.0f;
  car.reversing = reversing;
}

std::string GhostRun::Serialize() const {
  std::string out;
  out.reserve(64 + inputs.size() / 4);
  out += kMagic;
  out += '\n';
  out += fmt::format("course {} car {} steps {} start {} finish {} {}\n", course, car, inputs.size(), startStep,
                     finishStep, finishTime);
  size_t e = 0;
  // The index e lives outside the lambda, so each call goes on where the last one stopped and no
  // event is written twice. An event at step 5 lands before the line whose first input is 5.
  auto eventsBefore = [&](int64_t step) {
    for (; e < events.size() && events[e].step <= step; ++e) {
      const GhostEvent& ev = events[e];
      if (ev.kind == GhostEvent::Kind::Start) {
        out += fmt::format("event {} start\n", ev.step);
      } else {
        out += fmt::format("event {} retry {} {} {} {} {} {} {}\n", ev.step, Hex(ev.position.x), Hex(ev.position.y),
                           Hex(ev.position.z), Hex(ev.rotation.w), Hex(ev.rotation.x), Hex(ev.rotation.y),
                           Hex(ev.rotation.z));
      }
    }
  };
  for (size_t i = 0; i < inputs.size();) {
    eventsBefore(int64_t(i));
    int64_t nextEvent = e < events.size() ? events[e].step : INT64_MAX;
    auto sameButSteer = [&](const GhostInput& a, const GhostInput& b) {
      GhostInput x = a;
      x.steer = b.steer;
      return x == b;
    };
    // A run ends where the inputs change or where an event falls.
    size_t j = i + 1;
    while (j < inputs.size() && inputs[j] == inputs[i] && int64_t(j) < nextEvent) ++j;
    // Steering that moves every step under held pedals is one line of steering values.
    size_t k = i + 1;
    while (k < inputs.size() && sameButSteer(inputs[k], inputs[i]) && inputs[k] != inputs[k - 1] && int64_t(k) < nextEvent) ++k;
    const GhostInput& in = inputs[i];
    // A steer line needs at least four steps and must cover more than the plain run would. With
    // pedals held, steering 1 2 3 4 5 gives j - i = 1 and k - i = 5, so one steer line; steering 1
    // 2 3 alone becomes three run lines.
    if (k - i >= 4 && k - i > j - i) {
      out += fmt::format("steer {} {} {} {} {} {}", k - i, in.throttle, in.brake, in.handbrake, in.boost, in.reversing ? 1 : 0);
      for (size_t q = i; q < k; ++q) out += fmt::format(" {}", inputs[q].steer);
      out += '\n';
      i = k;
      continue;
    }
    out += fmt::format("run {} {} {} {} {} {} {}\n", j - i, in.throttle, in.brake, in.steer, in.handbrake, in.boost,
                       in.reversing ? 1 : 0);
    i = j;
  }
  eventsBefore(INT64_MAX);
  // The format call runs before the append, so the hash covers the text up to the end of the
  // previous line.
  out += fmt::format("sum {:08x}\n", Fnv1a(out));
  return out;
}

std::optional<GhostRun> GhostRun::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<GhostRun> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.substr(0, kMagic.size()) != kMagic || text.size() <= kMagic.size() || text[kMagic.size()] != '\n')
    return fail("not a ghost file");
  size_t sumAt = text.rfind("sum ");
  if (sumAt == std::string_view::npos || (sumAt > 0 && text[sumAt - 1] != '\n')) return fail("no checksum line");
  std::string sumText(text.substr(sumAt + 4));
  while (!sumText.empty() && (sumText.back() == '\n' || sumText.back() == '\r')) sumText.pop_back();
  if (sumText != fmt::format("{:08x}", Fnv1a(text.substr(0, sumAt)))) return fail("checksum mismatch");

  GhostRun run;
  std::istringstream in{std::string(text.substr(kMagic.size() + 1, sumAt - kMagic.size() - 1))};
  std::string word;
  size_t declared = 0;
  if (!(in >> word) || word != "course" || !(in >> run.course) || !(in >> word) || word != "car" || !(in >> run.car) ||
      run.car < 0 || !(in >> word) || word != "steps" || !(in >> declared) ||
      !(in >> word) || word != "start" || !(in >> run.startStep) || !(in >> word) || word != "finish" ||
      !(in >> run.finishStep >> run.finishTime))
    return fail("bad header");
  // 50 steps a second x 3600 x 4 = 720000 steps, tested before the reserve so that a huge declared
  // count allocates nothing.
  if (declared > 50u * 3600u * 4u) return fail("longer than four hours");
  run.inputs.reserve(declared);
  while (in >> word) {
    if (word == "run") {
      size_t count;
      // Read as int because a stream extracts uint8_t as a single character; the range tests then
      // come before the narrowing.
      int t, b, s, h, o, r;
      if (!(in >> count >> t >> b >> s >> h >> o >> r) || count == 0 || run.inputs.size() + count > declared ||
          t < 0 || t > 255 || b < 0 || b > 255 || s < -127 || s > 127 || h < 0 || h > 255 || o < 0 || o > 255 ||
          (r != 0 && r != 1))
        return fail("bad run line");
      GhostInput g{uint8_t(t), uint8_t(b), int8_t(s), uint8_t(h), uint8_t(o), r == 1};
      run.inputs.insert(run.inputs.end(), count, g);
    } else if (word == "steer") {
      size_t count;
      int t, b, h, o, r;
      if (!(in >> count >> t >> b >> h >> o >> r) || count == 0 || run.inputs.size() + count > declared || t < 0 ||
          t > 255 || b < 0 || b > 255 || h < 0 || h > 255 || o < 0 || o > 255 || (r != 0 && r != 1))
        return fail("bad steer line");
      for (size_t q = 0; q < count; ++q) {
        int sv;
        if (!(in >> sv) || sv < -127 || sv > 127) return fail("bad steer line");
        run.inputs.push_back(GhostInput{uint8_t(t), uint8_t(b), int8_t(sv), uint8_t(h), uint8_t(o), r == 1});
      }
    } else if (word == "event") {
      GhostEvent ev;
      std::string kind;
      // Equal steps are allowed, falling ones are not: Serialize walks the events forward only
      // once.
      if (!(in >> ev.step >> kind) || ev.step < 0 || (!run.events.empty() && ev.step < run.events.back().step))
        return fail("bad event line");
      if (kind == "start") {
        ev.kind = GhostEvent::Kind::Start;
      } else if (kind == "retry") {
        ev.kind = GhostEvent::Kind::Retry;
        std::string v[7];
        for (auto& x : v)
          if (!(in >> x)) return fail("bad retry event");
        float f[7];
        for (int i = 0; i < 7; ++i)
          if (!ParseHex(v[i], f[i])) return fail("bad retry event");
        ev.position = {f[0], f[1], f[2]};
        // glm's constructor takes w first, the order in which Serialize writes it.
        ev.rotation = glm::quat(f[3], f[4], f[5], f[6]);
      } else {
        return fail("unknown event " + kind);
      }
      run.events.push_back(ev);
    } else {
      return fail("unknown line " + word);
    }
  }
  if (run.inputs.size() != declared) return fail("fewer steps than declared");
  return run;
}

}  // namespace tv
