#pragma once
// The base of everything drawn: sorting layer and order, materials, world bounds, visibility.
// Renderers register with the render system while they exist; every frame at the Render stage
// the system puts the visible ones in each camera's list, sorted by layer, order, then distance.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"

namespace engine {

class Camera;
class RenderSystem;

// Sorting layers, back to front: "Background", "Default", "Midground", "Foreground",
// "Selection", "UI", "Overlay".
namespace SortingLayer {
const std::vector<std::string>& layers();
// The layer's place from the back; an unknown name counts as "Default".
int GetLayerValueFromName(std::string_view name);
bool IsValid(std::string_view name);
std::string LayerName(int value);
}  // namespace SortingLayer

// Children's renderers sort as one unit at the group's layer and order.
class SortingGroup : public Behaviour {
 public:
  SortingGroup();
  ~SortingGroup() override;
  const std::string& sortingLayerName() const { return layerName_; }
  void set_sortingLayerName(std::string name);
  int sortingLayerValue() const { return layerValue_; }
  int sortingOrder = 0;

 private:
  std::string layerName_ = "Default";
  int layerValue_;
};

// What a renderer gets to add its draw items (geometry goes into `frame`).
struct DrawContext {
  RenderFrame& frame;
  const Camera* camera;  // set only for camera-dependent renderers
  std::vector<DrawItem>& items;
  // The render stage building the frame (see detail::RenderStage); 0 when built elsewhere.
  uint64_t stage = 0;
};

// Anything drawn: sorting, materials, bounds and visibility messages.
class Renderer : public Behaviour {
 public:
  Renderer();
  ~Renderer() override;

  const std::string& sortingLayerName() const { return layerName_; }
  // An unknown name falls back to "Default" (logged once per name).
  void set_sortingLayerName(std::string name);
  int sortingLayerValue() const { return layerValue_; }
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // The shared material (the first); starts as Material::defaultMaterial().
  std::shared_ptr<Material> sharedMaterial() const;
  void set_sharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of its first material, made on first use.
  std::shared_ptr<Material> material();
  void set_material(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> m);
  // Own copies of every material.
  std::vector<std::shared_ptr<Material>> materials();
  void set_materials(std::vector<std::shared_ptr<Material>> m);

  // World-space bounds of what is drawn.
  virtual Bounds bounds() const = 0;
  // Seen by any camera at the last Render stage.
  bool isVisible() const { return visible_; }

  // The key the render list sorts by: enclosing sorting groups (outermost first), then this
  // renderer; distances from `camera` (view depth when orthographic, else the distance), or
  // from z = 0 along +z without one. Also what 2D raycasts order hits by.
  SortKey sortKey(const Camera* camera = nullptr) const;
  // True when `a` is drawn before (behind) `b`.
  static bool DrawsBefore(const Renderer& a, const Renderer& b, const Camera* camera = nullptr);
  // Layer value and order of the outermost sorting group around this renderer, else its own.
  int effectiveSortingLayerValue() const;
  int effectiveSortingOrder() const;

  // --- for the render system ---
  virtual bool HasGeometry() const { return true; }
  // Geometry that depends on the camera (billboards) is rebuilt per camera.
  virtual bool CameraDependent() const { return false; }
  virtual void BuildDrawItems(DrawContext& ctx) const = 0;
  // Masks add their shape instead of draw items.
  virtual bool IsMask() const { return false; }
  // Per-frame work before drawing (simulation, trail points), for those that asked for it.
  virtual void RenderStep(float deltaTime) {}

 protected:
  // Call from the constructor to get RenderStep every frame.
  void WantRenderStep();
  // sortKey with this renderer's own point given (its bounds' centre).
  SortKey SortKeyAt(const Camera* camera, Vector3 ownPoint) const;
  // A draw item with this renderer's material, texture from the material, and mask use set.
  DrawItem MakeItem(const Material* m) const;
  // The same with the main texture given, made in place at the end of `items`.
  DrawItem& AddItem(std::vector<DrawItem>& items, const Material* m, const Texture* texture) const;
  // Whether the backend drawing this renderer's frames skins meshes itself.
  bool BackendSkins() const;
  // sharedMaterial() without touching the reference count.
  const Material* FirstMaterial() const { return first_; }
  // Adds world-space triangles (nothing when empty) as one item with the shared material.
  void AddStripItem(DrawContext& ctx, const std::vector<RenderVertex>& verts,
                    const std::vector<uint32_t>& indices) const;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  size_t slot_ = 0;
  // Its entry in the frame being built or delivered (may be stale: check the entry's renderer).
  size_t entry_ = 0;
  bool visible_ = false;
  bool wantsStep_ = false;
  std::string layerName_ = "Default";
  int layerValue_;
  std::vector<std::shared_ptr<Material>> materials_;
  // materials_[0], kept beside the hot fields so drawing need not visit the list.
  const Material* first_ = nullptr;
  void MaterialsChanged() { first_ = materials_.empty() ? nullptr : materials_[0].get(); }
  std::vector<bool> instanced_;
};

// The world bounds of every renderer on `go` and below it, inactive ones too (framing a model
// for a camera); a point at its position when there is none.
Bounds BoundsOfRenderersInChildren(GameObject* go);

namespace detail {
// Distance used for sorting (see Renderer::sortKey).
float SortDistance(const Camera* camera, Vector3 point);
// The nearest enabled sorting group on `go` or above it (null when none).
const SortingGroup* InnermostGroup(const GameObject* go);
// World AABB of `local` through `m`.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);
// Serial of the render stage now building a frame, and a fresh value outside one: what a
// renderer works out while the stage reads its bounds holds until it builds its items in that
// stage (nothing moves in between).
uint64_t RenderStage();
void NextRenderStage();
}  // namespace detail

}  // namespace engine
