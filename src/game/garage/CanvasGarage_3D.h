#pragma once
// A screen marker that follows a world point (a door, the hood, the trunk) as `camera` sees it.
// Each frame it works out the point's screen position from the camera's projection at the
// screen's real size and puts its own rectangle there, in the canvas units of its parent, kept
// inside the safe area so a marker near a notch stays pressable (or hands the position to
// `place` when code sets one).
#include <functional>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace tv {

class CanvasGarage_3D : public Component {
 public:
  Ref<Camera> camera;
  Ref<Transform> target;
  Ref<Component> rectTransform;  // its own UI rectangle, taken on the first frame
  Ref<Image> image;
  glm::vec2 screenSize{1280, 720};  // pixels; only without an engine screen (bare tests)
  // Where the target is on screen (pixels, origin bottom-left) and whether it is in front.
  glm::vec2 screenPosition{0, 0};
  bool inFront = false;
  // Places the marker at a screen position instead of its own rectangle.
  std::function<void(CanvasGarage_3D&, glm::vec2)> place;

  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override;

  // The pixel position of `world` as `cam` sees it (perspective, vertical field of view).
  static glm::vec2 WorldToScreen(const Camera& cam, glm::vec3 world, glm::vec2 screen, bool* front = nullptr);
};

}  // namespace tv
