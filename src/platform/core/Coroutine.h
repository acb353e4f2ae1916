#pragma once
// Timed sequences: C++20 coroutines started on a component.
//
//   Task Blink() {
//     while (true) { light->SetActive(!light->activeSelf()); co_await WaitSeconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// A sequence runs at once up to its first wait, then resumes in the frame's sequence phase
// (end-of-frame waits after rendering). It stops when its component's object is deactivated
// or destroyed, when stopped by handle, or with StopAllCoroutines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace tv {

class Time;

namespace wait {
struct None {};
struct NextFrame { int64_t afterFrame; };
struct ScaledUntil { double time; };     // game time: stands still at time scale 0
struct RealUntil { double realtime; };   // real time since start: ignores the time scale
struct Condition { std::function<bool()> done; };
struct EndOfFrame {};
struct FixedStep {};
}  // namespace wait

using WaitState = std::variant<wait::None, wait::NextFrame, wait::ScaledUntil, wait::RealUntil,
                               wait::Condition, wait::EndOfFrame, wait::FixedStep>;

class Task {
 public:
  struct promise_type {
    WaitState wait;
    const Time* time = nullptr;          // set when the sequence is started
    std::coroutine_handle<promise_type> child;  // a nested sequence being awaited
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return bool(h_); }

  // `co_await OtherSequence();` runs the nested sequence to its end before continuing.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept {
      child.promise().time = parent.promise().time;
      parent.promise().child = child;
      parent.promise().wait = wait::None{};
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Awaitables. Each records in the promise what the scheduler waits for.
template <class Derived>
struct WaitAwaitable {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { h.promise().wait = static_cast<Derived*>(this)->State(*h.promise().time); }
  void await_resume() const noexcept {}
};

struct NextFrame : WaitAwaitable<NextFrame> {
  WaitState State(const Time& t) const;
};
struct WaitSeconds : WaitAwaitable<WaitSeconds> {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  WaitState State(const Time& t) const;
};
struct WaitRealSeconds : WaitAwaitable<WaitRealSeconds> {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  WaitState State(const Time& t) const;
};
struct WaitUntil : WaitAwaitable<WaitUntil> {
  explicit WaitUntil(std::function<bool()> f) : done(std::move(f)) {}
  std::function<bool()> done;
  WaitState State(const Time&) const { return wait::Condition{done}; }
};
struct WaitEndOfFrame : WaitAwaitable<WaitEndOfFrame> {
  WaitState State(const Time&) const { return wait::EndOfFrame{}; }
};
struct WaitFixedStep : WaitAwaitable<WaitFixedStep> {
  WaitState State(const Time&) const { return wait::FixedStep{}; }
};

struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace tv
