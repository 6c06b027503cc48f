#pragma once
// Components and behaviours: what game code derives from.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Collider;
struct Collision;

// The arguments a named message may carry (an animation event carries all four); each
// handler takes the one its signature asks for.
struct MessageArgs {
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
  Object* objectReferenceParameter = nullptr;
  static MessageArgs Int(int v) { MessageArgs a; a.intParameter = v; return a; }
  static MessageArgs Float(float v) { MessageArgs a; a.floatParameter = v; return a; }
  static MessageArgs String(std::string v) { MessageArgs a; a.stringParameter = std::move(v); return a; }
  static MessageArgs Obj(Object* v) { MessageArgs a; a.objectReferenceParameter = v; return a; }
};

namespace detail {
enum Hook : uint32_t {
  kHookStart = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookFixedUpdate = 1u << 3,
  // Any of the six 2D trigger/collision messages.
  kHookPhysics2D = 1u << 4,
  // Any of the six 3D trigger/collision messages.
  kHookPhysics3D = 1u << 5,
};
}

// Part of a game object; lives and dies with it.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return go_; }
  Transform* transform() const;
  std::string name() const override;
  void set_name(std::string n) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // Enabled flag of behaviours; plain components are always enabled.
  virtual bool enabledSelf() const { return true; }
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Fills `out` (cleared first).
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }

  // Lifecycle hooks, called by the engine only. Per-frame hooks cost nothing unless overridden.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

  // Named handlers: SendMessage, named delayed calls and animation events reach these.
  template <class T>
  void RegisterMessage(std::string name, void (T::*m)());
  template <class T>
  void RegisterMessage(std::string name, void (T::*m)(int));
  template <class T>
  void RegisterMessage(std::string name, void (T::*m)(float));
  template <class T>
  void RegisterMessage(std::string name, void (T::*m)(std::string));
  template <class T>
  void RegisterMessage(std::string name, void (T::*m)(const std::string&));
  template <class T>
  void RegisterMessage(std::string name, void (T::*m)(Object*));
  void RegisterMessage(std::string name, std::function<void(const MessageArgs&)> handler);
  bool AnswersMessage(std::string_view name) const;
  // Calls this component's handler; false when it has none.
  bool HandleMessage(std::string_view name, const MessageArgs& args = {});
  // Sends to every component of this object (see GameObject::SendMessage).
  void SendMessage(std::string_view name, const MessageArgs& args = {}) const;

  uint64_t creationOrder() const { return seq_; }
  // Id of the concrete type this component was made as (0: unknown); look-ups key on it.
  uint32_t componentTypeId() const { return typeId_; }
  // The detail::Hook bits of what its type overrides.
  uint32_t hookMask() const { return hooks_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Behaviour;
  friend class Transform;
  template <class T>
  void AddHandler(std::string name, std::function<void(const MessageArgs&)> h) {
    handlers_.push_back({std::move(name), std::move(h)});
  }
  GameObject* go_ = nullptr;
  uint64_t seq_ = 0;
  uint32_t typeId_ = 0;
  uint32_t hooks_ = 0;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool wakeDeferred_ = false;
  bool startPending_ = false;
  bool destroyCalled_ = false;  // OnDestroy runs once, however the destroys nest
  bool isBehaviour_ = false;
  struct Handler {
    std::string name;
    std::function<void(const MessageArgs&)> fn;
  };
  std::vector<Handler> handlers_;
};

template <class T>
void Component::RegisterMessage(std::string name, void (T::*m)()) {
  T* self = static_cast<T*>(this);
  AddHandler<T>(std::move(name), [self, m](const MessageArgs&) { (self->*m)(); });
}
template <class T>
void Component::RegisterMessage(std::string name, void (T::*m)(int)) {
  T* self = static_cast<T*>(this);
  AddHandler<T>(std::move(name), [self, m](const MessageArgs& a) { (self->*m)(a.intParameter); });
}
template <class T>
void Component::RegisterMessage(std::string name, void (T::*m)(float)) {
  T* self = static_cast<T*>(this);
  AddHandler<T>(std::move(name), [self, m](const MessageArgs& a) { (self->*m)(a.floatParameter); });
}
template <class T>
void Component::RegisterMessage(std::string name, void (T::*m)(std::string)) {
  T* self = static_cast<T*>(this);
  AddHandler<T>(std::move(name), [self, m](const MessageArgs& a) { (self->*m)(a.stringParameter); });
}
template <class T>
void Component::RegisterMessage(std::string name, void (T::*m)(const std::string&)) {
  T* self = static_cast<T*>(this);
  AddHandler<T>(std::move(name), [self, m](const MessageArgs& a) { (self->*m)(a.stringParameter); });
}
template <class T>
void Component::RegisterMessage(std::string name, void (T::*m)(Object*)) {
  T* self = static_cast<T*>(this);
  AddHandler<T>(std::move(name), [self, m](const MessageArgs& a) { (self->*m)(a.objectReferenceParameter); });
}

// A component with an enabled flag, routines and named delayed calls: the base of game code.
class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool enabledSelf() const override { return enabled_; }

  // Runs the routine at once up to its first wait. Refused (null handle, one log line) when the
  // object is inactive. Deactivating or destroying the object stops it; disabling does not.
  Coroutine StartCoroutine(Routine r);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  // Calls this component's handler `name` after `seconds` of game time (at least one frame
  // later). Cancelled when the component is destroyed, not when it is deactivated.
  void InvokeNamed(std::string name, float seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  // Physics, pointer and visibility messages.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseOver() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

 private:
  friend class Runtime;
  void TrackFrame(const std::shared_ptr<detail::Frame>& f);
  void TrackTask(const std::shared_ptr<detail::Frame>& f);
  // Cancels the tasks this behaviour owns (it is being destroyed).
  void CancelOwnedTasks();
  friend void detail::RegisterTaskFrame(std::shared_ptr<detail::Frame>, Behaviour*, bool);
  friend void detail::BindOwner(detail::Frame*, const Ref<Object>&);
  friend std::shared_ptr<detail::Frame> detail::StartRoutineFrame(std::coroutine_handle<>, detail::PromiseBase&,
                                                                  Behaviour*);
  friend bool detail::StartNestedFrame(std::coroutine_handle<>, detail::PromiseBase&, detail::Frame*);
  bool enabled_ = true;
  std::vector<std::weak_ptr<detail::Frame>> frames_, tasks_;
  size_t pruneAt_ = 16, pruneTasksAt_ = 16;
};

// Runs `action` once after `delay` seconds (real time when `realtime`), by a routine on `owner`;
// a delay of zero or less runs it on the next frame, never inside this call.
Coroutine Invoke(Behaviour* owner, std::function<void()> action, float delay, bool realtime = false);
// Runs `action` once when `predicate` holds (tested once per frame, first on the next frame).
Coroutine WaitUntilAndInvoke(Behaviour* owner, std::function<bool()> predicate, std::function<void()> action);

namespace detail {
// Which per-frame hooks T overrides, found at compile time. When a hook is not accessible from
// here (declared private or protected) we cannot tell, so it is treated as overridden.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (requires { &T::Start; }) {
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kHookStart;
  } else {
    m |= kHookStart;
  }
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  } else {
    m |= kHookUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  } else {
    m |= kHookLateUpdate;
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  } else {
    m |= kHookFixedUpdate;
  }
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    // Still Behaviour's own empty handler: T never hears that message.
#define COOKING_KEEPS_HANDLER(name, Arg) \
  [] {                                     \
    if constexpr (requires { &T::name; })  \
      return std::is_same_v<decltype(&T::name), void (Behaviour::*)(Arg)>; \
    else                                   \
      return false;                        \
  }()
    if (!(COOKING_KEEPS_HANDLER(OnTriggerEnter2D, Collider2D*) && COOKING_KEEPS_HANDLER(OnTriggerStay2D, Collider2D*) &&
          COOKING_KEEPS_HANDLER(OnTriggerExit2D, Collider2D*) &&
          COOKING_KEEPS_HANDLER(OnCollisionEnter2D, const Collision2D&) &&
          COOKING_KEEPS_HANDLER(OnCollisionStay2D, const Collision2D&) &&
          COOKING_KEEPS_HANDLER(OnCollisionExit2D, const Collision2D&)))
      m |= kHookPhysics2D;
    if (!(COOKING_KEEPS_HANDLER(OnTriggerEnter, Collider*) && COOKING_KEEPS_HANDLER(OnTriggerStay, Collider*) &&
          COOKING_KEEPS_HANDLER(OnTriggerExit, Collider*) &&
          COOKING_KEEPS_HANDLER(OnCollisionEnter, const Collision&) &&
          COOKING_KEEPS_HANDLER(OnCollisionStay, const Collision&) &&
          COOKING_KEEPS_HANDLER(OnCollisionExit, const Collision&)))
      m |= kHookPhysics3D;
#undef COOKING_KEEPS_HANDLER
  }
  return m;
}

// Concrete component types get small ids in the order first seen.
uint32_t NewComponentTypeId();
template <class T>
uint32_t ComponentTypeId() {
  static const uint32_t id = NewComponentTypeId();
  return id;
}

// Per looked-up type T: for each concrete type id, the offset from the Component to its T
// part, found by one dynamic_cast the first time that pair is seen.
inline constexpr int32_t kCastUnknown = INT32_MIN;
inline constexpr int32_t kCastNone = INT32_MIN + 1;
template <class T>
std::vector<int32_t>& CastTable() {
  static std::vector<int32_t> table;
  return table;
}
}  // namespace detail

// `c` as a T (a concrete type, a base or an interface), or null: dynamic_cast without its
// cost once the pair of types has been seen.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    uint32_t id = c->componentTypeId();
    if (id == 0) return dynamic_cast<T*>(c);
    auto& table = detail::CastTable<T>();
    if (id >= table.size()) table.resize(id + 1, detail::kCastUnknown);
    int32_t off = table[id];
    if (off == detail::kCastUnknown) {
      T* t = dynamic_cast<T*>(c);
      off = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : detail::kCastNone;
      table[id] = off;
      return t;
    }
    return off == detail::kCastNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
  }
}

}  // namespace engine
