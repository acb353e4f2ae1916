// Clips by asset path (LoadClipAsset in AudioClip.h).
#include <map>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace tv {

namespace {

// What the file on disk was when it was read: a rewritten file is read again.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written{};
  bool operator==(const FileStamp&) const = default;
};

struct Cached {
  FileStamp stamp;
  std::shared_ptr<AudioClip> clip;
};

}  // namespace

std::shared_ptr<AudioClip> LoadClipAsset(const std::filesystem::path& assetsRoot, const std::string& path, Log* log,
                                         const std::string& where) {
  // Clips never change once loaded, so every scene (and every engine in a test run) shares them.
  static std::mutex mutex;
  static std::map<std::filesystem::path, Cached> loaded;
  std::filesystem::path full = assetsRoot / path;
  std::error_code ec;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(full, ec);
  if (!ec) stamp.written = std::filesystem::last_write_time(full, ec);
  bool exists = !ec;
  if (!exists) stamp = FileStamp{static_cast<std::uintmax_t>(-1), {}};
  std::lock_guard lock(mutex);
  auto it = loaded.find(full);
  if (it != loaded.end() && it->second.stamp == stamp) return it->second.clip;
  std::string why = exists ? "" : "no such file";
  std::shared_ptr<AudioClip> clip = exists ? AudioClip::ReadWav(full, why) : nullptr;
  if (!clip) {
    // Said once per file: every further use of it is the same silence.
    std::string user = where.empty() ? "" : " for " + where;
    if (log && !exists) log->Warningf("Audio: no sound file {}{} ({}); it plays silent", path, user, full.string());
    else if (log) log->Warningf("Audio: {}{} is not a usable WAV file ({}); it plays silent", path, user, why);
    // A stand-in that keeps the path, so a scene written back still names its file.
    clip = AudioClip::FromSamples(std::filesystem::path(path).stem().string(), 44100, 1, {});
  }
  clip->assetPath = path;
  loaded[full] = Cached{stamp, clip};
  return clip;
}

}  // namespace tv
