#pragma once
// Delegates with identity, scene events (persistent listeners first, then code listeners) and
// static multicast signals. Dispatch always runs over a snapshot: listeners added or removed
// during a dispatch take effect on the next one. The snapshot is shared, not copied: the list is
// copied only when it changes while a dispatch runs over it. A listener without an owner runs
// as part of whoever raised the event (a task it starts belongs to the raiser). A dispatch
// whose event is destroyed by one of its listeners stops there.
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

// Lets a dispatch notice that its event was destroyed by one of the listeners it called.
class DispatchGuard {
 public:
  DispatchGuard() = default;
  DispatchGuard(const DispatchGuard&) {}  // a copy has no dispatch of its own running
  DispatchGuard& operator=(const DispatchGuard&) { return *this; }
  ~DispatchGuard() {
    for (Running* r = top_; r; r = r->previous) r->gone = true;
  }
  // One dispatch in progress; dispatches nest.
  struct Running {
    explicit Running(DispatchGuard& g) : guard(&g), previous(g.top_) { g.top_ = this; }
    ~Running() {
      if (!gone) guard->top_ = previous;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    DispatchGuard* guard;
    Running* previous;
    bool gone = false;
  };

 private:
  Running* top_ = nullptr;
};

// A listener with an owner runs as that owner; one without keeps the raiser's calling object.
class ListenerScope {
 public:
  explicit ListenerScope(const Object* owner) {
    if (owner) scope_.emplace(owner);
  }

 private:
  std::optional<CallScope> scope_;
};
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
    Mutable().push_back(std::make_shared<Entry>(Entry{id, std::move(d)}));
    return {id};
  }
  bool Remove(ListenerToken t) {
    const List& l = Items();
    for (size_t i = 0; i < l.size(); ++i) {
      if (l[i]->id == t.id) {
        auto& m = Mutable();
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  // Removes the most recently added listener equal to `d`, like a C# "-=".
  bool Remove(const Delegate<R(A...)>& d) {
    const List& l = Items();
    for (size_t i = l.size(); i-- > 0;) {
      if (l[i]->fn == d) {
        auto& m = Mutable();
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  bool Contains(const Delegate<R(A...)>& d) const {
    for (auto& e : Items())
      if (e->fn == d) return true;
    return false;
  }
  void Clear() { entries_.reset(); }
  size_t size() const { return Items().size(); }
  bool empty() const { return Items().empty(); }

  // Calls every live listener of a snapshot in the order added; dead ones are dropped. A
  // listener that throws is logged and the others still run. Returns the last result of a
  // listener that returned (non-void signatures).
  std::conditional_t<std::is_void_v<R>, void, std::optional<R>> Invoke(A... a) {
    [[maybe_unused]] std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> last{};
    if (!entries_) {
      if constexpr (!std::is_void_v<R>) return last;
      else return;
    }
    DispatchGuard::Running run(guard_);
    std::shared_ptr<const List> snapshot = entries_;
    bool sawDead = false;
    for (auto& e : *snapshot) {
      if (!e->fn.alive()) {
        sawDead = true;
        continue;
      }
      {
        ListenerScope scope(e->fn.owner());
        try {
          if constexpr (std::is_void_v<R>)
            e->fn(a...);
          else
            last = e->fn(a...);
        } catch (...) {
          LogListenerException(e->fn.where());
        }
      }
      if (run.gone) break;  // the listener destroyed what owns this list
    }
    if (sawDead && !run.gone) Prune();
    if constexpr (!std::is_void_v<R>) return last;
  }

 private:
  using List = std::vector<std::shared_ptr<Entry>>;
  const List& Items() const {
    static const List kEmpty;
    return entries_ ? *entries_ : kEmpty;
  }
  // The list, copied first when a dispatch is running over it.
  List& Mutable() {
    if (!entries_)
      entries_ = std::make_shared<List>();
    else if (entries_.use_count() > 1)
      entries_ = std::make_shared<List>(*entries_);
    return *entries_;
  }
  void Prune() {
    std::erase_if(Mutable(), [](auto& e) { return !e->fn.alive(); });
  }
  std::shared_ptr<List> entries_;
  DispatchGuard guard_;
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
    MutablePersistent().push_back({ref.rawBlock(),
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
    MutablePersistent().push_back({nullptr, std::move(fn), where});
  }
  // Wiring whose target was destroyed is dropped at the next Invoke.
  int GetPersistentEventCount() const { return persistent_ ? static_cast<int>(persistent_->size()) : 0; }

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
    if (persistent_) {
      detail::DispatchGuard::Running run(guard_);
      std::shared_ptr<const std::vector<Persistent>> snapshot = persistent_;
      bool sawDead = false;
      for (auto& p : *snapshot) {
        if (p.target && !p.target->obj) {
          sawDead = true;
          continue;
        }
        {
          detail::ListenerScope scope(p.target ? p.target->obj : nullptr);
          try {
            p.fn(a...);
          } catch (...) {
            detail::LogListenerException(p.where);
          }
        }
        if (run.gone) return;  // the listener destroyed the event's owner
      }
      if (sawDead)
        std::erase_if(MutablePersistent(), [](const Persistent& p) { return p.target && !p.target->obj; });
    }
    code_.Invoke(a...);
  }

 private:
  struct Persistent {
    std::shared_ptr<detail::ObjectBlock> target;
    Fn fn;
    SourcePlace where;
  };
  std::vector<Persistent>& MutablePersistent() {
    if (!persistent_)
      persistent_ = std::make_shared<std::vector<Persistent>>();
    else if (persistent_.use_count() > 1)
      persistent_ = std::make_shared<std::vector<Persistent>>(*persistent_);
    return *persistent_;
  }
  std::shared_ptr<std::vector<Persistent>> persistent_;
  detail::ListenerList<void(A...)> code_;
  detail::DispatchGuard guard_;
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
