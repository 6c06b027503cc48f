#pragma once
// The single-board colouring painter: one painting board over the picture whose mask is switched
// to the pressed region; finished strokes and fills are copied back into the picture. Bucket
// fills run on copies of the board, a few at a time.
#include <memory>
#include <vector>

#include "drawing/coloring/BrushData.h"
#include "drawing/coloring/ImageProcessor.h"
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::Coloring {

// The single-board painter on the picture's object; its first child is the board.
class ColoringManager : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  bool UseFixedPoints = false;
  std::vector<engine::Vector2> Points;
  bool UseSpeed = false;
  float FillSpeed = 1;
  float FillDuration = 0;
  int MaxConcurrentFillLimit = 4;
  BrushData CurrentBrushData;
  engine::Event<> OnPointerDownEvent;
  engine::Event<> OnPointerUpEvent;
  engine::Event<> OnBucketFillComplete;

  static constexpr const char* MaskTex = "_MaskTex";

  bool IsBucketColoring() const { return _isBucketColoring; }
  void set_IsBucketColoring(bool v);
  int GetMaskIndex() const { return _currentMaskData.empty() ? -1 : _currentMaskData.MaskIndex; }
  const std::vector<MaskData>& maskDataList() const { return _maskDataList; }
  const std::shared_ptr<engine::Texture2D>& currentTexture() const { return _currentTexture; }
  int activeFills() const { return static_cast<int>(_activeBucketFillIndices.size()); }
  engine::Vector2Int WorldPositionToTexturePosition(engine::Vector2 p) const;
  // Makes the region holding (x, y) current; false when it already was or there is none.
  bool CreateNewMask(int x, int y, bool& outOfBounds);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  engine::Routine BucketRoutine(engine::Vector2Int t);
  void SaveColorToTexture(engine::paint::PaintManager* manager, const engine::Texture2D& mask);
  void PaintMask(const MaskData& data, engine::Texture2D& mask) const;

  bool _isBucketColoring = false;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer, _paintBoardSpriteRenderer;
  engine::Ref<engine::paint::PaintManager> _paintManager;
  std::shared_ptr<engine::Texture2D> _currentTexture, _originalTexture, _maskTexture;
  std::shared_ptr<engine::Sprite> pictureSprite_;
  engine::Ref<engine::Camera> _mainCamera;
  int _width = 0, _height = 0;
  MaskData _currentMaskData;
  std::vector<MaskData> _maskDataList;
  std::vector<int> _activeBucketFillIndices;
  bool pressOutOfBounds_ = false;
};

// The test component of the single-board painter: colour, tool and pattern buttons.
class ColoringTest : public engine::Behaviour {
 public:
  engine::Ref<Coloring::ColoringManager> ColoringManager;
  void ChangeColor(int color);
  void ChangeBrush(int brush);
  void UseTexture();
};

}  // namespace game::MavoBase::GameTemplates::Coloring
