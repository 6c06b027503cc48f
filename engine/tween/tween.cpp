/*
 * Moves values, transforms and nested timelines over time. The shortcut functions build a core for
 * one kind of value, register it in the tween system's list, which keeps it alive, and return a
 * handle that is locked before each use. Once a frame the system passes the running root cores to
 * Goto, which reads start values the first time, turns elapsed time into a loop and a progress,
 * bends the progress with the curve and calls the core's Apply. A sequence is a core too, and its
 * Apply moves its children through the same Goto. Killing only sets a flag; the list is purged at
 * the end of the frame pass, so callbacks may kill or create tweens during it.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace detail {
namespace {
// Frame clocks are summed in single-precision steps; this keeps "after 1 s" on the 60th frame.
constexpr double kEps = 1e-6;
}  // namespace

// What most tweens never set, kept apart so the per-frame state stays in a cache line or two.
struct TweenExtras {
  std::string id;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
};

// One tween: options, play state and how to read and show its value.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  double elapsed = 0.0;      // since the (re)start, delay included
  double runDuration = 0.0;  // one loop, resolved at startup
  int64_t firstTick = 0;     // first frame that may advance it
  float delay = 0.0f;
  float duration = 0.0f;  // one loop; a speed for speed-based tweens
  int loops = 1;          // -1: for ever
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  // started says the start values were read and stays set through a rewind, while startFired is
  // cleared by it: a restarted tween fires OnStart again but reuses its first start values.
  // Nothing clears killed.
  bool paused = false, killed = false, started = false, startFired = false, completed = false;
  // Set by AddItem and not cleared again. The frame pass, the root controls and ForRoots skip
  // nested tweens, because their sequence moves them.
  bool nested = false;  // owned by a sequence
  // Set by the ApplyFrom overrides; Startup then keeps the start and end they stored instead of
  // reading the value again.
  bool fromApplied = false;
  bool speedBased = false, relative = false, unscaled = false, autoKill = true;
  // Kept beside the Ref so that a target that died can be told from no target at all. It is
  // compared, not dereferenced.
  const Object* targetKey = nullptr;  // null: the tween has no target
  Ref<Object> target;
  std::unique_ptr<TweenExtras> extras;

  // Creates the extras on first write. Readers test the pointer instead, so a tween without id and
  // callbacks never allocates them.
  TweenExtras& x() {
    if (!extras) extras = std::make_unique<TweenExtras>();
    return *extras;
  }

  bool TargetAlive() const { return !targetKey || target.get() != nullptr; }
  virtual bool IsSequence() const { return false; }
  // Reads the start values; returns the distance covered (for speed-based tweens).
  virtual float Startup() = 0;
  // Shows eased progress `e` of loop `loop` (from 0), played backwards when `reversed`.
  virtual void Apply(float e, int64_t loop, bool reversed) = 0;
  // Makes the given end value the start value, shown at once.
  virtual void ApplyFrom(bool rel) {}
  // Back to the start values without callbacks.
  virtual void Rewind() {
    // A tween that never started has no start values to show, so only its clock and flags are
    // reset.
    if (started) Apply(0.0f, 0, false);
    elapsed = 0.0;
    completed = false;
    startFired = false;
  }
  // Called by KillCore before OnKill fires; a sequence uses it to take its children along.
  virtual void MarkChildrenKilled() {}

  // Added to the eased progress, so Incremental loops continue past the end: progress 0.5 in loop
  // 2 gives 2.5 times the change from the start.
  float Incr(int64_t loop) const { return loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f; }
};

namespace {

class TweenSystem final : public System {
 public:
  void Tweens() override;
  std::vector<std::shared_ptr<TweenCore>> tweens;  // root tweens, in creation order
};

TweenSystem& Sys() { return Runtime::Get().GetOrAddSystem<TweenSystem>(SystemOrder::Tween); }
int64_t CurrentTick() { return Runtime::Get().tick(); }

using Callback = std::function<void()> TweenExtras::*;

// `which` selects the callback slot by member pointer. Missing extras or an empty slot mean there
// is nothing to call.
void Fire(TweenCore& t, Callback which) {
  if (!t.extras || !(t.extras.get()->*which)) return;
  // A copy: the callback may replace itself.
  auto call = t.extras.get()->*which;
  Guard("tween callback", t.target.get(), call);
}

// The flag is set before any callback runs, so a kill from inside OnKill returns at once and
// OnKill fires at most once. The core stays in the list until the frame pass purges it.
void KillCore(TweenCore& t, bool fireOnKill) {
  if (t.killed) return;
  t.killed = true;
  t.MarkChildrenKilled();
  if (fireOnKill) Fire(t, &TweenExtras::onKill);
}

// A getter or setter that throws ends its tween.
template <class F>
bool Safe(TweenCore& t, const char* where, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    LogCallbackException(where, t.target.get());
    // After an exception the tween ends without OnKill.
    KillCore(t, false);
    return false;
  }
}

bool SafeApply(TweenCore& t, float e, int64_t loop, bool reversed) {
  return Safe(t, "tween update", [&] { t.Apply(e, loop, reversed); });
}

// Reads the start values and fires OnStart when due; false when the tween died meanwhile.
bool StartIfNeeded(TweenCore& t) {
  // Runs once in the tween's life, on first need rather than at creation, so the start values are
  // those at the end of the delay.
  if (!t.started) {
    float distance = 0.0f;
    if (!Safe(t, "tween start", [&] { distance = t.Startup(); })) return false;
    t.started = true;
    // Here duration is a speed: a distance of 10 at speed 5 gives 2 s per loop. A speed of 0 gives
    // a run of 0 s, which Goto finishes at once. Nested tweens use the plain duration, as AddItem
    // did for their length.
    if (t.speedBased && !t.nested)
      t.runDuration = t.duration > 0.0f ? distance / t.duration : 0.0;
    else
      t.runDuration = t.duration;
  }
  if (!t.startFired) {
    t.startFired = true;
    Fire(t, &TweenExtras::onStart);
  }
  // OnStart may have killed the tween, and the caller must then stop.
  return !t.killed;
}

// The flag goes up before OnComplete, so completing again from inside the callback does nothing. A
// nested tween is not auto-killed, because its sequence may rewind or reverse and need it again.
void CompleteNow(TweenCore& t) {
  if (t.completed) return;
  t.completed = true;
  Fire(t, &TweenExtras::onComplete);
  if (!t.killed && t.autoKill && !t.nested) KillCore(t, true);
}

// The loop at `local` seconds into the run and the progress in it; on a loop boundary (within
// rounding) the end of the loop that just finished.
void LoopAt(double local, double d, int64_t& loop, double& u) {
  // `d` must be above 0. With d = 0.5, local = 1.0 is a boundary and gives loop 1 at u = 1, not
  // loop 2 at 0, so the end value is shown. local = 1.2 gives q = 2.4: loop 2 at u = 0.4.
  double q = local / d;
  double k = std::round(q);
  if (k >= 1.0 && std::fabs(local - k * d) <= kEps) {
    loop = static_cast<int64_t>(k) - 1;
    u = 1.0;
  } else {
    loop = static_cast<int64_t>(std::floor(q));
    u = q - static_cast<double>(loop);
  }
}

}  // namespace

// Moves a tween to `to` seconds after its (re)start, delay included.
void Goto(TweenCore& t, double to) {
  if (t.killed) return;
  double prev = t.elapsed;
  t.elapsed = to;
  // The tolerance lets a sum of frame steps that falls a hair short still count as the end of the
  // delay.
  if (to + kEps < t.delay) {
    // Only a sequence plays a child backwards into its delay.
    if (t.started && to < prev) {
      // Before its delay ends a tween stands at its start values. Clearing completed lets it
      // finish again when played forward.
      SafeApply(t, 0.0f, 0, false);
      t.completed = false;
    }
    return;
  }
  // Must come before runDuration is read, which is only resolved at startup.
  if (!StartIfNeeded(t)) return;
  double local = std::max(0.0, to - t.delay);
  double d = t.runDuration;
  int64_t loop = 0;
  double u = 1.0;
  bool done = false;
  // A run without length ends at once on its last loop. The loop index still matters: with Yoyo
  // and 2 loops it is loop 1, which ends back at the start. An endless tween counts as one loop
  // here.
  if (d <= 0.0) {
    loop = t.loops < 0 ? 0 : t.loops - 1;
    done = true;
  } else if (t.loops >= 0 && local + kEps >= d * t.loops) {
    // u stays 1: with 3 loops of 2 s, any local time from 6 s on shows the end of loop 2.
    loop = t.loops - 1;
    done = true;
  } else {
    LoopAt(local, d, loop, u);
  }
  // Odd Yoyo loops feed 1 - u into the curve, so the way back retraces the way out: u = 0.25 in
  // loop 1 shows the same value as u = 0.75 in loop 0.
  bool reversed = t.loopType == LoopType::Yoyo && (loop & 1) != 0;
  float e = EvaluateEase(t.ease, static_cast<float>(reversed ? 1.0 - u : u));
  // A sequence's children may kill it while it plays.
  if (!SafeApply(t, e, loop, reversed) || t.killed) return;
  Fire(t, &TweenExtras::onUpdate);
  if (t.killed) return;
  // A child that its sequence moves back from the end becomes unfinished again, so it can complete
  // a second time.
  if (done)
    CompleteNow(t);
  else
    t.completed = false;
}

namespace {

// Jumps to the end (of the current loop when endless) and completes.
void Finish(TweenCore& t) {
  if (t.killed || t.completed) return;
  if (!t.TargetAlive()) {
    KillCore(t, false);
    return;
  }
  // Skips what is left of the delay and resolves runDuration, which the end time below depends on.
  if (!StartIfNeeded(t)) return;
  if (t.loops >= 0) {
    // Goes through Goto so that update and completion fire as in normal play. A delay of 1 s and 2
    // loops of 3 s aim at 7 s plus the tolerance; the max keeps time from running back.
    Goto(t, std::max(t.elapsed, static_cast<double>(t.delay) + t.runDuration * t.loops + kEps));
    return;
  }
  // An endless tween has no last loop, so it ends with the one now playing. For a reversed Yoyo
  // loop that end is the start value, hence progress 0 below.
  int64_t loop = 0;
  double u = 1.0;
  if (t.runDuration > 0.0) LoopAt(std::max(0.0, t.elapsed - t.delay), t.runDuration, loop, u);
  bool reversed = t.loopType == LoopType::Yoyo && (loop & 1) != 0;
  if (!SafeApply(t, EvaluateEase(t.ease, reversed ? 0.0f : 1.0f), loop, reversed) || t.killed) return;
  Fire(t, &TweenExtras::onUpdate);
  if (!t.killed) CompleteNow(t);
}

// Start values from the first run are reused, and since elapsed returns to 0 the delay is waited
// out again.
void RestartCore(TweenCore& t) {
  if (!t.TargetAlive()) {
    KillCore(t, false);
    return;
  }
  Safe(t, "tween restart", [&] { t.Rewind(); });
  t.paused = false;
  // The run begins with the next frame, so it does not use up the current frame's time step.
  t.firstTick = CurrentTick() + 1;
}

// The list's shared pointer keeps the core alive; the handles only lock it. firstTick lies one
// frame ahead so that a tween made in the middle of a frame does not advance by that frame's step.
template <class C>
std::shared_ptr<C> Register(std::shared_ptr<C> c) {
  c->firstTick = CurrentTick() + 1;
  Sys().tweens.push_back(c);
  return c;
}

// Builds a core without registering it, so the caller can fill in its fields first. A negative
// duration becomes 0, and a null target leaves the tween tied to no object.
template <class C>
std::shared_ptr<C> Make(Object* target, float duration) {
  auto c = std::make_shared<C>();
  c->duration = std::max(0.0f, duration);
  if (target) {
    c->target = Ref<Object>(target);
    c->targetKey = target;
  }
  return c;
}

// Overloads that measure the distance of a value change, which speed-based tweens divide by their
// speed. Colors count all four channels, alpha included.
float Magnitude(float v) { return std::fabs(v); }
template <int N>
float Magnitude(const glm::vec<N, float>& v) {
  return glm::length(v);
}
float Magnitude(const Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

// --- value kinds -----------------------------------------------------------------------

template <class T>
class ValueTween final : public TweenCore {
 public:
  std::function<T()> get;
  std::function<void(T)> set;
  // given is what the caller passed: an end, an offset or, with From, a start. The other three are
  // resolved from it once, by Startup or ApplyFrom.
  T given{}, start{}, end{}, change{};

  float Startup() override {
    if (!fromApplied) {
      start = get();
      end = relative ? start + given : given;
      change = end - start;
    }
    return Magnitude(change);
  }
  void Apply(float e, int64_t loop, bool) override {
    // The exact comparisons work because EvaluateEase returns exactly 0 and 1 at its ends. Writing
    // the stored values there avoids the rounding of start + change * k.
    float k = e + Incr(loop);
    if (k == 1.0f)
      set(end);
    else if (k == 0.0f)
      set(start);
    else
      set(start + change * k);
  }
  // Swaps the roles: with a current value of 10 and 3 given, it runs from 3 to 10, or from 13 to
  // 10 when relative. The start is shown at once, even if a delay follows.
  void ApplyFrom(bool rel) override {
    T cur = get();
    start = rel ? cur + given : given;
    end = cur;
    change = end - start;
    fromApplied = true;
    set(start);
  }
};

// Stores alpha alone; the rest of the color is read anew each time it is shown.
class AlphaTween final : public TweenCore {
 public:
  std::function<Color()> get;
  std::function<void(Color)> set;
  float given = 0, start = 0, end = 0;

  float Startup() override {
    if (!fromApplied) {
      start = get().a;
      end = relative ? start + given : given;
    }
    return std::fabs(end - start);
  }
  // Reading the color first keeps changes that other code makes to red, green and blue while the
  // tween runs.
  void Show(float a) {
    Color c = get();
    c.a = a;
    set(c);
  }
  void Apply(float e, int64_t loop, bool) override {
    float k = e + Incr(loop);
    Show(k == 1.0f ? end : start + (end - start) * k);
  }
  void ApplyFrom(bool rel) override {
    float cur = get().a;
    start = rel ? cur + given : given;
    end = cur;
    fromApplied = true;
    Show(start);
  }
};

// Shows nothing; it only lets time pass until the core fires its callbacks. DelayedCall builds on
// it.
class CallTween final : public TweenCore {
 public:
  float Startup() override { return 0.0f; }
  void Apply(float, int64_t, bool) override {}
};

// --- transform kinds ---------------------------------------------------------------------

class TransformTween : public TweenCore {
 public:
  // The unchecked cast relies on the shortcuts creating these kinds from a Transform pointer only.
  // The result is null once the target is gone, so callers check TargetAlive first.
  Transform* tr() const { return static_cast<Transform*>(target.get()); }
};

enum class Prop { Position, LocalPosition, LocalScale };

class VectorTween final : public TransformTween {
 public:
  Prop prop = Prop::Position;
  int axis = -1;  // -1: all three
  Vector3 given{0.0f}, start{0.0f}, end{0.0f};

  Vector3 Read() const {
    switch (prop) {
      case Prop::Position: return tr()->position();
      case Prop::LocalPosition: return tr()->localPosition();
      case Prop::LocalScale: return tr()->localScale();
    }
    return Vector3(0.0f);
  }
  void Write(Vector3 v) {
    // A single-axis tween reads the other two axes anew on each write, so MoveX and MoveY can run
    // on one transform together.
    if (axis >= 0) {
      Vector3 cur = Read();
      cur[axis] = v[axis];
      v = cur;
    }
    switch (prop) {
      case Prop::Position: tr()->set_position(v); break;
      case Prop::LocalPosition: tr()->set_localPosition(v); break;
      case Prop::LocalScale: tr()->set_localScale(v); break;
    }
  }
  // The end as given: one axis replaces that axis of `base`.
  Vector3 Target(Vector3 base, bool rel) const {
    // With base (1, 2, 3), axis 1 and 5 given, the end is (1, 5, 3), or (1, 7, 3) when relative.
    if (axis < 0) return rel ? base + given : given;
    Vector3 v = base;
    v[axis] = rel ? base[axis] + given[axis] : given[axis];
    return v;
  }
  float Startup() override {
    if (!fromApplied) {
      start = Read();
      end = Target(start, relative);
    }
    return glm::length(end - start);
  }
  void Apply(float e, int64_t loop, bool) override {
    float k = e + Incr(loop);
    Write(k == 1.0f ? end : (k == 0.0f ? start : start + (end - start) * k));
  }
  void ApplyFrom(bool rel) override {
    Vector3 cur = Read();
    // The current value is read before anything is written, because it becomes the end.
    start = Target(cur, rel);
    end = cur;
    fromApplied = true;
    Write(start);
  }
};

// Takes the angle difference of each axis on its own.
Vector3 Shortest(Vector3 from, Vector3 to) {
  return {Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z)};
}

class RotateTween final : public TransformTween {
 public:
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  Vector3 given{0.0f}, startEuler{0.0f}, change{0.0f};
  Quaternion startQ = Quat::identity(), endQ = Quat::identity();

  Quaternion Read() const { return local ? tr()->localRotation() : tr()->rotation(); }
  void Write(const Quaternion& q) {
    if (local)
      tr()->set_localRotation(q);
    else
      tr()->set_rotation(q);
  }
  // The axis modes put the growing turn to the left or right of the start rotation. The others
  // interpolate Euler angles, so a relative change of 720 on one axis makes two full turns; a
  // blend between two quaternions would lose them.
  Quaternion At(float k) const {
    switch (mode) {
      case RotateMode::WorldAxisAdd: return Quat::Euler(change * k) * startQ;
      case RotateMode::LocalAxisAdd: return startQ * Quat::Euler(change * k);
      default: return Quat::Euler(startEuler + change * k);
    }
  }
  float Startup() override {
    if (!fromApplied) {
      startQ = Read();
      startEuler = Quat::EulerAngles(startQ);
      // The two axis modes treat the given angles as an amount to add, even without SetRelative.
      bool add = relative || mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd;
      if (add)
        change = given;
      else if (mode == RotateMode::Fast)
        change = Shortest(startEuler, given);
      else
        change = given - startEuler;
      // An absolute end is built from the given angles themselves, so the last frame does not
      // carry the rounding of startEuler + change.
      endQ = add ? At(1.0f) : Quat::Euler(given);
    }
    return glm::length(change);
  }
  void Apply(float e, int64_t loop, bool) override {
    float k = e + Incr(loop);
    Write(k == 1.0f ? endQ : (k == 0.0f ? startQ : At(k)));
  }
  void ApplyFrom(bool rel) override {
    Quaternion cur = Read();
    Vector3 curEuler = Quat::EulerAngles(cur);
    // The axis modes start with the given turn added and then take it back through the negated
    // change; `rel` makes no difference to them. At the end Apply writes the stored current
    // rotation.
    switch (mode) {
      case RotateMode::WorldAxisAdd:
        startQ = Quat::Euler(given) * cur;
        change = -given;
        break;
      case RotateMode::LocalAxisAdd:
        startQ = cur * Quat::Euler(given);
        change = -given;
        break;
      default: {
        startEuler = rel ? curEuler + given : given;
        startQ = Quat::Euler(startEuler);
        change = mode == RotateMode::Fast ? Shortest(startEuler, curEuler) : curEuler - startEuler;
      }
    }
    endQ = cur;
    fromApplied = true;
    Write(startQ);
  }
};

enum class Channel { Position, Rotation, Scale };

// Shared by punch and shake: an offset added to the local position, Euler angles or scale.
class OffsetTween : public TransformTween {
 public:
  Channel channel = Channel::Position;
  Vector3 start{0.0f};
  Quaternion startQ = Quat::identity();

  // Read once at startup. Show adds each offset to this fixed start and not to the current value,
  // so offsets do not pile up from frame to frame.
  void ReadStart() {
    switch (channel) {
      case Channel::Position: start = tr()->localPosition(); break;
      case Channel::Rotation:
        startQ = tr()->localRotation();
        start = Quat::EulerAngles(startQ);
        break;
      case Channel::Scale: start = tr()->localScale(); break;
    }
  }
  // A zero offset shows the exact start.
  void Show(Vector3 offset) {
    // For rotations the stored quaternion is used, because a trip through Euler angles may not
    // return quite the same one.
    bool zero = offset == Vector3(0.0f);
    switch (channel) {
      case Channel::Position: tr()->set_localPosition(start + offset); break;
      case Channel::Rotation: tr()->set_localRotation(zero ? startQ : Quat::Euler(start + offset)); break;
      case Channel::Scale: tr()->set_localScale(start + offset); break;
    }
  }
};

class PunchTween final : public OffsetTween {
 public:
  Vector3 amount{0.0f};
  int vibrato = 10;
  float elasticity = 1.0f;

  float Startup() override {
    // Read at startup and not at creation, so the punch returns to where the transform stands when
    // the delay is over.
    ReadStart();
    return 0.0f;
  }
  void Apply(float e, int64_t, bool) override {
    if (e >= 1.0f || e <= 0.0f) {
      Show(Vector3(0.0f));
      return;
    }
    // `vibrato` half-waves that fade linearly: with vibrato 10, e = 0.05 gives sin(pi / 2) = 1 and
    // so 0.95 of the amount.
    float s = std::sin(Mathf::PI * static_cast<float>(vibrato) * e);
    // Scales the swings to the far side of the start; with elasticity 0 the value does not pass
    // behind it.
    if (s < 0.0f) s *= elasticity;
    Show(amount * ((1.0f - e) * s));
  }
};

class ShakeTween final : public OffsetTween {
 public:
  Vector3 strength{0.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  std::vector<Vector3> points;  // offsets reached at (i + 1) / n of the way

  // 1 for each axis that has strength. Directions are masked before they are normalized, so unused
  // axes take no share of the length.
  Vector3 Mask() const {
    return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f, strength.z != 0.0f ? 1.0f : 0.0f};
  }
  Vector3 FirstDirection(Vector3 mask) const {
    Vector3 d = Vec3::Normalized(Random::onUnitSphere() * mask);
    // If masking left nothing of the random vector, the first axis with strength is used. Without
    // any strength the direction stays zero and the shake does not move.
    if (d != Vector3(0.0f)) return d;
    for (int i = 0; i < 3; ++i)
      if (mask[i] != 0.0f) {
        Vector3 v(0.0f);
        v[i] = 1.0f;
        return v;
      }
    return Vector3(0.0f);
  }
  // Roughly back the other way, turned by up to `randomness` degrees.
  Vector3 NextDirection(Vector3 prev, Vector3 mask) const {
    // Gives an axis at right angles to the previous direction. Parallel vectors have a zero cross
    // product, so a fixed vector then replaces the random one.
    Vector3 axis = Vec3::Normalized(glm::cross(prev, Random::onUnitSphere()));
    if (axis == Vector3(0.0f)) axis = Vec3::Normalized(glm::cross(prev, Vector3(0.3f, 0.9f, 0.3f)));
    float angle = Random::Range(-randomness, randomness);
    // When the mask removes the whole turned direction, a plain reversal keeps the shake going.
    Vector3 d = Vec3::Normalized((Quat::AngleAxis(angle, axis) * -prev) * mask);
    return d == Vector3(0.0f) ? -prev : d;
  }
  float Startup() override {
    ReadStart();
    // vibrato 10 over 0.5 s gives 5 points, and at least one is made. They are drawn once, so
    // loops and restarts repeat the same shake.
    int n = std::max(1, Mathf::RoundToInt(static_cast<float>(vibrato) * duration));
    points.assign(static_cast<size_t>(n), Vector3(0.0f));
    Vector3 mask = Mask();
    Vector3 dir = FirstDirection(mask);
    // Stops one short, so the last point stays zero and the shake leads back to the start. With 5
    // points and fadeOut the strengths are 1, 0.75, 0.5 and 0.25. With a single point the loop
    // does not run, which also avoids dividing by n - 1 = 0.
    for (int i = 0; i + 1 < n; ++i) {
      float amp = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
      points[static_cast<size_t>(i)] = dir * strength * amp;
      dir = NextDirection(dir, mask);
    }
    return 0.0f;
  }
  void Apply(float e, int64_t, bool) override {
    if (e >= 1.0f || e <= 0.0f || points.empty()) {
      Show(Vector3(0.0f));
      return;
    }
    // With 5 points, e = 0.3 gives pos = 1.5: halfway from points[0] to points[1]. The first
    // stretch starts from a zero offset.
    float pos = e * static_cast<float>(points.size());
    // The min keeps the index valid if the product rounds up to the number of points.
    size_t i = std::min(points.size() - 1, static_cast<size_t>(pos));
    float f = pos - static_cast<float>(i);
    Vector3 a = i == 0 ? Vector3(0.0f) : points[i - 1];
    Show(a + (points[i] - a) * f);
  }
};

class JumpTween final : public TransformTween {
 public:
  bool local = false;
  Vector3 given{0.0f}, start{0.0f}, end{0.0f};
  float power = 1.0f;
  int jumps = 1;

  Vector3 Read() const { return local ? tr()->localPosition() : tr()->position(); }
  void Write(Vector3 v) {
    if (local)
      tr()->set_localPosition(v);
    else
      tr()->set_position(v);
  }
  float Startup() override {
    start = Read();
    end = relative ? start + given : given;
    return glm::length(end - start);
  }
  void Apply(float e, int64_t loop, bool) override {
    float k = e + Incr(loop);
    if (k == 1.0f) {
      Write(end);
      return;
    }
    // The base line follows k and so moves on with Incremental loops, while the hops below use e
    // and repeat in each loop.
    Vector3 p = start + (end - start) * k;
    float x = static_cast<float>(jumps) * e;
    // u is the progress within one hop, and 4u(1 - u) peaks at 1 in its middle. With 2 jumps and
    // power 3, e = 0.25 gives u = 0.5 and a height of 3.
    float u = x - std::floor(x);
    p.y += power * 4.0f * u * (1.0f - u);
    Write(p);
  }
};

class PathTween final : public TransformTween {
 public:
  bool local = false;
  std::vector<Vector3> given, points;
  std::vector<float> lengths;  // distance from the start to each point

  Vector3 Read() const { return local ? tr()->localPosition() : tr()->position(); }
  void Write(Vector3 v) {
    if (local)
      tr()->set_localPosition(v);
    else
      tr()->set_position(v);
  }
  float Startup() override {
    Vector3 s = Read();
    // The current position becomes the first point, so the list is never empty, even without
    // waypoints.
    points.clear();
    points.push_back(s);
    for (auto& p : given) points.push_back(relative ? s + p : p);
    // Running totals: legs of 3 and 4 give 0, 3, 7.
    lengths.assign(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) lengths[i] = lengths[i - 1] + glm::length(points[i] - points[i - 1]);
    return lengths.back();
  }
  void Apply(float e, int64_t, bool) override {
    float total = lengths.back();
    // Curves that overshoot are held at the last point here and at the first point by the max
    // below. A path without length jumps to its last point, so at least two points exist from here
    // on.
    if (e >= 1.0f || total <= 0.0f) {
      Write(points.back());
      return;
    }
    // Progress is measured along the path, so speed does not depend on how the points are spaced.
    // With lengths 0, 3, 7 and e = 0.5, s = 3.5 falls in the second leg, at (3.5 - 3) / 4 = 0.125
    // of it.
    float s = std::max(0.0f, e) * total;
    size_t i = static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), s) - lengths.begin());
    // Keeps both i - 1 and i inside the list.
    i = std::clamp<size_t>(i, 1, points.size() - 1);
    float seg = lengths[i] - lengths[i - 1];
    float f = seg > 0.0f ? (s - lengths[i - 1]) / seg : 1.0f;
    Write(points[i - 1] + (points[i] - points[i - 1]) * f);
  }
};

}  // namespace

// --- sequences -----------------------------------------------------------------------------

class SequenceCore final : public TweenCore {
 public:
  // start counts from the beginning of a sequence loop. length covers the child's delay and all
  // its loops, and is 0 for a callback.
  struct Item {
    double start = 0.0;
    double length = 0.0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastStart = 0.0;  // where Join puts a tween
  double pos = -1.0;       // playhead in the current loop; -1 before the start
  // The loop and direction the playhead was last in, which Apply needs to finish that loop before
  // it enters another.
  int64_t lastLoop = 0;
  bool lastReversed = false;
  bool sorted = false;

  bool IsSequence() const override { return true; }
  // Insert can add items out of order. The stable sort keeps items with equal starts in the order
  // they were added, and it need not run again because a started sequence takes no more items.
  float Startup() override {
    if (!sorted) {
      std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
      sorted = true;
    }
    return 0.0f;
  }
  void Apply(float e, int64_t loop, bool reversed) override {
    double total = duration;
    double at = std::clamp(static_cast<double>(e) * total, 0.0, total);
    // Plays the rest of the old loop first, so its last items are not skipped. In a 2 s Restart
    // loop, a frame from 1.95 to 2.05 plays to 2, rewinds the children and plays to 0.05. Yoyo
    // does not rewind, because it plays the children backwards.
    if (loop != lastLoop) {
      PlayTo(lastReversed ? 0.0 : total);
      if (killed) return;
      if (loopType != LoopType::Yoyo) RewindItems();
      lastLoop = loop;
      lastReversed = reversed;
    }
    PlayTo(at);
  }
  // Unlike the base version it does not go through Apply, which would play the timeline and run
  // callbacks; the children are rewound directly.
  void Rewind() override {
    RewindItems();
    lastLoop = 0;
    lastReversed = false;
    elapsed = 0.0;
    completed = false;
    startFired = false;
  }
  void MarkChildrenKilled() override {
    for (auto& it : items)
      if (it.tween) KillCore(*it.tween, false);
  }

  void RewindItems() {
    // Last to first: when several children drive the same property, the earliest one writes its
    // start value last and wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->tween && !it->tween->killed && it->tween->TargetAlive())
        Safe(*it->tween, "tween restart", [&] { it->tween->Rewind(); });
    // Below every possible start, so a callback at 0 s counts as crossed again on the next play.
    pos = -1.0;
  }
  // Child tweens whose target died are dropped; the timeline plays on.
  bool Usable(TweenCore& c) {
    if (c.killed) return false;
    if (!c.TargetAlive()) {
      KillCore(c, false);
      return false;
    }
    return true;
  }
  void PlayTo(double at) {
    // By index, and re-checking `killed`: callbacks may kill this sequence.
    if (at >= pos) {
      // Items cannot be added while this runs, because SequenceOf refuses a started sequence;
      // references into the vector stay valid.
      for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (at + kEps < it.start) continue;
        if (!it.tween) {
          // Fires only when the playhead crosses the start in this step: at or beyond it now,
          // before it until now.
          if (pos + kEps < it.start) Guard("tween callback", nullptr, it.callback);
          continue;
        }
        TweenCore& c = *it.tween;
        if (!Usable(c)) continue;
        double local = std::min(at - it.start, it.length);
        // A finished child is left alone. Applying its end value each frame would overwrite
        // whatever else now moves the same property.
        if (c.completed && local + kEps >= it.length) continue;
        Goto(c, std::max(0.0, local));
      }
    } else {
      // Backwards the items are visited from last to first, so children undo their changes in the
      // opposite order.
      for (size_t i = items.size(); i-- > 0 && !killed;) {
        Item& it = items[i];
        if (!it.tween) {
          // Callbacks fire on the way back too: one at 1 s fires when the playhead goes from 1.2
          // to 0.9. One exactly at the turning point has just fired and is not repeated.
          if (it.start + kEps >= at && it.start + kEps < pos) Guard("tween callback", nullptr, it.callback);
          continue;
        }
        TweenCore& c = *it.tween;
        // A child that never started, or that begins at or after the playhead, has nothing to
        // undo.
        if (!c.started || pos <= it.start || !Usable(c)) continue;
        Goto(c, std::max(0.0, at - it.start));
      }
    }
    pos = at;
  }
};

namespace {

// A killed core can still sit in the list until the next purge; handles treat it as gone already.
std::shared_ptr<TweenCore> Lock(const TweenPtr& p) {
  auto t = p.lock();
  return t && !t->killed ? t : nullptr;
}
// Controls act on tweens that are not part of a sequence.
std::shared_ptr<TweenCore> LockRoot(const TweenPtr& p) {
  auto t = Lock(p);
  return t && !t->nested ? t : nullptr;
}

}  // namespace

void TweenSystem::Tweens() {
  int64_t tick = CurrentTick();
  float dt = Time::deltaTime();
  float udt = Time::unscaledDeltaTime();
  // Tweens made during the pass wait for the next frame, so the count is fixed here.
  size_t n = tweens.size();
  for (size_t i = 0; i < n; ++i) {
    // The reference stays valid if a callback adds tweens and the vector reallocates: it points at
    // the core, not into the vector, and nothing is erased before the loop ends.
    TweenCore& t = *tweens[i];
    if (t.killed || t.nested) continue;
    if (!t.TargetAlive()) {
      // A tween whose target died ends without OnKill.
      KillCore(t, false);
      continue;
    }
    if (t.paused || t.completed || t.firstTick > tick) continue;
    Goto(t, t.elapsed + (t.unscaled ? udt : dt));
  }
  // Erasing only here keeps the indices above stable. Nested tweens leave the list as well, since
  // their sequence holds them.
  std::erase_if(tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

// --- handle operations -----------------------------------------------------------------------

void SetEase(const TweenPtr& p, Ease e) {
  if (auto t = Lock(p)) t->ease = e;
}
void SetDelay(const TweenPtr& p, float seconds) {
  if (auto t = Lock(p)) t->delay = std::max(0.0f, seconds);
}
void SetLoops(const TweenPtr& p, int loops, LoopType type) {
  if (auto t = Lock(p)) {
    // Any negative count means endless and 0 becomes 1, so the rest of the code meets only -1 or a
    // positive count.
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
}
void SetSpeedBased(const TweenPtr& p, bool on) {
  // Sequences ignore this, as their Startup reports no distance.
  if (auto t = Lock(p); t && !t->IsSequence()) t->speedBased = on;
}
void SetRelative(const TweenPtr& p, bool on) {
  if (auto t = Lock(p)) t->relative = on;
}
void SetId(const TweenPtr& p, std::string id) {
  if (auto t = Lock(p)) t->x().id = std::move(id);
}
void SetUpdate(const TweenPtr& p, bool unscaled) {
  if (auto t = Lock(p)) t->unscaled = unscaled;
}
void SetAutoKill(const TweenPtr& p, bool on) {
  if (auto t = Lock(p)) t->autoKill = on;
}
void From(const TweenPtr& p, bool relative) {
  auto t = Lock(p);
  // Works once and only before startup, because later the start and end values are already fixed.
  if (!t || t->started || t->fromApplied || !t->TargetAlive()) return;
  Safe(*t, "tween from", [&] { t->ApplyFrom(relative); });
}
void OnStart(const TweenPtr& p, std::function<void()> fn) {
  if (auto t = Lock(p)) t->x().onStart = std::move(fn);
}
void OnUpdate(const TweenPtr& p, std::function<void()> fn) {
  if (auto t = Lock(p)) t->x().onUpdate = std::move(fn);
}
void OnComplete(const TweenPtr& p, std::function<void()> fn) {
  if (auto t = Lock(p)) t->x().onComplete = std::move(fn);
}
void OnKill(const TweenPtr& p, std::function<void()> fn) {
  if (auto t = Lock(p)) t->x().onKill = std::move(fn);
}

namespace {
// With autoKill, Finish may already have killed the tween; KillCore then returns at once and
// OnKill does not fire twice.
void KillRoot(TweenCore& t, bool complete) {
  if (complete) Finish(t);
  KillCore(t, true);
}
}  // namespace

void Kill(const TweenPtr& p, bool complete) {
  if (auto t = LockRoot(p)) KillRoot(*t, complete);
}
void Pause(const TweenPtr& p) {
  if (auto t = LockRoot(p)) t->paused = true;
}
void Play(const TweenPtr& p) {
  if (auto t = LockRoot(p)) t->paused = false;
}
// A completed tween can only be restarted if autoKill was turned off, because a killed one no
// longer locks.
void Restart(const TweenPtr& p) {
  if (auto t = LockRoot(p)) RestartCore(*t);
}
void Complete(const TweenPtr& p) {
  if (auto t = LockRoot(p)) Finish(*t);
}
// Also true for paused tweens and for completed ones that were not auto-killed; IsPlaying excludes
// both.
bool IsActive(const TweenPtr& p) {
  auto t = Lock(p);
  return t && t->TargetAlive();
}
bool IsPlaying(const TweenPtr& p) {
  auto t = Lock(p);
  return t && t->TargetAlive() && !t->paused && !t->completed;
}

}  // namespace detail

// --- sequences -------------------------------------------------------------------------------

namespace {

// `hold` belongs to the caller and keeps the core alive while the returned raw pointer is in use.
detail::SequenceCore* SequenceOf(const detail::TweenPtr& p, std::shared_ptr<detail::TweenCore>& hold) {
  hold = detail::Lock(p);
  if (!hold || !hold->IsSequence()) return nullptr;
  auto* s = static_cast<detail::SequenceCore*>(hold.get());
  // Startup sorts the items and reads the total duration, so the list must be complete by then.
  if (s->started || s->nested) {
    log::Warning("Sequence: a sequence that started or sits in another sequence takes no more items");
    return nullptr;
  }
  return s;
}

// Adds `t` at `at`; false (and a log line) when it cannot join.
bool AddItem(detail::SequenceCore& s, double at, const Tween& t) {
  auto c = detail::Lock(t.core());
  if (!c) return false;
  // A tween may sit in one sequence only, and not in itself. A started one is refused because its
  // clock is already running.
  if (c.get() == &s || c->nested || c->started) {
    log::Warning("Sequence: a tween that started or sits in a sequence cannot be added");
    return false;
  }
  if (c->loops < 0) log::Warning("Sequence: an endless tween plays once inside a sequence");
  if (c->speedBased) {
    log::Warning("Sequence: speed-based tweens are not supported inside a sequence; its duration is used");
    c->speedBased = false;
  }
  c->nested = true;
  // A delay of 0.5 s and 2 loops of 3 s take up 6.5 s. An endless child is counted as one loop
  // here and is set to one loop just below, so the length and the playback agree.
  double length = static_cast<double>(c->delay) + static_cast<double>(c->duration) * std::max(1, c->loops);
  if (c->loops < 0) c->loops = 1;
  s.items.push_back({at, length, c, nullptr});
  s.lastStart = at;
  s.duration = static_cast<float>(std::max<double>(s.duration, at + length));
  return true;
}

}  // namespace

// Starts at the current end of the whole timeline, which is not always the end of the tween added
// last.
Sequence& Sequence::Append(const Tween& t) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold)) AddItem(*s, s->duration, t);
  return *this;
}

// Starts together with the tween added last. Callbacks and appended intervals do not move that
// point.
Sequence& Sequence::Join(const Tween& t) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold)) AddItem(*s, s->lastStart, t);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold)) AddItem(*s, std::max(0.0f, atSeconds), t);
  return *this;
}

// Takes no time, so whatever is appended next starts at the same moment.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold); s && fn) s->items.push_back({s->duration, 0.0, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold); s && fn) {
    double at = std::max(0.0f, atSeconds);
    s->items.push_back({at, 0.0, nullptr, std::move(fn)});
    s->duration = static_cast<float>(std::max<double>(s->duration, at));
  }
  return *this;
}

// Only the total grows; the gap appears because Append starts at the total.
Sequence& Sequence::AppendInterval(float seconds) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold)) s->duration += std::max(0.0f, seconds);
  return *this;
}

// lastStart has to move along with the items, or a later Join would start too early.
Sequence& Sequence::PrependInterval(float seconds) {
  std::shared_ptr<detail::TweenCore> hold;
  if (auto* s = SequenceOf(core_, hold)) {
    float d = std::max(0.0f, seconds);
    for (auto& it : s->items) it.start += d;
    s->lastStart += d;
    s->duration += d;
  }
  return *this;
}

// --- shortcuts -------------------------------------------------------------------------------

namespace tween {
namespace {

using namespace detail;

// Without a transform the shortcuts below warn and return a default Tween instead of registering a
// core.
bool Missing(Transform* t) {
  if (t) return false;
  log::Warning("Tween: no transform to tween");
  return true;
}

Tween Vec(Transform* t, Prop prop, int axis, Vector3 to, float duration) {
  if (Missing(t)) return {};
  auto c = Make<VectorTween>(t, duration);
  c->prop = prop;
  c->axis = axis;
  c->given = to;
  return Tween(Register(c));
}

// The value must sit in its own component, because VectorTween reads given[axis].
Vector3 OnAxis(int axis, float v) {
  Vector3 r(0.0f);
  r[axis] = v;
  return r;
}

Tween Rot(Transform* t, bool local, Vector3 to, float duration, RotateMode mode) {
  if (Missing(t)) return {};
  auto c = Make<RotateTween>(t, duration);
  c->local = local;
  c->mode = mode;
  c->given = to;
  return Tween(Register(c));
}

Tween Punch(Transform* t, Channel ch, Vector3 amount, float duration, int vibrato, float elasticity) {
  if (Missing(t)) return {};
  auto c = Make<PunchTween>(t, duration);
  c->channel = ch;
  c->amount = amount;
  // At least one swing, and the swing back is never larger than the one out.
  c->vibrato = std::max(1, vibrato);
  c->elasticity = Mathf::Clamp01(elasticity);
  return Tween(Register(c));
}

Tween Shake(Transform* t, Channel ch, float duration, Vector3 strength, int vibrato, float randomness,
            bool fadeOut) {
  if (Missing(t)) return {};
  auto c = Make<ShakeTween>(t, duration);
  c->channel = ch;
  c->strength = strength;
  c->vibrato = std::max(1, vibrato);
  // Limits the random turn in NextDirection to half a circle either way.
  c->randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
  c->fadeOut = fadeOut;
  return Tween(Register(c));
}

Tween JumpTo(Transform* t, bool local, Vector3 to, float power, int jumps, float duration) {
  if (Missing(t)) return {};
  auto c = Make<JumpTween>(t, duration);
  c->local = local;
  c->given = to;
  c->power = power;
  c->jumps = std::max(1, jumps);
  return Tween(Register(c));
}

Tween PathTo(Transform* t, bool local, std::vector<Vector3> waypoints, float duration) {
  if (Missing(t)) return {};
  auto c = Make<PathTween>(t, duration);
  c->local = local;
  c->given = std::move(waypoints);
  return Tween(Register(c));
}

// Runs `fn` on each live root tween matching `pred` (a snapshot: tweens made meanwhile are not
// visited); returns how many matched.
template <class Pred, class Fn>
int ForRoots(Pred pred, Fn fn) {
  auto* sys = Runtime::Get().GetSystem<TweenSystem>();
  // Without a system no tween was ever registered, so nothing matches.
  if (!sys) return 0;
  int count = 0;
  size_t n = sys->tweens.size();
  for (size_t i = 0; i < n && i < sys->tweens.size(); ++i) {
    // The copy keeps the core alive and reachable while `fn` runs callbacks that may add tweens
    // and reallocate the list.
    std::shared_ptr<TweenCore> t = sys->tweens[i];
    if (t->killed || t->nested || !t->TargetAlive() || !pred(*t)) continue;
    ++count;
    fn(*t);
  }
  return count;
}

// A null target matches nothing, so it does not pick up the tweens that have no target.
auto ByTarget(const Object* target) {
  return [target](const TweenCore& t) { return target && t.targetKey == target; };
}
// The returned predicate only views the id, which is enough because ForRoots is done with it
// before the caller returns. An empty id matches nothing.
auto ById(std::string_view id) {
  return [id](const TweenCore& t) { return t.extras && !t.extras->id.empty() && t.extras->id == id; };
}

}  // namespace

Tween Move(Transform* t, Vector3 to, float d) { return Vec(t, Prop::Position, -1, to, d); }
Tween MoveX(Transform* t, float to, float d) { return Vec(t, Prop::Position, 0, OnAxis(0, to), d); }
Tween MoveY(Transform* t, float to, float d) { return Vec(t, Prop::Position, 1, OnAxis(1, to), d); }
Tween MoveZ(Transform* t, float to, float d) { return Vec(t, Prop::Position, 2, OnAxis(2, to), d); }
Tween LocalMove(Transform* t, Vector3 to, float d) { return Vec(t, Prop::LocalPosition, -1, to, d); }
Tween LocalMoveX(Transform* t, float to, float d) { return Vec(t, Prop::LocalPosition, 0, OnAxis(0, to), d); }
Tween LocalMoveY(Transform* t, float to, float d) { return Vec(t, Prop::LocalPosition, 1, OnAxis(1, to), d); }
Tween LocalMoveZ(Transform* t, float to, float d) { return Vec(t, Prop::LocalPosition, 2, OnAxis(2, to), d); }
Tween Rotate(Transform* t, Vector3 to, float d, RotateMode mode) { return Rot(t, false, to, d, mode); }
Tween LocalRotate(Transform* t, Vector3 to, float d, RotateMode mode) { return Rot(t, true, to, d, mode); }
Tween Scale(Transform* t, Vector3 to, float d) { return Vec(t, Prop::LocalScale, -1, to, d); }
Tween Scale(Transform* t, float uniform, float d) { return Vec(t, Prop::LocalScale, -1, Vector3(uniform), d); }

Tween PunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Channel::Position, punch, d, vibrato, elasticity);
}
Tween PunchRotation(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Channel::Rotation, punch, d, vibrato, elasticity);
}
Tween PunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Channel::Scale, punch, d, vibrato, elasticity);
}
Tween ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::Position, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::Position, d, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::Rotation, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::Rotation, d, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween Jump(Transform* t, Vector3 to, float power, int numJumps, float d) {
  return JumpTo(t, false, to, power, numJumps, d);
}
Tween LocalJump(Transform* t, Vector3 to, float power, int numJumps, float d) {
  return JumpTo(t, true, to, power, numJumps, d);
}
Tween Path(Transform* t, std::vector<Vector3> waypoints, float d) { return PathTo(t, false, std::move(waypoints), d); }
Tween LocalPath(Transform* t, std::vector<Vector3> waypoints, float d) {
  return PathTo(t, true, std::move(waypoints), d);
}

// type_identity_t keeps the two functions out of type deduction: T comes from `to` alone, so
// lambdas can be passed directly.
template <class T>
Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
  if (!getter || !setter) {
    log::Warning("Tween: a value tween needs a getter and a setter");
    return {};
  }
  auto c = Make<ValueTween<T>>(target, duration);
  c->get = std::move(getter);
  c->set = std::move(setter);
  c->given = to;
  return Tween(Register(c));
}
// The template's body is here, so each value type callers use needs its own instantiation in this
// list.
template Tween To<float>(Object*, std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vector2>(Object*, std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Vector3>(Object*, std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To<Vector4>(Object*, std::function<Vector4()>, std::function<void(Vector4)>, Vector4, float);
template Tween To<Color>(Object*, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float to,
              float duration) {
  if (!getter || !setter) {
    log::Warning("Tween: a value tween needs a getter and a setter");
    return {};
  }
  auto c = Make<AlphaTween>(target, duration);
  c->get = std::move(getter);
  c->set = std::move(setter);
  c->given = to;
  return Tween(Register(c));
}

Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
  // The wait is stored as the duration, not as the delay, and OnComplete makes the call. Even a
  // wait of 0 s lasts until the next frame. Setting OnComplete on the returned handle replaces
  // `fn`.
  auto c = Make<CallTween>(nullptr, delay);
  c->ease = Ease::Linear;
  c->unscaled = unscaled;
  c->x().onComplete = std::move(fn);
  return Tween(Register(c));
}

Sequence NewSequence() {
  auto c = std::make_shared<SequenceCore>();
  // A curve here would bend the time of the whole timeline; the children already apply their own.
  c->ease = Ease::Linear;
  return Sequence(Register(c));
}

int Kill(const Object* target, bool complete) {
  return ForRoots(ByTarget(target), [complete](TweenCore& t) { KillRoot(t, complete); });
}
int Kill(std::string_view id, bool complete) {
  return ForRoots(ById(id), [complete](TweenCore& t) { KillRoot(t, complete); });
}
int KillAll(bool complete) {
  return ForRoots([](const TweenCore&) { return true; }, [complete](TweenCore& t) { KillRoot(t, complete); });
}
int Pause(const Object* target) {
  return ForRoots(ByTarget(target), [](TweenCore& t) { t.paused = true; });
}
int Pause(std::string_view id) {
  return ForRoots(ById(id), [](TweenCore& t) { t.paused = true; });
}
int Play(const Object* target) {
  return ForRoots(ByTarget(target), [](TweenCore& t) { t.paused = false; });
}
int Play(std::string_view id) {
  return ForRoots(ById(id), [](TweenCore& t) { t.paused = false; });
}
int Restart(const Object* target) { return ForRoots(ByTarget(target), [](TweenCore& t) { RestartCore(t); }); }
int Restart(std::string_view id) { return ForRoots(ById(id), [](TweenCore& t) { RestartCore(t); }); }
int Complete(const Object* target) { return ForRoots(ByTarget(target), [](TweenCore& t) { Finish(t); }); }
int Complete(std::string_view id) { return ForRoots(ById(id), [](TweenCore& t) { Finish(t); }); }
// Counts with an action that does nothing, so paused tweens are included.
int CountByTarget(const Object* target) {
  return ForRoots(ByTarget(target), [](TweenCore&) {});
}
int ActiveCount() {
  return ForRoots([](const TweenCore&) { return true; }, [](TweenCore&) {});
}

}  // namespace tween
}  // namespace engine
