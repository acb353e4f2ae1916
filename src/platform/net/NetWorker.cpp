/*
 * Runs queued jobs one at a time, in order, on a thread that sleeps while the queue is empty.
 */
#include "platform/net/NetWorker.h"

namespace tv {

NetWorker::NetWorker() : thread_([this] { Loop(); }) {}

NetWorker::~NetWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  // Comes before the join, which would otherwise wait out a request that uses this cancel.
  cancel_.Cancel();
  wake_.notify_all();
  thread_.join();
}

void NetWorker::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool NetWorker::Idle() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty() && !busy_;
}

void NetWorker::Loop() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
    }
    // Runs unlocked, so Run and Idle never wait for a slow job.
    job();
    std::lock_guard lock(mutex_);
    busy_ = false;
  }
}

}  // namespace tv
