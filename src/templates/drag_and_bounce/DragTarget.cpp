/*
 * Each frame the mouse state is turned into press, drag and release calls, which share one joint
 * reference: a press creates the joint, drags move its target, and a release destroys it. While
 * that reference is empty, drags only hide the line. The press and drag events therefore fire only
 * with a body held.
 */
#include "templates/drag_and_bounce/DragTarget.h"

#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

using namespace engine;

Vector2 DragTarget::WorldPoint(Vector2 screen) const {
  Camera* cam = Camera::main();
  // Without a main camera the pixel coordinates serve as world coordinates.
  if (!cam) return screen;
  const Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {p.x, p.y};
}

void DragTarget::Update() {
  const Vector3 m = Input::mousePosition();
  const Vector2 screen{m.x, m.y};
  // Press comes before drag, so the frame of a press already drags once, and a press and release
  // seen in one frame still run in order.
  if (Input::GetMouseButtonDown(0)) PointerDown(screen);
  if (Input::GetMouseButton(0)) Drag(screen);
  if (Input::GetMouseButtonUp(0)) PointerUp();
}

void DragTarget::PointerDown(Vector2 screen) {
  // A new touch before the last one was seen to end lets go of the old body first.
  if (_targetJoint) {
    Destroy(_targetJoint.get());
    _targetJoint = nullptr;
  }
  const Vector2 at = WorldPoint(screen);
  Collider2D* hit = Physics2D::OverlapPoint(at, dragLayers);
  Rigidbody2D* body = hit ? hit->attachedRigidbody() : nullptr;
  if (!body) return;
  auto* joint = body->gameObject()->AddComponent<TargetJoint2D>();
  joint->set_dampingRatio(damping);
  joint->set_frequency(frequency);
  // The anchor is in the body's own space, so it stays on the touched spot as the body turns.
  // Target and anchor start at the same point, so taking hold gives no jerk.
  const Vector3 local = body->transform()->InverseTransformPoint({at.x, at.y, 0});
  joint->set_anchor({local.x, local.y});
  joint->set_target(at);
  _targetJoint = joint;
  onPointerDownEvent.Invoke();
}

void DragTarget::Drag(Vector2 screen) {
  TargetJoint2D* joint = _targetJoint.get();
  if (!joint) {
    ShowLine(false);
    return;
  }
  const Vector2 at = WorldPoint(screen);
  joint->set_target(at);
  if (drawDebugLine) {
    ShowLine(true);
    if (auto* line = _line ? _line->GetComponent<LineRenderer>() : nullptr) {
      const Vector2 a = joint->anchor();
      const Vector3 from = joint->transform()->TransformPoint({a.x, a.y, 0});
      // The finger's end borrows the anchor's depth, keeping the line flat.
      line->SetPositions({from, {at.x, at.y, from.z}});
    }
  }
  onDragEvent.Invoke();
}

void DragTarget::PointerUp() {
  if (_targetJoint) Destroy(_targetJoint.get());
  _targetJoint = nullptr;
  ShowLine(false);
  onPointerUpEvent.Invoke();
}

// A disabled component gets no more updates and would miss the release, so the body is let go
// here, without the release event.
void DragTarget::OnDisable() {
  if (_targetJoint) Destroy(_targetJoint.get());
  _targetJoint = nullptr;
  ShowLine(false);
}

void DragTarget::ShowLine(bool on) {
  if (!on) {
    if (_line) _line->SetActive(false);
    return;
  }
  // Built on first use, then only hidden and shown again.
  if (!_line) {
    auto* g = GameObject::Create("DragLine", transform());
    auto* line = g->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.05f;
    line->startColor = line->endColor = _color;
    line->set_sortingLayerName("Foreground");
    _line = g;
  }
  _line->SetActive(true);
}

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
