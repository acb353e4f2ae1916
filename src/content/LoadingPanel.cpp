/*
 * Loads the loading panel under the given canvas.
 */
#include "content/LoadingPanel.h"

#include "content/ContentFiles.h"
#include "game/flow/LoadingManager.h"

namespace tv::content {

LoadingManager* BuildLoadingPanel(World& w, Transform* canvas) {
  SceneInstance panel = LoadContentFile(w, "ui/loading_panel.json", canvas);
  // The pointer is used after the local `panel` is gone.
  return &panel.Require<LoadingManager>("LoadingManager");
}

}  // namespace tv::content
