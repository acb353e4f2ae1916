#include "game/shell/Music_Handler.h"

#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

void Music_Handler::PlayMusic() {
  if (Music_Clips.empty()) {
    log().Warning("Music_Handler: no music clips");
    return;
  }
  static std::mt19937 rng{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, Music_Clips.size() - 1);
  playing = Music_Clips[pick(rng)];
  // The audio layer's source on `Music` plays the clip of this name; the log says which.
  if (Music) Music->SendMessage("PlayClip", playing);
  log().Infof("Music: {}", playing);
}

}  // namespace tv
