#pragma once
// One thread that runs blocking network jobs in order, so a frame never waits on the network.
// A job reports back by posting to the engine's main-thread queue; it never touches game state.
// The destructor cancels the request in flight (see cancel()) and joins.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/net/Http.h"

namespace tv {

class NetWorker {
 public:
  NetWorker();
  ~NetWorker();
  NetWorker(const NetWorker&) = delete;
  NetWorker& operator=(const NetWorker&) = delete;

  void Run(std::function<void()> job);
  // Cancelled while shutting down: pass it to HttpPerform so a stalled request ends at once.
  HttpCancel* cancel() { return &cancel_; }
  bool Idle() const;

 private:
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  std::atomic<bool> stop_{false};
  HttpCancel cancel_;
  std::thread thread_;
};

}  // namespace tv
