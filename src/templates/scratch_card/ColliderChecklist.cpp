/*
 * Keeps a list of colliders that shrinks as points and strokes pass over them. ClearAlong splits a
 * stroke into samples and calls ClearAt for each, which asks the physics for hits and removes the
 * listed ones with their objects.
 */
#include "templates/scratch_card/ColliderChecklist.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/physics2d.h"

namespace game::MavoBase::GameTemplates::ScratchCard::Scripts {

using namespace engine;

void ColliderChecklist::TakeChildren(const engine::Transform* parent) {
  _colliders.clear();
  if (parent)
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* c = parent->GetChild(i)->GetComponent<Collider2D>()) _colliders.emplace_back(c);
  _initial = static_cast<int>(_colliders.size());
}

bool ColliderChecklist::Contains(const Collider2D* c) const {
  return std::any_of(_colliders.begin(), _colliders.end(), [c](const Ref<Collider2D>& r) { return r.get() == c; });
}

int ColliderChecklist::ClearAt(Vector2 world, float radius) {
  if (_colliders.empty()) return 0;
  const std::vector<Collider2D*> hits = radius > 0 ? Physics2D::OverlapCircleAll(world, radius) : Physics2D::OverlapPointAll(world);
  int removed = 0;
  for (Collider2D* hit : hits) {
    auto it = std::find_if(_colliders.begin(), _colliders.end(), [hit](const Ref<Collider2D>& c) { return c.get() == hit; });
    // Skips colliders that were never listed, and those an earlier sample has already taken out,
    // so a piece is counted once.
    if (it == _colliders.end()) continue;
    _colliders.erase(it);
    Destroy(hit->gameObject());
    ++removed;
  }
  return removed;
}

int ColliderChecklist::ClearAlong(Vector2 from, Vector2 to, float radius) {
  const float step = std::max(radius, 0.05f);
  // A length of 1 with radius 0.25 gives 4 samples. At the cap of 200 the steps grow longer than
  // the radius instead.
  const int samples = std::clamp(static_cast<int>(std::ceil(glm::length(to - from) / step)), 1, 200);
  int removed = 0;
  // Starts at 1, so `from` itself is not sampled; when both ends are equal, the single sample is
  // that point.
  for (int s = 1; s <= samples && !_colliders.empty(); ++s)
    removed += ClearAt(from + (to - from) * (static_cast<float>(s) / static_cast<float>(samples)), radius);
  return removed;
}

}  // namespace game::MavoBase::GameTemplates::ScratchCard::Scripts
