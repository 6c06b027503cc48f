#pragma once
// The fishing rod: a picked fish is caught in four moves. The rod swings back and forth, the line
// is cast out to the fish in a curve that sways from side to side, the hook runs down it, then
// the line straightens and the fish is reeled in, faster and faster, until it is close to the
// rod's tip, where the catch is told and the fish's own event sequence runs. The line is a
// spline from the tip through a few control points to its end, drawn up to the hook.
#include <string>
#include <vector>

#include "templates/fishing/SplineLineRenderer.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/line_renderer.h"

namespace game::MavoBase::GameTemplates::FishingGame {

class FishingGameManager : public engine::Behaviour {
 public:
  // The line's inner control points, from the rod towards the hook.
  std::vector<engine::Ref<engine::Transform>> _splinePoints;
  // The line's start at the rod's tip, and its end at the hook or the fish.
  engine::Ref<engine::Transform> _firstPoint, _lastPoint;
  // Sideways offset of the cast line's control points, world units.
  float _sway = 0.5f;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  // Moves the hook along the line; its position is the distance along it.
  engine::Ref<engine::splines::SplineController> _hookController;
  engine::Ref<engine::Animator> _fishingRodAnimator;
  engine::Ref<engine::Transform> _lineAndHook;
  float _reelSpeed = 5.0f;
  // A fish was landed.
  engine::Event<engine::Transform*> OnFishCatchSuccess;

  static constexpr float PointSpeed = 15.0f;
  static constexpr float SwingDegrees = -30.0f;
  static constexpr float SwingSeconds = 0.25f;
  static constexpr float SwingBackSeconds = 0.125f;
  // The hook has reached the fish this close, and a fish this close to the tip is landed.
  static constexpr float HookReach = 0.01f;
  static constexpr float LandDistance = 2.0f;
  static constexpr const char* ActiveState = "FishingRod_Active";
  static constexpr const char* ReelOutState = "FishingRod_ReelOut";
  static constexpr const char* ReelInState = "FishingRod_ReelIn";

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // Starts catching the fish. A pick while a catch is under way is ignored: two casts at once
  // would pull the one line two ways.
  void CatchFish(engine::Transform* fishTransform);
  // The line at rest, hanging straight down two units from the tip, its inner points evenly
  // along it, the hook stopped at its end.
  void Reset();

  bool Catching() const { return _catching; }
  bool ReelingIn() const { return _reelIn; }
  float TimeElapsed() const { return _timeElapsed; }
  engine::Transform* Fish() const { return _fishTransform.get(); }

  // Where control point i is cast to: a fraction 0.7 + 0.15 i of the way from the tip `from` to
  // the fish `to`, pushed sideways by `sway`, to the left for point 0 and alternating after.
  static engine::Vector3 CastTarget(engine::Vector3 from, engine::Vector3 to, int i, float sway);
  // Where control point i lies on the straight line from the tip to the fish.
  static engine::Vector3 StraightTarget(engine::Vector3 from, engine::Vector3 to, int i);
  // How many of the line's points are drawn with the hook at `hookDistance` along it: those
  // before the first point at which the line's length reaches the hook; all when it lies beyond.
  static int PointsBeforeHook(const std::vector<engine::Vector3>& points, float hookDistance);

 private:
  struct PointMove {
    engine::Ref<engine::Transform> point;
    engine::Vector3 target{0.0f};
  };
  engine::Routine CatchRoutine();
  void MovePoint(engine::Transform* point, engine::Vector3 target);
  bool Moving(const engine::Transform* point) const;
  void PlayRod(const char* state);
  void ReelStep();
  void DrawLine();
  engine::Transform* Rod() const;

  engine::Ref<SplineLineRenderer> _splineLineRenderer;
  engine::Vector3 _firstPointPosition{0.0f};
  engine::Ref<engine::Transform> _fishTransform;
  float _timeElapsed = 0.0f;
  bool _reelIn = false;
  bool _catching = false;
  std::vector<PointMove> _moves;
};

}  // namespace game::MavoBase::GameTemplates::FishingGame
