/*
 * Fills a component table with the engine's UI and tween classes, so that scene files can create
 * them by their short class names.
 */
#include "platform/scene/ComponentTypes.h"
#include "platform/tween/CameraPath.h"
#include "platform/tween/ImageShine.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHint.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"

namespace tv {

// The order of the calls does not matter, since the table is a map. A name added again replaces
// the earlier factory, so two classes with one short name cannot both be listed.
void RegisterPlatformComponents(ComponentTypes& types) {
  types.Add<RectTransform>();
  types.Add<Canvas>();
  types.Add<Image>();
  types.Add<Text>();
  types.Add<Button>();
  types.Add<Slider>();
  types.Add<Toggle>();
  types.Add<InputField>();
  types.Add<ScrollList>();
  types.Add<AxisButton>();
  types.Add<Toast>();
  types.Add<TweenAnimation>();
  types.Add<ImageShine>();
  types.Add<CameraPath>();
  types.Add<PointerHint>();
}

}  // namespace tv
