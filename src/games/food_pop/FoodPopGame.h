#pragma once
// "Pop the Food": the tapping game made a round with an end. A bubble in the middle starts it;
// every food that bursts fills a star, and when the stars are full the round ends. Foods drift
// at a toddler's pace and squash at each tap.
#include <memory>
#include <vector>

#include "minigame/MiniGame.h"
#include "templates/helpers/Rewards.h"
#include "templates/tapping/TappingGameHandler.h"
#include "templates/tapping/TappingGamePathFollower.h"

namespace game::FoodPop {

class FoodPopGameHandler : public MavoBase::GameTemplates::TappingGame::Scripts::TappingGameHandler {
 public:
  // The bubble the child taps to begin; shown when the round starts.
  engine::Ref<engine::GameObject> starter;
  // One star per burst to win, left to right.
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  static constexpr float EndDelaySeconds = 1.5f;

  void Awake() override;
  void ChangeTheSprite(engine::SpriteRenderer* currentSpriteRenderer) override;
  void OnStarterTapped();
  // A follower burst: the next star fills; the last one ends the round.
  void OnFollowerBurst();
  int Bursts() const { return starRow ? starRow->filled() : 0; }
  bool Finished() const { return _finished; }

 protected:
  void Start() override;

 private:
  void ShowStarter();
  void FinishRound();
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  bool _finished = false;
};

class FoodPopFollower : public MavoBase::GameTemplates::TappingGame::Scripts::TappingGamePathFollower {
 public:
  // The template's speeds (6 to 10 units a second) are too quick for small children.
  static constexpr float ToddlerPace = 0.3f;
  void OnTap(engine::SpriteRenderer* mySpriteRenderer) override;

 protected:
  void Start() override;
  void SetUpTheFollower(engine::splines::Spline* splineToAttach) override;
};

}  // namespace game::FoodPop
