#pragma once
// How a dressed or created figure answers the child: a change sparkles where it happened and
// draws the eyes there; a finished figure jumps for joy under a burst of stars before its round
// ends.
#include <string>

#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "minigame/MiniGame.h"
#include "templates/character_creator/CharacterEyeFollow.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

// The right sound, `sparkle` played at `place` and the eyes turned to it (each may be missing).
void ShowChange(engine::Transform* place, engine::ParticleSystem* sparkle, CharacterEyeFollow* eyes);
// The figure jumps twice, `cheer` plays, and `miniGame` ends after `delay`; without a mini-game
// a log line names `game`.
void Celebrate(engine::Transform* figure, engine::ParticleSystem* cheer, Core::Scripts::MiniGame* miniGame, float delay,
               const std::string& game);

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
