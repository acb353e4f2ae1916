/*
 * Puts a randomly drawn clip on the audio source and plays it; with no source or no clips it only
 * logs a warning.
 */
#include "game/shell/Music_Handler.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tv {

void Music_Handler::PlayMusic() {
  if (Music_Clips.empty() || !Music) {
    log().Warning("Music_Handler: no music source or clips");
    return;
  }
  Music->clip = Music_Clips[size_t(GameRandom::Range(0, int(Music_Clips.size())))];
  Music->Play();
  if (Music->clip) log().Infof("Music: {}", Music->clip->name);
}

}  // namespace tv
