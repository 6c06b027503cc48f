#pragma once
// Base of everything the engine can destroy, and the weak handle that every long-lived
// reference between objects goes through.
#include <cstdint>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; `obj` goes null when the object is really
// destroyed (not while a deferred destroy is pending).
struct ObjectBlock {
  Object* obj = nullptr;
};

// The object the engine is calling into (a hook, a routine step, an owned listener): work
// started from there, such as a task, belongs to it.
const Object* CallingObject();
// Makes `who` the calling object while it lives. While any scope of an object is open its code
// is running: DestroyImmediate of it waits until the last such scope closes.
class CallScope {
 public:
  explicit CallScope(const Object* who);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  const Object* previous_;
  const Object* who_;
};
// True while the engine is calling into `o` (a hook, a routine step, an owned listener).
bool IsRunning(const Object* o);
// Counts destroys waiting for their object's code to return (see Runtime::DestroyNow).
void AddDeferredDestroy();
void RemoveDeferredDestroy();
}  // namespace detail

// Anything the engine can destroy: named, with an instance id.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Scenes make and drop objects by the thousand: their memory comes from a pool of blocks
  // (engine/core/block_pool.h), sized by the dynamic type at the delete.
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;
  static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  int GetInstanceID() const { return instanceId_; }
  virtual std::string name() const { return name_; }
  virtual void set_name(std::string n) { name_ = std::move(n); }

  // True once Destroy was asked for (the object still lives until the frame's end).
  bool destroyPending() const { return destroyPending_; }

  const std::shared_ptr<detail::ObjectBlock>& block() const { return block_; }

 protected:
  // Refs read null from here on. Scene objects die with their memory; other objects (assets)
  // are only marked, their owner keeps the memory.
  void MarkDead() { block_->obj = nullptr; }
  // For objects outside scenes: called when Destroy takes effect, before MarkDead.
  virtual void OnObjectDestroyed() {}

 private:
  friend class Runtime;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend class GameObject;
  friend class Component;
  friend class detail::CallScope;
  friend bool detail::IsRunning(const Object*);
  std::shared_ptr<detail::ObjectBlock> block_;
  mutable int callDepth_ = 0;  // open CallScopes of this object
  int instanceId_;
  bool destroyPending_ = false;
  std::string name_;
};

// Weak handle: reads as null once the object is destroyed. Safe to keep in statics, maps,
// listeners, back stacks and tweens. T may also be an interface implemented by an Object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {  // NOLINT: implicit by design, like a pointer
    if (p) block_ = BlockOf(p);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : block_(o.rawBlock()), p_(o.rawPtr()) {}  // NOLINT

  T* get() const { return block_ && block_->obj ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Pointer identity of the referenced object while it lives; two dead refs compare equal to null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  void reset() {
    block_.reset();
    p_ = nullptr;
  }

  template <class U>
  Ref<U> As() const {
    U* u = dynamic_cast<U*>(get());
    return Ref<U>(u);
  }

  // For conversions between Ref types; not for general use.
  const std::shared_ptr<detail::ObjectBlock>& rawBlock() const { return block_; }
  T* rawPtr() const { return p_; }

 private:
  static std::shared_ptr<detail::ObjectBlock> BlockOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return p->block();
    } else {
      auto* o = dynamic_cast<Object*>(p);
      return o ? o->block() : nullptr;
    }
  }
  std::shared_ptr<detail::ObjectBlock> block_;
  T* p_ = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

// Destroys at the end of the frame (or after `delay` seconds of game time). Repeat calls are
// harmless. A component or a whole object (with its children) may be destroyed.
void Destroy(Object* obj, float delay = 0.0f);
// Detaches and destroys at once, with the usual OnDisable/OnDestroy calls. When the engine is
// running code of the object (or, for a game object, of anything under it), the destroy waits
// until that call returns: the code that asked finds its object whole until then.
void DestroyImmediate(Object* obj);

}  // namespace engine
