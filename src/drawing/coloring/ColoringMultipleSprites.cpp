/*
 * Turns a line-art sprite into one paintable child object per closed region, then takes brush
 * strokes or growing bucket stamps on them and writes the result to a PNG. Loading runs as a
 * coroutine: split the picture, read a saved copy, build masks and paint managers, add the border,
 * then raise OnLoadingComplete. Masks, managers, paddings and region objects sit in parallel
 * vectors, so one region index must mean the same region in all of them. A press goes from the hit
 * area through RegionAt to the region's event trigger and on to PressRegion. Saving pastes the
 * painted masks back at their paddings and lays the lines on top.
 */
#include "drawing/coloring/ColoringMultipleSprites.h"

#include <algorithm>
#include <cmath>

#include "common/extensions/CustomExtensions.h"
#include "drawing/coloring/SplitTexture.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/effect_materials.h"

namespace game::MavoBase::GameTemplates::Coloring {

using namespace engine;
using engine::paint::PaintController;
using engine::paint::PaintToolType;

namespace {
// Brush size at which a bucket stamp starts to grow, in the same unit as Fill::target.
constexpr float kStartSize = 0.0141844f;
}

// Does nothing unless the manager's current tool is the brush. UseSharedSettings is static, so the
// latest call decides it for all managers, not just the one passed in.
void InitBrush(const BrushData& brushData, PaintManager* manager, bool isBucketColoring) {
  if (!manager || manager->Tool.Type != PaintToolType::Brush) return;
  // A pattern belongs to this manager's own tool settings, so shared settings go off for strokes
  // and bucket fills alike.
  if (brushData.UsePattern) {
    PaintController::UseSharedSettings = false;
    manager->PaintMode = paint::PaintMode::Additive;
    manager->Brush.Color = brushData.BrushColor;
    manager->Brush.Size = brushData.BrushSize;
    manager->Tool.Settings.UsePattern = true;
    manager->Tool.Settings.PatternTexture = brushData.PatternTexture;
    manager->Tool.Settings.PatternScale = brushData.PatternScale;
    return;
  }
  // A bucket fill rewrites its manager's brush size on each growth step. Keeping it off the shared
  // brush stops that from changing the size of later strokes.
  PaintController::UseSharedSettings = !isBucketColoring;
  if (isBucketColoring) {
    // No size is set here because DrawPoint sets it before each stamp.
    manager->Brush.Color = brushData.BrushColor;
  } else {
    PaintController::SharedBrush().Color = brushData.BrushColor;
    PaintController::SharedBrush().Size = brushData.BrushSize;
  }
  manager->PaintMode = paint::PaintMode::Default;
  manager->Tool.Settings.UsePattern = false;
}

// Bucket mode switches off the paint kit's own input, so a press reaches the picture through
// PressRegion alone. The switch is static and outlives this object, which is why OnDestroy turns
// it back on.
void ColoringMultipleSprites::set_IsBucketColoring(bool v) {
  _isBucketColoring = v;
  paint::InputController::Enabled = !v;
}

void ColoringMultipleSprites::Awake() { _mainCamera = Camera::main(); }

void ColoringMultipleSprites::Start() {
  if (InitializeOnStart) Initialize();
}

void ColoringMultipleSprites::Initialize() {
  if (loading_) return;
  StartCoroutine(InitializeRoutine());
}

// Measures the offset from the sprite's centre, scales it to texels and moves the origin to the
// texture's corner. An 800 texel picture 8 units wide has s = 100, so a point 1.5 units right of
// centre gives 150 + 400 = 550. The result is not clamped: callers must check the range.
Vector2Int ColoringMultipleSprites::WorldToTexture(Vector2 worldPosition, const SpriteRenderer* spriteRenderer) {
  if (!spriteRenderer || !spriteRenderer->sprite()) return {0, 0};
  const auto& tex = spriteRenderer->sprite()->texture();
  const int w = tex->width(), h = tex->height();
  const float boundsWidth = spriteRenderer->bounds().size().x;
  const float s = boundsWidth > 0 ? w / boundsWidth : 0.0f;
  const Vector3 p = spriteRenderer->transform()->position();
  // nearbyint rounds a half to the even neighbour.
  const int x = static_cast<int>(std::nearbyint((worldPosition.x - p.x) * s)) + w / 2;
  // The scale taken from the width serves the height too, so texels are taken to be square.
  const int y = static_cast<int>(std::nearbyint((worldPosition.y - p.y) * s)) + h / 2;
  return {x, y};
}

// Goes back from a texel to an offset from the picture's centre in local units, before any scale
// on the transform. Texel 550 of 800 at 100 pixels per unit gives (550 - 400) / 100 = 1.5.
Vector2 ColoringMultipleSprites::TextureToLocal(Vector2Int texel, const SpriteRenderer* spriteRenderer) {
  if (!spriteRenderer || !spriteRenderer->sprite()) return {0, 0};
  const auto& sprite = spriteRenderer->sprite();
  const float p = sprite->pixelsPerUnit();
  const int w = sprite->texture()->width(), h = sprite->texture()->height();
  return {(texel.x - w * 0.5f) / p, (texel.y - h * 0.5f) / p};
}

namespace {
constexpr const char* kSaveFolder = "SaveFiles";

// The picture's place inside the data folder, or empty when its name is refused. The sprite's
// name and the id come from scene data: the name check turns away "..", absolute paths and the
// like; the reads and writes go beneath the data folder, so a link planted on the way (even after
// this check) is refused, not followed.
std::string SaveRelative(const std::shared_ptr<Sprite>& sprite, const std::string& id) {
  if (!sprite || id.empty()) return {};
  const std::string name = sprite->name() + "/" + id + ".png";
  // SafePath serves as a check here; its result is not returned, because the file calls take the
  // root and the relative path separately. Sprite "coloring.fruit" with id "ColoringBook" gives
  // "SaveFiles/coloring.fruit/ColoringBook.png".
  const std::string checked = files::SafePath(Application::persistentDataPath() + "/" + kSaveFolder, name);
  if (checked.empty()) return {};
  return std::string(kSaveFolder) + "/" + name;
}
}  // namespace

// Empty when the name or id is refused, so callers must test it before use.
std::string ColoringMultipleSprites::SavePath() const {
  const std::string rel = SaveRelative(_sprite, UniqueId);
  return rel.empty() ? std::string() : Application::persistentDataPath() + "/" + rel;
}

// Fills groups with one list of texel indices (y * width + x) per region. The reference points
// into the waiting coroutine's frame, so this must be awaited and not started on its own.
Routine ColoringMultipleSprites::SplitTextureRoutine(std::vector<std::vector<int>>& groups) {
  // Kept in a member because it outlives this routine: the listener below releases it once loading
  // ends, or OnDestroy does if loading never gets that far.
  regionFilter_ = std::make_unique<FilterTexture>(*_sprite->texture(), Color32{255, 255, 255, 255}, 200);
  auto split = std::make_unique<SplitTexture>(*regionFilter_->GetTexture(), 254);
  if (!UseFixedPoints) {
    auto task = split->AutoSplitAsync();
    // Polls the task so that frames keep running during the split. If the task fails, groups stays
    // empty and loading goes on with the border and no regions.
    co_await WaitUntil{[&task] { return task.IsDone(); }};
    if (task.IsCompleted()) groups = task.Result();
    else log::Error("ColoringMultipleSprites: the picture could not be split");
  } else {
    for (const Vector2& point : Points) {
      const Vector2Int t = WorldToTexture(point, _spriteRenderer.get());
      if (t.x < 0 || t.y < 0 || t.x >= split->width() || t.y >= split->height()) {
        // A seed off the picture has no region; keep the numbering of the others.
        log::Warning("ColoringMultipleSprites: a point lies outside the picture");
        // An empty group still becomes a region object, so Part_2 keeps matching Points[2].
        groups.emplace_back();
      } else if (const int seed = split->GetIndex(t.x, t.y); !split->IsValid(seed) || split->IsVisited(seed)) {
        // A fill from a line would spread into the regions on both sides of it, and one from a
        // region split already would be that single texel.
        log::Warning("ColoringMultipleSprites: a point lies on a line or in a region another point took");
        groups.emplace_back();
      } else {
        groups.push_back(split->Split(t.x, t.y));
      }
      // One point per frame spreads the fills out instead of stalling a single frame.
      co_await WaitNextFrame{};
    }
  }
  OnLoadingComplete.AddListener(this, [this] {
    if (regionFilter_) regionFilter_->Dispose();
    regionFilter_.reset();
  });
}

// Returns the saved picture as w * h texels of four bytes, or an empty vector, which
// CreateMaskTexture takes as a blank start.
std::vector<uint8_t> ColoringMultipleSprites::LoadTexture(int w, int h) {
  const std::string rel = SaveRelative(_sprite, UniqueId);
  const std::string root = Application::persistentDataPath();
  if (rel.empty() || files::KindBeneath(root, rel) != files::EntryKind::File) {
    log::Info("Save file not found");
    return {};
  }
  const std::string path = root + "/" + rel;
  log::Info("Save file found at " + path);
  auto bytes = files::ReadBytesBeneath(root, rel);
  _loadedTexture = Texture2D::Create(w, h);
  if (!bytes || !_loadedTexture->LoadImage(*bytes)) {
    log::Warning("ColoringMultipleSprites: the saved picture " + path + " cannot be read; starting blank");
    return {};
  }
  _loadedTexture->Apply();
  // Region indices are computed for a w by h picture. With another size they would pick the wrong
  // texels or run past the end of the buffer.
  if (_loadedTexture->width() != w || _loadedTexture->height() != h) {
    log::Warning("ColoringMultipleSprites: the saved picture " + path + " has another size; starting blank");
    return {};
  }
  // The bytes are copied out, so the result does not depend on how long _loadedTexture lives.
  return {_loadedTexture->data(), _loadedTexture->data() + _loadedTexture->dataSize()};
}

// Cuts the region's bounding box out of the picture with a transparent margin, and appends the
// box's corner to _paddings. A region spanning x 100 to 199 gets width 199 - 100 + 10 = 109 and
// padding 95, so texel 100 lands in column 5 and texel 199 in column 104. Must run once per
// region, in region order.
std::shared_ptr<Texture2D> ColoringMultipleSprites::CreateMaskTexture(const std::vector<int>& group,
                                                                      const std::vector<uint8_t>& saved) {
  const int W = _sprite->texture()->width();
  int minX = W, minY = 1 << 30, maxX = -1, maxY = -1;
  for (int index : group) {
    const int x = index % W, y = index / W;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Without this the untouched start values would give a negative size. An empty group gets a 10
  // by 10 transparent mask instead, which RegionAt can never hit.
  if (group.empty()) minX = minY = maxX = maxY = 0;
  const int w = maxX - minX + 10, h = maxY - minY + 10;
  // Negative for a region near the left or bottom edge; SaveNow skips the texels that fall outside
  // the picture.
  _paddings.push_back({minX - 5, minY - 5});
  auto mask = Texture2D::Create(w, h);
  mask->filterMode = FilterMode::Point;
  auto px = mask->GetRawTextureData();
  std::fill(px.begin(), px.end(), 0);
  for (int index : group) {
    const int x = index % W, y = index / W;
    uint8_t* m = &px[(static_cast<size_t>(y - minY + 5) * w + (x - minX + 5)) * 4];
    // The saved picture is indexed by the whole picture's texel, the mask by the position inside
    // its box.
    const uint8_t* s = saved.empty() ? nullptr : &saved[static_cast<size_t>(index) * 4];
    // A saved texel that is not opaque (a file from another layout) leaves the texel white.
    if (s && s[3] == 255) std::copy(s, s + 4, m);
    else std::fill(m, m + 4, 255);
  }
  mask->Apply();
  return mask;
}

void ColoringMultipleSprites::AddComponents(GameObject* obj, const std::shared_ptr<Texture2D>& mask, int i) {
  auto* sr = obj->AddComponent<SpriteRenderer>();
  // The centred pivot matches InitializeRoutine, which places the object at the middle of its
  // mask.
  sr->set_sprite(Sprite::Create(mask, {0, 0, float(mask->width()), float(mask->height())}, {0.5f, 0.5f},
                                _sprite->pixelsPerUnit()));
  sr->set_sortingLayerName(_spriteRenderer->sortingLayerName());
  // Later regions are drawn over earlier ones, and RegionAt searches from the end to agree with
  // that.
  sr->sortingOrder = _spriteRenderer->sortingOrder + i + 1;

  auto* manager = obj->AddComponent<PaintManager>();
  manager->ObjectForPainting = obj;
  // The alpha-mask paint material: paint lands only where "_MaskTex" is opaque.
  manager->Material = effects::AlphaMaskPaint(mask, mask);
  manager->ShaderTextureName = "_MainTex";
  manager->Init();

  auto* trigger = obj->AddComponent<EventTrigger>();
  Ref<ColoringMultipleSprites> self(this);
  // The captured i is the region's index in the parallel vectors, so those must not be reordered
  // once the triggers exist.
  trigger->Add(EventTriggerType::PointerDown).AddListener(this, [this, i](PointerEventData* e) {
    PressRegion(i, e ? e->position : Vector2{0, 0});
  });
  trigger->Add(EventTriggerType::PointerUp).AddListener(this, [this, i](PointerEventData*) { ReleaseRegion(i); });
}

// The order matters: masks need both the groups and the saved texels, and the border needs the
// regions in place to sort above them. loaded_ turns true last, which holds back presses and saves
// while the vectors are still filling.
Routine ColoringMultipleSprites::InitializeRoutine() {
  loading_ = true;
  loaded_ = false;
  _spriteRenderer = GetComponent<SpriteRenderer>();
  if (!_spriteRenderer || !_spriteRenderer->sprite()) {
    log::Error("ColoringMultipleSprites: \"" + gameObject()->name() + "\" shows no picture");
    loading_ = false;
    co_return;
  }
  _sprite = _spriteRenderer->sprite();
  const auto& picture = _sprite->texture();
  const int W = picture->width(), H = picture->height();

  std::vector<std::vector<int>> groups;
  co_await SplitTextureRoutine(groups);
  const std::vector<uint8_t> saved = LoadTexture(W, H);

  for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
    auto mask = CreateMaskTexture(groups[i], saved);
    _maskTextureReferences.push_back(mask);
    auto* obj = GameObject::Create("Part_" + std::to_string(i));
    obj->transform()->SetParent(transform(), false);
    // CreateMaskTexture has just pushed this region's padding, so back() is the right one. Padding
    // 95 and width 109 give 95 + 54 = 149, which in an 800 texel picture at 100 pixels per unit is
    // local x -2.51.
    const Vector2Int centre{_paddings.back().x + mask->width() / 2, _paddings.back().y + mask->height() / 2};
    const Vector2 local = TextureToLocal(centre, _spriteRenderer.get());
    obj->transform()->set_localPosition({local.x, local.y, 0});
    regions_.push_back(obj);
    AddComponents(obj, mask, i);
    auto* manager = obj->GetComponent<PaintManager>();
    // The manager joins its vector after this wait, so until then there is one mask more than
    // there are managers.
    if (!manager->Initialized()) co_await WaitUntil{[manager] { return manager->Initialized(); }};
    // Input stays off until PressRegion turns it on for the region that was hit.
    manager->PaintObject().ProcessingInput = false;
    _paintManagerReferences.push_back(manager);
  }

  // A border assigned beforehand is kept. One made here belongs to _filterTexture, and OnDestroy
  // tells the two cases apart by that member.
  if (!BorderTexture) {
    _filterTexture = std::make_unique<FilterTexture>(*picture, Color32{0, 0, 0, 255}, 100);
    BorderTexture = _filterTexture->GetTexture();
  }
  auto* border = GameObject::Create("Border");
  border->transform()->SetParent(transform(), false);
  auto* br = border->AddComponent<SpriteRenderer>();
  br->set_sprite(Sprite::Create(BorderTexture, {0, 0, float(BorderTexture->width()), float(BorderTexture->height())},
                                {0.5f, 0.5f}, 100.0f));
  br->set_sortingLayerName(_spriteRenderer->sortingLayerName());
  // The count includes the border itself. With the picture at order 0, six regions and no other
  // children it is 7, above the regions' 1 to 6.
  br->sortingOrder = transform()->childCount();

  // Presses land on the picture and go to the region under them.
  if (!GetComponent<Collider2D>()) {
    auto* box = gameObject()->AddComponent<BoxCollider2D>();
    const Bounds b = _sprite->bounds();
    box->set_size({b.size().x, b.size().y});
  }
  if (!GetComponent<ColoringRegionHitArea>()) gameObject()->AddComponent<ColoringRegionHitArea>()->Painter = this;

  loading_ = false;
  // Both flags change before the event, so a listener that asks Loaded() gets true.
  loaded_ = true;
  OnLoadingComplete.Invoke();
}

int ColoringMultipleSprites::RegionAt(Vector3 world) const {
  for (int i = static_cast<int>(_paintManagerReferences.size()) - 1; i >= 0; --i) {
    PaintManager* m = _paintManagerReferences[i].get();
    const auto& mask = i < static_cast<int>(_maskTextureReferences.size()) ? _maskTextureReferences[i] : nullptr;
    if (!m || !mask) continue;
    Vector2 texel;
    if (!m->WorldToTexel(world, texel)) continue;
    // A plain cast would turn -0.3 into 0 and count a point just outside as inside; floor gives
    // -1, which the next check rejects.
    const int x = static_cast<int>(std::floor(texel.x)), y = static_cast<int>(std::floor(texel.y));
    if (x < 0 || y < 0 || x >= mask->width() || y >= mask->height()) continue;
    // Bounding boxes of neighbouring regions can overlap. The margin and the gaps in a mask are
    // transparent, so the search falls through to the region that really owns the texel.
    if (mask->data()[(static_cast<size_t>(y) * mask->width() + x) * 4 + 3] == 255) return i;
  }
  return -1;
}

void ColoringMultipleSprites::PressRegion(int i, Vector2 screen) {
  if (i < 0 || i >= static_cast<int>(_paintManagerReferences.size())) return;
  PaintManager* manager = _paintManagerReferences[i].get();
  if (!manager) return;
  // Raised before InitBrush reads CurrentBrushData, so a listener can still change the brush for
  // this very press.
  OnPointerDown.Invoke(manager);
  changed_ = true;
  if (!_isBucketColoring) {
    manager->PaintObject().ProcessingInput = true;
    InitBrush(CurrentBrushData, manager, false);
    manager->PaintAtPointer();
    return;
  }
  Ref<GameObject> region = regions_[i];
  // A region whose fill is still growing ignores further taps.
  if (std::find(_bucketFillQueue.begin(), _bucketFillQueue.end(), region) != _bucketFillQueue.end()) return;
  // Queued before the coroutine starts, so Filling() is already true and a second tap is turned
  // away at once.
  _bucketFillQueue.push_back(region);
  StartCoroutine(BucketFill(screen, manager->GetComponent<SpriteRenderer>(), manager, region));
}

void ColoringMultipleSprites::ReleaseRegion(int i) {
  if (i < 0 || i >= static_cast<int>(_paintManagerReferences.size())) return;
  PaintManager* manager = _paintManagerReferences[i].get();
  if (!manager) return;
  OnPointerUp.Invoke(manager);
  // A bucket fill outlasts the press, so Land finishes its painting instead.
  if (_isBucketColoring) return;
  manager->PaintObject().ProcessingInput = false;
  manager->PaintObject().FinishPainting();
}

// Stamps once in the brush colour and, with a gradient and no pattern, a second time with the
// gradient's texture and colour on top. Pass enableRecording as false while a fill is growing, or
// recording would come back on after the first gradient stamp.
void ColoringMultipleSprites::DrawPoint(PaintManager* manager, Vector2Int t, float size, bool enableRecording) {
  manager->Brush.Size = size;
  manager->PaintObject().DrawPoint(t);
  if (CurrentBrushData.UseGradient && !CurrentBrushData.UsePattern) {
    auto& states = manager->StatesController();
    states.DisableRecording();
    // The gradient stamp grows with the main one until it reaches GradientSize: with a limit of 3,
    // size 2 draws it at 2 and size 5 at 3.
    manager->Brush.Size = std::min(size, CurrentBrushData.GradientSize);
    auto remembered = manager->Brush.SourceTexture();
    manager->Brush.SetTexture(CurrentBrushData.GradientBrushTexture);
    manager->Brush.Color = CurrentBrushData.GradientColor;
    manager->PaintObject().DrawPoint(t);
    // The next call sets nothing but the size, so texture and colour must be put back or it would
    // stamp with the gradient's.
    manager->Brush.SetTexture(remembered);
    manager->Brush.Color = CurrentBrushData.BrushColor;
    manager->Brush.Size = size;
    if (enableRecording) states.EnableRecording();
  }
}

// Grows a stamp from the tapped texel frame by frame, then lets Land draw the final one. The Ref
// handles are tested again after a wait because the scene may go away in between.
Routine ColoringMultipleSprites::BucketFill(Vector2 screen, Ref<SpriteRenderer> renderer, Ref<PaintManager> manager,
                                            Ref<GameObject> region) {
  if (!manager || !renderer || !renderer->sprite()) {
    _bucketFillQueue.erase(std::remove(_bucketFillQueue.begin(), _bucketFillQueue.end(), region), _bucketFillQueue.end());
    co_return;
  }
  InitBrush(CurrentBrushData, manager.get(), true);
  Camera* cam = _mainCamera ? _mainCamera.get() : Camera::main();
  const Vector3 world = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{0, 0, 0};
  auto fill = std::make_shared<Fill>();
  fill->manager = manager;
  fill->region = region;
  // Measured against the region's own mask sprite, so the texel is in mask coordinates and not in
  // those of the whole picture.
  fill->texel = WorldToTexture({world.x, world.y}, renderer.get());
  const Vector2Int t = fill->texel;
  const int w = renderer->sprite()->texture()->width(), h = renderer->sprite()->texture()->height();
  const float p = renderer->sprite()->pixelsPerUnit();
  // The stamp grows until it reaches the mask's farthest corner from the tap, so the whole
  // region is covered (a circle that only reaches the farthest edge leaves corners white).
  const float dx = static_cast<float>(std::max(t.x, w - t.x)), dy = static_cast<float>(std::max(t.y, h - t.y));
  // Twice the distance, because the size is a diameter. In a 400 by 300 mask tapped at (100, 50),
  // dx is 300 and dy is 250, so the distance is about 390.5 texels and the target about 7.81 units
  // at 100 pixels per unit.
  fill->target = 2.0f * std::sqrt(dx * dx + dy * dy) / p;
  // A fixed speed makes large regions take longer: a target of 7.81 at speed 9 lasts about 0.87
  // seconds.
  if (UseSpeed && FillSpeed > 0) FillDuration = fill->target / FillSpeed;
  fills_.push_back(fill);
  // Growth steps stay out of the recorded states; Land turns recording on again for the final
  // stamp.
  manager->StatesController().DisableRecording();
  float size = kStartSize;
  // Without a duration the fill lands at once instead of dividing by zero.
  while (FillDuration > 0 && size < fill->target && !fill->landed) {
    // Linear growth: a frame adds its share of the duration, so at 0.5 seconds a frame of 1/60
    // second adds a thirtieth of the target.
    size += fill->target * Time::deltaTime() / FillDuration;
    DrawPoint(manager.get(), t, size, false);
    co_await WaitNextFrame{};
    if (!manager) break;
  }
  // Reached even when the manager is gone, since the region must still leave the queue or
  // Filling() would stay true. If LandFills got there first, this does nothing.
  Land(*fill);
}

// Completes a fill exactly once, whoever calls first. The caller must hold its own shared_ptr,
// because the erase below drops the list's and fill is used afterwards.
void ColoringMultipleSprites::Land(Fill& fill) {
  if (fill.landed) return;
  fill.landed = true;
  Ref<GameObject> region = fill.region;
  _bucketFillQueue.erase(std::remove(_bucketFillQueue.begin(), _bucketFillQueue.end(), region), _bucketFillQueue.end());
  fills_.erase(std::remove_if(fills_.begin(), fills_.end(), [&](const std::shared_ptr<Fill>& f) { return f.get() == &fill; }),
               fills_.end());
  PaintManager* manager = fill.manager.get();
  if (!manager) return;
  // Recording has to be on before the full-size stamp, and FinishPainting has to follow it.
  manager->StatesController().EnableRecording();
  DrawPoint(manager, fill.texel, fill.target, true);
  manager->PaintObject().FinishPainting();
  // Raised last, when the region has left the queue, so a listener that checks Filling() no longer
  // counts this fill.
  OnFillLanded.Invoke(manager);
}

void ColoringMultipleSprites::LandFills() {
  // Landing removes the fill from the list: work on a copy.
  auto growing = fills_;
  for (auto& f : growing) Land(*f);
}

// The flag goes up here and not in the coroutine, so Saving() is true as soon as this returns.
void ColoringMultipleSprites::SaveTexture() {
  saving_ = true;
  StartCoroutine(SaveTextureToFile());
}

Routine ColoringMultipleSprites::SaveTextureToFile() {
  // One frame, so that no fill can start between two regions of the same picture.
  SaveNow();
  saving_ = false;
  co_return;
}

// Pastes the regions into a blank picture, adds the lines, encodes it and writes the file, all
// within the call. Growing fills are saved as they stand, so callers that want them complete run
// LandFills or wait first.
bool ColoringMultipleSprites::SaveNow() {
  if (UniqueId.empty()) {
    Library::Extensions::ObjectExtensions::LogInEditor(this, "Unique id cannot be null");
    return false;
  }
  if (!_sprite || !loaded_) return false;
  // A region gone (the scene is going) would be written white over the child's work.
  if (_maskTextureReferences.size() != _paintManagerReferences.size()) return false;
  for (size_t i = 0; i < _paintManagerReferences.size(); ++i)
    if (!_paintManagerReferences[i] || !_maskTextureReferences[i]) return false;
  const std::string rel = SaveRelative(_sprite, UniqueId);
  if (rel.empty()) return false;
  const std::string root = Application::persistentDataPath();
  const std::string path = root + "/" + rel;
  const int W = _sprite->texture()->width(), H = _sprite->texture()->height();
  auto out = Texture2D::Create(W, H);
  auto px = out->GetRawTextureData();
  std::fill(px.begin(), px.end(), 0);
  for (size_t i = 0; i < _paintManagerReferences.size(); ++i) {
    PaintManager* m = _paintManagerReferences[i].get();
    const auto& mask = _maskTextureReferences[i];
    if (m && m->GetResultTexture() && mask) {
      const auto& r = m->GetResultTexture();
      const int w = std::min(r->width(), mask->width()), h = std::min(r->height(), mask->height());
      const Vector2Int pad = _paddings[i];
      for (int row = 0; row < h; ++row) {
        // Undoes the mask's offset: with padding -5, row 5 is picture row 0 and row 4 falls
        // outside.
        const int y = pad.y + row;
        if (y < 0 || y >= H) continue;
        for (int col = 0; col < w; ++col) {
          const int x = pad.x + col;
          if (x < 0 || x >= W) continue;
          const uint8_t* rp = r->data() + (static_cast<size_t>(row) * r->width() + col) * 4;
          const uint8_t* mp = mask->data() + (static_cast<size_t>(row) * mask->width() + col) * 4;
          // The mask clips paint to the region. Texels that are not fully opaque stay transparent
          // in the file and come back white on loading.
          if (mp[3] == 255 && rp[3] == 255) std::copy(rp, rp + 4, &px[(static_cast<size_t>(y) * W + x) * 4]);
        }
      }
    }
  }
  px = out->GetRawTextureData();
  // The copy below walks both buffers with one index and four bytes per texel, so size and format
  // must match exactly. Otherwise the picture is saved without its lines.
  if (BorderTexture && BorderTexture->width() == W && BorderTexture->height() == H &&
      BorderTexture->format() == TextureFormat::RGBA32) {
    const uint8_t* b = BorderTexture->data();
    for (size_t i = 0; i < static_cast<size_t>(W) * H; ++i)
      if (b[i * 4 + 3] >= 200) std::copy(b + i * 4, b + i * 4 + 4, &px[i * 4]);
  }
  const auto png = out->EncodeToPNG();
  Destroy(out.get());
  std::string error;
  if (png.empty() ||
      !files::WriteAtomicBeneath(root, rel, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                 &error)) {
    log::Error("ColoringMultipleSprites: the picture could not be saved at " + path + (error.empty() ? "" : ": " + error));
    return false;
  }
  log::Info("File saved at: " + path);
  // Cleared only after a successful write, so after a failure the next leave tries again.
  changed_ = false;
  return true;
}

// Lands the fills first so that none is stored half grown, and calls SaveNow directly because a
// coroutine may get no further frame. After a success changed_ is false, so quitting followed by
// disabling writes once.
void ColoringMultipleSprites::SaveBeforeLeaving() {
  if (!SaveOnLeave || !changed_ || !loaded_) return;
  LandFills();
  SaveNow();
}

void ColoringMultipleSprites::OnDisable() { SaveBeforeLeaving(); }
void ColoringMultipleSprites::OnApplicationPause(bool paused) {
  if (paused) SaveBeforeLeaving();
}
void ColoringMultipleSprites::OnApplicationQuit() { SaveBeforeLeaving(); }

void ColoringMultipleSprites::OnDestroy() {
  // From here SaveNow and the hit area refuse work, as the masks are about to go.
  loaded_ = false;
  for (auto& m : _maskTextureReferences)
    if (m) Destroy(m.get());
  _maskTextureReferences.clear();
  // A border supplied from outside is left alone; only one generated by _filterTexture is dropped.
  if (_filterTexture) {
    _filterTexture->Dispose();
    BorderTexture.reset();
  }
  if (regionFilter_) regionFilter_->Dispose();
  if (_loadedTexture) Destroy(_loadedTexture.get());
  if (_isBucketColoring) paint::InputController::Enabled = true;
}

// Resolves the press to a region and forwards it to that region's trigger. Presses before loading
// ends or outside all regions are dropped.
void ColoringRegionHitArea::OnPointerDown(PointerEventData& e) {
  pressed_ = nullptr;
  ColoringMultipleSprites* painter = Painter.get();
  Camera* cam = Camera::main();
  if (!painter || !cam || !painter->Loaded()) return;
  const int i = painter->RegionAt(cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}));
  if (i < 0) return;
  auto* trigger = painter->paintManagers()[i]->GetComponent<EventTrigger>();
  // A region whose trigger is switched off takes no presses.
  if (!trigger || !trigger->isActiveAndEnabled()) return;
  // Remembered so that the release reaches the region where the press began, even if the pointer
  // has moved to another one.
  pressed_ = trigger;
  trigger->OnPointerDown(e);
}

void ColoringRegionHitArea::OnPointerUp(PointerEventData& e) {
  EventTrigger* trigger = pressed_.get();
  // Cleared before forwarding, so one press gets at most one release.
  pressed_ = nullptr;
  if (trigger && trigger->isActiveAndEnabled()) trigger->OnPointerUp(e);
}

}  // namespace game::MavoBase::GameTemplates::Coloring
