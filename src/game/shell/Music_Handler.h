#pragma once
// The menu music: one clip drawn at random when the menu starts.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tv {

class Music_Handler : public Component {
 public:
  Ref<AudioSource> Music;
  std::vector<std::shared_ptr<AudioClip>> Music_Clips;

  void OnStart() override { PlayMusic(); }
  void RegisterOperations() override {
    Field("Music", &Music_Handler::Music);
    Field("Music_Clips", &Music_Handler::Music_Clips);
    Op("PlayMusic", &Music_Handler::PlayMusic);
  }

  void PlayMusic();
};

}  // namespace tv
