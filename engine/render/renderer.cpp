/*
 * Decides what is drawn before what, and supplies renderers with materials and frame geometry.
 * Layer names become list positions when they are set, so sort keys compare plain integers. A key
 * holds one level per enclosing enabled sorting group, outermost first, then the renderer's own
 * level, and SortKey::Before lets the first level that differs decide. Material changes go through
 * MaterialsChanged, which keeps the raw first_ pointer in step with materials_[0]. Draw items
 * carry raw pointers and index ranges, while their vertices and indices are appended to the shared
 * buffers of RenderFrame.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <set>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine {

// --- sorting layers -----------------------------------------------------------------------

namespace SortingLayer {
const std::vector<std::string>& layers() {
  static const std::vector<std::string> l = {"Background", "Default", "Midground", "Foreground",
                                             "Selection",  "UI",      "Overlay"};
  return l;
}

// A layer's value is its index in layers(), so "Background" gives 0 and "UI" gives 5. Reordering
// the list changes the sorting of everything that uses these names.
int GetLayerValueFromName(std::string_view name) {
  const auto& l = layers();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  // 1 is the index of "Default" in layers(); the two must change together.
  return 1;
}

bool IsValid(std::string_view name) {
  const auto& l = layers();
  return std::find(l.begin(), l.end(), name) != l.end();
}

std::string LayerName(int value) {
  const auto& l = layers();
  return value >= 0 && value < static_cast<int>(l.size()) ? l[static_cast<size_t>(value)] : "Default";
}
}  // namespace SortingLayer

namespace {
std::set<std::string>& WarnedLayers() {
  static std::set<std::string> w;
  return w;
}
// Forgets the names already warned about when the callback runs, so a bad name is logged again
// afterwards.
const bool kReset = RegisterProgramLoad([] { WarnedLayers().clear(); });

// Rewrites an unknown `name` to "Default" in place, so the name a caller stores afterwards agrees
// with the value returned.
int CheckedLayer(std::string& name) {
  if (!SortingLayer::IsValid(name)) {
    // insert().second is true only when the name was not in the set yet, which limits the log to
    // one line per name.
    if (WarnedLayers().insert(name).second)
      log::Warning("Sorting layer '" + name + "' does not exist; using \"Default\"");
    name = "Default";
  }
  return SortingLayer::GetLayerValueFromName(name);
}
}  // namespace

// --- sorting group ------------------------------------------------------------------------

SortingGroup::SortingGroup() : layerValue_(SortingLayer::GetLayerValueFromName("Default")) {
  // The count includes disabled groups too. SortKeyAt reads it to skip the walk up the hierarchy
  // when no group exists.
  if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<RenderSystem>(SystemOrder::Render).sortingGroups_++;
}

// Uses GetSystem rather than GetOrAddSystem, so destroying a group never creates a render system.
SortingGroup::~SortingGroup() {
  if (Runtime* rt = Runtime::Current())
    if (auto* s = rt->GetSystem<RenderSystem>()) s->sortingGroups_--;
}

void SortingGroup::set_sortingLayerName(std::string name) {
  // Must come before the move, since CheckedLayer may still change `name`.
  layerValue_ = CheckedLayer(name);
  layerName_ = std::move(name);
}

// --- renderer -----------------------------------------------------------------------------

namespace detail {
// Orthographic depth ignores sideways offset, while the other case measures the straight line. For
// a camera at the origin facing +z, the point (3, 0, 4) is at 4 when orthographic and at 5
// otherwise.
float SortDistance(const Camera* camera, Vector3 p) {
  if (!camera) return p.z;
  Transform* t = camera->transform();
  if (!t) return p.z;
  Vector3 d = p - t->position();
  return camera->orthographic ? glm::dot(d, t->forward()) : glm::length(d);
}

// The walk starts at `go` itself, so a group on the same object counts. Disabled groups are passed
// over and the search goes on upwards.
const SortingGroup* InnermostGroup(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
    for (auto* sg : g->GetComponents<SortingGroup>())
      if (sg->enabled()) return sg;
  return nullptr;
}

namespace {
// Starts at 1 because 0 stands for "no stage" in DrawContext and in caches that remember the stage
// they were filled in.
uint64_t g_renderStage = 1;
}
uint64_t RenderStage() { return g_renderStage; }
void NextRenderStage() { ++g_renderStage; }

// Transforms the centre as a point and grows the extents by the absolute matrix entries, which
// avoids transforming eight corners. A box with extents (2, 1, 0) turned 90 degrees about z gets
// (1, 2, 0).
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  Vector3 c = Vector3(m * Vector4(local.center, 1.0f));
  Vector3 e(0.0f);
  // glm indexes columns first, so m[j][i] is how far local axis j reaches along world axis i.
  // Without the absolute value, negative entries would shrink the box.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * local.extents[j];
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}
}  // namespace detail

Renderer::Renderer() : layerValue_(SortingLayer::GetLayerValueFromName("Default")) {
  // materials_ and instanced_ run in parallel: flag i tells whether slot i is this renderer's own
  // copy. Every change of length has to touch both.
  materials_.push_back(Material::defaultMaterial());
  instanced_.push_back(false);
  MaterialsChanged();
  // Derived constructors have not run yet here, so Register can store the pointer but must not
  // call the pure virtuals.
  if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<RenderSystem>(SystemOrder::Render).Register(this);
}

Renderer::~Renderer() {
  if (system_) system_->Unregister(this);
}

void Renderer::WantRenderStep() {
  wantsStep_ = true;
  if (system_) system_->AddStepper(this);
}

void Renderer::set_sortingLayerName(std::string name) {
  layerValue_ = CheckedLayer(name);
  layerName_ = std::move(name);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

// Replaces the first slot only and leaves the others. Clearing its flag makes the next material()
// call copy again.
void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
  MaterialsChanged();
}

// Copies on first use, so edits to the result do not reach other users of the shared material.
// Later calls return the same copy until a setter replaces it.
std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  if (!instanced_[0]) {
    materials_[0] = Material::Copy(*materials_[0]);
    instanced_[0] = true;
    // The shared original may be gone once its slot is overwritten, so first_ must move to the
    // copy at once.
    MaterialsChanged();
  }
  return materials_[0];
}

void Renderer::set_material(std::shared_ptr<Material> m) {
  set_sharedMaterial(std::move(m));
  // set_sharedMaterial has made sure slot 0 exists but cleared its flag, so the flag is set after
  // it. The given material then counts as this renderer's own, and material() returns it without
  // copying.
  instanced_[0] = true;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), false);
  MaterialsChanged();
}

// Empty slots stay null and unflagged; slots already owned are not copied again.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (materials_[i] && !instanced_[i]) {
      materials_[i] = Material::Copy(*materials_[i]);
      instanced_[i] = true;
    }
  MaterialsChanged();
  return materials_;
}

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), true);
  MaterialsChanged();
}

// The item keeps raw pointers, so the renderer, the material and its texture must outlive its use.
DrawItem Renderer::MakeItem(const Material* m) const {
  DrawItem d;
  d.renderer = this;
  d.owner = this;
  d.material = m;
  if (m) {
    auto tex = m->mainTexture();
    d.texture = tex.get();
  }
  d.maskInteraction = maskInteraction;
  return d;
}

// The returned reference holds only until `items` grows again, so fill it in before adding the
// next one.
DrawItem& Renderer::AddItem(std::vector<DrawItem>& items, const Material* m, const Texture* texture) const {
  DrawItem& d = items.emplace_back();
  d.renderer = this;
  d.owner = this;
  d.material = m;
  d.texture = texture;
  d.maskInteraction = maskInteraction;
  return d;
}

void Renderer::AddStripItem(DrawContext& ctx, const std::vector<RenderVertex>& verts,
                            const std::vector<uint32_t>& indices) const {
  if (indices.empty()) return;
  DrawItem d = MakeItem(sharedMaterial().get());
  d.firstIndex = ctx.frame.AddTriangles(verts, indices);
  d.indexCount = static_cast<uint32_t>(indices.size());
  ctx.items.push_back(d);
}

namespace {
// Enabled sorting groups around `go`, innermost first.
void GroupsAround(const GameObject* go, std::vector<const SortingGroup*>& out) {
  // Takes the first enabled group on each object, so an object adds at most one level to the key.
  for (const GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
    for (auto* sg : g->GetComponents<SortingGroup>())
      if (sg->enabled()) {
        out.push_back(sg);
        break;
      }
}
}  // namespace

SortKey Renderer::sortKey(const Camera* camera) const { return SortKeyAt(camera, bounds().center); }

// Builds the key from the outside in, so renderers under one group share their leading levels and
// stay together against everything outside it.
SortKey Renderer::SortKeyAt(const Camera* camera, Vector3 ownPoint) const {
  SortKey k;
  std::vector<const SortingGroup*> groups;
  // Without a system the number of groups is unknown, so the hierarchy is walked anyway.
  if (gameObject() && (!system_ || system_->sortingGroups_ > 0)) GroupsAround(gameObject(), groups);
  // Deeper nesting than the key holds folds the innermost groups away.
  size_t keep = std::min(groups.size(), static_cast<size_t>(SortKey::kMaxLevels - 1));
  for (size_t i = 0; i < keep; ++i) {
    // `groups` is innermost first and the key outermost first. With three groups, i = 0 reads
    // index 2, the outermost.
    const SortingGroup* g = groups[groups.size() - 1 - i];
    SortLevel& l = k.levels[k.count++];
    l.layer = g->sortingLayerValue();
    l.order = g->sortingOrder;
    l.distance = g->transform() ? detail::SortDistance(camera, g->transform()->position()) : 0.0f;
    // Creation order separates two groups equal in layer, order and distance; otherwise their
    // children could interleave.
    l.tie = g->creationOrder();
  }
  // Always fits, because the groups were limited to kMaxLevels - 1.
  SortLevel& own = k.levels[k.count++];
  own.layer = layerValue_;
  own.order = sortingOrder;
  own.distance = detail::SortDistance(camera, ownPoint);
  own.tie = creationOrder();
  return k;
}

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b, const Camera* camera) {
  return SortKey::Before(a.sortKey(camera), b.sortKey(camera));
}

// The list is innermost first, so back() is the outermost group, the one that decides against
// renderers outside it.
int Renderer::effectiveSortingLayerValue() const {
  std::vector<const SortingGroup*> groups;
  if (gameObject()) GroupsAround(gameObject(), groups);
  return groups.empty() ? layerValue_ : groups.back()->sortingLayerValue();
}

int Renderer::effectiveSortingOrder() const {
  std::vector<const SortingGroup*> groups;
  if (gameObject()) GroupsAround(gameObject(), groups);
  return groups.empty() ? sortingOrder : groups.back()->sortingOrder;
}

// --- frame data ---------------------------------------------------------------------------

bool SortKey::Before(const SortKey& a, const SortKey& b) {
  int n = std::min(a.count, b.count);
  for (int i = 0; i < n; ++i) {
    const SortLevel& x = a.levels[static_cast<size_t>(i)];
    const SortLevel& y = b.levels[static_cast<size_t>(i)];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (x.order != y.order) return x.order < y.order;
    // The farther one comes first, for back-to-front drawing: distance 10 is drawn before distance
    // 4.
    if (x.distance != y.distance) return x.distance > y.distance;
    if (x.tie != y.tie) return x.tie < y.tie;
  }
  // Reached when all shared levels are equal; the shorter key goes first. Equal keys give false
  // both ways, as a sort's comparison requires.
  return a.count < b.count;
}

Bounds BoundsOfRenderersInChildren(GameObject* go) {
  Bounds b(go && go->transform() ? go->transform()->position() : Vector3(0.0f), Vector3(0.0f));
  bool first = true;
  if (!go) return b;
  for (Renderer* r : go->GetComponentsInChildren<Renderer>(true)) {
    // Replaces the starting point box, so the object's own position does not stretch the result.
    if (first) b = r->bounds();
    b.Encapsulate(r->bounds());
    first = false;
  }
  return b;
}

// Clearing the vertex and index vectors keeps their capacity, so the next frame can fill them
// without allocating.
void RenderFrame::Clear() {
  vertices.clear();
  indices.clear();
  masks.clear();
  maskSets.clear();
  passes.clear();
  overlay.clear();
  joints.clear();
}

// Corners go round the quad and the two triangles share the diagonal 0-2. With 8 vertices already
// present the indices are 8, 9, 10, 10, 11, 8.
uint32_t RenderFrame::AddQuad(const RenderVertex (&corners)[4]) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  uint32_t first = static_cast<uint32_t>(indices.size());
  // One at a time: the inlined fast path of push_back beats a range insert of four.
  for (const RenderVertex& v : corners) vertices.push_back(v);
  for (uint32_t i : {base, base + 1, base + 2, base + 2, base + 3, base}) indices.push_back(i);
  return first;
}

// `local` counts from 0 within `verts`, so each index is shifted by the vertices already there:
// with 100 present, 0, 1, 2 become 100, 101, 102.
uint32_t RenderFrame::AddTriangles(const std::vector<RenderVertex>& verts, const std::vector<uint32_t>& local) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  uint32_t first = static_cast<uint32_t>(indices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  // Whole triangles only; one with an index past the vertices is dropped.
  for (size_t i = 0; i + 2 < local.size(); i += 3)
    if (local[i] < verts.size() && local[i + 1] < verts.size() && local[i + 2] < verts.size())
      for (size_t k = 0; k < 3; ++k) indices.push_back(base + local[i + k]);
  return first;
}

// The result points into `passes` and goes stale when that list changes.
const CameraPass* RenderFrame::PassFor(const Camera* camera) const {
  for (const auto& p : passes)
    if (p.camera == camera) return &p;
  return nullptr;
}

}  // namespace engine
