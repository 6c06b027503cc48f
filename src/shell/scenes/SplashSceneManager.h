#pragma once
// The first scene's director: plays the splash video while the start-up queue runs, offers the
// skip button from the second launch on and hands over to the next scene once.
#include <string>

#include "shell/scenes/CookingEnums.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"

namespace game::MavoBase::MainApp {

class SplashSceneManager : public engine::Behaviour {
 public:
  using Scenes = DarazerIzod::Scripts::CookingEnums::Scenes;

  std::string _videoName;
  engine::Ref<engine::VideoPlayer> _videoPlayer;
  engine::Ref<engine::Button> _splashSkipButton;
  Scenes _nextSceneToLoad = Scenes::MoreAppsScene;
  // Shown instead of the video when it cannot be played (optional).
  engine::Ref<engine::GameObject> _videoScreen;

  engine::Event<> OnAppStart;
  engine::Event<> OnSplashVideoEnd;

  static constexpr float TIME_OUT = 5.0f;
  float _startTime = 0;
  double _cuurentTime = 0;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  void SwitchScene();
  void TrySettingUpSplashSkipButton();
  // The skip button's click.
  void SkipSplash();

  bool switched() const { return switched_; }
  bool videoFailed() const { return videoFailed_; }

 private:
  engine::Routine StartRoutine();
  void OnVideoError(const std::string& reason);
  void HoldVideo();
  void ResumeVideo();

  bool switched_ = false;
  bool listeningForEnd_ = false;
  bool videoEnded_ = false;
  bool videoFailed_ = false;
  bool appPaused_ = false, appUnfocused_ = false, held_ = false;
  engine::ListenerToken endToken_{}, errorToken_{}, endSeenToken_{};
};

}  // namespace game::MavoBase::MainApp
