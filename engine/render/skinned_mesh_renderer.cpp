/*
 * Produces the deformed shape of a mesh along one of two paths, chosen by SkinsOnGpu. On the CPU
 * path Bake blends and skins into baked_; on the GPU path Blended supplies the mesh and Palette
 * the matrices that BuildDrawItems copies into the frame. bounds() and BuildDrawItems draw on the
 * same caches, so work done for one is reused by the other where it still holds. Const methods
 * fill these mutable caches, so calls on one renderer must not overlap between threads.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/log.h"

namespace engine {

// Weights set for the previous mesh are dropped, and every shape of the new one starts at 0.
void SkinnedMeshRenderer::set_sharedMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  weights_.assign(mesh_ ? static_cast<size_t>(mesh_->blendShapeCount()) : 0, 0.0f);
  // Makes Bake take a fresh copy even when the same mesh is set again.
  bakedFrom_ = nullptr;
  bakedStage_ = 0;
  blendDirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // The mesh may have gained blend shapes since it was set; the added ones start at 0.
  if (mesh_ && weights_.size() < static_cast<size_t>(mesh_->blendShapeCount()))
    weights_.resize(static_cast<size_t>(mesh_->blendShapeCount()), 0.0f);
  if (index < 0 || static_cast<size_t>(index) >= weights_.size()) {
    log::Warning("SkinnedMeshRenderer.SetBlendShapeWeight: no blend shape " + std::to_string(index) + " on '" +
                 name() + "'");
    return;
  }
  // An unchanged weight leaves the caches valid, so setting the same value every frame costs no
  // new blend.
  if (weights_[static_cast<size_t>(index)] == weight) return;
  weights_[static_cast<size_t>(index)] = weight;
  // No stage is numbered 0, so Bake runs again even within the current stage. blendDirty_ does the
  // same for Blended.
  bakedStage_ = 0;
  blendDirty_ = true;
}

// Needs a weight entry for every vertex, because Bake reads one per vertex without checking.
bool SkinnedMeshRenderer::skinned() const {
  return mesh_ && !bones.empty() && mesh_->boneWeights().size() >= static_cast<size_t>(mesh_->vertexCount());
}

bool SkinnedMeshRenderer::HasGeometry() const {
  return mesh_ && IsAlive(mesh_) && mesh_->vertexCount() > 0 && mesh_->subMeshCount() > 0;
}

namespace {
// A copy of `src` to deform every frame (its blend shapes are applied into it, not carried).
std::shared_ptr<Mesh> DeformableCopy(const Mesh& src) {
  auto m = std::make_shared<Mesh>(src);
  m->MarkDynamic();
  m->ClearBlendShapes();
  return m;
}
}  // namespace

// Starts from the undeformed source each time, so offsets never pile up from frame to frame.
bool SkinnedMeshRenderer::BlendInto(const Mesh& src) const {
  const size_t n = static_cast<size_t>(src.vertexCount());
  const bool hasNormals = src.normals().size() >= n;
  positions_.assign(src.vertices().begin(), src.vertices().end());
  if (hasNormals) normals_.assign(src.normals().begin(), src.normals().begin() + static_cast<std::ptrdiff_t>(n));
  const auto& shapes = src.blendShapes();
  for (size_t s = 0; s < shapes.size() && s < weights_.size(); ++s) {
    // A weight of 50 gives 0.5, so an offset of (0, 2, 0) moves the vertex by (0, 1, 0).
    float w = weights_[s] / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& b = shapes[s];
    for (size_t i = 0; i < n; ++i) positions_[i] += b.deltaVertices[i] * w;
    if (hasNormals && !b.deltaNormals.empty())
      for (size_t i = 0; i < n; ++i) normals_[i] += b.deltaNormals[i] * w;
  }
  return hasNormals;
}

const Mesh* SkinnedMeshRenderer::BakedMesh() const {
  if (!HasGeometry()) return nullptr;
  // Bones can move while the stage number stays the same, so the cached bake is discarded first.
  // The returned mesh belongs to this renderer, and the next bake overwrites it.
  bakedStage_ = 0;
  Bake();
  return baked_.get();
}

void SkinnedMeshRenderer::Bake() const {
  const Mesh& src = *mesh_;
  uint64_t stage = detail::RenderStage();
  // Within one stage bounds() and BuildDrawItems both land here, and the second call reuses the
  // first one's result.
  if (bakedFrom_ == &src && bakedVersion_ == src.version() && bakedStage_ == stage && stage != 0) return;
  // The copy is remade only for another mesh or a new version of it; otherwise just its vertices
  // and normals are replaced.
  if (bakedFrom_ != &src || bakedVersion_ != src.version() || !baked_) {
    baked_ = DeformableCopy(src);
    bakedFrom_ = &src;
    bakedVersion_ = src.version();
  }
  bakedStage_ = stage;
  const size_t n = static_cast<size_t>(src.vertexCount());
  const bool hasNormals = BlendInto(src);

  if (skinned()) {
    Palette();
    const Matrix4x4& fallback = skin_.back();
    const auto& bw = src.boneWeights();
    for (size_t i = 0; i < n; ++i) {
      Matrix4x4 m = SkinMatrix(bw[i], skin_.data(), bones.size(), fallback);
      // The matrices include the bones' world pose, so skinned positions end up in world space.
      // Unskinned ones stay in this object's space.
      positions_[i] = Vector3(m * Vector4(positions_[i], 1.0f));
      if (hasNormals) {
        // mat3 drops the translation, which must not affect a direction. Blending and scale change
        // the length, so it is restored, except for a zero normal, which would divide by zero.
        Vector3 nn = glm::mat3(m) * normals_[i];
        float len = glm::length(nn);
        normals_[i] = len > 0 ? nn / len : nn;
      }
    }
  }
  // The scratch arrays are spent after the swaps; BlendInto refills them before their next use.
  baked_->SwapVertices(positions_);
  if (hasNormals) baked_->SwapNormals(normals_);
  baked_->RecalculateBounds();
}

void SkinnedMeshRenderer::Palette() const {
  const auto& binds = mesh_->bindposes();
  // One more than the bones: with 3 bones, entries 0 to 2 are theirs and entry 3 is the fallback.
  skin_.resize(bones.size() + 1);
  Matrix4x4 fallback = transform() ? transform()->localToWorldMatrix() : Matrix4x4(1.0f);
  for (size_t b = 0; b < bones.size(); ++b) {
    const Transform* t = bones[b].get();
    Matrix4x4 bind = b < binds.size() ? binds[b] : Matrix4x4(1.0f);
    // Applied right to left: the bind pose takes a vertex into the bone's space, then the bone's
    // pose takes it to the world. A missing bone follows this object instead.
    skin_[b] = t ? t->localToWorldMatrix() * bind : fallback;
  }
  skin_.back() = fallback;
}

bool SkinnedMeshRenderer::SkinsOnGpu(bool backendSkins) const {
  return backendSkins && skinned() && bones.size() <= kMaxSkinJoints;
}

const Mesh* SkinnedMeshRenderer::Blended() const {
  const Mesh& src = *mesh_;
  const bool meshChanged = blendedFrom_ != &src || blendedVersion_ != src.version();
  // The size check catches bones added or removed since the last call, which neither the dirty
  // flag nor the mesh version shows.
  if (!blendDirty_ && !meshChanged && boneBounds_.size() == bones.size() + 1)
    return blendedAny_ ? blended_.get() : &src;
  blendDirty_ = false;
  blendedFrom_ = &src;
  blendedVersion_ = src.version();
  const size_t n = static_cast<size_t>(src.vertexCount());
  const auto& shapes = src.blendShapes();
  // With every weight at 0 the shared mesh itself is returned, and no copy is made.
  blendedAny_ = false;
  for (size_t s = 0; s < shapes.size() && s < weights_.size(); ++s) blendedAny_ |= weights_[s] != 0.0f;
  const Mesh* out = &src;
  if (blendedAny_) {
    if (!blended_ || meshChanged) blended_ = DeformableCopy(src);
    const bool hasNormals = BlendInto(src);
    blended_->SwapVertices(positions_);
    if (hasNormals) blended_->SwapNormals(normals_);
    out = blended_.get();
  }
  // A vertex lies in the bounds of each bone that moves it (or the fallback's when none does).
  const size_t count = bones.size();
  boneBounds_.assign(count + 1, Bounds());
  boneUsed_.assign(count + 1, false);
  const auto& pos = out->vertices();
  const auto& bw = src.boneWeights();
  // The first point starts the box; growing a default box instead would pull in a point no vertex
  // occupies.
  auto grow = [this](size_t b, const Vector3& p) {
    if (!boneUsed_[b]) {
      boneBounds_[b] = Bounds(p, Vector3(0.0f));
      boneUsed_[b] = true;
    } else {
      boneBounds_[b].Encapsulate(p);
    }
  };
  for (size_t i = 0; i < n && i < bw.size(); ++i) {
    bool any = false;
    for (int k = 0; k < 4; ++k) {
      int b = bw[i].boneIndex[k];
      // Slots without weight or with an index outside the bones are skipped. Weights 0.7 and 0.3
      // on bones 2 and 5 grow just those two boxes.
      if (bw[i].weight[k] <= 0.0f || b < 0 || static_cast<size_t>(b) >= count) continue;
      grow(static_cast<size_t>(b), pos[i]);
      any = true;
    }
    if (!any) grow(count, pos[i]);
  }
  return out;
}

// Each vertex ends up between the points its bones move it to, so the bones' boxes moved by
// their matrices hold it.
Bounds SkinnedMeshRenderer::GpuSkinnedBounds() const {
  // Blended refreshes the boxes and Palette the matrices. Both have one entry per bone plus the
  // fallback, so index b means the same in each.
  Blended();
  Palette();
  bool first = true;
  Bounds out;
  for (size_t b = 0; b < boneBounds_.size(); ++b) {
    if (!boneUsed_[b]) continue;
    Bounds w = detail::TransformBounds(skin_[b], boneBounds_[b]);
    if (first) out = w;
    else out.Encapsulate(w);
    first = false;
  }
  return first ? Bounds(transform()->position(), Vector3(0.0f)) : out;
}

Bounds SkinnedMeshRenderer::bounds() const {
  if (!HasGeometry() || !transform()) return Bounds(transform() ? transform()->position() : Vector3(0.0f), Vector3(0.0f));
  if (SkinsOnGpu(BackendSkins())) return GpuSkinnedBounds();
  Bake();
  // Skinned vertices are already in world space; applying this object's matrix as well would move
  // them twice.
  if (skinned()) return baked_->bounds();
  return detail::TransformBounds(transform()->localToWorldMatrix(), baked_->bounds());
}

void SkinnedMeshRenderer::BuildDrawItems(DrawContext& ctx) const {
  if (!HasGeometry()) return;
  const bool gpu = SkinsOnGpu(ctx.frame.gpuSkinning);
  uint32_t firstJoint = 0;
  const Mesh* m;
  if (gpu) {
    m = Blended();
    Palette();
    // Read before the insert, so it is where this renderer's matrices begin. With 40 present and 3
    // bones it is 40, and the fallback lands at 43, just past the jointCount entries.
    firstJoint = static_cast<uint32_t>(ctx.frame.joints.size());
    ctx.frame.joints.insert(ctx.frame.joints.end(), skin_.begin(), skin_.end());
  } else {
    Bake();
    m = baked_.get();
  }
  const auto& mats = sharedMaterials();
  // Identity when skinned, since the bone matrices already lead to world space.
  Matrix4x4 world = skinned() ? Matrix4x4(1.0f) : transform()->localToWorldMatrix();
  int subs = m->subMeshCount();
  // Without materials one item is still made, with a null material. Otherwise sub-meshes beyond
  // the material list are not drawn: 3 sub-meshes with 2 materials draw the first two.
  int count = std::max(static_cast<int>(mats.size()), 1);
  for (int i = 0; i < count && i < std::max(subs, 1); ++i) {
    const Material* mat = i < static_cast<int>(mats.size()) ? mats[static_cast<size_t>(i)].get() : nullptr;
    if (m->indices(i).empty()) continue;
    DrawItem d = MakeItem(mat);
    d.kind = DrawKind::Mesh;
    // Points at a mesh the next bake or blend may rewrite, so the item describes this frame only.
    d.mesh = m;
    d.subMesh = i;
    d.matrix = world;
    d.indexCount = static_cast<uint32_t>(m->indices(i).size());
    if (gpu) {
      d.firstJoint = firstJoint;
      d.jointCount = static_cast<uint32_t>(bones.size());
    }
    ctx.items.push_back(d);
  }
}

}  // namespace engine
