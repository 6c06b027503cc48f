#pragma once
// Blueberry pie step one: the dough. Flour, oil, cheese, salt, two eggs and water into the bowl,
// the mixer held in the bowl, the dough onto the plate.
#include "games/pies/BlueberryPieGameBase.h"

namespace game::BlueberryPieGame {

class BlueberryPieGameStepOne : public BlueberryPieGameBase {
 public:
  engine::Ref<engine::Transform> _bowlAnim, _flourAnim, _oilAnim, _cheeseAnim, _saltAnim, _eggOneAnim, _eggTwoAnim,
      _waterAnim, _mixerToolAnim, _doughAnim;
  engine::Ref<engine::GameObject> _itemSprite;
  engine::Ref<engine::AudioSource> _mixerToolAudioSource;
  bool _hasInput = false;

  static constexpr float MixerThreshold = 0.75f;

  void Awake() override;

  void SetupFlour();
  void SetupOil();
  void SetupCheese();
  void SetupSalt();
  void SetupEggOne();
  void SetupEggTwo();
  void SetupWater();
  void SetupMixer();
  void SetupDough();
};

}  // namespace game::BlueberryPieGame
