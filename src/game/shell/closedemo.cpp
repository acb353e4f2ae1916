/*
 * Ends the application with exit code 0 through a bindable operation.
 */
#include "game/shell/closedemo.h"

#include "platform/core/Engine.h"

namespace tv {

void closedemo::CloseDemo() { engine().Quit(0); }

}  // namespace tv
