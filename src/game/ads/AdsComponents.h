#pragma once
// The ad components a scene file may name.
namespace tv {
class ComponentTypes;
void RegisterAdsComponents(ComponentTypes& types);
}  // namespace tv
