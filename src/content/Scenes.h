#pragma once
// Registers every scene of the game with its builder.
#include "game/flow/SceneNames.h"

namespace tv {
class Engine;
namespace content {

// The scene the game starts in.
inline constexpr const char* kFirstScene = scenes::Boot;

void RegisterScenes(Engine& engine);  // the car-physics proving ground "TestTrack" included

}  // namespace content
}  // namespace tv
