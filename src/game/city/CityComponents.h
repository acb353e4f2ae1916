#pragma once
// The city's component classes for scene files.
namespace tv {
class ComponentTypes;
void RegisterCityComponents(ComponentTypes& types);
}  // namespace tv
