#include "game/shell/FullScreenOption.h"

#include "game/shell/SettingsLinks.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tv {

void FullScreenOption::OnFrame() {
  Input* input = engine().Get<Input>();
  if (!input || !input->GetKeyDown("F5")) return;
  DisplayMode* display = engine().Get<DisplayMode>();
  if (!display) return;  // headless: there is no window to switch
  if (!display->IsFullScreen()) display->SetFullScreenAtScreenResolution();
  else display->SetWindowed(1280, 720);
}

}  // namespace tv
