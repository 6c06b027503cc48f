#pragma once
// The cutting game dressed as an endless arcade game: the belt's look scrolling with the items,
// speed-ups and slow-downs for a few seconds, knives that change, coloured juice splatter,
// sounds for presents and for bad items, and a score with a saved high score drawn in digit
// sprites. Which cut or tag calls what is wired in the scene; nothing here ends the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Material;
class Mesh;
class MeshFilter;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game::CuttingGame {
class MovingParent;
}

namespace game::CuttingGameCustom {
// Marks a prop of the hole game's scenes; nothing here reads it.
class SpecialProp : public engine::Behaviour {
 public:
  std::string propTag;
};
}  // namespace game::CuttingGameCustom

namespace game::CustomCutting3D {

// The belt's visible mesh: its shader scrolls the texture at "_Speed".
class ConveyorBeltController : public engine::Behaviour {
 public:
  float defaultSpeed = 2;
  std::shared_ptr<engine::Material> material;
  void SetSpeed(float newSpeed);

 protected:
  void Start() override;
};

class KnifeChanger : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Mesh>> knifeMeshes;
  engine::Ref<engine::MeshFilter> meshFilter;
  // The scene starts with the first mesh; the first change shows the second.
  int currentIndex = 1;
  void ChangeKnife();

 protected:
  void Start() override;
};

class ScoreController : public engine::Behaviour {
 public:
  static constexpr const char* HighScoreKey = "HighScore";
  engine::Ref<engine::Text> scoreText, highScoreText;
  int score = 0;
  int highScore = 0;

  void LoadHighScore();
  // Lower scores stop at 0; a new best is saved at once.
  void ScoreIncrease(int amount);
  void SaveHighScore();
  void UpdateUI();
  // 105 is "<sprite=1><sprite=0><sprite=5>"; a minus sign stays as it is.
  static std::string GenerateSpriteText(int number);
  void ChangeParticleColor(engine::Color newColor);

 protected:
  void Start() override;
  void OnDisable() override { SaveHighScore(); }
};

// The game's short sounds (none with the sounds switched off).
class CuttingSoundManager : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> _audioSource;
  std::vector<engine::Ref<engine::AudioClip>> giftSounds, badSounds;
  engine::Ref<engine::AudioClip> cutSound;

  void PlayRandomGiftAudio();
  void PlayRandomBadAudio();
  void PlayCutSound();

 private:
  void PlayOnce(engine::AudioClip* clip);
};

class CustomCuttingGameManager : public engine::Behaviour {
 public:
  engine::Ref<CuttingGame::MovingParent> movingParent;
  engine::Ref<ConveyorBeltController> conveyorBeltController;
  float defaultSpeed = 1.5f;
  float speedUp = 2;
  float speedDown = 1;
  float speedUpTime = 2;
  float speedDownTime = 2;
  float speedTempTime = 0.3f;
  engine::Ref<KnifeChanger> _knifeChanger;
  engine::Ref<ScoreController> _scoreController;
  engine::Ref<engine::ParticleSystem> splatterParticle, splatterParticle2;
  std::vector<engine::Color> _colorArray;

  // Each sets the speed on the items and the belt's look for a while, then the normal speed;
  // a later change replaces a pending return.
  void SpeedUp();
  void SpeedDown();
  void SpeedTemp(float speed);
  void ScoreUp(int val);
  void KnifeChange();
  // The splatter in colour n of _colorArray, the second layer a little less blue.
  void ChangeParticleColor(int n);

 protected:
  void Start() override;

 private:
  void ChangeSpeed(float speed, float seconds);
  engine::Routine SpeedFor(float speed, float seconds);
  void SetSpeed(float speed);
};

}  // namespace game::CustomCutting3D
