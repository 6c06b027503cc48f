/*
 * Runs coroutines from passes over lists of waiting frames. Starting one registers its Frame in
 * live_ and resumes it at once; the body runs until a wait files the frame in a list or ties it to
 * a child, and a pass or the child's end resumes it. A frame that ends or is stopped goes through
 * Retire, which deals with its waiters and moves it to graveyard_, where Collect later destroys
 * the coroutine. List entries are not removed when a frame moves on; waitSeq tells the outdated
 * ones apart.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/detail/runtime_state.h"

namespace engine {
namespace detail {

namespace {
Scheduler& Sched() { return Runtime::Get().state().scheduler; }
const TimeState& Clock() { return Runtime::Get().state().time; }

void LogFrameError(Frame* f) {
  std::string text;
  try {
    std::rethrow_exception(f->error);
  } catch (...) {
    text = CurrentExceptionText();
  }
  std::string who = f->owner ? " on '" + f->owner->name() + "'" : "";
  log::Error(std::string(f->isTask ? "Exception in task" : "Exception in routine") + who + ": " + text);
}
}  // namespace

Frame::~Frame() {
  if (handle) handle.destroy();
}

// --- entry points --------------------------------------------------------------------------

void RegisterFrame(std::shared_ptr<Frame> f) { Sched().Register(std::move(f)); }

void RegisterTaskFrame(std::shared_ptr<Frame> f, Behaviour* member, bool free) {
  Behaviour* owner = nullptr;
  // If the calling object is null or not a Behaviour, the cast gives null and the task runs
  // without an owner.
  if (!free) owner = member ? member : dynamic_cast<Behaviour*>(const_cast<Object*>(CallingObject()));
  if (owner) {
    // Kept apart from the reference, which turns empty when the owner is destroyed: hasOwner with
    // an empty owner means the owner is gone, not that there was none.
    f->hasOwner = true;
    f->owner = owner;
    owner->TrackTask(f);
  }
  Sched().Register(std::move(f));
}
void BindOwner(Frame* f, const Ref<Object>& owner) {
  f->hasOwner = true;
  f->owner = owner;
  if (auto* b = dynamic_cast<Behaviour*>(owner.get()))
    if (auto sp = Sched().Shared(f)) b->TrackTask(sp);
}
void ResumeFrame(Frame* f) { Sched().Resume(f); }
void StopFrame(Frame* f) {
  // Does nothing when there is no current Runtime, so a task handle can still be cancelled then.
  if (Runtime* rt = Runtime::Current()) rt->state().scheduler.Stop(f);
}

void WaitFrames(Frame* f, int frames) {
  f->frames = frames;
  Sched().Schedule(f, WaitKind::Frames);
}

void WaitSeconds(Frame* f, double seconds, bool realtime) {
  if (seconds <= 0) {
    WaitFrames(f, 1);
    return;
  }
  const TimeState& t = Clock();
  f->due = (realtime ? t.realtime : (t.inFixed ? t.fixedTime : t.time)) + seconds;
  Sched().Schedule(f, realtime ? WaitKind::Realtime : WaitKind::Seconds);
}

void WaitPredicate(Frame* f, std::function<bool()> pred, bool until) {
  f->pred = std::move(pred);
  Sched().Schedule(f, until ? WaitKind::Until : WaitKind::While);
}

void WaitEndOfFrame(Frame* f) { Sched().Schedule(f, WaitKind::EndOfFrame); }
void WaitFixedUpdate(Frame* f) { Sched().Schedule(f, WaitKind::FixedUpdate); }

void WaitCustom(Frame* f, std::shared_ptr<const CustomWait> w) {
  f->custom = std::move(w);
  Sched().Schedule(f, WaitKind::Custom);
}

bool WaitChild(Frame* f, const std::shared_ptr<Frame>& child, bool owns) {
  return Sched().WaitChild(f, child, owns);
}

std::shared_ptr<Frame> StartRoutineFrame(std::coroutine_handle<> h, PromiseBase& p, Behaviour* owner) {
  auto f = std::make_shared<Frame>();
  f->handle = h;
  // Must be set before Resume, since the awaiters in the body reach the scheduler through the
  // promise's frame. Registering must come first too: Resume ignores a frame that is not in live_.
  p.frame = f.get();
  if (owner) {
    f->hasOwner = true;
    f->owner = owner;
    owner->TrackFrame(f);
  }
  Sched().Register(f);
  Sched().Resume(f.get());
  return f;
}

bool StartNestedFrame(std::coroutine_handle<> h, PromiseBase& p, Frame* parent) {
  if (!h) return false;
  auto f = std::make_shared<Frame>();
  f->handle = h;
  p.frame = f.get();
  f->hasOwner = parent->hasOwner;
  f->owner = parent->owner;
  if (auto* b = dynamic_cast<Behaviour*>(parent->owner.get())) b->TrackFrame(f);
  Scheduler& s = Sched();
  s.Register(f);
  s.Resume(f.get());
  // The child may have stopped its parent during its first run. Returning true leaves the parent
  // suspended, so its body does not go on.
  if (parent->stopped) return true;
  if (f->error) {
    // The nested routine failed: the chain ends here.
    s.Stop(parent);
    return true;
  }
  // Gives false when the child ran to its end without waiting; the parent then continues in the
  // same frame.
  return s.WaitChild(parent, f, true);
}

// --- scheduler ------------------------------------------------------------------------------

Scheduler::~Scheduler() { StopAll(); }

void Scheduler::Register(std::shared_ptr<Frame> f) {
  Frame* raw = f.get();
  live_[raw] = std::move(f);
}

std::shared_ptr<Frame> Scheduler::Shared(Frame* f) {
  auto it = live_.find(f);
  return it == live_.end() ? nullptr : it->second;
}

void Scheduler::Resume(Frame* f) {
  // The running test blocks re-entry: resuming a coroutine that is not suspended is undefined
  // behaviour.
  if (f->done || f->stopped || f->running) return;
  if (f->hasOwner && !f->owner) {
    f->canceled = f->isTask;
    Stop(f);
    return;
  }
  // Holds the record until this call ends, even after Retire has taken it out of live_.
  auto keep = Shared(f);
  if (!keep) return;
  f->running = true;
  // The old wait is cleared before resuming, because the body files its next wait in these same
  // fields.
  f->wait = WaitKind::None;
  f->child.reset();
  f->pred = nullptr;
  f->custom.reset();
  CallScope scope(f->owner.get());
  f->handle.resume();
  f->running = false;
  if (f->stopped || f->done) Retire(f);
}

void Scheduler::Stop(Frame* f) {
  if (f->done || f->stopped) return;
  // Set before the child is stopped, so that the child's Retire sees a stopped parent and does not
  // schedule it again.
  f->stopped = true;
  if (f->child && f->ownsChild) Stop(f->child.get());
  // A frame that stops itself is still executing here; Resume retires it once the body suspends.
  if (!f->running) Retire(f);
}

void Scheduler::Retire(Frame* f) {
  auto it = live_.find(f);
  if (it == live_.end()) return;
  auto sp = it->second;
  live_.erase(it);
  graveyard_.push_back(sp);
  // Taken out first because resuming a waiter runs its body, which may reach this frame again.
  // Waiters may also have moved on to another wait, so waitingOnMe checks each one before acting.
  auto waiters = std::move(f->waiters);
  f->waiters.clear();
  auto waitingOnMe = [f](const std::shared_ptr<Frame>& w) {
    return w && !w->stopped && !w->done && w->wait == WaitKind::Child && w->child.get() == f;
  };
  if (f->error) {
    // A failed routine is logged and takes its waiters down with it. A task's exception goes to
    // its waiters instead, which are resumed so that their await rethrows it, and is logged only
    // if none waits.
    if (!f->isTask) {
      LogFrameError(f);
      for (auto& ww : waiters)
        if (auto w = ww.lock(); waitingOnMe(w)) Stop(w.get());
      return;
    }
    bool observed = false;
    for (auto& ww : waiters) {
      if (auto w = ww.lock(); waitingOnMe(w)) {
        observed = true;
        if (!w->running) Resume(w.get());
      }
    }
    if (!observed) LogFrameError(f);
    return;
  }
  for (auto& ww : waiters) {
    auto w = ww.lock();
    if (!waitingOnMe(w) || w->running) continue;
    if (f->stopped) {
      // Stopped from outside: whoever waited goes on next frame.
      w->child.reset();
      // Stop can be called from anywhere, so the waiter is queued for the next frame and does not
      // run inside that call.
      w->frames = 1;
      Schedule(w.get(), WaitKind::Frames);
    } else {
      Resume(w.get());
    }
  }
}

void Scheduler::Schedule(Frame* f, WaitKind kind) {
  if (f->stopped || f->done) return;
  auto sp = Shared(f);
  if (!sp) return;
  f->wait = kind;
  // A new number outdates earlier entries of this frame: if it was filed as 7 and is now 12, a
  // pass that meets entry 7 skips it.
  f->waitSeq = nextSeq_++;
  f->scheduledFrame = Clock().tick;
  Entry e{std::move(sp), f->waitSeq};
  switch (kind) {
    case WaitKind::EndOfFrame: endOfFrame_.push_back(std::move(e)); break;
    case WaitKind::FixedUpdate: fixed_.push_back(std::move(e)); break;
    // During a pass waiting_ is being walked and compacted, so new waits are held in incoming_
    // until it ends.
    default: (inPass_ ? incoming_ : waiting_).push_back(std::move(e)); break;
  }
}

bool Scheduler::WaitChild(Frame* f, const std::shared_ptr<Frame>& child, bool owns) {
  // False tells the awaiting coroutine to carry on without suspending.
  if (!child || child->done || child->stopped) return false;
  if (f->stopped) return true;
  f->wait = WaitKind::Child;
  f->waitSeq = nextSeq_++;
  f->child = child;
  f->ownsChild = owns;
  child->waiters.push_back(Shared(f));
  return true;
}

bool Scheduler::IsDue(Frame* f, int64_t frame, double time, double realtime) {
  // Keeps a wait from ending in the frame that scheduled it. With frames = 3, a wait scheduled at
  // tick 10 is due at tick 13.
  if (f->scheduledFrame >= frame) return false;
  // Absorbs rounding in the clock: a wait due at 0.5 ends at 0.4999995 and not a frame later.
  constexpr double eps = 1e-6;
  switch (f->wait) {
    case WaitKind::Frames: return frame - f->scheduledFrame >= f->frames;
    case WaitKind::Seconds: return time + eps >= f->due;
    case WaitKind::Realtime: return realtime + eps >= f->due;
    // An empty predicate never ends an Until wait, but ends a While wait at the first test.
    case WaitKind::Until: return f->pred && f->pred();
    case WaitKind::While: return !f->pred || !f->pred();
    case WaitKind::Custom: return !f->custom || !f->custom->keepWaiting();
    default: return false;
  }
}

void Scheduler::RoutinePass() {
  Collect();
  const TimeState& t = Clock();
  int64_t frame = t.tick;
  inPass_ = true;
  // Entries still waiting slide down to keep in their old order, which preserves the order of
  // resumption; ended, stopped and outdated ones are dropped.
  size_t keep = 0;
  const size_t n = waiting_.size();
  for (size_t i = 0; i < n; ++i) {
    Frame* f = waiting_[i].f.get();
    if (f->done || f->stopped || f->waitSeq != waiting_[i].seq) continue;
    if (f->hasOwner && !f->owner) {
      // The owner is gone: its waits are never tested again.
      f->canceled = f->isTask;
      Stop(f);
      continue;
    }
    bool due = false;
    // Predicates and custom waits are outside code and may throw; the exception ends this frame
    // alone and the pass goes on.
    try {
      CallScope scope(f->owner.get());
      due = IsDue(f, frame, t.time, t.realtime);
    } catch (...) {
      f->error = std::current_exception();
      f->stopped = true;
      Retire(f);
      continue;
    }
    if (due) {
      auto hold = std::move(waiting_[i].f);
      Resume(f);
    } else {
      if (keep != i) waiting_[keep] = std::move(waiting_[i]);
      ++keep;
    }
  }
  waiting_.resize(keep);
  // Appended after the survivors, which were scheduled earlier, so the list stays in scheduling
  // order.
  for (auto& e : incoming_) waiting_.push_back(std::move(e));
  incoming_.clear();
  inPass_ = false;
}

void Scheduler::FixedPass() {
  if (fixed_.empty()) return;
  // The list is taken out first, so a routine that waits for a fixed update again lands in the new
  // list and resumes at the next step, not in this loop.
  auto list = std::move(fixed_);
  fixed_.clear();
  for (auto& e : list) {
    Frame* f = e.f.get();
    if (!f->done && !f->stopped && f->waitSeq == e.seq) Resume(f);
  }
}

void Scheduler::EndOfFramePass() {
  if (endOfFrame_.empty()) return;
  auto list = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& e : list) {
    Frame* f = e.f.get();
    if (!f->done && !f->stopped && f->waitSeq == e.seq) Resume(f);
  }
}

void Scheduler::NamedPass() {
  if (named.empty()) return;
  const TimeState& t = Clock();
  std::vector<Named> due;
  std::vector<Named> rest;
  for (auto& n : named) {
    if (!n.target) continue;
    if (t.tick > n.frame && t.time + 1e-6 >= n.due)
      due.push_back(std::move(n));
    else
      rest.push_back(std::move(n));
  }
  // Stored before any handler runs, so delayed calls added by a handler are kept for a later pass.
  named = std::move(rest);
  for (auto& n : due) {
    Behaviour* b = n.target.get();
    // An earlier handler in this loop may have destroyed the target.
    if (!b) continue;
    bool handled = false;
    Guard("named delayed call", b, [&] { handled = b->HandleMessage(n.name); });
    if (!handled && !b->AnswersMessage(n.name))
      log::Error("Trying to invoke '" + n.name + "' on '" + b->name() + "', which has no such handler");
  }
}

namespace {
// Destroys the coroutine of `f` after the routines nested in it: locals of the innermost
// routine go first, as they would on an unwinding stack.
void DestroyCoroutines(Frame* f) {
  if (f->child && f->ownsChild) DestroyCoroutines(f->child.get());
  // The handle is emptied before destruction, so Frame's destructor does not destroy the coroutine
  // a second time.
  if (auto h = std::exchange(f->handle, {})) {
    CallScope scope(f->owner.get());
    h.destroy();
  }
}
}  // namespace

void Scheduler::Collect() {
  // Destroying a frame runs its locals' destructors, which may stop other routines.
  while (!graveyard_.empty()) {
    // Destructors may retire more frames into graveyard_, so each batch is moved out and the loop
    // repeats until none are left.
    auto g = std::move(graveyard_);
    graveyard_.clear();
    for (auto& f : g) DestroyCoroutines(f.get());
    g.clear();
  }
}

void Scheduler::StopAll() {
  for (auto& [raw, f] : live_) {
    // Marked directly and not through Stop, which would schedule waiters again and change live_
    // during the loop. The lists are emptied before Collect runs any destructors.
    f->stopped = true;
    graveyard_.push_back(f);
  }
  live_.clear();
  waiting_.clear();
  incoming_.clear();
  endOfFrame_.clear();
  fixed_.clear();
  Collect();
}

}  // namespace detail
}  // namespace engine
