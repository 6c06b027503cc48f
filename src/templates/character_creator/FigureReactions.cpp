/*
 * Plays the feedback for a single change and for a finished figure. Both functions keep no state
 * and skip whatever object is missing, so a scene may supply only some of the effects.
 */
#include "templates/character_creator/FigureReactions.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "templates/helpers/FeedbackSounds.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

using namespace engine;

void ShowChange(Transform* place, ParticleSystem* sparkle, CharacterEyeFollow* eyes) {
  UtilityScripts::FeedbackSounds::Right();
  // The sound has already played by now; without a place there is nowhere to sparkle or look.
  if (!place) return;
  if (sparkle) {
    sparkle->transform()->set_position(place->position() + Vector3{0, 0, -0.1f});
    sparkle->Play();
  }
  if (eyes) eyes->ForceLookAt(place);
}

void Celebrate(Transform* figure, ParticleSystem* cheer, Core::Scripts::MiniGame* miniGame, float delay, const std::string& game) {
  if (figure) {
    // Earlier tweens on the figure are ended before its position is read, because the jump lands
    // on the position read in the next statement.
    tween::Kill(figure, true);
    tween::Jump(figure, figure->position(), 1.2f, 2, 1.2f);
  }
  if (cheer) {
    if (figure) cheer->transform()->set_position(figure->position() + Vector3{0, 1.5f, -0.1f});
    cheer->Play();
  }
  if (miniGame)
    miniGame->EndGame(delay);
  else
    log::Info(game + ": the figure is done, without a mini-game to end");
}

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
