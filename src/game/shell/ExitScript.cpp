/*
 * Quits with exit code 0 on the frame the Escape key is released.
 */
#include "game/shell/ExitScript.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tv {

void ExitScript::OnFrame() {
  if (Input* input = engine().Get<Input>(); input && input->GetKeyUp("Escape")) engine().Quit(0);
}

}  // namespace tv
