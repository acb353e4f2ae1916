#pragma once
// The engine: owns the world, time, scenes, log and the main-thread queue, and runs frames.
//
// Frame order (Engine::Frame):
//   1. pending starts        OnStart of components that became active since the last frame
//   2. fixed steps           0..N times: OnPhysicsStep hooks, fixed-step sequences, simulation,
//                            contact hooks (trigger / collision), capped at Time::kMaxFixedStepsPerFrame
//   3. main-thread queue     work posted by other threads
//   4. frame hooks           OnFrame
//   5. timed sequences       sequences and Invoke calls whose wait is over
//   6. late-frame hooks      OnLateFrame
//   7. render                every registered system's Render (nothing in the null back end)
//   8. end of frame          end-of-frame sequences, destroys, scene switch, asynchronous loads
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace tv {

// A subsystem that takes part in the frame (physics, rendering, audio, input).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}             // before anything else (input polling)
  virtual void Simulate(float dt) {}       // inside each fixed step, after the step hooks
  virtual void DispatchContacts() {}       // after Simulate, outside the simulation
  virtual void Render() {}                 // phase 7
  virtual void EndFrame() {}               // after destroys
};

class Engine {
 public:
  explicit Engine(Clock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return scenes_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Clock& clock() { return clock_; }

  void Frame();
  // For a manual clock: advance it by `ticks` and run one frame.
  void StepFrame(int ticks = 1);

  // Services: the store, input, renderer, mixer ... registered by the app by type.
  template <class T>
  void Provide(T* service) { services_[std::type_index(typeid(T))] = service; }
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Provides a service the engine then owns until it ends: the stand-in made when the app gave none.
  template <class T>
  T& Adopt(std::unique_ptr<T> service) {
    T& kept = *service;
    adopted_.push_back(std::shared_ptr<void>(std::move(service)));
    Provide(&kept);
    return kept;
  }
  void AddSystem(EngineSystem* s) { systems_.push_back(s); }
  void RemoveSystem(EngineSystem* s);

  // Application state the game sets (quit, target frame rate, screen sleep).
  void Quit(int code = 0) { quitRequested_ = true; exitCode_ = code; }
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  int targetFrameRate = -1;  // -1: as fast as the loop runs
  bool screenNeverSleeps = false;

 private:
  Clock& clock_;
  Log log_;
  Time time_;
  std::unique_ptr<World> world_;
  SceneManager scenes_;
  MainThreadQueue mainThread_;
  std::unordered_map<std::type_index, void*> services_;
  // Destroyed after the world (reset first in ~Engine) and before the log they may write to.
  std::vector<std::shared_ptr<void>> adopted_;
  std::vector<EngineSystem*> systems_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace tv
