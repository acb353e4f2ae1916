#pragma once
// The menu music: one clip drawn at random when the menu starts.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Music_Handler : public Component {
 public:
  Ref<GameObject> Music;                 // the music source's object
  std::vector<std::string> Music_Clips;  // clip asset names
  std::string playing;                   // the clip last started

  void OnStart() override { PlayMusic(); }
  void RegisterOperations() override { Op("PlayMusic", &Music_Handler::PlayMusic); }

  void PlayMusic();
};

}  // namespace tv
