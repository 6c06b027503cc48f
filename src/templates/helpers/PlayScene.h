#pragma once
// The frame of a play-template game's scene: a camera that takes touches on colliders, the
// sequence root with its backdrop and the kit's hand, and the sequence that plays the rounds
// built under it in turn.
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// The root object `name` with `backgroundKey` (art) covering the view behind everything.
engine::GameObject* BuildPlayRoot(const char* name, const char* backgroundKey);
// Plays the first `rounds` children of `root` that carry a MiniGame, one after another.
void PlayRoundsInTurn(engine::GameObject* root, int rounds);

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
