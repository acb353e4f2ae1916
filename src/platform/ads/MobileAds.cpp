/*
 * Runs the ad SDK on a clock that moves only in Tick: delayed work waits in a timer list on the
 * main thread, and each tick passes what is due to an event thread and blocks until it has run.
 * Because of that wait, raised events can touch the main thread's state, such as the timer list,
 * without a lock of their own. One full-screen ad at a time is held in shown_, from
 * PresentFullScreen until the close button or the automatic close ends it through FinishShownAd.
 */
#include "platform/ads/MobileAds.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace tv::ads {

int AppStateNotifier::Subscribe(std::function<void(AppState)> fn) {
  std::lock_guard lock(mutex_);
  // Ids count up and are not reused, so a late Unsubscribe with an old id cannot remove a newer
  // subscriber.
  subscribers_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void AppStateNotifier::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(subscribers_, [id](auto& s) { return s.first == id; });
}

size_t AppStateNotifier::subscriberCount() const {
  std::lock_guard lock(mutex_);
  return subscribers_.size();
}

void AppStateNotifier::Raise(AppState s) {
  std::vector<std::pair<int, std::function<void(AppState)>>> copy;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run on a copy with the mutex released, so they may subscribe or unsubscribe
    // without deadlock. One removed during this round is still called in it, and one added waits
    // for the next.
    copy = subscribers_;
  }
  for (auto& [id, fn] : copy) fn(s);
}

MobileAds::MobileAds(AdSettings settings, Log& log, MainThreadQueue& mainThread)
    : settings_(std::move(settings)), log_(log), mainThread_(mainThread) {}

// Work already handed over is finished before the thread ends. Timers not yet due are dropped
// without being called.
MobileAds::~MobileAds() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void MobileAds::EventThreadMain() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !work_.empty(); });
    if (work_.empty() && stop_) return;
    // The queue is already empty while its last event is still running. Without busy_ the waiting
    // main thread would go on too early.
    busy_ = true;
    while (!work_.empty()) {
      auto fn = std::move(work_.front());
      work_.pop_front();
      // The lock is released during the event, so the event can call functions that take it, such
      // as eventThreadIdle.
      lock.unlock();
      fn();
      lock.lock();
    }
    busy_ = false;
    done_.notify_all();
  }
}

// Must not be called from an event: the event thread would wait for busy_ to clear, which only it
// can do.
void MobileAds::RunOnEventThread(std::vector<std::function<void()>> batch) {
  if (batch.empty()) return;
  // The event thread starts with its first events, not with the game: most boots raise none
  // before their first frame.
  if (!thread_.joinable()) thread_ = std::thread([this] { EventThreadMain(); });
  std::unique_lock lock(mutex_);
  for (auto& fn : batch) work_.push_back(std::move(fn));
  wake_.notify_all();
  done_.wait(lock, [this] { return work_.empty() && !busy_; });
}

bool MobileAds::eventThreadIdle() const {
  std::lock_guard lock(mutex_);
  return work_.empty() && !busy_;
}

void MobileAds::Schedule(double delay, std::function<void()> fn) {
  // Measured from the last tick, and a negative delay counts as zero. The sequence number keeps
  // timers with equal due times in the order they were scheduled.
  timers_.push_back(Timer{now_ + std::max(0.0, delay), seq_++, std::move(fn)});
}

void MobileAds::RaiseEvent(std::function<void()> fn) {
  if (raiseOnMainThread_) mainThread_.Post(std::move(fn));
  else fn();
}

void MobileAds::Tick(double now) {
  now_ = now;
  // A rewarded countdown, and the headless close after the ad's length.
  if (shown_) {
    double left = shown_->start + shown_->show.length - now_;
    if (screen_ && shown_->show.rewarded) screen_->UpdateFullScreen(std::max(0.0, left));
    // Runs before the timers are collected, so zero-delay work scheduled by the finished callback
    // is still raised in this tick.
    if (autoClose_ && left <= 1e-9) FinishShownAd(true);
  }
  // Due timers, in order of due time then of scheduling. A timer scheduled by a raised event
  // waits for the next tick.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // The tolerance lets a timer fire on the tick that meets its due time despite rounding. Due
    // timers leave the list before any of them runs, because a callback may add to it.
    if (it->due <= now_ + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  std::vector<std::function<void()>> batch;
  for (auto& t : due) batch.push_back(std::move(t.fn));
  RunOnEventThread(std::move(batch));
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
  if (!settings_.enabled) throw std::runtime_error("the mobile ads SDK is switched off");
  InitializationStatus status;
  for (auto& [name, ready] : settings_.adapters) {
    AdapterStatus a;
    a.InitializationState = ready ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
    a.Description = ready ? "Ready" : "Adapter not ready";
    status.adapters[name] = a;
  }
  // Set on the event thread while the main thread waits in Tick; the mutex taken afterwards makes
  // the write visible there.
  Schedule(settings_.initLatency, [this, status, done = std::move(done)] {
    initialized_ = true;
    // The completion is raised on the event thread whatever the events setting says.
    if (done) done(status);
  });
}

void MobileAds::ExecuteInUpdate(std::function<void()> fn) { mainThread_.Post(std::move(fn)); }

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdError>)> closed) {
  if (!initialized_) {
    if (closed) closed(AdError{"The SDK is not initialised."});
    return;
  }
  for (int i = 0; i < kFormatCount; ++i) {
    const FormatSettings& f = settings_.formats[i];
    log_.Infof("Ad inspector: {} fill={} latency={}s", FormatName(AdFormat(i)), f.fill ? "on" : "off", f.latency);
  }
  if (closed) closed(std::nullopt);
}

std::string MobileAds::SampleUnitId(AdFormat format) { return std::string("house-sample/") + FormatName(format); }

void MobileAds::NotifyAppState(AppState s) {
  // Subscribers hear of the change at the next tick, not inside this call.
  Schedule(0, [this, s] { appState_.Raise(s); });
}

// The outcome is fixed now, so settings changed during the latency do not affect this load. An
// empty unit id fails with its own message even when the format fills. Both callbacks must be
// callable, as neither is tested.
void MobileAds::AnswerLoad(AdFormat format, const std::string& unitId, std::function<void()> ok,
                           std::function<void(const AdError&)> failed) {
  const FormatSettings& f = settings_.format(format);
  bool fills = f.fill && !unitId.empty() && settings_.enabled;
  AdError error{unitId.empty() ? "Invalid ad unit id." : f.error};
  Schedule(f.latency, [fills, error, ok = std::move(ok), failed = std::move(failed)] {
    if (fills) ok();
    else failed(error);
  });
}

const Creative& MobileAds::NextCreative() {
  static const Creative none;
  if (settings_.creatives.empty()) return none;
  // Takes turns: three creatives give 0, 1, 2, 0. The remainder uses the current size, so the list
  // may change between calls, but the returned reference is good only while the list is left
  // unchanged.
  return settings_.creatives[creative_++ % settings_.creatives.size()];
}

const Creative& MobileAds::NextBanner() {
  static const Creative none;
  if (settings_.banners.empty()) return none;
  return settings_.banners[banner_++ % settings_.banners.size()];
}

const Creative& MobileAds::NextRectangle() {
  static const Creative none;
  if (settings_.rectangles.empty()) return none;
  return settings_.rectangles[rectangle_++ % settings_.rectangles.size()];
}

bool MobileAds::PresentFullScreen(FullScreenShow show) {
  // Refused before a creative is taken, so a rejected show does not use up a turn.
  if (shown_) return false;
  const Creative& creative = NextCreative();
  bool rewarded = show.rewarded;
  AdFormat format = show.format;
  shown_ = Shown{std::move(show), now_};
  if (screen_) screen_->ShowFullScreen(format, creative, rewarded, [this] { ClosePressed(); });
  // Fills the countdown label straight away; otherwise it would be blank until the next tick.
  if (screen_ && rewarded) screen_->UpdateFullScreen(shown_->show.length);
  return true;
}

std::optional<AdFormat> MobileAds::shownFormat() const {
  if (!shown_) return std::nullopt;
  return shown_->show.format;
}

void MobileAds::ClosePressed() {
  // With a start of 10 and a length of 5, closing at 14.9 reports false and at 15 reports true.
  if (!shown_) return;
  // The close button grants a rewarded ad only once its countdown has run out.
  FinishShownAd(now_ + 1e-9 >= shown_->start + shown_->show.length);
}

void MobileAds::FinishShownAd(bool watched) {
  if (!shown_) return;
  // The callback is moved out, the state cleared and the screen hidden before it is called, so it
  // can present another ad at once. In another order that ad would be refused, or hidden again.
  auto finished = std::move(shown_->show.finished);
  shown_.reset();
  if (screen_) screen_->HideFullScreen();
  if (finished) finished(watched);
}

}  // namespace tv::ads
