/*
 * Keeps scene builders by name and carries out two kinds of load. A direct load only records a
 * name, which ApplyPendingSwitch activates and then builds in one go. An asynchronous load is
 * built piece by piece by AdvanceLoads in a hidden scene, which ApplyPendingSwitch later
 * activates. Both take ids from one counter and run builder code through RunGuarded.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace tv {

void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (auto& [n, b] : builders_) out.push_back(n);
  return out;
}

SceneId SceneManager::activeScene() const { return engine_.world().activeScene(); }

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    engine_.log().Errorf("Scene '{}' couldn't be loaded because it is not part of the game", name);
    return false;
  }
  // Only the name is kept, so a second call before the switch replaces the first.
  pendingDirect_ = std::string(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = std::string(name);
  if (!Has(name)) {
    engine_.log().Errorf("Scene '{}' couldn't be loaded because it is not part of the game", name);
    return op;  // never progresses: the caller's poll simply waits, as with a failed load
  }
  op->id_ = nextId_++;
  engine_.world().SetSceneVisible(op->id_, false);
  loads_.push_back(op);
  return op;
}

void SceneManager::Activate(SceneId id, const std::string& name) {
  World& w = engine_.world();
  SceneId old = w.activeScene();
  w.DestroyScene(old);
  w.SetSceneVisible(id, true);
  w.SetActiveScene(id);
  w.SetBuildScene(id);
  activeName_ = name;
  ++loadCount_;
  engine_.log().Infof("Scene '{}' is active", name);
}

void SceneManager::RunGuarded(SceneBuild& build, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    // Clearing the steps ends the caller's work: the loop in ApplyPendingSwitch runs out, and
    // AdvanceLoads clamps nextStep_ to the new size, so a failed load still counts as built and
    // can activate.
    build.steps.clear();
    if (onBuildError_) onBuildError_(build, e.what());
    else engine_.log().Errorf("Scene '{}' could not be built: {}", build.name, e.what());
  }
}

void SceneManager::ApplyPendingSwitch() {
  if (!pendingDirect_.empty()) {
    std::string name = std::move(pendingDirect_);
    // Cleared before the builder runs, so a LoadScene made during the build is kept for the next
    // call.
    pendingDirect_.clear();
    SceneId id = nextId_++;
    Activate(id, name);
    World& w = engine_.world();
    World::Batch batch(w);
    SceneBuild build(w, name);
    RunGuarded(build, [&] { builders_.find(name)->second(build); });
    // The size is read again each round and the step is copied, because a step may add steps and
    // move the vector.
    for (size_t i = 0; i < build.steps.size(); ++i) {
      auto step = build.steps[i];
      RunGuarded(build, step);
    }
  }
  for (auto& op : loads_) {
    // started_ must be tested before build_ is used: build_ is null until AdvanceLoads first
    // reaches the load.
    if (op->done_ || !op->started_ || op->nextStep_ < op->build_->steps.size() || !op->allowSceneActivation) continue;
    Activate(op->id_, op->scene_);
    engine_.world().AwakenDeferred(op->id_);
    op->progress_ = 1.0f;
    op->done_ = true;
    op->build_.reset();
  }
  std::erase_if(loads_, [](const std::shared_ptr<AsyncOperation>& op) { return op->done_; });
}

void SceneManager::AdvanceLoads() {
  World& w = engine_.world();
  for (auto& op : loads_) {
    if (op->done_) continue;
    SceneId saved = w.activeScene();
    w.SetBuildScene(op->id_);
    if (!op->started_) {
      op->started_ = true;
      op->build_ = std::make_unique<SceneBuild>(w, op->scene_);
      RunGuarded(*op->build_, [&] { builders_.find(op->scene_)->second(*op->build_); });
    } else if (op->nextStep_ < op->build_->steps.size()) {
      // Steps are copied out: a step may add more steps.
      auto step = op->build_->steps[op->nextStep_++];
      RunGuarded(*op->build_, step);
    }
    if (op->nextStep_ > op->build_->steps.size()) op->nextStep_ = op->build_->steps.size();  // steps dropped
    w.SetBuildScene(saved);
    size_t total = op->build_->steps.size();
    // The builder takes one call and each step another. With 4 steps progress reads 0, 0.225,
    // 0.45, 0.675, 0.9; the final 1 is set on activation.
    op->progress_ = total == 0 ? 0.9f : 0.9f * float(op->nextStep_) / float(total);
  }
}

}  // namespace tv
