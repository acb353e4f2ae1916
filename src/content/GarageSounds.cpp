#include "content/GarageSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace tv::content {

namespace {

constexpr int kRate = 44100;

// A clip under construction: notes are added into it, then it is scaled to its peak level.
struct Sketch {
  std::vector<float> s;
  explicit Sketch(float seconds) : s(size_t(seconds * kRate), 0.0f) {}

  // A partial from `start` for `seconds`: the frequency glides linearly from `f0` to `f1`, a
  // 2 ms rise, then an exponential fall of `decay` per second; a 3 ms fade at its end.
  void Tone(float start, float seconds, float f0, float f1, float amplitude, float decay) {
    int from = int(start * kRate), n = int(seconds * kRate);
    // The oscillator turns a unit vector instead of calling sin per sample (these clips are made
    // at boot); the glide's step is refreshed every 32 samples, and the vector renormalised then.
    constexpr int kBlock = 32;
    double c = 1, sn = 0, stepC = 1, stepS = 0;
    float fall = 1;
    const float fallStep = std::exp(-decay / kRate);
    for (int i = 0; i < n && from + i < int(s.size()); ++i) {
      if (i % kBlock == 0) {
        double f = f0 + (f1 - f0) * (double(i) + kBlock * 0.5) / n;
        double d = glm::two_pi<double>() * f / kRate;
        stepC = std::cos(d);
        stepS = std::sin(d);
        double len = std::sqrt(c * c + sn * sn);
        c /= len;
        sn /= len;
      }
      float t = float(i) / kRate;
      float ramp = std::min(std::min(1.0f, t / 0.002f), float(n - 1 - i) / (0.003f * kRate));
      s[from + i] += amplitude * ramp * fall * float(sn);
      double nc = c * stepC - sn * stepS;
      sn = sn * stepC + c * stepS;
      c = nc;
      fall *= fallStep;
    }
  }
  // Noise through a one-pole low-pass (`smooth` 0: white, towards 1: duller), same fall as Tone.
  void Noise(float start, float seconds, float smooth, float amplitude, float decay, uint32_t seed) {
    int from = int(start * kRate), n = int(seconds * kRate);
    float lp = 0;
    for (int i = 0; i < n && from + i < int(s.size()); ++i) {
      seed = seed * 1664525u + 1013904223u;
      float white = float(seed >> 8) / float(1 << 23) - 1.0f;
      lp = lp * smooth + white * (1 - smooth);
      float t = float(i) / kRate;
      float env = std::min({1.0f, t / 0.001f, float(n - 1 - i) / (0.003f * kRate)}) * std::exp(-decay * t);
      s[from + i] += amplitude * env * lp;
    }
  }
  std::shared_ptr<AudioClip> Done(const char* name, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0)
      for (float& v : s) v *= peak / top;
    return AudioClip::FromSamples(name, kRate, 1, std::move(s));
  }
};

// A buzz that is low without being harsh: a square wave's first odd harmonics only.
void Buzz(Sketch& k, float start, float seconds, float f, float amplitude) {
  for (int h : {1, 3, 5, 7}) k.Tone(start, seconds, f * h, f * h, amplitude / h, 6);
}

}  // namespace

GarageSounds MakeGarageSounds() {
  GarageSounds g;
  {
    Sketch k(0.035f);
    k.Tone(0, 0.035f, 1900, 1800, 0.8f, 140);
    k.Tone(0, 0.02f, 3800, 3600, 0.2f, 220);
    g.click = k.Done("click", 0.45f);
  }
  {
    Sketch k(0.045f);
    k.Tone(0, 0.045f, 1250, 850, 0.8f, 110);
    k.Tone(0, 0.02f, 2500, 1700, 0.15f, 200);
    g.clickBack = k.Done("click_back", 0.45f);
  }
  {
    Sketch k(0.34f);
    Buzz(k, 0, 0.14f, 98, 1);
    Buzz(k, 0.19f, 0.15f, 92, 1);
    g.notEnoughCash = k.Done("not_enough_cash", 0.4f);
  }
  {
    Sketch k(0.36f);
    k.Tone(0, 0.2f, 784, 784, 1, 14);     // G5
    k.Tone(0.09f, 0.27f, 1047, 1047, 1, 10);  // C6
    k.Tone(0.09f, 0.15f, 2094, 2094, 0.12f, 30);
    g.save = k.Done("save", 0.4f);
  }
  {
    // C5 E5 G5 C6, each a bell-like note with a quiet octave, rung 70 ms apart.
    Sketch k(0.75f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
      float start = 0.07f * i, length = 0.75f - start;
      k.Tone(start, length, notes[i], notes[i], 1, 6);
      k.Tone(start, length * 0.5f, notes[i] * 2, notes[i] * 2, 0.2f, 12);
    }
    g.upgrade = k.Done("upgrade", 0.45f);
  }
  {
    Sketch k(0.26f);
    k.Noise(0, 0.015f, 0.3f, 1, 200, 0x2545f491u);  // the latch lets go
    k.Tone(0.02f, 0.22f, 170, 260, 0.35f, 9);        // the hinge
    k.Tone(0.02f, 0.22f, 340, 520, 0.08f, 12);
    g.doorOpen = k.Done("door_open", 0.35f);
  }
  {
    Sketch k(0.22f);
    k.Tone(0, 0.2f, 75, 60, 1, 25);                  // the panel meets the body
    k.Noise(0, 0.06f, 0.9f, 1.5f, 60, 0x9e3779b9u);
    k.Noise(0.035f, 0.012f, 0.25f, 0.5f, 250, 0x7f4a7c15u);  // the latch catches
    g.doorClose = k.Done("door_close", 0.45f);
  }
  return g;
}

}  // namespace tv::content
