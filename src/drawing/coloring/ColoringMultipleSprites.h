#pragma once
// The colouring painter: a line-art sprite split into closed regions, each its own painted object
// under the dark lines, coloured with brush strokes or a growing bucket stamp, saved per picture
// and id.
#include <memory>
#include <string>
#include <vector>

#include "drawing/coloring/BrushData.h"
#include "drawing/coloring/FilterTexture.h"
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::Coloring {

using engine::paint::PaintManager;

// Brush set-up shared by the painters and the brush setter.
void InitBrush(const BrushData& brushData, PaintManager* manager, bool isBucketColoring);

class ColoringMultipleSprites : public engine::Behaviour {
 public:
  enum class SplitMode { Runtime = 0, Editor = 1 };

  SplitMode TextureSplitMode = SplitMode::Runtime;
  std::string UniqueId;
  bool InitializeOnStart = true;
  bool UseFixedPoints = false;
  std::vector<engine::Vector2> Points;
  std::shared_ptr<engine::Texture2D> BorderTexture;
  bool UseSpeed = false;
  float FillSpeed = 1;
  float FillDuration = 0;
  BrushData CurrentBrushData;
  engine::Event<PaintManager*> OnPointerDown;
  engine::Event<PaintManager*> OnPointerUp;
  engine::Event<> OnLoadingComplete;
  // A bucket fill has covered its region.
  engine::Event<PaintManager*> OnFillLanded;

  static constexpr const char* MaskTex = "_MaskTex";

  bool IsBucketColoring() const { return _isBucketColoring; }
  void set_IsBucketColoring(bool v);
  bool Loading() const { return loading_; }
  bool Loaded() const { return loaded_; }
  // A save started by SaveTexture is still writing.
  bool Saving() const { return saving_; }
  // A bucket fill is still growing.
  bool Filling() const { return !_bucketFillQueue.empty(); }
  // Every growing bucket fill covers its region now (leaving or quitting does not wait).
  void LandFills();
  // Writes the picture as it is now, in this frame; false when nothing could be written.
  bool SaveNow();
  // Leaving (the painter goes away or the app pauses or quits) with unsaved work lands the
  // growing fills and saves in that frame.
  bool SaveOnLeave = false;
  // Work since the last save (a stroke, a fill, or an undo or redo the caller reports).
  void MarkChanged() { changed_ = true; }
  bool Changed() const { return changed_; }

  void Initialize();
  void SaveTexture();
  static engine::Vector2Int WorldToTexture(engine::Vector2 worldPosition, const engine::SpriteRenderer* spriteRenderer);
  static engine::Vector2 TextureToLocal(engine::Vector2Int texel, const engine::SpriteRenderer* spriteRenderer);

  // Region objects' managers and masks, in region order.
  const std::vector<engine::Ref<PaintManager>>& paintManagers() const { return _paintManagerReferences; }
  const std::vector<std::shared_ptr<engine::Texture2D>>& maskTextures() const { return _maskTextureReferences; }
  const std::vector<engine::Vector2Int>& paddings() const { return _paddings; }
  // Where saved pictures of this painter go.
  std::string SavePath() const;
  // The region under a world point, topmost first; -1 for none.
  int RegionAt(engine::Vector3 world) const;
  // A press and a release on region i (what the region's event trigger calls).
  void PressRegion(int i, engine::Vector2 screen);
  void ReleaseRegion(int i);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Routine InitializeRoutine();
  engine::Routine SplitTextureRoutine(std::vector<std::vector<int>>& groups);
  std::shared_ptr<engine::Texture2D> CreateMaskTexture(const std::vector<int>& group, const std::vector<uint8_t>& saved);
  void AddComponents(engine::GameObject* obj, const std::shared_ptr<engine::Texture2D>& mask, int i);
  std::vector<uint8_t> LoadTexture(int w, int h);
  engine::Routine BucketFill(engine::Vector2 screen, engine::Ref<engine::SpriteRenderer> renderer,
                             engine::Ref<PaintManager> manager, engine::Ref<engine::GameObject> region);
  void DrawPoint(PaintManager* manager, engine::Vector2Int t, float size, bool enableRecording);
  engine::Routine SaveTextureToFile();
  struct Fill {
    engine::Ref<PaintManager> manager;
    engine::Ref<engine::GameObject> region;
    engine::Vector2Int texel{0, 0};
    float target = 0;
    bool landed = false;
  };
  void Land(Fill& fill);
  std::vector<std::shared_ptr<Fill>> fills_;

  bool _isBucketColoring = false;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  std::shared_ptr<engine::Sprite> _sprite;
  std::unique_ptr<FilterTexture> _filterTexture;
  std::unique_ptr<FilterTexture> regionFilter_;
  std::shared_ptr<engine::Texture2D> _loadedTexture;
  engine::Ref<engine::Camera> _mainCamera;
  std::vector<std::shared_ptr<engine::Texture2D>> _maskTextureReferences;
  std::vector<engine::Ref<PaintManager>> _paintManagerReferences;
  std::vector<engine::Ref<engine::GameObject>> _bucketFillQueue;
  std::vector<engine::Vector2Int> _paddings;
  std::vector<engine::Ref<engine::GameObject>> regions_;
  bool loading_ = false, loaded_ = false, saving_ = false, changed_ = false;
  void SaveBeforeLeaving();
};

// Takes presses on the whole picture and hands each to the event trigger of the region under it.
class ColoringRegionHitArea : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
 public:
  engine::Ref<ColoringMultipleSprites> Painter;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  engine::Ref<engine::EventTrigger> pressed_;
};

}  // namespace game::MavoBase::GameTemplates::Coloring
