/*
 * Pulls mesh vertices towards a finger and springs them back on release. Update drives it from the
 * first touch: a press near the rest shape begins a drag, moves displace the vertices, and a
 * release starts ReturnRoutine. That routine and Update start integration passes, which share the
 * vertex and velocity arrays and signal through _isReturning. Start must have found a mesh first;
 * until then Update does nothing.
 */
#include "minigame/stretch_mesh/StretchMesh.h"

#include <algorithm>

#include "minigame/helpers3d/ScreenRay.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"

namespace game::ElasticObjects {

using namespace engine;

void StretchMesh::Start() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) {
    log::Warning("StretchMesh on " + gameObject()->name() + " has no mesh to stretch");
    return;
  }
  _mesh = filter->mesh();
  // The three arrays run in parallel, one entry per mesh vertex: the rest position, the current
  // position and the velocity. The loops index them together, so their sizes must stay equal.
  _originalVertices = _mesh->vertices();
  _modifiedVertices = _originalVertices;
  _velocityVertices.assign(_originalVertices.size(), Vector3(0.0f));
}

void StretchMesh::Update() {
  if (!_mesh) return;
  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
      _dragStartPoint = GetTouchWorldPosition(touch.position);
      // A press away from the mesh starts no drag, and a wobble in progress goes on undisturbed.
      if (IsPointAffectingMesh(_dragStartPoint)) {
        _isDragging = true;
        // A new pull stops the wobble where it is.
        StopAllCoroutines();
        _isReturning = false;
        // The next return then starts from still vertices, not with speed left over from the
        // interrupted one.
        ResetVelocity();
        OnStretchStart.Invoke();
      }
    } else if ((touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) && _isDragging) {
      _isDragging = false;
      _dragCurrentPoint = GetTouchWorldPosition(touch.position);
      _return = StartCoroutine(ReturnRoutine());
      OnStretchReleased.Invoke();
    } else if (touch.phase == TouchPhase::Moved && _isDragging) {
      _dragCurrentPoint = GetTouchWorldPosition(touch.position);
      StretchMeshFromPoint(_dragStartPoint, _dragCurrentPoint);
    }
  }
  // This starts a pass each frame of the return, in addition to the one ReturnRoutine starts.
  // Passes overlap, so a vertex can be stepped more than once per frame, and changing how many are
  // started changes how fast the mesh springs back.
  if (_isReturning) ReturnVerticesToOriginal();
}

Vector3 StretchMesh::GetTouchWorldPosition(Vector2 screenPoint) const { return MavoCore3d::PointUnder(screenPoint); }

Vector3 StretchMesh::GetMouseWorldPosition() const {
  const Vector3 m = Input::mousePosition();
  return GetTouchWorldPosition({m.x, m.y});
}

// Measures against the rest vertices in world space, not the displaced ones, so a mesh still
// wobbling is grabbed by its rest shape.
bool StretchMesh::IsPointAffectingMesh(Vector3 point) const {
  for (const Vector3& v : _originalVertices)
    if (Vec3::Distance(transform()->TransformPoint(v), point) < _influenceRadius) return true;
  return false;
}

// Each call computes from the rest positions, so repeated moves replace one another and do not add
// up. Vertices outside the radius keep the position they had.
void StretchMesh::StretchMeshFromPoint(Vector3 start, Vector3 current) {
  Vector3 pull = (current - start) * _stretchStrength;
  const float length = glm::length(pull);
  if (length > _maxStretchLength) {
    if (!_isAtMaxStretch) {
      _isAtMaxStretch = true;
      OnMaxStretchStart.Invoke();
    }
    // Shortens the pull to the limit and keeps its direction: a length of 4 with a limit of 2
    // gives a factor of 0.5. The test for a tiny length avoids a division by zero when the limit
    // itself is zero or negative.
    pull = length <= 0.00001f ? Vector3(0.0f) : pull * (_maxStretchLength / length);
    OnMaxStretchUpdate.Invoke();
  } else {
    _isAtMaxStretch = false;
  }
  Transform* t = transform();
  for (size_t i = 0; i < _originalVertices.size(); ++i) {
    const Vector3 w = t->TransformPoint(_originalVertices[i]);
    const float d = Vec3::Distance(start, w);
    // The weight falls from 1 at the start point to 0 at the radius: with a radius of 1, a vertex
    // 0.25 away follows 0.75 of the pull.
    if (d < _influenceRadius) _modifiedVertices[i] = t->InverseTransformPoint(w + pull * (1.0f - d / _influenceRadius));
  }
  WriteMesh();
}

void StretchMesh::ReturnVerticesToOriginal() { StartCoroutine(IntegrationPass()); }

// Walks the array in batches, one batch per frame, and repeats until a full walk finds each vertex
// within SettleDistance or _isReturning is lowered elsewhere.
Routine StretchMesh::IntegrationPass() {
  if (!_isReturning) co_return;
  // A batch of zero would never advance the loop below, so the size is at least 1.
  const size_t batch = static_cast<size_t>(_batchSize < 1 ? 1 : _batchSize);
  while (true) {
    bool unsettled = false;
    for (size_t from = 0; from < _modifiedVertices.size(); from += batch) {
      const float dt = Time::deltaTime();
      const size_t to = std::min(from + batch, _modifiedVertices.size());
      for (size_t i = from; i < to; ++i) {
        Vector3& v = _velocityVertices[i];
        // The velocity is updated before the position uses it. With a spring of 50, an offset of
        // 1, no speed and a step of 0.02, the velocity becomes -1 and the offset 0.98.
        v += ((_originalVertices[i] - _modifiedVertices[i]) * _springForce - v * _damping) * dt;
        _modifiedVertices[i] += v * dt;
        if (Vec3::Distance(_modifiedVertices[i], _originalVertices[i]) > SettleDistance) unsettled = true;
      }
      WriteMesh();
      co_await WaitNextFrame();
    }
    if (!unsettled) _isReturning = false;
    if (!_isReturning) co_return;
  }
}

Routine StretchMesh::ReturnRoutine() {
  _isReturning = true;
  _cycles = 0;
  while (true) {
    // A lowered flag means a settle, seen by a pass or by AllSettled below. Settling looks at
    // distance only, so the vertices may still be moving. With a count of 3, the third settle ends
    // the return.
    if (!_isReturning) {
      // Settled: what velocity is left carries the vertices past rest again, the wobble.
      for (Vector3& v : _velocityVertices) v *= _oscillationDecay;
      _isReturning = true;
      if (++_cycles >= _oscillationCount) {
        _modifiedVertices = _originalVertices;
        // The snap is final: passes still walking the array step nothing with no velocity left.
        ResetVelocity();
        WriteMesh();
        _isReturning = false;
        co_return;
      }
    }
    ReturnVerticesToOriginal();
    if (AllSettled()) _isReturning = false;
    OnRippleEffectUpdate.Invoke();
    co_await WaitNextFrame();
  }
}

bool StretchMesh::AllSettled() const {
  for (size_t i = 0; i < _modifiedVertices.size(); ++i)
    if (Vec3::Distance(_modifiedVertices[i], _originalVertices[i]) > SettleDistance) return false;
  return true;
}

void StretchMesh::ResetMesh() {
  if (_return) StopCoroutine(_return);
  _isReturning = false;
  if (!_mesh) return;
  _modifiedVertices = _originalVertices;
  WriteMesh();
}

void StretchMesh::ResetVelocity() {
  for (Vector3& v : _velocityVertices) v = Vector3(0.0f);
}

void StretchMesh::WriteMesh() {
  if (!_mesh) return;
  _mesh->set_vertices(_modifiedVertices);
  // Moved vertices change the slope of the surface, so the normals have to follow for the lighting
  // to match.
  _mesh->RecalculateNormals();
}

}  // namespace game::ElasticObjects
