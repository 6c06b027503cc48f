#pragma once
// The first scene: the app-wide services, the splash video with the app's logo over it, and the
// skip button of later launches.
namespace engine {
class Scene;
}

namespace game::MavoBase::MainApp {
class SplashSceneManager;

// The splash's own objects (camera, video, logo, skip button, update check), without the
// app-wide services.
SplashSceneManager* BuildSplashScreen();
// The whole first scene.
void BuildSplashScene(engine::Scene& scene);
}  // namespace game::MavoBase::MainApp
