#include "engine/render/render_system.h"

#include <algorithm>
#include <map>

#include "engine/core/gameobject.h"
#include "engine/core/time.h"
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
  for (Renderer* r : renderers_) r->system_ = nullptr;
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

void RenderSystem::Register(Renderer* r) {
  r->system_ = this;
  r->slot_ = renderers_.size();
  renderers_.push_back(r);
  if (r->wantsStep_) AddStepper(r);
}

void RenderSystem::Unregister(Renderer* r) {
  if (r->system_ != this) return;
  size_t i = r->slot_;
  if (i < renderers_.size() && renderers_[i] == r) {
    renderers_[i] = renderers_.back();
    renderers_[i]->slot_ = i;
    renderers_.pop_back();
  }
  if (r->wantsStep_) std::erase(steppers_, r);
  // Entries of the frame being delivered may still name it.
  for (auto& e : entries_)
    if (e.r == r) e.r = nullptr;
  r->system_ = nullptr;
}

void RenderSystem::AddStepper(Renderer* r) {
  if (std::find(steppers_.begin(), steppers_.end(), r) == steppers_.end()) steppers_.push_back(r);
}

void RenderSystem::Register(Camera* c) {
  c->system_ = this;
  cameras_.push_back(c);
}

void RenderSystem::Unregister(Camera* c) {
  if (c->system_ != this) return;
  std::erase(cameras_, c);
  c->system_ = nullptr;
}

void RenderSystem::StepRenderers(float dt) {
  std::vector<Ref<Renderer>> list(steppers_.begin(), steppers_.end());
  for (auto& ref : list) {
    Renderer* r = ref.get();
    if (!r || !r->gameObject() || !r->gameObject()->activeInHierarchy()) continue;
    Guard("render step", r, [&] { r->RenderStep(dt); });
  }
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

  frame_.Clear();
  cache_.clear();
  entries_.clear();
  frame_.screenWidth = Screen::width();
  frame_.screenHeight = Screen::height();

  entries_.reserve(renderers_.size());
  for (Renderer* r : renderers_) {
    Entry e;
    e.r = r;
    GameObject* go = r->gameObject();
    e.active = go && r->isActiveAndEnabled() && r->HasGeometry();
    if (e.active) {
      e.bounds = r->bounds();
      e.layer = go->layer();
    }
    entries_.push_back(e);
  }
  // Stable order whatever the registry's swaps did.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.r->creationOrder() < b.r->creationOrder(); });
  BuildMasks();

  std::vector<Camera*> cams;
  for (Camera* c : cameras_)
    if (c->gameObject() && c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  std::vector<DrawItem> scratch;
  for (Camera* cam : cams) {
    CameraPass pass;
    pass.camera = cam;
    pass.view = cam->worldToCameraMatrix();
    pass.projection = cam->projectionMatrix();
    pass.target = cam->targetTexture && IsAlive(cam->targetTexture) ? cam->targetTexture.get() : nullptr;
    pass.pixelRect = cam->pixelRect();
    pass.clearFlags = cam->clearFlags;
    pass.background = cam->backgroundColor;
    Frustum frustum = Frustum::FromMatrix(pass.projection * pass.view);
    for (auto& e : entries_) {
      if (!e.active || !cam->DrawsLayer(e.layer) || !frustum.Intersects(e.bounds)) continue;
      e.visible = true;
      Renderer* r = e.r;
      if (r->IsMask()) continue;
      const DrawItem* begin;
      size_t count;
      if (r->CameraDependent()) {
        scratch.clear();
        DrawContext ctx{frame_, cam, scratch};
        r->BuildDrawItems(ctx);
        begin = scratch.data();
        count = scratch.size();
      } else {
        if (!e.built) {
          e.cacheBegin = cache_.size();
          DrawContext ctx{frame_, nullptr, cache_};
          r->BuildDrawItems(ctx);
          e.cacheCount = cache_.size() - e.cacheBegin;
          e.built = true;
        }
        begin = cache_.data() + e.cacheBegin;
        count = e.cacheCount;
      }
      if (count == 0) continue;
      SortKey key = r->SortKeyAt(cam, e.bounds.center);
      for (size_t i = 0; i < count; ++i) {
        DrawItem d = begin[i];
        d.key = key;
        d.maskSet = e.maskSet;
        pass.items.push_back(d);
      }
    }
    for (RenderContributor* c : contributors_) c->AddCameraItems(*cam, frame_, pass.items);
    std::stable_sort(pass.items.begin(), pass.items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return SortKey::Before(a.key, b.key); });
    frame_.passes.push_back(std::move(pass));
  }
  for (RenderContributor* c : contributors_) c->AddOverlayItems(frame_, frame_.overlay);

  backend_->BeginFrame(frame_);
  for (const CameraPass& pass : frame_.passes) {
    if (pass.target && !backend_->DrawsTargetPasses())
      cpu::DrawPass(frame_, pass, *pass.target);
    else
      backend_->DrawPass(frame_, pass);
  }
  backend_->DrawOverlay(frame_);
  backend_->EndFrame(frame_);

  // Visibility changes go out after drawing, on a snapshot: handlers may create or destroy.
  struct Change {
    Ref<Renderer> r;
    bool visible;
  };
  std::vector<Change> changes;
  for (auto& e : entries_) {
    if (!e.r || e.r->visible_ == e.visible) continue;
    e.r->visible_ = e.visible;
    changes.push_back({Ref<Renderer>(e.r), e.visible});
  }
  for (auto& ch : changes) {
    Renderer* r = ch.r.get();
    if (!r || !r->gameObject()) continue;
    std::vector<Ref<Behaviour>> targets;
    for (auto* b : r->gameObject()->GetComponents<Behaviour>()) targets.emplace_back(b);
    for (auto& t : targets) {
      Behaviour* b = t.get();
      if (!b) continue;
      if (ch.visible)
        Guard("OnBecameVisible", b, [b] { b->OnBecameVisible(); });
      else
        Guard("OnBecameInvisible", b, [b] { b->OnBecameInvisible(); });
    }
  }
}

namespace detail {
Vector2Int ScreenReadSize() { return {Screen::width(), Screen::height()}; }

void ReadScreenPixels(const RectInt& area, std::vector<Color32>& out) {
  if (RenderSystem* s = RenderSystem::Get()) {
    s->backend().ReadScreen(area, out);
  } else {
    NullRenderBackend().ReadScreen(area, out);
  }
  out.resize(static_cast<size_t>(std::max(0, area.width)) * std::max(0, area.height));
}
}  // namespace detail

}  // namespace engine
