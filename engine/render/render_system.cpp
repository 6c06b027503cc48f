#include "engine/render/render_system.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/core/gameobject.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/cpu_raster.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void RenderBackend::ReadScreen(const RectInt& area, std::vector<Color32>& out) {
  out.assign(static_cast<size_t>(std::max(0, area.width)) * std::max(0, area.height), Color32(0, 0, 0, 0));
}

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() {
  for (Renderer* r : renderers_)
    if (r) r->system_ = nullptr;
  for (Renderer* r : pending_) r->system_ = nullptr;
  for (Camera* c : cameras_) c->system_ = nullptr;
}

RenderSystem* RenderSystem::Get() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->GetOrAddSystem<RenderSystem>(SystemOrder::Render) : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> b) {
  backend_ = b ? std::move(b) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::AddContributor(RenderContributor* c) {
  if (c && std::find(contributors_.begin(), contributors_.end(), c) == contributors_.end()) contributors_.push_back(c);
}

void RenderSystem::RemoveContributor(RenderContributor* c) { std::erase(contributors_, c); }

namespace {
constexpr size_t kPendingSlot = static_cast<size_t>(-1);
}

void RenderSystem::Register(Renderer* r) {
  r->system_ = this;
  r->slot_ = kPendingSlot;
  pending_.push_back(r);
  // Every renderer may change visibility in one frame (the first one, say).
  size_t all = renderers_.size() + pending_.size();
  if (visibilityChanges_.capacity() < all) visibilityChanges_.reserve(2 * all);
  if (r->wantsStep_) AddStepper(r);
}

void RenderSystem::Unregister(Renderer* r) {
  if (r->system_ != this) return;
  size_t i = r->slot_;
  if (i == kPendingSlot) {
    std::erase(pending_, r);
  } else if (i < renderers_.size() && renderers_[i] == r) {
    renderers_[i] = nullptr;
    ++holes_;
  }
  if (r->wantsStep_) std::erase(steppers_, r);
  // Entries of the frame being delivered may still name it.
  if (r->entry_ < entries_.size() && entries_[r->entry_].r == r) entries_[r->entry_].r = nullptr;
  r->system_ = nullptr;
}

void RenderSystem::AddStepper(Renderer* r) {
  if (std::find(steppers_.begin(), steppers_.end(), r) == steppers_.end()) steppers_.push_back(r);
}

void RenderSystem::Register(Camera* c) {
  c->system_ = this;
  cameras_.push_back(c);
  // A pass's item list goes spare at the next frame: room for one per camera.
  if (spareItems_.capacity() < cameras_.size()) spareItems_.reserve(2 * cameras_.size());
}

void RenderSystem::Unregister(Camera* c) {
  if (c->system_ != this) return;
  std::erase(cameras_, c);
  c->system_ = nullptr;
}

const std::vector<Renderer*>& RenderSystem::renderers() const {
  SettleOrder();
  if (holes_ > 0) {
    std::erase(renderers_, nullptr);
    holes_ = 0;
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
  }
  return renderers_;
}

void RenderSystem::SettleOrder() const {
  auto byCreation = [](const Renderer* a, const Renderer* b) { return a->creationOrder() < b->creationOrder(); };
  bool renumber = false;
  if (holes_ > 64 && holes_ * 4 > renderers_.size()) {
    std::erase(renderers_, nullptr);
    holes_ = 0;
    renumber = true;
  }
  if (!pending_.empty()) {
    std::sort(pending_.begin(), pending_.end(), byCreation);
    const Renderer* last = nullptr;
    for (auto it = renderers_.rbegin(); it != renderers_.rend() && !last; ++it) last = *it;
    size_t from = renderers_.size();
    if (last && byCreation(pending_.front(), last)) {
      // Rare: one made earlier registered later. Merge, dropping the holes.
      std::erase(renderers_, nullptr);
      holes_ = 0;
      from = 0;
      size_t mid = renderers_.size();
      renderers_.insert(renderers_.end(), pending_.begin(), pending_.end());
      std::inplace_merge(renderers_.begin(), renderers_.begin() + static_cast<std::ptrdiff_t>(mid), renderers_.end(),
                         byCreation);
    } else {
      renderers_.insert(renderers_.end(), pending_.begin(), pending_.end());
    }
    pending_.clear();
    for (size_t i = from; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
  }
  if (renumber)
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->slot_ = i;
}

namespace {
// Ascending unsigned form of a float (-0 and 0 alike).
uint32_t OrderedBits(float f) {
  f += 0.0f;
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
uint32_t OrderedBits(int i) { return static_cast<uint32_t>(i) ^ 0x80000000u; }

}  // namespace

bool RenderSystem::PackedBefore(const PackedKey& a, const PackedKey& b) {
  if (a.a != b.a) return a.a < b.a;
  if ((a.b >> 32) != (b.b >> 32)) return a.b < b.b;
  if (a.tie != b.tie) return a.tie < b.tie;
  return a.b < b.b;
}

namespace {
// Frustum::Intersects with each plane's slack worked out once per pass instead of per box.
struct Culler {
  explicit Culler(const Frustum& f) {
    for (int i = 0; i < 6; ++i) {
      const Vector4& p = f.planes[i];
      Vector3 n(p);
      normal[i] = n;
      absNormal[i] = glm::abs(n);
      w[i] = p.w;
      slack[i] = 1e-5f * (glm::length(n) + std::fabs(p.w));
    }
  }
  bool Intersects(const Bounds& b) const {
    for (int i = 0; i < 6; ++i) {
      float r = glm::dot(b.extents, absNormal[i]);
      float s = glm::dot(normal[i], b.center) + w[i];
      if (s + r < -slack[i]) return false;
    }
    return true;
  }
  Vector3 normal[6], absNormal[6];
  float w[6], slack[6];
};
}  // namespace

// Puts the pass's items in draw order, back to front; equal keys keep the order they were
// listed in. Keys of one level (no sorting groups: the common case) are packed into plain
// integers, so the sort compares no SortKeys. Renderers are listed once each and build their
// items straight into their place (a renderer's items share its key, and the listing index
// breaks ties, so they stay together in build order).
void RenderSystem::SortPass(const Camera* camera, std::vector<DrawItem>& items) {
  const size_t n = refs_.size();
  auto keyOf = [this](size_t i) -> const SortKey& { return keys_[refs_[i].key]; };
  bool flat = true;
  for (size_t i = 0; i < keyCount_; ++i) flat = flat && keys_[i].count == 1;
  sortIndex_.resize(n);
  if (n < 2) {
    for (size_t i = 0; i < n; ++i) sortIndex_[i] = static_cast<uint32_t>(i);
  } else if (flat) {
    packed_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const SortLevel& l = keyOf(i).levels[0];
      packed_[i] = {(static_cast<uint64_t>(OrderedBits(l.layer)) << 32) | OrderedBits(l.order),
                    (static_cast<uint64_t>(~OrderedBits(l.distance)) << 32) | static_cast<uint32_t>(i), l.tie};
    }
    OrderFlat(camera);
  } else {
    auto before = [&keyOf](uint32_t a, uint32_t b) {
      if (SortKey::Before(keyOf(a), keyOf(b))) return true;
      if (SortKey::Before(keyOf(b), keyOf(a))) return false;
      return a < b;
    };
    // No two items compare equal (the index decides), so last frame's order still holds
    // exactly when each neighbour pair in it is in order.
    LastOrder& last = LastOrderFor(camera);
    last.keys.clear();
    bool kept = last.order.size() == n;
    for (size_t j = 1; j < n && kept; ++j) kept = before(last.order[j - 1], last.order[j]);
    if (kept) {
      std::copy(last.order.begin(), last.order.end(), sortIndex_.begin());
    } else {
      for (size_t i = 0; i < n; ++i) sortIndex_[i] = static_cast<uint32_t>(i);
      std::sort(sortIndex_.begin(), sortIndex_.end(), before);
      last.order.assign(sortIndex_.begin(), sortIndex_.end());
    }
  }
  items.reserve(items.size() + std::max(n, renderers_.size()));
  const size_t passIndex = frame_.passes.size();
  // Sorted order visits renderers out of memory order: ask for the ones a few places ahead.
  constexpr size_t kAhead = 6;
  for (size_t s = 0; s < n; ++s) {
    if (s + kAhead < n) {
      const ItemRef& ahead = refs_[sortIndex_[s + kAhead]];
      if (!ahead.staged)
        if (const Renderer* r = entries_[ahead.index].r; r && !entries_[ahead.index].built) {
          const char* p = reinterpret_cast<const char*>(r);
          for (size_t line = 0; line < 8; ++line) __builtin_prefetch(p + 64 * line);
        }
    }
    const ItemRef& ref = refs_[sortIndex_[s]];
    size_t first = items.size();
    if (ref.staged) {
      items.push_back(staged_[ref.index]);
    } else {
      // Built by the first camera that sees it, copied from there by the others.
      Entry& e = entries_[ref.index];
      if (e.built) {
        const std::vector<DrawItem>& from = frame_.passes[e.builtPass].items;
        items.insert(items.end(), from.begin() + static_cast<std::ptrdiff_t>(e.cacheBegin),
                     from.begin() + static_cast<std::ptrdiff_t>(e.cacheBegin + e.cacheCount));
      } else if (e.r) {
        DrawContext ctx{frame_, nullptr, items, detail::RenderStage()};
        e.r->BuildDrawItems(ctx);
        e.built = true;
        e.builtPass = passIndex;
        e.cacheBegin = first;
        e.cacheCount = items.size() - first;
      }
    }
    // Only the levels in use: a whole key is four levels.
    const SortKey& key = keys_[ref.key];
    for (size_t j = first; j < items.size(); ++j) {
      DrawItem& d = items[j];
      d.key.count = key.count;
      for (int l = 0; l < key.count; ++l) d.key.levels[static_cast<size_t>(l)] = key.levels[static_cast<size_t>(l)];
      d.maskSet = ref.maskSet;
    }
  }
}

RenderSystem::LastOrder& RenderSystem::LastOrderFor(const Camera* camera) {
  LastOrder* last = nullptr;
  for (LastOrder& o : lastOrders_)
    if (o.camera == camera) last = &o;
  if (!last) {
    last = &lastOrders_.emplace_back();
    last->camera = camera;
  }
  last->used = true;
  return *last;
}

void RenderSystem::OrderFlat(const Camera* camera) {
  const size_t n = packed_.size();
  LastOrder* last = &LastOrderFor(camera);
  // Distance and index share a word, so equal ties fall back to the index: no two keys are
  // equal, and the sorted order is the only one each neighbour pair agrees with.
  bool kept = false;
  if (last->order.size() == n) {
    kept = last->keys.size() == n && std::memcmp(last->keys.data(), packed_.data(), n * sizeof(PackedKey)) == 0;
    if (!kept) {
      kept = true;
      for (size_t j = 1; j < n && kept; ++j) kept = PackedBefore(packed_[last->order[j - 1]], packed_[last->order[j]]);
    }
  }
  if (kept) {
    std::copy(last->order.begin(), last->order.end(), sortIndex_.begin());
  } else {
    sorted_.assign(packed_.begin(), packed_.end());
    std::sort(sorted_.begin(), sorted_.end(), PackedBefore);
    for (size_t i = 0; i < n; ++i) sortIndex_[i] = static_cast<uint32_t>(sorted_[i].b);
    if (last->order.capacity() < renderers_.size()) last->order.reserve(renderers_.size());
    last->order.assign(sortIndex_.begin(), sortIndex_.end());
  }
  last->keys.swap(packed_);
  if (packed_.capacity() < renderers_.size()) packed_.reserve(renderers_.size());
}

void RenderSystem::StepRenderers(float dt) {
  if (steppers_.empty()) return;
  std::vector<Ref<Renderer>> list;
  list.swap(stepList_);
  list.assign(steppers_.begin(), steppers_.end());
  for (auto& ref : list) {
    Renderer* r = ref.get();
    if (!r || !r->gameObject() || !r->gameObject()->activeInHierarchy()) continue;
    Guard("render step", r, [&] { r->RenderStep(dt); });
  }
  list.clear();
  stepList_.swap(list);
}

void RenderSystem::BuildMasks() {
  maskOwners_.clear();
  for (auto& e : entries_) {
    if (!e.active || !e.r->IsMask()) continue;
    auto* m = static_cast<const SpriteMask*>(e.r);
    MaskShape shape;
    if (m->BuildMask(frame_, shape)) {
      frame_.masks.push_back(shape);
      maskOwners_.push_back(m);
    }
  }
  if (maskOwners_.empty()) return;
  std::map<std::vector<int>, int> sets;
  for (auto& e : entries_) {
    if (!e.active || e.r->IsMask() || e.r->maskInteraction == SpriteMaskInteraction::None) continue;
    const SortingGroup* group = detail::InnermostGroup(e.r->gameObject());
    std::vector<int> set;
    for (size_t i = 0; i < maskOwners_.size(); ++i)
      if (maskOwners_[i]->Affects(e.r->sortingLayerValue(), e.r->sortingOrder, group))
        set.push_back(static_cast<int>(i));
    if (set.empty()) continue;
    auto [it, added] = sets.emplace(set, static_cast<int>(frame_.maskSets.size()));
    if (added) frame_.maskSets.push_back(set);
    e.maskSet = it->second;
  }
}

void RenderSystem::Render() {
  StepRenderers(Time::deltaTime());
  BuildFrame();
  DrawFrame(drawsScreen_, true);
  SendVisibilityChanges();
}

void RenderSystem::DrawScreenNow() {
  BuildFrame();
  DrawFrame(true, false);
}

void RenderSystem::BuildFrame() {
  for (CameraPass& pass : frame_.passes) {
    pass.items.clear();
    spareItems_.push_back(std::move(pass.items));
  }
  frame_.Clear();
  for (RenderContributor* c : contributors_) c->FrameCleared();
  entries_.clear();
  frame_.screenWidth = Screen::width();
  frame_.screenHeight = Screen::height();

  // Kept in creation order as renderers come and go, so no sort here.
  SettleOrder();
  detail::NextRenderStage();
  entries_.reserve(renderers_.size());
  // The lists a pass fills get room for every renderer (and a quad each) at once, so more of
  // them coming into view allocates nothing.
  const size_t all = renderers_.size();
  auto room = [](auto& v, size_t n) {
    if (v.capacity() < n) v.reserve(n);
  };
  room(keys_, all);
  room(refs_, all);
  room(packed_, all);
  room(sorted_, all);
  room(sortIndex_, all);
  room(frame_.vertices, 4 * all);
  room(frame_.indices, 6 * all);
  bool anyMask = false;
  for (Renderer* r : renderers_) {
    if (!r) continue;
    r->entry_ = entries_.size();
    Entry& e = entries_.emplace_back();
    e.r = r;
    GameObject* go = r->gameObject();
    e.active = go && r->isActiveAndEnabled() && r->HasGeometry();
    if (e.active) {
      e.bounds = r->bounds();
      e.layer = go->layer();
      e.mask = r->IsMask();
      e.cameraDependent = r->CameraDependent();
      e.sortLayer = r->layerValue_;
      e.sortOrder = r->sortingOrder;
      e.tie = r->creationOrder();
      anyMask = anyMask || e.mask;
    }
    e.wasVisible = r->visible_;
  }
  if (anyMask) BuildMasks();

  std::vector<Camera*>& cams = frameCameras_;
  cams.clear();
  for (Camera* c : cameras_)
    if (c->gameObject() && c->isActiveAndEnabled()) cams.push_back(c);
  // Insertion sort: stable, no buffer, and there are few cameras.
  for (size_t i = 1; i < cams.size(); ++i)
    for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j) std::swap(cams[j], cams[j - 1]);

  for (LastOrder& o : lastOrders_) o.used = false;
  frame_.lighting.Gather();
  frame_.time = static_cast<float>(Time::time());
  frame_.gpuSkinning = backend_->SkinsOnGpu();
  for (Camera* cam : cams) {
    CameraPass pass;
    if (!spareItems_.empty()) {
      pass.items = std::move(spareItems_.back());
      spareItems_.pop_back();
    }
    pass.camera = cam;
    pass.view = cam->worldToCameraMatrix();
    pass.projection = cam->projectionMatrix();
    pass.target = cam->targetTexture && IsAlive(cam->targetTexture) ? cam->targetTexture.get() : nullptr;
    pass.pixelRect = cam->pixelRect();
    pass.clearFlags = cam->clearFlags;
    pass.background = cam->backgroundColor;
    const Culler culler(Frustum::FromMatrix(pass.projection * pass.view));
    // Without sorting groups a key is the renderer's own level, worked out here with the
    // camera's pose read once (as detail::SortDistance does per renderer).
    const bool ownLevelOnly = sortingGroups_ == 0;
    const Transform* camT = cam->gameObject()->transform();
    const Vector3 camPos = camT ? camT->position() : Vector3(0.0f);
    const Vector3 camFwd = camT ? camT->forward() : Vector3(0.0f, 0.0f, 1.0f);
    const bool ortho = cam->orthographic;
    staged_.clear();
    refs_.clear();
    keyCount_ = 0;
    for (auto& e : entries_) {
      if (!e.active || !cam->DrawsLayer(e.layer) || !culler.Intersects(e.bounds)) continue;
      e.visible = true;
      Renderer* r = e.r;
      if (e.mask) continue;
      size_t first = 0, count = 1;
      bool staged = e.cameraDependent;
      if (staged) {
        first = staged_.size();
        DrawContext ctx{frame_, cam, staged_, detail::RenderStage()};
        r->BuildDrawItems(ctx);
        count = staged_.size() - first;
        if (count == 0) continue;
      }
      auto k = static_cast<uint32_t>(keyCount_);
      if (ownLevelOnly) {
        SortKey& key = NextKey();
        key.count = 1;
        SortLevel& own = key.levels[0];
        own.layer = e.sortLayer;
        own.order = e.sortOrder;
        if (!camT) {
          own.distance = e.bounds.center.z;
        } else {
          Vector3 d = e.bounds.center - camPos;
          own.distance = ortho ? glm::dot(d, camFwd) : glm::length(d);
        }
        own.tie = e.tie;
      } else {
        NextKey() = r->SortKeyAt(cam, e.bounds.center);
      }
      // Others are listed once and built where the sort puts them.
      if (staged) {
        for (size_t i = 0; i < count; ++i) refs_.push_back({static_cast<uint32_t>(first + i), k, e.maskSet, true});
      } else {
        refs_.push_back({static_cast<uint32_t>(&e - entries_.data()), k, e.maskSet, false});
      }
    }
    size_t contributed = staged_.size();
    for (RenderContributor* c : contributors_) c->AddCameraItems(*cam, frame_, staged_);
    for (size_t i = contributed; i < staged_.size(); ++i) {
      auto k = static_cast<uint32_t>(keyCount_);
      NextKey() = staged_[i].key;
      refs_.push_back({static_cast<uint32_t>(i), k, staged_[i].maskSet, true});
    }
    SortPass(cam, pass.items);
    frame_.passes.push_back(std::move(pass));
  }
  // Orders of cameras that drew nothing sortable this frame are let go.
  std::erase_if(lastOrders_, [](const LastOrder& o) { return !o.used; });
  for (RenderContributor* c : contributors_) c->AddOverlayItems(frame_, frame_.overlay);

  // Whatever runs from here on (drawing, visibility messages, game code) is outside the stage.
  detail::NextRenderStage();
}

void RenderSystem::DrawFrame(bool screen, bool targets) {
  const bool anyTarget =
      targets && std::any_of(frame_.passes.begin(), frame_.passes.end(), [](const CameraPass& p) { return p.target; });
  if (screen || anyTarget) {
    backend_->BeginFrame(frame_);
    auto overOverlay = [](const CameraPass& pass) { return !pass.target && pass.camera->drawOverOverlay; };
    for (const CameraPass& pass : frame_.passes) {
      if (overOverlay(pass) || (pass.target ? !targets : !screen)) continue;
      if (pass.target && !backend_->DrawsTargetPasses())
        cpu::DrawPass(frame_, pass, *pass.target);
      else
        backend_->DrawPass(frame_, pass);
    }
    if (screen) {
      backend_->DrawOverlay(frame_);
      for (const CameraPass& pass : frame_.passes)
        if (overOverlay(pass)) backend_->DrawPass(frame_, pass);
    }
    backend_->EndFrame(frame_);
  }
  screenDrawn_ = screen;
}

void RenderSystem::SendVisibilityChanges() {
  // Visibility changes go out after drawing, on a snapshot: handlers may create or destroy.
  std::vector<VisibilityChange> changes;
  changes.swap(visibilityChanges_);
  changes.clear();
  for (auto& e : entries_) {
    if (!e.r || e.wasVisible == e.visible) continue;
    e.r->visible_ = e.visible;
    changes.push_back({Ref<Renderer>(e.r), e.visible});
  }
  std::vector<Behaviour*> found;
  std::vector<Ref<Behaviour>> targets;
  found.swap(visibilityFound_);
  targets.swap(visibilityTargets_);
  for (auto& ch : changes) {
    Renderer* r = ch.r.get();
    if (!r || !r->gameObject()) continue;
    found.clear();
    targets.clear();
    r->gameObject()->GetComponents<Behaviour>(found);
    for (auto* b : found) targets.emplace_back(b);
    for (auto& t : targets) {
      Behaviour* b = t.get();
      if (!b) continue;
      if (ch.visible)
        Guard("OnBecameVisible", b, [b] { b->OnBecameVisible(); });
      else
        Guard("OnBecameInvisible", b, [b] { b->OnBecameInvisible(); });
    }
  }
  targets.clear();
  changes.clear();
  // Kept for the next frame (unless a handler's frame kept its own meanwhile).
  if (visibilityChanges_.capacity() < changes.capacity()) visibilityChanges_.swap(changes);
  if (visibilityFound_.capacity() < found.capacity()) visibilityFound_.swap(found);
  if (visibilityTargets_.capacity() < targets.capacity()) visibilityTargets_.swap(targets);
}

namespace detail {
Vector2Int ScreenReadSize() { return {Screen::width(), Screen::height()}; }

void ReadScreenPixels(const RectInt& area, std::vector<Color32>& out) {
  if (RenderSystem* s = RenderSystem::Get()) {
    if (!s->screenDrawn()) s->DrawScreenNow();
    s->backend().ReadScreen(area, out);
  } else {
    NullRenderBackend().ReadScreen(area, out);
  }
  out.resize(static_cast<size_t>(std::max(0, area.width)) * std::max(0, area.height));
}
}  // namespace detail

bool Renderer::BackendSkins() const { return system_ && system_->backend().SkinsOnGpu(); }

}  // namespace engine
