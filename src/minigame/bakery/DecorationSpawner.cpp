/*
 * Turns taps and drags into decorations on a paint layer. Pointer handlers convert the screen
 * point to world space and call SpawnObject, which drops a temporary sprite object; when its fall
 * ends, the object is destroyed and StampSprite blends the same sprite, at the same angle and
 * size, into the layer's pixels. Stamping depends on the coroutine begun in Start, which finds the
 * paint manager and waits until it is initialized. Drags are also thinned by the time and place of
 * the last drag spawn.
 */
#include "minigame/bakery/DecorationSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween.h"

namespace game::Bakery {

using namespace engine;

void DecorationSpawner::Start() { StartCoroutine(WaitForPainting()); }

Routine DecorationSpawner::WaitForPainting() {
  _mainCamera = Camera::main();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _collider2d = GetComponent<Collider2D>();
  while (!GetComponent<paint::PaintManager>()) co_await WaitNextFrame{};
  _paintManager = GetComponent<paint::PaintManager>();
  while (_paintManager && !_paintManager->Initialized()) co_await WaitNextFrame{};
  if (!_paintManager) co_return;
  // The child never paints with the finger here: only landed decorations are stamped.
  _paintManager->PaintObject().ProcessingInput = false;
  // The brush gets the same scale as the flying sprites.
  _paintManager->Brush.Size = _objectScale;
}

void DecorationSpawner::SetDecorationSprite(std::vector<std::shared_ptr<Sprite>> sprites) {
  _decorationSprites = std::move(sprites);
}

// Puts the point on the z = 0 plane. With no camera at all, the screen coordinates pass through
// unchanged.
Vector3 DecorationSpawner::WorldOf(Vector2 screen) const {
  Camera* cam = _mainCamera ? _mainCamera.get() : Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  w.z = 0;
  return w;
}

void DecorationSpawner::OnPointerDown(PointerEventData& e) { OnPointerDownEvent.Invoke(WorldOf(e.position)); }
void DecorationSpawner::OnPointerUp(PointerEventData& e) { OnPointerUpEvent.Invoke(WorldOf(e.position)); }
void DecorationSpawner::OnPointerClick(PointerEventData& e) { SpawnObject(WorldOf(e.position)); }

void DecorationSpawner::OnDrag(PointerEventData& e) {
  const Vector3 p = WorldOf(e.position);
  const float now = static_cast<float>(Time::time());
  // A finger that rests or circles close by would pile stamps on one spot.
  if (now - _lastTime < SPAWN_INTERVAL && Vec2::Distance(Vector2(p), _lastPosition) < 1.0f) return;
  // Listeners hear this even when the finger is off the surface. The last time and place are
  // stored only after the surface test passes, so dragging outside never holds back the first
  // decoration on re-entry.
  OnDragEvent.Invoke(p);
  // Other colliders may lie over the surface (the cheese areas): it is enough that the surface
  // is one of those under the finger.
  bool onSurface = false;
  for (Collider2D* c : Physics2D::OverlapPointAll(Vector2(p), Physics2D::AllLayers))
    if (c == _collider2d.get()) onSurface = true;
  if (!onSurface) return;
  _lastTime = now;
  _lastPosition = Vector2(p);
  SpawnObject(p);
}

// Before and after events come in pairs: with no sprites the second fires at once, otherwise it
// waits for the half-second fall. It is lost only if the spawner or the tween goes away during the
// fall.
void DecorationSpawner::SpawnObject(Vector3 p) {
  BeforeSpawnEvent.Invoke();
  if (_decorationSprites.empty()) {
    log::Warning("DecorationSpawner: \"" + gameObject()->name() + "\" has no decorations to throw");
    AfterSpawnEvent.Invoke();
    return;
  }
  std::shared_ptr<Sprite> sprite = _decorationSprites[Random::Range(0, static_cast<int>(_decorationSprites.size()))];
  const float angle = static_cast<float>(Random::Range(0, 360));
  auto* flying = GameObject::Create(sprite ? sprite->name() : std::string("Decoration"));
  auto* sr = flying->AddComponent<SpriteRenderer>();
  sr->set_sprite(sprite);
  sr->set_sortingLayerName("Midground");
  sr->sortingOrder = 99;
  flying->transform()->set_localScale({_objectScale, _objectScale, _objectScale});
  flying->transform()->set_localEulerAngles({0, 0, angle});
  // Starts one unit above the target, and the tween below brings it down to p.y.
  flying->transform()->set_position({p.x, p.y + 1.0f, p.z});
  Ref<DecorationSpawner> self(this);
  Ref<GameObject> ref(flying);
  // The spawner may be destroyed during the fall, so both references are tested again here. The
  // flying object is removed first, which cleans it up even when the spawner is gone.
  tween::MoveY(flying->transform(), p.y, 0.5f).OnComplete([self, ref, sprite, angle, p] {
    if (ref) Destroy(ref.get());
    if (!self) return;
    // Before the layer exists the decoration only flies (a tap that early stamps nothing).
    if (self->_paintManager && sprite) {
      const Bounds b = sprite->bounds();
      // The sprite's longer side times the object scale gives the stamp the size the flying sprite
      // had.
      StampSprite(*self->_paintManager, *sprite, angle,
                  std::max(b.size().x, b.size().y) * self->_objectScale, p);
    }
    self->AfterSpawnEvent.Invoke();
  });
}

// Works directly on the layer's pixels: it finds the square of texels the turned sprite could
// cover, maps each texel back to a sprite pixel and blends that pixel over what is there. Each
// early return happens before the layer is touched.
bool StampSprite(paint::PaintManager& manager, const Sprite& sprite, float angleDegrees, float worldSize,
                 Vector3 at) {
  const auto& layer = manager.GetResultTexture();
  if (!manager.Initialized() || !layer) return false;
  const int sw = static_cast<int>(sprite.rect().width), sh = static_cast<int>(sprite.rect().height);
  if (sw <= 0 || sh <= 0) return false;
  const std::vector<Color32> src = sprite.GetPixels32();
  if (src.size() < static_cast<size_t>(sw) * sh) return false;
  Vector2 centre, edge;
  // Two world points one unit apart are converted to measure texels per unit. Only the x distance
  // is used, so the same scale applies to both axes.
  if (!manager.WorldToTexel(at, centre) || !manager.WorldToTexel(at + Vector3(1, 0, 0), edge)) return false;
  // Texels of the layer per world unit, and layer texels per sprite pixel.
  const float perUnit = std::abs(edge.x - centre.x);
  // With worldSize 2, 100 texels per unit and a longer side of 64 pixels, scale is 2 * 100 / 64 =
  // 3.125 texels per pixel.
  const float scale = worldSize * perUnit / static_cast<float>(std::max(sw, sh));
  // Written as a negated test so that NaN is refused as well as zero, which would otherwise be
  // divided by below.
  if (!(scale > 0)) return false;
  const float rad = angleDegrees * Mathf::Deg2Rad, c = std::cos(rad), s = std::sin(rad);
  // Half the diagonal reaches the corners at any angle: a 30 by 40 sprite at scale 2 gives 0.5 *
  // 50 * 2 = 50 texels.
  const float half = 0.5f * std::sqrt(float(sw * sw + sh * sh)) * scale;
  const int W = layer->width(), H = layer->height();
  const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - half)));
  const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - half)));
  const int x1 = std::min(W, static_cast<int>(std::ceil(centre.x + half)));
  const int y1 = std::min(H, static_cast<int>(std::ceil(centre.y + half)));
  // After clipping to the layer nothing is left when the stamp lies wholly outside it.
  if (x0 >= x1 || y0 >= y1) return false;
  // The rectangle is the part about to change, but the indexing below uses the full width W, so
  // bytes must span the whole layer.
  auto bytes = layer->EditRawTextureData({x0, y0, x1 - x0, y1 - y0});
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Back into the sprite: undo the turn, then the scale.
      const float dx = x + 0.5f - centre.x, dy = y + 0.5f - centre.y;
      // Walking the target texels and looking back into the sprite leaves no holes when it is
      // enlarged. The half-texel offset above samples at texel centres, and adding half the
      // sprite's size moves the origin from its centre to its corner.
      const float u = (c * dx + s * dy) / scale + sw * 0.5f;
      const float v = (-s * dx + c * dy) / scale + sh * 0.5f;
      const int sx = static_cast<int>(std::floor(u)), sy = static_cast<int>(std::floor(v));
      if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
      const Color32 p = src[static_cast<size_t>(sy) * sw + sx];
      if (p.a == 0) continue;
      uint8_t* t = &bytes[(static_cast<size_t>(y) * W + x) * 4];
      const int a = p.a, ia = 255 - a;
      // Source-over blending with straight alpha: for a = 128 on an opaque texel, ia is 127 and
      // outA is 128 + 127 = 255. A colour of 200 over 100 then becomes (25600 + 12700) / 255 =
      // 150.
      const int outA = a + t[3] * ia / 255;
      if (outA <= 0) continue;
      for (int k = 0; k < 3; ++k) {
        const int sc = k == 0 ? p.r : k == 1 ? p.g : p.b;
        t[k] = static_cast<uint8_t>(std::clamp((sc * a + t[k] * t[3] * ia / 255) / outA, 0, 255));
      }
      // Alpha is written last because the colour loop still needs the old value as its weight.
      t[3] = static_cast<uint8_t>(std::min(255, outA));
    }
  }
  layer->Apply(false);
  return true;
}

void ClearLayer(paint::PaintManager& manager) {
  const auto& layer = manager.GetResultTexture();
  if (!layer) return;
  // Clearing also leaves the manager's tool set to Brush, whichever tool was active before.
  manager.Tool.Type = paint::PaintToolType::Brush;
  auto bytes = layer->GetRawTextureData();
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  layer->Apply(false);
}

}  // namespace game::Bakery
