#include "content/SoundFiles.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"

namespace tv::content {

std::shared_ptr<AudioClip> SoundFile(Engine& engine, const std::string& name) {
  const AssetFolder* assets = engine.Get<AssetFolder>();
  if (!assets) return AudioClip::FromSamples(name, 44100, 1, {});
  // Clips never change once loaded, so every scene (and every engine in a test run) shares them;
  // a file that failed stays silent rather than being retried and reported each time.
  static std::map<std::filesystem::path, std::shared_ptr<AudioClip>> loaded;
  std::filesystem::path path = *assets / "sounds" / (name + ".wav");
  auto it = loaded.find(path);
  if (it != loaded.end()) return it->second;
  std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(path, engine.log());
  if (!clip) clip = AudioClip::FromSamples(name, 44100, 1, {});  // LoadWav said why
  clip->assetPath = "sounds/" + name + ".wav";  // how scene files and scripts name it
  loaded.emplace(path, clip);
  return clip;
}

}  // namespace tv::content
