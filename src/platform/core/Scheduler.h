#pragma once
// Runs timed sequences and delayed calls for the World's components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"

namespace tv {

class Component;
class Time;
class Log;

class Scheduler {
 public:
  Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~Scheduler();

  // Runs the sequence up to its first wait; returns a null handle when it ended there.
  CoroutineHandle Start(Component* owner, Task task);
  void Stop(CoroutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(CoroutineHandle h) const;
  size_t runningCount() const;

  void Invoke(Component* owner, std::string_view op, float delay, float rate);
  bool IsInvoking(const Component* owner, std::string_view op) const;  // empty op: any
  void CancelInvoke(const Component* owner, std::string_view op);      // empty op: all

  enum class Phase { Frame, EndOfFrame, FixedStep };
  void Run(Phase phase);
  void RunInvokes();
  void Compact();

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::vector<Task::Handle> stack;  // innermost awaited sequence last
    bool dead = false;
    bool running = false;
  };
  struct Pending {
    Component* owner;
    std::string op;
    double due;
    float rate;  // <= 0: once
    bool dead = false;
  };
  bool Ready(const Entry& e, Phase phase) const;
  void Drive(Entry& e);
  static void DestroyFrames(Entry& e);

  const Time& time_;
  Log& log_;
  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: sequences start others
  std::vector<Pending> invokes_;
  uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace tv
