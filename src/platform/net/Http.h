#pragma once
// Blocking HTTP requests over libcurl (opened on the first request), for worker threads only
// (see NetWorker.h).
//
// Answers are data, never code: the body is handed back as bytes and capped at maxBodyBytes, no
// redirect is followed and only http and https are spoken.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tv {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // POST only
  long timeoutMs = 5000;             // the whole exchange
  long connectTimeoutMs = 0;         // 0: the whole time-out
  size_t maxBodyBytes = 1 << 20;     // a longer answer fails the request
};

struct HttpResponse {
  int curlCode = 0;   // 0: an answer arrived (whatever its status)
  long status = 0;    // HTTP status, 0 without an answer
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string error;  // why there is no answer, for the log

  static constexpr int kTimedOut = 28;  // libcurl's code for a time-out
  bool Answered() const { return curlCode == 0; }
  bool TimedOut() const { return curlCode == kTimedOut; }
  bool Success() const { return curlCode == 0 && status >= 200 && status < 300; }
  std::string Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

// Ends a transfer in flight from another thread at once (the game quitting while a server stalls),
// and every later one before it starts.
class HttpCancel {
 public:
  void Cancel();
  bool cancelled() const { return flag_.load(); }

 private:
  friend class HttpTransferGuard;
  std::atomic<bool> flag_{false};
  std::mutex mutex_;
  void* multi_ = nullptr;  // the transfer in flight, woken by Cancel
};

HttpResponse HttpPerform(const HttpRequest& request, HttpCancel* cancel = nullptr);

// While held, every request waits before it starts (a cancel ends the wait): the game holds them
// until its first frame is on screen, so loading the HTTP library never delays it. Released by
// default.
void HoldHttpRequests();
void ReleaseHttpRequests();

}  // namespace tv
