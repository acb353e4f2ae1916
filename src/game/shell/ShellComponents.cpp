/*
 * Tells a ComponentTypes registry which shell component classes exist, with one Add call per
 * class. UrlOpener is left out because it is not a Component: code gets it from the engine as a
 * service. A new shell component needs both its header here and its own Add line to be registered
 * by this call.
 */
#include "game/shell/ShellComponents.h"

#include "game/shell/Anim_Blackout.h"
#include "game/shell/ButtonsSelection_Handler.h"
#include "game/shell/DisbaleEnableImg.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/ExitScript.h"
#include "game/shell/FullScreenOption.h"
#include "game/shell/LoadingImage.h"
#include "game/flow/LoadingManager.h"
#include "game/shell/LoadingscreenImage.h"
#include "game/shell/Manu_Handler.h"
#include "game/shell/Music_Handler.h"
#include "game/shell/Page_Swiper.h"
#include "game/shell/PanelToggle.h"
#include "game/shell/RateUsScreen.h"
#include "game/shell/Settings_Handler.h"
#include "game/shell/Splash.h"
#include "game/shell/Startpanel.h"
#include "game/shell/TestSplash.h"
#include "game/shell/closedemo.h"
#include "game/shell/demoscene_Test.h"

namespace tv {

void RegisterShellComponents(ComponentTypes& types) {
  types.Add<Anim_Blackout>();
  types.Add<ButtonsSelection_Handler>();
  types.Add<DisbaleEnableImg>();
  types.Add<DontDestroy>();
  types.Add<ExitScript>();
  types.Add<FullScreenOption>();
  types.Add<LoadingImage>();
  // LoadingManager lives under game/flow but is registered here along with the shell classes.
  types.Add<LoadingManager>();
  types.Add<LoadingscreenImage>();
  types.Add<Manu_Handler>();
  types.Add<Music_Handler>();
  types.Add<Page_Swiper>();
  types.Add<PanelToggle>();
  types.Add<RateUsScreen>();
  types.Add<Settings_Handler>();
  types.Add<Splash>();
  types.Add<Startpanel>();
  types.Add<TestSplash>();
  types.Add<closedemo>();
  types.Add<demoscene_Test>();
}

}  // namespace tv
