#include "shell/scenes/SplashSceneManager.h"

#include "shell/scenes/CategorySelectionHandler.h"
#include "services/core/Log.h"
#include "services/core/PlayerPrefsManager.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "services/initializer/modules/InternetConnectivityInitializer.h"

namespace game::MavoBase::MainApp {

using namespace engine;
namespace Prefs = game::PlayerPrefsManager;

void SplashSceneManager::Start() { StartCoroutine(StartRoutine()); }

Routine SplashSceneManager::StartRoutine() {
  // A fresh start of the app opens the catalogue on its categories.
  CategorySelectionHandler::isSubCategoryLoaded = false;
  _startTime = static_cast<float>(Time::time());
  OnAppStart.Invoke();

  if (VideoPlayer* player = _videoPlayer.get()) {
    player->playOnAwake = false;
    player->isLooping = false;
    errorToken_ = player->errorReceived.Add(this, [this](VideoPlayer*, const std::string& why) { OnVideoError(why); });
    // The end is acted on only once the skip step is done, but an end before it is kept: a
    // video shorter than the wait must not leave the child on its last frame.
    endToken_ = player->loopPointReached.Add(this, [this](VideoPlayer*) {
      videoEnded_ = true;
      if (listeningForEnd_) SwitchScene();
    });
    player->set_url(Application::streamingAssetsPath() + "/" + _videoName);
    player->Play();
  } else {
    videoFailed_ = true;
  }

  namespace M = ZizuVazUdivaz::Initializer::Modules;
  co_await WaitUntil{[this] {
    return !M::InternetConnectivityInitializer::HasInternet || Time::time() - _startTime > TIME_OUT;
  }};
  co_await WaitForSeconds{1};
  TrySettingUpSplashSkipButton();
  listeningForEnd_ = true;
  if (videoFailed_ || videoEnded_) {
    // No end of the video is coming: lead on rather than keep the child waiting.
    Log::ToConsole(videoFailed_ ? "Splash video could not be played, leaving the splash"
                                : "Splash video ended before the splash was ready, leaving the splash");
    SwitchScene();
  }
}

void SplashSceneManager::TrySettingUpSplashSkipButton() {
  Button* button = _splashSkipButton.get();
  if (Prefs::HasFirstLaunchSplashSkipKey()) {
    if (button) {
      button->gameObject()->SetActive(true);
      button->onClick.AddListener(this, [this] { SkipSplash(); });
    }
  } else {
    Log::ToConsole("First Launch !, Skipping splash skip button");
    if (button) button->gameObject()->SetActive(false);
    Prefs::SetFirstLaunchSplashSkipKey();
  }
}

void SplashSceneManager::SkipSplash() {
  if (Button* button = _splashSkipButton.get()) {
    button->onClick.RemoveAllListeners();
    button->gameObject()->SetActive(false);
  }
  SwitchScene();
}

void SplashSceneManager::SwitchScene() {
  // The video's end and a skip tap in the same moment start one switch.
  if (switched_) return;
  switched_ = true;
  if (Button* button = _splashSkipButton.get()) {
    button->onClick.RemoveAllListeners();
    button->gameObject()->SetActive(false);
  }
  listeningForEnd_ = false;
  if (VideoPlayer* player = _videoPlayer.get()) player->loopPointReached.Remove(endToken_);

  if (!Prefs::HasFirstLaunchKey()) _nextSceneToLoad = Scenes::HomeScene;
  std::string next = DarazerIzod::Scripts::ToString(_nextSceneToLoad);
  if (ScenesSwitcher::InstanceIfExists()) {
    ScenesSwitcher::InstanceIfExists()->SwitchScene(next, LoadSceneMode::Single, false);
  } else {
    Log::ToConsole("No scene switcher, loading " + next + " directly");
    SceneManager::LoadScene(next);
  }
  if (PluginManager::Instance()) PluginManager::Instance()->PlayDefaultBgMusic();
  OnSplashVideoEnd.Invoke();
}

void SplashSceneManager::OnVideoError(const std::string& reason) {
  if (videoFailed_) return;
  videoFailed_ = true;
  Log::ToConsole("Splash video error: " + reason);
  if (_videoScreen) _videoScreen->SetActive(false);
  // Past the skip step nothing else would lead on.
  if (listeningForEnd_) SwitchScene();
}

void SplashSceneManager::OnApplicationPause(bool paused) {
  appPaused_ = paused;
  paused ? HoldVideo() : ResumeVideo();
}

void SplashSceneManager::OnApplicationFocus(bool focused) {
  appUnfocused_ = !focused;
  focused ? ResumeVideo() : HoldVideo();
}

// Losing focus and pausing usually come together: the position is taken from the first one
// only, and the video goes on once both are over.
void SplashSceneManager::HoldVideo() {
  VideoPlayer* player = _videoPlayer.get();
  if (held_ || !player) return;
  held_ = true;
  _cuurentTime = player->time();
  player->Stop();
}

void SplashSceneManager::ResumeVideo() {
  VideoPlayer* player = _videoPlayer.get();
  if (!held_ || appPaused_ || appUnfocused_ || !player) return;
  held_ = false;
  if (videoFailed_ || videoEnded_ || switched_) return;
  player->set_time(_cuurentTime);
  player->Play();
}

}  // namespace game::MavoBase::MainApp
