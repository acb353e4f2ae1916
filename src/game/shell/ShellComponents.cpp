#include "game/shell/ShellComponents.h"

#include "game/shell/LoadingImage.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/LoadingscreenImage.h"
#include "game/shell/Splash.h"

namespace tv {

void RegisterShellComponents(ComponentTypes& types) {
  types.Add<LoadingManager>();
  types.Add<LoadingImage>();
  types.Add<LoadingscreenImage>();
  types.Add<Splash>();
}

}  // namespace tv
