#pragma once
// The parking classes scene files may name.
namespace tv {
class ComponentTypes;
void RegisterParkingComponents(ComponentTypes& types);
}  // namespace tv
