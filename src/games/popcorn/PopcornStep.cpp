/*
 * Ties the pour, the scoop and the bag counter into one step. Start listens for the scoop's
 * appearance and the full bag, Update plays a sound when the count has risen since the last frame
 * and asks for more popcorn, and Hint picks the next drag.
 */
#include "games/popcorn/PopcornStep.h"

#include "games/popcorn/Popcorn.h"
#include "engine/physics2d/physics2d.h"

namespace game::PopcornStand {

using namespace engine;

void PopcornStep::Start() {
  if (auto* m = _manager.get()) m->OnScoopShown.AddListener(this, [this] { Sound("Pop"); });
  if (auto* c = _counter.get())
    c->OnFull.AddListener(this, [this] {
      Sound("Ding");
      if (_counter) _counter->ResetPaperBag();
      Finish(2.0f);
    });
}

void PopcornStep::Update() {
  BakeryStep::Update();
  auto* c = _counter.get();
  if (c && c->Count() > _lastCount) Sound("Pop");
  if (c) _lastCount = c->Count();
  auto* m = _manager.get();
  if (!m || Finished() || m->Spawning() || !m->ScoopVisible() || !m->_popcornCooker) return;
  // Pieces are made as children of the cooker: at _refillBelow 6, five children start a pour and
  // six don't.
  if (m->_popcornCooker->childCount() < _refillBelow) m->SpawnPopcorn();
}

std::optional<PopcornStep::Gesture> PopcornStep::Hint() const {
  auto* m = _manager.get();
  if (Finished() || !m || !m->ScoopVisible() || !_scoop || !_flap || !_pourZone) return std::nullopt;
  const Vector3 scoop = _scoop->transform()->position();
  // Popcorn on the scoop goes to the bag; an empty scoop goes to the machine's flap.
  int carried = 0;
  for (Collider2D* c : Physics2D::OverlapBoxAll(Vector2(scoop) + Vector2(0, 0.3f), {1.8f, 0.5f}, 0, Physics2D::AllLayers))
    carried += c && c->GetComponent<Popcorn>() != nullptr;
  // Two pieces on the scoop still point to the flap, three to the bag.
  const Vector3 to = carried >= 3 ? _pourZone->position() : _flap->position() + Vector3(1.0f, -1.6f, 0);
  return Gesture{scoop, to};
}

}  // namespace game::PopcornStand
