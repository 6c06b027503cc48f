#pragma once
// Tweens: values animated over time, updated once per frame after routines (frame step 8) in
// creation order, so the newest tween on a property has the last word.
//
//   engine::Tween t = engine::tween::Move(transform, {0, 2, 0}, 0.5f)
//                         .SetEase(engine::Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
//
// Rules:
// - A tween reads its start value at its first update: the tween pass of the frame after its
//   creation, once its delay is over. So nothing completes inside the creating call.
// - A tween on a destroyed target is killed silently; an inactive target keeps its tweens.
// - Game time unless SetUpdate(true) (then real frame time, which timeScale does not touch).
// - No curve named: OutQuad.
// - Handles are weak: keep them as long as you like; options and controls on an ended tween
//   do nothing.
// - Every callback is guarded: an exception is logged and the frame goes on. A getter or
//   setter that throws kills its tween.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;

enum class LoopType {
  Restart,      // each loop plays from the start again
  Yoyo,         // odd loops play backwards
  Incremental,  // each loop adds the change again (a spin past 360 degrees)
};

enum class RotateMode {
  Fast,           // each Euler axis the short way (no more than 180 degrees)
  FastBeyond360,  // straight from the start angles to the given ones, any amount
  WorldAxisAdd,   // the given angles are added about the world (parent, for local) axes
  LocalAxisAdd,   // the given angles are added about the object's own axes
};

namespace detail {
class TweenCore;
using TweenPtr = std::weak_ptr<TweenCore>;
void SetEase(const TweenPtr& t, Ease e);
void SetDelay(const TweenPtr& t, float seconds);
void SetLoops(const TweenPtr& t, int loops, LoopType type);
void SetSpeedBased(const TweenPtr& t, bool on);
void SetRelative(const TweenPtr& t, bool on);
void SetId(const TweenPtr& t, std::string id);
void SetUpdate(const TweenPtr& t, bool unscaled);
void SetAutoKill(const TweenPtr& t, bool on);
void From(const TweenPtr& t, bool relative);
void OnStart(const TweenPtr& t, std::function<void()> fn);
void OnUpdate(const TweenPtr& t, std::function<void()> fn);
void OnComplete(const TweenPtr& t, std::function<void()> fn);
void OnKill(const TweenPtr& t, std::function<void()> fn);
}  // namespace detail

// The options, callbacks and controls shared by tweens and sequences; each option returns the
// handle for chaining.
template <class Self>
class TweenHandle {
 public:
  // Options. Set them before a tween starts (and before adding it to a sequence).
  Self& SetEase(Ease e) { return Do(detail::SetEase, e); }
  Self& SetDelay(float seconds) { return Do(detail::SetDelay, seconds); }
  // `loops` plays in total; -1 loops for ever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    detail::SetLoops(core_, loops, type);
    return self();
  }
  // The duration given becomes a speed in units per second: duration = distance / speed.
  Self& SetSpeedBased(bool on = true) { return Do(detail::SetSpeedBased, on); }
  // The end value is added to the start value.
  Self& SetRelative(bool on = true) { return Do(detail::SetRelative, on); }
  Self& SetId(std::string id) { return Do(detail::SetId, std::move(id)); }
  // True: real time, unaffected by timeScale.
  Self& SetUpdate(bool unscaled) { return Do(detail::SetUpdate, unscaled); }
  // False keeps a completed tween so it can be restarted (it must then be killed by hand).
  Self& SetAutoKill(bool on) { return Do(detail::SetAutoKill, on); }
  // The value given becomes the start value, applied at once; the tween runs back to the
  // current value. With `relative` the start is the current value plus the one given.
  Self& From(bool relative = false) { return Do(detail::From, relative); }

  // After the delay, once per run.
  Self& OnStart(std::function<void()> fn) { return Do(detail::OnStart, std::move(fn)); }
  // After every update.
  Self& OnUpdate(std::function<void()> fn) { return Do(detail::OnUpdate, std::move(fn)); }
  // After the last loop; never on a plain kill.
  Self& OnComplete(std::function<void()> fn) { return Do(detail::OnComplete, std::move(fn)); }
  // When the tween ends for any reason but its target's destruction.
  Self& OnKill(std::function<void()> fn) { return Do(detail::OnKill, std::move(fn)); }

  // Controls (no-ops on tweens inside a sequence: control the sequence).
  // With `complete` it first jumps to the end and fires OnComplete.
  void Kill(bool complete = false) const;
  void Pause() const;
  void Play() const;
  // Back to the start values at once, then plays again from its delay.
  void Restart() const;
  // Jumps to the end (the end of the current loop for endless tweens) and fires OnComplete.
  void Complete() const;

  // Not yet killed.
  bool IsActive() const;
  // Active, not paused and not complete.
  bool IsPlaying() const;

  const detail::TweenPtr& core() const { return core_; }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(detail::TweenPtr c) : core_(std::move(c)) {}
  Self& self() { return static_cast<Self&>(*this); }
  template <class F, class V>
  Self& Do(F f, V&& v) {
    f(core_, std::forward<V>(v));
    return self();
  }
  detail::TweenPtr core_;
};

namespace detail {
void Kill(const TweenPtr& t, bool complete);
void Pause(const TweenPtr& t);
void Play(const TweenPtr& t);
void Restart(const TweenPtr& t);
void Complete(const TweenPtr& t);
bool IsActive(const TweenPtr& t);
bool IsPlaying(const TweenPtr& t);
}  // namespace detail

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const { detail::Kill(core_, complete); }
template <class Self>
void TweenHandle<Self>::Pause() const { detail::Pause(core_); }
template <class Self>
void TweenHandle<Self>::Play() const { detail::Play(core_); }
template <class Self>
void TweenHandle<Self>::Restart() const { detail::Restart(core_); }
template <class Self>
void TweenHandle<Self>::Complete() const { detail::Complete(core_); }
template <class Self>
bool TweenHandle<Self>::IsActive() const { return detail::IsActive(core_); }
template <class Self>
bool TweenHandle<Self>::IsPlaying() const { return detail::IsPlaying(core_); }

// A weak handle to one tween (or sequence). A default-made handle refers to nothing.
class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  explicit Tween(detail::TweenPtr c) : TweenHandle(std::move(c)) {}
};

// A timeline of tweens and callbacks played as one tween. Children are owned by the sequence:
// their own controls do nothing, and a child whose target dies is skipped while the rest plays
// on. Add children (with their options set) before the sequence starts. Not eased by default.
class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(detail::TweenPtr c) : TweenHandle(std::move(c)) {}
  operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

  // At the end of the timeline.
  Sequence& Append(const Tween& t);
  // With the previous Append or Insert.
  Sequence& Join(const Tween& t);
  // At `atSeconds` from the start.
  Sequence& Insert(float atSeconds, const Tween& t);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  Sequence& AppendInterval(float seconds);
  // Shifts everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
};

namespace tween {

// --- Transforms (the tween's target is the transform) ---
Tween Move(Transform* t, Vector3 to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween MoveZ(Transform* t, float to, float duration);
Tween LocalMove(Transform* t, Vector3 to, float duration);
Tween LocalMoveX(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween LocalMoveZ(Transform* t, float to, float duration);
// Euler angles in degrees.
Tween Rotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
Tween Scale(Transform* t, Vector3 to, float duration);
Tween Scale(Transform* t, float uniform, float duration);
// Oscillates around the start and ends exactly there: local position, local Euler angles or
// local scale. `vibrato` is the number of swings; `elasticity` (clamped to [0, 1]) scales the
// swings past the start.
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Random offsets (local position or local Euler angles) up to `strength` per axis, about
// vibrato x duration of them, each turning away from the last by up to `randomness` degrees;
// fading to zero when `fadeOut`, ending at the start. Uses the engine's random generator.
Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// Moves to `to` while hopping `numJumps` times `power` high along y (a negative power dips).
Tween Jump(Transform* t, Vector3 to, float power, int numJumps, float duration);
Tween LocalJump(Transform* t, Vector3 to, float power, int numJumps, float duration);
// Straight lines from the start through each waypoint, at an even speed.
Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration);
Tween LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration);

// --- Any value through a getter and a setter ---
// T is float, Vector2, Vector3, Vector4 or Color. With a target the tween dies with it (and is
// found by target); the getter and setter are only called while the target lives.
template <class T>
Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration);
// Only the alpha of a colour; the colour's other channels are read back each update and kept.
Tween ToAlpha(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float to,
              float duration);

// Calls `fn` after `delay` seconds (real time when `unscaled`), never inside this call.
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

Sequence NewSequence();

// --- Controls over all tweens; each returns how many it hit ---
// Sequence children are left to their sequence, and a sequence has no target of its own: by
// target these reach the tweens made on that object, not sequences that move it.
int Kill(const Object* target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int Pause(const Object* target);
int Pause(std::string_view id);
int Play(const Object* target);
int Play(std::string_view id);
int Restart(const Object* target);
int Restart(std::string_view id);
int Complete(const Object* target);
int Complete(std::string_view id);
// Active tweens on `target` (paused ones included).
int CountByTarget(const Object* target);
// All active tweens and sequences.
int ActiveCount();

}  // namespace tween
}  // namespace engine
