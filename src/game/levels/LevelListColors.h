#pragma once
// The enabled and disabled colours the level lists give their padlocks and number labels. They
// are the garage's customisation-button colours; until the garage shares its own, these values
// are the same ones.
#include <glm/glm.hpp>

namespace tv {

struct LevelListColors {
  glm::vec4 imgEnabled{1, 1, 1, 1};
  glm::vec4 imgDisabled{1, 1, 1, 0.35f};
  glm::vec4 txtEnabled{1, 1, 1, 1};
  glm::vec4 txtDisabled{0.6f, 0.6f, 0.6f, 1};
};

}  // namespace tv
