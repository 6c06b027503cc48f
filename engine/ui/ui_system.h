#pragma once
// The UI's frame work. Before the event system raycasts and before rendering, every root canvas
// is brought up to date (its size and place from the screen or camera and its scaler, the rect
// positions below it, layouts); at the render stage each canvas's graphics become draw items:
// overlay canvases after the cameras by sortingOrder, camera and world canvases sorted with the
// world (camera canvases at their plane distance). Work is skipped where nothing it reads has
// changed: a canvas is laid out again only after a change of the hierarchy, of a rect or of a
// layout input below it (a text, a sprite, a layout group's settings), and a graphic's geometry
// is kept while its look, rect, place and the groups and masks above it stay the same.
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

class Graphic;

namespace detail {
// A graphic in its canvas's drawing order, with what the groups and masks above it do.
struct UIGraphicEntry {
  Graphic* graphic = nullptr;
  int depth = 0;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  Rect clip;            // in the root canvas's local space
  bool hidden = false;  // a mask's graphic that is not shown
  const Canvas* canvas = nullptr;  // the nearest enabled canvas on or above the graphic
};

// The graphics of one canvas that sorts on its own, in draw order.
struct UIBatch {
  Canvas* canvas = nullptr;  // a canvas that sorts on its own
  Canvas* root = nullptr;
  std::vector<UIGraphicEntry> graphics;
};

// The graphics `canvas` (one that sorts on its own) draws, in order. Nested canvases that sort
// on their own are skipped and listed in `nested` when given.
void CollectBatch(Canvas* canvas, UIBatch& out, std::vector<Canvas*>* nested = nullptr);
}  // namespace detail

inline constexpr int kUISystemOrder = SystemOrder::EventSystem - 10;

// Keeps the canvases, lays them out and adds their graphics to the render frame.
class UISystem : public System, public RenderContributor {
 public:
  UISystem();
  ~UISystem() override;
  // The running engine's UI system (made on first use).
  static UISystem& Get();
  // Null when none was made.
  static UISystem* Find();

  void Add(Canvas* c);
  void Remove(Canvas* c);
  // Root canvases in hierarchy order, active and enabled.
  std::vector<Canvas*> RootCanvases();
  // Lays out the canvases where something changed; `force` lays out every one.
  void UpdateCanvases();
  void UpdateCanvases(bool force);

  void EventSystem() override;
  void Render() override;
  void AddCameraItems(const Camera& camera, RenderFrame& frame, std::vector<DrawItem>& items) override;
  void AddOverlayItems(RenderFrame& frame, std::vector<DrawItem>& overlay) override;

 private:
  struct Built {
    Ref<Canvas> canvas;
    Ref<Canvas> root;
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    int layer = 0;
    int order = 0;
    int sequence = 0;
    std::vector<DrawItem> items;
  };
  // What the last layout of a root canvas read: the layout inputs below it and their keys.
  struct RootState {
    Ref<Canvas> canvas;
    bool valid = false;
    bool alwaysLayout = false;  // something below lays out by rules we cannot watch
    uint64_t hierarchy = 0, rects = 0;
    std::vector<Component*> inputs;  // valid while the hierarchy version holds
    std::vector<uint64_t> keys;
  };
  const std::vector<Canvas*>& Roots();
  void UpdateRoot(Canvas* root, bool force);
  RootState& StateOf(Canvas* root);
  void CollectLayoutInputs(Canvas* root, RootState& st);
  void BuildGeometry(RenderFrame& frame);
  bool PrepareGeometry(const detail::UIGraphicEntry& e, const Canvas* root, const Matrix4x4& fromRoot,
                       const Matrix4x4& toRoot);
  void EmitBatch(const detail::UIBatch& batch, RenderFrame& frame, Built& out);
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Built> built_;
  size_t builtCount_ = 0;
  std::vector<Ref<Graphic>> drawn_;
  std::vector<RootState> states_;
  // Root canvases as last found, and the hierarchy version they were found at.
  std::vector<Canvas*> roots_;
  uint64_t rootsVersion_ = 0;
  bool rootsDirty_ = true;
  // Buffers kept between frames.
  std::vector<Ref<Canvas>> updateList_;
  std::vector<detail::UIBatch> batches_;
  std::vector<Canvas*> pending_;
  std::vector<const Built*> overlayList_;
  bool geometryReady_ = false;
  bool updating_ = false;
};

}  // namespace engine
