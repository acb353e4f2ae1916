#pragma once
// Sits on the exit and settings panels; their open and close animations call these at their
// ends: the close hands the menu back (top bar and scroller) and hides the panel.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace tv {

class DisbaleEnableImg : public Component {
 public:
  Ref<Image> img;
  bool isExitPanel = false;
  bool isSettingsPanel = false;
  Ref<GameObject> ObjectToEnable;
  Ref<GameObject> ObjectToDisbale;
  std::shared_ptr<AudioClip> reverseAnim_Clip_0, reverseAnim_Clip_1;
  Ref<AudioSource> ReverseAnim_0, ReverseAnim_1;

  void RegisterOperations() override;
  void EnableImage();
  void DisAbleImg();
};

}  // namespace tv
