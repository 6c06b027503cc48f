#pragma once
// Private to engine/core: the state behind Runtime.
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

// The clocks and frame counters behind Time.
struct TimeState {
  double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  // Counts ticks from their start: waits asked between two ticks belong to the earlier one.
  int64_t tick = 0;
  bool inFixed = false;
  double accumulator = 0;
};

// Components with one per-frame hook, in creation order. Additions during a pass wait until it
// ends; dead entries are dropped after the pass.
class HookList {
 public:
  void Add(Component* c);
  template <class F>
  void ForEach(F&& f) {
    iterating_ = true;
    bool sawDead = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      Component* c = items_[i].get();
      if (!c) {
        sawDead = true;
        continue;
      }
      f(c);
    }
    iterating_ = false;
    if (sawDead) std::erase_if(items_, [](const Ref<Component>& r) { return !r; });
    for (auto& p : pending_) Insert(std::move(p));
    pending_.clear();
  }
  size_t size() const { return items_.size(); }
  void Clear() {
    items_.clear();
    pending_.clear();
  }

 private:
  void Insert(Ref<Component> r);
  std::vector<Ref<Component>> items_;
  std::vector<Ref<Component>> pending_;
  bool iterating_ = false;
};

namespace detail {
// Runs routines and tasks: their waits, children and stops.
class Scheduler {
 public:
  ~Scheduler();
  void Register(std::shared_ptr<Frame> f);
  void Resume(Frame* f);
  void Stop(Frame* f);
  void Schedule(Frame* f, WaitKind kind);
  bool WaitChild(Frame* f, const std::shared_ptr<Frame>& child, bool owns);
  std::shared_ptr<Frame> Shared(Frame* f);

  void RoutinePass();
  void FixedPass();
  void EndOfFramePass();
  void NamedPass();
  void Collect();
  void StopAll();

  struct Named {
    Ref<Behaviour> target;
    std::string name;
    double due;
    int64_t frame;
  };
  std::vector<Named> named;
  size_t liveCount() const { return live_.size(); }

 private:
  struct Entry {
    std::shared_ptr<Frame> f;
    uint64_t seq;
  };
  void Retire(Frame* f);
  bool IsDue(Frame* f, int64_t frame, double time, double realtime);
  std::unordered_map<Frame*, std::shared_ptr<Frame>> live_;
  std::vector<Entry> waiting_, incoming_, endOfFrame_, fixed_;
  std::vector<std::shared_ptr<Frame>> graveyard_;
  uint64_t nextSeq_ = 1;
  bool inPass_ = false;
};
}  // namespace detail

// Everything a Runtime keeps: time, loaded scenes, pending loads, systems.
struct Runtime::State {
  TimeState time;

  std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
  std::unique_ptr<Scene> persistent;
  // Unloaded in this pass of scene loads; freed at its end, once the listeners have run.
  std::vector<std::unique_ptr<Scene>> retiredScenes;
  Scene* active = nullptr;
  std::vector<Scene*> buildTargets;
  int nextSceneHandle = 1;

  struct SceneOp {
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
    std::string name;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* target = nullptr;
    int targetHandle = 0;  // the pointer alone may name a later scene once this one is freed
    // A load in progress: the scene being built (not yet among the loaded ones), its builder
    // and the components whose wake waits for the activation.
    std::unique_ptr<Scene> building;
    SceneBuild build;
    bool built = false;
    std::vector<Ref<Component>> asleep;
    int64_t tick = 0;  // the frame it was asked in
    // Earlier requests of the same frame that this one replaced: done when it is.
    std::vector<std::shared_ptr<AsyncOperation>> replaced;
  };
  std::deque<SceneOp> sceneOps;
  Signal<Scene*, LoadSceneMode> sceneLoaded;
  Signal<Scene*> sceneUnloaded;
  Signal<Scene*, Scene*> activeSceneChanged;

  HookList update, lateUpdate, fixedUpdate;
  std::vector<Ref<Component>> pendingStart;
  std::vector<std::vector<Ref<Component>>> scopes;  // components waiting for their build to end
  std::vector<Ref<Object>> destroyQueue;
  // Immediate destroys of objects whose code was running; done as that code returns.
  std::vector<Ref<Object>> deferredDestroys;
  struct TimedDestroy {
    Ref<Object> obj;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys;

  detail::Scheduler scheduler;

  // The lists of a game object's destroy, one set per nesting level, kept for their capacity.
  struct DestroyScratch {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> comps;
    std::vector<size_t> ends;  // where each object's components end in `comps`
    void Clear() {
      objects.clear();
      comps.clear();
      ends.clear();
      // One huge destroy does not pin its memory for the rest of the run.
      if (comps.capacity() > (1u << 16)) {
        objects.shrink_to_fit();
        comps.shrink_to_fit();
        ends.shrink_to_fit();
      }
    }
  };
  std::vector<std::unique_ptr<DestroyScratch>> destroyScratch;
  size_t destroyDepth = 0;

  struct SystemEntry {
    std::type_index type;
    int order;
    std::unique_ptr<System> sys;
  };
  std::vector<SystemEntry> systems;

  std::set<std::string> loggedNoReceiver;
  std::unordered_map<std::string, std::unique_ptr<Object>> dataAssets;
  std::unordered_map<const void*, std::shared_ptr<void>> locals;  // Runtime::Local
  bool tearingDown = false;
};

}  // namespace engine
