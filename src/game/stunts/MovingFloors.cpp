#include "game/stunts/MovingFloors.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace tv {

namespace {
bool At(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
}  // namespace

void MovingFloors::RegisterOperations() {
  Field("speed", &MovingFloors::speed);
  Field("startPosition", &MovingFloors::startPosition);
  Field("midPosition", &MovingFloors::midPosition);
  Field("finalPosition", &MovingFloors::finalPosition);
  Field("fraction", &MovingFloors::fraction);
  Field("waitTime", &MovingFloors::waitTime);
  Field("CanMove", &MovingFloors::CanMove);
}

void MovingFloors::OnStart() { StartCoroutine(Cycle()); }

void MovingFloors::OnPhysicsStep() {
  if (!CanMove || fraction >= 1) return;
  fraction += time().fixedDeltaTime() * speed;
  float f = std::clamp(fraction, 0.0f, 1.0f);
  // Exactly on the end point at the end, so the cycle recognises it.
  transform()->SetLocalPosition(f >= 1 ? FinalPos : initialPos + (FinalPos - initialPos) * f);
}

Task MovingFloors::Cycle() {
  for (;;) {
    glm::vec3 p = transform()->localPosition;
    if (At(p, startPosition)) {
      co_await WaitSeconds(waitTime);
      CanMove = false;
      initialPos = startPosition, FinalPos = midPosition;
    } else if (At(p, midPosition)) {
      initialPos = midPosition, FinalPos = finalPosition;
    } else if (At(p, finalPosition)) {
      initialPos = finalPosition, FinalPos = startPosition;
    } else {
      co_await NextFrame();
      continue;
    }
    co_await WaitSeconds(1);
    fraction = 0;
    CanMove = true;
    ++legsStarted;
    // Test the position again only once the leg is travelled: tested at once, the floor would
    // still stand at the leg's start and the same leg would be released a second time.
    co_await WaitUntil([this] { return fraction >= 1; });
  }
}

}  // namespace tv
