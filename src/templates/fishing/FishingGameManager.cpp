/*
 * Runs a catch as a coroutine that sets the phases while the per-frame methods do the moving.
 * CatchFish records the fish and starts the routine, which queues targets for the line's points;
 * Update steps the points towards them, and the routine waits on that queue and on the hook's
 * distance to the fish. Once the line is straight the routine ends by setting _reelIn, and
 * LateUpdate then pulls the fish in until it lands. _catching stays true from the pick to the
 * landing, or until the fish is found gone, and refuses further picks meanwhile.
 */
#include "templates/fishing/FishingGameManager.h"

#include <algorithm>
#include <cmath>

#include "minigame/MiniGameEvents.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::FishingGame {

using namespace engine;

namespace {
Vector3 Flat(Vector3 v) { return {v.x, v.y, 0.0f}; }
// Depth is ignored: the line is kept at z 0 while a fish keeps its own z, so a full 3D distance
// might never fall below HookReach.
float Apart(Vector3 a, Vector3 b) { return Vec2::Distance({a.x, a.y}, {b.x, b.y}); }
}  // namespace

// With the tip at (0, 0), the fish at (0, -10) and a sway of 0.5, point 0 goes to (-0.5, -7) and
// point 1 to (0.5, -8.5). From point 2 on the fraction is held at 1, level with the fish.
Vector3 FishingGameManager::CastTarget(Vector3 from, Vector3 to, int i, float sway) {
  const float f = Mathf::Clamp01(0.7f + 0.15f * static_cast<float>(i));
  const float side = i % 2 == 0 ? -1.0f : 1.0f;
  Vector3 p = from + (to - from) * f;
  p.x += sway * side;
  return Flat(p);
}

// Point 0 lands on the tip itself, point 1 a third of the way and point 2 two thirds; from point 4
// on the clamp holds them at the fish.
Vector3 FishingGameManager::StraightTarget(Vector3 from, Vector3 to, int i) {
  return Flat(from + (to - from) * Mathf::Clamp01(0.333f * static_cast<float>(i)));
}

// For points one unit apart and a hook at 1.5, the length is 1 at index 1 and 2 at index 2, so two
// points are kept. An empty list gives 0.
int FishingGameManager::PointsBeforeHook(const std::vector<Vector3>& points, float hookDistance) {
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    length += Vec3::Distance(points[i - 1], points[i]);
    if (length >= hookDistance) return static_cast<int>(i);
  }
  return static_cast<int>(points.size());
}

void FishingGameManager::Start() {
  if (_lineRenderer) {
    _splineLineRenderer = _lineRenderer->GetComponent<SplineLineRenderer>();
    if (!_splineLineRenderer) {
      _splineLineRenderer = _lineRenderer->gameObject()->AddComponent<SplineLineRenderer>();
      // Only a renderer added here is given the hook's spline; one already on the object keeps the
      // spline it was set up with.
      if (_hookController) _splineLineRenderer->spline = _hookController->spline();
    }
  }
  if (!_firstPoint || !_lastPoint || !_hookController || !_hookController->spline())
    log::Warning("FishingGameManager '" + gameObject()->name() + "': needs the line's first and last points and a hook on its spline");
  // The tip is read once, and every cast, reel and landing test measures from this stored
  // position, not from where the point is later.
  if (_firstPoint) _firstPointPosition = _firstPoint->position();
}

void FishingGameManager::Reset() {
  // Pending moves go first, or Update would drag the points away from the rest pose set below.
  _moves.clear();
  if (_firstPoint) _firstPoint->set_localPosition({0, 0, 0});
  // The inner points evenly down the two units (a third and two thirds for two of them): left
  // where they were, a third point would fold the line back up to wherever it hung.
  const float n = static_cast<float>(_splinePoints.size());
  for (size_t i = 0; i < _splinePoints.size(); ++i)
    if (_splinePoints[i]) _splinePoints[i]->set_localPosition({0, -2.0f * static_cast<float>(i + 1) / (n + 1), 0});
  if (_lastPoint) _lastPoint->set_localPosition({0, -2, 0});
  if (auto* hook = _hookController.get()) {
    hook->set_position(2.0f);
    hook->Stop();
  }
}

void FishingGameManager::CatchFish(Transform* fishTransform) {
  if (!fishTransform) return;
  if (_catching) {
    log::Info("FishingGameManager: a catch is under way, the pick waits for nothing");
    return;
  }
  _fishTransform = fishTransform;
  // Each catch reels from the start: a factor kept from the last one would snatch the fish.
  _timeElapsed = 0.0f;
  _reelIn = false;
  // Set before the routine starts, so a second pick is refused from the swing onwards.
  _catching = true;
  StartCoroutine(CatchRoutine());
}

Transform* FishingGameManager::Rod() const { return _fishingRodAnimator ? _fishingRodAnimator->transform() : nullptr; }

void FishingGameManager::PlayRod(const char* state) {
  if (Animator* a = _fishingRodAnimator.get()) a->Play(state);
}

void FishingGameManager::MovePoint(Transform* point, Vector3 target) {
  if (!point) return;
  // A point has at most one entry: a new target replaces the old one. ReelStep sends new targets
  // each frame, and separate entries would pile up and pull the point several ways.
  for (PointMove& m : _moves)
    if (m.point.get() == point) {
      m.target = Flat(target);
      return;
    }
  _moves.push_back({point, Flat(target)});
}

bool FishingGameManager::Moving(const Transform* point) const {
  for (const PointMove& m : _moves)
    if (m.point.get() == point) return true;
  return false;
}

// The fish is fetched again after the waits because it may be destroyed during them; each time it
// is gone, _catching is cleared so that the next pick is accepted.
Routine FishingGameManager::CatchRoutine() {
  PlayRod(ActiveState);
  if (_lineAndHook) _lineAndHook->set_rotation(Quat::identity());
  if (Transform* rod = Rod()) {
    // A rotation still running on the rod would fight the new swing.
    tween::Kill(rod);
    tween::LocalRotate(rod, {0, 0, SwingDegrees}, SwingSeconds).SetEase(Ease::Linear);
  }
  co_await WaitForSeconds(SwingSeconds);
  if (Transform* rod = Rod()) tween::LocalRotate(rod, {0, 0, 0}, SwingBackSeconds).SetEase(Ease::OutBack);
  co_await WaitForSeconds(SwingBackSeconds);

  Transform* fish = _fishTransform.get();
  if (!fish) {
    _catching = false;
    co_return;
  }
  PlayRod(ReelOutState);
  const Vector3 from = _firstPointPosition;
  const Vector3 at = fish->position();
  MovePoint(_lastPoint.get(), at);
  for (size_t i = 0; i < _splinePoints.size(); ++i) MovePoint(_splinePoints[i].get(), CastTarget(from, at, static_cast<int>(i), _sway));
  if (auto* hook = _hookController.get()) hook->set_spline(hook->spline());
  // The wait also ends when the fish or the hook is gone. A missing fish ends the catch below,
  // while a missing hook lets it go straight on to reeling in.
  co_await WaitWhile([this] {
    Transform* f = _fishTransform.get();
    auto* hook = _hookController.get();
    if (!f || !hook) return false;
    // A hook that ran to the end before the line was all out goes on to its new end.
    if (!hook->isMoving && !Moving(_lastPoint.get()) && hook->spline()) hook->set_position(hook->spline()->length());
    return Apart(hook->transform()->position(), f->position()) > HookReach;
  });

  fish = _fishTransform.get();
  if (!fish) {
    _catching = false;
    co_return;
  }
  PlayRod(ReelInState);
  const Vector3 to = fish->position();
  for (size_t i = 0; i < _splinePoints.size(); ++i) MovePoint(_splinePoints[i].get(), StraightTarget(from, to, static_cast<int>(i)));
  // Point 0 has the longest way back along the line, from 0.7 to 0, against 0.85 to 0.333 for
  // point 1, so the wait follows it alone. The pointer is only compared with queue entries, not
  // followed.
  Transform* first = _splinePoints.empty() ? nullptr : _splinePoints.front().get();
  co_await WaitWhile([this, first] { return first && Moving(first); });
  // The routine ends here with _catching still true; ReelStep clears it.
  _reelIn = true;
}

void FishingGameManager::Update() {
  const float step = PointSpeed * static_cast<float>(Time::deltaTime());
  // The index moves on only when nothing was erased, since an erase shifts the next entry into its
  // place. A destroyed point is dropped, so nothing waits on it.
  for (size_t i = 0; i < _moves.size();) {
    Transform* t = _moves[i].point.get();
    if (!t) {
      _moves.erase(_moves.begin() + static_cast<long>(i));
      continue;
    }
    const Vector3 p = Vec3::MoveTowards(t->position(), _moves[i].target, step);
    t->set_position(p);
    if (Vec3::Distance(p, _moves[i].target) < 1e-5f)
      _moves.erase(_moves.begin() + static_cast<long>(i));
    else
      ++i;
  }
}

void FishingGameManager::ReelStep() {
  Transform* fish = _fishTransform.get();
  if (!fish) {
    _reelIn = false;
    _catching = false;
    return;
  }
  // This is a blend factor, not seconds: at a reel speed of 5 it grows by 0.05 a second. Each
  // frame removes that share of the gap still left, so after one second a fish 10 units away moves
  // 0.5 in a frame, and the share keeps growing.
  _timeElapsed += _reelSpeed * 0.01f * static_cast<float>(Time::deltaTime());
  const float t = Mathf::Clamp01(_timeElapsed);
  const Vector3 from = _firstPointPosition;
  Vector3 p = fish->position();
  p.x += (from.x - p.x) * t;
  p.y += (from.y - p.y) * t;
  fish->set_position(p);
  if (_lastPoint) _lastPoint->set_position(Flat(p));
  for (size_t i = 0; i < _splinePoints.size(); ++i) MovePoint(_splinePoints[i].get(), StraightTarget(from, p, static_cast<int>(i)));
  // The hook stays on the fish at the line's end.
  if (auto* hook = _hookController.get())
    if (hook->spline()) hook->set_position(hook->spline()->length());
  if (Apart(p, from) >= LandDistance) return;
  PlayRod(ActiveState);
  // Both flags are cleared before the event, so a listener can start the next catch from inside
  // it.
  _reelIn = false;
  _catching = false;
  // Held apart from _fishTransform, which such a new catch would overwrite, and tested again after
  // the event in case a listener destroyed the fish.
  Ref<Transform> landed = fish;
  OnFishCatchSuccess.Invoke(landed.get());
  if (landed)
    if (auto* sequence = landed->GetComponent<Core::Scripts::EventSequence>()) sequence->InvokeEventSequence();
}

void FishingGameManager::DrawLine() {
  if (!_splineLineRenderer) return;
  // The full curve is laid again before it is cut at the hook; cutting only shortens, so without
  // this the line could not grow as the hook runs out.
  _splineLineRenderer->Refresh();
  LineRenderer* line = _lineRenderer.get();
  auto* hook = _hookController.get();
  if (!line || !hook) return;
  const int keep = PointsBeforeHook(line->GetPositions(), hook->position());
  if (keep < line->positionCount()) line->set_positionCount(keep);
}

// Runs after Update, so the line is drawn through the points as moved this frame.
void FishingGameManager::LateUpdate() {
  if (_reelIn) ReelStep();
  DrawLine();
}

}  // namespace game::MavoBase::GameTemplates::FishingGame
