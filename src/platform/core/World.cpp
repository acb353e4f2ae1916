/*
 * Owns the objects and takes them through creation, activation, frame hooks and destruction. A new
 * object is awakened at once, or waits in a list while its scene is hidden or a batch is open.
 * Awakening runs OnCreate and OnEnable and queues OnStart; the frame phases then call components
 * that are active, started and not marked for destruction. Destroy only marks and queues, and
 * RunEndOfFrame passes the queues to DestroyNow, which runs the last hooks, takes the dead out of
 * the working lists and frees them.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/CloneContext.h"
#include "platform/core/Engine.h"

namespace tv {

// [SECTION] creation and copies ----------------------------------------------------------------

World::World(Engine& engine) : engine_(engine), scheduler_(engine.time(), engine.log()) {}

World::~World() {
  // Tear down without hooks: the engine is going away, nothing may run any more.
  for (auto& o : objects_)
    for (auto& c : o->components_) c->MarkDead();
  objects_.clear();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  // A child belongs to its parent's scene, whatever scene is being built.
  o->scene_ = parent ? parent->gameObject()->scene_ : buildScene_;
  objects_.push_back(std::move(owned));
  o->AttachComponent(std::make_unique<Transform>(), 0, -1, &detail::CloneAs<Transform>);
  if (parent) {
    // Linked by hand instead of through SetParent: the new transform is stale already, and the
    // activity flag is set just below without running hooks.
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
  }
  o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // The hidden scene is tested before the batch, so an object of a loading scene waits for
  // AwakenDeferred even if the batch that made it closes earlier.
  if (hiddenScenes_.count(o->scene_)) deferredAwaken_[o->scene_].push_back(o);
  else if (batchDepth_ > 0) batchAwaken_.push_back(o);
  else Awaken(o);
  return o;
}

// Copies depth first and records each source and its copy in ctx. Refs are redirected by the
// caller's Remap once the whole tree exists, so no hook may run before that; Instantiate holds a
// batch open for this.
GameObject* World::CloneTree(const GameObject& src, Transform* parent, CloneContext& ctx) {
  GameObject* o = CreateObject(src.name_, parent);
  o->tag_ = src.tag_;
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  ctx.Map(&src, o);
  ctx.Map(src.transform_, o->transform_);
  // CreateObject has already made the Transform, so its values are copied here and the component
  // loop skips it.
  o->transform_->SetLocalPosition(src.transform_->localPosition);
  o->transform_->SetLocalRotation(src.transform_->localRotation);
  o->transform_->SetLocalScale(src.transform_->localScale);
  for (auto& c : src.components_) {
    if (c.get() == src.transform_ || c->destroyQueued_) continue;
    // Without a cloner, or when the cloner returns null, the component is left out with a warning
    // and the rest of the object is still copied.
    auto copy = c->cloner_ ? c->cloner_(*c) : nullptr;
    if (!copy) {
      engine_.log().Warningf("Instantiate: {} on '{}' cannot be copied; left out", c->ClassName(), src.name_);
      continue;
    }
    ctx.Map(c.get(), copy.get());
    o->AttachComponent(std::move(copy), c->hooks_, c->registry_, c->cloner_);
  }
  for (Transform* child : src.transform_->children_)
    if (!child->gameObject()->destroyQueued_) CloneTree(*child->gameObject(), o->transform_, ctx);
  return o;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* root;
  {
    // The inner scope closes the batch after the remap and the flag pass, so hooks see finished
    // copies. Inside an outer batch they wait for that one to close.
    Batch batch(*this);
    CloneContext ctx;
    root = CloneTree(original, parent, ctx);
    ctx.Remap();
    // activeSelf was copied after each child was created: settle the hierarchy flags.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      Transform* p = o->transform_->parent_;
      // A parent is popped before its children are pushed, so its flag is final when they read it.
      o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
      for (Transform* c : o->transform_->children_) stack.push_back(c->gameObject());
    }
  }
  return root;
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  // Batches nest; only the outermost close awakens objects.
  if (--batchDepth_ > 0) return;
  std::vector<GameObject*> list;
  // Swapped out first, so a hook that opens a batch of its own fills a fresh list and not the one
  // being walked.
  list.swap(batchAwaken_);
  for (GameObject* o : list)
    if (o->IsAlive()) Awaken(o);
}

// [SECTION] activation ---------------------------------------------------------------------------

void World::Awaken(GameObject* o) {
  // Set even when the object is inactive: UpdateActiveState passes over objects without this flag,
  // and a later activation has to get through.
  o->awakened_ = true;
  if (!o->activeInHierarchy_ || o->destroyQueued_) return;
  // The size is read on each pass, so a hook may add components to this object. One that is
  // reached twice does no harm, as the flags in AwakenComponent and SetActiveAndEnabled stop
  // repeats.
  for (size_t i = 0; i < o->components_.size(); ++i) AwakenComponent(o->components_[i].get());
}

void World::AwakenComponent(Component* c) {
  GameObject* o = c->owner_;
  if (c->destroyQueued_ || o->destroyQueued_) return;
  // OnCreate runs once, even for a disabled component. The flag is set before the call, so a
  // nested awakening from inside the hook does not run it again.
  if (!c->created_) {
    c->created_ = true;
    RegisterHooks(c);
    c->OnCreate();
  }
  // Tested after OnCreate, because that hook may have disabled the component, deactivated its
  // object or destroyed either.
  if (c->enabled_ && o->activeInHierarchy_ && !c->destroyQueued_) SetActiveAndEnabled(c, true);
}

void World::SetActiveAndEnabled(Component* c, bool on) {
  // Callers may repeat a state freely; OnEnable and OnDisable run only on a real change.
  if (c->activeAndEnabled_ == on) return;
  c->activeAndEnabled_ = on;
  if (c->registry_ >= 0) {
    if (on) JoinRegistry(c);
    else LeaveRegistry(c);
  }
  if (on) {
    c->OnEnable();
    // Enabling a second time queues no second OnStart.
    if (!c->started_) QueueStart(c);
  } else {
    c->OnDisable();
    // Sequences end with the object's activity, not with the component's enabled flag.
    if (!c->owner_->activeInHierarchy_) scheduler_.StopAll(c);
  }
}

// [SECTION] registries ---------------------------------------------------------------------------

void World::JoinRegistry(Component* c) {
  if (size_t(c->registry_) >= registries_.size()) registries_.resize(size_t(c->registry_) + 1);
  Registry& r = registries_[size_t(c->registry_)];
  // A registry nobody reads (meshes with no renderer, headless) is never tidied on read, and
  // every scene round trip would leave its members' holes behind for good.
  if (r.walks == 0 && r.holes > 64 && r.holes * 2 > r.items.size()) Tidy(r);
  c->registrySlot_ = uint32_t(r.items.size());
  r.items.push_back(c);
  r.untidy = true;
}

void World::LeaveRegistry(Component* c) {
  Registry& r = registries_[size_t(c->registry_)];
  // Leaves a hole instead of erasing, which keeps the other members' slots and the position of an
  // open walk valid. The slot is compared first so that another member's entry is not cleared.
  if (c->registrySlot_ < r.items.size() && r.items[c->registrySlot_] == c) {
    r.items[c->registrySlot_] = nullptr;
    ++r.holes;
  }
  r.untidy = true;
}

// Callers check that no walk is open, since moving members would make a RegistryView skip or
// repeat some.
void World::Tidy(Registry& r) {
  // Members left as holes; joiners went to the end. Back to creation order, slots renumbered.
  std::erase(r.items, nullptr);
  std::stable_sort(r.items.begin(), r.items.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  // Slots must match positions again, or LeaveRegistry would miss its member. Orders 1, hole, 3, 2
  // become 1, 2, 3 in slots 0 to 2.
  for (size_t i = 0; i < r.items.size(); ++i) r.items[i]->registrySlot_ = uint32_t(i);
  r.holes = 0;
  r.untidy = false;
}

World::Registry& World::OpenRegistry(int16_t id) {
  if (size_t(id) >= registries_.size()) registries_.resize(size_t(id) + 1);
  Registry& r = registries_[size_t(id)];
  // A nested walk gets the list as it stands: its iterator skips the holes, but late joiners are
  // still at the end, out of creation order.
  if (r.untidy && r.walks == 0) Tidy(r);  // only on frames where membership changed
  return r;
}

void World::QueueStart(Component* c) {
  // Disabling and enabling again before the start pass must not give a second entry.
  if (c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void World::UpdateActiveState(GameObject* root) {
  // First settle every flag of the subtree, then run hooks, so a hook sees a consistent tree.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    Transform* p = o->transform_->parent_;
    // The parent's flag is already settled, as parents leave the stack before their children enter
    // it.
    bool now = o->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now != o->activeInHierarchy_) {
      o->activeInHierarchy_ = now;
      changed.push_back(o);
    }
    auto& kids = o->transform_->children_;
    // Pushed in reverse so that children are popped, and their hooks run, in sibling order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  for (GameObject* o : changed) {
    // An object still held by a batch or a hidden scene only gets its flag; its own Awaken reads
    // that later.
    if (!o->awakened_ || o->destroyQueued_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // The flag is read again for each component, because an earlier hook may have switched the
      // object back.
      if (o->activeInHierarchy_) AwakenComponent(c);
      else if (c->created_) SetActiveAndEnabled(c, false);
    }
  }
}

void World::MarkPersistent(GameObject* object) {
  // Starts from the root even when given a child, so that a tree is not split between two scenes.
  GameObject* root = object->transform_->root()->gameObject();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = kPersistentScene;
    for (Transform* c : o->transform_->children_) stack.push_back(c->gameObject());
  }
}

// [SECTION] frame phases -------------------------------------------------------------------------

void World::HookList::Merge() {
  if (pending.empty()) return;
  items.insert(items.end(), pending.begin(), pending.end());
  pending.clear();
}

// A component can join several lists. It stays in them while disabled, which is why the phases
// test its flags on each pass.
void World::RegisterHooks(Component* c) {
  if (c->hooks_ & hook::Frame) frame_.pending.push_back(c);
  if (c->hooks_ & hook::LateFrame) late_.pending.push_back(c);
  if (c->hooks_ & hook::PhysicsStep) physics_.pending.push_back(c);
}

void World::RunPendingStarts() {
  // Index loop: a Start may activate more components, which start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // UnregisterHooks leaves null where a queued component was destroyed.
    if (!c) continue;
    // Cleared even when OnStart is not run, so a component disabled in the meantime can queue
    // again at its next enable.
    c->startQueued_ = false;
    if (c->activeAndEnabled_ && !c->started_ && !c->destroyQueued_) {
      c->started_ = true;
      c->OnStart();
    }
  }
  startQueue_.clear();
}

// The hook lists hold only components that override the hook, so the walk is a tight loop.
void World::RunFrameHooks() {
  frame_.Merge();
  for (size_t i = 0, n = frame_.items.size(); i < n; ++i) {
    Component* c = frame_.items[i];
    // started_ holds back a component that was enabled after the start pass; without it OnFrame
    // could come before OnStart.
    if (c->activeAndEnabled_ && c->started_ && !c->destroyQueued_) c->OnFrame();
  }
}

void World::RunLateFrameHooks() {
  // Merges its own list, so a component created during the frame hooks is already listed here, but
  // skipped until it has started.
  late_.Merge();
  for (size_t i = 0, n = late_.items.size(); i < n; ++i) {
    Component* c = late_.items[i];
    if (c->activeAndEnabled_ && c->started_ && !c->destroyQueued_) c->OnLateFrame();
  }
}

void World::RunPhysicsStepHooks() {
  physics_.Merge();
  for (size_t i = 0, n = physics_.items.size(); i < n; ++i) {
    Component* c = physics_.items[i];
    // One destroyed by an earlier hook of this walk is still in the list; its flag keeps it from
    // being called.
    if (c->activeAndEnabled_ && c->started_ && !c->destroyQueued_) c->OnPhysicsStep();
  }
}

// [SECTION] destruction --------------------------------------------------------------------------

void World::Destroy(GameObject* object) {
  if (!object || object->destroyQueued_) return;
  // Mark the whole subtree now: nothing in it runs another hook this frame.
  std::vector<GameObject*> sub;
  CollectDestroy(object, sub);
  for (GameObject* o : sub) {
    o->destroyQueued_ = true;
    for (auto& c : o->components_) c->destroyQueued_ = true;
  }
  // Only the top object is queued. RunEndOfFrame collects the subtree again, so children attached
  // in the meantime go too.
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  // The hierarchy code reads transform_ of an object without a null check, so it has to live as
  // long as the object.
  if (component == component->owner_->transform_) {
    engine_.log().Warning("A Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  component->destroyQueued_ = true;
  componentDestroyQueue_.push_back(component);
}

void World::CollectDestroy(GameObject* o, std::vector<GameObject*>& out) {
  // Parents come before their children, and DestroyNow runs the hooks in that order.
  out.push_back(o);
  for (Transform* c : o->transform_->children_) CollectDestroy(c->gameObject(), out);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  std::vector<GameObject*> list;
  CollectDestroy(object, list);
  DestroyNow(list, {});
}

// objects must hold whole subtrees, as CollectDestroy gives them, because only links to surviving
// parents are cut. components holds single ones to remove as well.
void World::DestroyNow(const std::vector<GameObject*>& objects, const std::vector<Component*>& components) {
  std::vector<Component*> all(components);
  for (GameObject* o : objects) {
    o->destroyQueued_ = true;
    for (auto& c : o->components_) all.push_back(c.get());
  }
  // OnDisable for everything first, then OnDestroy: a destroyed component never sees an
  // enabled neighbour that is about to vanish.
  for (Component* c : all) {
    c->destroyQueued_ = true;
    if (c->activeAndEnabled_) {
      c->activeAndEnabled_ = false;
      if (c->registry_ >= 0) LeaveRegistry(c);
      c->OnDisable();
    }
    // Done for disabled components too, since their sequences go on while the object stays active.
    scheduler_.StopAll(c);
    scheduler_.CancelInvoke(c, {});
  }
  // OnDestroy pairs with OnCreate; a component that was never awakened gets neither.
  for (Component* c : all)
    if (c->created_) c->OnDestroy();
  for (Component* c : all) c->MarkDead();
  for (GameObject* o : objects) o->MarkDead();

  std::unordered_set<const Component*> gone(all.begin(), all.end());
  UnregisterHooks(gone);
  std::unordered_set<const GameObject*> goneObjects(objects.begin(), objects.end());
  for (GameObject* o : objects) {
    Transform* p = o->transform_->parent_;
    // A parent that dies as well needs no unlinking, which saves a search in its child list.
    if (p && !goneObjects.count(p->gameObject())) std::erase(p->children_, o->transform_);
  }
  // Single components go before objects_ is trimmed, because owner_ is read here and must still
  // exist.
  for (Component* c : components) {
    if (goneObjects.count(c->owner_)) continue;
    std::erase_if(c->owner_->components_, [c](const std::unique_ptr<Component>& u) { return u.get() == c; });
  }
  // The waiting lists hold plain pointers, so they are cleaned before the last line frees the
  // objects.
  for (auto& [scene, list] : deferredAwaken_) std::erase_if(list, [&](GameObject* o) { return goneObjects.count(o) > 0; });
  std::erase_if(batchAwaken_, [&](GameObject* o) { return goneObjects.count(o) > 0; });
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return goneObjects.count(o.get()) > 0; });
}

void World::UnregisterHooks(const std::unordered_set<const Component*>& gone) {
  auto drop = [&](std::vector<Component*>& v) { std::erase_if(v, [&](Component* c) { return gone.count(c) > 0; }); };
  for (HookList* l : {&frame_, &late_, &physics_}) {
    drop(l->items);
    drop(l->pending);
  }
  // Set to null and not erased, because RunPendingStarts may be walking this queue by index.
  for (auto& c : startQueue_)
    if (c && gone.count(c)) c = nullptr;
}

void World::RunEndOfFrame() {
  // OnDestroy may destroy more; loop until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> roots;
    // Both queues are swapped out, so what the hooks destroy lands in empty ones and is handled by
    // the next turn of the loop.
    roots.swap(destroyQueue_);
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    std::vector<GameObject*> list;
    std::unordered_set<const GameObject*> seen;
    // Queued trees can overlap: with child B queued before its parent A, B is collected twice, and
    // seen keeps one entry.
    for (GameObject* r : roots) {
      std::vector<GameObject*> sub;
      CollectDestroy(r, sub);
      for (GameObject* o : sub)
        if (seen.insert(o).second) list.push_back(o);
    }
    // DestroyNow gathers the components of a dying object itself; leaving them here would run
    // their OnDestroy twice.
    std::erase_if(comps, [&](Component* c) { return seen.count(c->owner_) > 0; });
    DestroyNow(list, comps);
  }
}

// [SECTION] scenes -------------------------------------------------------------------------------

void World::SetSceneVisible(SceneId id, bool visible) {
  // Showing a scene runs no hooks. Its waiting objects stay in the deferred list until
  // AwakenDeferred is called.
  if (visible) hiddenScenes_.erase(id);
  else hiddenScenes_.insert(id);
}

void World::DestroyScene(SceneId id) {
  // Only roots are matched by scene and children follow them, so no object enters the list twice.
  std::vector<GameObject*> list;
  for (auto& o : objects_)
    if (o->scene_ == id && !o->transform_->parent_) CollectDestroy(o.get(), list);
  if (!list.empty()) DestroyNow(list, {});
  deferredAwaken_.erase(id);
}

void World::AwakenDeferred(SceneId id) {
  auto it = deferredAwaken_.find(id);
  if (it == deferredAwaken_.end()) return;
  // The list is moved out and its entry erased before any hook runs, because a hook may create
  // objects and change the map.
  std::vector<GameObject*> list = std::move(it->second);
  deferredAwaken_.erase(it);
  for (GameObject* o : list)
    if (o->IsAlive()) Awaken(o);
}

bool World::Visible(const GameObject& o) const { return hiddenScenes_.empty() || !hiddenScenes_.count(o.scene_); }

// [SECTION] lookups ------------------------------------------------------------------------------

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform_->parent_ && Visible(*o)) out.push_back(o.get());
  return out;
}

bool GlobMatch(std::string_view glob, std::string_view name) {
  // Iterative matcher with one back-track point for the last '*'.
  size_t g = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (g < glob.size() && (glob[g] == '?' || glob[g] == name[n])) {
      ++g;
      ++n;
    } else if (g < glob.size() && glob[g] == '*') {
      star = g++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and the match resumes after it. For
      // "a*c" on "abcbc" it first takes "b", fails at the second 'b', then takes "bcb" and
      // matches.
      g = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == '*') ++g;
  // Trailing stars match nothing, so "Car*" fits "Car"; any other glob text left over means no
  // match.
  return g == glob.size();
}

std::vector<GameObject*> World::FindAllMatching(std::string_view glob) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (Visible(*o) && !o->destroyQueued_ && GlobMatch(glob, o->name_)) out.push_back(o.get());
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  GameObject* firstAny = nullptr;
  if (slash == std::string_view::npos) {
    for (auto& o : objects_) {
      if (!Visible(*o) || o->destroyQueued_ || o->name_ != nameOrPath) continue;
      if (o->activeInHierarchy_) return o.get();
      // Remembered as the fallback while the search goes on for an active match.
      if (!firstAny) firstAny = o.get();
    }
    return firstAny;
  }
  std::string_view head = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
  // Root objects first, then any object of that name as the start of the path.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& o : objects_) {
      if (!Visible(*o) || o->destroyQueued_ || o->name_ != head) continue;
      if (pass == 0 && o->transform_->parent_) continue;
      if (Transform* t = o->transform_->Find(rest)) {
        if (t->gameObject()->activeInHierarchy_) return t->gameObject();
        if (!firstAny) firstAny = t->gameObject();
      }
    }
    // Ends after the root pass if that found anything, so an inactive match under a root beats an
    // active one that starts deeper.
    if (firstAny) return firstAny;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Unlike Find, the tag lookups have no fallback to inactive objects.
  for (auto& o : objects_)
    if (Visible(*o) && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (Visible(*o) && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// A later instance of the same class name replaces the earlier one.
void World::NoteInstance(Component* c) { instances_[std::string(c->ClassName())] = Ref<Component>(c); }

Component* World::FindComponentByClass(std::string_view className) const {
  auto it = instances_.find(className);
  // The noted instance wins even if it is disabled or its scene is hidden, as those tests belong
  // to the walk below. When its Ref is empty, the walk decides.
  if (it != instances_.end() && it->second) return it->second.get();
  Component* firstAny = nullptr;
  for (auto& o : objects_) {
    if (!Visible(*o) || o->destroyQueued_) continue;
    for (auto& c : o->components_) {
      if (c->destroyQueued_ || c->ClassName() != className) continue;
      if (c->activeAndEnabled_) return c.get();
      if (!firstAny) firstAny = c.get();
    }
  }
  return firstAny;
}

}  // namespace tv
