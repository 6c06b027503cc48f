#pragma once
// The UI's frame work. Before the event system raycasts and before rendering, every root canvas
// is brought up to date (its size and place from the screen or camera and its scaler, the rect
// positions below it, layouts); at the render stage each canvas's graphics become draw items:
// overlay canvases after the cameras by sortingOrder, camera and world canvases sorted with the
// world (camera canvases at their plane distance). Work is skipped where nothing it reads has
// changed: a canvas is laid out whole only after a change of the hierarchy or of a rect from
// outside its layout; a changed layout input (a text, a sprite, a layout group's settings) lays
// out again only the part it reaches (up through the parents that lay out their children). A
// graphic's geometry is kept while its look, rect, place and the groups and masks above it stay
// the same, and a root's whole share of the frame is kept with it: a still canvas costs one
// compare of each graphic's inputs and a copy, a changed graphic is written over in place.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

class Font;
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
  RectTransform* rect = nullptr;   // the graphic's
  Transform* transform = nullptr;  // the graphic's
  bool shown = false;              // had geometry at the last frame drawn
  // Where its geometry sits in what its root added to the last frame, and which build of its
  // geometry that was.
  uint32_t vertexAt = 0, vertexCount = 0, indexAt = 0, indexCount = 0, itemAt = 0, itemCount = 0;
  uint64_t build = 0;
  // Its place in the root's kept keys and world matrices; `kept` when its geometry is kept
  // between frames at all.
  uint32_t slot = 0, keyAt = 0, keyCount = 0;
  bool kept = false;
};

// The graphics of one canvas that sorts on its own, in draw order.
struct UIBatch {
  Canvas* canvas = nullptr;  // a canvas that sorts on its own
  Canvas* root = nullptr;
  std::vector<UIGraphicEntry> graphics;
  // The canvases, groups and masks whose settings the collection read, and whether any mask
  // clips (clip rects follow rects and places, so such a batch is collected every frame).
  std::vector<const Component*> watched;
  bool clips = false;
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
  void FrameCleared() override { geometryReady_ = false; }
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
  // What the UI system keeps of a root canvas between frames.
  struct RootState {
    Ref<Canvas> canvas;
    // The last layout: what it read below the root (each input's exact words, at offsets) and
    // the hierarchy version and the count of rect changes made outside layout passes then.
    bool valid = false;
    bool alwaysLayout = false;  // something below lays out by rules we cannot watch
    uint64_t hierarchy = 0, rects = 0;
    std::vector<Component*> inputs;  // valid while the hierarchy version holds
    std::vector<uint32_t> offsets;   // inputs.size() + 1 entries into words
    std::vector<uint32_t> words;
    // The batches drawn last (the root's and those of nested canvases sorting on their own),
    // kept while the hierarchy and the watched settings hold.
    bool batchesValid = false;
    uint64_t batchHierarchy = 0;
    size_t batchCount = 0;
    std::vector<detail::UIBatch> batches;
    std::vector<uint32_t> watchWords;
    std::vector<std::pair<uint32_t, uint32_t>> texts;  // (batch, entry) of every text
    std::vector<Built> built;  // one per batch
    std::vector<Ref<Graphic>> drawn;
    // Everything the root added to the last frame, used again while every graphic is as it
    // was: vertices, indices (absolute, from vertexStart / indexStart of that frame).
    bool blockValid = false;
    bool reuse = false;  // this frame
    uint32_t vertexStart = 0, indexStart = 0;
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;
    // The graphics' keys and world matrices at that frame, side by side for a quick check.
    Matrix4x4 rootWorld{1.0f};
    std::vector<uint32_t> keys;
    std::vector<Matrix4x4> worlds;
  };
  enum class Prepared { Kept, Made, Gone };
  const std::vector<Canvas*>& Roots();
  void UpdateRoot(Canvas* root, bool force);
  RootState& StateOf(Canvas* root);
  void CollectLayoutInputs(Canvas* root, RootState& st);
  bool RelayoutParts(Canvas* root, RootState& st, const std::vector<size_t>& changed);
  void CollectBatches(Canvas* root, RootState& st);
  bool BatchesHold(const RootState& st);
  bool Patch(RootState& st);
  void BuildGeometry(RenderFrame& frame);
  bool Fresh(const detail::UIGraphicEntry& e, const Canvas* root, const Matrix4x4& fromRoot, bool& cacheable);
  Prepared PrepareGeometry(const detail::UIGraphicEntry& e, const Canvas* root, const Matrix4x4& fromRoot,
                           const Matrix4x4& toRoot, bool& cacheable);
  void EmitRoot(RootState& st, RenderFrame& frame);
  void AppendBlock(RootState& st, RenderFrame& frame);
  static void ForgetDrawn(RootState& st);
  const Material* MaterialOf(const Graphic* g) const;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<std::unique_ptr<RootState>> states_;
  std::vector<Built*> builtList_;  // this frame's, in hierarchy order
  // Root canvases as last found, and the hierarchy version they were found at.
  std::vector<Canvas*> roots_;
  uint64_t rootsVersion_ = 0;
  bool rootsDirty_ = true;
  // Rect changes made by layout passes (the rest are changes from outside).
  uint64_t layoutRectChanges_ = 0;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Font> defaultFont_;
  // Buffers kept between frames.
  std::vector<Ref<Canvas>> updateList_;
  std::vector<Canvas*> pending_;
  std::vector<GameObject*> walk_;
  std::vector<size_t> changed_;
  std::vector<std::pair<uint32_t, uint32_t>> stale_;  // (batch, entry)
  std::vector<uint32_t> freshWords_;
  std::vector<Canvas*> frameRoots_;
  std::vector<Ref<RectTransform>> parts_;
  std::vector<const Built*> overlayList_;
  bool geometryReady_ = false;
  bool updating_ = false;
  bool building_ = false;
};

}  // namespace engine
