#pragma once
// The World owns every GameObject and runs the lifecycle rules of Component.h. Lists walked
// during a frame are never changed while walked: components that join during a frame wait in
// `pending` lists merged at the start of the next walk, destroyed ones are removed at the end
// of the frame.
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"

namespace tv {

class Engine;

// Name globs of the lookups: '*' matches any run of characters, '?' one character.
bool GlobMatch(std::string_view glob, std::string_view name);

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const { return engine_; }

  // Creates an object in the scene being built (or the active scene). Active by default.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Copies a template object with its children, components and fields. Refs that pointed
  // inside the template point inside the copy. The copy is active when the template is.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Takes effect at the end of the frame (children go with their parent).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Now: only for tear-down outside a frame walk (scene switch, tests).
  void DestroyImmediate(GameObject* object);
  void MarkPersistent(GameObject* object);  // lives through scene changes (root objects only)

  // While a batch is open, OnCreate/OnEnable of new objects wait until it closes, so a scene
  // builder can create objects and wire their fields before any hook runs.
  void BeginBatch();
  void EndBatch();
  struct Batch {
    explicit Batch(World& w) : w(w) { w.BeginBatch(); }
    ~Batch() { w.EndBatch(); }
    World& w;
  };

  // Lookups over loaded scenes. Name: the first match active in the hierarchy wins, else the
  // first match. A path ("Canvas/Garage/BuyBtn") starts at a root object.
  GameObject* Find(std::string_view nameOrPath) const;
  // Every live object whose name matches a glob ('*' any run of characters, '?' one), in
  // creation order, active or not.
  std::vector<GameObject*> FindAllMatching(std::string_view glob) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (Visible(*o) && (includeInactive || o->activeInHierarchy()))
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (Visible(*o) && (includeInactive || o->activeInHierarchy()))
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  // The active and enabled components of a registered class (one that names a RegistryBase,
  // see GameObject.h), in creation order, without walking the objects or copying the list: what
  // the renderer, the UI and the audio system iterate every frame. Objects of a hidden (still
  // loading) scene are skipped. A walk may change the registry it walks: a member that leaves
  // meanwhile (disabled, deactivated, destroyed) is not visited from then on, one that joins
  // waits for the next walk; the list is compacted only when no walk of it is open.
  template <class T>
  class RegistryView;
  template <class T>
  RegistryView<T> Registered() {
    return RegistryView<T>(*this, OpenRegistry(detail::RegistryIdOf<typename T::RegistryBase>()));
  }
  // Slots the registry of T holds now, members and holes alike: what it costs in memory.
  template <class T>
  size_t RegistrySlots() const {
    int16_t id = detail::RegistryIdOf<typename T::RegistryBase>();
    return id >= 0 && size_t(id) < registries_.size() ? registries_[size_t(id)].items.size() : 0;
  }
  // The component of that class the script driver talks to: the latest `instance` when the
  // class has one and it is alive, else the first active one, else the first one.
  Component* FindComponentByClass(std::string_view className) const;
  size_t objectCount() const { return objects_.size(); }

  Scheduler& scheduler() { return scheduler_; }

  // Frame phases, called by the Engine in order.
  void RunPendingStarts();
  void RunPhysicsStepHooks();
  void RunFrameHooks();
  void RunLateFrameHooks();
  void RunEndOfFrame();  // destroys queued objects and components

  // Scene bookkeeping, used by the SceneManager.
  SceneId activeScene() const { return activeScene_; }
  void SetBuildScene(SceneId id) { buildScene_ = id; }
  SceneId buildScene() const { return buildScene_; }  // where CreateObject puts new roots
  void SetSceneVisible(SceneId id, bool visible);
  void DestroyScene(SceneId id);  // immediately: every object of that scene
  void AwakenDeferred(SceneId id);
  void SetActiveScene(SceneId id) { activeScene_ = id; }

  void NoteInstance(Component* c);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  bool Visible(const GameObject& o) const;
  void UpdateActiveState(GameObject* root);
  void Awaken(GameObject* o);
  void AwakenComponent(Component* c);
  void SetActiveAndEnabled(Component* c, bool on);
  struct Registry {
    std::vector<Component*> items;  // holes (null) where members left since the last tidy
    size_t holes = 0;
    bool untidy = false;
    int walks = 0;  // open RegistryViews
  };
  void JoinRegistry(Component* c);
  void LeaveRegistry(Component* c);
  static void Tidy(Registry& r);
  Registry& OpenRegistry(int16_t id);  // tidied unless a walk of it is open
  // A deque: a registry made while another is walked leaves the walked one where it is.
  std::deque<Registry> registries_;
  void QueueStart(Component* c);
  void CollectDestroy(GameObject* o, std::vector<GameObject*>& out);
  void DestroyNow(const std::vector<GameObject*>& objects, const std::vector<Component*>& components);
  GameObject* CloneTree(const GameObject& src, Transform* parent, class CloneContext& ctx);
  void RegisterHooks(Component* c);
  void UnregisterHooks(const std::unordered_set<const Component*>& gone);

  struct HookList {
    std::vector<Component*> items;
    std::vector<Component*> pending;
    void Merge();
  };
  void Walk(HookList& list, void (Component::*hook)());

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  HookList frame_, late_, physics_;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<GameObject*> batchAwaken_;
  std::map<SceneId, std::vector<GameObject*>> deferredAwaken_;  // async loads not yet activated
  std::unordered_set<SceneId> hiddenScenes_;
  std::map<std::string, Ref<Component>, std::less<>> instances_;
  Scheduler scheduler_;
  int batchDepth_ = 0;
  SceneId buildScene_ = 0;
  SceneId activeScene_ = 0;
};

// What World::Registered returns: a range over the registry itself, open for as long as it lives
// (the range of a for loop).
template <class T>
class World::RegistryView {
 public:
  RegistryView(World& world, Registry& registry) : world_(world), registry_(registry), end_(registry.items.size()) {
    ++registry_.walks;
  }
  ~RegistryView() { --registry_.walks; }
  RegistryView(const RegistryView&) = delete;
  RegistryView& operator=(const RegistryView&) = delete;

  class iterator {
   public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    T* operator*() const { return static_cast<T*>(view_->registry_.items[i_]); }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return i_ >= view_->end_; }

   private:
    friend class RegistryView;
    iterator(const RegistryView* view) : view_(view) { Skip(); }
    void Skip() {
      const auto& items = view_->registry_.items;
      const World& w = view_->world_;
      while (i_ < view_->end_ && (!items[i_] || (!w.hiddenScenes_.empty() && !w.Visible(*items[i_]->gameObject())))) ++i_;
    }
    const RegistryView* view_;
    size_t i_ = 0;
  };
  iterator begin() const { return iterator(this); }
  std::default_sentinel_t end() const { return {}; }

 private:
  World& world_;
  Registry& registry_;
  size_t end_;  // members that join during the walk come after it
};

}  // namespace tv
