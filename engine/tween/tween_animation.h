#pragma once
// A tween set up by a scene builder: fields first, then the tween is made when the component
// wakes (played at once with autoPlay, else held until Play). The tween stays after it ends,
// so playing again restarts it from its first start values; Stop ends it, Rebuild makes it
// afresh from the current values.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"

namespace engine {

enum class TweenAnimationType {
  None,
  Move,
  LocalMove,
  Rotate,
  LocalRotate,
  Scale,
  PunchPosition,
  PunchRotation,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  // Made by resolvers that other modules add (sprite, image, canvas group...).
  Fade,
  Color,
};

class TweenAnimation : public Behaviour {
 public:
  // Makes the tween of a kind the transform kinds do not cover (Fade, Color) for `target`;
  // returns an empty Tween when it does not handle that target.
  using Resolver = std::function<Tween(TweenAnimation& anim, Component* target)>;
  static void AddResolver(Resolver r);

  TweenAnimationType type = TweenAnimationType::None;
  // What the tween acts on; unset: this object (its transform, or its first component a
  // resolver handles).
  Ref<Component> target;
  Vector3 endValueV3{0.0f};  // position, angles, scale, punch or shake strength
  float endValueFloat = 0.0f;  // Fade
  engine::Color endValueColor = engine::Color::white();
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool from = false;
  bool unscaledTime = false;
  bool autoPlay = true;
  int vibrato = 10;         // punch and shake
  float elasticity = 1.0f;  // punch
  float randomness = 90.0f;  // shake
  bool fadeOut = true;       // shake
  std::string id;
  // onTweenCreated is raised only when this is set.
  bool hasOnTweenCreated = false;

  Event<> onTweenCreated;
  Event<> onStart;
  Event<> onComplete;
  // The current tween (empty before wake, after Stop or when nothing could be made).
  Tween tween;

  ~TweenAnimation() override;
  void Awake() override;
  void OnDestroy() override;

  // Makes the tween from the fields (ending the current one first).
  void CreateTween();
  // First play runs it; any later play restarts it from the start, delay included.
  void Play();
  void Restart();
  void Pause();
  // Ends the tween where it is.
  void Stop();
  // Ends the tween and makes it afresh from the current values (played with autoPlay).
  void Rebuild();
  void Complete();

  // Plays every tween animation with this id on `root` and its active descendants; returns
  // how many.
  static int PlayById(GameObject* root, std::string_view id);
  static int RestartById(GameObject* root, std::string_view id);
  int PlayById(std::string_view id) { return PlayById(gameObject(), id); }
  int RestartById(std::string_view id) { return RestartById(gameObject(), id); }

 private:
  Tween Make();
  bool played_ = false;
};

}  // namespace engine
