/*
 * Builds a runtime with one loaded scene, drives the frame in a fixed order, and takes the scenes
 * and systems apart again at the end. Components reach the frame loops through Wake, which puts
 * them in the update lists and the pending start list; later activation, enabling and destruction
 * act on the flags it set. Callbacks can create, move or destroy objects, so the code walks
 * snapshots of handles and tests them again after a callback. The queues, lists and scenes live in
 * one State object, and g_current names the runtime that Get returns.
 */
#include "engine/core/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/detail/runtime_state.h"
#include "engine/core/threading.h"

namespace engine {

namespace detail {
void DrainMainThreadQueue();
void ClearMainThreadQueue();
void SetRealtimeAnyThread(double t);
void MarkMainThread();
void ResetApplicationFlags();
}  // namespace detail

namespace {
Runtime* g_current = nullptr;

// The list is a function-local static, so it is built on first use and a registration made during
// static initialization in another source file finds it ready, whatever the initialization order.
std::vector<std::function<void()>>& ProgramLoadHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// The demangler allocates its result with malloc, hence the free, which also accepts the null it
// gives on failure. In that case the raw type name is returned.
std::string Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  std::free(d);
  return out;
}

std::string Describe(const Object* who) {
  if (!who) return "the engine";
  if (auto* c = dynamic_cast<const Component*>(who)) {
    return Demangle(typeid(*c).name()) + " on '" + c->name() + "'";
  }
  return Demangle(typeid(*who).name()) + " '" + who->name() + "'";
}
}  // namespace

// The hooks run in the constructor of each later Runtime, so one added while a runtime exists does
// not run for that one. The constant result lets a call initialize a static variable.
bool RegisterProgramLoad(std::function<void()> fn) {
  ProgramLoadHooks().push_back(std::move(fn));
  return true;
}

// Rethrows the exception being handled in order to find its type, so it must be called from inside
// a catch block or from a function called there. With no exception in flight, the bare throw ends
// the program.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

void LogCallbackException(const char* where, const Object* who) {
  log::Error("Exception in " + std::string(where) + " of " + Describe(who) + ": " + CurrentExceptionText());
}

// --- HookList -----------------------------------------------------------------------------

void HookList::Add(Component* c) {
  // During an iteration the component is parked in pending_, because an insertion could shift or
  // reallocate items_ under the loop.
  Ref<Component> r(c);
  if (iterating_)
    pending_.push_back(std::move(r));
  else
    Insert(std::move(r));
}

// Keeps items_ in ascending creation order. A newer component takes the quick path to the end; an
// older one woken late is placed by search. With orders 3, 5, 9, adding 12 appends it, while
// adding 7 puts it before 9. A dead last entry also forces the search path, since its order can't
// be read.
void HookList::Insert(Ref<Component> r) {
  Component* c = r.get();
  if (!c) return;
  uint64_t seq = c->creationOrder();
  if (items_.empty() || (items_.back() && items_.back()->creationOrder() < seq)) {
    items_.push_back(std::move(r));
    return;
  }
  // The binary search needs every entry alive: a dead one has no place in the order.
  std::erase_if(items_, [](const Ref<Component>& x) { return !x; });
  auto it = std::upper_bound(items_.begin(), items_.end(), seq, [](uint64_t s, const Ref<Component>& x) {
    Component* xc = x.get();
    return xc && s < xc->creationOrder();
  });
  items_.insert(it, std::move(r));
}

// --- Runtime ------------------------------------------------------------------------------

Runtime::Runtime() : s_(std::make_unique<State>()) {
  // A runtime made while another runs (a test inside a test) is current until it ends.
  previous_ = g_current;
  g_current = this;
  detail::MarkMainThread();
  detail::ClearMainThreadQueue();
  detail::SetRealtimeAnyThread(0);
  detail::ResetApplicationFlags();
  auto sc = std::make_unique<Scene>();
  sc->name_ = "Untitled";
  sc->loaded_ = true;
  sc->handle_ = s_->nextSceneHandle++;
  // A plain pointer beside the owning one: moving the unique_ptr into the vector on the next line
  // does not move the scene, so it stays valid.
  s_->active = sc.get();
  s_->scenes.push_back(std::move(sc));
  // Last in the constructor, so a hook can already call Get and create objects in the active
  // scene.
  for (auto& fn : ProgramLoadHooks()) Guard("program load hook", nullptr, fn);
}

Runtime::~Runtime() {
  // Tear down as the current runtime: destructors and OnDestroy may ask for it.
  g_current = this;
  TearDown();
  g_current = previous_;
}

// For callers that cannot go on without a runtime: it aborts when there is none. Current returns
// null in that case.
Runtime& Runtime::Get() {
  if (!g_current) {
    log::Error("No Runtime is running");
    std::abort();
  }
  return *g_current;
}

Runtime* Runtime::Current() { return g_current; }

int64_t Runtime::tick() const { return s_->time.tick; }

// An unknown key gives null. A found value is shared with the caller, so it survives a later
// StoreLocal under the same key for as long as the caller holds it.
std::shared_ptr<void> Runtime::FindLocal(const void* key) const {
  auto it = s_->locals.find(key);
  return it == s_->locals.end() ? nullptr : it->second;
}

void Runtime::StoreLocal(const void* key, std::shared_ptr<void> value) { s_->locals[key] = std::move(value); }

// Matches the exact type given to AddSystem: a system registered under its derived type is not
// found by asking for its base.
System* Runtime::FindSystem(std::type_index t) const {
  for (auto& e : s_->systems)
    if (e.type == t) return e.sys.get();
  return nullptr;
}

// Systems stay sorted by order, and equal orders keep the sequence in which they were added: with
// 0, 10, 20 present, another 10 goes between the old 10 and 20.
void Runtime::AddSystem(std::type_index t, std::unique_ptr<System> s, int order) {
  auto it = std::upper_bound(s_->systems.begin(), s_->systems.end(), order,
                             [](int o, const State::SystemEntry& e) { return o < e.order; });
  s_->systems.insert(it, State::SystemEntry{t, order, std::move(s)});
}

template <class F>
void Runtime::ForSystems(F&& f) {
  // By index: a system may add another while running. One added ahead of it (a lower order)
  // moves it one place on: the walk goes on after it instead of running it twice in the stage.
  for (size_t i = 0; i < s_->systems.size(); ++i) {
    System* sys = s_->systems[i].sys.get();
    // Example of the index correction below: system B runs at index 1 and adds one at index 0, so
    // B moves to 2; the inner loop brings i to 2 and the walk continues at 3. The new one first
    // runs in the next stage, whereas one added behind B still runs in this stage.
    Guard("engine system", nullptr, [&] { f(sys); });
    while (i < s_->systems.size() && s_->systems[i].sys.get() != sys) ++i;
  }
}

// Order matters here: objects go while the systems still exist, then the locals, then the systems
// from the last to the first, so a system outlives those sorted after it.
void Runtime::TearDown() {
  s_->tearingDown = true;
  // AddDeferredDestroy was called once for each entry, so the count has to be taken back once for
  // each before the list is dropped.
  for (size_t i = 0; i < s_->deferredDestroys.size(); ++i) detail::RemoveDeferredDestroy();
  s_->deferredDestroys.clear();
  s_->scheduler.StopAll();
  if (PlayerPrefs::dirty()) PlayerPrefs::Save();
  std::vector<Scene*> all;
  for (auto& sc : s_->scenes) all.push_back(sc.get());
  if (s_->persistent) all.push_back(s_->persistent.get());
  // Scenes still under construction by a pending operation hold objects too, and these get the
  // same teardown.
  for (auto& op : s_->sceneOps)
    if (op.building) all.push_back(op.building.get());
  EmptyScenes(all);
  // Repeated because an OnDestroy run by EmptyScenes may have started new work.
  s_->scheduler.StopAll();
  s_->update.Clear();
  s_->lateUpdate.Clear();
  s_->fixedUpdate.Clear();
  // Their destructors may still reach a system (a texture its renderer).
  auto locals = std::move(s_->locals);
  // The container was moved out first, so a destructor that calls FindLocal or StoreLocal does not
  // reach into the one being cleared.
  locals.clear();
  while (!s_->systems.empty()) s_->systems.pop_back();
  s_->dataAssets.clear();
  detail::ClearMainThreadQueue();
}

void Runtime::EmptyScenes(const std::vector<Scene*>& scenes) {
  // An OnDestroy may make new objects; they land in the active scene, which may be one of
  // these. They are destroyed too (with their own OnDestroy), in further rounds.
  constexpr int kMaxRounds = 100;
  // Typical course: round 0 destroys the roots, an OnDestroy makes one more, round 1 destroys
  // that, and round 2 finds nothing and ends the loop. Only when round 100 still finds roots are
  // they dropped without callbacks.
  for (int round = 0;; ++round) {
    bool any = false;
    for (Scene* sc : scenes) {
      if (sc->roots_.empty()) continue;
      if (round == kMaxRounds) {
        log::Error("Objects kept being made while the scene '" + sc->name() + "' was unloaded; " +
                   std::to_string(sc->roots_.size()) + " root objects are destroyed without their OnDestroy");
        while (!sc->roots_.empty()) sc->roots_.PopBack();
        continue;
      }
      any = true;
      // Destroying a root takes it out of roots_, so the walk uses a copy made of handles. A root
      // that an earlier OnDestroy already destroyed reads as null and is skipped.
      std::vector<Ref<GameObject>> roots;
      const size_t count = sc->roots_.size();
      roots.reserve(count);
      const auto first = sc->roots_.begin();
      for (size_t i = 0; i < count; ++i) {
        // A handle reads the object and then its block: both asked for ahead.
        if (i + 16 < count) __builtin_prefetch(first[static_cast<std::ptrdiff_t>(i + 16)].get());
        if (i + 8 < count) __builtin_prefetch(first[static_cast<std::ptrdiff_t>(i + 8)]->block().get());
        roots.emplace_back(first[static_cast<std::ptrdiff_t>(i)].get());
      }
      for (size_t i = 0; i < roots.size(); ++i) {
        PrefetchForDestroy(roots, i);
        if (GameObject* g = roots[i].get()) DestroyGameObjectNow(g);
        roots[i].reset();  // while its block is still in the cache
      }
    }
    if (!any || round == kMaxRounds) break;
  }
  for (Scene* sc : scenes) sc->loaded_ = false;
}

// --- lifecycle ----------------------------------------------------------------------------

void Runtime::OnComponentAttached(Component* c) {
  // Three outcomes: on a dying object the component never wakes; inside a build scope it is queued
  // until CloseBuildScope; otherwise it wakes now if its object is active. On an inactive object
  // it waits for UpdateActive.
  GameObject* go = c->go_;
  if (go->dying_) return;
  if (!s_->scopes.empty()) {
    c->wakeDeferred_ = true;
    s_->scopes.back().emplace_back(c);
    return;
  }
  if (go->activeInHierarchy_) Wake(c);
}

void Runtime::Wake(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so an Awake that switches its own object off and on cannot run a second
  // time.
  c->awoken_ = true;
  Ref<Component> ref(c);
  Guard("Awake", c, [c] { c->Awake(); });
  // Awake may have destroyed the component or its object. The handle is tested first, because c
  // may no longer be read once it is dead.
  if (!ref || c->go_->dying_) return;
  if (c->hooks_ & detail::kHookUpdate) s_->update.Add(c);
  if (c->hooks_ & detail::kHookLateUpdate) s_->lateUpdate.Add(c);
  if (c->hooks_ & detail::kHookFixedUpdate) s_->fixedUpdate.Add(c);
  // A component with an update hook but no Start hook still goes through the pending list, since
  // the update loops skip it until started_ is set. With none of these hooks there is nothing to
  // wait for.
  if (c->hooks_ & (detail::kHookStart | detail::kHookUpdate | detail::kHookLateUpdate | detail::kHookFixedUpdate)) {
    c->startPending_ = true;
    s_->pendingStart.push_back(ref);
  } else {
    c->started_ = true;
  }
  // Awake may have disabled the component or already caused OnEnable through EnableChanged. The
  // enableCalled_ flag keeps OnEnable and OnDisable strictly alternating.
  if (c->go_->activeInHierarchy_ && c->enabledSelf() && !c->enableCalled_) {
    c->enableCalled_ = true;
    Guard("OnEnable", c, [c] { c->OnEnable(); });
  }
}

void Runtime::UpdateActive(GameObject* go) {
  // An object is active when its own flag is set, its parent is active and it is not dying; a root
  // counts as having an active parent. If the result is unchanged, the subtree can't change
  // either, so the walk stops here.
  bool parentActive = go->parent_ ? go->parent_->activeInHierarchy_ : true;
  bool now = go->activeSelf_ && parentActive && !go->dying_;
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  detail::HierarchyChanged();
  Ref<GameObject> gref(go);
  std::vector<Ref<Component>> comps;
  comps.reserve(go->components_.size());
  for (auto& c : go->components_) comps.emplace_back(c.get());
  if (now) {
    for (auto& r : comps) {
      // A callback may have destroyed the object or switched it back. In the second case the
      // nested call has already handled the components and children, so this outer pass must stop.
      if (!gref || !go->activeInHierarchy_) return;
      Component* c = r.get();
      // Components in an open build scope are left for CloseBuildScope, which wakes them in its
      // own order.
      if (!c || c->wakeDeferred_) continue;
      if (!c->awoken_) {
        Wake(c);
      } else if (c->enabledSelf() && !c->enableCalled_) {
        c->enableCalled_ = true;
        Guard("OnEnable", c, [c] { c->OnEnable(); });
        // RunStarts drops entries that are inactive when it reaches them, so the component has to
        // queue again. Being listed twice is harmless, as started_ lets Start run once.
        if (r && c->startPending_ && !c->started_) s_->pendingStart.push_back(r);
      }
    }
  } else {
    for (auto& r : comps) {
      if (!gref || go->activeInHierarchy_) return;
      Component* c = r.get();
      if (!c || !c->enableCalled_) continue;
      c->enableCalled_ = false;
      Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
    for (auto& r : comps)
      if (auto* b = dynamic_cast<Behaviour*>(r.get())) b->StopAllCoroutines();
  }
  if (!gref) return;
  // Parents are handled before children. The children are copied as handles because their
  // callbacks can change the hierarchy, and one that was moved to another parent meanwhile is
  // skipped by the parent_ test.
  std::vector<Ref<GameObject>> children;
  children.reserve(go->children_.size());
  for (auto& ch : go->children_) children.emplace_back(ch.get());
  for (auto& ch : children) {
    if (!gref) return;
    GameObject* g = ch.get();
    if (g && g->parent_ == go) UpdateActive(g);
  }
}

void Runtime::EnableChanged(Behaviour* b) {
  // Before Awake or under an inactive object only the stored flag matters: Wake or UpdateActive
  // reads it later. Unlike deactivating the object, disabling a behaviour here does not stop its
  // coroutines.
  if (!b->awoken_ || b->wakeDeferred_ || !b->go_ || !b->go_->activeInHierarchy_) return;
  if (b->enabled_ && !b->enableCalled_) {
    b->enableCalled_ = true;
    Ref<Component> r(b);
    Guard("OnEnable", b, [b] { b->OnEnable(); });
    if (r && b->startPending_ && !b->started_) s_->pendingStart.push_back(r);
  } else if (!b->enabled_ && b->enableCalled_) {
    b->enableCalled_ = false;
    Guard("OnDisable", b, [b] { b->OnDisable(); });
  }
}

void Runtime::RunStarts() {
  if (s_->pendingStart.empty()) return;
  // The list is moved out before any Start runs, so components woken by a Start join a fresh list
  // and wait for the next call. Starts run in creation order; dead handles sort first with key 0
  // and are skipped.
  auto list = std::move(s_->pendingStart);
  s_->pendingStart.clear();
  std::stable_sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    Component* x = a.get();
    Component* y = b.get();
    return (x ? x->creationOrder() : 0) < (y ? y->creationOrder() : 0);
  });
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || c->started_) continue;
    // Inactive or disabled: it comes back to the list when it is enabled.
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->startPending_ = false;
    if (c->hooks_ & detail::kHookStart) Guard("Start", c, [c] { c->Start(); });
  }
}

// Gives the whole subtree the scene of the new parent, then settles the active state, then sends
// the message. The subtree is collected before any callback runs, so objects moved or destroyed by
// a callback do not disturb the walk.
void Runtime::ParentChanged(GameObject* go) {
  detail::HierarchyChanged();
  Scene* sc = go->parent_ ? go->parent_->scene_ : go->scene_;
  std::vector<Ref<GameObject>> sub;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    g->scene_ = sc;
    sub.emplace_back(g);
    for (auto& ch : g->children_) collect(ch.get());
  };
  collect(go);
  UpdateActive(go);
  for (auto& r : sub) {
    GameObject* g = r.get();
    if (!g) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : g->components_)
      if (c->awoken_) comps.emplace_back(c.get());
    for (auto& cr : comps)
      if (Component* c = cr.get()) Guard("OnTransformParentChanged", c, [c] { c->OnTransformParentChanged(); });
  }
}

// The innermost build target wins, so objects made while a scene is being built land there and not
// in the active scene.
Scene* Runtime::CreationScene() { return s_->buildTargets.empty() ? s_->active : s_->buildTargets.back(); }

void Runtime::OpenBuildScope() { s_->scopes.emplace_back(); }

void Runtime::CloseBuildScope() {
  if (s_->scopes.empty()) return;
  auto list = std::move(s_->scopes.back());
  s_->scopes.pop_back();
  if (!s_->scopes.empty()) {
    // Made inside another build (a template copied by a scene builder): they wake with that
    // build's objects, in creation order.
    auto& outer = s_->scopes.back();
    for (auto& r : list) outer.push_back(std::move(r));
    return;
  }
  for (auto& r : list)
    if (Component* c = r.get()) c->wakeDeferred_ = false;
  // The loop above clears the deferred flag on the whole list before the first Awake runs.
  // Otherwise an Awake that activates another object of this build would find its components still
  // flagged, and UpdateActive would pass them over.
  for (auto& r : list) {
    Component* c = r.get();
    // An earlier Awake in this loop may already have woken, deactivated or destroyed it, so
    // everything is checked again. Components on inactive objects wake later through UpdateActive.
    if (c && !c->awoken_ && c->go_->activeInHierarchy_ && !c->go_->dying_) Wake(c);
  }
}

// Receivers are gathered first and called afterwards, so fn may change the hierarchy. Inactive
// subtrees are skipped, but a disabled component on an active object still gets the message.
void Runtime::BroadcastAppMessage(const std::function<void(Component*)>& fn) {
  std::vector<Ref<Component>> all;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    if (!g->activeInHierarchy_) return;
    for (auto& c : g->components_)
      if (c->awoken_) all.emplace_back(c.get());
    for (auto& ch : g->children_) collect(ch.get());
  };
  for (auto& sc : s_->scenes)
    for (auto& r : sc->roots_) collect(r.get());
  if (s_->persistent)
    for (auto& r : s_->persistent->roots_) collect(r.get());
  for (auto& r : all)
    if (Component* c = r.get()) Guard("application message", c, [&] { fn(c); });
}

// --- destroy ------------------------------------------------------------------------------

void Runtime::RequestDestroy(Object* o, float delay) {
  if (dynamic_cast<Transform*>(o)) {
    log::Error("Destroying the Transform component is not allowed; destroy the GameObject instead");
    return;
  }
  if (delay > 0) {
    // Due on the scaled game clock: at time 10 a delay of 2.5 gives 12.5. The pending flag stays
    // unset, so an immediate request can still overtake the timed one.
    s_->timedDestroys.push_back({Ref<Object>(o), s_->time.time + delay});
    return;
  }
  // Repeated requests for the same object leave a single entry in the queue.
  if (o->destroyPending_) return;
  o->destroyPending_ = true;
  s_->destroyQueue.emplace_back(o);
}

namespace {
// True when the engine is calling into the object or, for a game object, anything under it.
bool RunsCode(const GameObject* g) {
  if (detail::IsRunning(g)) return true;
  for (auto& c : g->components())
    if (detail::IsRunning(c.get())) return true;
  Transform* t = g->transform();
  for (int i = 0, n = t->childCount(); i < n; ++i)
    if (RunsCode(t->GetChild(i)->gameObject())) return true;
  return false;
}
}  // namespace

void Runtime::DestroyNow(Object* o) {
  // Its code is running (it destroys itself from a hook, a routine or a listener): the destroy
  // waits until that call returns, so the code and the frames of the call never see it freed.
  bool busy = false;
  if (auto* go = dynamic_cast<GameObject*>(o))
    busy = !go->dying_ && RunsCode(go);
  else
    busy = detail::IsRunning(o);
  if (busy) {
    // One entry per object is enough, and it keeps AddDeferredDestroy matched with one
    // RemoveDeferredDestroy.
    for (auto& r : s_->deferredDestroys)
      if (r.get() == o) return;
    s_->deferredDestroys.emplace_back(o);
    detail::AddDeferredDestroy();
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyGameObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      log::Error("Destroying the Transform component is not allowed; destroy the GameObject instead");
      return;
    }
    DestroyComponentNow(c);
  } else {
    // An object that is neither a game object nor a component is told and marked dead; this
    // function does not free it.
    o->OnObjectDestroyed();
    o->MarkDead();
  }
}

void Runtime::RunDeferredDestroys() {
  if (s_->deferredDestroys.empty()) return;
  // Moved out because DestroyNow may add an object that is still busy to deferredDestroys again.
  // The count is lowered before each try, and such an object raises it anew.
  auto list = std::move(s_->deferredDestroys);
  s_->deferredDestroys.clear();
  for (auto& r : list) {
    detail::RemoveDeferredDestroy();
    // Still running (another call into it is open): it waits again.
    if (Object* o = r.get()) DestroyNow(o);
  }
}

void Runtime::PrefetchForDestroy(const std::vector<Ref<GameObject>>& list, size_t i) {
  // Destroying an object touches a dozen cold cache lines (the object, its component list,
  // each component and each handle's block), each found through the one before: asked for in
  // stages a few objects ahead, they arrive while the objects before them are destroyed.
  auto fetch = [](const void* p, int lines) {
    for (int k = 0; k < lines; ++k) __builtin_prefetch(static_cast<const char*>(p) + 64 * k);
  };
  const size_t n = list.size();
  // Seen from object 8: its memory and block are requested at i = 0, its component list at i = 4,
  // its components at i = 6 and their blocks at i = 7, just before its turn. These are hints and
  // change no results.
  if (i + 8 < n) {
    const Ref<GameObject>& r = list[i + 8];
    fetch(r.rawPtr(), 4);
    fetch(r.rawBlock().get(), 1);
  }
  if (i + 4 < n)
    if (GameObject* g = list[i + 4].get()) fetch(g->components_.data(), 1);
  if (i + 2 < n)
    if (GameObject* g = list[i + 2].get())
      for (auto& c : g->components_) fetch(c.get(), 2);
  if (i + 1 < n)
    if (GameObject* g = list[i + 1].get())
      for (auto& c : g->components_) fetch(c->block().get(), 1);
}

void Runtime::CollectDying(GameObject* g, std::vector<Ref<GameObject>>& out) {
  // Marking comes before any callback: from here on new components on the object do not wake,
  // UpdateActive counts it as inactive, and a nested destroy of it returns at once. Parents
  // precede their children in the output.
  g->dying_ = true;
  out.emplace_back(g);
  for (auto& ch : g->children_) CollectDying(ch.get(), out);
}

// Works in passes over the whole subtree: OnDisable and stopping routines, then OnDestroy, then
// releasing routine frames, and finally freeing the objects. So each OnDestroy runs while the
// other objects of the subtree are normally still in memory.
void Runtime::DestroyGameObjectNow(GameObject* go) {
  if (go->dying_) return;
  detail::HierarchyChanged();
  Ref<GameObject> root(go);
  // Lists of this destroy, one set per nesting level (an OnDestroy may destroy more), kept for
  // their capacity: a frame that destroys many objects allocates only for the objects.
  if (s_->destroyDepth == s_->destroyScratch.size()) s_->destroyScratch.push_back(std::make_unique<State::DestroyScratch>());
  // The sets are held by pointer, so this reference stays valid when a nested destroy grows
  // destroyScratch.
  State::DestroyScratch& sc = *s_->destroyScratch[s_->destroyDepth++];
  // Clears the set and gives back the nesting level on whichever return is taken.
  struct Done {
    State& s;
    State::DestroyScratch& sc;
    ~Done() {
      sc.Clear();
      --s.destroyDepth;
    }
  } done{*s_, sc};

  CollectDying(go, sc.objects);
  for (auto& r : sc.objects) {
    for (auto& c : r->components_) sc.comps.emplace_back(c.get());
    // Each entry is the end of that object's range in comps. Objects with 2, 0 and 3 components
    // give 2, 2, 5, so the second one has the empty range from 2 to 2.
    sc.ends.push_back(sc.comps.size());
  }
  for (size_t i = 0, from = 0; i < sc.objects.size(); from = sc.ends[i++]) {
    GameObject* g = sc.objects[i].get();
    if (!g) continue;
    bool wasActive = g->activeInHierarchy_;
    g->activeInHierarchy_ = false;
    if (wasActive) {
      for (size_t k = from; k < sc.ends[i]; ++k) {
        Component* c = sc.comps[k].get();
        if (!c || !c->enableCalled_) continue;
        c->enableCalled_ = false;
        Guard("OnDisable", c, [c] { c->OnDisable(); });
      }
    }
    // Runs for inactive objects too, which got no OnDisable above.
    for (size_t k = from; k < sc.ends[i]; ++k) {
      Component* c = sc.comps[k].get();
      if (c && c->isBehaviour_) static_cast<Behaviour*>(c)->StopAllCoroutines();
    }
  }
  for (auto& cr : sc.comps) {
    Component* c = cr.get();
    // A component that never had Awake gets no OnDestroy, and destroyCalled_ keeps it from running
    // twice.
    if (c && c->awoken_ && !c->destroyCalled_) {
      c->destroyCalled_ = true;
      Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    }
  }
  if (!root) return;
  // The frames of their routines and tasks (every local in them) go before the objects do: a
  // local's destructor may still touch its owner. Behaviours added meanwhile count too.
  const size_t mark = sc.comps.size();
  for (auto& r : sc.objects)
    if (GameObject* g = r.get())
      for (auto& c : g->components_)
        if (c->isBehaviour_) sc.comps.emplace_back(c.get());
  for (size_t k = mark; k < sc.comps.size(); ++k) {
    if (auto* b = static_cast<Behaviour*>(sc.comps[k].get())) {
      b->StopAllCoroutines();
      b->CancelOwnedTasks();
    }
  }
  s_->scheduler.Collect();
  if (!root) return;
  // The parent is read only now, because a callback may have moved the object. Take hands over
  // ownership, so the object is out of its list before its destructor runs.
  auto& from = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  std::unique_ptr<GameObject> holder = from.Take(go);
  GameObject* oldParent = go->parent_;
  holder.reset();
  if (oldParent && !oldParent->dying_) {
    for (auto& c : oldParent->components_)
      if (c->awoken_) Guard("OnTransformChildrenChanged", c.get(), [&] { c->OnTransformChildrenChanged(); });
  }
}

// Same order as for a game object, for one component. The handle is tested after each callback,
// since a nested destroy may already have finished the job.
void Runtime::DestroyComponentNow(Component* c) {
  GameObject* go = c->go_;
  detail::HierarchyChanged();
  Ref<Component> ref(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    Guard("OnDisable", c, [c] { c->OnDisable(); });
  }
  if (!ref) return;
  if (c->isBehaviour_) static_cast<Behaviour*>(c)->StopAllCoroutines();
  if (c->awoken_ && !c->destroyCalled_) {
    c->destroyCalled_ = true;
    Guard("OnDestroy", c, [c] { c->OnDestroy(); });
  }
  if (!ref) return;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->StopAllCoroutines();
    b->CancelOwnedTasks();
    s_->scheduler.Collect();
    if (!ref) return;
  }
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      // Ownership leaves the vector first, so the destructor runs when the component list is
      // already consistent without it.
      std::unique_ptr<Component> holder = std::move(*it);
      comps.erase(it);
      holder.reset();
      return;
    }
  }
}

void Runtime::RunDestroys() {
  double now = s_->time.time;
  if (!s_->timedDestroys.empty()) {
    auto list = std::move(s_->timedDestroys);
    s_->timedDestroys.clear();
    for (auto& td : list) {
      Object* o = td.obj.get();
      if (!o) continue;
      // The small margin absorbs rounding: a destroy due at 12.5 is accepted at 12.4999995.
      // Entries not yet due go back to the list.
      if (now + 1e-6 >= td.due)
        RequestDestroy(o, 0);
      else
        s_->timedDestroys.push_back(std::move(td));
    }
  }
  // OnDestroy may ask for more destroys: they happen in this same pass.
  for (size_t i = 0; i < s_->destroyQueue.size() && i < 1000000; ++i) {
    // The handle is copied because DestroyNow can append to the queue and move its storage.
    Ref<Object> r = s_->destroyQueue[i];
    if (Object* o = r.get()) DestroyNow(o);
  }
  s_->destroyQueue.clear();
}

// --- frame --------------------------------------------------------------------------------

void Runtime::RunFixedSteps() {
  TimeState& t = s_->time;
  t.accumulator += t.deltaTime;
  int steps = 0;
  // Lets a remainder that falls just short of a full step through rounding count as one; the
  // accumulator may then end slightly below zero.
  const double eps = 1e-7;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried over. At most five
  // run in a frame: from 0.33, 0.23 would remain, which the remainder below cuts to 0.01.
  while (t.accumulator + eps >= t.fixedDeltaTime && steps < 5) {
    t.accumulator -= t.fixedDeltaTime;
    ++steps;
    t.inFixed = true;
    t.fixedTime += t.fixedDeltaTime;
    // Repeated in each step, so a component woken during the previous one has its Start before its
    // first FixedUpdate.
    RunStarts();
    s_->fixedUpdate.ForEach([](Component* c) {
      if (c->started_ && c->isActiveAndEnabled()) Guard("FixedUpdate", c, [c] { c->FixedUpdate(); });
    });
    ForSystems([](System* s) { s->FixedStep(); });
    // A separate walk, so each system has finished its step before the first one dispatches.
    ForSystems([](System* s) { s->FixedDispatch(); });
    s_->scheduler.FixedPass();
    t.inFixed = false;
  }
  // Too far behind: drop the backlog rather than spiral.
  if (t.accumulator > t.fixedDeltaTime) t.accumulator = std::fmod(t.accumulator, (double)t.fixedDeltaTime);
}

void Runtime::Tick(double realDeltaSeconds) {
  TimeState& t = s_->time;
  ++t.tick;
  // Written as a negated test so that NaN, for which comparisons are false, becomes zero along
  // with negative values.
  if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
  t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  t.unscaledTime += realDeltaSeconds;
  t.realtime += realDeltaSeconds;
  detail::SetRealtimeAnyThread(t.realtime);
  // Only scaled time is clamped. With a real delta of 0.5, a maximum of 0.1 and a scale of 2,
  // deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
  float clamped = std::min(static_cast<float>(realDeltaSeconds), t.maximumDeltaTime);
  t.deltaTime = clamped * t.timeScale;
  t.time += t.deltaTime;

  detail::DrainMainThreadQueue();                          // 1
  ForSystems([](System* s) { s->Poll(); });                // 2
  RunFixedSteps();                                         // 3
  // Needed besides the call in the fixed steps, because a frame may have no fixed step, and the
  // last step may have woken components.
  RunStarts();                                             // 4
  ForSystems([](System* s) { s->EventSystem(); });         // 5
  // A component woken during this loop has started_ unset if it has an update hook, so its first
  // Update comes after a later RunStarts.
  s_->update.ForEach([](Component* c) {                    // 6
    if (c->started_ && c->isActiveAndEnabled()) Guard("Update", c, [c] { c->Update(); });
  });
  s_->scheduler.RoutinePass();                             // 7
  s_->scheduler.NamedPass();
  ForSystems([](System* s) { s->Tweens(); });              // 8
  ForSystems([](System* s) { s->Animate(); });             // 9
  s_->lateUpdate.ForEach([](Component* c) {                // 10
    if (c->started_ && c->isActiveAndEnabled()) Guard("LateUpdate", c, [c] { c->LateUpdate(); });
  });
  // After the last script update and before Render, so objects destroyed in this frame are
  // normally gone when it is drawn.
  RunDestroys();                                           // 11
  RunSceneOps();
  ForSystems([](System* s) { s->Render(); });              // 12
  s_->scheduler.EndOfFramePass();                          // 13
  ForSystems([](System* s) { s->EndFrame(); });            // 14
  PlayerPrefs::SaveIfDue();
  ++t.frameCount;
  s_->scheduler.Collect();
}

}  // namespace engine
