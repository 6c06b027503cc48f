/*
 * Answers the creator's menu with sounds and sparkles, counts the changes until the done button is
 * armed, and ends the round once when it is pressed.
 */
#include "games/chef_maker/ChefMakerGame.h"

#include "templates/character_creator/FigureReactions.h"
#include "templates/helpers/FeedbackSounds.h"

namespace game::ChefMaker {

using namespace engine;
namespace GC = MavoBase::GameTemplates::Generic_Creator::Scripts;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void ChefMakerRound::Awake() { _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>(); }

void ChefMakerRound::OnStart() {
  if (eyes) eyes->GetActiveEye();
}

void ChefMakerRound::OnCategory() {
  if (!_finished) Sounds::Pick();
}

void ChefMakerRound::OnChanged(Transform* place) {
  if (_finished) return;
  ++_changes;
  GC::ShowChange(place, sparkle.get(), eyes ? eyes->ActiveEye() : nullptr);
  // The third change arms the button. Trying on an earlier look again counts too, since only the
  // number of switches is kept.
  if (_changes >= ChangesBeforeDone && doneButton) doneButton->Arm();
}

void ChefMakerRound::OnDone() {
  if (_finished) return;
  _finished = true;
  GC::Celebrate(chef.get(), cheer.get(), _miniGame.get(), EndDelaySeconds, "ChefMaker");
}

std::optional<Vector3> ChefMakerRound::NextTap() const {
  if (_finished || !creator) return std::nullopt;
  // An armed button goes before the options, so the hint then leads to the end of the round.
  if (doneButton && doneButton->Armed()) return doneButton->transform()->position();
  Transform* options = creator->_partOptionsParentTransform.get();
  if (!options) return std::nullopt;
  // Takes the first option in child order that is not selected; if there is none, no hint is
  // shown.
  for (int i = 0; i < options->childCount(); ++i)
    if (auto* item = options->GetChild(i)->GetComponent<GC::PartItemGenericCreator>(); item && !item->IsSelected())
      return item->transform()->position();
  return std::nullopt;
}

}  // namespace game::ChefMaker
