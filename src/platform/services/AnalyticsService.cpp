/*
 * Turns each event into one JSON line that goes two ways: into an in-memory queue for upload, and
 * onto the end of the log file. The two paths are independent, so an event whose file write fails
 * can still be uploaded. UploadPending drains the queue in batches, and StartUploads repeats it on
 * a timer thread until Stop. The queue is shared between threads under mutex_, while the file size
 * and failure fields have no lock and rely on events being recorded from one thread at a time.
 */
#include "platform/services/AnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/Json.h"
#include "platform/net/Http.h"
#include "platform/services/ServiceSession.h"

namespace tv {

namespace fs = std::filesystem;

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

AnalyticsService::AnalyticsService(fs::path folder, Log& log, size_t rotateBytes, const FileOps& ops)
    : folder_(std::move(folder)), file_(folder_ / "analytics.jsonl"), log_(log), rotateBytes_(rotateBytes), ops_(ops) {}

AnalyticsService::~AnalyticsService() { Stop(); }

// The flag changes under stopMutex_ so the uploader cannot miss the wake-up between testing it and
// going to sleep. Cancelling comes before the joins so that a request in progress need not run to
// its timeout. A repeated call finds nothing joinable and returns.
void AnalyticsService::Stop() {
  {
    std::lock_guard lock(stopMutex_);
    stop_ = true;
  }
  uploadCancel_.Cancel();
  stopWake_.notify_all();
  if (checker_.joinable()) checker_.join();
  if (uploader_.joinable()) uploader_.join();
}

fs::path AnalyticsService::rotatedFile() const { return folder_ / "analytics.1.jsonl"; }

// An earlier check is joined first, because assigning to a std::thread that is still joinable
// terminates the program. `done` runs on the checking thread, so it must not call Stop or this
// method, which would make the thread join itself.
void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (checker_.joinable()) checker_.join();
  checker_ = std::thread([this, done = std::move(done)] {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    DependencyStatus status = DependencyStatus::Available;
    // Any failure to create the folder reports UnavailableMissing, even one caused by permissions.
    // The permission status is for a folder that exists but cannot be written.
    if (ec) {
      status = DependencyStatus::UnavailableMissing;
    } else if (::access(folder_.c_str(), W_OK) != 0) {
      status = errno == EACCES || errno == EROFS ? DependencyStatus::UnavailablePermission
                                                 : DependencyStatus::UnavailableOther;
    }
    if (done) done(status);
  });
}

void AnalyticsService::Record(std::string_view name, std::string_view source) {
  OrderedJson line = OrderedJson::object();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  line["event"] = std::string(name);
  line["source"] = std::string(source);
  // A scene-supplied text that is not UTF-8 is kept with its bad bytes replaced, not lost.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  {
    // The lock covers the queue alone and is released before the file write, so a slow disk does
    // not hold up the uploader.
    std::lock_guard lock(mutex_);
    pending_.push_back(text);
    while (pending_.size() > kMaxPending) pending_.pop_front();
  }
  Append(text + "\n");
}

bool AnalyticsService::Append(const std::string& line) {
  // The size is read from disk once and then tracked by adding the bytes written. A file that does
  // not exist yet counts as 0.
  if (!sizeKnown_) {
    std::error_code ec;
    auto size = fs::file_size(file_, ec);
    fileSize_ = ec ? 0 : size_t(size);
    sizeKnown_ = true;
  }
  // With a limit of 1048576, a file of 1048500 bytes and a line of 100 would reach 1048600, so the
  // file is renamed first. An empty file is not rotated, so a line longer than the limit still
  // gets written. If the rename fails the size stays, the line goes to the old file and the next
  // call tries again.
  if (fileSize_ > 0 && fileSize_ + line.size() > rotateBytes_) {
    if (ops_.rename(file_.c_str(), rotatedFile().c_str()) == 0) fileSize_ = 0;
  }
  std::string why;
  int fd = ops_.open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
  } else {
    const char* p = line.data();
    size_t left = line.size();
    // A write may take only part of the line, so the loop continues from where it ended; an
    // interrupted call is simply repeated.
    while (left > 0) {
      ssize_t n = ops_.write(fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        why = std::strerror(errno);
        break;
      }
      p += n;
      left -= size_t(n);
    }
    ops_.close(fd);
    // Counts what really reached the file: if 60 of 100 bytes went out before an error, 60 are
    // added.
    fileSize_ += line.size() - left;
  }
  if (!why.empty()) {
    if (!writeFailing_) log_.Warningf("Analytics: cannot write {} ({}); events are dropped", file_.string(), why);
    writeFailing_ = true;
    return false;
  }
  writeFailing_ = false;
  return true;
}

size_t AnalyticsService::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

// True means the queue was found empty; false means not signed in or a batch was refused. It does
// not sign in itself.
bool AnalyticsService::UploadPending(ServiceSession& session, HttpCancel* cancel) {
  std::string error;
  if (!session.Initialize(error) || !session.IsSignedIn()) return false;
  while (true) {
    std::vector<std::string> batch;
    {
      std::lock_guard lock(mutex_);
      // Events are copied, not removed, so a failed request loses none, and the lock is free while
      // the request runs. A queue of 450 goes out as 200, 200 and 50, and the next empty batch
      // ends the loop.
      for (size_t i = 0; i < pending_.size() && i < kBatchSize; ++i) batch.push_back(pending_[i]);
    }
    if (batch.empty()) return true;
    HttpRequest req = session.Request("POST", "/v1/events");
    req.body = "[";
    for (size_t i = 0; i < batch.size(); ++i) req.body += (i ? "," : "") + batch[i];
    req.body += "]";
    req.maxBodyBytes = 4096;
    HttpResponse res = HttpPerform(req, cancel);
    if (!res.Success()) return false;  // kept for the next try
    std::lock_guard lock(mutex_);
    // Events recorded meanwhile sit behind the batch; only the ones sent go.
    for (size_t i = 0; i < batch.size() && !pending_.empty() && pending_.front() == batch[i]; ++i) pending_.pop_front();
  }
}

// A second call leaves the running thread and its interval unchanged. The session is held by
// reference and must outlive the thread, and the first upload comes only after one full interval.
void AnalyticsService::StartUploads(ServiceSession& session, int seconds) {
  if (uploader_.joinable()) return;
  uploader_ = std::thread([this, &session, seconds] {
    std::unique_lock lock(stopMutex_);
    while (!stop_) {
      stopWake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop_.load(); });
      if (stop_) break;
      // Released during the upload, since Stop needs this mutex to set the flag before it can
      // cancel the request.
      lock.unlock();
      UploadPending(session, &uploadCancel_);
      lock.lock();
    }
  });
}

}  // namespace tv
