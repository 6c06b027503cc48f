/*
 * Counts the outfit changes the handler really makes, arms the check button at the third and ends
 * the round once. A tap on a part runs through OnPartTapped to the handler, and the handler's
 * CurrentIndex, compared before and after, tells whether anything changed. OnDone sets _finished,
 * and from then on taps and NextTap do nothing. One part index serves the handler's parts, its
 * buttons, partPlaces and _tapsPerPart, so these must keep the same order.
 */
#include "games/chef_outfits/ChefOutfitsGame.h"

#include <algorithm>

#include "templates/character_creator/FigureReactions.h"
#include "templates/helpers/FeedbackSounds.h"
#include "engine/tween/tween.h"

namespace game::ChefOutfits {

using namespace engine;
namespace GC = MavoBase::GameTemplates::Generic_Creator::Scripts;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void ChefOutfitsRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

int ChefOutfitsRound::PartIndex(const std::string& id) const {
  if (!handler) return -1;
  const auto& parts = handler->customizableBodyParts;
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].ID == id) return static_cast<int>(i);
  return -1;
}

void ChefOutfitsRound::OnPartTapped(const std::string& id) {
  auto* h = handler.get();
  if (_finished || !h) return;
  const int index = PartIndex(id);
  const int before = h->CurrentIndex();
  h->OnTapSpriteChange(id);
  // The handler has seen the tap by now; an unknown id, or a CurrentIndex that stayed the same, is
  // not counted as a change.
  if (index < 0 || h->CurrentIndex() == before) return;
  ++_changes;
  // Grown here to one count per part, so the index below is in range from the first change on.
  if (_tapsPerPart.size() < h->customizableBodyParts.size()) _tapsPerPart.resize(h->customizableBodyParts.size(), 0);
  ++_tapsPerPart[static_cast<size_t>(index)];
  const size_t i = static_cast<size_t>(index);
  if (i < h->Buttons().size())
    if (GameObject* button = h->Buttons()[i].get()) {
      // Ends the punch of a quick earlier tap, so two do not pull at the same scale.
      tween::Kill(button->transform(), true);
      tween::PunchScale(button->transform(), {0.2f, 0.2f, 0}, 0.35f, 6, 0.5f);
    }
  GC::ShowChange(i < partPlaces.size() ? partPlaces[i].get() : nullptr, sparkle.get(), eyes.get());
  if (_changes >= ChangesBeforeDone && doneButton) doneButton->Arm();
}

void ChefOutfitsRound::OnDone() {
  if (_finished) return;
  _finished = true;
  // The handler shows the sparkle of the end.
  if (handler) handler->OnGameComplete();
  GC::Celebrate(chef.get(), nullptr, _miniGame.get(), EndDelaySeconds, "ChefOutfits");
}

void ChefOutfitsRound::OnChefTapped() {
  if (_finished) return;
  Sounds::Pick();
  if (Transform* c = chef.get()) {
    tween::Kill(c, true);
    tween::PunchRotation(c, {0, 0, 6}, 0.5f, 8, 0.6f);
  }
}

std::optional<Vector3> ChefOutfitsRound::NextTap() const {
  if (_finished || !handler) return std::nullopt;
  if (DoneReady() && doneButton) return doneButton->transform()->position();
  const auto& buttons = handler->Buttons();
  int best = -1;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i] || !buttons[i]->activeInHierarchy()) continue;
    const int taps = i < _tapsPerPart.size() ? _tapsPerPart[i] : 0;
    // A part beyond _tapsPerPart counts as untouched. With counts 2, 0, 1 the second button wins;
    // on a tie the earlier one stays.
    const int bestTaps = best < 0 ? 0 : (static_cast<size_t>(best) < _tapsPerPart.size() ? _tapsPerPart[static_cast<size_t>(best)] : 0);
    if (best < 0 || taps < bestTaps) best = static_cast<int>(i);
  }
  if (best < 0) return std::nullopt;
  return buttons[static_cast<size_t>(best)]->transform()->position();
}

}  // namespace game::ChefOutfits
