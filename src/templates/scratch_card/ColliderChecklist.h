#pragma once
// Small colliders a finger clears by passing over them: the pieces of a scratch card's cover, the
// hidden checkpoints of a food under a scratch layer. Each one the finger meets leaves the list
// and its object goes; an empty list is all cleared.
#include <vector>

#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::ScratchCard::Scripts {

class ColliderChecklist {
 public:
  // The collider of each direct child of `parent`, in child order (children without one are
  // left out).
  void TakeChildren(const engine::Transform* parent);
  // Every listed collider at `world` (within `radius`; 0: the point itself), whatever else lies
  // there, leaves the list and its object is destroyed. Returns how many.
  int ClearAt(engine::Vector2 world, float radius = 0);
  // The same along the way from `from` to `to` in steps of the radius (at least 0.05), so a
  // quick stroke clears what lies between two frames' points.
  int ClearAlong(engine::Vector2 from, engine::Vector2 to, float radius = 0);
  bool Contains(const engine::Collider2D* c) const;

  bool empty() const { return _colliders.empty(); }
  int size() const { return static_cast<int>(_colliders.size()); }
  // How many were taken.
  int initialCount() const { return _initial; }
  auto begin() const { return _colliders.begin(); }
  auto end() const { return _colliders.end(); }

 private:
  std::vector<engine::Ref<engine::Collider2D>> _colliders;
  int _initial = 0;
};

}  // namespace game::MavoBase::GameTemplates::ScratchCard::Scripts
