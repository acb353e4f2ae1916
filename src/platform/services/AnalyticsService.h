#pragma once
// The analytics layer: every event is one JSON line appended to analytics.jsonl in the data
// folder (rotated to analytics.1.jsonl past 1 MB) and queued for upload to the configuration
// server in batches. A file that cannot be written (a full disk) drops the event with one
// warning; the game never notices.
//
// Events come from the main thread; the dependency check and the uploads run on their own threads.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/io/AtomicFile.h"
#include "platform/net/Http.h"

namespace tv {

class Log;
class ServiceSession;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
 public:
  AnalyticsService(std::filesystem::path folder, Log& log, size_t rotateBytes = 1 << 20,
                   const FileOps& ops = PosixFileOps());
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Checks that the event log can be written (making its folder when missing); `done` runs on
  // the checking thread.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

  // The SDK's event log call.
  void LogEvent(std::string_view name) { Record(name, "sdk"); }
  // The engine's own analytics service: a custom event.
  void CustomEvent(std::string_view name) { Record(name, "engine"); }

  // Sends queued events in batches; blocking. Events stay queued when the server cannot take them.
  bool UploadPending(ServiceSession& session, HttpCancel* cancel = nullptr);
  // Uploads every `seconds` on a background thread until destroyed.
  void StartUploads(ServiceSession& session, int seconds);
  size_t PendingCount() const;
  // Ends the upload thread and waits for the dependency check (also done by the destructor).
  void Stop();

  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path rotatedFile() const;

  static constexpr size_t kMaxPending = 5000;  // oldest dropped beyond this while offline
  static constexpr size_t kBatchSize = 200;

 private:
  void Record(std::string_view name, std::string_view source);
  bool Append(const std::string& line);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Log& log_;
  size_t rotateBytes_;
  FileOps ops_;
  size_t fileSize_ = 0;
  bool sizeKnown_ = false;
  bool writeFailing_ = false;  // one warning per run of failures

  mutable std::mutex mutex_;
  std::deque<std::string> pending_;

  std::thread checker_;
  std::thread uploader_;
  std::mutex stopMutex_;
  std::condition_variable stopWake_;
  std::atomic<bool> stop_{false};
  HttpCancel uploadCancel_;
};

}  // namespace tv
