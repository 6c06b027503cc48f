#pragma once
// The burst of stars a sequence plays between its mini-games (its animator's trigger
// "victory"), packaged as the prefab "Prefabs/Victory_Effect 1".
#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {
engine::GameObject* BuildVictoryEffect();
}  // namespace game::MavoBase::Core::Scripts
