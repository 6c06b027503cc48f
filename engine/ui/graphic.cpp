/*
 * Builds the triangles that UI elements draw, in each element's local space, with a colour and
 * texture coordinates on every vertex. PopulateMesh is the way in: the base version covers the
 * rect with one quad, Image chooses a simple, nine-sliced or filled shape, and RawImage shows a
 * chosen part of a texture. They all append to the UIMesh they are handed, where a triangle
 * belongs to the run opened last, so a run has to be begun before its triangles are added. A
 * sprite, texture or material that is gone falls back to a default at the moment it is read.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_tween.h"

namespace engine {

// --- UIMesh -------------------------------------------------------------------------------

void UIMesh::Clear() {
  vertices.clear();
  indices.clear();
  parts.clear();
}

// A last run that has no triangles yet is given the new texture instead of being left behind
// empty, so calling this twice in a row leaves one run.
void UIMesh::BeginPart(const Texture* texture) {
  if (!parts.empty() && parts.back().indexCount == 0) {
    parts.back().texture = texture;
    return;
  }
  parts.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
}

uint32_t UIMesh::AddVertex(const UIVertex& v) {
  vertices.push_back(v);
  return static_cast<uint32_t>(vertices.size() - 1);
}

// Without a BeginPart the first triangle opens a run with a null texture, which stands for the
// graphic's main one. That run must be pushed before the indices go in, because its firstIndex is
// the index count at that moment.
void UIMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  if (parts.empty()) parts.push_back({nullptr, static_cast<uint32_t>(indices.size()), 0});
  indices.insert(indices.end(), {a, b, c});
  parts.back().indexCount += 3;
}

void UIMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
  uint32_t a = AddVertex({{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}, color});
  uint32_t b = AddVertex({{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, color});
  uint32_t c = AddVertex({{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}, color});
  uint32_t d = AddVertex({{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, color});
  // The two triangles share the diagonal from a to c and both run counter-clockwise with y up;
  // FilledMesh keeps to the same winding.
  AddTriangle(a, b, c);
  AddTriangle(c, d, a);
}

// --- Graphic ------------------------------------------------------------------------------

Graphic::Graphic() { detail::RegisterUITweenResolver(); }

// One material shared by all graphics that set none. The static pointer can outlive the object's
// life in the engine, hence the IsAlive test and the new Create.
std::shared_ptr<Material> Graphic::defaultGraphicMaterial() {
  static std::shared_ptr<Material> m;
  if (!m || !IsAlive(m)) m = Material::Create("UI/Default");
  return m;
}

std::shared_ptr<Material> Graphic::material() const {
  return material_ && IsAlive(material_) ? material_ : defaultGraphicMaterial();
}

// The walk starts at the graphic's own object and passes over objects without an enabled canvas,
// so the result changes when a canvas is switched on or off.
Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = detail::EnabledCanvasOn(t->gameObject())) return c;
  return nullptr;
}

const Texture* Graphic::mainTexture() const { return Texture2D::whiteTexture().get(); }

void Graphic::PopulateMesh(UIMesh& mesh) const {
  Rect r = rectTransform()->rect();
  mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, drawColor());
}

// --- Image --------------------------------------------------------------------------------

namespace {
// Sprite and texture can each be gone while a pointer to them is still held, so both are tested.
// Image checks this before it reads anything from its sprite.
bool Usable(const std::shared_ptr<Sprite>& s) { return s && IsAlive(s) && s->texture() && IsAlive(s->texture()); }
}  // namespace

// A sprite of 200 pixels per unit on a canvas with reference 100 and multiplier 1 gives 2, so 64
// sprite pixels take 32 canvas units. The result is kept above zero because the preferred sizes
// and SlicedMesh divide by it.
float Image::pixelsPerUnit() const {
  float spritePpu = Usable(sprite) ? sprite->pixelsPerUnit() : 100.0f;
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit : 100.0f;
  float ppu = spritePpu / (reference > 0 ? reference : 100.0f) * pixelsPerUnitMultiplier;
  return ppu > 0 ? ppu : 1.0f;
}

const Texture* Image::mainTexture() const {
  return Usable(sprite) ? sprite->texture().get() : Graphic::mainTexture();
}

float Image::preferredWidth() const { return Usable(sprite) ? sprite->rect().width / pixelsPerUnit() : 0.0f; }
float Image::preferredHeight() const { return Usable(sprite) ? sprite->rect().height / pixelsPerUnit() : 0.0f; }

Rect Image::DrawingRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt->rect();
  // Sliced images fill the whole rect. The test is on `type`, so a sliced image that falls back to
  // SimpleMesh ignores preserveAspect as well.
  if (!preserveAspect || !Usable(sprite) || type == Type::Sliced) return r;
  Vector2 s = sprite->rect().size();
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = s.x / s.y;
  float rectRatio = r.width / r.height;
  Vector2 pivot = rt->pivot();
  // The side that is too long is cut and the slack is shared out by the pivot. A 200x100 sprite in
  // a 300x100 rect has ratio 2 against 3, so the width becomes 200 and, with pivot.x at 0.5, x
  // moves right by 50.
  if (rectRatio > spriteRatio) {
    float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  } else {
    float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * pivot.y;
  }
  return r;
}

void Image::PopulateMesh(UIMesh& mesh) const {
  switch (type) {
    case Type::Simple: SimpleMesh(mesh); break;
    case Type::Sliced: SlicedMesh(mesh); break;
    case Type::Filled: FilledMesh(mesh); break;
  }
}

void Image::SimpleMesh(UIMesh& mesh) const {
  Rect r = DrawingRect();
  Vector2 uv0(0.0f), uv1(1.0f);
  if (Usable(sprite)) {
    // Entries 0 and 2 are opposite corners of the sprite's area in the texture and serve as its
    // minimum and maximum.
    auto uv = sprite->uv();
    uv0 = uv[0];
    uv1 = uv[2];
  }
  mesh.AddQuad(r.min(), r.max(), uv0, uv1, drawColor());
}

void Image::SlicedMesh(UIMesh& mesh) const {
  // With no border there is nothing to slice, and one stretched quad gives the same picture.
  if (!Usable(sprite) || spriteBorder == Vector4(0.0f)) {
    SimpleMesh(mesh);
    return;
  }
  Rect r = rectTransform()->rect();
  float ppu = pixelsPerUnit();
  // Borders in canvas units, shrunk together when the rect is smaller than both.
  Vector4 b = spriteBorder / ppu;
  // With a width of 30 and borders of 20 and 40, k is 0.5 and they become 10 and 20. The middle
  // column then has no width and is skipped in the loop below.
  if (r.width < b.x + b.z && b.x + b.z > 0) {
    float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (r.height < b.y + b.w && b.y + b.w > 0) {
    float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
  const Texture2D& tex = *sprite->texture();
  Rect sr = sprite->rect();
  float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  // The texture cuts use the border in sprite pixels, not the shrunk one, so a corner patch still
  // shows its whole piece of the sprite when it is drawn smaller.
  float us[4] = {sr.xMin() / tw, (sr.xMin() + spriteBorder.x) / tw, (sr.xMax() - spriteBorder.z) / tw, sr.xMax() / tw};
  float vs[4] = {sr.yMin() / th, (sr.yMin() + spriteBorder.y) / th, (sr.yMax() - spriteBorder.w) / th, sr.yMax() / th};
  Color c = drawColor();
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter && x == 1 && y == 1) continue;
      // Patches without area come from a zero border or from borders that were shrunk until they
      // met.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }
  }
}

void Image::FilledMesh(UIMesh& mesh) const {
  float f = fillAmount_;
  if (f <= 0.0f) return;
  if (f >= 1.0f) {
    SimpleMesh(mesh);
    return;
  }
  Rect r = DrawingRect();
  Vector2 uv0(0.0f), uv1(1.0f);
  if (Usable(sprite)) {
    auto uv = sprite->uv();
    uv0 = uv[0];
    uv1 = uv[2];
  }
  Color c = drawColor();
  Vector2 p0 = r.min(), p1 = r.max();
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Origin 1 keeps the maximum edge in place and other values keep the minimum edge. At 0.25
    // over 0 to 200, origin 0 draws 0 to 50 and origin 1 draws 150 to 200. The texture coordinates
    // are cut by the same share, so the picture is uncovered rather than squeezed.
    if (fillOrigin == 1) {
      p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
      uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
    } else {
      p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
      uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
    }
    mesh.AddQuad(p0, p1, uv0, uv1, c);
    return;
  }
  // Radial: a wedge from the centre in the unit square (-1..1), mapped onto the rect.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Start angles are in degrees, counter-clockwise from the right: bottom, right, top, left. The
  // clamp keeps a fillOrigin outside 0 to 3 within the table.
  float a0 = kStart[std::clamp(fillOrigin, 0, 3)];
  float sweep = f * 360.0f;
  float dir = fillClockwise ? -1.0f : 1.0f;
  float a1 = a0 + dir * sweep;
  // Dividing by the larger component pushes the direction out to the edge of the square: 45
  // degrees lands on (1, 1), 0 degrees on (1, 0).
  auto onEdge = [](float deg) {
    float rad = deg * Mathf::Deg2Rad;
    Vector2 d(std::cos(rad), std::sin(rad));
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
  };
  std::vector<Vector2> rim{onEdge(a0)};
  // Corners (at 45 + 90k degrees) strictly inside the swept range, in sweep order.
  float first = std::fmod((45.0f - a0) * dir + 720.0f, 90.0f);
  // The 720 added above keeps fmod's input positive. The start angles in the table all give 45
  // here; zero would mean that the start is itself a corner, which the rim already holds.
  if (first == 0.0f) first = 90.0f;
  // The end point is pushed separately after the loop, so a corner exactly at the end of the sweep
  // is left out here. Half a fill sweeps 180 degrees and meets corners at 45 and 135, giving four
  // rim points and three triangles.
  for (float s = first; s < sweep; s += 90.0f) rim.push_back(onEdge(a0 + dir * s));
  rim.push_back(onEdge(a1));
  // Position and texture coordinate come from the same 0 to 1 share of the rect, so the wedge
  // shows the part of the sprite that a full quad would show there.
  auto vertex = [&](Vector2 s) {
    Vector2 t = (s + Vector2(1.0f)) * 0.5f;
    return UIVertex{{p0.x + (p1.x - p0.x) * t.x, p0.y + (p1.y - p0.y) * t.y, 0.0f},
                    {uv0.x + (uv1.x - uv0.x) * t.x, uv0.y + (uv1.y - uv0.y) * t.y}, c};
  };
  uint32_t center = mesh.AddVertex(vertex({0.0f, 0.0f}));
  uint32_t prev = mesh.AddVertex(vertex(rim[0]));
  for (size_t i = 1; i < rim.size(); ++i) {
    uint32_t cur = mesh.AddVertex(vertex(rim[i]));
    // Counter-clockwise like the quads, whichever way the fill runs.
    if (fillClockwise)
      mesh.AddTriangle(center, cur, prev);
    else
      mesh.AddTriangle(center, prev, cur);
    prev = cur;
  }
}

// --- RawImage -----------------------------------------------------------------------------

const Texture* RawImage::mainTexture() const {
  return texture && IsAlive(texture) ? texture.get() : Graphic::mainTexture();
}

void RawImage::PopulateMesh(UIMesh& mesh) const {
  Rect r = rectTransform()->rect();
  mesh.AddQuad(r.min(), r.max(), uvRect.min(), uvRect.max(), drawColor());
}

}  // namespace engine
