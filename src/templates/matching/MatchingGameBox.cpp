/*
 * Turns pointer events on a picture box into a line that is drawn, judged and then either kept or
 * pulled back. A press creates the line and records the box and its id on MatchingMiniGame; other
 * boxes read that record to decide whether to react to hovering. A release clears the record,
 * looks for a collider under the pointer and compares ids. The verdict goes back to the manager,
 * which counts pairs and plays the sounds.
 */
#include "templates/matching/MatchingGameBox.h"

#include <algorithm>

#include "templates/matching/MatchingMiniGame.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics2d.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

using engine::Vector3;

void MatchingGameBox::Awake() { _camera = engine::Camera::main(); }

// Uses the camera cached by Awake, or the current main camera if that one is gone. With no camera
// at all, the screen coordinates come back unconverted.
Vector3 MatchingGameBox::ToWorld(engine::Vector2 screen) const {
  engine::Camera* cam = _camera ? _camera.get() : engine::Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  w.z = 0;
  return w;
}

Vector3 MatchingGameBox::ConnectorPosition() const {
  return connectorTransform ? connectorTransform->position() : transform()->position();
}

void MatchingGameBox::OnPointerDown(engine::PointerEventData&) {
  if (!_isEnabled) return;
  auto* manager = MatchingMiniGame::Instance();
  if (!manager) return;
  engine::GameObject* connector = engine::Instantiate(manager->ConnectorTemplate(), manager->transform());
  _lineRenderer = connector ? connector->GetComponent<engine::LineRenderer>() : nullptr;
  if (_lineRenderer) {
    _lineRenderer->set_positionCount(2);
    // Both ends start at the connector, so the line has no length until OnDrag moves point 1.
    _lineRenderer->SetPosition(0, ConnectorPosition());
    _lineRenderer->SetPosition(1, ConnectorPosition());
  }
  manager->SelectedConnectorId = id;
  manager->SelectedBox = this;
  PlayAnimation(DragAnimationName);
}

void MatchingGameBox::OnDrag(engine::PointerEventData& e) {
  if (!_isEnabled || !_lineRenderer) return;
  _lineRenderer->SetPosition(1, ToWorld(e.position));
}

void MatchingGameBox::OnPointerEnter(engine::PointerEventData&) {
  auto* manager = MatchingMiniGame::Instance();
  if (manager && !manager->SelectedConnectorId.empty() && manager->SelectedBox.get() != this)
    PlayAnimation(HoverAnimationName);
}

void MatchingGameBox::OnPointerExit(engine::PointerEventData&) {
  auto* manager = MatchingMiniGame::Instance();
  if (manager && !manager->SelectedConnectorId.empty() && manager->SelectedBox.get() != this)
    PlayAnimation(HoverExitAnimationName);
}

void MatchingGameBox::OnPointerUp(engine::PointerEventData& e) {
  auto* manager = MatchingMiniGame::Instance();
  if (manager) {
    // Cleared before the enabled test below, so a release on a disabled box still ends the hover
    // reactions of the others.
    manager->SelectedConnectorId.clear();
    manager->SelectedBox = nullptr;
  }
  if (!_isEnabled) return;
  Vector3 at = ToWorld(e.position);
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({at.x, at.y});
  engine::log::Info("Hit collider: " + std::string(hit ? hit->gameObject()->name() : ""));
  // A release over the starting box counts as no target; otherwise the box would match its own id.
  MatchingGameBox* other = hit && hit->gameObject() != gameObject() ? hit->GetComponent<MatchingGameBox>() : nullptr;
  if (other && other->id == id) {
    engine::log::Info("Found matching connector");
    if (_lineRenderer) _lineRenderer->SetPosition(1, other->ConnectorPosition());
    // Disabling both boxes keeps either from starting another line, and this line stays because
    // only a failed release retracts it.
    _isEnabled = false;
    other->_isEnabled = false;
    if (manager) manager->OnCorrectPairMatched();
    PlayAnimation(CorrectAnimationName);
    other->PlayAnimation(CorrectAnimationName);
    return;
  }
  if (other) {
    engine::log::Info("Found non-matching connector");
    PlayAnimation(WrongAnimationName);
    other->PlayAnimation(WrongAnimationName);
  } else {
    PlayAnimation(WrongAnimationName);
  }
  if (manager) manager->OnWrongPairMatched();
  // Retract holds its own reference, so a new press can replace _lineRenderer while the old line
  // is still moving back.
  if (_lineRenderer) StartCoroutine(Retract(_lineRenderer));
}

engine::Routine MatchingGameBox::Retract(engine::Ref<engine::LineRenderer> line) {
  const Vector3 a = line->GetPosition(0);
  const Vector3 b = line->GetPosition(1);
  float t = 0;
  // The first step lands in the frame of the release.
  while (t <= 1) {
    // With a step of 0.09, t is 0.99 after 11 steps, so a twelfth runs; its 1.08 is clamped to 1
    // and the end lands exactly on the start point.
    t += RetractStep;
    if (!line) co_return;
    line->SetPosition(1, b + (a - b) * std::min(t, 1.0f));
    co_await engine::WaitNextFrame();
  }
  if (line) engine::Destroy(line->gameObject());
}

void MatchingGameBox::PlayAnimation(const std::string& animationName) {
  if (animator) animator->Play(animationName, 0, 0);
}

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
