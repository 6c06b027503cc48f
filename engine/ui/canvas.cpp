/*
 * Answers questions about the canvas tree by walking up the transforms anew on each call, so a
 * reparented or disabled canvas counts at the next question. parentCanvas is the basic step:
 * rootCanvas repeats it to the top, sortingCanvas stops earlier at an override, and the order,
 * layer, scale and mode getters read the canvas found that way. Enabled canvases register with the
 * UI system, which they leave on disable and again on destruction. The canvas group helpers fold
 * alpha and input flags from the root down, and the scaler's arithmetic turns a screen size into
 * one factor.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tween.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const { return RectTransform::Ensure(gameObject()); }

void UIBehaviour::Awake() { rectTransform(); }

// --- Canvas -------------------------------------------------------------------------------

Canvas::~Canvas() {
  // Find may give null where OnEnable's Get is used as if it cannot, so a canvas that outlives the
  // UI system skips the removal.
  if (UISystem* s = UISystem::Find()) s->Remove(this);
}

void Canvas::OnEnable() { UISystem::Get().Add(this); }

void Canvas::OnDisable() {
  if (UISystem* s = UISystem::Find()) s->Remove(this);
}

namespace detail {
Canvas* EnabledCanvasOn(const GameObject* go) {
  for (auto& comp : go->components())
    if (auto* c = ComponentCast<Canvas>(comp.get()); c && c->enabled()) return c;
  return nullptr;
}
}  // namespace detail

// The walk starts at the parent, so a canvas is not its own parent, and disabled canvases on the
// way are passed over.
Canvas* Canvas::parentCanvas() const {
  Transform* t = transform();
  for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
    if (Canvas* c = detail::EnabledCanvasOn(p->gameObject())) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return const_cast<Canvas*>(c);
}

// Climbs until a canvas overrides sorting or has no parent. With A above B above C and B
// overriding, C and B both sort with B, and A with itself.
Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    Canvas* p = c->parentCanvas();
    if (!p) break;
    c = p;
  }
  return const_cast<Canvas*>(c);
}

int Canvas::sortingOrder() const {
  const Canvas* s = sortingCanvas();
  // The recursion ends after one step, because the canvas found is its own sorting canvas.
  return s == this ? sortingOrder_ : s->sortingOrder();
}

std::string Canvas::sortingLayerName() const {
  const Canvas* s = sortingCanvas();
  return s == this ? layerName_ : s->sortingLayerName();
}

void Canvas::set_sortingLayerName(std::string name) {
  layerName_ = SortingLayer::IsValid(name) ? std::move(name) : std::string("Default");
}

int Canvas::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName()); }

float Canvas::scaleFactor() const {
  const Canvas* r = rootCanvas();
  return r == this ? scale_ : r->scaleFactor();
}

RenderMode Canvas::effectiveRenderMode() const {
  const Canvas* r = rootCanvas();
  // The mode comes from the root, so a nested canvas's own renderMode has no effect here.
  if (r->renderMode == RenderMode::ScreenSpaceCamera && !r->worldCamera) return RenderMode::ScreenSpaceOverlay;
  return r->renderMode;
}

Camera* Canvas::eventCamera() const {
  const Canvas* r = rootCanvas();
  switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return r->worldCamera.get();
    case RenderMode::WorldSpace: return r->worldCamera ? r->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

void Canvas::ForceUpdateCanvases() {
  if (Runtime::Current()) UISystem::Get().UpdateCanvases(true);
}

// --- CanvasScaler -------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Keeps zero and negative sizes out of the division and the logarithm.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float w = Mathf::Clamp01(matchWidthOrHeight);
  // With reference 800 x 600 and screen 1600 x 600, logW is 1 and logH is 0: match 0 gives 2,
  // match 1 gives 1, and match 0.5 gives 2^0.5, about 1.41.
  return std::pow(2.0f, logW + (logH - logW) * w);
}

// --- CanvasGroup --------------------------------------------------------------------------

CanvasGroup::CanvasGroup() { detail::RegisterUITweenResolver(); }

namespace detail {

bool ApplyGroups(const GameObject* go, GroupState& s) {
  bool reset = false;
  for (auto& comp : go->components()) {
    auto* g = ComponentCast<CanvasGroup>(comp.get());
    if (!g || !g->enabled()) continue;
    if (g->ignoreParentGroups) {
      // Replaces the whole state, which also drops what earlier groups on this same object added.
      s = GroupState{g->alpha, g->interactable, g->blocksRaycasts};
      reset = true;
    } else {
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
  }
  return reset;
}

GroupState GroupStateAt(const GameObject* go) {
  if (!go) return {};
  Transform* p = go->transform()->parent();
  // Parents are folded first, so a group that ignores them can overwrite their result; two nested
  // alphas of 0.5 give 0.25.
  GroupState s = p ? GroupStateAt(p->gameObject()) : GroupState{};
  ApplyGroups(go, s);
  return s;
}

// Stops at the nearest enabled canvas even when its camera is null, so an overlay is not seen
// through a canvas further up.
Camera* EventCameraOf(const GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (Canvas* c = EnabledCanvasOn(t->gameObject())) return c->eventCamera();
  return nullptr;
}

}  // namespace detail
}  // namespace engine
