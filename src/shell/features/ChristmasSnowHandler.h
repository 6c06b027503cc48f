#pragma once
// The seasonal snow switch: a button that turns the falling snow of every scene on and off and
// remembers the choice, and the snow objects that follow it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace game::DarazerIzod::FeatureAndModules {

class ChristmasSnowHandler : public engine::Behaviour {
 public:
  // 1 on, 0 off; missing = off.
  static inline const std::string SnowPrefsKey = "SnowEnabled";
  static bool SnowOn();

  engine::Event<> onSnowEnabled, onSnowDisabled;
  std::shared_ptr<engine::Sprite> snowEnabledSprite, snowDisabledSprite;
  engine::Ref<engine::Button> snowButton;

  void Awake() override;
  void Start() override;
  void ToggleSnow();
  void EnableSnow();
  void DisableSnow();

 private:
  void Flip(std::shared_ptr<engine::Sprite> to);
  engine::Ref<engine::Image> _snowButtonImage;
};

// On each snow effect: active while snow is on.
class ChristmasSnowObject : public engine::Behaviour {
 public:
  void Start() override;
  void EnableSnow();
  void DisableSnow();
};

// Flakes drifting down over the screen, each back at the top once it has left the bottom.
class SnowFall : public engine::Behaviour {
 public:
  struct Flake {
    engine::Ref<engine::RectTransform> rect;
    float speed = 60, sway = 20, phase = 0;
  };
  std::vector<Flake> flakes;
  float height = 720;  // of the area the flakes fall through, in its units
  void Update() override;
};

}  // namespace game::DarazerIzod::FeatureAndModules
