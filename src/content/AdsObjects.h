#pragma once
// The ad coordinator's object (kept for the run) with its format components, the native
// controllers on child objects, its overlays and the consent form; and the in-play ad break of
// the driving scenes.
namespace tv {
class World;
class GameObject;
}  // namespace tv

namespace tv::content {

void BuildAdsObjects(World& w);
// The countdown panel and the AdShowGameplay that runs it, under `canvas`.
void BuildAdBreak(World& w, GameObject* canvas);

}  // namespace tv::content
