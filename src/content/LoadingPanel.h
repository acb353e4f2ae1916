#pragma once
// The loading panel every scene that changes scene holds: a LoadingManager, its panel with a
// cycling picture, the bar and the dots. Hidden until a load starts.
namespace tv {
class World;
class Transform;
class LoadingManager;
namespace content {

LoadingManager* BuildLoadingPanel(World& w, Transform* canvas);

}  // namespace content
}  // namespace tv
