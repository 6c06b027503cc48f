#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"

namespace engine {
namespace {

std::vector<int> HierarchyKey(const GameObject* go) {
  std::vector<int> key;
  for (Transform* t = go->transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(go->scene() ? go->scene()->handle() : 0);
  std::reverse(key.begin(), key.end());
  return key;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rect's bounding box in the root canvas's plane.
Rect RectInRoot(const RectTransform* rt, const Matrix4x4& toRoot) {
  Matrix4x4 m = toRoot * rt->transform()->localToWorldMatrix();
  Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  for (const Vector3& c : rt->GetLocalCorners()) {
    Vector2 p(m * Vector4(c, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

void SetWorldPose(Transform* t, Vector3 pos, Quaternion rot, float scale) {
  if (t->position() != pos) t->set_position(pos);
  if (t->rotation() != rot) t->set_rotation(rot);
  Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1.0f);
  Vector3 local(parentScale.x != 0 ? scale / parentScale.x : 0.0f, parentScale.y != 0 ? scale / parentScale.y : 0.0f,
                parentScale.z != 0 ? scale / parentScale.z : 0.0f);
  if (t->localScale() != local) t->set_localScale(local);
}

struct ClipVertex {
  Vector3 p;
  Vector2 uv;
  Color c;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, Color::LerpUnclamped(a.c, b.c, t)};
}

// Keeps the part of a convex polygon on one side of an axis-aligned line.
void ClipAgainst(std::vector<ClipVertex>& poly, int axis, float bound, bool keepAbove) {
  std::vector<ClipVertex> out;
  auto inside = [&](const ClipVertex& v) { return keepAbove ? v.p[axis] >= bound : v.p[axis] <= bound; };
  for (size_t i = 0; i < poly.size(); ++i) {
    const ClipVertex& a = poly[i];
    const ClipVertex& b = poly[(i + 1) % poly.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(Lerp(a, b, (bound - a.p[axis]) / (b.p[axis] - a.p[axis])));
  }
  poly.swap(out);
}

}  // namespace

// --- batches ------------------------------------------------------------------------------

namespace detail {
namespace {
struct VisitState {
  GroupState group;
  bool clipped = false;
  Rect clip;
};

void Visit(GameObject* go, bool isBatchRoot, VisitState st, const Matrix4x4& toRoot, UIBatch& out,
           std::vector<Canvas*>* nested) {
  if (!go->activeInHierarchy()) return;
  if (!isBatchRoot) {
    for (auto* c : go->GetComponents<Canvas>()) {
      // A disabled canvas hides what it holds; one sorting on its own is a batch of its own.
      if (!c->enabled()) return;
      if (c->overrideSorting) {
        if (nested) nested->push_back(c);
        return;
      }
    }
  }
  ApplyGroups(go, st.group);
  Mask* mask = nullptr;
  for (auto* m : go->GetComponents<Mask>())
    if (m->MaskEnabled()) mask = m;
  for (auto* g : go->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    UIGraphicEntry e;
    e.graphic = g;
    e.depth = static_cast<int>(out.graphics.size());
    e.alpha = st.group.alpha;
    e.blocksRaycasts = st.group.blocksRaycasts;
    e.interactable = st.group.interactable;
    e.clipped = st.clipped;
    e.clip = st.clip;
    e.hidden = mask && !mask->showMaskGraphic && mask->graphic() == g;
    out.graphics.push_back(e);
  }
  bool clips = mask != nullptr;
  for (auto* r : go->GetComponents<RectMask2D>()) clips = clips || r->enabled();
  if (clips) {
    if (auto* rt = go->GetComponent<RectTransform>()) {
      Rect r = RectInRoot(rt, toRoot);
      st.clip = st.clipped ? Intersect(st.clip, r) : r;
      st.clipped = true;
    }
  }
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), false, st, toRoot, out, nested);
}
}  // namespace

void CollectBatch(Canvas* canvas, UIBatch& out, std::vector<Canvas*>* nested) {
  out.canvas = canvas;
  out.root = canvas->rootCanvas();
  out.graphics.clear();
  GameObject* go = canvas->gameObject();
  VisitState st;
  if (Transform* p = go->transform()->parent()) st.group = GroupStateAt(p->gameObject());
  Visit(go, true, st, out.root->transform()->worldToLocalMatrix(), out, nested);
}
}  // namespace detail

// --- the system ---------------------------------------------------------------------------

UISystem::UISystem() {
  if (RenderSystem* r = RenderSystem::Get()) r->AddContributor(this);
}

UISystem::~UISystem() {
  if (Runtime* rt = Runtime::Current())
    if (auto* r = rt->GetSystem<RenderSystem>()) r->RemoveContributor(this);
}

UISystem& UISystem::Get() { return Runtime::Get().GetOrAddSystem<UISystem>(kUISystemOrder); }

UISystem* UISystem::Find() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->GetSystem<UISystem>() : nullptr;
}

void UISystem::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(c)) == canvases_.end()) canvases_.emplace_back(c);
}

void UISystem::Remove(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

std::vector<Canvas*> UISystem::RootCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<std::pair<std::vector<int>, Canvas*>> roots;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.emplace_back(HierarchyKey(c->gameObject()), c);
  }
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Canvas*> out;
  for (auto& [k, c] : roots) out.push_back(c);
  return out;
}

void UISystem::UpdateRoot(Canvas* root) {
  RectTransform* rt = root->rectTransform();
  Transform* t = root->transform();
  RenderMode mode = root->effectiveRenderMode();
  CanvasScaler* scaler = nullptr;
  for (auto* s : root->gameObject()->GetComponents<CanvasScaler>())
    if (s->enabled()) scaler = s;
  if (mode == RenderMode::WorldSpace) {
    root->scale_ = 1.0f;
  } else {
    Camera* cam = mode == RenderMode::ScreenSpaceCamera ? root->worldCamera.get() : nullptr;
    Vector2 px = cam ? cam->pixelRect().size()
                     : Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    px = glm::max(px, Vector2(1.0f));
    float s = scaler ? scaler->ComputeScaleFactor(px) : root->ownScale_;
    if (!(s > 0)) s = 1.0f;
    if (scaler) root->referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    root->scale_ = s;
    Vector2 size = px / s;
    if (!cam) {
      SetWorldPose(t, Vector3(px * 0.5f, 0.0f), Quat::identity(), s);
    } else {
      Transform* ct = cam->transform();
      float d = root->planeDistance;
      float viewHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                           : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
      SetWorldPose(t, ct->position() + ct->forward() * d, ct->rotation(), viewHeight / size.y);
    }
    if (rt->anchorMin() != Vector2(0.0f)) rt->set_anchorMin(Vector2(0.0f));
    if (rt->anchorMax() != Vector2(0.0f)) rt->set_anchorMax(Vector2(0.0f));
    if (rt->pivot() != Vector2(0.5f)) rt->set_pivot(Vector2(0.5f));
    if (rt->sizeDelta() != size) rt->set_sizeDelta(size);
  }
  rt->ForceUpdateRectTransforms();
  LayoutRebuilder::Rebuild(rt, false);
}

void UISystem::UpdateCanvases() {
  // A layout callback that forces an update gets the one already running.
  if (updating_) return;
  struct Flag {
    bool& f;
    explicit Flag(bool& b) : f(b) { f = true; }
    ~Flag() { f = false; }
  } flag(updating_);
  std::vector<Ref<Canvas>> roots;
  for (Canvas* c : RootCanvases()) roots.emplace_back(c);
  for (auto& r : roots)
    if (Canvas* c = r.get()) UpdateRoot(c);
}

void UISystem::EventSystem() { UpdateCanvases(); }

void UISystem::Render() {
  UpdateCanvases();
  geometryReady_ = false;
}

void UISystem::AddBatchGeometry(const detail::UIBatch& batch, RenderFrame& frame, Built& out) {
  Matrix4x4 toRoot = batch.root->transform()->worldToLocalMatrix();
  Matrix4x4 fromRoot = batch.root->transform()->localToWorldMatrix();
  UIMesh mesh;
  std::vector<RenderVertex> verts;
  std::vector<uint32_t> local;
  std::vector<ClipVertex> poly;
  std::vector<int> remap;
  for (const auto& e : batch.graphics) {
    Graphic* g = e.graphic;
    if (e.hidden) continue;
    g->depth_ = e.depth;
    drawn_.emplace_back(g);
    if (e.alpha <= 0.0f || g->color.a * g->tint_.a <= 0.0f) continue;
    mesh.Clear();
    Guard("Graphic.PopulateMesh", g, [&] { g->PopulateMesh(mesh); });
    if (mesh.indices.empty()) continue;
    if (mesh.parts.empty()) mesh.parts.push_back({nullptr, 0, static_cast<uint32_t>(mesh.indices.size())});
    Matrix4x4 toCanvas = toRoot * g->transform()->localToWorldMatrix();
    std::vector<ClipVertex> cv(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const UIVertex& v = mesh.vertices[i];
      Color c = v.color;
      c.a *= e.alpha;
      cv[i] = {Vector3(toCanvas * Vector4(v.position, 1.0f)), v.uv, c};
    }
    auto emit = [&](const ClipVertex& v) {
      verts.push_back({Vector3(fromRoot * Vector4(v.p, 1.0f)), v.uv, v.c});
      return static_cast<uint32_t>(verts.size() - 1);
    };
    auto inClip = [&](const ClipVertex& v) {
      return v.p.x >= e.clip.xMin() && v.p.x <= e.clip.xMax() && v.p.y >= e.clip.yMin() && v.p.y <= e.clip.yMax();
    };
    const Texture* mainTex = g->mainTexture();
    const Material* mat = g->material().get();
    for (const UIMesh::Part& part : mesh.parts) {
      verts.clear();
      local.clear();
      remap.assign(mesh.vertices.size(), -1);
      size_t end = std::min<size_t>(part.firstIndex + part.indexCount, mesh.indices.size());
      for (size_t k = part.firstIndex; k + 2 < end; k += 3) {
        uint32_t tri[3] = {mesh.indices[k], mesh.indices[k + 1], mesh.indices[k + 2]};
        if (tri[0] >= cv.size() || tri[1] >= cv.size() || tri[2] >= cv.size()) continue;
        if (!e.clipped || (inClip(cv[tri[0]]) && inClip(cv[tri[1]]) && inClip(cv[tri[2]]))) {
          for (uint32_t idx : tri) {
            if (remap[idx] < 0) remap[idx] = static_cast<int>(emit(cv[idx]));
            local.push_back(static_cast<uint32_t>(remap[idx]));
          }
          continue;
        }
        poly.assign({cv[tri[0]], cv[tri[1]], cv[tri[2]]});
        ClipAgainst(poly, 0, e.clip.xMin(), true);
        if (poly.size() >= 3) ClipAgainst(poly, 0, e.clip.xMax(), false);
        if (poly.size() >= 3) ClipAgainst(poly, 1, e.clip.yMin(), true);
        if (poly.size() >= 3) ClipAgainst(poly, 1, e.clip.yMax(), false);
        if (poly.size() < 3) continue;
        uint32_t first = emit(poly[0]);
        uint32_t prev = emit(poly[1]);
        for (size_t i = 2; i < poly.size(); ++i) {
          uint32_t cur = emit(poly[i]);
          local.insert(local.end(), {first, prev, cur});
          prev = cur;
        }
      }
      if (local.empty()) continue;
      DrawItem d;
      d.kind = DrawKind::Triangles;
      d.owner = g;
      d.firstIndex = frame.AddTriangles(verts, local);
      d.indexCount = static_cast<uint32_t>(local.size());
      d.texture = part.texture ? part.texture : mainTex;
      d.material = mat;
      out.items.push_back(d);
    }
  }
}

void UISystem::BuildGeometry(RenderFrame& frame) {
  geometryReady_ = true;
  built_.clear();
  for (auto& r : drawn_)
    if (Graphic* g = r.get()) g->depth_ = -1;
  drawn_.clear();
  int sequence = 0;
  for (Canvas* root : RootCanvases()) {
    std::vector<Canvas*> pending{root};
    for (size_t i = 0; i < pending.size(); ++i) {
      Canvas* c = pending[i];
      detail::UIBatch batch;
      detail::CollectBatch(c, batch, &pending);
      Built b;
      b.canvas = c;
      b.root = root;
      b.mode = root->effectiveRenderMode();
      b.layer = c->sortingLayerValue();
      b.order = c->sortingOrder();
      b.sequence = sequence++;
      AddBatchGeometry(batch, frame, b);
      built_.push_back(std::move(b));
    }
  }
  // Overlays draw by sortingOrder, ties in hierarchy order.
  std::vector<Built*> overlays;
  for (auto& b : built_)
    if (b.mode == RenderMode::ScreenSpaceOverlay) overlays.push_back(&b);
  std::stable_sort(overlays.begin(), overlays.end(), [](const Built* a, const Built* b) { return a->order < b->order; });
  for (size_t i = 0; i < overlays.size(); ++i)
    if (Canvas* c = overlays[i]->canvas.get()) c->renderOrder_ = static_cast<int>(i);
}

void UISystem::AddCameraItems(const Camera& camera, RenderFrame& frame, std::vector<DrawItem>& items) {
  if (!geometryReady_) BuildGeometry(frame);
  for (auto& b : built_) {
    Canvas* root = b.root.get();
    Canvas* canvas = b.canvas.get();
    if (!root || !canvas || b.mode == RenderMode::ScreenSpaceOverlay) continue;
    if (b.mode == RenderMode::ScreenSpaceCamera && root->worldCamera.get() != &camera) continue;
    if (!camera.DrawsLayer(root->gameObject()->layer())) continue;
    SortKey key;
    key.count = 2;
    key.levels[0] = {b.layer, b.order, detail::SortDistance(&camera, root->transform()->position()), canvas->creationOrder()};
    for (size_t i = 0; i < b.items.size(); ++i) {
      DrawItem d = b.items[i];
      key.levels[1] = {0, 0, 0.0f, static_cast<uint64_t>(i)};
      d.key = key;
      items.push_back(d);
    }
  }
}

void UISystem::AddOverlayItems(RenderFrame& frame, std::vector<DrawItem>& overlay) {
  if (!geometryReady_) BuildGeometry(frame);
  std::vector<const Built*> list;
  for (auto& b : built_)
    if (b.mode == RenderMode::ScreenSpaceOverlay && b.canvas) list.push_back(&b);
  std::stable_sort(list.begin(), list.end(), [](const Built* a, const Built* b) { return a->order < b->order; });
  for (const Built* b : list) overlay.insert(overlay.end(), b->items.begin(), b->items.end());
}

}  // namespace engine
