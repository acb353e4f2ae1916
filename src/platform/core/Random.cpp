/*
 * Sends every draw and reseed to one shared generator, created on first use.
 */
#include "platform/core/Random.h"

namespace tv {

namespace {
std::mt19937& State() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

std::mt19937& GameRandom::Generator() { return State(); }

void GameRandom::Seed(uint32_t seed) { State().seed(seed); }

int GameRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, so (0, 3) must ask for 0 to 2.
  return std::uniform_int_distribution<int>(lo, hi - 1)(State());
}

float GameRandom::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(State());
}

}  // namespace tv
