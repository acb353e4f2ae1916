#include "content/SoundFiles.h"

#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"

namespace tv::content {

std::shared_ptr<AudioClip> SoundFile(Engine& engine, const std::string& name) {
  const AssetFolder* assets = engine.Get<AssetFolder>();
  if (!assets) return AudioClip::FromSamples(name, 44100, 1, {});
  // The same clip a scene file naming "sounds/NAME.wav" gets: one read a run, shared.
  return LoadClipAsset(assets->root, "sounds/" + name + ".wav", &engine.log(), "");
}

}  // namespace tv::content
