#pragma once
// The render stage. Every frame it steps particle systems and trails, then builds the render
// frame: for each enabled camera (ascending depth) the renderers on its culling layers whose
// bounds touch its view, sorted by sorting layer, order, then distance (farther first), plus what
// contributors add (UI canvases). Cameras with a render texture are drawn by the CPU rasterizer
// unless the backend draws them; the others, and the screen overlay, by the backend (the null
// backend draws nothing). Last, it
// sends OnBecameVisible / OnBecameInvisible to the objects whose renderers changed state.
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace engine {

class Behaviour;
class Camera;
class Material;
class Mesh;
class Renderer;
class SortingGroup;
class SpriteMask;

// Draws the built frame: the null backend, or OpenGL.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  virtual void BeginFrame(const RenderFrame& frame) {}
  // A camera drawing to the screen (and, when DrawsTargetPasses, to a render texture).
  virtual void DrawPass(const RenderFrame& frame, const CameraPass& pass) {}
  // Cameras with a render texture are drawn by the CPU rasterizer unless the backend draws them
  // itself; one that does must keep the texture's CPU pixels current whenever they are read
  // (at once, or through a pending fetch).
  virtual bool DrawsTargetPasses() const { return false; }
  // Screen-space items after every camera.
  virtual void DrawOverlay(const RenderFrame& frame) {}
  virtual void EndFrame(const RenderFrame& frame) {}
  // The screen's pixels in `area` (bottom row first); `out` gets area.width * area.height colours.
  virtual void ReadScreen(const RectInt& area, std::vector<Color32>& out);

  // Command buffers on the GPU: when true, their clears and draws come here instead of going to
  // the CPU rasterizer. The drawn texture's CPU pixels must be current whenever read (a pending
  // fetch, see Texture::SetPendingFetch).
  virtual bool DrawsCommandBuffers() const { return false; }
  virtual void ClearTarget(RenderTexture& target, const Color& color) {}
  // A sub-mesh through `mvp` (to clip space), unlit and blended "over" like the CPU rasterizer:
  // `texture` times the vertex colour times `tint`, shaded by the material's effect (null: plain).
  virtual void DrawMeshInto(RenderTexture& target, const Mesh& mesh, int subMesh, const Matrix4x4& mvp,
                            const Texture* texture, const Color& tint, const Material* material) {}
  // Whether skinned meshes reach it as their bind-pose mesh with joint matrices (see
  // DrawItem::jointCount) rather than baked on the CPU every frame.
  virtual bool SkinsOnGpu() const { return false; }
};

// Draws nothing; reading the screen gives cleared (transparent black) pixels.
class NullRenderBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
};

// Adds items that are not renderers (canvases) to the frame. Items for a camera are sorted with
// the renderers by their key; overlay items stay in the order added, in screen pixels.
class RenderContributor {
 public:
  virtual ~RenderContributor() = default;
  virtual void AddCameraItems(const Camera& camera, RenderFrame& frame, std::vector<DrawItem>& items) {}
  virtual void AddOverlayItems(RenderFrame& frame, std::vector<DrawItem>& overlay) {}
  // The frame was cleared for a new build (a second one in a frame when a read draws the screen):
  // geometry written into the last build's buffers is gone.
  virtual void FrameCleared() {}
};

// Builds the render frame each frame and hands it to the backend.
class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;
  // The running engine's render system, made on first use; null without a running engine.
  static RenderSystem* Get();

  void Render() override;

  // The frame built at the last Render stage. Its pointers stay valid until game code runs again.
  const RenderFrame& frame() const { return frame_; }
  RenderBackend& backend() { return *backend_; }
  // Null puts the null backend back.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  // Whether the Render stage draws the screen (cameras without a render texture, the overlay);
  // on by default. Headless runs turn it off and draw it only when it is read: passes into
  // render textures, which game code reads back, still draw every frame.
  void SetDrawsScreen(bool on) { drawsScreen_ = on; }
  bool drawsScreen() const { return drawsScreen_; }
  // Whether the screen holds the frame built last (false after a stage that skipped it).
  bool screenDrawn() const { return screenDrawn_; }
  // Builds the frame again as the scene stands and draws the screen only: no particle step, no
  // visibility messages, render textures left as the stage drew them. Screen reads call it on a
  // frame that skipped the screen.
  void DrawScreenNow();
  void AddContributor(RenderContributor* c);
  void RemoveContributor(RenderContributor* c);

  // Every camera and renderer that exists, in creation order.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const;

  // --- registry (renderers and cameras call these) ---
  void Register(Renderer* r);
  void Unregister(Renderer* r);
  void AddStepper(Renderer* r);
  void Register(Camera* c);
  void Unregister(Camera* c);

 private:
  friend class SortingGroup;
  friend class Renderer;
  struct Entry {
    Renderer* r = nullptr;
    bool active = false;
    bool visible = false;
    bool wasVisible = false;
    bool built = false;
    bool mask = false;
    bool cameraDependent = false;
    int layer = 0;
    int maskSet = -1;
    // The renderer's own sort level, read once per frame.
    int sortLayer = 0, sortOrder = 0;
    uint64_t tie = 0;
    // Where its items were built: the pass and their range in its items.
    size_t builtPass = 0, cacheBegin = 0, cacheCount = 0;
    Bounds bounds;
  };
  void StepRenderers(float dt);
  // The Render stage in parts: the frame's passes and overlay; drawing them; the
  // OnBecameVisible / OnBecameInvisible messages.
  void BuildFrame();
  void DrawFrame(bool screen, bool targets);
  void SendVisibilityChanges();
  void BuildMasks();
  // Folds renderers made since the last frame into the creation order and closes the holes
  // destroyed ones left.
  void SettleOrder() const;
  void SortPass(const Camera* camera, std::vector<DrawItem>& items);
  // Sorted order of the flat keys in packed_ into sortIndex_, reusing the camera's last order
  // when it still holds.
  void OrderFlat(const Camera* camera);
  // In creation order, with holes (null) where renderers were removed; slot_ indexes it.
  mutable std::vector<Renderer*> renderers_;
  // Registered since the order was last settled (their creation order is set after that).
  mutable std::vector<Renderer*> pending_;
  mutable size_t holes_ = 0;
  std::vector<Renderer*> steppers_;
  std::vector<Camera*> cameras_;
  std::vector<RenderContributor*> contributors_;
  std::unique_ptr<RenderBackend> backend_;
  RenderFrame frame_;
  std::vector<Entry> entries_;
  std::vector<const SpriteMask*> maskOwners_;
  // Buffers kept between frames so a steady frame allocates nothing.
  std::vector<std::vector<DrawItem>> spareItems_;
  // A pass's items before sorting: a renderer's entry (built once sorted), or an item staged
  // by a camera-dependent renderer or a contributor; with their key and mask set.
  struct ItemRef {
    uint32_t index, key;
    int maskSet;
    bool staged;
  };
  std::vector<DrawItem> staged_;
  std::vector<ItemRef> refs_;
  // The pass's keys are keys_[0, keyCount_); the rest are left from earlier frames.
  std::vector<SortKey> keys_;
  size_t keyCount_ = 0;
  // Kept from frame to frame: a key is written whole where it is used, not cleared first.
  SortKey& NextKey() {
    if (keyCount_ == keys_.size()) keys_.emplace_back();
    return keys_[keyCount_++];
  }
  std::vector<uint32_t> sortIndex_;
  struct PackedKey {
    uint64_t a, b, tie;
  };
  static bool PackedBefore(const PackedKey& a, const PackedKey& b);
  std::vector<PackedKey> packed_;
  std::vector<PackedKey> sorted_;
  // Per camera: last frame's order, and its flat keys in listing order when they were flat.
  // The order is a function of the keys alone (the listing index breaks every tie), so the
  // camera is only a key, never read through; entries of cameras not drawn go each frame.
  struct LastOrder {
    const Camera* camera = nullptr;
    std::vector<PackedKey> keys;
    std::vector<uint32_t> order;
    bool used = false;
  };
  std::vector<LastOrder> lastOrders_;
  LastOrder& LastOrderFor(const Camera* camera);
  std::vector<Camera*> frameCameras_;
  std::vector<Ref<Renderer>> stepList_;
  // Visibility messages of a frame, in buffers kept between frames (room for every renderer
  // is made as they register, so the first frame allocates nothing either).
  struct VisibilityChange {
    Ref<Renderer> r;
    bool visible;
  };
  std::vector<VisibilityChange> visibilityChanges_;
  std::vector<Behaviour*> visibilityFound_;
  std::vector<Ref<Behaviour>> visibilityTargets_;
  int sortingGroups_ = 0;
  bool drawsScreen_ = true;
  bool screenDrawn_ = false;
};

namespace detail {
// Size of what ReadPixels reads without an active render texture.
Vector2Int ScreenReadSize();
void ReadScreenPixels(const RectInt& area, std::vector<Color32>& out);
}  // namespace detail

}  // namespace engine
