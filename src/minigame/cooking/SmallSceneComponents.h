#pragma once
// Small components the cooking scenes place where they need them: a timed loading bar, a camera
// that copies the main camera's field of view, endlessly scrolling clouds, a gyroscope parallax,
// the farm games' fruit chooser and balloon reset, and a picture turned into Base64 text and back.
#include <string>
#include <vector>

#include "minigame/touch/Counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

// Counts a percentage up over `duration`, then raises onComplete.
class ProressBar : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> percentageText;
  float duration = 5.3f;
  engine::Event<> onComplete;
  float elapsedTime = 0.0f;

  // The text for a share of the way, 0 to 1 (held there), in whole percent.
  static std::string PercentText(float share);

 protected:
  void Start() override;

 private:
  engine::Routine Fill();
};

// Keeps its own camera's field of view the main camera's.
class FocusCamera : public engine::Behaviour {
 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Camera> _mainCamera, _camera;
};

// Moves its children left for ever; one that leaves the screen on the left comes back on the
// right.
class ContinuousScrolling : public engine::Behaviour {
 public:
  float scrollSpeed = 2.0f;
  float Screenoffset = 2.0f;
  std::vector<engine::Ref<engine::Transform>> clouds;
  float screenWidth = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

// A text turned into a picture and a picture into text.
class TextureAndString : public engine::Behaviour {
 public:
  // Below the packaged data folder ("Assets/" stands for it).
  std::string TexturePath = "Assets/_DarazerIzod/Sushi 1.png";
  engine::Ref<engine::Image> _image;
  std::string ConvertedString;

  void ConvertToString();
  void LoadImage();
  void LoadImageFromBase64(const std::string& text);
};

namespace DarazerIzod::Test {

// Moves its object a little with the device's turning, within half a unit of where it began.
class GyroParallaxEffect : public engine::Behaviour {
 public:
  float _speedModifier = 0.5f;
  static constexpr float Range = 0.5f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 _initialPosition{0.0f};
  bool _gyroIsSupported = false;
};

}  // namespace DarazerIzod::Test

namespace FarmScripts {

// One fruit at a time: its button chooses it, shows it and lets the child pull it.
class FlexiFruitsGameManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Button>> _buttons;
  // Fruit i belongs to button i and carries its name.
  std::vector<engine::Ref<engine::GameObject>> fruits;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::AudioClip* buttonClick = nullptr;

  void OnButtonClick(engine::Button* button);
};

// Grows its balloons in again every time it is shown.
class BalloonPopManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> _balloons;
  engine::Ref<engine::Button> _skipButton;
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _counter;
  static constexpr float SkipLockSeconds = 3.0f;

  // The skip button rests for a moment while the balloons play.
  void PlayAnimation();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LockSkip();
};

}  // namespace FarmScripts

}  // namespace game
