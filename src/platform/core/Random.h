#pragma once
// The game's one random generator. Every random choice of play (offers, traffic, walkers) draws
// from it, so a run started with the same seed (`--seed N`) repeats exactly. Unseeded, it starts
// from the system's entropy.
#include <cstdint>
#include <random>

namespace tv {

class GameRandom {
 public:
  static std::mt19937& Generator();
  static void Seed(uint32_t seed);
  // Uniform integer in [lo, hi); lo when the range is empty.
  static int Range(int lo, int hi);
  // Uniform float in [lo, hi].
  static float Range(float lo, float hi);
  static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace tv
