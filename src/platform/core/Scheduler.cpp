/*
 * Runs coroutines, each held as a stack of nested frames, and named calls that fall due at a given
 * time. Start drives a new sequence to its first wait; Run later resumes those whose wait is over
 * in the given phase, and RunInvokes makes the calls that are due. Stopping or cancelling only
 * marks an item dead. Compact removes dead items, but only while walking_ is zero, so nothing is
 * freed under a running walk.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv {

namespace {
// Waits compare against times summed from float frame deltas; this keeps a 2 s wait from
// slipping a frame because 120 × (1/60) summed to 1.9999999.
constexpr double kTimeSlack = 1e-6;
}

Scheduler::~Scheduler() {
  for (auto& e : entries_) DestroyFrames(*e);
}

void Scheduler::DestroyFrames(Entry& e) {
  // Innermost first: a parent frame owns nothing of its child's.
  while (!e.stack.empty()) {
    e.stack.back().destroy();
    e.stack.pop_back();
  }
}

CoroutineHandle Scheduler::Start(Component* owner, Task task) {
  Task::Handle h = task.Release();
  if (!h) return {};
  h.promise().time = &time_;
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  e->stack.push_back(h);
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  // The sequence may call Stop on itself; the raised count makes Compact return early, so the
  // frame being resumed is not destroyed.
  ++walking_;
  Drive(*raw);
  --walking_;
  if (raw->dead) return {};
  return CoroutineHandle{raw->id};
}

// Resumes the innermost frame until it waits, fails or leaves the stack empty. If A awaits B, B is
// pushed and resumed; when B finishes it is popped and A continues, all within this call.
void Scheduler::Drive(Entry& e) {
  while (!e.dead && !e.stack.empty()) {
    Task::Handle h = e.stack.back();
    // Ready refuses a running entry, so a Run started from inside the sequence cannot resume it a
    // second time.
    e.running = true;
    h.resume();
    e.running = false;
    auto& p = h.promise();
    if (p.error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
      log_.Errorf("A timed sequence of {} stopped on an exception: {}", e.owner ? e.owner->ClassName() : "?", what);
      // An error in an awaited child ends the whole entry; it is not passed to the parent. The
      // frames stay on the stack until Compact destroys them.
      e.dead = true;
      break;
    }
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      continue;  // the awaiting parent goes on at once
    }
    if (p.child) {
      Task::Handle child = p.child;
      // Cleared so that the same child is not pushed again after the parent next resumes.
      p.child = {};
      e.stack.push_back(child);
      continue;
    }
    break;  // waiting
  }
  if (e.stack.empty()) e.dead = true;
}

bool Scheduler::Ready(const Entry& e, Phase phase) const {
  if (e.dead || e.running || e.stack.empty()) return false;
  const WaitState& w = e.stack.back().promise().wait;
  struct V {
    const Time& t;
    Phase phase;
    bool operator()(const wait::None&) const { return phase == Phase::Frame; }
    bool operator()(const wait::NextFrame& n) const { return phase == Phase::Frame && t.frameCount() > n.afterFrame; }
    bool operator()(const wait::ScaledUntil& s) const { return phase == Phase::Frame && t.time() + kTimeSlack >= s.time; }
    bool operator()(const wait::RealUntil& r) const { return phase == Phase::Frame && t.realtimeSinceStartup() + kTimeSlack >= r.realtime; }
    bool operator()(const wait::Condition& c) const { return phase == Phase::Frame && (!c.done || c.done()); }
    bool operator()(const wait::EndOfFrame&) const { return phase == Phase::EndOfFrame; }
    bool operator()(const wait::FixedStep&) const { return phase == Phase::FixedStep; }
  };
  // Each kind of wait can end in one phase only, so an EndOfFrame wait is untouched by a Frame
  // walk.
  return std::visit(V{time_, phase}, w);
}

void Scheduler::Run(Phase phase) {
  ++walking_;
  // Sequences started during this walk already ran to their first wait; they wait for the next.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (Ready(e, phase)) Drive(e);
  }
  --walking_;
  Compact();
}

void Scheduler::Compact() {
  // A count, not a flag, because walks nest: a Start inside Run takes it from 1 to 2 and back, and
  // the outer walk still holds off removal.
  if (walking_ > 0) return;
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
    if (!e->dead) return false;
    // Done inside the predicate because the elements remove_if leaves past its result are
    // moved-from.
    DestroyFrames(*e);
    return true;
  });
  entries_.erase(it, entries_.end());
  std::erase_if(invokes_, [](const Pending& p) { return p.dead; });
}

void Scheduler::Stop(CoroutineHandle h) {
  for (auto& e : entries_)
    if (e->id == h.id) e->dead = true;
  Compact();
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->dead = true;
  Compact();
}

bool Scheduler::IsRunning(CoroutineHandle h) const {
  for (auto& e : entries_)
    if (e->id == h.id) return !e->dead;
  return false;
}

size_t Scheduler::runningCount() const {
  size_t n = 0;
  for (auto& e : entries_) n += !e->dead;
  return n;
}

void Scheduler::Invoke(Component* owner, std::string_view op, float delay, float rate) {
  // A negative delay counts as zero, and the call still waits for RunInvokes.
  invokes_.push_back(Pending{owner, std::string(op), time_.time() + std::max(0.0f, delay), rate});
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view op) const {
  for (auto& p : invokes_)
    if (!p.dead && p.owner == owner && (op.empty() || p.op == op)) return true;
  return false;
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view op) {
  for (auto& p : invokes_)
    if (p.owner == owner && (op.empty() || p.op == op)) p.dead = true;
  Compact();
}

void Scheduler::RunInvokes() {
  ++walking_;
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].dead || time_.time() + kTimeSlack < invokes_[i].due) continue;
    // Copy out: the call may add invokes and move the list.
    Component* owner = invokes_[i].owner;
    std::string op = invokes_[i].op;
    // The list is updated before the call, so an operation that cancels itself stays cancelled.
    // The next time counts from the old due time, not from now: due 2.0 at rate 0.5, run at 2.01,
    // is next due at 2.5.
    if (invokes_[i].rate > 0) invokes_[i].due += invokes_[i].rate;
    else invokes_[i].dead = true;
    owner->CallOperation(op);
  }
  --walking_;
  Compact();
}

}  // namespace tv
