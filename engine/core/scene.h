#pragma once
// Scenes, the scene registry and loading, templates (prefabs) and Instantiate.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/gameobject.h"
#include "engine/core/routine.h"

namespace engine {

namespace detail {
struct SceneLoadAccess;
}

// A loaded scene: its root objects, name and build index.
class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject* obj);
  friend struct detail::SceneLoadAccess;
  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  detail::SiblingList roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of a scene load or unload; awaitable from routines (`co_await op;`).
class AsyncOperation : public CustomWait {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // While false a load stops at progress 0.9 and its scene is not activated.
  bool allowSceneActivation = true;
  int priority = 0;
  Signal<AsyncOperation*> completed;
  bool keepWaiting() const override { return !done_; }

 private:
  friend class Runtime;
  friend struct detail::SceneLoadAccess;
  bool done_ = false;
  float progress_ = 0.0f;
};

using SceneBuilder = std::function<void(Scene&)>;

// A scene builder spread over frames: each `co_yield fraction` (0..1 of the work done) ends
// this frame's part of the build; the load's progress follows it up to 0.9. Objects made so far
// stay asleep and out of sight until the scene activates. Only co_yield: no waits inside.
//
//   engine::SceneBuild BuildBig(engine::Scene&) { MakeHalf(); co_yield 0.5f; MakeRest(); }
class SceneBuild {
 public:
  struct promise_type {
    float progress = 0;
    std::exception_ptr error;
    SceneBuild get_return_object() { return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float fraction) noexcept {
      progress = fraction;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  SceneBuild() = default;
  SceneBuild(SceneBuild&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  SceneBuild& operator=(SceneBuild&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~SceneBuild() {
    if (h_) h_.destroy();
  }
  // Runs the next part; false once the build has ended. Rethrows what the builder threw.
  bool Step() {
    if (!h_ || h_.done()) return false;
    h_.resume();
    if (auto e = std::exchange(h_.promise().error, nullptr)) std::rethrow_exception(e);
    return !h_.done();
  }
  float progress() const { return h_ ? h_.promise().progress : 1.0f; }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  explicit SceneBuild(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};
using StagedSceneBuilder = std::function<SceneBuild(Scene&)>;

namespace SceneManager {
// Registers a builder under a name and build index (done once, before loading).
void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
void RegisterStagedScene(std::string name, int buildIndex, StagedSceneBuilder builder);
bool IsRegistered(std::string_view name);
std::string GetSceneNameByBuildIndex(int buildIndex);
int GetBuildIndexByName(std::string_view name);
int sceneCountInBuildSettings();

// Loads at the end of this frame. An unregistered scene is refused with a log line.
bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
// Null (and a log line) when the scene is not registered.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
Scene* GetSceneByName(std::string_view name);
// Loaded scenes, not counting the persistent one.
int sceneCount();
Scene* GetSceneAt(int index);

Signal<Scene*, LoadSceneMode>& sceneLoaded();
Signal<Scene*>& sceneUnloaded();
Signal<Scene*, Scene*>& activeSceneChanged();
}  // namespace SceneManager

// Moves a root object (with its children) to the persistent scene, which no load unloads.
void DontDestroyOnLoad(GameObject* obj);

// A template: a named builder that makes an object tree. Each Instantiate runs it afresh.
class Prefab {
 public:
  Prefab() = default;
  Prefab(std::string name, std::function<GameObject*()> build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }
  friend bool operator==(const Prefab& a, const Prefab& b) { return a.name_ == b.name_ && (bool)a == (bool)b; }

 private:
  friend GameObject* InstantiateImpl(const Prefab&, Transform*, bool, const Vector3*, const Quaternion*);
  std::string name_;
  std::function<GameObject*()> build_;
};

GameObject* InstantiateImpl(const Prefab& prefab, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation);
// The copy is named "<name>(Clone)"; its Awake/OnEnable run before this returns, except inside
// a scene builder (or another template's builder): there it wakes with the other objects of
// that build, in creation order.
inline GameObject* Instantiate(const Prefab& p, Transform* parent = nullptr, bool worldPositionStays = false) {
  return InstantiateImpl(p, parent, worldPositionStays, nullptr, nullptr);
}
inline GameObject* Instantiate(const Prefab& p, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  return InstantiateImpl(p, parent, true, &position, &rotation);
}
template <class T>
T* Instantiate(const Prefab& p, Transform* parent = nullptr, bool worldPositionStays = false) {
  GameObject* g = Instantiate(p, parent, worldPositionStays);
  return g ? g->GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const Prefab& p, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  GameObject* g = Instantiate(p, position, rotation, parent);
  return g ? g->GetComponent<T>() : nullptr;
}

// Builds objects with their wake-up held back until the scope closes, as a scene or a prefab
// builder does: fields are set first, then Awake/OnEnable run in creation order.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Components on active objects of the loaded scenes (the persistent one included), in scene
// then hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

namespace detail {
std::vector<Scene*> LoadedScenesWithPersistent();
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : detail::LoadedScenesWithPersistent())
    for (GameObject* g : s->GetRootGameObjects())
      for (T* t : g->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Scene* s : detail::LoadedScenesWithPersistent())
    for (GameObject* g : s->GetRootGameObjects())
      if (T* t = g->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace engine
