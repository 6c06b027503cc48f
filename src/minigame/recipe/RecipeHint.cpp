#include "minigame/recipe/RecipeHint.h"

#include <vector>

#include "drawing/tracing/TracingGameManager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/line_renderer.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/basic/Trigger.h"

namespace game::RecipeKit {

using namespace engine;
using Common::Scripts::IdleHint;
using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Entity;
using MavoBase::GameUtils::Scripts::Tappable;
using MavoBase::GameUtils::Scripts::Basic::Container;
using MavoBase::GameUtils::Scripts::Basic::Trigger;

namespace {

bool Touchable(const Entity* e) {
  const Collider2D* c = e->GetTouchCollider();
  return e->isActiveAndEnabled() && (!c || c->enabled());
}

// Where a finger drops on the object: the middle of its collider.
Vector3 DropPoint(const Component* c) {
  Vector3 at = c->transform()->position();
  if (auto* box = c->GetComponent<BoxCollider2D>()) at = c->transform()->TransformPoint({box->offset(), 0});
  return at;
}

}  // namespace

std::optional<IdleHint::Gesture> WaitedGesture(Transform* sequence) {
  if (!sequence || !sequence->gameObject()->activeInHierarchy()) return std::nullopt;
  // A trace shown: along its dotted guide from where the brush waits.
  for (auto* manager : sequence->GetComponentsInChildren<TracingGameManager>()) {
    if (!manager->isActiveAndEnabled()) continue;
    auto* guide = manager->GetComponentInChildren<LineRenderer>();
    if (!guide) continue;
    std::vector<Vector3> path = guide->WorldPositions();
    if (path.size() < 2) continue;
    // A closed figure ends where it starts: show its first half.
    Vector3 end = path.back();
    if (Vec3::Distance(end, path.front()) < 0.1f) end = path[path.size() / 2];
    return IdleHint::Gesture{path.front(), end};
  }
  for (auto* tap : sequence->GetComponentsInChildren<Tappable>())
    if (tap->isTappable && Touchable(tap)) {
      const Vector3 at = DropPoint(tap);
      return IdleHint::Gesture{at, at};
    }
  // Items before tools: a tool whose work ended as the child moved it away stays draggable
  // while the next stage waits for an item.
  const auto containers = sequence->GetComponentsInChildren<Container>();
  const auto draggables = sequence->GetComponentsInChildren<Draggable>();
  for (bool tools : {false, true})
    for (auto* drag : draggables) {
      if ((drag->GetComponent<Trigger>() != nullptr) != tools) continue;
      if (!drag->isDraggable || drag->tagToCompare.empty() || !Touchable(drag)) continue;
      for (auto* target : containers)
        if (target->gameObject() != drag->gameObject() && target->acceptObjects && Touchable(target) &&
            target->tagToCompare == drag->tagToCompare)
          return IdleHint::Gesture{drag->transform()->position(), DropPoint(target)};
    }
  return std::nullopt;
}

void AddIdleHint(GameObject* sequence) {
  if (!sequence) return;
  Common::Scripts::BuildHandTutorial();
  auto* hint = sequence->AddComponent<IdleHint>();
  Ref<Transform> root(sequence->transform());
  hint->gesture = [root]() -> std::optional<IdleHint::Gesture> { return root ? WaitedGesture(root.get()) : std::nullopt; };
}

}  // namespace game::RecipeKit
