#pragma once
// Routines (C++20 coroutines owned by a behaviour) and tasks (coroutines with a result that
// start at once and may have an owner), with the waits they can use.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds{0.5f};
//     co_await engine::WaitUntil{[this] { return ready; }};
//   }
//   StartCoroutine(Blink());
//
// Waits scheduled in a frame are first tested on a later frame; routines due in the same frame
// resume in the order their waits were scheduled.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Behaviour;

// A wait object that decides for itself when the wait is over (a scene load, a request...).
class CustomWait {
 public:
  virtual ~CustomWait() = default;
  virtual bool keepWaiting() const = 0;
};

// Thrown into whoever awaits a task that was cancelled (its owner was destroyed).
struct TaskCanceled : std::runtime_error {
  TaskCanceled() : std::runtime_error("task canceled") {}
};

// A task belongs to the behaviour it is a member of, else to the one the engine was calling
// into when it started; its owner's destruction cancels it. Work that must outlive its starter
// takes `engine::Ownerless` as a parameter and is called with `engine::ownerless`:
//   engine::Task<> Upload(engine::Ownerless, std::string file);
//   Upload(engine::ownerless, "scores.json");
struct Ownerless {
  explicit constexpr Ownerless(int) {}
};
inline constexpr Ownerless ownerless{0};

namespace detail {

enum class WaitKind : uint8_t { None, Frames, Seconds, Realtime, Until, While, EndOfFrame, FixedUpdate, Child, Custom };

// The scheduler's record of one running routine or task.
struct Frame {
  std::coroutine_handle<> handle;
  bool isTask = false;
  bool hasOwner = false;
  Ref<Object> owner;  // routines: the behaviour; tasks: an optional owner
  WaitKind wait = WaitKind::None;
  uint64_t waitSeq = 0;
  int64_t scheduledFrame = 0;
  int frames = 0;
  double due = 0;
  std::function<bool()> pred;
  std::shared_ptr<const CustomWait> custom;
  std::shared_ptr<Frame> child;  // what this frame waits for
  bool ownsChild = false;        // a nested routine dies with its parent
  std::vector<std::weak_ptr<Frame>> waiters;
  bool running = false, done = false, stopped = false, canceled = false;
  std::exception_ptr error;
  Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  virtual ~Frame();
};

// What every routine and task promise shares: its scheduler record.
struct PromiseBase {
  Frame* frame = nullptr;
};

// Scheduler entry points; they act on the current Runtime.
void RegisterFrame(std::shared_ptr<Frame> f);
void ResumeFrame(Frame* f);
void StopFrame(Frame* f);
void WaitFrames(Frame* f, int frames);
void WaitSeconds(Frame* f, double seconds, bool realtime);
void WaitPredicate(Frame* f, std::function<bool()> pred, bool until);
void WaitEndOfFrame(Frame* f);
void WaitFixedUpdate(Frame* f);
void WaitCustom(Frame* f, std::shared_ptr<const CustomWait> w);
// Makes `f` wait for `child`; false when the child has already ended (no wait needed).
bool WaitChild(Frame* f, const std::shared_ptr<Frame>& child, bool owns);
// Registers a new task frame and binds it to its owner: `member` when the task is a member
// coroutine of a behaviour, else the behaviour being called into; none when `free`.
void RegisterTaskFrame(std::shared_ptr<Frame> f, Behaviour* member, bool free);
// Gives a running frame a new owner (OwnedBy): a behaviour releases it with its other tasks
// when it is destroyed, before it is freed; other owners end it at its next wait.
void BindOwner(Frame* f, const Ref<Object>& owner);
// Creates the frame of a routine on `owner` and runs it to its first wait.
std::shared_ptr<Frame> StartRoutineFrame(std::coroutine_handle<> h, PromiseBase& p, Behaviour* owner);
// Runs a routine nested in `parent` (same owner); true when the parent must wait for it.
bool StartNestedFrame(std::coroutine_handle<> h, PromiseBase& p, Frame* parent);

// Marks the frame done when the coroutine body ends.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept {
    if (h.promise().frame) h.promise().frame->done = true;
  }
  void await_resume() const noexcept {}
};

// Suspends and hands the frame to a scheduler call (the waits).
template <class Fn>
struct SimpleAwaiter {
  explicit SimpleAwaiter(Fn f) : fn(std::move(f)) {}
  Fn fn;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    fn(h.promise().frame);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// --- Waits -------------------------------------------------------------------------------
// Every type written as `co_await T{...}` declares a constructor: some compilers destroy an
// aggregate-initialised temporary awaitable twice (the static_asserts below keep it so).
struct WaitNextFrame {
  WaitNextFrame() {}
  auto operator co_await() const {
    return detail::SimpleAwaiter{[](detail::Frame* f) { detail::WaitFrames(f, 1); }};
  }
};
// Resumes after `frames` frames.
struct WaitFrames {
  explicit WaitFrames(int n) : frames(n) {}
  int frames = 1;
  auto operator co_await() const {
    int n = frames;
    return detail::SimpleAwaiter{[n](detail::Frame* f) { detail::WaitFrames(f, n < 1 ? 1 : n); }};
  }
};
// Game time (scaled); zero or less waits for the next frame.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds = 0;
  auto operator co_await() const {
    double s = seconds;
    return detail::SimpleAwaiter{[s](detail::Frame* f) { detail::WaitSeconds(f, s, false); }};
  }
};
// Resumes after `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds = 0;
  auto operator co_await() const {
    double s = seconds;
    return detail::SimpleAwaiter{[s](detail::Frame* f) { detail::WaitSeconds(f, s, true); }};
  }
};
// Tested once per frame, first on the next frame.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  auto operator co_await() const {
    auto p = predicate;
    return detail::SimpleAwaiter{[p](detail::Frame* f) { detail::WaitPredicate(f, p, true); }};
  }
};
// Resumes on the first frame the predicate is false.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  auto operator co_await() const {
    auto p = predicate;
    return detail::SimpleAwaiter{[p](detail::Frame* f) { detail::WaitPredicate(f, p, false); }};
  }
};
// Resumes after the frame has been rendered.
struct WaitForEndOfFrame {
  WaitForEndOfFrame() {}
  auto operator co_await() const {
    return detail::SimpleAwaiter{[](detail::Frame* f) { detail::WaitEndOfFrame(f); }};
  }
};
// Resumes after the next fixed step's physics.
struct WaitForFixedUpdate {
  WaitForFixedUpdate() {}
  auto operator co_await() const {
    return detail::SimpleAwaiter{[](detail::Frame* f) { detail::WaitFixedUpdate(f); }};
  }
};
inline auto operator co_await(std::shared_ptr<CustomWait> w) {
  return detail::SimpleAwaiter{[w](detail::Frame* f) { detail::WaitCustom(f, w); }};
}
template <class T>
  requires std::is_base_of_v<CustomWait, T>
auto operator co_await(std::shared_ptr<T> w) {
  std::shared_ptr<const CustomWait> base = w;
  return detail::SimpleAwaiter{[base](detail::Frame* f) { detail::WaitCustom(f, base); }};
}

// Binds the running task to an owner: once the owner is destroyed the task is cancelled at
// its next wait. `co_await engine::OwnedBy{this};`
struct OwnedBy {
  explicit OwnedBy(Ref<Object> o) : owner(std::move(o)) {}
  Ref<Object> owner;
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    detail::BindOwner(h.promise().frame, owner);
    return false;
  }
  void await_resume() const noexcept {}
};

static_assert(!std::is_aggregate_v<WaitNextFrame> && !std::is_aggregate_v<WaitFrames> &&
              !std::is_aggregate_v<WaitForSeconds> && !std::is_aggregate_v<WaitForSecondsRealtime> &&
              !std::is_aggregate_v<WaitUntil> && !std::is_aggregate_v<WaitWhile> &&
              !std::is_aggregate_v<WaitForEndOfFrame> && !std::is_aggregate_v<WaitForFixedUpdate> &&
              !std::is_aggregate_v<OwnedBy>);

// --- Routine -------------------------------------------------------------------------------

namespace detail {
// Waits for a started routine to end.
struct CoroutineAwaiter {
  std::shared_ptr<Frame> target;
  bool await_ready() const noexcept { return !target || target->done || target->stopped; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return WaitChild(h.promise().frame, target, false);
  }
  void await_resume() const noexcept {}
};

// Starts a routine as a child of the awaiting one and waits for it.
template <class Promise>
struct NestedRoutineAwaiter {
  std::coroutine_handle<Promise> h;
  bool await_ready() const noexcept { return !h; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> parent) {
    auto child = std::exchange(h, {});
    return StartNestedFrame(child, child.promise(), parent.promise().frame);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// A running routine; StopCoroutine takes it, `co_await` waits for it to end.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<detail::Frame> f) : f_(f), started_(f != nullptr) {}
  explicit operator bool() const { return started_; }
  bool IsRunning() const {
    auto f = f_.lock();
    return f && !f->done && !f->stopped;
  }
  std::shared_ptr<detail::Frame> frame() const { return f_.lock(); }

  detail::CoroutineAwaiter operator co_await() const { return {f_.lock()}; }

 private:
  std::weak_ptr<detail::Frame> f_;
  bool started_ = false;
};

// The return type of a routine body. Nothing runs until it is started on a behaviour
// (StartCoroutine) or awaited by another routine, which runs it as a nested routine.
class Routine {
 public:
  struct promise_type : detail::PromiseBase {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    detail::FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      if (frame) frame->error = std::current_exception();
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Starts it on `owner` (what StartCoroutine does).
  std::shared_ptr<detail::Frame> StartOn(Behaviour* owner) {
    auto h = std::exchange(h_, {});
    if (!h) return nullptr;
    return detail::StartRoutineFrame(h, h.promise(), owner);
  }

  detail::NestedRoutineAwaiter<promise_type> operator co_await() && { return {std::exchange(h_, {})}; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// --- Task ----------------------------------------------------------------------------------

namespace detail {
// A task's scheduler record with its result.
template <class T>
struct TaskFrame : Frame {
  std::optional<T> result;
};
template <>
struct TaskFrame<void> : Frame {};

// What a task's parameters say about its owner.
struct TaskOwnerHint {
  Behaviour* member = nullptr;
  bool free = false;
  TaskOwnerHint() = default;
  template <class First, class... Rest>
  explicit TaskOwnerHint(First& first, Rest&... rest) {
    using F = std::remove_cvref_t<First>;
    if constexpr (std::is_class_v<F> && std::is_base_of_v<Behaviour, F>) member = static_cast<Behaviour*>(&first);
    free = std::is_same_v<F, Ownerless> || (std::is_same_v<std::remove_cvref_t<Rest>, Ownerless> || ...);
  }
};

// Stores a task's result.
template <class T>
struct TaskReturn : PromiseBase {
  void return_value(T v) { static_cast<TaskFrame<T>*>(frame)->result = std::move(v); }
};
// A task without a result.
template <>
struct TaskReturn<void> : PromiseBase {
  void return_void() {}
};

// Waits for a task and gives its result (or rethrows its exception).
template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskFrame<T>> s;
  bool await_ready() const noexcept { return !s || s->done || s->stopped; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return WaitChild(h.promise().frame, s, false);
  }
  T await_resume() const {
    if (!s) throw std::logic_error("awaiting an empty task");
    if (s->canceled || (s->stopped && !s->done)) throw TaskCanceled();
    if (s->error) std::rethrow_exception(s->error);
    if constexpr (!std::is_void_v<T>) return *s->result;
  }
};
}  // namespace detail

// An asynchronous operation on the main thread, started at once (like an async method).
// Awaiting it gives its result or rethrows its exception; a task that fails with nobody
// awaiting it is logged.
template <class T = void>
class Task {
 public:
  using State = detail::TaskFrame<T>;

  struct promise_type : detail::TaskReturn<T> {
    detail::TaskOwnerHint hint;
    promise_type() = default;
    // Sees the coroutine's parameters (for a member, the object first).
    template <class... Args>
    explicit promise_type(Args&... args) : hint(args...) {}

    Task get_return_object() {
      auto st = std::make_shared<State>();
      st->isTask = true;
      st->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      this->frame = st.get();
      detail::RegisterTaskFrame(st, hint.member, hint.free);
      return Task(st);
    }
    auto initial_suspend() noexcept {
      struct Starter {
        detail::Frame* f;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const { detail::ResumeFrame(f); }
        void await_resume() const noexcept {}
      };
      return Starter{this->frame};
    }
    detail::FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { this->frame->error = std::current_exception(); }
  };

  Task() = default;
  explicit Task(std::shared_ptr<State> s) : s_(std::move(s)) {}

  bool valid() const { return s_ != nullptr; }
  bool IsCompleted() const { return s_ && s_->done && !s_->error && !s_->canceled; }
  bool IsFaulted() const { return s_ && s_->done && s_->error; }
  bool IsCanceled() const { return s_ && s_->canceled; }
  bool IsDone() const { return s_ && (s_->done || s_->stopped); }
  // Cancels the task now; whoever awaits it gets TaskCanceled.
  void Cancel() {
    if (s_ && !s_->done && !s_->stopped) {
      s_->canceled = true;
      detail::StopFrame(s_.get());
    }
  }
  template <class U = T>
    requires(!std::is_void_v<U>)
  const U& Result() const {
    if (!s_ || !s_->result) throw std::logic_error("task has no result");
    return *s_->result;
  }

  detail::TaskAwaiter<T> operator co_await() const { return {s_}; }

 private:
  std::shared_ptr<State> s_;
};

}  // namespace engine
