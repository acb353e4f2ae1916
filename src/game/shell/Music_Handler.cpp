#include "game/shell/Music_Handler.h"

#include <random>

#include "platform/core/Log.h"

namespace tv {

void Music_Handler::PlayMusic() {
  if (Music_Clips.empty() || !Music) {
    log().Warning("Music_Handler: no music source or clips");
    return;
  }
  static std::mt19937 rng{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, Music_Clips.size() - 1);
  Music->clip = Music_Clips[pick(rng)];
  Music->Play();
  if (Music->clip) log().Infof("Music: {}", Music->clip->name);
}

}  // namespace tv
