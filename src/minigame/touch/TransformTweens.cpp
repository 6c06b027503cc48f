/*
 * Keeps a program-wide list of sequences paired with the transform they move, so that one call can
 * stop them together with plain tweens. Finished or orphaned entries are swept out on each
 * recording and after each kill.
 */
#include "minigame/touch/TransformTweens.h"

#include <utility>
#include <vector>

namespace game::MavoBase::GameUtils::Scripts::TransformTweens {
namespace {
struct Tracked {
  engine::Ref<engine::Transform> transform;
  engine::Sequence sequence;
};
std::vector<Tracked> g_tracked;
// Empties the list at program load, so entries from an earlier run do not carry over.
const bool g_reset = engine::RegisterProgramLoad([] { g_tracked.clear(); });

void Prune() {
  std::erase_if(g_tracked, [](const Tracked& t) { return !t.transform || !t.sequence.IsActive(); });
}
}  // namespace

void Track(engine::Transform* transform, const engine::Sequence& sequence) {
  if (!transform) return;
  Prune();
  g_tracked.push_back({transform, sequence});
}

void KillAll(engine::Transform* transform) {
  if (!transform) return;
  // Plain tweens are stopped by target first; the recorded sequences need the list below.
  engine::tween::Kill(transform);
  // Copy first: killing may run callbacks that record new sequences.
  std::vector<engine::Sequence> mine;
  for (auto& t : g_tracked)
    if (t.transform.get() == transform) mine.push_back(t.sequence);
  for (auto& s : mine) s.Kill();
  Prune();
}

}  // namespace game::MavoBase::GameUtils::Scripts::TransformTweens
