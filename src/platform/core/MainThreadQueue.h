#pragma once
// Work posted by other threads (ads events, HTTP answers, fetch results). Game state is only
// touched when the engine drains the queue once per frame on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace tv {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  // Runs what was posted before the call; work posted while draining waits for the next frame.
  void Drain() {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(queue_);
    }
    for (auto& fn : work) fn();
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace tv
