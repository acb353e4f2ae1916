#pragma once
// Scene changes every screen and mode shares, below the menu and the modes so that both reach
// them without knowing each other.
#include <string_view>

namespace tv {

class Component;

// Loads `scene` behind the loading screen. Without one, logs an error naming the caller's class
// and returns false; nothing changes.
bool ChangeScene(Component& from, std::string_view scene);

// Starts a driving mode from the menu: the scene change, then the menu's ad when one is due.
void LaunchMode(Component& from, std::string_view scene);

}  // namespace tv
