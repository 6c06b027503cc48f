#include "engine/render/sprite_renderer.h"

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
std::array<Vector3, 4> Corners(const Sprite& s, const Transform* t, bool fx, bool fy) {
  auto v = s.vertices();
  Matrix4x4 m = t->localToWorldMatrix();
  std::array<Vector3, 4> out;
  for (size_t i = 0; i < 4; ++i) {
    Vector2 p = v[i];
    if (fx) p.x = -p.x;
    if (fy) p.y = -p.y;
    out[i] = Vector3(m * Vector4(p, 0.0f, 1.0f));
  }
  return out;
}

Bounds SpriteBounds(const std::shared_ptr<Sprite>& s, const Transform* t, bool fx, bool fy) {
  if (!t) return {};
  if (!s) return Bounds(t->position(), Vector3(0.0f));
  Bounds local = s->bounds();
  if (fx) local.center.x = -local.center.x;
  if (fy) local.center.y = -local.center.y;
  return detail::TransformBounds(t->localToWorldMatrix(), local);
}

bool Drawable(const std::shared_ptr<Sprite>& s) {
  return s && IsAlive(s) && s->texture() && IsAlive(s->texture());
}
}  // namespace

// --- SpriteRenderer -----------------------------------------------------------------------

Bounds SpriteRenderer::bounds() const { return SpriteBounds(sprite_, transform(), flipX, flipY); }

bool SpriteRenderer::HasGeometry() const { return Drawable(sprite_); }

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
  if (!sprite_ || !transform()) return {};
  return Corners(*sprite_, transform(), flipX, flipY);
}

void SpriteRenderer::BuildDrawItems(DrawContext& ctx) const {
  auto c = WorldCorners();
  auto uv = sprite_->uv();
  RenderVertex q[4];
  for (size_t i = 0; i < 4; ++i) q[i] = {c[i], uv[i], color_};
  DrawItem d = MakeItem(sharedMaterial().get());
  d.texture = sprite_->texture().get();
  d.firstIndex = ctx.frame.AddQuad(q);
  d.indexCount = 6;
  ctx.items.push_back(d);
}

// --- SpriteMask ---------------------------------------------------------------------------

Bounds SpriteMask::bounds() const { return SpriteBounds(sprite_, transform(), false, false); }

bool SpriteMask::HasGeometry() const { return Drawable(sprite_); }

bool SpriteMask::BuildMask(RenderFrame& frame, MaskShape& out) const {
  if (!Drawable(sprite_) || !transform()) return false;
  auto c = Corners(*sprite_, transform(), false, false);
  auto uv = sprite_->uv();
  RenderVertex q[4];
  for (size_t i = 0; i < 4; ++i) q[i] = {c[i], uv[i], Color::white()};
  out.firstIndex = frame.AddQuad(q);
  out.indexCount = 6;
  out.texture = sprite_->texture().get();
  out.alphaCutoff = alphaCutoff;
  return true;
}

bool SpriteMask::Affects(int layer, int order, const SortingGroup* group) const {
  // A mask inside a sorting group acts on that group only.
  const SortingGroup* own = detail::InnermostGroup(gameObject());
  if (own && own != group) return false;
  if (!isCustomRangeActive) return true;
  int fl = SortingLayer::GetLayerValueFromName(frontSortingLayerName);
  int bl = SortingLayer::GetLayerValueFromName(backSortingLayerName);
  bool belowFront = layer < fl || (layer == fl && order <= frontSortingOrder);
  bool aboveBack = layer > bl || (layer == bl && order > backSortingOrder);
  return belowFront && aboveBack;
}

}  // namespace engine
