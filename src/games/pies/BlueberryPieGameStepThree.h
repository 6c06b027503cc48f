#pragma once
// Blueberry pie step three: the filling. Berries, flour, lime and salt into the bowl, then the
// spoon held in the bowl until the filling is stirred.
#include "games/pies/BlueberryPieGameBase.h"

namespace game::BlueberryPieGame {

class BlueberryPieGameStepThree : public BlueberryPieGameBase {
 public:
  engine::Ref<engine::Transform> _plateAnim, _flourAnim, _limeAnim, _saltAnim, _spoonAnim;
  engine::Ref<engine::AudioSource> _spoonAudioSource;
  bool _hasInput = false;

  static constexpr float SpoonThreshold = 0.65f;

  void Awake() override;

  void SetupBerries();
  void SetupFlour();
  void SetupLime();
  void SetupSalt();
  void SetupSpoon();
};

}  // namespace game::BlueberryPieGame
