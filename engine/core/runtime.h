#pragma once
// The running engine: one per process (tests make a fresh one per case). Owns the scenes, the
// clocks, the routine scheduler and the systems of the other modules, and runs the frame.
//
// Frame order (Tick):
//  1 main-thread queue  2 poll (systems)  3 fixed steps: Starts, FixedUpdate, physics step,
//  physics callbacks, fixed-update waits  4 Starts  5 event system  6 Update  7 routines, then
//  named delayed calls  8 tweens  9 animators  10 LateUpdate  11 deferred destroys, then scene
//  loads and unloads  12 render  13 end-of-frame waits  14 end of frame (prefs flush, frame count)
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// A module's per-frame work, called at its stage of the frame.
class System {
 public:
  virtual ~System() = default;
  virtual void Poll() {}           // 2
  virtual void FixedStep() {}      // 3: sync moved transforms, step
  virtual void FixedDispatch() {}  // 3: deliver queued callbacks
  virtual void EventSystem() {}    // 5
  virtual void Tweens() {}         // 8
  virtual void Animate() {}        // 9
  virtual void Render() {}         // 12
  virtual void EndFrame() {}       // 14
};

// Where each module's system sits among the systems of the same stage.
namespace SystemOrder {
inline constexpr int Input = 100;
inline constexpr int Physics2D = 200;
inline constexpr int Physics3D = 210;
inline constexpr int EventSystem = 300;
inline constexpr int Tween = 400;
inline constexpr int Animation = 500;
inline constexpr int Video = 550;
inline constexpr int Render = 600;
inline constexpr int Audio = 700;
inline constexpr int Network = 800;
}  // namespace SystemOrder

// Registers a function run whenever a Runtime starts (before any scene): statics reset here.
bool RegisterProgramLoad(std::function<void()> fn);

// The running engine: scenes, clocks, scheduler, systems and the frame.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Get();
  static Runtime* Current();

  // Runs one frame that took `realDeltaSeconds` of real time.
  void Tick(double realDeltaSeconds);

  // Systems run in ascending `order`, then in the order added. One per type.
  template <class T>
  T* GetSystem() const {
    return static_cast<T*>(FindSystem(typeid(T)));
  }
  template <class T, class... A>
  T& GetOrAddSystem(int order, A&&... args) {
    if (T* t = GetSystem<T>()) return *t;
    auto sys = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *sys;
    AddSystem(typeid(T), std::move(sys), order);
    return ref;
  }

  // Counts frames from their start: work asked for between two frames belongs to the earlier.
  int64_t tick() const;

  // A value kept for this run only: made by `make` on first use under `key` (the address of a
  // static of the caller) and dropped when the runtime ends, before its systems. For shared
  // engine objects (a controller, a texture) that a static would keep beyond the run:
  //   static const char key = 0;
  //   return Runtime::Get().Local<AnimatorController>(&key, MakeController);
  template <class T, class F>
  std::shared_ptr<T> Local(const void* key, F&& make) {
    if (auto found = FindLocal(key)) return std::static_pointer_cast<T>(found);
    std::shared_ptr<T> made = make();
    StoreLocal(key, made);
    return made;
  }

  struct State;  // private to engine/core (detail/runtime_state.h)
  State& state() { return *s_; }

  // --- internals of the object model (core only) ---
  void OnComponentAttached(Component* c);
  void Wake(Component* c);
  void UpdateActive(GameObject* go);
  void EnableChanged(Behaviour* b);
  void RequestDestroy(Object* o, float delay);
  void DestroyNow(Object* o);
  // Runs the immediate destroys that waited for their object's code to return.
  void RunDeferredDestroys();
  void ParentChanged(GameObject* go);
  Scene* CreationScene();
  void OpenBuildScope();
  void CloseBuildScope();
  void BroadcastAppMessage(const std::function<void(Component*)>& fn);

 private:
  System* FindSystem(std::type_index t) const;
  std::shared_ptr<void> FindLocal(const void* key) const;
  void StoreLocal(const void* key, std::shared_ptr<void> value);
  void AddSystem(std::type_index t, std::unique_ptr<System> s, int order);
  void RunStarts();
  void RunFixedSteps();
  void RunDestroys();
  void RunSceneOps();
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  // Destroys every object of these scenes, also those made by OnDestroy meanwhile.
  void EmptyScenes(const std::vector<Scene*>& scenes);
  // The object and everything under it, depth first, marked dying.
  static void CollectDying(GameObject* g, std::vector<Ref<GameObject>>& out);
  // Asks for the memory that destroying list[i + 1], list[i + 2], ... will touch.
  static void PrefetchForDestroy(const std::vector<Ref<GameObject>>& list, size_t i);
  void TearDown();
  template <class F>
  void ForSystems(F&& f);
  std::unique_ptr<State> s_;
  Runtime* previous_ = nullptr;
};

// Logs the exception being handled, naming the call (`where`) and the object it was made on.
void LogCallbackException(const char* where, const Object* who);
// The text of the exception being handled.
std::string CurrentExceptionText();

// The boundary of every engine-to-game call: an exception is logged and the frame goes on.
template <class F>
void Guard(const char* where, const Object* who, F&& fn) {
  detail::CallScope scope(who);
  try {
    fn();
  } catch (...) {
    LogCallbackException(where, who);
  }
}

}  // namespace engine
