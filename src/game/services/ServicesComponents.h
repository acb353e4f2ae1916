#pragma once
// The service components by class name, for scene files.
namespace tv {

class ComponentTypes;
void RegisterServicesComponents(ComponentTypes& types);

}  // namespace tv
