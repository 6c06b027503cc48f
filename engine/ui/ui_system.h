#pragma once
// The UI's frame work. Before the event system raycasts and before rendering, every root canvas
// is brought up to date (its size and place from the screen or camera and its scaler, the rect
// positions below it, layouts); at the render stage each canvas's graphics become draw items:
// overlay canvases after the cameras by sortingOrder, camera and world canvases sorted with the
// world (camera canvases at their plane distance).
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
  void UpdateCanvases();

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
  void UpdateRoot(Canvas* root);
  void BuildGeometry(RenderFrame& frame);
  void AddBatchGeometry(const detail::UIBatch& batch, RenderFrame& frame, Built& out);
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Built> built_;
  std::vector<Ref<Graphic>> drawn_;
  bool geometryReady_ = false;
  bool updating_ = false;
};

}  // namespace engine
