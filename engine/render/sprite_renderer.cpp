/*
 * Turns sprites on scene objects into world-space quads for drawing and for masking.
 * SpriteRenderer keeps its last corners and bounds in shape_, and a bounds query stamps them with
 * the current render stage so that BuildDrawItems can reuse them without visiting the transform.
 * SpriteMask keeps no such cache and works out its quad on each call. BuildDrawItems uses the
 * sprite without a null test, so HasGeometry must have returned true before it is called.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
std::array<Vector3, 4> Corners(const Sprite& s, const Matrix4x4& m, bool fx, bool fy) {
  auto v = s.vertices();
  std::array<Vector3, 4> out;
  for (size_t i = 0; i < 4; ++i) {
    Vector2 p = v[i];
    // Flipping happens before the matrix, hence about the pivot: (2, 1) becomes (-2, 1). The index
    // order stays as it was, so texture coordinates still pair up and the picture itself is
    // mirrored.
    if (fx) p.x = -p.x;
    if (fy) p.y = -p.y;
    out[i] = Vector3(m * Vector4(p, 0.0f, 1.0f));
  }
  return out;
}

Bounds SpriteBounds(const Sprite& s, const Matrix4x4& m, bool fx, bool fy) {
  Bounds local = s.bounds();
  // Mirroring leaves the size alone, so moving the centre is enough.
  if (fx) local.center.x = -local.center.x;
  if (fy) local.center.y = -local.center.y;
  return detail::TransformBounds(m, local);
}

const Transform* TransformOf(const Component& c) {
  const GameObject* go = c.gameObject();
  return go ? go->transform() : nullptr;
}

// Shared pointers can outlive the destruction of the object they hold, so being non-null is not
// enough for the sprite or its texture.
bool Drawable(const std::shared_ptr<Sprite>& s) {
  return s && IsAlive(s) && s->texture() && IsAlive(s->texture());
}
}  // namespace

// --- SpriteRenderer -----------------------------------------------------------------------

const SpriteRenderer::Shape& SpriteRenderer::CurrentShape(const Transform& t) const {
  // set_sprite zeroes the stored version to force a rebuild, so a new sprite at the old one's
  // address is not mistaken for it by the pointer comparison.
  uint64_t version = t.worldVersion();
  if (shape_.worldVersion != version || shape_.sprite != sprite_.get() || shape_.flipX != flipX ||
      shape_.flipY != flipY) {
    const Matrix4x4& m = t.worldMatrix();
    shape_.corners = Corners(*sprite_, m, flipX, flipY);
    shape_.bounds = SpriteBounds(*sprite_, m, flipX, flipY);
    shape_.worldVersion = version;
    shape_.sprite = sprite_.get();
    shape_.flipX = flipX;
    shape_.flipY = flipY;
  }
  // Stamped on a cache hit too: the stamp records that the shape was checked in this stage, not
  // that it changed.
  shape_.stage = detail::RenderStage();
  return shape_;
}

Bounds SpriteRenderer::bounds() const {
  const Transform* t = TransformOf(*this);
  if (!t) return {};
  if (!sprite_) return Bounds(t->position(), Vector3(0.0f));
  return CurrentShape(*t).bounds;
}

bool SpriteRenderer::HasGeometry() const { return Drawable(sprite_); }

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
  const Transform* t = TransformOf(*this);
  if (!sprite_ || !t) return {};
  return CurrentShape(*t).corners;
}

void SpriteRenderer::BuildDrawItems(DrawContext& ctx) const {
  // Checked when the stage read the bounds: the transform need not be visited again.
  bool checked = ctx.stage != 0 && shape_.stage == ctx.stage && shape_.worldVersion != 0 &&
                 shape_.sprite == sprite_.get() && shape_.flipX == flipX && shape_.flipY == flipY;
  // A null here means either that the shape is already checked or that there is no transform. In
  // the second case the corners stay zero and the quad has no area.
  const Transform* t = checked ? nullptr : TransformOf(*this);
  std::array<Vector3, 4> none{};
  const std::array<Vector3, 4>& c = checked ? shape_.corners : t ? CurrentShape(*t).corners : none;
  auto uv = sprite_->uv();
  RenderVertex q[4];
  for (size_t i = 0; i < 4; ++i) q[i] = {c[i], uv[i], color_};
  // The sprite's texture stands in for the material's, so that one is not looked up.
  DrawItem& d = AddItem(ctx.items, FirstMaterial(), sprite_->texture().get());
  d.firstIndex = ctx.frame.AddQuad(q);
  d.indexCount = 6;
}

// --- SpriteMask ---------------------------------------------------------------------------

Bounds SpriteMask::bounds() const {
  const Transform* t = TransformOf(*this);
  if (!t) return {};
  if (!sprite_) return Bounds(t->position(), Vector3(0.0f));
  return SpriteBounds(*sprite_, t->worldMatrix(), false, false);
}

bool SpriteMask::HasGeometry() const { return Drawable(sprite_); }

bool SpriteMask::BuildMask(RenderFrame& frame, MaskShape& out) const {
  const Transform* t = TransformOf(*this);
  // Returns before anything is written, so `out` is left untouched on failure.
  if (!Drawable(sprite_) || !t) return false;
  auto c = Corners(*sprite_, t->worldMatrix(), false, false);
  auto uv = sprite_->uv();
  RenderVertex q[4];
  for (size_t i = 0; i < 4; ++i) q[i] = {c[i], uv[i], Color::white()};
  out.firstIndex = frame.AddQuad(q);
  out.indexCount = 6;
  // A plain pointer that owns nothing: the sprite's texture has to outlive the use of the mask
  // shape.
  out.texture = sprite_->texture().get();
  out.alphaCutoff = alphaCutoff;
  return true;
}

bool SpriteMask::Affects(int layer, int order, const SortingGroup* group) const {
  // A mask inside a sorting group acts on that group only.
  const SortingGroup* own = detail::InnermostGroup(gameObject());
  // A mask outside any group goes on to the range test, whatever group the renderer is in.
  if (own && own != group) return false;
  if (!isCustomRangeActive) return true;
  int fl = SortingLayer::GetLayerValueFromName(frontSortingLayerName);
  int bl = SortingLayer::GetLayerValueFromName(backSortingLayerName);
  // The front is included and the back is not: on one layer, front 5 and back 2 let orders 3, 4
  // and 5 through. Equal ends, as in the defaults, match nothing.
  bool belowFront = layer < fl || (layer == fl && order <= frontSortingOrder);
  bool aboveBack = layer > bl || (layer == bl && order > backSortingOrder);
  return belowFront && aboveBack;
}

}  // namespace engine
