#pragma once
// The script driver's device commands: fingers on the touch screen and the accelerometer, fed
// through the input layer exactly as SDL's events would feed it.
//
//   touch ID X Y down|move|up    finger ID (0-998) at a window position (pixels from the
//                                top-left); any number of fingers may be down at once
//   tilt X Y Z                   an accelerometer reading in m/s² on the device's own axes (X
//                                right, Y up, Z out of the screen, held upright in portrait):
//                                held flat on its back it reads 0 0 9.81
#include <optional>
#include <string>
#include <string_view>

namespace tv {

class Engine;

namespace script {

bool IsDeviceVerb(std::string_view verb);
// The syntax of the words after the verb: the error text, or nothing when well formed.
std::optional<std::string> CheckDeviceCommand(std::string_view verb, std::string_view args);
std::optional<std::string> ExecuteDeviceCommand(Engine& engine, std::string_view verb, std::string_view args);

}  // namespace script
}  // namespace tv
