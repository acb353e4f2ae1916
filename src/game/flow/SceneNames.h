#pragma once
// The scenes the game loads, by the names the scene list registers.
namespace tv::scenes {

inline constexpr const char* Boot = "Boot";  // the first scene; nothing loads it by name
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Gameplay_City = "Gameplay_City";  // free roam and the police chase
inline constexpr const char* Gameplay_Parking = "Gameplay_Parking";
inline constexpr const char* Gameplay_Stunts = "Gameplay_Stunts";

}  // namespace tv::scenes
