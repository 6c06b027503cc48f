#pragma once
namespace engine {
class Scene;
}

namespace game::DarazerIzod::Scripts {
// "GameScene": back and skip over the chosen game's sequence, and the next-games menu.
void BuildGameScene(engine::Scene& scene);
}  // namespace game::DarazerIzod::Scripts
