/*
 * Turns the settings of a TweenAnimation component into a live tween and drives it through play,
 * restart, pause and stop. CreateTween kills the previous tween, has Make pick the tween for the
 * type, then applies the options and callbacks. Fades and colours go to the registered resolvers,
 * so these must be added before such an animation is created. The flag played_ decides whether
 * Play starts a waiting tween or restarts one.
 */
#include "engine/tween/tween_animation.h"

#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
std::vector<TweenAnimation::Resolver>& Resolvers() {
  static std::vector<TweenAnimation::Resolver> r;
  return r;
}
}  // namespace

void TweenAnimation::AddResolver(Resolver r) {
  if (r) Resolvers().push_back(std::move(r));
}

TweenAnimation::~TweenAnimation() { tween.Kill(); }

void TweenAnimation::Awake() {
  // A Play before Awake may already have made the tween; a second one would discard its progress.
  if (!tween.IsActive()) CreateTween();
}

void TweenAnimation::OnDestroy() { tween.Kill(); }

Tween TweenAnimation::Make() {
  namespace tw = ::engine::tween;
  // A raw pointer with a false reference means the target was set but has since been destroyed. A
  // target never set falls through to the component's own transform.
  if (target.rawPtr() && !target) {
    log::Warning("TweenAnimation on " + name() + ": its target is gone");
    return {};
  }
  Transform* tr = target ? target->transform() : transform();
  switch (type) {
    case TweenAnimationType::None: return {};
    case TweenAnimationType::Move: return tw::Move(tr, endValueV3, duration);
    case TweenAnimationType::LocalMove: return tw::LocalMove(tr, endValueV3, duration);
    case TweenAnimationType::Rotate: return tw::Rotate(tr, endValueV3, duration);
    case TweenAnimationType::LocalRotate: return tw::LocalRotate(tr, endValueV3, duration);
    case TweenAnimationType::Scale: return tw::Scale(tr, endValueV3, duration);
    case TweenAnimationType::PunchPosition: return tw::PunchPosition(tr, endValueV3, duration, vibrato, elasticity);
    case TweenAnimationType::PunchRotation: return tw::PunchRotation(tr, endValueV3, duration, vibrato, elasticity);
    case TweenAnimationType::PunchScale: return tw::PunchScale(tr, endValueV3, duration, vibrato, elasticity);
    case TweenAnimationType::ShakePosition:
      return tw::ShakePosition(tr, duration, endValueV3, vibrato, randomness, fadeOut);
    case TweenAnimationType::ShakeRotation:
      return tw::ShakeRotation(tr, duration, endValueV3, vibrato, randomness, fadeOut);
    case TweenAnimationType::Fade:
    case TweenAnimationType::Color: break;
  }
  std::vector<Component*> candidates;
  if (target)
    candidates.push_back(target.get());
  else
    for (auto& c : gameObject()->components()) candidates.push_back(c.get());
  for (Component* c : candidates)
    for (auto& r : Resolvers()) {
      Tween t = r(*this, c);
      // A resolver declines by returning an inactive tween; the first active one wins, so
      // registration order matters.
      if (t.IsActive()) return t;
    }
  log::Warning("TweenAnimation on " + name() + ": nothing to fade or colour");
  return {};
}

void TweenAnimation::CreateTween() {
  tween.Kill();
  played_ = false;
  tween = Make();
  if (!tween.IsActive()) return;
  Ref<TweenAnimation> self(this);
  // With auto-kill off, a completed tween stays active and can be replayed, so it lives until
  // killed here, in Stop or on destruction.
  tween.SetDelay(delay)
      .SetEase(ease)
      .SetLoops(loops, loopType)
      .SetRelative(relative)
      .SetUpdate(unscaledTime)
      .SetAutoKill(false)
      .OnStart([self] {
        if (self) self->onStart.Invoke();
      })
      .OnComplete([self] {
        if (self) self->onComplete.Invoke();
      });
  if (!id.empty()) tween.SetId(id);
  // From moves the value at once, even without autoPlay: at 5 with an end value of 2 and relative
  // off, it jumps to 2 and later runs back to 5.
  if (from) tween.From(relative);
  if (autoPlay)
    played_ = true;
  else
    tween.Pause();
  if (hasOnTweenCreated) onTweenCreated.Invoke();
}

void TweenAnimation::Play() {
  if (!tween.IsActive()) {
    CreateTween();
    if (!tween.IsActive()) return;
    played_ = true;
    // Needed when autoPlay is off, as CreateTween then leaves the tween paused.
    tween.Play();
    return;
  }
  if (played_) {
    tween.Restart();
  } else {
    played_ = true;
    tween.Play();
  }
}

void TweenAnimation::Restart() {
  if (!tween.IsActive()) {
    Play();
    return;
  }
  played_ = true;
  tween.Restart();
}

void TweenAnimation::Pause() { tween.Pause(); }

void TweenAnimation::Stop() {
  tween.Kill();
  // With the handle emptied, the next Play builds a new tween from the current settings.
  tween = Tween();
}

void TweenAnimation::Rebuild() { CreateTween(); }

void TweenAnimation::Complete() { tween.Complete(); }

namespace {
template <class F>
int ForIds(GameObject* root, std::string_view id, F&& f) {
  if (!root) return 0;
  // Refs: a listener run by a play may destroy another animation.
  std::vector<Ref<TweenAnimation>> found;
  for (TweenAnimation* a : root->GetComponentsInChildren<TweenAnimation>())
    if (a->id == id) found.emplace_back(a);
  for (auto& a : found)
    if (a) f(*a);
  // Counts matches, not calls: if the first of three destroys the third, f runs twice and the
  // result is 3.
  return static_cast<int>(found.size());
}
}  // namespace

int TweenAnimation::PlayById(GameObject* root, std::string_view id) {
  return ForIds(root, id, [](TweenAnimation& a) { a.Play(); });
}

int TweenAnimation::RestartById(GameObject* root, std::string_view id) {
  return ForIds(root, id, [](TweenAnimation& a) { a.Restart(); });
}

}  // namespace engine
