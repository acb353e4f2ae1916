#pragma once
// The garage's interface and showroom sounds, read from assets/sounds/ (see SoundFiles.h).
#include <memory>

#include "platform/audio/AudioClip.h"

namespace tv {
class Engine;
}

namespace tv::content {

struct GarageSounds {
  std::shared_ptr<AudioClip> click;          // an item picked: a short bright tick
  std::shared_ptr<AudioClip> clickBack;      // leaving a screen: a lower tick that falls
  std::shared_ptr<AudioClip> notEnoughCash;  // a purchase refused: two low soft buzzes
  std::shared_ptr<AudioClip> save;           // the car's record saved: two quick rising notes
  std::shared_ptr<AudioClip> upgrade;        // an upgrade bought: a rising four-note chime
  std::shared_ptr<AudioClip> doorOpen;       // a latch and a short hinge sweep upwards
  std::shared_ptr<AudioClip> doorClose;      // a soft thump and the latch
};

// Every clip is set (silent when its file is missing or broken).
GarageSounds LoadGarageSounds(Engine& engine);

}  // namespace tv::content
