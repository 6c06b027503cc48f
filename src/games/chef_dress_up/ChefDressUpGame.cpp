/*
 * Reacts to the dress-up manager's events with stars, a bounce and a glance, ends the round once
 * when the chef is dressed, and supplies the drag for the idle hint.
 */
#include "games/chef_dress_up/ChefDressUpGame.h"

#include "templates/character_creator/FigureReactions.h"
#include "engine/tween/tween.h"

namespace game::ChefDressUp {

using namespace engine;

void ChefDressUpRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void ChefDressUpRound::OnPlaced(Transform* place) {
  if (starRow) starRow->Fill();
  if (Transform* c = chef.get()) {
    // The running bounce is ended first so that quick placements do not pile up on the chef's
    // scale.
    tween::Kill(c, true);
    tween::PunchScale(c, {0.06f, 0.08f, 0.0f}, 0.4f, 6, 0.6f);
  }
  if (eyes && place) eyes->ForceLookAt(place);
}

void ChefDressUpRound::OnDressed() {
  if (_finished) return;
  _finished = true;
  MavoBase::GameTemplates::Generic_Creator::Scripts::Celebrate(chef.get(), cheer.get(), _miniGame.get(), EndDelaySeconds,
                                                               "ChefDressUp");
}

std::optional<std::pair<Vector3, Vector3>> ChefDressUpRound::NextDrag() const {
  auto* m = manager.get();
  // No hint is given until the stand is ready, since the icon cannot be dragged before then.
  if (_finished || !m || !m->StandReady()) return std::nullopt;
  auto* icon = m->CurrentDraggable();
  auto* area = m->CurrentContainer();
  if (!icon || !area || !icon->isDraggable || !icon->gameObject()->activeInHierarchy()) return std::nullopt;
  return std::make_pair(icon->transform()->position(), area->transform()->position());
}

}  // namespace game::ChefDressUp
