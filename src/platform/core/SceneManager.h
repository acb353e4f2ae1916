#pragma once
// Scenes are a name and a builder. A direct load replaces the active scene at the end of the
// frame; an asynchronous load builds step by step over frames, reports progress 0..0.9 and, once
// activation is allowed, switches at the end of that frame (progress 1, done).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

class Engine;

// Handed to a builder: create objects through `world`; heavy work can be split into steps,
// one run per frame during an asynchronous load.
class SceneBuild {
 public:
  SceneBuild(World& world, std::string name) : world(world), name(std::move(name)) {}
  World& world;
  const std::string name;
  void Step(std::function<void()> fn) { steps.push_back(std::move(fn)); }
  std::vector<std::function<void()>> steps;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  SceneId id_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool started_ = false;
  size_t nextStep_ = 0;
  std::unique_ptr<SceneBuild> build_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(std::string name, SceneBuilder builder);
  // Called instead of crashing when a builder or one of its steps throws (a scene file that does
  // not load, a strict lookup that missed); the build's remaining steps are dropped. Without a
  // handler the error is logged and the scene stays as far as it got.
  using BuildErrorHandler = std::function<void(SceneBuild&, const std::string& error)>;
  void SetBuildErrorHandler(BuildErrorHandler handler) { onBuildError_ = std::move(handler); }
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Returns false (and logs an error) for a scene that is not registered.
  bool LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  const std::string& activeSceneName() const { return activeName_; }
  SceneId activeScene() const;
  int loadCount() const { return loadCount_; }

  // Engine side: advances asynchronous loads one step (frame start) and switches scenes (frame end).
  void AdvanceLoads();
  void ApplyPendingSwitch();

 private:
  void Activate(SceneId id, const std::string& name);
  Engine& engine_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  BuildErrorHandler onBuildError_;
  void RunGuarded(SceneBuild& build, const std::function<void()>& work);
  std::string activeName_;
  std::string pendingDirect_;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;
  SceneId nextId_ = 1;
  int loadCount_ = 0;
};

}  // namespace tv
