#pragma once
// STAND-IN until the audio layer lands: an audio source that records what it was asked to play
// (and logs it), so refusals, clicks and save sounds can be seen in tests and scripts. Replace
// uses of StandInAudioSource with the real audio source; the calls keep their names.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

class StandInAudioSource : public Component {
 public:
  std::string clip;  // the clip Play() plays

  void Play() { Played(clip); }
  void PlayOneShot(const std::string& oneShot) { Played(oneShot); }

  int playCount() const { return playCount_; }
  const std::string& lastClip() const { return last_; }

 private:
  void Played(const std::string& c) {
    ++playCount_;
    last_ = c;
    log().Infof("Sound: {} plays {}", gameObject()->name(), c.empty() ? "(no clip)" : c);
  }
  int playCount_ = 0;
  std::string last_;
};

}  // namespace tv
