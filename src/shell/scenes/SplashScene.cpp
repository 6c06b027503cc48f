#include "shell/scenes/SplashScene.h"

#include <algorithm>

#include "shell/features/AppUpdateChecker.h"
#include "common/UiBuild.h"
#include "shell/scenes/SplashSceneManager.h"
#include "services/shortcuts/ShortcutManager.h"
#include "shell/AppServices.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_art.h"

namespace game::MavoBase::MainApp {

using namespace engine;

SplashSceneManager* BuildSplashScreen() {
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.36f, 0.23f, 0.16f, 1.0f);

  // The sunburst fills the view whatever the window's shape; it is what shows when the video
  // cannot be played.
  UiBuild::Backdrop(camera, "background.splash");

  auto* canvasRect = RectTransform::Create("Canvas");
  auto* canvasObject = canvasRect->gameObject();
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<GraphicRaycaster>();

  auto* screen = UiBuild::Stretch("SplashVideo", canvasRect->transform());
  auto* player = screen->gameObject()->AddComponent<VideoPlayer>();
  player->playOnAwake = false;
  player->targetTexture = RenderTexture::Create(1280, 720);
  auto* sound = screen->gameObject()->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  player->SetTargetAudioSource(sound);
  auto* picture = screen->gameObject()->AddComponent<RawImage>();
  picture->texture = player->targetTexture;
  picture->raycastTarget = false;

  // The app's logo and name over the video, on the spot where the video's own logo lands, so
  // the two are one from then on.
  auto* logoRect = UiBuild::Rect("Logo", canvasRect->transform(), {0.5f, 0.5f}, {105, 120}, {640, 320});
  auto* logo = logoRect->gameObject()->AddComponent<Image>();
  logo->raycastTarget = false;
  SetArt(logo, "app.logo");

  // Large enough for a small finger; hidden until the splash offers it.
  auto* skipRect = UiBuild::Rect("SplashSkipButton", canvasRect->transform(), {1, 0}, {-110, 110}, {160, 160});
  auto* skipImage = skipRect->gameObject()->AddComponent<Image>();
  SetArt(skipImage, "button.skip");
  auto* skip = skipRect->gameObject()->AddComponent<Button>();
  skipRect->gameObject()->SetActive(false);

  auto* managerObject = GameObject::Create("SplashSceneManager");
  auto* manager = managerObject->AddComponent<SplashSceneManager>();
  manager->_videoName = "SplashVideo.mp4";
  manager->_videoPlayer = player;
  manager->_videoScreen = screen->gameObject();
  manager->_splashSkipButton = skip;
  managerObject->AddComponent<DarazerIzod::FeatureAndModules::AppUpdateChecker>();
  return manager;
}

void BuildSplashScene(Scene& scene) {
  BuildAppServices(scene);
  // Lives for the whole run, like the other app-wide services.
  auto* shortcuts = GameObject::Create("ShortcutManager");
  shortcuts->AddComponent<Quick_Actions::Scripts::QuickActionSetter>();
  shortcuts->AddComponent<Quick_Actions::Scripts::ShortcutManager>()->appIconData = {
      {Quick_Actions::Scripts::ShortcutManager::AppIconMessage::CustomerSupport,
       Quick_Actions::Scripts::ShortcutManager::AppIconType::mail, "Support", "Write to us"}};
  BuildSplashScreen();
}

}  // namespace game::MavoBase::MainApp
