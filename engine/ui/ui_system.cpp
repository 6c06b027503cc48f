#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/core/gameobject.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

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
  const Canvas* canvas = nullptr;
};

void Visit(GameObject* go, bool isBatchRoot, VisitState st, const Matrix4x4& toRoot, UIBatch& out,
           std::vector<Canvas*>* nested) {
  if (!go->activeInHierarchy()) return;
  if (!isBatchRoot) {
    const Canvas* here = nullptr;
    for (auto& comp : go->components()) {
      auto* c = ComponentCast<Canvas>(comp.get());
      if (!c) continue;
      // A disabled canvas hides what it holds; one sorting on its own is a batch of its own.
      if (!c->enabled()) return;
      if (c->overrideSorting) {
        if (nested) nested->push_back(c);
        return;
      }
      if (!here) here = c;
    }
    if (here) st.canvas = here;
  }
  ApplyGroups(go, st.group);
  Mask* mask = nullptr;
  bool clips = false;
  for (auto& comp : go->components()) {
    if (auto* m = ComponentCast<Mask>(comp.get())) {
      if (m->MaskEnabled()) mask = m;
    } else if (auto* r = ComponentCast<RectMask2D>(comp.get())) {
      clips = clips || r->enabled();
    }
  }
  for (auto& comp : go->components()) {
    auto* g = ComponentCast<Graphic>(comp.get());
    if (!g || !g->enabled()) continue;
    UIGraphicEntry e;
    e.graphic = g;
    e.depth = static_cast<int>(out.graphics.size());
    e.alpha = st.group.alpha;
    e.blocksRaycasts = st.group.blocksRaycasts;
    e.interactable = st.group.interactable;
    e.clipped = st.clipped;
    e.clip = st.clip;
    e.hidden = mask && !mask->showMaskGraphic && mask->graphic() == g;
    e.canvas = st.canvas;
    out.graphics.push_back(e);
  }
  clips = clips || mask != nullptr;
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
  st.canvas = canvas;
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
  rootsDirty_ = true;
}

void UISystem::Remove(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
  rootsDirty_ = true;
}

const std::vector<Canvas*>& UISystem::Roots() {
  if (!rootsDirty_ && rootsVersion_ == HierarchyVersion()) return roots_;
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<std::pair<std::vector<int>, Canvas*>> roots;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.emplace_back(HierarchyKey(c->gameObject()), c);
  }
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  roots_.clear();
  for (auto& [k, c] : roots) roots_.push_back(c);
  std::erase_if(states_, [this](const RootState& st) {
    return !st.canvas || std::find(roots_.begin(), roots_.end(), st.canvas.get()) == roots_.end();
  });
  rootsDirty_ = false;
  rootsVersion_ = HierarchyVersion();
  return roots_;
}

std::vector<Canvas*> UISystem::RootCanvases() { return Roots(); }

namespace {
// Folds values into a 64-bit key.
struct KeyMix {
  uint64_t h = 1469598103934665603ull;
  void Add(uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 1099511628211ull;
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    Add(static_cast<uint64_t>(u));
  }
  void Add(int i) { Add(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
  void Add(bool b) { Add(static_cast<uint64_t>(b ? 1 : 0)); }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(Color c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  void Add(const Rect& r) {
    Add(r.x);
    Add(r.y);
    Add(r.width);
    Add(r.height);
  }
  void Add(std::string_view s) { Add(static_cast<uint64_t>(std::hash<std::string_view>{}(s))); }
};

template <class T>
bool Is(const Component* c) {
  return c->componentTypeId() != 0 && c->componentTypeId() == detail::ComponentTypeId<T>();
}

void AddSprite(KeyMix& k, const std::shared_ptr<Sprite>& s) {
  k.Add(s.get());
  k.Add(s && IsAlive(s) && s->texture() && IsAlive(s->texture()));
}

void AddTextInputs(KeyMix& k, const Text* t) {
  k.Add(std::string_view(t->text));
  k.Add(t->activeFont().get());
  k.Add(t->fontSize);
  k.Add(t->lineSpacing);
  k.Add(static_cast<int>(t->alignment));
  k.Add(static_cast<int>(t->horizontalOverflow));
  k.Add(static_cast<int>(t->verticalOverflow));
  k.Add(t->supportRichText);
  k.Add(t->spriteSet.get());
  if (t->spriteSet) {
    k.Add(static_cast<uint64_t>(t->spriteSet->sprites.size()));
    for (const auto& sp : t->spriteSet->sprites) AddSprite(k, sp);
  }
}

// What an image's size reads, but the canvas's reference pixels per unit (keyed by the caller).
void AddImageInputs(KeyMix& k, const Image* img) {
  AddSprite(k, img->sprite);
  if (img->sprite) k.Add(img->sprite->pixelsPerUnit());
  k.Add(static_cast<int>(img->type));
  k.Add(img->preserveAspect);
  k.Add(img->pixelsPerUnitMultiplier);
}

void AddPadding(KeyMix& k, const LayoutGroup* g) {
  k.Add(g->padding.left);
  k.Add(g->padding.right);
  k.Add(g->padding.top);
  k.Add(g->padding.bottom);
  k.Add(static_cast<int>(g->childAlignment));
}

// The key of what a layout reads from `c`; false when `c` takes part in layout in a way we
// cannot watch (a layout element or controller of a kind not known here).
bool LayoutKey(const Component* c, uint64_t& key) {
  KeyMix k;
  if (Is<Text>(c)) {
    AddTextInputs(k, static_cast<const Text*>(c));
  } else if (Is<Canvas>(c)) {
    k.Add(static_cast<const Canvas*>(c)->referencePixelsPerUnit);
  } else if (Is<Image>(c)) {
    AddImageInputs(k, static_cast<const Image*>(c));
  } else if (Is<LayoutElement>(c)) {
    auto* e = static_cast<const LayoutElement*>(c);
    k.Add(e->ignoreLayout);
    k.Add(e->minWidth());
    k.Add(e->minHeight());
    k.Add(e->preferredWidth());
    k.Add(e->preferredHeight());
    k.Add(e->flexibleWidth());
    k.Add(e->flexibleHeight());
    k.Add(e->layoutPriority());
  } else if (Is<ContentSizeFitter>(c)) {
    auto* f = static_cast<const ContentSizeFitter*>(c);
    k.Add(static_cast<int>(f->horizontalFit));
    k.Add(static_cast<int>(f->verticalFit));
  } else if (Is<HorizontalLayoutGroup>(c) || Is<VerticalLayoutGroup>(c)) {
    auto* g = static_cast<const HorizontalOrVerticalLayoutGroup*>(c);
    AddPadding(k, g);
    k.Add(g->spacing);
    k.Add(g->childForceExpandWidth);
    k.Add(g->childForceExpandHeight);
    k.Add(g->childControlWidth);
    k.Add(g->childControlHeight);
  } else if (Is<GridLayoutGroup>(c)) {
    auto* g = static_cast<const GridLayoutGroup*>(c);
    AddPadding(k, g);
    k.Add(static_cast<int>(g->startCorner));
    k.Add(static_cast<int>(g->startAxis));
    k.Add(g->cellSize);
    k.Add(g->spacing);
    k.Add(static_cast<int>(g->constraint));
    k.Add(g->constraintCount);
  } else {
    Component* mc = const_cast<Component*>(c);
    if (ComponentCast<ILayoutElement>(mc) || ComponentCast<ILayoutController>(mc)) return false;
    key = 0;
    return true;
  }
  key = k.h;
  return true;
}

// Whether an enabled mesh modifier sits on the graphic's object.
bool HasMeshModifier(const Graphic* g) {
  for (const auto& c : g->gameObject()->components()) {
    auto* m = dynamic_cast<IMeshModifier*>(c.get());
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (m && (!b || b->enabled())) return true;
  }
  return false;
}

// The key of what a graphic's geometry is made from (besides its place); false for kinds of
// graphic not known here, which are made afresh every frame.
bool GeometryKey(const Graphic* g, const detail::UIGraphicEntry& e, const Canvas* root, uint64_t& key) {
  KeyMix k;
  k.Add(g->color);
  k.Add(g->tintColor());
  k.Add(g->material().get());
  k.Add(g->mainTexture());
  k.Add(g->rectTransform()->rect());
  if (Is<Image>(g)) {
    auto* img = static_cast<const Image*>(g);
    AddImageInputs(k, img);
    k.Add(e.canvas ? e.canvas->referencePixelsPerUnit : 100.0f);
    k.Add(static_cast<int>(img->fillMethod));
    k.Add(img->fillOrigin);
    k.Add(img->fillClockwise);
    k.Add(img->fillCenter);
    k.Add(Vector2(img->spriteBorder.x, img->spriteBorder.y));
    k.Add(Vector2(img->spriteBorder.z, img->spriteBorder.w));
    k.Add(img->fillAmount());
  } else if (Is<RawImage>(g)) {
    auto* raw = static_cast<const RawImage*>(g);
    k.Add(raw->texture.get());
    k.Add(raw->texture && IsAlive(raw->texture));
    k.Add(raw->uvRect);
  } else if (Is<Text>(g)) {
    auto* t = static_cast<const Text*>(g);
    AddTextInputs(k, t);
    k.Add(root ? root->scaleFactor() : 1.0f);
    if (auto f = t->activeFont()) {
      // The atlas growing moves every glyph's texture coordinates.
      k.Add(f->atlas().get());
      k.Add(f->atlasVersion());
    }
  } else if (!Is<Graphic>(g)) {
    return false;
  }
  key = k.h;
  return true;
}

// Scratch of geometry building, kept between frames.
struct GeometryScratch {
  UIMesh mesh;
  std::vector<ClipVertex> cv, poly;
  std::vector<RenderVertex> verts;
  std::vector<uint32_t> local;
  std::vector<int> remap;
};
GeometryScratch& Scratch() {
  static GeometryScratch s;
  return s;
}

// Stable insertion sort by sortingOrder (few canvases, no buffer).
template <class T>
void SortByOrder(std::vector<T*>& list) {
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && list[j]->order < list[j - 1]->order; --j) std::swap(list[j], list[j - 1]);
}
}  // namespace

UISystem::RootState& UISystem::StateOf(Canvas* root) {
  for (auto& st : states_)
    if (st.canvas.get() == root) return st;
  states_.emplace_back();
  states_.back().canvas = root;
  return states_.back();
}

void UISystem::CollectLayoutInputs(Canvas* root, RootState& st) {
  st.inputs.clear();
  st.keys.clear();
  st.alwaysLayout = false;
  std::vector<GameObject*> stack{root->gameObject()};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components()) {
      uint64_t key = 0;
      if (!LayoutKey(c.get(), key)) {
        st.alwaysLayout = true;
        return;
      }
      if (key == 0) continue;
      st.inputs.push_back(c.get());
      st.keys.push_back(key);
    }
    Transform* t = go->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i)->gameObject());
  }
}

void UISystem::UpdateRoot(Canvas* root, bool force) {
  RectTransform* rt = root->rectTransform();
  Transform* t = root->transform();
  RenderMode mode = root->effectiveRenderMode();
  CanvasScaler* scaler = nullptr;
  for (auto& c : root->gameObject()->components())
    if (auto* s = ComponentCast<CanvasScaler>(c.get()); s && s->enabled()) scaler = s;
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
  RootState& st = StateOf(root);
  bool stale = force || !st.valid || st.alwaysLayout || st.hierarchy != HierarchyVersion() ||
               st.rects != detail::RectVersion();
  for (size_t i = 0; !stale && i < st.inputs.size(); ++i) {
    uint64_t key = 0;
    stale = !LayoutKey(st.inputs[i], key) || key != st.keys[i];
  }
  if (!stale) return;
  Ref<Canvas> alive(root);
  rt->ForceUpdateRectTransforms();
  LayoutRebuilder::Rebuild(rt, false);
  if (!alive) return;
  // The pass may have made or removed objects: look the state up again.
  RootState& now = StateOf(root);
  CollectLayoutInputs(root, now);
  now.valid = true;
  now.hierarchy = HierarchyVersion();
  now.rects = detail::RectVersion();
}

void UISystem::UpdateCanvases() { UpdateCanvases(false); }

void UISystem::UpdateCanvases(bool force) {
  // A layout callback that forces an update gets the one already running.
  if (updating_) return;
  struct Flag {
    bool& f;
    explicit Flag(bool& b) : f(b) { f = true; }
    ~Flag() { f = false; }
  } flag(updating_);
  std::vector<Ref<Canvas>> roots;
  roots.swap(updateList_);
  roots.clear();
  for (Canvas* c : Roots()) roots.emplace_back(c);
  for (auto& r : roots)
    if (Canvas* c = r.get()) UpdateRoot(c, force);
  roots.clear();
  updateList_.swap(roots);
}

void UISystem::EventSystem() { UpdateCanvases(); }

void UISystem::Render() {
  UpdateCanvases();
  geometryReady_ = false;
}

// Brings the graphic's built geometry up to date; false when the graphic went away meanwhile.
bool UISystem::PrepareGeometry(const detail::UIGraphicEntry& e, const Canvas* root, const Matrix4x4& fromRoot,
                               const Matrix4x4& toRoot) {
  GeometryScratch& sc = Scratch();
  Graphic* g = e.graphic;
  {
    Ref<Graphic> alive(g);
    Matrix4x4 toWorld = g->transform()->localToWorldMatrix();
    Graphic::BuiltGeometry& built = g->built_;
    uint64_t key = 0;
    bool cacheable = GeometryKey(g, e, root, key);
    // Modifiers (shadows) change with their own fields: such graphics are rebuilt every frame.
    bool modified = IMeshModifier::liveCount() > 0 && HasMeshModifier(g);
    if (modified) cacheable = false;
    bool fresh = cacheable && built.valid && built.key == key && built.toWorld == toWorld &&
                 built.rootToWorld == fromRoot && built.alpha == e.alpha && built.clipped == e.clipped &&
                 (!e.clipped || built.clip == e.clip);
    if (!fresh) {
      built.valid = false;
      built.vertices.clear();
      built.indices.clear();
      built.runs.clear();
      UIMesh& mesh = sc.mesh;
      mesh.Clear();
      Guard("Graphic.PopulateMesh", g, [&] { g->PopulateMesh(mesh); });
      if (!alive) return false;
      if (modified) {
        for (const auto& c : g->gameObject()->components()) {
          auto* m = dynamic_cast<IMeshModifier*>(c.get());
          auto* b = dynamic_cast<Behaviour*>(c.get());
          if (m && (!b || b->enabled())) Guard("IMeshModifier.ModifyMesh", g, [&] { m->ModifyMesh(mesh); });
        }
        if (!alive) return false;
      }
      if (!mesh.indices.empty()) {
        if (mesh.parts.empty()) mesh.parts.push_back({nullptr, 0, static_cast<uint32_t>(mesh.indices.size())});
        Matrix4x4 toCanvas = toRoot * toWorld;
        sc.cv.resize(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
          const UIVertex& v = mesh.vertices[i];
          Color c = v.color;
          c.a *= e.alpha;
          sc.cv[i] = {Vector3(toCanvas * Vector4(v.position, 1.0f)), v.uv, c};
        }
        auto emit = [&](const ClipVertex& v) {
          sc.verts.push_back({Vector3(fromRoot * Vector4(v.p, 1.0f)), v.uv, v.c});
          return static_cast<uint32_t>(sc.verts.size() - 1);
        };
        auto inClip = [&](const ClipVertex& v) {
          return v.p.x >= e.clip.xMin() && v.p.x <= e.clip.xMax() && v.p.y >= e.clip.yMin() &&
                 v.p.y <= e.clip.yMax();
        };
        const Texture* mainTex = g->mainTexture();
        const auto& cv = sc.cv;
        for (const UIMesh::Part& part : mesh.parts) {
          sc.verts.clear();
          sc.local.clear();
          sc.remap.assign(mesh.vertices.size(), -1);
          size_t end = std::min<size_t>(part.firstIndex + part.indexCount, mesh.indices.size());
          for (size_t k = part.firstIndex; k + 2 < end; k += 3) {
            uint32_t tri[3] = {mesh.indices[k], mesh.indices[k + 1], mesh.indices[k + 2]};
            if (tri[0] >= cv.size() || tri[1] >= cv.size() || tri[2] >= cv.size()) continue;
            if (!e.clipped || (inClip(cv[tri[0]]) && inClip(cv[tri[1]]) && inClip(cv[tri[2]]))) {
              for (uint32_t idx : tri) {
                if (sc.remap[idx] < 0) sc.remap[idx] = static_cast<int>(emit(cv[idx]));
                sc.local.push_back(static_cast<uint32_t>(sc.remap[idx]));
              }
              continue;
            }
            auto& poly = sc.poly;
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
              sc.local.insert(sc.local.end(), {first, prev, cur});
              prev = cur;
            }
          }
          if (sc.local.empty()) continue;
          uint32_t base = static_cast<uint32_t>(built.vertices.size());
          uint32_t firstIndex = static_cast<uint32_t>(built.indices.size());
          built.vertices.insert(built.vertices.end(), sc.verts.begin(), sc.verts.end());
          for (uint32_t i : sc.local) built.indices.push_back(base + i);
          built.runs.push_back({firstIndex, static_cast<uint32_t>(sc.local.size()),
                                part.texture ? part.texture : mainTex});
        }
      }
      built.valid = cacheable;
      built.key = key;
      built.toWorld = toWorld;
      built.rootToWorld = fromRoot;
      built.alpha = e.alpha;
      built.clipped = e.clipped;
      built.clip = e.clip;
    }
  }
  return true;
}

void UISystem::EmitBatch(const detail::UIBatch& batch, RenderFrame& frame, Built& out) {
  Matrix4x4 fromRoot = batch.root->transform()->localToWorldMatrix();
  Matrix4x4 toRoot = glm::inverse(fromRoot);
  for (const auto& e : batch.graphics) {
    Graphic* g = e.graphic;
    if (e.hidden) continue;
    g->depth_ = e.depth;
    drawn_.emplace_back(g);
    if (e.alpha <= 0.0f || g->color.a * g->tint_.a <= 0.0f) continue;
    if (!PrepareGeometry(e, batch.root, fromRoot, toRoot)) continue;
    const Graphic::BuiltGeometry& built = g->built_;
    if (built.runs.empty()) continue;
    uint32_t first = frame.AddTriangles(built.vertices, built.indices);
    const Material* mat = g->material().get();
    for (const auto& run : built.runs) {
      DrawItem d;
      d.kind = DrawKind::Triangles;
      d.owner = g;
      d.firstIndex = first + run.firstIndex;
      d.indexCount = run.indexCount;
      d.texture = run.texture;
      d.material = mat;
      out.items.push_back(d);
    }
  }
}

void UISystem::BuildGeometry(RenderFrame& frame) {
  geometryReady_ = true;
  for (size_t i = 0; i < builtCount_; ++i) built_[i].items.clear();
  builtCount_ = 0;
  for (auto& r : drawn_)
    if (Graphic* g = r.get()) g->depth_ = -1;
  drawn_.clear();
  // Every batch first: text geometry made below may grow a font atlas that cached texts use.
  size_t batchCount = 0;
  for (Canvas* root : Roots()) {
    pending_.clear();
    pending_.push_back(root);
    for (size_t i = 0; i < pending_.size(); ++i) {
      if (batchCount == batches_.size()) batches_.emplace_back();
      detail::CollectBatch(pending_[i], batches_[batchCount++], &pending_);
    }
  }
  // Texts are made first, as they may grow a font atlas; a kept text's key names the atlas
  // version, so one whose atlas grew meanwhile is made again when it is drawn.
  for (size_t i = 0; i < batchCount; ++i) {
    const detail::UIBatch& batch = batches_[i];
    Matrix4x4 fromRoot = batch.root->transform()->localToWorldMatrix();
    Matrix4x4 toRoot = glm::inverse(fromRoot);
    for (const auto& e : batch.graphics) {
      Graphic* g = e.graphic;
      if (!Is<Text>(g) || e.hidden || e.alpha <= 0.0f || g->color.a * g->tint_.a <= 0.0f) continue;
      if (!PrepareGeometry(e, batch.root, fromRoot, toRoot)) break;
    }
  }
  int sequence = 0;
  for (size_t i = 0; i < batchCount; ++i) {
    const detail::UIBatch& batch = batches_[i];
    Canvas* c = batch.canvas;
    Canvas* root = batch.root;
    if (builtCount_ == built_.size()) built_.emplace_back();
    Built& b = built_[builtCount_++];
    b.canvas = c;
    b.root = root;
    b.mode = root->effectiveRenderMode();
    b.layer = c->sortingLayerValue();
    b.order = c->sortingOrder();
    b.sequence = sequence++;
    EmitBatch(batch, frame, b);
  }
  // Overlays draw by sortingOrder, ties in hierarchy order.
  overlayList_.clear();
  for (size_t i = 0; i < builtCount_; ++i)
    if (built_[i].mode == RenderMode::ScreenSpaceOverlay) overlayList_.push_back(&built_[i]);
  SortByOrder(overlayList_);
  for (size_t i = 0; i < overlayList_.size(); ++i)
    if (Canvas* c = overlayList_[i]->canvas.get()) c->renderOrder_ = static_cast<int>(i);
}

void UISystem::AddCameraItems(const Camera& camera, RenderFrame& frame, std::vector<DrawItem>& items) {
  if (!geometryReady_) BuildGeometry(frame);
  for (size_t n = 0; n < builtCount_; ++n) {
    const Built& b = built_[n];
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
  overlayList_.clear();
  for (size_t i = 0; i < builtCount_; ++i)
    if (built_[i].mode == RenderMode::ScreenSpaceOverlay && built_[i].canvas) overlayList_.push_back(&built_[i]);
  SortByOrder(overlayList_);
  for (const Built* b : overlayList_) overlay.insert(overlay.end(), b->items.begin(), b->items.end());
}

}  // namespace engine
