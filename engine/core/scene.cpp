/*
 * Keeps a process-wide registry of scene builders, queues load and unload requests on the running
 * Runtime, and carries them out late in the frame. A request only appends an entry and hands back
 * its operation; RunSceneOps later takes entries from the front, lets BuildStep build a load over
 * one or more frames, then swaps scenes, wakes objects and fires the signals. Loaded scenes, the
 * active scene and the queue live in the Runtime's state, while the registry is a static that
 * outlives a single run. Prefab instantiation and the move to the persistent scene are here too,
 * and also rely on wakes being held back or scene pointers being kept current.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/detail/runtime_state.h"
#include "engine/core/strings.h"

namespace engine {

namespace {
// One of builder and staged is set by the two register functions, the other left empty; BuildStep
// picks the path by testing them.
struct Registered {
  std::string name;
  int buildIndex;
  SceneBuilder builder;
  StagedSceneBuilder staged;
};
// A function-local static, so registering from another file's static initialiser finds it
// constructed. Registering can move the elements, so a Registered pointer must not be kept across
// frames.
std::vector<Registered>& Registry() {
  static std::vector<Registered> r;
  return r;
}
const Registered* FindRegistered(std::string_view name) {
  for (auto& r : Registry())
    if (r.name == name) return &r;
  return nullptr;
}
// Build indices are not kept unique: if two names share one, the entry registered first is found.
const Registered* FindRegistered(int index) {
  for (auto& r : Registry())
    if (r.buildIndex == index) return &r;
  return nullptr;
}
Runtime::State& S() { return Runtime::Get().state(); }
}  // namespace

// The result is a copy, so a caller may add or remove roots while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace detail {
std::vector<Scene*> LoadedScenesWithPersistent() {
  auto& s = S();
  std::vector<Scene*> out;
  for (auto& sc : s.scenes) out.push_back(sc.get());
  if (s.persistent) out.push_back(s.persistent.get());
  return out;
}
}  // namespace detail

namespace SceneManager {

void RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  auto& reg = Registry();
  // Registering a name again replaces its entry and moves it to the end of the list.
  std::erase_if(reg, [&](const Registered& r) { return r.name == name; });
  reg.push_back({std::move(name), buildIndex, std::move(builder), {}});
}

void RegisterStagedScene(std::string name, int buildIndex, StagedSceneBuilder builder) {
  auto& reg = Registry();
  std::erase_if(reg, [&](const Registered& r) { return r.name == name; });
  reg.push_back({std::move(name), buildIndex, {}, std::move(builder)});
}

bool IsRegistered(std::string_view name) { return FindRegistered(name) != nullptr; }

std::string GetSceneNameByBuildIndex(int buildIndex) {
  const Registered* r = FindRegistered(buildIndex);
  return r ? r->name : "";
}

int GetBuildIndexByName(std::string_view name) {
  const Registered* r = FindRegistered(name);
  return r ? r->buildIndex : -1;
}

// Scenes registered with a negative index are left out, so this can be less than the number of
// registered scenes.
int sceneCountInBuildSettings() {
  int n = 0;
  for (auto& r : Registry())
    if (r.buildIndex >= 0) ++n;
  return n;
}

namespace {
// Shared by the four load functions. `asked` serves only the message; the name and index are
// copied out of `r`, which may be gone by the time the load runs.
std::shared_ptr<AsyncOperation> Queue(const Registered* r, std::string_view asked, LoadSceneMode mode) {
  if (!r) {
    log::Error("Scene '" + std::string(asked) +
               "' couldn't be loaded because it has not been registered; the current scene stays");
    return nullptr;
  }
  auto& s = S();
  auto op = std::make_shared<AsyncOperation>();
  Runtime::State::SceneOp sop;
  sop.op = op;
  sop.name = r->name;
  sop.buildIndex = r->buildIndex;
  sop.mode = mode;
  sop.tick = s.time.tick;
  if (mode == LoadSceneMode::Single) {
    // A later single load in the same frame wins: the earlier ones never build and end with it.
    std::erase_if(s.sceneOps, [&](Runtime::State::SceneOp& o) {
      // The mode of the earlier request is not looked at: an Additive load of "A" followed by a
      // Single load of "B" in one tick drops "A" too. Unloads, loads already being built and
      // requests from earlier ticks stay queued.
      if (o.unload || o.building || o.built || o.tick != sop.tick) return false;
      log::Warning("Loading the scene '" + o.name + "' was replaced by a later request for '" + sop.name +
                   "' in the same frame");
      // The dropped operations are handed on so that anyone awaiting them is still released. With
      // A, B and C asked for in turn, C ends up holding B and A.
      sop.replaced.push_back(o.op);
      for (auto& earlier : o.replaced) sop.replaced.push_back(earlier);
      return true;
    });
  }
  s.sceneOps.push_back(std::move(sop));
  return op;
}
}  // namespace

bool LoadScene(std::string_view name, LoadSceneMode mode) {
  return Queue(FindRegistered(name), name, mode) != nullptr;
}
// "#3" for a build index (formatted, not concatenated: GCC 12 warns falsely at -O3 otherwise).
std::string IndexName(int buildIndex) { return Format("#{0}", buildIndex); }

bool LoadScene(int buildIndex, LoadSceneMode mode) {
  return Queue(FindRegistered(buildIndex), IndexName(buildIndex), mode) != nullptr;
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return Queue(FindRegistered(name), name, mode);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Queue(FindRegistered(buildIndex), IndexName(buildIndex), mode);
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene) {
  auto& s = S();
  bool found = false;
  for (auto& sc : s.scenes)
    if (sc.get() == scene) found = true;
  // The pointer is only compared, not followed, until it is found in the list. The persistent
  // scene is not in that list and so is refused.
  if (!scene || !found) {
    log::Error("UnloadSceneAsync: the scene is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Runtime::State::SceneOp sop;
  sop.op = op;
  sop.unload = true;
  sop.target = scene;
  // The handle is kept beside the pointer because the scene may be gone when the request runs, and
  // a newer scene could then occupy the same address.
  sop.targetHandle = scene->handle();
  sop.name = scene->name();
  s.sceneOps.push_back(std::move(sop));
  return op;
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name) {
  Scene* sc = GetSceneByName(name);
  if (!sc) {
    log::Error("UnloadSceneAsync: no loaded scene named '" + std::string(name) + "'");
    return nullptr;
  }
  return UnloadSceneAsync(sc);
}

Scene* GetActiveScene() { return S().active; }

bool SetActiveScene(Scene* scene) {
  auto& s = S();
  for (auto& sc : s.scenes) {
    if (sc.get() == scene) {
      // Choosing the scene that is already active succeeds without raising the signal.
      if (s.active != scene) {
        Scene* old = s.active;
        s.active = scene;
        s.activeSceneChanged.Invoke(old, scene);
      }
      return true;
    }
  }
  log::Error("SetActiveScene: the scene is not loaded");
  return false;
}

Scene* GetSceneByName(std::string_view name) {
  for (auto& sc : S().scenes)
    if (sc->name() == name) return sc.get();
  return nullptr;
}

int sceneCount() { return static_cast<int>(S().scenes.size()); }

Scene* GetSceneAt(int index) {
  auto& s = S();
  if (index < 0 || index >= static_cast<int>(s.scenes.size())) return nullptr;
  return s.scenes[index].get();
}

Signal<Scene*, LoadSceneMode>& sceneLoaded() { return S().sceneLoaded; }
Signal<Scene*>& sceneUnloaded() { return S().sceneUnloaded; }
Signal<Scene*, Scene*>& activeSceneChanged() { return S().activeSceneChanged; }

}  // namespace SceneManager

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->transform()->parent()) {
    log::Warning("DontDestroyOnLoad only works for root objects; '" + obj->name() + "' has a parent");
    return;
  }
  auto& s = S();
  // Made on first use and held apart from s.scenes, which is why Single loads, sceneCount and
  // GetSceneByName pass it over.
  if (!s.persistent) {
    s.persistent = std::make_unique<Scene>();
    s.persistent->name_ = "DontDestroyOnLoad";
    s.persistent->loaded_ = true;
    s.persistent->handle_ = s.nextSceneHandle++;
  }
  Scene* from = obj->scene();
  if (from == s.persistent.get()) return;
  detail::HierarchyChanged();
  if (auto slot = from->roots_.Take(obj)) s.persistent->roots_.Add(std::move(slot));
  // Each object stores its own scene pointer, so the whole subtree has to be updated, not just the
  // root that changed lists.
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->scene_ = s.persistent.get();
    for (int i = 0; i < g->transform()->childCount(); ++i) mark(g->transform()->GetChild(i)->gameObject());
  };
  mark(obj);
}

BuildScope::BuildScope() { Runtime::Get().OpenBuildScope(); }
BuildScope::~BuildScope() { Runtime::Get().CloseBuildScope(); }

// Returns null when the template is empty, its builder throws or it yields no object. The early
// returns inside the block still close the scope through its destructor.
GameObject* InstantiateImpl(const Prefab& prefab, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation) {
  if (!prefab) {
    log::Error("Instantiate: the template '" + prefab.name() + "' is empty");
    return nullptr;
  }
  // Declared outside the block because closing the scope can run Awake code that destroys the
  // object; the result is read from the Ref afterwards, not from the raw pointer.
  Ref<GameObject> root;
  {
    BuildScope scope;
    GameObject* built = nullptr;
    try {
      built = prefab.build_();
    } catch (...) {
      LogCallbackException(("template builder '" + prefab.name() + "'").c_str(), nullptr);
    }
    if (!built) {
      log::Error("Instantiate: the template '" + prefab.name() + "' made no object");
      return nullptr;
    }
    root = built;
    // A template "Enemy" gives "Enemy(Clone)"; one without a name uses the name its builder set.
    // Name, parent and pose are all set before the scope closes, so Awake sees them.
    built->set_name((prefab.name().empty() ? built->name() : prefab.name()) + "(Clone)");
    if (parent) built->transform()->SetParent(parent, worldPositionStays);
    // Set after parenting, so that SetParent cannot alter the requested pose.
    if (position) built->transform()->set_position(*position);
    if (rotation) built->transform()->set_rotation(*rotation);
  }
  return root.get();
}

// --- scene loading, at the end of the frame -------------------------------------------------

namespace detail {
// Scene and AsyncOperation befriend this struct, which lets the file-local build code reach their
// private fields.
struct SceneLoadAccess {
  static void SetProgress(AsyncOperation& op, float p) { op.progress_ = p; }
  static std::unique_ptr<Scene> Make(const std::string& name, int buildIndex, int handle) {
    auto sc = std::make_unique<Scene>();
    sc->name_ = name;
    sc->buildIndex_ = buildIndex;
    sc->handle_ = handle;
    return sc;
  }
};
}  // namespace detail

namespace {
// Runs this frame's part of a load's build; true when the scene may activate now.
bool BuildStep(Runtime::State& s, Runtime::State::SceneOp& op) {
  if (!op.built) {
    if (!op.building) {
      const Registered* reg = FindRegistered(op.name);
      if (!reg) {
        log::Error("Scene '" + op.name + "' is no longer registered");
        // op.building stays null here, so RunSceneOps changes no scene and merely completes the
        // operation.
        op.built = true;
        detail::SceneLoadAccess::SetProgress(*op.op, 0.9f);
        return true;
      }
      op.building = detail::SceneLoadAccess::Make(reg->name, reg->buildIndex, s.nextSceneHandle++);
      if (reg->staged) {
        try {
          // For a coroutine builder this only creates it suspended; its body first runs in Step
          // below. It may keep the Scene reference between frames, as the scene is on the heap and
          // does not move with the op.
          op.build = reg->staged(*op.building);
        } catch (...) {
          LogCallbackException(("scene builder '" + reg->name + "'").c_str(), nullptr);
        }
      }
    }
    // This frame's part, with wakes held back for the activation.
    const Registered* reg = FindRegistered(op.name);
    s.buildTargets.push_back(op.building.get());
    // The objects still waiting to wake travel with the op between frames: they are put on the
    // scope stack while the builder runs and taken back after, so the list grows across the parts.
    s.scopes.push_back(std::move(op.asleep));
    bool more = false;
    try {
      if (op.build)
        more = op.build.Step();
      else if (reg && reg->builder)
        reg->builder(*op.building);
    } catch (...) {
      // A throwing builder ends the build but does not cancel the load: the scene activates with
      // whatever was made before the throw.
      LogCallbackException(("scene builder '" + op.name + "'").c_str(), nullptr);
      more = false;
    }
    op.asleep = std::move(s.scopes.back());
    s.scopes.pop_back();
    s.buildTargets.pop_back();
    if (more) {
      // A `co_yield 0.5f` shows as 0.45; the last tenth is left for activation.
      detail::SceneLoadAccess::SetProgress(*op.op, 0.9f * std::clamp(op.build.progress(), 0.0f, 1.0f));
      return false;
    }
    op.built = true;
    detail::SceneLoadAccess::SetProgress(*op.op, 0.9f);
  }
  return op.op->allowSceneActivation;
}
}  // namespace

void Runtime::RunSceneOps() {
  auto& s = *s_;
  // Only what was asked before this pass: a scene that loads another in Awake waits a frame.
  size_t n = s.sceneOps.size();
  // The queue can shrink during the pass, since a Single load requested from a callback erases
  // waiting loads of the same tick; hence the second test.
  for (size_t i = 0; i < n && !s.sceneOps.empty(); ++i) {
    // A load builds its scene first, a part per frame, then waits for its activation; the
    // operations behind it wait too.
    if (!s.sceneOps.front().unload && !BuildStep(s, s.sceneOps.front())) break;
    // Taken off the queue before any callback runs, so requests made by callbacks cannot disturb
    // this entry.
    State::SceneOp op = std::move(s.sceneOps.front());
    s.sceneOps.pop_front();

    // Moves ownership instead of deleting: the scene no longer counts as loaded, yet its pointer
    // stays valid for the listeners until retiredScenes is cleared.
    auto retire = [&](Scene* sc) {
      for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it) {
        if (it->get() == sc) {
          s.retiredScenes.push_back(std::move(*it));
          s.scenes.erase(it);
          return;
        }
      }
    };

    if (op.unload) {
      bool loaded = false;
      for (auto& sc : s.scenes)
        if (sc.get() == op.target && sc->handle() == op.targetHandle) loaded = true;
      if (!loaded) {
        log::Error("UnloadSceneAsync: '" + op.name + "' is no longer loaded");
      } else if (s.scenes.size() <= 1) {
        log::Error("Unloading the last loaded scene '" + op.name + "' is not supported");
      } else {
        EmptyScenes({op.target});
        retire(op.target);
        Guard("sceneUnloaded listener", nullptr, [&] { s.sceneUnloaded.Invoke(op.target); });
        // Tested after the sceneUnloaded listeners, so one that has already chosen another active
        // scene is respected. The size check above guarantees a scene is left to fall back on.
        if (s.active == op.target) {
          Scene* old = s.active;
          s.active = s.scenes.front().get();
          Guard("activeSceneChanged listener", nullptr, [&] { s.activeSceneChanged.Invoke(old, s.active); });
        }
      }
    } else if (op.building) {
      Scene* oldActive = s.active;
      if (op.mode == LoadSceneMode::Single) {
        // A separate list, because retire erases from s.scenes while the loop runs.
        std::vector<Scene*> old;
        for (auto& sc : s.scenes) old.push_back(sc.get());
        // Objects made by an OnDestroy meanwhile go with the old scenes.
        EmptyScenes(old);
        for (Scene* sc : old) {
          retire(sc);
          Guard("sceneUnloaded listener", nullptr, [&] { s.sceneUnloaded.Invoke(sc); });
        }
      }
      Scene* sp = op.building.get();
      // The scene is listed, and for a Single load made active, before its objects wake, so an
      // Awake that calls GetActiveScene gets the new scene.
      sp->loaded_ = true;
      s.scenes.push_back(std::move(op.building));
      if (op.mode == LoadSceneMode::Single) s.active = sp;
      // The builder's objects wake now, in creation order.
      s.scopes.push_back(std::move(op.asleep));
      CloseBuildScope();
      if (op.mode == LoadSceneMode::Single)
        Guard("activeSceneChanged listener", nullptr, [&] { s.activeSceneChanged.Invoke(oldActive, sp); });
      Guard("sceneLoaded listener", nullptr, [&] { s.sceneLoaded.Invoke(sp, op.mode); });
    }
    // Requests this load replaced end with it.
    op.replaced.push_back(op.op);
    for (auto& done : op.replaced) {
      // Refused unloads arrive here as well, so done means processed, not succeeded. Both fields
      // are set before the signal, so listeners see a finished operation.
      done->progress_ = 1.0f;
      done->done_ = true;
      Guard("scene operation listener", nullptr, [&] { done->completed.Invoke(done.get()); });
    }
  }
  // Unloaded scenes go once their listeners have seen them. What a sceneUnloaded listener made
  // meanwhile landed in a scene that is going (it was still the active one): those objects go
  // the way of the ones made by an OnDestroy during the unload, with their own OnDestroy.
  if (!s.retiredScenes.empty()) {
    std::vector<Scene*> gone;
    for (auto& sc : s.retiredScenes) gone.push_back(sc.get());
    EmptyScenes(gone);
  }
  // Scene pointers that listeners received for unloaded scenes become invalid here.
  s.retiredScenes.clear();
}

}  // namespace engine
