#pragma once
// The seasonal snow switch: a button that turns the falling snow of every scene on and off and
// remembers the choice, and the snow objects that follow it.
#include <memory>
#include <string>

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

}  // namespace game::DarazerIzod::FeatureAndModules
