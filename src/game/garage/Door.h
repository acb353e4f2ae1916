#pragma once
// One openable part of a car (door, hood, trunk): a press swings it open or shut with a sound.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tv {

class Door : public Component {
 public:
  Ref<Transform> door;  // the transform that swings; null: this object
  bool isOpened = false;
  std::shared_ptr<AudioClip> doorOpen, doorClose;
  Ref<AudioSource> doorSound;
  bool isButtonPressed = false;  // a swing is running
  // The first axis whose flag is set decides when a swing has ended.
  bool RotateOnAngleX = false, RotateOnAngleY = true, RotateOnAngleZ = false;
  float initialAngleX = 0, initialAngleY = 0, initialAngleZ = 0;     // closed, local degrees
  float rotationAngleX = 0, rotationAngleY = 45, rotationAngleZ = 0;  // open, local degrees

  void OnFrame() override;
  void RegisterOperations() override { Op("OpenDoor", &Door::OpenDoor); }
  void OpenDoor();

 private:
  Transform* Swinging() const { return door ? door.get() : transform(); }
};

}  // namespace tv
