#pragma once
// The game executable's body: flags, services, the frame loop and the script driver. Kept out
// of main() so the scenario tests can start the same app in-process.
#include <iosfwd>

namespace tv {

int RunApp(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace tv
