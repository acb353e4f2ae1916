#pragma once
// Registers every scene of the game with its builder.
#include "game/shell/SceneNames.h"

namespace tv {
class Engine;
namespace content {

// The scene the game starts in.
inline constexpr const char* kFirstScene = scenes::Boot;

void RegisterScenes(Engine& engine);
// The car-physics proving ground, "TestTrack" (TestTrackScene.cpp).
void RegisterTestTrack(Engine& engine);

}  // namespace content
}  // namespace tv
