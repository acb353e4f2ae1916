#pragma once
// The game's sound files: assets/sounds/NAME.wav (written by assets/sounds/make_sounds.py), each
// read once a run and shared. A missing or broken file is said once in the log and plays as
// silence; without an asset folder (bare tests) every sound is silence, quietly.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace tv {
class Engine;
}

namespace tv::content {

// Never null: a clip named `name`, empty when the file could not be used.
std::shared_ptr<AudioClip> SoundFile(Engine& engine, const std::string& name);

}  // namespace tv::content
