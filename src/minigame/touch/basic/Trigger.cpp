/*
 * Each update queries the overlaps, keeps the hits whose parent holds a container with an equal
 * tag, and compares them with the list kept from earlier updates. New ones enter, known ones stay,
 * and those not found again exit.
 */
#include "minigame/touch/basic/Trigger.h"

#include <algorithm>

#include "minigame/touch/basic/Container.h"
#include "engine/physics2d/physics2d.h"

namespace game::MavoBase::GameUtils::Scripts::Basic {

void Trigger::Update() {
  std::vector<engine::Collider2D*> raw;
  // With no enabled collider the hit list stays empty, so everything remembered exits in this
  // update.
  if (engine::Collider2D* self = _interactionCollider2D.get(); self && self->isActiveAndEnabled())
    engine::Physics2D::OverlapCollider(self, ContactFilter2D(), raw);
  std::vector<engine::Ref<Container>> found;
  for (engine::Collider2D* hit : raw) {
    engine::Transform* parent = hit->transform()->parent();
    Container* c = parent ? parent->GetComponent<Container>() : nullptr;
    // An unset key matches nothing, not even another unset key.
    if (c && !c->tagToCompare.empty() && c->tagToCompare == tagToCompare) found.emplace_back(c);
  }
  for (auto& entry : _touchingEntities) entry.second = false;
  for (auto& ref : found) {
    Container* c = ref.get();
    if (!c) continue;
    auto it = std::find_if(_touchingEntities.begin(), _touchingEntities.end(),
                           [c](const auto& e) { return e.first.get() == c; });
    if (it != _touchingEntities.end()) {
      if (it->second) continue;  // the same container twice in one query
      it->second = true;
      OnTriggerStay.Invoke();
      if (ref) ref->OnHoverStayEvent.Invoke();
    } else {
      // Stored as seen, so a second hit on the same container in this query does not turn its
      // entry into a stay.
      _touchingEntities.emplace_back(ref, true);
      OnTriggerEnter.Invoke();
      if (ref) ref->OnHoverEnterEvent.Invoke();
    }
  }
  // Copied before the erase, so exit handlers run when the list no longer holds what left. A
  // destroyed container still raises OnTriggerExit here, but has no event of its own to raise.
  auto left = _touchingEntities;
  std::erase_if(_touchingEntities, [](const auto& e) { return !e.second; });
  for (auto& [ref, seen] : left) {
    if (seen) continue;
    OnTriggerExit.Invoke();
    if (ref) ref->OnHoverExitEvent.Invoke();
  }
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic
