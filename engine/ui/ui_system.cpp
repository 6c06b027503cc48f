/*
 * Keeps UI canvases laid out and turns their graphics into draw items for the renderer, redoing
 * only what changed. UpdateCanvases sizes the root canvases and reruns layout where recorded
 * inputs differ; Render then marks the geometry outdated, and the first request for camera or
 * overlay items builds it. Building collects batches per canvas, makes texts first, and then
 * patches a root's kept block or emits it afresh. Changes are found by comparing version counters
 * and exact word copies of settings, held in one RootState per root. The Built records read by the
 * item requests live inside those states.
 */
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

// Gives a canvas its place in hierarchy order. The indices are gathered from the object upwards,
// then reversed so that vector comparison starts at the scene and the topmost parent. {3, 0, 2}
// sorts before {3, 1}, and a parent sorts before its children because its key is a prefix of
// theirs.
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
  // Rectangles that do not meet give a size of zero instead of a negative one: x ranges 0 to 10
  // and 20 to 30 yield width 0 at x = 20.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rect's bounding box in the root canvas's plane.
Rect RectInRoot(const RectTransform* rt, const Matrix4x4& toRoot) {
  // A rectangle rotated against the root grows to its axis-aligned bounds here, and those bounds
  // are what clipping uses.
  Matrix4x4 m = toRoot * rt->transform()->localToWorldMatrix();
  Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  for (const Vector3& c : rt->GetLocalCorners()) {
    Vector2 p(m * Vector4(c, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Sets a world position, rotation and uniform scale, calling a setter only where the value
// differs. The local scale cancels the parent's: world scale 1 under a parent of scale 2 needs
// 0.5. A parent axis scaled to zero gets zero, which avoids a division by zero.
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
    // The ends lie on different sides, so they differ on this axis and the divisor is not zero. An
    // edge from 2 to 6 cut at 3 is interpolated at 0.25. Texture coordinates and colour move along
    // with the position, so a cut triangle keeps its look.
    if (ia != ib) out.push_back(Lerp(a, b, (bound - a.p[axis]) / (b.p[axis] - a.p[axis])));
  }
  poly.swap(out);
}

}  // namespace

// --- batches ------------------------------------------------------------------------------

namespace detail {
namespace {
// What a branch of the hierarchy inherits while its batch is collected. It is passed by value, so
// a change made for one object reaches its children but not its siblings.
struct VisitState {
  GroupState group;
  bool clipped = false;
  Rect clip;
  const Canvas* canvas = nullptr;
};

// Folds the enabled groups on `go` and above into `s`, noting the groups read.
void GroupsAt(const GameObject* go, GroupState& s, std::vector<const Component*>& watched) {
  // The recursion goes up before it applies anything, so groups are folded from the outermost
  // inwards.
  if (Transform* p = go->transform()->parent()) GroupsAt(p->gameObject(), s, watched);
  for (auto& comp : go->components())
    if (auto* g = ComponentCast<CanvasGroup>(comp.get()); g && g->enabled()) watched.push_back(g);
  ApplyGroups(go, s);
}

// Walks one object and its children in hierarchy order and adds an entry per enabled graphic. A
// nested canvas that sorts on its own ends the walk here and is handed back through `nested`;
// other nested canvases only become the canvas of the entries below them. The batch's own root
// skips that test, as it would otherwise end its own collection.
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
      out.watched.push_back(c);
      if (c->overrideSorting) {
        if (nested) nested->push_back(c);
        return;
      }
      if (!here) here = c;
    }
    if (here) st.canvas = here;
  }
  Mask* mask = nullptr;
  bool clips = false;
  RectTransform* rt = nullptr;
  for (auto& comp : go->components()) {
    Component* c = comp.get();
    if (auto* g = ComponentCast<CanvasGroup>(c)) {
      if (g->enabled()) out.watched.push_back(g);
    } else if (auto* m = ComponentCast<Mask>(c)) {
      out.watched.push_back(m);
      if (m->MaskEnabled()) mask = m;
    } else if (auto* r = ComponentCast<RectMask2D>(c)) {
      clips = clips || r->enabled();
    } else if (!rt) {
      rt = ComponentCast<RectTransform>(c);
    }
  }
  ApplyGroups(go, st.group);
  Transform* t = go->transform();
  for (auto& comp : go->components()) {
    auto* g = ComponentCast<Graphic>(comp.get());
    if (!g || !g->enabled()) continue;
    UIGraphicEntry e;
    e.graphic = g;
    // The depth is the entry's index in the batch, so later and deeper objects get higher numbers.
    e.depth = static_cast<int>(out.graphics.size());
    e.alpha = st.group.alpha;
    e.blocksRaycasts = st.group.blocksRaycasts;
    e.interactable = st.group.interactable;
    e.clipped = st.clipped;
    e.clip = st.clip;
    e.hidden = mask && !mask->showMaskGraphic && mask->graphic() == g;
    e.canvas = st.canvas;
    e.rect = rt;
    e.transform = t;
    out.graphics.push_back(e);
  }
  // Clipping is narrowed after this object's own graphics were added, so a mask affects its
  // children and not the picture on its own object. Nested masks intersect with what was
  // inherited.
  clips = clips || mask != nullptr;
  if (clips) {
    out.clips = true;
    if (rt) {
      Rect r = RectInRoot(rt, toRoot);
      st.clip = st.clipped ? Intersect(st.clip, r) : r;
      st.clipped = true;
    }
  }
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), false, st, toRoot, out, nested);
}
}  // namespace

// Fills `out` for one canvas. Groups above the canvas are folded in first because the walk starts
// at the canvas itself. Clip rectangles are not carried in the same way: each batch starts
// unclipped. Nested canvases with their own sorting are appended to `nested` for the caller to
// collect in turn.
void CollectBatch(Canvas* canvas, UIBatch& out, std::vector<Canvas*>* nested) {
  out.canvas = canvas;
  out.root = canvas->rootCanvas();
  out.graphics.clear();
  out.watched.clear();
  out.clips = false;
  GameObject* go = canvas->gameObject();
  VisitState st;
  st.canvas = canvas;
  if (Transform* p = go->transform()->parent()) GroupsAt(p->gameObject(), st.group, out.watched);
  Visit(go, true, st, out.root->transform()->worldToLocalMatrix(), out, nested);
}
}  // namespace detail

// --- the system ---------------------------------------------------------------------------

UISystem::UISystem() {
  if (RenderSystem* r = RenderSystem::Get()) r->AddContributor(this);
}

// Takes the system out of the renderer's list only if a runtime and a render system still exist,
// without creating either during shutdown.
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

// Resets the depth of the graphics drawn from this state to -1, the value for a graphic that is
// not drawn. References to graphics destroyed meanwhile are skipped.
void UISystem::ForgetDrawn(RootState& st) {
  for (auto& r : st.drawn)
    if (Graphic* g = r.get()) g->depth_ = -1;
  st.drawn.clear();
}

const std::vector<Canvas*>& UISystem::Roots() {
  // The sorted list is reused until a canvas is added or removed or the hierarchy version moves.
  // The caller gets a reference to the member, so code that may change the hierarchy while looping
  // copies the list first.
  if (!rootsDirty_ && rootsVersion_ == HierarchyVersion()) return roots_;
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<std::pair<std::vector<int>, Canvas*>> roots;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.emplace_back(HierarchyKey(c->gameObject()), c);
  }
  // Sorting by hierarchy key makes the order independent of when canvases were registered. Later
  // ties in sortingOrder rest on it.
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  roots_.clear();
  for (auto& [k, c] : roots) roots_.push_back(c);
  // States are dropped between frames only (the frame's geometry holds on to them).
  if (!building_) {
    std::erase_if(states_, [this](const std::unique_ptr<RootState>& st) {
      if (st->canvas && std::find(roots_.begin(), roots_.end(), st->canvas.get()) != roots_.end()) return false;
      ForgetDrawn(*st);
      geometryReady_ = false;  // the frame's geometry named it
      return true;
    });
  }
  rootsDirty_ = false;
  rootsVersion_ = HierarchyVersion();
  return roots_;
}

std::vector<Canvas*> UISystem::RootCanvases() { return Roots(); }

namespace {
// What a layout or a graphic's geometry reads, written out as plain words so that a later
// frame compares them exactly. Pointers name objects that stay alive meanwhile.
struct KeyWriter {
  std::vector<uint32_t>& buf;
  size_t n = 0;
  explicit KeyWriter(std::vector<uint32_t>& b) : buf(b) {}
  // Makes room for `k` more words: every writer below makes room for what it adds at most.
  void Room(size_t k) {
    if (n + k > buf.size()) buf.resize(n + k + 256);
  }
  // Writes without a bounds check. Callers reserve space with Room first; only the string version
  // does that for itself.
  void Add(uint32_t v) { buf[n++] = v; }
  void Add(uint64_t v) {
    Add(static_cast<uint32_t>(v));
    Add(static_cast<uint32_t>(v >> 32));
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(float f) {
    uint32_t u;
    // The bits are copied, so comparison is exact: 0.0 and -0.0 count as different, while a NaN
    // equals the same NaN and does not force a rebuild every frame.
    std::memcpy(&u, &f, sizeof u);
    Add(u);
  }
  void Add(int i) { Add(static_cast<uint32_t>(i)); }
  void Add(bool b) { Add(static_cast<uint32_t>(b ? 1 : 0)); }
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
  void Add(std::string_view s) {
    size_t words = (s.size() + 3) / 4;
    Room(words + 1);
    Add(static_cast<uint32_t>(s.size()));
    // The last word is cleared before the copy, because a string of 5 bytes fills two words and
    // leaves 3 bytes that would otherwise hold remains of an earlier key. The length written in
    // front tells apart strings that differ only in trailing zero bytes.
    if (words) buf[n + words - 1] = 0;
    if (!s.empty()) std::memcpy(buf.data() + n, s.data(), s.size());
    n += words;
  }
  bool Same(const uint32_t* stored, size_t count) const {
    if (count != n) return false;
    const uint32_t* a = buf.data();
    uint32_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff |= a[i] ^ stored[i];
    return diff == 0;
  }
  bool Same(const std::vector<uint32_t>& stored) const { return Same(stored.data(), stored.size()); }
};

// Fixed-size parts of one writer call stay below this many words.
constexpr size_t kKeyRoom = 96;

// The font texts without one use, looked up once per pass.
const Font* g_defaultFont = nullptr;

std::vector<uint32_t>& KeyScratch() {
  static std::vector<uint32_t> s(256);
  return s;
}

template <class T>
bool Is(const Component* c) {
  // Matches the exact type only. A derived class may read more than the fields written for its
  // base, so it has to fall through to the unknown kinds.
  return c->componentTypeId() != 0 && c->componentTypeId() == detail::ComponentTypeId<T>();
}

bool Usable(const std::shared_ptr<Sprite>& s) { return s && IsAlive(s) && s->texture() && IsAlive(s->texture()); }

// A sprite as a layout measures it (by value, so another sprite at the same address counts).
void AddSpriteSize(KeyWriter& k, const std::shared_ptr<Sprite>& s) {
  bool usable = Usable(s);
  // An unusable sprite writes just this flag, so a texture that is lost or arrives later changes
  // the words.
  k.Add(usable);
  if (!usable) return;
  k.Add(s->rect());
  k.Add(s->pixelsPerUnit());
}

const Font* FontOf(const Text* t) { return t->font ? t->font.get() : g_defaultFont; }

void AddTextInputs(KeyWriter& k, const Text* t) {
  k.Add(std::string_view(t->text));
  // Reserved after the text, since a string makes room only for its own words.
  k.Room(kKeyRoom);
  k.Add(FontOf(t));
  k.Add(t->fontSize);
  k.Add(t->lineSpacing);
  k.Add(static_cast<int>(t->alignment));
  k.Add(static_cast<int>(t->horizontalOverflow));
  k.Add(static_cast<int>(t->verticalOverflow));
  k.Add(t->supportRichText);
  k.Add(t->spriteSet.get());
  if (t->spriteSet) {
    k.Add(static_cast<uint32_t>(t->spriteSet->sprites.size()));
    // Each sprite takes at most 8 words: two for the address, one flag, four for the rectangle and
    // one for the pixels per unit. The 8 spare words hold the atlas address and version that
    // GeometryWords adds afterwards without reserving again.
    k.Room(t->spriteSet->sprites.size() * 8 + 8);
    for (const auto& sp : t->spriteSet->sprites) {
      k.Add(sp.get());
      AddSpriteSize(k, sp);
    }
  }
}

// What an image's size reads, but the canvas's reference pixels per unit (the canvas's input).
void AddImageInputs(KeyWriter& k, const Image* img) {
  AddSpriteSize(k, img->sprite);
  k.Add(static_cast<int>(img->type));
  k.Add(img->preserveAspect);
  k.Add(img->pixelsPerUnitMultiplier);
}

void AddPadding(KeyWriter& k, const LayoutGroup* g) {
  k.Add(g->padding.left);
  k.Add(g->padding.right);
  k.Add(g->padding.top);
  k.Add(g->padding.bottom);
  k.Add(static_cast<int>(g->childAlignment));
}

enum class LayoutRole { None, Input, Unknown };

// Writes what a layout reads from `c`; Unknown when `c` takes part in layout in a way we
// cannot watch (a layout element or controller of a kind not known here).
LayoutRole LayoutWords(const Component* c, KeyWriter& k) {
  k.Room(kKeyRoom);
  if (Is<Image>(c)) {
    AddImageInputs(k, static_cast<const Image*>(c));
  } else if (Is<Text>(c)) {
    AddTextInputs(k, static_cast<const Text*>(c));
  } else if (Is<Canvas>(c)) {
    k.Add(static_cast<const Canvas*>(c)->referencePixelsPerUnit);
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
    // A derived or foreign layout component ends up here, and its inputs cannot be listed.
    // Reporting it as unknown makes the root lay out on every update instead of missing a change.
    Component* mc = const_cast<Component*>(c);
    if (ComponentCast<ILayoutElement>(mc) || ComponentCast<ILayoutController>(mc)) return LayoutRole::Unknown;
    return LayoutRole::None;
  }
  return LayoutRole::Input;
}

// The settings of a canvas, group or mask a batch collection read.
void WatchWords(const Component* c, KeyWriter& k) {
  k.Room(kKeyRoom);
  if (auto* g = ComponentCast<CanvasGroup>(const_cast<Component*>(c))) {
    k.Add(g->alpha);
    k.Add(g->interactable);
    k.Add(g->blocksRaycasts);
    k.Add(g->ignoreParentGroups);
  } else if (auto* m = ComponentCast<Mask>(const_cast<Component*>(c))) {
    k.Add(m->showMaskGraphic);
  } else if (auto* cv = ComponentCast<Canvas>(const_cast<Component*>(c))) {
    k.Add(cv->overrideSorting);
  }
}

// Whether an enabled mesh modifier sits on the graphic's object.
bool HasMeshModifier(const Graphic* g) {
  for (const auto& c : g->gameObject()->components()) {
    auto* m = ComponentCast<IMeshModifier>(c.get());
    auto* b = ComponentCast<Behaviour>(c.get());
    // A modifier that is not a Behaviour has no enabled flag and counts as enabled.
    // PrepareGeometry applies the same test when it runs the modifiers.
    if (m && (!b || b->enabled())) return true;
  }
  return false;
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

// Whether a layout reads the sizes the elements on `go` ask for: a fitter on it, or a row or
// column group on its parent (a grid sizes its cells itself).
bool SizesRead(const GameObject* go) {
  for (auto& c : go->components())
    if (Is<ContentSizeFitter>(c.get())) return true;
  Transform* p = go->transform()->parent();
  if (!p) return false;
  for (auto& c : p->gameObject()->components())
    if (Is<HorizontalLayoutGroup>(c.get()) || Is<VerticalLayoutGroup>(c.get())) return true;
  return false;
}

bool HasEnabledGroup(const GameObject* go) {
  for (auto& c : go->components())
    if (auto* g = ComponentCast<LayoutGroup>(c.get()); g && g->isActiveAndEnabled()) return true;
  return false;
}

// Words of what `g`'s geometry is made from (besides its place); false for kinds of graphic
// not known here, which are made afresh every frame.
bool GeometryWords(const Graphic* g, const detail::UIGraphicEntry& e, const Canvas* root,
                          const Material* material, KeyWriter& k) {
  k.Room(kKeyRoom);
  k.Add(g->color);
  k.Add(g->tintColor());
  k.Add(material);
  RectTransform* rt = e.rect ? e.rect : g->rectTransform();
  k.Add(rt->rect());
  if (Is<Image>(g)) {
    // The sprite is held by the built geometry and never changes: its address stands for
    // its texture, rect and borders.
    auto* img = static_cast<const Image*>(g);
    bool usable = Usable(img->sprite);
    k.Add(img->sprite.get());
    k.Add(usable);
    // A usable sprite's address already stands for its texture. Without one the graphic's fallback
    // texture is written, so a change of that is noticed too.
    if (!usable) k.Add(g->mainTexture());
    k.Add(static_cast<int>(img->type));
    k.Add(img->preserveAspect);
    k.Add(img->pixelsPerUnitMultiplier);
    k.Add(e.canvas ? e.canvas->referencePixelsPerUnit : 100.0f);
    k.Add(static_cast<int>(img->fillMethod));
    k.Add(img->fillOrigin);
    k.Add(img->fillClockwise);
    k.Add(img->fillCenter);
    k.Add(Vector2(img->spriteBorder.x, img->spriteBorder.y));
    k.Add(Vector2(img->spriteBorder.z, img->spriteBorder.w));
    k.Add(img->fillAmount());
  } else if (Is<Text>(g)) {
    auto* t = static_cast<const Text*>(g);
    k.Add(root ? root->scaleFactor() : 1.0f);
    AddTextInputs(k, t);
    if (const Font* f = FontOf(t)) {
      // The atlas growing moves every glyph's texture coordinates.
      k.Add(f->atlas().get());
      k.Add(f->atlasVersion());
    } else {
      k.Add(g->mainTexture());
    }
  } else if (Is<RawImage>(g)) {
    auto* raw = static_cast<const RawImage*>(g);
    k.Add(g->mainTexture());
    k.Add(raw->uvRect);
  } else if (Is<Graphic>(g)) {
    k.Add(g->mainTexture());
  } else {
    return false;
  }
  return true;
}
}  // namespace

// Finds the state of a root or makes one. States are held by unique_ptr, so a reference to one
// stays valid when the list grows, though not when that state itself is dropped.
UISystem::RootState& UISystem::StateOf(Canvas* root) {
  for (auto& st : states_)
    if (st->canvas.get() == root) return *st;
  states_.push_back(std::make_unique<RootState>());
  states_.back()->canvas = root;
  return *states_.back();
}

void UISystem::CollectLayoutInputs(Canvas* root, RootState& st) {
  st.inputs.clear();
  // Input i owns the words from offsets[i] up to offsets[i + 1], hence the leading zero. Two
  // inputs of 3 and 5 words give the offsets 0, 3 and 8.
  st.offsets.assign(1, 0);
  st.words.clear();
  st.alwaysLayout = false;
  KeyWriter k(KeyScratch());
  walk_.clear();
  walk_.push_back(root->gameObject());
  while (!walk_.empty()) {
    GameObject* go = walk_.back();
    walk_.pop_back();
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components()) {
      k.n = 0;
      LayoutRole role = LayoutWords(c.get(), k);
      if (role == LayoutRole::Unknown) {
        // The lists stay incomplete here. That does no harm because alwaysLayout makes UpdateRoot
        // take the whole-root path, which does not read them.
        st.alwaysLayout = true;
        return;
      }
      if (role == LayoutRole::None) continue;
      // An image's or a text's sizes count only where a layout reads them.
      if ((Is<Image>(c.get()) || Is<Text>(c.get())) && !SizesRead(go)) continue;
      st.inputs.push_back(c.get());
      st.words.insert(st.words.end(), k.buf.begin(), k.buf.begin() + static_cast<std::ptrdiff_t>(k.n));
      st.offsets.push_back(static_cast<uint32_t>(st.words.size()));
    }
    Transform* t = go->transform();
    // Children are pushed last to first so that the stack returns them in sibling order.
    for (int i = t->childCount() - 1; i >= 0; --i) walk_.push_back(t->GetChild(i)->gameObject());
  }
}

// Lays out again only the parts of the root that the changed inputs reach: from each input's
// object up through the parents that lay their children out. False when that is the whole
// root (or cannot be told), which the caller then lays out whole.
bool UISystem::RelayoutParts(Canvas* root, RootState& st, const std::vector<size_t>& changed) {
  parts_.clear();
  Transform* rootT = root->transform();
  for (size_t i : changed) {
    Component* c = st.inputs[i];
    // The reference pixels per unit of a canvas reach every image below it.
    if (Is<Canvas>(c)) return false;
    Transform* t = c->transform();
    // Climbs while the parent has an enabled layout group, since its other children may move as
    // well. A text in a row inside a plain panel climbs to the row and stops there, as the panel
    // arranges nothing.
    while (t != rootT) {
      Transform* p = t->parent();
      if (!p || !HasEnabledGroup(p->gameObject())) break;
      t = p;
    }
    if (t == rootT) return false;
    // A nested canvas in between is laid out with the root all the same.
    auto* rt = t->gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    parts_.emplace_back(rt);
  }
  // Parts inside other parts are laid out with them.
  size_t kept = 0;
  for (size_t i = 0; i < parts_.size(); ++i) {
    RectTransform* a = parts_[i].get();
    bool inside = false;
    for (size_t j = 0; j < parts_.size() && !inside; ++j) {
      RectTransform* b = parts_[j].get();
      if (i == j || !b) continue;
      // Of two equal parts the first is kept, so an element changed twice is rebuilt once.
      inside = a == b ? j < i : a->transform()->IsChildOf(b->transform());
    }
    if (!inside) parts_[kept++] = parts_[i];
  }
  parts_.resize(kept);
  for (auto& part : parts_) {
    if (RectTransform* rt = part.get()) {
      rt->ForceUpdateRectTransforms();
      LayoutRebuilder::Rebuild(rt, false);
    }
  }
  parts_.clear();
  return true;
}

// Fits one root canvas to its screen or camera, then lays out as little as the recorded inputs
// allow. With unchanged inputs it returns before any layout runs; otherwise it rebuilds parts or
// the whole root and records the new inputs for the next call.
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
    // At least one pixel per axis keeps the sizes and the divisions below meaningful for a
    // minimised window.
    px = glm::max(px, Vector2(1.0f));
    float s = scaler ? scaler->ComputeScaleFactor(px) : root->ownScale_;
    // Written as a negation so that NaN is replaced as well as zero and negative factors.
    if (!(s > 0)) s = 1.0f;
    if (scaler) root->referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    root->scale_ = s;
    // Canvas units times scale give pixels: 1920 by 1080 at scale 1.5 becomes a canvas of 1280 by
    // 720.
    Vector2 size = px / s;
    if (!cam) {
      // An overlay canvas is centred at half the pixel size and scaled by the same factor, so one
      // world unit is one pixel with the origin in a corner.
      SetWorldPose(t, Vector3(px * 0.5f, 0.0f), Quat::identity(), s);
    } else {
      Transform* ct = cam->transform();
      float d = root->planeDistance;
      // The height the camera sees at distance d decides the scale. With a 60 degree field of view
      // and d = 100 it is about 115.5, so a canvas 720 units high gets a scale near 0.16 and fills
      // the view.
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
  // Rect changes made by layout passes stay inside their own root; any other one may reach
  // every root.
  uint64_t outsideRects = detail::RectVersion() - layoutRectChanges_;
  bool whole = force || !st.valid || st.alwaysLayout || st.hierarchy != HierarchyVersion() ||
               st.rects != outsideRects;
  changed_.clear();
  if (!whole) {
    KeyWriter k(KeyScratch());
    for (size_t i = 0; i < st.inputs.size(); ++i) {
      k.n = 0;
      // The recorded components are read only after the hierarchy version matched. One that no
      // longer counts as an input makes the record useless, so the whole root is done.
      if (LayoutWords(st.inputs[i], k) != LayoutRole::Input) {
        whole = true;
        break;
      }
      if (!k.Same(st.words.data() + st.offsets[i], st.offsets[i + 1] - st.offsets[i])) changed_.push_back(i);
    }
    if (!whole && changed_.empty()) return;
  }
  // Layout can run callbacks that destroy the canvas, so it is checked through a reference before
  // its state is looked up again.
  Ref<Canvas> alive(root);
  uint64_t before = detail::RectVersion();
  uint64_t shape = HierarchyVersion();
  if (whole || !RelayoutParts(root, st, changed_)) {
    rt->ForceUpdateRectTransforms();
    LayoutRebuilder::Rebuild(rt, false);
  }
  layoutRectChanges_ += detail::RectVersion() - before;
  if (!alive) return;
  // The pass may have made or removed objects: look the state up again.
  RootState& now = StateOf(root);
  // This short path needs the same state and an untouched hierarchy, as only then does the input
  // list still fit. All words are rewritten because one text changing its length moves the offsets
  // after it.
  if (&now == &st && !whole && HierarchyVersion() == shape) {
    // Same inputs: only the words of the changed ones moved.
    KeyWriter k(KeyScratch());
    std::vector<uint32_t>& fresh = freshWords_;
    fresh.clear();
    for (size_t i = 0; i < st.inputs.size(); ++i) {
      k.n = 0;
      LayoutWords(st.inputs[i], k);
      fresh.insert(fresh.end(), k.buf.begin(), k.buf.begin() + static_cast<std::ptrdiff_t>(k.n));
      st.offsets[i + 1] = static_cast<uint32_t>(fresh.size());
    }
    st.words.swap(fresh);
  } else {
    CollectLayoutInputs(root, now);
  }
  // The versions are taken after the pass, so that its own changes do not count as new ones on the
  // next update.
  now.valid = true;
  now.hierarchy = HierarchyVersion();
  now.rects = detail::RectVersion() - layoutRectChanges_;
}

void UISystem::UpdateCanvases() { UpdateCanvases(false); }

void UISystem::UpdateCanvases(bool force) {
  // A layout callback that forces an update gets the one already running.
  if (updating_) return;
  // Clears the flag on every way out, including an exception, so one failed pass does not block
  // all later updates.
  struct Flag {
    bool& f;
    explicit Flag(bool& b) : f(b) { f = true; }
    ~Flag() { f = false; }
  } flag(updating_);
  std::shared_ptr<Font> font = Font::Default();
  // The global is a plain pointer for quick reading while keys are written. The local shared
  // pointer keeps the font alive during this pass.
  g_defaultFont = font.get();
  std::vector<Ref<Canvas>> roots;
  // The member's memory is borrowed for this loop and returned at the end. The roots are held as
  // references because laying out one may destroy another.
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
  // Geometry is not built here. The first camera or overlay request of the frame does it, and
  // later requests share the result.
  geometryReady_ = false;
}

const Material* UISystem::MaterialOf(const Graphic* g) const {
  return g->material_ && IsAlive(g->material_) ? g->material_.get() : defaultMaterial_.get();
}

// Tells whether the built geometry can be used as it is. `cacheable` is set in either case, so the
// caller learns whether a rebuilt result may be kept. Alpha, clip and both matrices are compared
// outside the key because the vertices already contain them.
bool UISystem::Fresh(const detail::UIGraphicEntry& e, const Canvas* root, const Matrix4x4& fromRoot,
                     bool& cacheable) {
  const Graphic* g = e.graphic;
  const Graphic::BuiltGeometry& built = g->built_;
  KeyWriter k(KeyScratch());
  cacheable = GeometryWords(g, e, root, MaterialOf(g), k);
  // Modifiers (shadows) change with their own fields: such graphics are made every frame.
  if (cacheable && IMeshModifier::liveCount() > 0 && HasMeshModifier(g)) cacheable = false;
  return cacheable && built.valid && k.Same(built.key) && built.alpha == e.alpha && built.clipped == e.clipped &&
         (!e.clipped || built.clip == e.clip) && built.rootToWorld == fromRoot &&
         built.toWorld == e.transform->localToWorldMatrix();
}

// Brings the graphic's built geometry up to date.
UISystem::Prepared UISystem::PrepareGeometry(const detail::UIGraphicEntry& e, const Canvas* root,
                                             const Matrix4x4& fromRoot, const Matrix4x4& toRoot, bool& cacheable) {
  if (Fresh(e, root, fromRoot, cacheable)) return Prepared::Kept;
  GeometryScratch& sc = Scratch();
  Graphic* g = e.graphic;
  Ref<Graphic> alive(g);
  Graphic::BuiltGeometry& built = g->built_;
  Matrix4x4 toWorld = e.transform->localToWorldMatrix();
  // Marked invalid first, so that leaving early cannot let half-made geometry pass as current
  // later.
  built.valid = false;
  built.vertices.clear();
  built.indices.clear();
  built.runs.clear();
  UIMesh& mesh = sc.mesh;
  mesh.Clear();
  Guard("Graphic.PopulateMesh", g, [&] { g->PopulateMesh(mesh); });
  // The callback may have destroyed the graphic, and `built` with it, so nothing of it is touched
  // before this check.
  if (!alive) return Prepared::Gone;
  bool modified = IMeshModifier::liveCount() > 0 && HasMeshModifier(g);
  if (modified) {
    for (const auto& c : g->gameObject()->components()) {
      auto* m = ComponentCast<IMeshModifier>(c.get());
      auto* b = ComponentCast<Behaviour>(c.get());
      if (m && (!b || b->enabled())) Guard("IMeshModifier.ModifyMesh", g, [&] { m->ModifyMesh(mesh); });
    }
    if (!alive) return Prepared::Gone;
  }
  if (!mesh.indices.empty()) {
    if (mesh.parts.empty()) mesh.parts.push_back({nullptr, 0, static_cast<uint32_t>(mesh.indices.size())});
    // Vertices go to the root canvas's plane first, because that is where the clip rectangles are
    // axis-aligned. The emit step takes the result on to world space.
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
      return v.p.x >= e.clip.xMin() && v.p.x <= e.clip.xMax() && v.p.y >= e.clip.yMin() && v.p.y <= e.clip.yMax();
    };
    const Texture* mainTex = g->mainTexture();
    const auto& cv = sc.cv;
    for (const UIMesh::Part& part : mesh.parts) {
      sc.verts.clear();
      sc.local.clear();
      // Maps mesh vertices to emitted ones, so triangles that share a vertex emit it once. It
      // starts anew for each part, as does the list it points into.
      sc.remap.assign(mesh.vertices.size(), -1);
      size_t end = std::min<size_t>(part.firstIndex + part.indexCount, mesh.indices.size());
      for (size_t k = part.firstIndex; k + 2 < end; k += 3) {
        uint32_t tri[3] = {mesh.indices[k], mesh.indices[k + 1], mesh.indices[k + 2]};
        if (tri[0] >= cv.size() || tri[1] >= cv.size() || tri[2] >= cv.size()) continue;
        // Triangles fully inside the clip keep their shared vertices; only those crossing or
        // outside it pay for polygon clipping.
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
        // A clipped triangle is still convex, so it is split as a fan around its first corner:
        // five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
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
      built.runs.push_back({firstIndex, static_cast<uint32_t>(sc.local.size()), part.texture ? part.texture : mainTex});
    }
  }
  if (modified) cacheable = false;
  static uint64_t builds = 0;
  // A running number identifies this build. Patch compares it with the number in the entry to
  // notice geometry remade since it was copied, as happens in the earlier pass over texts.
  built.build = ++builds;
  if (cacheable) {
    // Taken after making: a text's atlas may have grown meanwhile, which its triangles show.
    KeyWriter k(KeyScratch());
    GeometryWords(g, e, root, MaterialOf(g), k);
    built.key.assign(k.buf.begin(), k.buf.begin() + static_cast<std::ptrdiff_t>(k.n));
  }
  built.valid = cacheable;
  built.toWorld = toWorld;
  built.rootToWorld = fromRoot;
  built.alpha = e.alpha;
  built.clipped = e.clipped;
  built.clip = e.clip;
  if (cacheable) {
    // Hold what the words name by address.
    built.pins[0] = g->material_ && IsAlive(g->material_) ? std::shared_ptr<const void>(g->material_)
                                                          : std::shared_ptr<const void>(defaultMaterial_);
    built.pins[1].reset();
    built.pins[2].reset();
    built.pinnedSprites.clear();
    if (Is<Image>(g)) {
      built.pins[1] = static_cast<const Image*>(g)->sprite;
    } else if (Is<RawImage>(g)) {
      built.pins[1] = static_cast<const RawImage*>(g)->texture;
    } else if (Is<Text>(g)) {
      auto* t = static_cast<const Text*>(g);
      built.pins[1] = t->activeFont();
      built.pins[2] = t->spriteSet;
      // The sprites are pinned one by one, as the set's list can be edited while the set itself
      // stays the same.
      if (t->spriteSet) built.pinnedSprites = t->spriteSet->sprites;
    }
  }
  return Prepared::Made;
}

// Tells whether the collected batches still describe the hierarchy. The version is compared first,
// because the watched components are plain pointers and may be read only while no object has come
// or gone.
bool UISystem::BatchesHold(const RootState& st) {
  if (!st.batchesValid || st.batchHierarchy != HierarchyVersion()) return false;
  KeyWriter k(KeyScratch());
  for (size_t i = 0; i < st.batchCount; ++i)
    for (const Component* c : st.batches[i].watched) WatchWords(c, k);
  return k.Same(st.watchWords);
}

void UISystem::CollectBatches(Canvas* root, RootState& st) {
  st.blockValid = false;
  pending_.clear();
  pending_.push_back(root);
  size_t count = 0;
  bool clips = false;
  // Goes by index because collecting a batch may append nested canvases to this same list, which
  // can move its storage. They are visited in turn until no more turn up.
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (count == st.batches.size()) st.batches.emplace_back();
    detail::CollectBatch(pending_[i], st.batches[count], &pending_);
    clips = clips || st.batches[count].clips;
    ++count;
  }
  st.batchCount = count;
  // Grows but does not shrink, so item buffers are reused. Only the first batchCount entries
  // belong to this frame.
  if (st.built.size() < count) st.built.resize(count);
  st.texts.clear();
  for (size_t i = 0; i < count; ++i)
    for (size_t n = 0; n < st.batches[i].graphics.size(); ++n)
      if (Is<Text>(st.batches[i].graphics[n].graphic))
        st.texts.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(n));
  KeyWriter k(KeyScratch());
  for (size_t i = 0; i < count; ++i)
    for (const Component* c : st.batches[i].watched) WatchWords(c, k);
  st.watchWords.assign(k.buf.begin(), k.buf.begin() + static_cast<std::ptrdiff_t>(k.n));
  st.batchHierarchy = HierarchyVersion();
  // Clip rectangles depend on transforms that the watch words do not record, so a root with
  // clipping collects its batches every frame.
  st.batchesValid = !clips;
}

// Brings the root's kept geometry up to date in place where only some graphics changed and
// each still makes as many vertices, indices and runs; false when it must be emitted afresh.
bool UISystem::Patch(RootState& st) {
  if (!st.blockValid) return false;
  if (st.batchCount == 0) return true;
  const Canvas* root = st.batches[0].root;
  Matrix4x4 fromRoot = root->transform()->localToWorldMatrix();
  // Kept vertices are in world space, so a moved root makes all of them outdated.
  if (fromRoot != st.rootWorld) return false;
  stale_.clear();
  KeyWriter k(KeyScratch());
  for (size_t i = 0; i < st.batchCount; ++i) {
    const auto& list = st.batches[i].graphics;
    for (size_t n = 0; n < list.size(); ++n) {
      const auto& e = list[n];
      if (e.hidden) continue;
      const Graphic* g = e.graphic;
      bool visible = e.alpha > 0.0f && g->color.a * g->tint_.a > 0.0f;
      // A graphic that appears or vanishes changes how many vertices the block holds, which cannot
      // be done in place.
      if (visible != e.shown) return false;
      if (!visible) continue;
      // The batch (and so the groups and clips) and the root are as they were when this
      // geometry went in: its own key and place are all that can have moved.
      bool stale = !e.kept || g->built_.build != e.build;
      if (!stale) {
        k.n = 0;
        GeometryWords(g, e, root, MaterialOf(g), k);
        stale = !k.Same(st.keys.data() + e.keyAt, e.keyCount) || e.transform->localToWorldMatrix() != st.worlds[e.slot];
      }
      if (stale) stale_.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(n));
    }
  }
  if (stale_.empty()) return true;
  Matrix4x4 toRoot = glm::inverse(fromRoot);
  for (auto [bi, n] : stale_) {
    detail::UIBatch& batch = st.batches[bi];
    detail::UIGraphicEntry& e = batch.graphics[n];
    bool cacheable = false;
    if (PrepareGeometry(e, batch.root, fromRoot, toRoot, cacheable) == Prepared::Gone) return false;
    Graphic* g = e.graphic;
    const Graphic::BuiltGeometry& built = g->built_;
    // Each entry owns a fixed range of the block, and the next one starts right behind it. A text
    // gaining a letter no longer fits, so the root is emitted afresh. Stopping halfway is allowed
    // because EmitRoot rewrites the whole block and all entry positions.
    if (built.vertices.size() != e.vertexCount || built.indices.size() != e.indexCount ||
        built.runs.size() != e.itemCount)
      return false;
    std::copy(built.vertices.begin(), built.vertices.end(), st.vertices.begin() + e.vertexAt);
    // Stored indices count from the start of the frame's vertices, so the block's own start is
    // added to the entry's position in it.
    uint32_t base = st.vertexStart + e.vertexAt;
    for (size_t j = 0; j < built.indices.size(); ++j) st.indices[e.indexAt + j] = base + built.indices[j];
    const Material* mat = MaterialOf(g);
    for (size_t r = 0; r < built.runs.size(); ++r) {
      DrawItem& d = st.built[bi].items[e.itemAt + r];
      d.firstIndex = st.indexStart + e.indexAt + built.runs[r].firstIndex;
      d.indexCount = built.runs[r].indexCount;
      d.texture = built.runs[r].texture;
      d.material = mat;
    }
    if (e.kept) {
      if (!cacheable || built.key.size() != e.keyCount) return false;
      std::copy(built.key.begin(), built.key.end(), st.keys.begin() + e.keyAt);
      st.worlds[e.slot] = built.toWorld;
    }
    e.build = built.build;
  }
  return true;
}

// Appends all graphics of a root to the frame and records where each one went, as offsets from the
// block's start. Patch uses these positions later, and the finished block is copied at the end if
// it can be kept.
void UISystem::EmitRoot(RootState& st, RenderFrame& frame) {
  uint32_t v0 = static_cast<uint32_t>(frame.vertices.size());
  uint32_t i0 = static_cast<uint32_t>(frame.indices.size());
  bool keep = st.batchesValid;
  st.keys.clear();
  uint32_t slot = 0;
  for (size_t n = 0; n < st.batchCount; ++n) {
    detail::UIBatch& batch = st.batches[n];
    Built& out = st.built[n];
    out.items.clear();
    Matrix4x4 fromRoot = batch.root->transform()->localToWorldMatrix();
    Matrix4x4 toRoot = glm::inverse(fromRoot);
    if (n == 0) st.rootWorld = fromRoot;
    for (auto& e : batch.graphics) {
      e.shown = false;
      e.kept = false;
      e.slot = slot++;
      e.vertexAt = static_cast<uint32_t>(frame.vertices.size()) - v0;
      e.indexAt = static_cast<uint32_t>(frame.indices.size()) - i0;
      e.itemAt = static_cast<uint32_t>(out.items.size());
      e.vertexCount = e.indexCount = e.itemCount = 0;
      Graphic* g = e.graphic;
      if (e.hidden) continue;
      // Graphics that are fully transparent still get their depth and are listed as drawn; only
      // hidden mask graphics are left out.
      g->depth_ = e.depth;
      st.drawn.emplace_back(g);
      if (e.alpha <= 0.0f || g->color.a * g->tint_.a <= 0.0f) continue;
      e.shown = true;
      bool cacheable = false;
      if (PrepareGeometry(e, batch.root, fromRoot, toRoot, cacheable) == Prepared::Gone) {
        // A graphic destroyed while being made leaves an entry that points to nothing, so the
        // block must not be reused next frame.
        keep = false;
        continue;
      }
      const Graphic::BuiltGeometry& built = g->built_;
      e.build = built.build;
      e.kept = cacheable && built.valid;
      if (e.kept) {
        e.keyAt = static_cast<uint32_t>(st.keys.size());
        e.keyCount = static_cast<uint32_t>(built.key.size());
        st.keys.insert(st.keys.end(), built.key.begin(), built.key.end());
        if (st.worlds.size() < slot) st.worlds.resize(slot * 2);
        st.worlds[e.slot] = built.toWorld;
      }
      // Nothing to draw, yet the entry keeps its key, so a text that is empty now is noticed by
      // Patch once it gets content.
      if (built.runs.empty()) continue;
      uint32_t first = frame.AddTriangles(built.vertices, built.indices);
      e.vertexCount = static_cast<uint32_t>(frame.vertices.size()) - v0 - e.vertexAt;
      e.indexCount = static_cast<uint32_t>(frame.indices.size()) - i0 - e.indexAt;
      e.itemCount = static_cast<uint32_t>(built.runs.size());
      // Indices past the vertices are dropped on the way: such geometry is not patched.
      if (e.vertexCount != built.vertices.size() || e.indexCount != built.indices.size()) keep = false;
      const Material* mat = MaterialOf(g);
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
  st.vertexStart = v0;
  st.indexStart = i0;
  st.blockValid = keep;
  if (keep) {
    // Copied from the frame rather than from the graphics, so the indices already hold their
    // absolute values and AppendBlock only has to shift them.
    st.vertices.assign(frame.vertices.begin() + v0, frame.vertices.end());
    st.indices.assign(frame.indices.begin() + i0, frame.indices.end());
  }
}

// Adds the kept block to a new frame. Its place depends on what was added before it, so indices
// and item starts are moved by the difference when that has changed.
void UISystem::AppendBlock(RootState& st, RenderFrame& frame) {
  uint32_t v0 = static_cast<uint32_t>(frame.vertices.size());
  uint32_t i0 = static_cast<uint32_t>(frame.indices.size());
  if (v0 != st.vertexStart) {
    uint32_t dv = v0 - st.vertexStart;  // wraps for a move down, which the sum undoes
    // Unsigned arithmetic handles both directions: with the start moving from 1000 to 400, index
    // 1005 becomes 405 although the difference itself wraps.
    for (uint32_t& i : st.indices) i += dv;
    st.vertexStart = v0;
  }
  if (i0 != st.indexStart) {
    uint32_t di = i0 - st.indexStart;
    for (size_t n = 0; n < st.batchCount; ++n)
      for (DrawItem& d : st.built[n].items) d.firstIndex += di;
    st.indexStart = i0;
  }
  frame.vertices.insert(frame.vertices.end(), st.vertices.begin(), st.vertices.end());
  frame.indices.insert(frame.indices.end(), st.indices.begin(), st.indices.end());
}

// Builds the frame's geometry for all roots in separate passes: states, batches, texts, patching,
// clearing of old depths, and then output. Finishing a pass for all roots before the next begins
// matters because roots share font atlases, and a text in one may change what another has to redo.
void UISystem::BuildGeometry(RenderFrame& frame) {
  geometryReady_ = true;
  builtList_.clear();
  defaultMaterial_ = Graphic::defaultGraphicMaterial();
  defaultFont_ = Font::Default();
  g_defaultFont = defaultFont_.get();
  // A copy, because callbacks run while geometry is made and may change the canvases and so the
  // cached list.
  frameRoots_ = Roots();
  const std::vector<Canvas*>& roots = frameRoots_;
  struct Flag {
    bool& f;
    explicit Flag(bool& b) : f(b) { f = true; }
    ~Flag() { f = false; }
  } flag(building_);
  // Every root's state first, so none moves while the others are worked on.
  for (Canvas* root : roots) StateOf(root);
  for (Canvas* root : roots) {
    RootState& st = StateOf(root);
    if (!BatchesHold(st)) CollectBatches(root, st);
  }
  // Texts are made first, as they may grow a font atlas; a kept text's words name the atlas
  // version, so one whose atlas grew meanwhile is made again when it is drawn.
  for (Canvas* root : roots) {
    RootState& st = StateOf(root);
    if (st.texts.empty()) continue;
    const Canvas* r = st.batches[0].root;
    Matrix4x4 fromRoot = r->transform()->localToWorldMatrix();
    Matrix4x4 toRoot = glm::inverse(fromRoot);
    for (auto [bi, n] : st.texts) {
      const detail::UIGraphicEntry& e = st.batches[bi].graphics[n];
      Graphic* g = e.graphic;
      if (e.hidden || e.alpha <= 0.0f || g->color.a * g->tint_.a <= 0.0f) continue;
      bool cacheable = false;
      if (PrepareGeometry(e, r, fromRoot, toRoot, cacheable) == Prepared::Gone) {
        // The text list and the batch still name the destroyed graphic, so the rest of this root's
        // texts are left and its block is not patched.
        st.blockValid = false;
        break;
      }
    }
  }
  for (Canvas* root : roots) {
    RootState& st = StateOf(root);
    st.reuse = Patch(st);
  }
  // Graphics no longer drawn lose their depth before the others take theirs.
  for (Canvas* root : roots) {
    RootState& st = StateOf(root);
    if (!st.reuse) ForgetDrawn(st);
  }
  int sequence = 0;
  for (Canvas* root : roots) {
    RootState& st = StateOf(root);
    if (st.reuse)
      AppendBlock(st, frame);
    else
      EmitRoot(st, frame);
    for (size_t i = 0; i < st.batchCount; ++i) {
      Built& b = st.built[i];
      const detail::UIBatch& batch = st.batches[i];
      // Canvas, mode and sorting are read again each frame, also for a reused block, so a new
      // sortingOrder takes effect without remaking geometry.
      b.canvas = batch.canvas;
      b.root = batch.root;
      b.mode = batch.root->effectiveRenderMode();
      b.layer = batch.canvas->sortingLayerValue();
      b.order = batch.canvas->sortingOrder();
      b.sequence = sequence++;
      builtList_.push_back(&b);
    }
  }
  // Overlays draw by sortingOrder, ties in hierarchy order.
  overlayList_.clear();
  for (const Built* b : builtList_)
    if (b->mode == RenderMode::ScreenSpaceOverlay) overlayList_.push_back(b);
  SortByOrder(overlayList_);
  for (size_t i = 0; i < overlayList_.size(); ++i)
    if (Canvas* c = overlayList_[i]->canvas.get()) c->renderOrder_ = static_cast<int>(i);
}

// Adds the items of canvases this camera shows. A canvas in camera mode appears only for its own
// camera, while one in world space goes to each camera that draws its layer. Overlays are left to
// AddOverlayItems.
void UISystem::AddCameraItems(const Camera& camera, RenderFrame& frame, std::vector<DrawItem>& items) {
  if (!geometryReady_) BuildGeometry(frame);
  for (const Built* bp : builtList_) {
    const Built& b = *bp;
    Canvas* root = b.root.get();
    Canvas* canvas = b.canvas.get();
    if (!root || !canvas || b.mode == RenderMode::ScreenSpaceOverlay) continue;
    if (b.mode == RenderMode::ScreenSpaceCamera && root->worldCamera.get() != &camera) continue;
    if (!camera.DrawsLayer(root->gameObject()->layer())) continue;
    SortKey key;
    key.count = 2;
    // The first level is the same for all items of a canvas and sorts the canvas as a whole
    // against others. The second level is the item's index, which keeps graphics in their order
    // within it.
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
  // The list is gathered again because a canvas may have been destroyed since the geometry was
  // built. Items are then appended canvas by canvas in drawing order.
  overlayList_.clear();
  for (const Built* b : builtList_)
    if (b->mode == RenderMode::ScreenSpaceOverlay && b->canvas) overlayList_.push_back(b);
  SortByOrder(overlayList_);
  for (const Built* b : overlayList_) overlay.insert(overlay.end(), b->items.begin(), b->items.end());
}

}  // namespace engine
