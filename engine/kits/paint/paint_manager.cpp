/*
 * Paints a sprite object by stamping on a CPU copy of its texture, shown through a new sprite.
 * Init builds the copy and must succeed before pointer strokes land. The pointer becomes a world
 * point, then a texel, and StampAt opens a history change, stamps the bytes, widens the change and
 * uploads the touched rectangle. Releasing the button only ends the stroke: the change stays open
 * and gathers later stamps until FinishPainting commits it, or an undo, redo or Init drops it.
 */
#include "engine/kits/paint/paint_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine::paint {

bool PaintController::UseSharedSettings = false;
Brush& PaintController::SharedBrush() {
  // Built at the first call, so the order of static start-up does not matter.
  static Brush b;
  return b;
}

bool InputController::Enabled = true;

void StatesController::Undo() {
  auto& t = manager_.result_;
  if (!t) return;
  // The empty edit only hands out the bytes; Upload then marks the rectangle that came back, or
  // does nothing when it is empty.
  manager_.Upload(history_.Undo(t->EditRawTextureData({}), t->width()));
}

void StatesController::Redo() {
  auto& t = manager_.result_;
  if (!t) return;
  manager_.Upload(history_.Redo(t->EditRawTextureData({}), t->width()));
}

void PaintObject::DrawPoint(Vector2Int texel, float) {
  // Half a texel moves the point from the texel's corner to its middle: texel (3, 7) is stamped at
  // (3.5, 7.5).
  const Vector2 c{texel.x + 0.5f, texel.y + 0.5f};
  manager_.StampAt(c, c, false);
}

void PaintObject::FinishPainting() {
  manager_.stroking_ = false;
  auto& t = manager_.result_;
  if (!t) return;
  manager_.states_.history().Commit(t->EditRawTextureData({}), t->width());
}

PaintManager::PaintManager() = default;
PaintManager::~PaintManager() = default;

void PaintManager::Start() {
  if (!initialized_) Init();
}

void PaintManager::Init() {
  GameObject* target = ObjectForPainting ? ObjectForPainting.get() : gameObject();
  auto* sr = target ? target->GetComponent<SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite()) {
    log::Warning("PaintManager: \"" + (target ? target->name() : std::string("?")) + "\" shows no sprite to paint");
    return;
  }
  renderer_ = Ref<SpriteRenderer>(sr);
  // The sprite shown before painting began, not the painted copy shown since.
  std::shared_ptr<Sprite> original = shownSprite_ && sr->sprite() == shownSprite_ ? sourceSprite_ : sr->sprite();
  sourceSprite_ = original;
  std::shared_ptr<Texture> source = Material ? Material->GetTexture(ShaderTextureName) : nullptr;
  auto* source2d = dynamic_cast<Texture2D*>(source.get());
  // The sprite's own texture serves when there is no material, or when its named texture is absent
  // or not a Texture2D.
  if (!source2d) source2d = original->texture().get();
  result_ = Texture2D::Create(source2d->width(), source2d->height());
  if (source2d->format() == TextureFormat::RGBA32) {
    auto dst = result_->GetRawTextureData();
    std::copy(source2d->data(), source2d->data() + std::min(dst.size(), source2d->dataSize()), dst.begin());
  } else {
    result_->SetPixels32(source2d->GetPixels32());
  }
  result_->filterMode = source2d->filterMode;
  result_->wrapMode = TextureWrapMode::Clamp;
  result_->Apply();
  mask_.reset();
  if (Material) {
    // The mask is matched to the copy texel by texel, so one of another size or format is ignored
    // and paint then lands everywhere.
    auto m = std::dynamic_pointer_cast<Texture2D>(Material->GetTexture("_MaskTex"));
    if (m && m->width() == result_->width() && m->height() == result_->height() && m->format() == TextureFormat::RGBA32)
      mask_ = m;
  }
  pixelsPerUnit_ = original->pixelsPerUnit();
  // The sprite's rect only fits its own texture; a different one from the material is shown whole.
  const Rect rect = original->texture().get() == source2d ? original->rect()
                                                           : Rect(0, 0, float(result_->width()), float(result_->height()));
  shownSprite_ = Sprite::Create(result_, rect, original->normalizedPivot(), pixelsPerUnit_);
  sr->set_sprite(shownSprite_);
  // Recorded blocks belong to the earlier copy; pasting them into this one would bring old paint
  // back.
  states_.history().Clear();
  stroking_ = false;
  initialized_ = true;
}

bool PaintManager::WorldToTexel(Vector3 world, Vector2& texel) const {
  auto* sr = renderer_.get();
  if (!sr || !shownSprite_) return false;
  const Vector3 local = sr->transform()->InverseTransformPoint(world);
  const Rect r = shownSprite_->rect();
  const Vector2 pivot = shownSprite_->pivot();
  // With the rect at (0, 0), a pivot of (100, 50) texels and 100 pixels per unit, local (0.5,
  // -0.25) gives texel (150, 25).
  texel = {r.x + pivot.x + local.x * pixelsPerUnit_, r.y + pivot.y + local.y * pixelsPerUnit_};
  return true;
}

StampStyle PaintManager::CurrentStyle() const {
  StampStyle s;
  // A pattern tool keeps the manager's own colour and size even while sharing is on.
  const bool shared = PaintController::UseSharedSettings && !Tool.Settings.UsePattern;
  const paint::Brush& b = shared ? PaintController::SharedBrush() : Brush;
  s.color = Color32(b.Color);
  s.diameter = std::max(b.Size, 0.0f) * pixelsPerUnit_;
  s.shape = Brush.SourceTexture().get();
  if (Tool.Settings.UsePattern && Tool.Settings.PatternTexture) {
    s.pattern = Tool.Settings.PatternTexture.get();
    s.patternScale = Tool.Settings.PatternScale;
  }
  s.mode = Erases ? paint::PaintMode::Erase : PaintMode;
  return s;
}

void PaintManager::StampAt(Vector2 from, Vector2 to, bool line) {
  if (!result_) return;
  auto& h = states_.history();
  auto bytes = result_->EditRawTextureData({});
  // Has to come before the stamp, since the bytes are changed in place and the before block is cut
  // from this copy.
  h.BeginChange(bytes);
  Canvas canvas{bytes, result_->width(), result_->height(), {}};
  if (mask_) canvas.mask = {mask_->data(), mask_->dataSize()};
  const StampStyle style = CurrentStyle();
  // A joined line leaves out its start, where the previous stamp already sits, so the joint is not
  // covered twice.
  const RectInt r = line ? StampLine(canvas, style, from, to, 0.25f, false) : Stamp(canvas, style, to);
  h.Touch(r);
  Upload(r);
}

void PaintManager::Upload(const RectInt& r) {
  if (!result_ || r.empty()) return;
  result_->EditRawTextureData(r);
  result_->Apply(false);
}

void PaintManager::Update() { PaintAtPointer(); }

void PaintManager::PaintAtPointer() {
  if (!initialized_ || !paintObject_.ProcessingInput || !InputController::Enabled || !Input::GetMouseButton(0)) {
    stroking_ = false;
    return;
  }
  // Tested after the button, so a release still ends the stroke in a frame that has already
  // painted.
  if (paintedFrame_ == Time::frameCount()) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  paintedFrame_ = Time::frameCount();
  Vector3 screen = Input::mousePosition();
  Vector2 texel;
  if (!WorldToTexel(cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}), texel)) return;
  // The first frame of a stroke lays one stamp; later frames join the last point to this one.
  StampAt(stroking_ ? last_ : texel, texel, stroking_);
  last_ = texel;
  stroking_ = true;
}

void PaintManager::OnDestroy() {
  if (result_) Destroy(result_.get());
}

}  // namespace engine::paint
