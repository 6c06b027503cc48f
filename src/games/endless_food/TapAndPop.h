#pragma once
// Tap and pop: foods come in at the screen's edges and glide along splines; each tap turns one
// into the next picture of its set (a raw food into its dish) with a light burst in the set's
// colour and a quick cross-fade, and the tap that reaches its limit pops it. Endless.
#include <vector>

#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/tapping/PathFollower.h"
#include "templates/tapping/TappingGameHandler.h"
#include "engine/audio/audio_clip.h"

namespace game::DarazerIzod::EndlessMiniGames::TapAndPop::Scripts {

class TapAndPopGameHandler : public MavoBase::GameTemplates::TappingGame::Scripts::TappingGameHandler {
 public:
  // One per picture set, in set order: the colour of that set's light burst.
  std::vector<engine::Color32> particleColor;
  float _minSpawnWaitTime = 2.0f;
  float _maxSpawnWaitTime = 5.0f;

  void ChangeTheSprite(engine::SpriteRenderer* currentSpriteRenderer) override;
  void StartGame() override;
  void PlayLightParticle(engine::Transform* gameObj) override;
  int Spawned() const { return _counter; }

 protected:
  std::shared_ptr<engine::Sprite> AssignSprite() override;
  engine::Routine SpawnObjectAtRandomEdge() override;

 private:
  int _counter = 0;
};

class TapAndPopGamePathFollower : public MavoBase::GameTemplates::TappingGame::Scripts::PathFollower {
 public:
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::SpriteRenderer> _fadeSpriteRenderer;
  float _fadeDuration = 0.25f;
  int _maxTaps = 3;
  float _splineSpeed = 2.0f;
  engine::Ref<engine::AudioClip> _audioOnDestroy;

  void OnTap(engine::SpriteRenderer* mySpriteRenderer) override;
  void OnReachedEnd() override;
  void SetUpThePathFollower(std::shared_ptr<engine::Sprite> sprite, engine::splines::Spline* splineToAttach);
  void SetController(engine::splines::SplineController* controller) { spline = controller; }
  int TapsCount() const { return _tapsCount; }

 protected:
  void Start() override;
  void SetUpTheFollower(engine::splines::Spline* splineToAttach) override;

 private:
  TapAndPopGameHandler* Handler();

  int _tapsCount = 0;
  engine::Ref<MavoBase::GameUtils::Scripts::SpriteRendererGroup> _spriteRendererGroup;
  engine::Ref<TapAndPopGameHandler> _tappingGameHandler;
};

}  // namespace game::DarazerIzod::EndlessMiniGames::TapAndPop::Scripts
