/*
 * Switches the window mode on the frame F5 goes down, choosing the direction from the renderer's
 * current state, so no flag of its own is kept.
 */
#include "game/shell/FullScreenOption.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace tv {

void FullScreenOption::OnFrame() {
  Input* input = engine().Get<Input>();
  if (!input || !input->GetKeyDown("F5")) return;
  Renderer* renderer = engine().Get<Renderer>();
  if (!renderer) return;
  if (!renderer->fullScreen()) renderer->SetFullScreen(true);  // at the screen's own resolution
  else renderer->SetResolution(1280, 720, false);
}

}  // namespace tv
