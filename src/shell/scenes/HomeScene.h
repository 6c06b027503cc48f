#pragma once
// Builders of the title screen ("HomeScene"), the more-apps screen ("MoreAppsScene") and the
// catalogue screen ("SelectionScene").
namespace engine {
class Scene;
}

namespace game::DarazerIzod::Scripts {
void BuildHomeScene(engine::Scene& scene);
void BuildMoreAppsScene(engine::Scene& scene);
void BuildSelectionScene(engine::Scene& scene);
}  // namespace game::DarazerIzod::Scripts
