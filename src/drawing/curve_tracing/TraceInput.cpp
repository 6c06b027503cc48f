/*
 * Moves a brush along a figure's point lists as a pointer drags it, and hands the covered stretch
 * to the painter as a run of positions. In a frame a busy mover takes precedence; otherwise
 * touches or the mouse become a down, press or up. A press repeats CheckTracePath, which steps
 * geometryIndex and pointIndex through the segments and collects positions in drawPositions on the
 * way. Those two indices are the shared state behind the derived points, the brush angle and the
 * progress value.
 */
#include "drawing/curve_tracing/TraceInput.h"

#include <algorithm>
#include <cmath>

#include "drawing/curve_tracing/MathHelper.h"
#include "engine/input/input.h"

namespace game::Scriblane {

using engine::Vector2;
using engine::Vector3;

namespace {
// The getters return references, so their empty fallbacks need static lifetime; a local vector
// would dangle.
const std::vector<GeometryData> kNoSegments;
const std::vector<Vector3> kNoPoints;

float PlaneDistance(Vector3 a, Vector3 b) { return engine::Vec2::Distance(Vector2(a), Vector2(b)); }
float SquaredPlane(Vector2 a, Vector2 b) { return glm::dot(a - b, a - b); }
}  // namespace

// ---- derived values

const std::vector<GeometryData>& TraceInput::Segments() const {
  return GeometryContainer ? GeometryContainer->SegmentsData : kNoSegments;
}

bool TraceInput::HasSegments() const {
  const auto& s = Segments();
  return !s.empty() && geometryIndex >= 0 && geometryIndex < static_cast<int>(s.size());
}

Geometry* TraceInput::CurrentGeometry() const { return HasSegments() ? Segments()[geometryIndex].Object.get() : nullptr; }

const std::vector<Vector3>& TraceInput::Points() const {
  return HasSegments() ? Segments()[geometryIndex].Points : kNoPoints;
}

int TraceInput::LastGeometryIndex() const { return static_cast<int>(Segments().size()) - 1; }

// -1 without points. With no segments at all, IsFigureFinished (0 >= -1) and IsAllFiguresFinished
// both hold, so a forward trace stops before it indexes anything.
int TraceInput::LastPointIndex() const { return static_cast<int>(Points().size()) - 1; }

Vector3 TraceInput::CurrentPoint() const {
  const auto& p = Points();
  return p.empty() ? Vector3(0) : p[std::clamp(pointIndex, 0, LastPointIndex())];
}

// At a segment's last point this looks past the joint: with segments a0 a1 a2 and b0 b1 b2, the
// point after a2 is b1, because b0 adds no direction where the segments meet. At the end of the
// last segment it is the final point itself.
Vector3 TraceInput::NextPoint() const {
  const auto& p = Points();
  if (p.empty()) return Vector3(0);
  if (pointIndex < LastPointIndex()) return p[pointIndex + 1];
  if (geometryIndex < LastGeometryIndex()) {
    const auto& next = Segments()[geometryIndex + 1].Points;
    if (next.size() > 1) return next[1];
  }
  return p.back();
}

Vector3 TraceInput::PreviousPoint() const {
  const auto& p = Points();
  if (p.empty()) return Vector3(0);
  if (pointIndex > 0) return p[std::min(pointIndex, LastPointIndex()) - 1];
  if (geometryIndex > 0) {
    const auto& prev = Segments()[geometryIndex - 1].Points;
    if (prev.size() > 1) return prev[prev.size() - 2];
  }
  return p.front();
}

bool TraceInput::IsFigureFinished() const { return pointIndex >= LastPointIndex(); }

bool TraceInput::IsAllFiguresFinished() const {
  return IsFigureFinished() && geometryIndex + 1 >= static_cast<int>(Segments().size());
}

// ---- life

void TraceInput::Start() {
  if (!Camera) Camera = engine::Camera::main();
  if (Camera && !Camera->orthographic) {
    engine::log::Warning("Camera should be orthographic! Fixing it...");
    Camera->orthographic = true;
  }
  if (BrushMover && TracePainter) {
    BrushMover->Init(TracePainter->BrushObject.get());
    RotateBrush();
    // Drawing is off while the mover carries the brush, so the hop between segments leaves no
    // trail. Switching it off also resets the line, so the next stroke isn't joined to the last.
    BrushMover->OnMoveStarted = [this] {
      RotateBrush();
      if (TracePainter) TracePainter->SetCanDraw(false);
    };
    BrushMover->OnMoveFinished = [this] {
      RotateBrush();
      if (TracePainter) TracePainter->SetCanDraw(true);
    };
  }
  if (HasSegments()) SetBrushPosition();
}

void TraceInput::Update() {
  // Input isn't read while the mover runs, so the pointer can't compete with it for the brush.
  if (BrushMover && BrushMover->IsBusy()) {
    BrushMover->Move();
    return;
  }
  if (MoveDirection != previousMoveForward) {
    finished = false;
    previousMoveForward = MoveDirection;
  }
  ReadInput();
}

// Touches first: the driving finger is the one that went down while no finger drove, so a
// second finger neither takes the brush over nor ends the drag. The engine reports its primary
// contact as touch 0 and as mouse button 0 alike; the mouse is read only in frames without
// touches (or when touches are ignored), so that one gesture is handled once.
void TraceInput::ReadInput() {
  bool touches = engine::Input::touchSupported() && engine::Input::touchCount() > 0 && !isWebgl;
  if (touches) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
      engine::Touch t = engine::Input::GetTouch(i);
      mousePosition = {t.position.x, t.position.y, 0};
      clickPosition = ToClickPosition(mousePosition);
      // The finger is bound even if OnDown misses the brush; it then moves nothing but keeps other
      // fingers out until it is lifted.
      if (t.phase == engine::TouchPhase::Began && fingerId == -1) {
        fingerId = t.fingerId;
        OnDown();
      }
      if (t.fingerId != fingerId) continue;
      if (t.phase == engine::TouchPhase::Moved && dragStarted) {
        OnPress();
      } else if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
        fingerId = -1;
        OnUp();
      }
    }
    return;
  }
  mousePosition = engine::Input::mousePosition();
  clickPosition = ToClickPosition(mousePosition);
  if (engine::Input::GetMouseButtonDown(0)) OnDown();
  // The limit is a squared distance, so moves under 0.00001 don't count. OnUp resets the previous
  // position to (-1, -1), which lets the first held frame through unless UpdateOnDown has stored
  // the click.
  if (engine::Input::GetMouseButton(0) && dragStarted &&
      SquaredPlane(Vector2(mousePosition), previousMousePosition) >= 1e-10f) {
    OnPress();
  }
  if (engine::Input::GetMouseButtonUp(0)) OnUp();
}

Vector2 TraceInput::ToClickPosition(Vector3 screen) const {
  if ((TracePainter && TracePainter->IsCanvasOverlay()) || !Camera) return Vector2(screen);
  return Vector2(Camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

// ---- pointer

void TraceInput::OnDown() {
  if (!TracePainter || !TracePainter->BrushObject) return;
  // The grab area is the brush's bounds plus the extra bounds: 1 and 0.5 give a half-width of
  // 0.75.
  Vector2 half = (TracePainter->brushBounds() + TracePainter->BrushExtraBounds) / 2.0f;
  Vector2 c = clickPosition;
  bool hit;
  if (engine::RectTransform* rect = TracePainter->BrushRectTransform()) {
    // A UI brush's box, as a rectangle's: lower edges in, upper edges out.
    Vector3 b = rect->transform()->position();
    hit = c.x >= b.x - half.x && c.x < b.x + half.x && c.y >= b.y - half.y && c.y < b.y + half.y;
  } else {
    Vector3 b = TracePainter->BrushObject->position();
    hit = c.x >= b.x - half.x && c.x <= b.x + half.x && c.y >= b.y - half.y && c.y <= b.y + half.y;
  }
  if (hit) OnDownProcess(c);
}

void TraceInput::OnDownProcess(Vector2 click) {
  if (!finished) Raise(OnGeometryStart);
  dragStarted = true;
  // Where on the brush the pointer took hold; OnPress subtracts it, so the brush doesn't jump to
  // centre itself under the finger.
  dragOffset = click - Vector2(TracePainter->BrushObject->position());
  if (UpdateOnDown) {
    previousMousePosition = Vector2(mousePosition);
    // The same point twice meets the queue's minimum of two positions and comes out as one stamp,
    // before any movement.
    TracePainter->AddToRenderQueue({click, click});
    TracePainter->UpdateOnce = true;
  }
  if (Geometry* g = CurrentGeometry(); g && g->CurveType() == Geometry::Type::Dot) SetDot();
}

void TraceInput::OnPress() {
  if (Segments().empty()) {
    engine::log::Warning("Can't find segments data!");
    return;
  }
  engine::Transform* brush = TracePainter ? TracePainter->BrushObject.get() : nullptr;
  if (!brush) return;
  Vector3 b = brush->position();
  Vector3 newPosition = b;
  // Measured from the bare pointer, without dragOffset. After a break the held pointer does
  // nothing until a new OnDown hits the brush.
  if (BreakRange != -1 && engine::Vec2::Distance(clickPosition, Vector2(b)) > BreakRange) {
    OnBrake.Invoke();
    dragStarted = false;
    return;
  }
  // The run opens at the brush's present position, so it joins up with the trail already drawn.
  Append(b);
  Vector2 m2 = clickPosition - dragOffset;
  Vector3 m{m2.x, m2.y, CurrentPoint().z};
  // The work is in the condition: a true result means one more point was passed, so a fast swipe
  // can cross several points in one frame. The cap bounds that work.
  for (int i = 0; i < MaxIterationsCount && CheckTracePath(m, newPosition); ++i) {
  }
  // If a segment's end has set the mover going, the brush is the mover's now, and writing
  // newPosition would pull it away.
  if (!BrushMover || !BrushMover->IsBusy()) {
    Vector2 d = Vector2(newPosition) - Vector2(brush->position());
    if (dragStarted && glm::dot(d, d) >= 1e-10f) Append(newPosition);
    brush->set_position({newPosition.x, newPosition.y, brush->position().z});
    RotateBrush();
    OnProgress.Invoke(GetProgress());
  }
  TracePainter->AddToRenderQueue(std::move(drawPositions));
  drawPositions.clear();
  previousMousePosition = Vector2(mousePosition);
}

void TraceInput::OnUp() {
  if (!finished) Raise(OnGeometryCancel);
  previousMousePosition = {-1, -1};
  dragOffset = {0, 0};
  dragStarted = false;
}

// ---- following the path

bool TraceInput::CheckTracePath(Vector3 m, Vector3& newPosition) {
  Vector3 cur = CurrentPoint();
  if (MoveDirection == Move::Forward) {
    auto perp = MathHelper::GetPerpendiculars(Vector2(cur), Vector2(NextPoint()));
    bool ahead = MathHelper::HalfSpace(perp[0], perp[1], Vector2(m));
    return !IsAllFiguresFinished() && ahead && TryMoveForward(m, newPosition);
  }
  auto perp = MathHelper::GetPerpendiculars(Vector2(cur), Vector2(PreviousPoint()));
  bool behind = MathHelper::HalfSpace(perp[0], perp[1], Vector2(m));
  return behind && TryMoveBack(m, newPosition);
}

// Returns true when the caller may try again from a new current point, false when this press is
// used up. P comes in as the best position so far and goes out updated.
bool TraceInput::TryMoveForward(Vector3 m, Vector3& P) {
  Vector3 cur = CurrentPoint(), next = NextPoint(), prev = PreviousPoint();
  float t = MathHelper::NearestPointOnLine(cur, cur - next, m);
  Vector3 test = prev;
  if (t < ConnectRadius) {
    Vector3 p = MathHelper::NearestPointOnFiniteLine(cur, next, m);
    // Accepted only when nearer to next, so a pointer sliding back doesn't drag the brush back in
    // a forward trace.
    if (glm::length(p - next) < glm::length(P - next)) P = p;
    test = p;
  }
  // With a ConnectRadius of 0.1, a distance of 0.05 to next counts as arrived and the index moves
  // on; exactly 0.1 does not.
  if (PlaneDistance(test, next) >= ConnectRadius) return false;

  ++pointIndex;
  if (pointIndex < LastPointIndex()) {
    P = CurrentPoint();
    Append(P);
    return true;
  }
  if (geometryIndex >= LastGeometryIndex()) {
    pointIndex = LastPointIndex();
    P = NextPoint();
    Append(P);
    finished = true;
    dragStarted = false;
    Raise(OnGeometryFinish);
    Raise(OnAllGeometryFinish);
    return false;
  }
  // Raised before the index moves, because Raise passes the current geometry and listeners should
  // get the segment just completed.
  Raise(OnGeometryFinish);
  const GeometryData& done = Segments()[geometryIndex];
  Vector3 lastOfDone = done.Points.back();
  ++geometryIndex;
  pointIndex = 0;
  const GeometryData& now = Segments()[geometryIndex];
  // A segment flagged to continue is entered within the same drag; any other ends the drag, and
  // the pointer must go down on the brush again.
  dragStarted = now.Object && now.Object->ShouldContinue;
  if (dragStarted) {
    P = CurrentPoint();
    Append(P);
    return true;
  }
  if (BrushMover) {
    float z = TracePainter->BrushObject->position().z;
    Vector3 from{lastOfDone.x, lastOfDone.y, z};
    Vector3 to{now.Points.front().x, now.Points.front().y, z};
    BrushMover->StartMove(done, from, now, to);
    // Lets go of the finger still on the screen; only a touch in its Began phase can be bound
    // again.
    fingerId = -1;
  } else {
    P = CurrentPoint();
  }
  Append(lastOfDone);
  dragStarted = false;
  return false;
}

bool TraceInput::TryMoveBack(Vector3 m, Vector3& P) {
  Vector3 cur = CurrentPoint(), next = NextPoint(), prev = PreviousPoint();
  float t = MathHelper::NearestPointOnLine(cur, cur - prev, m);
  Vector3 test = next;
  if (t < ConnectRadius) {
    P = MathHelper::NearestPointOnFiniteLine(cur, prev, m);
    test = P;
  }
  if (PlaneDistance(test, prev) >= ConnectRadius) return false;

  Geometry* g = CurrentGeometry();
  // Read before the indices change. The later segment's flag describes the joint in both
  // directions: here that is the segment being left, in a forward trace the one being entered.
  bool c = g && g->ShouldContinue;
  --pointIndex;
  if (pointIndex > 0) {
    P = CurrentPoint();
    if (!c) Append(P);
    return dragStarted;
  }
  if (!c) {
    Raise(OnGeometryCancel);
    dragStarted = false;
  }
  // Events up to here name the segment being left; the cancel near the end names the one entered,
  // as geometryIndex has moved by then.
  Raise(OnGeometryFinish);
  const GeometryData& left = Segments()[geometryIndex];
  Vector3 firstOfLeft = left.Points.front();
  --geometryIndex;
  // Backwards, the figure's start is the finish. The indices return to 0 first, so CurrentPoint
  // and the event refer to the first segment.
  if (geometryIndex < 0) {
    geometryIndex = 0;
    pointIndex = 0;
    finished = true;
    P = CurrentPoint();
    Raise(OnAllGeometryFinish);
    return false;
  }
  pointIndex = LastPointIndex();
  if (c) {
    P = CurrentPoint();
    return dragStarted;
  }
  const GeometryData& now = Segments()[geometryIndex];
  if (BrushMover) {
    float z = TracePainter->BrushObject->position().z;
    BrushMover->StartMove(left, {firstOfLeft.x, firstOfLeft.y, z}, now, {now.Points.back().x, now.Points.back().y, z});
    fingerId = -1;
  } else {
    P = CurrentPoint();
  }
  Append(firstOfLeft);
  Raise(OnGeometryCancel);
  dragStarted = false;
  return false;
}

void TraceInput::SetDot() {
  if (!TracePainter || !TracePainter->BrushObject) return;
  Vector3 newPosition = TracePainter->BrushObject->position();
  // The world click, in the figure's units: a dot with distinct ends is judged where the finger is.
  Vector3 m{clickPosition.x, clickPosition.y, CurrentPoint().z};
  if (MoveDirection == Move::Forward) {
    if (IsAllFiguresFinished()) return;
    TryMoveForward(m, newPosition);
  } else {
    TryMoveBack(m, newPosition);
  }
  UpdateOnce(newPosition);
}

// Does a press and a release in one go: places the brush, queues the run and ends the drag through
// OnUp.
void TraceInput::UpdateOnce(Vector3 position) {
  engine::Transform* brush = TracePainter->BrushObject.get();
  brush->set_position({position.x, position.y, brush->position().z});
  OnProgress.Invoke(GetProgress());
  Append(position);
  TracePainter->AddToRenderQueue(std::move(drawPositions));
  drawPositions.clear();
  OnUp();
  TracePainter->UpdateOnce = true;
}

// ---- brush and progress

void TraceInput::SetBrushPosition() {
  if (!HasSegments() || !TracePainter || !TracePainter->BrushObject) return;
  engine::Transform* brush = TracePainter->BrushObject.get();
  Vector3 p = CurrentPoint();
  brush->set_position({p.x, p.y, brush->position().z});
  RotateBrush();
}

void TraceInput::RotateBrush() {
  if (!TracePainter || !HasSegments()) return;
  Vector3 cur = CurrentPoint(), next = NextPoint();
  // Direction from next back to the current point: at (0, 0) with next at (1, 0) it is atan2(0,
  // -1) = 180 degrees, plus the offset. A backward trace uses the same two points, so the brush
  // doesn't turn round.
  float angle = std::atan2(cur.y - next.y, cur.x - next.x) * engine::Mathf::Rad2Deg + TracePainter->BrushAngleOffset();
  if (TracePainter->SetBrushAngleFollowPath() && rotateBrush && TracePainter->BrushObject) {
    Vector3 e = TracePainter->BrushObject->localEulerAngles();
    TracePainter->BrushObject->set_localEulerAngles({e.x, e.y, angle});
  }
  if (BrushMover) {
    if (TracePainter->SetBrushAngleFollowPath()) {
      BrushMover->EnableFollowingPath(angle);
    } else {
      BrushMover->DisableFollowingPath();
    }
  }
}

void TraceInput::SetProgress(int geometry, int point) {
  geometryIndex = geometry;
  pointIndex = point;
  finished = geometry == LastGeometryIndex() && point == LastPointIndex();
}

void TraceInput::InitRanges() {
  geometryRanges = MakeRanges(Segments());
  rangesInited = true;
}

float TraceInput::GetProgress() {
  // Only a changed segment count triggers a rebuild here; after editing points within the same
  // segments, call InitRanges.
  if (!rangesInited || geometryRanges.size() != Segments().size()) InitRanges();
  if (geometryRanges.empty() || !HasSegments()) return 0;
  const auto& p = Points();
  // Example: a Start of 4, passed stretches of 1 and 1.5 and a brush 0.5 beyond the current point
  // make 7; with a last End of 10 the result is about 0.7.
  float done = geometryRanges[geometryIndex].Start;
  int upTo = std::min(pointIndex, LastPointIndex());
  for (int i = 1; i <= upTo; ++i) done += PlaneDistance(p[i - 1], p[i]);
  if (TracePainter && TracePainter->BrushObject) {
    // Tracing backwards the brush lies before the current point, not after it.
    float beyond = PlaneDistance(CurrentPoint(), TracePainter->BrushObject->position());
    done += MoveDirection == Move::Backward ? -beyond : beyond;
  }
  // Eps absorbs rounding in the summed lengths, so a finished figure can reach a full 1 after the
  // clamp. A figure without length reports 1 instead of dividing by zero.
  float total = geometryRanges.back().End - Eps;
  if (total <= 0) return 1;
  return std::clamp(done / total, 0.0f, 1.0f);
}

}  // namespace game::Scriblane
