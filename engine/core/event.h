#pragma once
// Delegates with identity, scene events (persistent listeners first, then code listeners) and
// static multicast signals. Dispatch always runs over a snapshot: listeners added or removed
// during a dispatch take effect on the next one.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// Returned by AddListener; pass it to RemoveListener.
struct ListenerToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(ListenerToken, ListenerToken) = default;
};

// Where a listener was made (file and line of the call), for the log line when it throws.
struct SourcePlace {
  const char* file = "";
  int line = 0;
  static constexpr SourcePlace current(const char* f = __builtin_FILE(), int l = __builtin_LINE()) { return {f, l}; }
};

namespace detail {
uint64_t NextListenerId();
// Logs the exception being handled as thrown by the listener added at `where`.
void LogListenerException(const SourcePlace& where);
}

template <class Sig>
class Delegate;

// A callable with an identity: bound to (target, member) it compares equal to another delegate
// made afresh from the same pair, and is skipped once the target is destroyed. A delegate made
// from a lambda is equal only to its own copies.
template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;
  // `where` names the place that made it, for the log line when it throws.
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, A...> &&
                                              !std::is_same_v<std::decay_t<F>, Delegate>>>
  Delegate(F f, SourcePlace where = SourcePlace::current())  // NOLINT
      : fn_(std::move(f)), lambdaId_(detail::NextListenerId()), where_(where) {}

  template <class T>
  static Delegate Bind(T* target, R (T::*m)(A...), SourcePlace where = SourcePlace::current()) {
    Delegate d;
    d.fn_ = [target, m](A... a) -> R { return (target->*m)(std::forward<A>(a)...); };
    d.SetIdentity(target, &m, sizeof m, typeid(T));
    d.where_ = where;
    return d;
  }
  template <class T>
  static Delegate Bind(T* target, R (T::*m)(A...) const,
                       SourcePlace where = SourcePlace::current()) {
    Delegate d;
    d.fn_ = [target, m](A... a) -> R { return (target->*m)(std::forward<A>(a)...); };
    d.SetIdentity(target, &m, sizeof m, typeid(T));
    d.where_ = where;
    return d;
  }
  // A callable that belongs to `owner`: skipped (and dropped from events) once the owner is
  // destroyed. Equal only to its own copies, like any lambda.
  template <class F>
  static Delegate Owned(const Object* owner, F f, SourcePlace where = SourcePlace::current()) {
    Delegate d(std::move(f), where);
    if (owner) {
      d.target_ = owner->block();
      d.tracked_ = true;
    }
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  // False once a bound target has been destroyed.
  bool alive() const { return fn_ && (!tracked_ || (target_ && target_->obj)); }
  bool hasTarget() const { return hasTarget_; }
  R operator()(A... a) const { return fn_(std::forward<A>(a)...); }
  const SourcePlace& where() const { return where_; }
  // The live object it belongs to (bound target or owner), if any.
  const Object* owner() const { return tracked_ && target_ ? target_->obj : nullptr; }

  friend bool operator==(const Delegate& x, const Delegate& y) {
    if (x.hasTarget_ != y.hasTarget_) return false;
    if (!x.hasTarget_) return x.lambdaId_ == y.lambdaId_ && x.lambdaId_ != 0;
    return x.targetKey_ == y.targetKey_ && *x.type_ == *y.type_ && x.memberSize_ == y.memberSize_ &&
           std::memcmp(x.member_.data(), y.member_.data(), x.memberSize_) == 0;
  }

 private:
  template <class T>
  void SetIdentity(T* target, const void* member, size_t size, const std::type_info& type) {
    hasTarget_ = true;
    if constexpr (std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>) {
      Ref<T> ref(target);
      target_ = ref.rawBlock();
      tracked_ = target_ != nullptr;
    }
    targetKey_ = static_cast<const void*>(target);
    std::memcpy(member_.data(), member, std::min(size, member_.size()));
    memberSize_ = std::min(size, member_.size());
    type_ = &type;
  }

  std::function<R(A...)> fn_;
  uint64_t lambdaId_ = 0;
  bool hasTarget_ = false;
  bool tracked_ = false;
  std::shared_ptr<detail::ObjectBlock> target_;
  const void* targetKey_ = nullptr;
  std::array<unsigned char, 32> member_{};
  size_t memberSize_ = 0;
  const std::type_info* type_ = &typeid(void);
  SourcePlace where_;
};

// Binds a member of a live object: the same pair made afresh counts as the same action.
template <class T, class R, class... A>
Delegate<R(A...)> Bind(T* target, R (T::*m)(A...)) {
  return Delegate<R(A...)>::Bind(target, m);
}
template <class T, class R, class... A>
Delegate<R(A...)> Bind(T* target, R (T::*m)(A...) const) {
  return Delegate<R(A...)>::Bind(target, m);
}

namespace detail {
template <class Sig>
class ListenerList;

// The listeners of an event or signal, called over a snapshot.
template <class R, class... A>
class ListenerList<R(A...)> {
 public:
  struct Entry {
    uint64_t id;
    Delegate<R(A...)> fn;
  };

  ListenerToken Add(Delegate<R(A...)> d) {
    if (!d) return {};
    uint64_t id = NextListenerId();
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(d)}));
    return {id};
  }
  bool Remove(ListenerToken t) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == t.id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  // Removes the most recently added listener equal to `d`, like a C# "-=".
  bool Remove(const Delegate<R(A...)>& d) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->fn == d) {
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool Contains(const Delegate<R(A...)>& d) const {
    for (auto& e : entries_)
      if (e->fn == d) return true;
    return false;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Calls every live listener of a snapshot in the order added; dead ones are dropped. A
  // listener that throws is logged and the others still run. Returns the last result of a
  // listener that returned (non-void signatures).
  std::conditional_t<std::is_void_v<R>, void, std::optional<R>> Invoke(A... a) {
    auto snapshot = entries_;
    bool sawDead = false;
    [[maybe_unused]] std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> last{};
    for (auto& e : snapshot) {
      if (!e->fn.alive()) {
        sawDead = true;
        continue;
      }
      CallScope scope(e->fn.owner());
      try {
        if constexpr (std::is_void_v<R>)
          e->fn(a...);
        else
          last = e->fn(a...);
      } catch (...) {
        LogListenerException(e->fn.where());
      }
    }
    if (sawDead) Prune();
    if constexpr (!std::is_void_v<R>) return last;
  }

 private:
  void Prune() {
    std::erase_if(entries_, [](auto& e) { return !e->fn.alive(); });
  }
  std::vector<std::shared_ptr<Entry>> entries_;
};
}  // namespace detail

// A scene event: persistent listeners (wired by scene builders) run first, in the order wired,
// then code listeners in the order added. RemoveAllListeners removes code listeners only;
// assigning a fresh Event drops both.
template <class... A>
class Event {
 public:
  using Fn = std::function<void(A...)>;

  // Scene wiring: `fn` is called with the target while it lives; a dead target is skipped.
  template <class T>
  void AddPersistentListener(T* target, std::function<void(T&, A...)> fn,
                             SourcePlace where = SourcePlace::current()) {
    Ref<T> ref(target);
    persistent_.push_back({ref.rawBlock(),
                           [ref, fn = std::move(fn)](A... a) {
                             if (T* t = ref.get()) fn(*t, a...);
                           },
                           where});
  }
  // Scene wiring to a member of a live object.
  template <class T>
  void AddPersistentListener(T* target, void (T::*m)(A...),
                             SourcePlace where = SourcePlace::current()) {
    AddPersistentListener<T>(target, std::function<void(T&, A...)>([m](T& t, A... a) { (t.*m)(a...); }), where);
  }
  // Scene wiring without a target object.
  void AddPersistentListener(Fn fn, SourcePlace where = SourcePlace::current()) {
    persistent_.push_back({nullptr, std::move(fn), where});
  }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

  ListenerToken AddListener(Delegate<void(A...)> d) { return code_.Add(std::move(d)); }
  // A listener that belongs to `owner` (a lambda capturing `this`): once the owner is destroyed
  // it is dropped, never called.
  template <class F>
  ListenerToken AddListener(const Object* owner, F fn, SourcePlace where = SourcePlace::current()) {
    return code_.Add(Delegate<void(A...)>::Owned(owner, std::move(fn), where));
  }
  void RemoveListener(ListenerToken t) { code_.Remove(t); }
  void RemoveListener(const Delegate<void(A...)>& d) { code_.Remove(d); }
  void RemoveAllListeners() { code_.Clear(); }
  size_t listenerCount() const { return code_.size(); }

  // A listener that throws is logged and the others still run: nothing reaches the raiser.
  void Invoke(A... a) {
    auto persistent = persistent_;
    for (auto& p : persistent) {
      if (p.target && !p.target->obj) continue;
      detail::CallScope scope(p.target ? p.target->obj : nullptr);
      try {
        p.fn(a...);
      } catch (...) {
        detail::LogListenerException(p.where);
      }
    }
    code_.Invoke(a...);
  }

 private:
  struct Persistent {
    std::shared_ptr<detail::ObjectBlock> target;
    Fn fn;
    SourcePlace where;
  };
  std::vector<Persistent> persistent_;
  detail::ListenerList<void(A...)> code_;
};

// A static multicast event (C# "event"): add and remove by identity or by token; invoking with
// no listener does nothing. For a non-void signature Invoke returns the last listener's result.
template <class Sig>
class Multicast;

// A static signal: code listeners only, added and removed by delegate or token.
template <class R, class... A>
class Multicast<R(A...)> {
 public:
  ListenerToken Add(Delegate<R(A...)> d) { return list_.Add(std::move(d)); }
  // A listener that belongs to `owner`: dropped, never called, once the owner is destroyed.
  template <class F>
  ListenerToken Add(const Object* owner, F fn, SourcePlace where = SourcePlace::current()) {
    return list_.Add(Delegate<R(A...)>::Owned(owner, std::move(fn), where));
  }
  ListenerToken operator+=(Delegate<R(A...)> d) { return Add(std::move(d)); }
  void operator-=(const Delegate<R(A...)>& d) { list_.Remove(d); }
  void Remove(ListenerToken t) { list_.Remove(t); }
  void Remove(const Delegate<R(A...)>& d) { list_.Remove(d); }
  bool Contains(const Delegate<R(A...)>& d) const { return list_.Contains(d); }
  void Clear() { list_.Clear(); }
  size_t size() const { return list_.size(); }
  explicit operator bool() const { return !list_.empty(); }
  auto Invoke(A... a) { return list_.Invoke(a...); }

 private:
  detail::ListenerList<R(A...)> list_;
};

template <class... A>
using Signal = Multicast<void(A...)>;

using Action = Delegate<void()>;

}  // namespace engine
