/*
 * Answers contact questions from the collider alone: the tag test looks at its own object, while
 * the speed goes from collider to car to label text, and a missing step gives nothing.
 */
#include "game/city/PlayerContact.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace tv::city {

bool IsPlayer(const GameObject* object) { return object && object->CompareTag(kPlayerTag); }

// Tests the collider's own object, not its car's root, so an untagged child collider doesn't count
// as the player.
bool IsPlayer(const Collider& other) { return IsPlayer(other.gameObject()); }

VehicleController* CarOf(const Collider& other) {
  // A body without a controller falls through to the parent search.
  if (Rigidbody* rb = other.attachedRigidbody())
    if (auto* vc = rb->gameObject()->GetComponent<VehicleController>()) return vc;
  return other.GetComponentInParent<VehicleController>();
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The parse must use up the whole trimmed text: " 45 " gives 45, but "45 km/h" stops at the
  // space and gives nothing, as does a number too big for int.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<int> DashboardSpeed(const Collider& other) {
  VehicleController* car = CarOf(other);
  if (!car || !car->speedText) return std::nullopt;
  return ParseWholeNumber(car->speedText->text);
}

}  // namespace tv::city
