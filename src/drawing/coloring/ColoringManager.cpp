/*
 * Start splits the picture into regions once, and later presses are matched to them by pixel
 * index, x + y * _width. In brush mode a press selects the mask and starts a stroke on the child
 * board, and the release writes the masked pixels into _currentTexture. In bucket mode the press
 * starts a coroutine that grows a stamp on a temporary board and ends in the same
 * SaveColorToTexture. The shown sprite is built on _currentTexture, so saved pixels become part of
 * the picture. Awake must run first, as it sets the size and the mask texture that Start uses.
 */
#include "drawing/coloring/ColoringManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "drawing/coloring/ColoringMultipleSprites.h"
#include "engine/render/effect_materials.h"

namespace game::MavoBase::GameTemplates::Coloring {

using namespace engine;
using engine::paint::PaintManager;

namespace {
// Growing fills count up from this size, and the first stamp is already one frame's step larger.
constexpr float kStartSize = 0.0141844f;

// Gives a texture with pixels of its own. RGBA32 data is copied as raw bytes, bounded by the
// smaller buffer, while other formats go through GetPixels32.
std::shared_ptr<Texture2D> CopyOf(const Texture2D& t) {
  auto c = Texture2D::Create(t.width(), t.height());
  if (t.format() == TextureFormat::RGBA32) {
    auto px = c->GetRawTextureData();
    std::copy(t.data(), t.data() + std::min(px.size(), t.dataSize()), px.begin());
  } else {
    c->SetPixels32(t.GetPixels32());
  }
  c->Apply();
  return c;
}
}  // namespace

// The input switch is static and so shared beyond this object; bucket mode turns it off because
// fills draw their stamps from code.
void ColoringManager::set_IsBucketColoring(bool v) {
  _isBucketColoring = v;
  paint::InputController::Enabled = !v;
}

void ColoringManager::Awake() {
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _mainCamera = Camera::main();
  if (_spriteRenderer && _spriteRenderer->sprite()) {
    const auto& t = _spriteRenderer->sprite()->texture();
    _width = t->width();
    _height = t->height();
  }
  // The lower bound of 1 avoids zero-sized textures when there is no picture.
  _currentTexture = Texture2D::Create(std::max(_width, 1), std::max(_height, 1));
  _originalTexture = Texture2D::Create(std::max(_width, 1), std::max(_height, 1));
  _maskTexture = Texture2D::Create(std::max(_width, 1), std::max(_height, 1));
}

// Without a picture or a board child this stops early and leaves the region list empty, so later
// presses find nothing to paint.
void ColoringManager::Start() {
  if (!_spriteRenderer || !_spriteRenderer->sprite() || transform()->childCount() == 0) {
    log::Error("ColoringManager: needs a picture and a board child");
    return;
  }
  GameObject* board = transform()->GetChild(0)->gameObject();
  _paintBoardSpriteRenderer = board->GetComponent<SpriteRenderer>();
  _paintManager = board->GetComponent<PaintManager>();
  paint::InputController::Enabled = !_isBucketColoring;

  // Painting goes into this copy, so the texture of the assigned sprite keeps its pixels.
  _currentTexture = CopyOf(*_spriteRenderer->sprite()->texture());
  pictureSprite_ = Sprite::Create(_currentTexture, {0, 0, float(_width), float(_height)}, {0.5f, 0.5f}, 100.0f);
  _spriteRenderer->set_sprite(pictureSprite_);
  _originalTexture = CopyOf(*_currentTexture);
  _originalTexture->filterMode = FilterMode::Point;

  ImageProcessor processor(*_originalTexture);
  std::vector<std::vector<int>> groups;
  if (UseFixedPoints) {
    for (const Vector2& p : Points) {
      const Vector2Int t = WorldPositionToTexturePosition(p);
      if (t.x < 0 || t.y < 0 || t.x >= _width || t.y >= _height) continue;  // a seed off the picture
      groups.push_back(processor.Split(t.x, t.y));
    }
  } else {
    groups = processor.AutoSplit();
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    MaskData d;
    d.MaskIndex = static_cast<int>(i);
    d.WhitePixelsList = std::move(groups[i]);
    // The list serves to walk through a region when its mask is drawn, the set to test whether a
    // pixel belongs to it.
    d.WhitePixelsHashSet.insert(d.WhitePixelsList.begin(), d.WhitePixelsList.end());
    // The minima start past the last pixel, so an empty region keeps an inverted box that no point
    // can match. With a width of 100, index 250 is x 50, y 2.
    int minX = _width, minY = _height, maxX = 0, maxY = 0;
    for (int index : d.WhitePixelsList) {
      minX = std::min(minX, index % _width);
      maxX = std::max(maxX, index % _width);
      minY = std::min(minY, index / _width);
      maxY = std::max(maxY, index / _width);
    }
    d.BottomLeft = {minX, minY};
    d.TopRight = {maxX, maxY};
    _maskDataList.push_back(std::move(d));
  }
  if (_paintBoardSpriteRenderer) _paintBoardSpriteRenderer->set_sprite(pictureSprite_);
  if (_paintManager) {
    _paintManager->Material = effects::AlphaMaskPaint(nullptr, _maskTexture);
    // The board ignores input until a press has landed on a region.
    _paintManager->PaintObject().ProcessingInput = false;
  }
}

// Takes the object's position as the picture's centre and uses the horizontal scale for both axes.
// A 200-pixel picture 2 units wide gives 100 pixels per unit, so a point 0.5 to the right of the
// centre lands on x 150. The result is not clamped and may lie off the picture.
Vector2Int ColoringManager::WorldPositionToTexturePosition(Vector2 p) const {
  const SpriteRenderer* sr = _spriteRenderer.get();
  if (!sr) return {0, 0};
  const float bw = sr->bounds().size().x;
  const float s = bw > 0 ? _width / bw : 0.0f;
  const Vector3 o = transform()->position();
  return {static_cast<int>(std::nearbyint((p.x - o.x) * s)) + _width / 2,
          static_cast<int>(std::nearbyint((p.y - o.y) * s)) + _height / 2};
}

// Clears the whole mask before filling the region with 255 in all four channels, so nothing of the
// previous region remains.
void ColoringManager::PaintMask(const MaskData& data, Texture2D& mask) const {
  auto px = mask.GetRawTextureData();
  std::fill(px.begin(), px.end(), 0);
  for (int index : data.WhitePixelsList) std::fill(&px[static_cast<size_t>(index) * 4], &px[static_cast<size_t>(index) * 4 + 4], 255);
  mask.Apply();
}

// A pixel of the current region returns false with outOfBounds clear, because the mask is already
// right. If no region is found, it returns false with outOfBounds set, and the previous region and
// mask stay in place.
bool ColoringManager::CreateNewMask(int x, int y, bool& outOfBounds) {
  outOfBounds = false;
  const int index = x + y * _width;
  if (!_currentMaskData.empty() && _currentMaskData.WhitePixelsHashSet.count(index)) return false;
  const MaskData* found = nullptr;
  if (x >= 0 && y >= 0 && x < _width && y < _height) {
    for (const MaskData& d : _maskDataList) {
      // The box test is cheap and spares a set lookup for most regions that cannot contain the
      // pixel.
      if (x < d.BottomLeft.x || x > d.TopRight.x || y < d.BottomLeft.y || y > d.TopRight.y) continue;
      if (d.WhitePixelsHashSet.count(index)) {
        found = &d;
        break;
      }
    }
  }
  if (!found) {
    log::Info("No white pixels found");
    outOfBounds = true;
    return false;
  }
  _currentMaskData = *found;
  PaintMask(_currentMaskData, *_maskTexture);
  return true;
}

void ColoringManager::OnPointerDown(PointerEventData& e) {
  Camera* cam = _mainCamera ? _mainCamera.get() : Camera::main();
  if (!cam) return;
  const Vector3 w = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
  const Vector2Int t = WorldPositionToTexturePosition({w.x, w.y});
  if (_isBucketColoring) {
    StartCoroutine(BucketRoutine(t));
  } else if (_paintManager) {
    bool outOfBounds = false;
    const bool fresh = CreateNewMask(t.x, t.y, outOfBounds);
    // Remembered for the release, which has no other way to tell that this press hit no region.
    pressOutOfBounds_ = outOfBounds;
    if (fresh) _paintManager->Material->SetTexture(MaskTex, _maskTexture);
    // The board always starts again from the picture, so the new stroke sees the colours so far.
    _paintManager->Init();
    InitBrush(CurrentBrushData, _paintManager.get(), false);
    _paintManager->PaintObject().ProcessingInput = !outOfBounds;
    _paintManager->PaintAtPointer();
  }
  OnPointerDownEvent.Invoke();
}

void ColoringManager::OnPointerUp(PointerEventData&) {
  // Listeners are called before the stroke is copied back, so currentTexture does not contain it
  // yet.
  OnPointerUpEvent.Invoke();
  if (_isBucketColoring || !_paintManager) return;
  _paintManager->PaintObject().ProcessingInput = false;
  _paintManager->PaintObject().FinishPainting();
  // After a press outside the regions the mask still shows the previous one, so saving would write
  // to the wrong place.
  if (!pressOutOfBounds_) SaveColorToTexture(_paintManager.get(), *_maskTexture);
}

// Shared by strokes and fills. Pixels whose first mask channel exceeds 50 are replaced, not
// blended, and the rest keep their colour. If the sizes differ, nothing is copied, but the board
// is still reset.
void ColoringManager::SaveColorToTexture(PaintManager* manager, const Texture2D& mask) {
  const auto& result = manager ? manager->GetResultTexture() : nullptr;
  if (result && result->width() == _width && result->height() == _height && mask.width() == _width &&
      mask.height() == _height) {
    auto px = _currentTexture->GetRawTextureData();
    const uint8_t* r = result->data();
    const uint8_t* m = mask.data();
    for (size_t i = 0; i < static_cast<size_t>(_width) * _height; ++i)
      if (m[i * 4] > 50) std::copy(r + i * 4, r + i * 4 + 4, &px[i * 4]);
    _currentTexture->Apply();
  }
  if (_paintBoardSpriteRenderer) _paintBoardSpriteRenderer->set_sprite(pictureSprite_);
  if (_paintManager) _paintManager->Init();
}

Routine ColoringManager::BucketRoutine(Vector2Int t) {
  bool outOfBounds = false;
  // The return value is ignored because false also covers a press in the region that is already
  // current, which is a valid fill.
  CreateNewMask(t.x, t.y, outOfBounds);
  const int region = GetMaskIndex();
  // Refuses a press outside the regions, a second fill of a region still being filled, and a fill
  // beyond the concurrent limit.
  if (outOfBounds || region < 0 ||
      std::find(_activeBucketFillIndices.begin(), _activeBucketFillIndices.end(), region) != _activeBucketFillIndices.end() ||
      static_cast<int>(_activeBucketFillIndices.size()) >= MaxConcurrentFillLimit)
    co_return;
  _activeBucketFillIndices.push_back(region);
  // Region and mask are copied because another press can change the shared ones while this routine
  // waits.
  const MaskData data = _currentMaskData;

  auto maskCopy = CopyOf(*_maskTexture);
  auto* copy = GameObject::Create("PaintBoard Copy");
  copy->transform()->SetParent(transform(), false);
  if (_paintBoardSpriteRenderer) copy->transform()->set_localPosition(_paintBoardSpriteRenderer->transform()->localPosition());
  auto* sr = copy->AddComponent<SpriteRenderer>();
  sr->set_sprite(_paintBoardSpriteRenderer ? _paintBoardSpriteRenderer->sprite() : pictureSprite_);
  // One step above the board, so the growing fill is drawn over it.
  sr->sortingOrder = (_paintBoardSpriteRenderer ? _paintBoardSpriteRenderer->sortingOrder : 0) + 1;
  auto* manager = copy->AddComponent<PaintManager>();
  manager->ObjectForPainting = copy;
  manager->Material = effects::AlphaMaskPaint(nullptr, maskCopy);
  // The raw pointer cannot show that the board was destroyed during a wait, so this reference is
  // tested after each co_await.
  Ref<PaintManager> ref(manager);
  co_await WaitUntil{[ref] { return !ref || ref->Initialized(); }};
  if (!ref) co_return;
  InitBrush(CurrentBrushData, manager, true);

  const int w = std::abs(data.TopRight.x - data.BottomLeft.x), h = std::abs(data.TopRight.y - data.BottomLeft.y);
  // The further the press is from the middle of the box, the larger the stamp has to grow. For a
  // box from x 10 to 110 and a press at x 90, a is 100 + 30 = 130. If b is smaller and there are
  // 100 pixels per unit, target is 1.3 * 1.414 = 1.838 and limit 2.338.
  const int a = w + std::abs(t.x - (data.BottomLeft.x + w / 2));
  const int b = h + std::abs(t.y - data.BottomLeft.y - h / 2);
  const float p = pictureSprite_ ? pictureSprite_->pixelsPerUnit() : 100.0f;
  const float target = static_cast<float>(std::max(a, b)) / p * 1.414f;
  const float limit = target + 0.5f;
  // With the limit of 2.338 above and a speed of 2, the duration becomes 1.169 seconds.
  if (UseSpeed && FillSpeed > 0) FillDuration = limit / FillSpeed;
  float size = kStartSize;
  auto stamp = [&](float s) {
    manager->Brush.Size = s;
    manager->PaintObject().DrawPoint(t);
    manager->PaintObject().FinishPainting();
    // For a plain colour with a gradient, a second stamp in the gradient colour goes on top, no
    // larger than GradientSize. Texture, colour and size are then put back, or the next main stamp
    // would be drawn with the gradient's settings.
    if (CurrentBrushData.UseGradient && !CurrentBrushData.UsePattern) {
      manager->Brush.Size = std::min(s, CurrentBrushData.GradientSize);
      auto remembered = manager->Brush.SourceTexture();
      manager->Brush.SetTexture(CurrentBrushData.GradientBrushTexture);
      manager->Brush.Color = CurrentBrushData.GradientColor;
      manager->PaintObject().DrawPoint(t);
      manager->PaintObject().FinishPainting();
      manager->Brush.SetTexture(remembered);
      manager->Brush.Color = CurrentBrushData.BrushColor;
      manager->Brush.Size = s;
    }
  };
  // Without a duration the fill lands in one stamp.
  if (FillDuration <= 0) stamp(limit);
  while (FillDuration > 0 && size < limit) {
    // Growth is scaled by frame time, so its pace does not depend on the frame rate.
    size += target * Time::deltaTime() / FillDuration;
    stamp(size);
    co_await WaitNextFrame{};
    if (!ref) co_return;
  }
  // The result has to be saved before the temporary board that holds it is destroyed. The region
  // is released last, so activeFills() still counts this fill while the completion listeners run.
  SaveColorToTexture(manager, *maskCopy);
  OnBucketFillComplete.Invoke();
  Destroy(maskCopy.get());
  Destroy(copy);
  _activeBucketFillIndices.erase(std::remove(_activeBucketFillIndices.begin(), _activeBucketFillIndices.end(), region),
                                 _activeBucketFillIndices.end());
}

void ColoringManager::OnDestroy() {
  for (auto* t : {_currentTexture.get(), _originalTexture.get(), _maskTexture.get()})
    if (t) Destroy(t);
  // Bucket mode may have left the static switch off, which would otherwise outlast this object.
  paint::InputController::Enabled = true;
}

// 0 is red, 1 green and 2 blue; other numbers throw, but only when a painter is assigned, because
// that is tested first.
void ColoringTest::ChangeColor(int color) {
  if (!ColoringManager) return;
  auto& b = ColoringManager->CurrentBrushData;
  static const Color colours[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  if (color < 0 || color > 2) throw std::out_of_range("ColoringTest.ChangeColor: colour " + std::to_string(color));
  b.BrushSize = 0.5f;
  b.UsePattern = false;
  b.BrushColor = colours[color];
}

// 1 selects the bucket and any other number the brush.
void ColoringTest::ChangeBrush(int brush) {
  if (ColoringManager) ColoringManager->set_IsBucketColoring(brush == 1);
}

// Only switches to pattern mode with a white brush; PatternTexture stays as it was set before.
void ColoringTest::UseTexture() {
  if (!ColoringManager) return;
  ColoringManager->CurrentBrushData.BrushColor = Color(1, 1, 1, 1);
  ColoringManager->CurrentBrushData.UsePattern = true;
}

}  // namespace game::MavoBase::GameTemplates::Coloring
