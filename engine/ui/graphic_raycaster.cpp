/*
 * Finds the graphics under the pointer for one canvas and appends a result for each hit. Raycast
 * turns the screen position into a ray, collects the batch of the sorting canvas, and puts each
 * graphic through tests that run from flags and hierarchy to plane, rect, clip and the graphic's
 * own check. Results are added in batch order without sorting; the depth and priority values let
 * the caller rank them.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
// Whether a raycaster on a canvas between `g` and `top` (excluded) takes `g` instead.
bool ClaimedBelow(const GameObject* g, const GameObject* top) {
  // The walk stops before `top`, so the asking raycaster does not count as a rival. A canvas in
  // between without an enabled raycaster leaves the graphic to the one above.
  for (Transform* t = g->transform(); t && t->gameObject() != top; t = t->parent()) {
    const GameObject* o = t->gameObject();
    if (!o->GetComponent<Canvas>()) continue;
    for (auto* r : o->GetComponents<GraphicRaycaster>())
      if (r->enabled()) return true;
  }
  return false;
}
}  // namespace

void GraphicRaycaster::Awake() { RectTransform::Ensure(gameObject()); }

Canvas* GraphicRaycaster::canvas() const {
  for (auto* c : gameObject()->GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

bool GraphicRaycaster::isOverlay() const {
  Canvas* c = canvas();
  return c && c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
}

float GraphicRaycaster::cameraDepth() const {
  Camera* cam = eventCamera();
  return cam ? cam->depth : 0.0f;
}

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  return c && isOverlay() ? c->sortingOrder() : 0;
}

// The order is read from the sorting canvas, while sortOrderPriority uses this canvas's own
// sortingOrder. Both give 0 outside overlay mode.
int GraphicRaycaster::renderOrderPriority() const {
  Canvas* c = canvas();
  return c && isOverlay() ? c->sortingCanvas()->renderOrder() : 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  Camera* cam = eventCamera();
  // A pointer outside the camera's part of the screen can hit nothing on its canvas.
  if (cam && !cam->pixelRect().Contains(data.position)) return;
  Ray ray = RectTransformUtility::ScreenPointToRay(cam, data.position);
  Vector3 viewForward = cam ? cam->transform()->forward() : Vector3(0.0f, 0.0f, 1.0f);

  detail::UIBatch batch;
  // The batch belongs to the sorting canvas and may hold graphics from outside this object, so the
  // loop keeps those on or below it that no nested raycaster claims.
  detail::CollectBatch(c->sortingCanvas(), batch);
  Matrix4x4 toRoot = batch.root->transform()->worldToLocalMatrix();
  const GameObject* self = gameObject();
  for (const auto& e : batch.graphics) {
    Graphic* g = e.graphic;
    if (!g->raycastTarget || !e.blocksRaycasts) continue;
    GameObject* go = g->gameObject();
    if (go != self && !go->transform()->IsChildOf(self->transform())) continue;
    if (ClaimedBelow(go, self)) continue;
    Transform* t = g->transform();
    Vector3 normal = t->rotation() * Vector3(0.0f, 0.0f, 1.0f);
    if (ignoreReversedGraphics && glm::dot(viewForward, normal) <= 0.0f) continue;
    float denom = glm::dot(ray.direction, normal);
    // A ray almost parallel to the graphic's plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) continue;
    // Distance along the ray to the graphic's plane: a plane 10 units ahead and square to the ray
    // gives 10 / 1. A negative value lies behind the camera; without a camera the sign does not
    // matter.
    float dist = glm::dot(t->position() - ray.origin, normal) / denom;
    if (cam && dist < 0.0f) continue;
    Vector3 world = ray.GetPoint(dist);
    Vector2 local(t->InverseTransformPoint(world));
    if (!g->rectTransform()->rect().Contains(local)) continue;
    if (e.clipped) {
      // The clip rect is in the root's space, so the world point is taken there instead of reusing
      // `local`. Its edges count as inside.
      Vector2 p(toRoot * Vector4(world, 1.0f));
      if (!(p.x >= e.clip.xMin() && p.x <= e.clip.xMax() && p.y >= e.clip.yMin() && p.y <= e.clip.yMax())) continue;
    }
    bool accepted = false;
    // `accepted` is set when the override returns, so a call that does not get that far counts as
    // a miss.
    Guard("Graphic.Raycast", g, [&] { accepted = g->Raycast(local); });
    if (!accepted) continue;
    RaycastResult r;
    r.gameObject = go;
    r.module = this;
    r.distance = cam ? dist : 0.0f;
    r.worldPosition = world;
    // The graphic's forward axis points away from a viewer in front of it, so it is turned round
    // to face back.
    r.worldNormal = -normal;
    r.screenPosition = data.position;
    r.sortingLayer = c->sortingLayerValue();
    r.sortingOrder = c->sortingOrder();
    r.depth = e.depth;
    out.push_back(r);
  }
}

}  // namespace engine
