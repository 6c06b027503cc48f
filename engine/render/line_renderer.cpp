/*
 * Turns paths of points into ribbons of triangles, with two vertices for a point and two triangles
 * for a segment. Lines use stored points; trails record the object's position with its time in
 * RenderStep and drop points that have grown too old. Both work out width, colour and texture u
 * per point and hand them to detail::BuildStrip, which lays the ribbon flat or turns it to the
 * camera. The geometry is built afresh on each call, so there is no cached strip to refresh when
 * points or settings change.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

namespace detail {
namespace {
// Unit direction in the x-y plane, ignoring z. Zero stands for "no direction", which BuildStrip
// looks for when it fills gaps.
Vector2 Dir2(Vector3 a, Vector3 b) {
  Vector2 d(b.x - a.x, b.y - a.y);
  float l = glm::length(d);
  return l > 1e-6f ? d / l : Vector2(0.0f);
}
}  // namespace

// The strip turned about its path to face the camera: at each point the width runs across both
// the path and the line of sight.
void BuildFacingStrip(const std::vector<StripPoint>& pts, const Camera& camera, std::vector<RenderVertex>& verts,
                      std::vector<uint32_t>& indices) {
  const size_t n = pts.size();
  const Transform* ct = camera.transform();
  const Vector3 eye = ct ? ct->position() : Vector3(0.0f), forward = ct ? ct->forward() : Vector3(0, 0, 1);
  Vector3 lastSide(0.0f);
  for (size_t i = 0; i < n; ++i) {
    // Runs from the previous point to the next, so a corner takes a direction between its two
    // segments; the end points use their single segment.
    Vector3 d = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
    // Lines of sight are parallel in an orthographic view, so forward serves every point; in
    // perspective they spread out from the eye.
    Vector3 view = camera.orthographic ? forward : pts[i].position - eye;
    Vector3 side = glm::cross(d, view);
    float l = glm::length(side);
    // Along the line of sight (or a point repeated) the neighbour's side holds.
    side = l > 1e-6f ? side / l : lastSide;
    // Only the first point can arrive here without a side to borrow. The camera's up lies across
    // the line of sight, so the strip still has a visible width, and later points can borrow it.
    if (side == Vector3(0.0f)) side = ct ? ct->up() : Vector3(0, 1, 0);
    lastSide = side;
    Vector3 off = side * (pts[i].width * 0.5f);
    const StripPoint& p = pts[i];
    verts.push_back({p.position - off, {p.u, 0.0f}, p.color});
    verts.push_back({p.position + off, {p.u, 1.0f}, p.color});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Point i owns vertices 2i and 2i+1, so segment 0 gives triangles 0,1,2 and 2,1,3. Numbering
    // starts at this strip's own first vertex, even when verts already held others.
    uint32_t a = 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
}

void BuildStrip(const std::vector<StripPoint>& pts, std::vector<RenderVertex>& verts, std::vector<uint32_t>& indices,
                const Camera* facing) {
  size_t n = pts.size();
  if (n < 2) return;
  if (facing) return BuildFacingStrip(pts, *facing, verts, indices);
  // Direction of each segment; a segment of zero length borrows its neighbour's.
  std::vector<Vector2> seg(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) seg[i] = Dir2(pts[i].position, pts[i + 1].position);
  // This pass carries a known direction forwards, and the next one carries it backwards into gaps
  // at the start: none, A, none becomes none, A, A and then A, A, A. A zero left after both passes
  // therefore means that no segment had a direction.
  for (size_t i = 1; i < seg.size(); ++i)
    if (seg[i] == Vector2(0.0f)) seg[i] = seg[i - 1];
  for (size_t i = seg.size() - 1; i-- > 0;)
    if (seg[i] == Vector2(0.0f)) seg[i] = seg[i + 1];
  if (seg[0] == Vector2(0.0f)) return;  // every point in one place
  for (size_t i = 0; i < n; ++i) {
    Vector2 dPrev = i > 0 ? seg[i - 1] : seg[0];
    Vector2 dNext = i + 1 < n ? seg[i] : seg[n - 2];
    // Each normal is its segment's direction turned a quarter circle anticlockwise, so the same
    // side of the path gets v = 1 all along.
    Vector2 nPrev(-dPrev.y, dPrev.x), nNext(-dNext.y, dNext.x);
    Vector2 m = nPrev + nNext;
    float ml = glm::length(m);
    // Where the path doubles straight back the two normals cancel out, and the previous segment's
    // normal is used instead of dividing by zero.
    Vector2 normal = ml > 1e-6f ? m / ml : nPrev;
    // Mitre: keep the strip's width across the corner, within a limit for sharp turns.
    float c = glm::dot(normal, nPrev);
    // c is the cosine of half the turn. A 90 degree corner has c = 0.707 and is widened 1.41
    // times; from c = 0.25 down the factor stays at 4, or a hairpin would grow a very long spike.
    float scale = c > 0.25f ? 1.0f / c : 4.0f;
    Vector2 off = normal * (pts[i].width * 0.5f * scale);
    const StripPoint& p = pts[i];
    verts.push_back({p.position - Vector3(off, 0.0f), {p.u, 0.0f}, p.color});
    verts.push_back({p.position + Vector3(off, 0.0f), {p.u, 1.0f}, p.color});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t a = 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
}
}  // namespace detail

// --- LineRenderer -------------------------------------------------------------------------

void LineRenderer::set_positionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n)), Vector3(0.0f)); }

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i < 0 || i >= positionCount()) {
    log::Error("LineRenderer.SetPosition: index " + std::to_string(i) + " is out of bounds");
    return;
  }
  positions_[static_cast<size_t>(i)] = p;
}

// Unlike SetPosition, a bad index is not logged and reads as the origin.
Vector3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) return Vector3(0.0f);
  return positions_[static_cast<size_t>(i)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& p) { positions_ = p; }

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out = positions_;
  if (!useWorldSpace && transform()) {
    // Only the copy is transformed; the stored points stay in the object's own space.
    Matrix4x4 m = transform()->localToWorldMatrix();
    for (auto& p : out) p = Vector3(m * Vector4(p, 1.0f));
  }
  // Closing needs three points, since with two the line would just run back over itself.
  if (loop && out.size() >= 3) out.push_back(out.front());
  return out;
}

Bounds LineRenderer::bounds() const {
  auto pts = WorldPositions();
  if (pts.empty()) return Bounds(transform() ? transform()->position() : Vector3(0.0f), Vector3(0.0f));
  Bounds b(pts[0], Vector3(0.0f));
  for (auto& p : pts) b.Encapsulate(p);
  // The points have no thickness, so the box is widened by the broader end.
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}

void LineRenderer::BuildStrip(std::vector<RenderVertex>& verts, std::vector<uint32_t>& indices,
                              const Camera* camera) const {
  auto pts = WorldPositions();
  if (pts.size() < 2) return;
  std::vector<float> dist(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i) dist[i] = dist[i - 1] + glm::length(pts[i] - pts[i - 1]);
  float total = dist.back();
  std::vector<detail::StripPoint> sp;
  sp.reserve(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    // Points at 0, 1 and 4 along the line get t = 0, 0.25 and 1. If all points coincide, t goes by
    // index to avoid dividing by zero; the early return ensures at least two points, so that
    // divisor is not zero either.
    float t = total > 0 ? dist[i] / total : static_cast<float>(i) / (pts.size() - 1);
    // Tiled u counts world units of length, so the texture repeats at a steady size however long
    // the line gets.
    float u = textureMode == LineTextureMode::Tile ? dist[i] : t;
    sp.push_back({pts[i], Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier,
                  Color::Lerp(startColor, endColor, t), u});
  }
  detail::BuildStrip(sp, verts, indices, alignment == LineAlignment::View ? camera : nullptr);
}

void LineRenderer::BuildDrawItems(DrawContext& ctx) const {
  std::vector<RenderVertex> v;
  std::vector<uint32_t> idx;
  BuildStrip(v, idx, ctx.camera);
  AddStripItem(ctx, v, idx);
}

// --- TrailRenderer ------------------------------------------------------------------------

TrailRenderer::TrailRenderer() { WantRenderStep(); }

// SetKeys takes a whole new set of keys, so the other end is read first and written back. Keys
// between the two ends are lost.
void TrailRenderer::set_startColor(const Color& c) {
  Color e = endColor();
  colorGradient.SetKeys({{c, 0.0f}, {e, 1.0f}}, {{c.a, 0.0f}, {e.a, 1.0f}});
}

void TrailRenderer::set_endColor(const Color& c) {
  Color s = startColor();
  colorGradient.SetKeys({{s, 0.0f}, {c, 1.0f}}, {{s.a, 0.0f}, {c.a, 1.0f}});
}

Vector3 TrailRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) return Vector3(0.0f);
  return points_[static_cast<size_t>(i)].position;
}

// Points must go in by rising time, because RenderStep removes expired ones from the front only.
// hadPoints_ stays set even after Clear.
void TrailRenderer::AddPosition(Vector3 p) {
  points_.push_back({p, Time::time()});
  hadPoints_ = true;
}

void TrailRenderer::Clear() { points_.clear(); }

// Expired points go first, whether or not the trail is emitting, so a stopped trail still fades
// out. The later checks for an empty trail rely on that order.
void TrailRenderer::RenderStep(float) {
  double now = Time::time();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  Transform* t = transform();
  if (!t) return;
  Vector3 head = t->position();
  if (enabled() && emitting) {
    if (points_.empty() || glm::length(head - points_.back().position) >= minVertexDistance) {
      // Without this test an object at rest would add a fresh point each time its last one
      // expired, and autodestruct would never find the trail empty.
      if (points_.empty() && hadPoints_ && glm::length(head - lastHead_) < minVertexDistance) {
        // Standing still after the trail faded: nothing new to draw.
      } else {
        lastMove_ = now;
        lastHead_ = head;
        AddPosition(head);
      }
    }
  }
  // hadPoints_ spares a trail that has not started yet, and destroyAsked_ keeps the request from
  // being repeated on later steps.
  if (autodestruct && hadPoints_ && points_.empty() && now - lastMove_ >= time && !destroyAsked_) {
    destroyAsked_ = true;
    Destroy(gameObject());
  }
}

// Goes from oldest to newest, so t falls towards 0 at the object, where the start width and colour
// apply.
std::vector<detail::StripPoint> TrailRenderer::StripPoints() const {
  std::vector<detail::StripPoint> sp;
  if (points_.empty()) return sp;
  double now = Time::time();
  std::vector<std::pair<Vector3, double>> pts;
  for (auto& p : points_) pts.push_back({p.position, p.time});
  // The newest end follows the object between points.
  if (emitting && enabled() && transform()) {
    Vector3 head = transform()->position();
    // This point is added to the copy only, with age 0. It is skipped when the object sits on the
    // last point, to avoid a segment of no length.
    if (glm::length(head - pts.back().first) > 1e-5f) pts.push_back({head, now});
  }
  float life = time > 0 ? time : 1e-6f;
  float dist = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i > 0) dist += glm::length(pts[i].first - pts[i - 1].first);
    float age = static_cast<float>((now - pts[i].second) / life);
    // With a life of 5 seconds, a point 2 seconds old has t = 0.4 and a stretched u of 0.6.
    float t = Mathf::Clamp01(age);
    float u = textureMode == LineTextureMode::Tile ? dist : 1.0f - t;
    sp.push_back({pts[i].first, Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier, colorGradient.Evaluate(t), u});
  }
  return sp;
}

// Counts the live end too, so one recorded point is enough once the object has moved away from it.
bool TrailRenderer::HasGeometry() const { return StripPoints().size() >= 2; }

Bounds TrailRenderer::bounds() const {
  auto sp = StripPoints();
  if (sp.empty()) return Bounds(transform() ? transform()->position() : Vector3(0.0f), Vector3(0.0f));
  Bounds b(sp[0].position, Vector3(0.0f));
  for (auto& p : sp) b.Encapsulate(p.position);
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}

void TrailRenderer::BuildStrip(std::vector<RenderVertex>& verts, std::vector<uint32_t>& indices,
                               const Camera* camera) const {
  detail::BuildStrip(StripPoints(), verts, indices, alignment == LineAlignment::View ? camera : nullptr);
}

void TrailRenderer::BuildDrawItems(DrawContext& ctx) const {
  std::vector<RenderVertex> v;
  std::vector<uint32_t> idx;
  BuildStrip(v, idx, ctx.camera);
  AddStripItem(ctx, v, idx);
}

}  // namespace engine
