#include "games/chef_dress_up/ChefDressUpGame.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::ChefDressUp {

using namespace engine;

void ChefDressUpRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void ChefDressUpRound::OnPlaced(Transform* garment) {
  if (starRow) starRow->Fill();
  if (Transform* c = chef.get()) {
    tween::Kill(c, true);
    tween::PunchScale(c, {0.06f, 0.08f, 0.0f}, 0.4f, 6, 0.6f);
  }
  if (eyes && garment) eyes->ForceLookAt(garment);
}

void ChefDressUpRound::OnDressed() {
  if (_finished) return;
  _finished = true;
  if (Transform* c = chef.get()) {
    tween::Kill(c, true);
    tween::Jump(c, c->position(), 1.2f, 2, 1.2f);
  }
  if (ParticleSystem* p = cheer.get()) {
    if (chef) p->transform()->set_position(chef->position() + Vector3{0, 1.5f, -0.1f});
    p->Play();
  }
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("ChefDressUp: the chef is dressed, without a mini-game to end");
}

std::optional<std::pair<Vector3, Vector3>> ChefDressUpRound::NextDrag() const {
  auto* m = manager.get();
  if (_finished || !m || !m->StandReady()) return std::nullopt;
  auto* icon = m->CurrentDraggable();
  auto* area = m->CurrentContainer();
  if (!icon || !area || !icon->isDraggable || !icon->gameObject()->activeInHierarchy()) return std::nullopt;
  return std::make_pair(icon->transform()->position(), area->transform()->position());
}

}  // namespace game::ChefDressUp
