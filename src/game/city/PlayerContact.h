#pragma once
// What the city's triggers need to know about whatever touched them: is it the player's car,
// and what does its dashboard say (whole km/h, read off the label as the player sees it).
#include <optional>
#include <string_view>

namespace tv {

class Collider;
class GameObject;
class VehicleController;

namespace city {

inline constexpr const char* kPlayerTag = "Player";

bool IsPlayer(const GameObject* object);
bool IsPlayer(const Collider& other);
// The car a collider belongs to (its body's controller), or null.
VehicleController* CarOf(const Collider& other);
// A label's text as a whole number; nothing when it is not one.
std::optional<int> ParseWholeNumber(std::string_view text);
// The dashboard speed of the car `other` belongs to; nothing without a car, a label or a number.
std::optional<int> DashboardSpeed(const Collider& other);

}  // namespace city
}  // namespace tv
