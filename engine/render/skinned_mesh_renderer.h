#pragma once
// Draws a mesh deformed by blend shapes and bones: blend-shape offsets times their weights, then
// each vertex moved by its bones' current pose relative to the bind pose. A backend that skins
// (GL) gets the mesh with its blend shapes applied (baked again only when a weight changes) and
// the bones' matrices, and moves the vertices in its vertex shader; otherwise, and for more
// bones than a draw item names, the mesh is baked on the CPU every frame it is drawn, into a
// mesh of its own (the buffers are reused, so a steady frame allocates nothing).
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
  void set_sharedMesh(std::shared_ptr<Mesh> m);

  // Bone i moves the vertices that name index i in their weights (its bind pose is the mesh's
  // bindposes()[i]). Without bones (or weights) only the blend shapes deform, in this object's
  // space.
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  // Weights are percentages (0 to 100; other values extrapolate the shape). An index out of
  // range is logged and ignored.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

  // Deforms the mesh now as the bones stand (world space when skinned, else this object's), on
  // the CPU whatever the backend.
  const Mesh* BakedMesh() const;
  bool skinned() const;

  Bounds bounds() const override;
  bool HasGeometry() const override;
  void BuildDrawItems(DrawContext& ctx) const override;

 private:
  void Bake() const;
  // The shared mesh's positions and normals with the blend shapes applied, into positions_ and
  // normals_; true when it has normals.
  bool BlendInto(const Mesh& src) const;
  // Whether this frame's backend moves the vertices (skinned, with few enough bones).
  bool SkinsOnGpu(bool backendSkins) const;
  // The bones' matrices (bone pose times bind pose) into skin_, the fallback last.
  void Palette() const;
  // The mesh with its blend shapes applied (the shared mesh when every weight is 0), and the
  // bounds of the vertices each bone moves (the last: those no bone moves).
  const Mesh* Blended() const;
  Bounds GpuSkinnedBounds() const;
  std::shared_ptr<Mesh> mesh_;
  std::vector<float> weights_;
  mutable std::shared_ptr<Mesh> baked_;
  mutable const Mesh* bakedFrom_ = nullptr;
  mutable uint64_t bakedVersion_ = 0, bakedStage_ = 0;
  mutable std::vector<Vector3> positions_, normals_;
  mutable std::vector<Matrix4x4> skin_;
  mutable std::shared_ptr<Mesh> blended_;
  mutable const Mesh* blendedFrom_ = nullptr;
  mutable uint64_t blendedVersion_ = 0;
  mutable bool blendDirty_ = true, blendedAny_ = false;
  mutable std::vector<Bounds> boneBounds_;
  mutable std::vector<bool> boneUsed_;
};

}  // namespace engine
