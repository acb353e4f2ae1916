#include "content/GameComponentTypes.h"

#include "game/shell/ShellComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterShellComponents(types);
}

}  // namespace tv::content
