#pragma once
// Runs the mini-games of one sequence scene, one after another: the victory pause and effect,
// a transition and an interstitial between two games, and the end of the sequence.
#include <optional>
#include <string>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/SequenceObjectPool.h"
#include "engine/anim/animator.h"

namespace game::MavoBase::Core::Scripts {

class GameSequenceHandler : public engine::Behaviour {
 public:
  static GameSequenceHandler* Instance() { return instance_.get(); }
  static int VictoryTrigger();
  static inline engine::Signal<> OnSequenceComplete;
  static inline engine::Signal<> OnLastMiniGameLoaded;

  // Only its length counts: the mini-games are the last N children. None = missing.
  std::optional<std::vector<engine::Prefab>> _miniGameTemplates = std::vector<engine::Prefab>{};
  bool _randomizeGameplay = false;
  engine::Ref<engine::AudioClip> _bgMusic;
  std::string _victoryTemplateName = "Victory_Effect 1";
  engine::Ref<engine::AudioClip> _victorySoundClip;
  engine::Ref<engine::Animator> _victoryAnimator;
  engine::Ref<SequenceObjectPool> objectPool;
  engine::Ref<MiniGame> _currentGame;
  bool _toShowConfetti = false;
  int _currentMiniGameIndex = 0;
  int _miniGameStartIndex = 0;
  float _sequenceStartTime = 0;
  bool _isGameLoading = false;
  bool _firstLoad = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadMiniGame();
  void SkipCurrentGame();
  void PlayConfettiEffect();

  int miniGameCount() const { return _miniGameTemplates ? static_cast<int>(_miniGameTemplates->size()) : 0; }

 private:
  engine::Routine StartRoutine();
  engine::Routine NextGameRoutine();
  void LoadCurrentGame();
  void PlayVictory();
  static bool InTestScene();
  static inline engine::Ref<GameSequenceHandler> instance_;
  engine::ListenerToken skipToken_;
};

}  // namespace game::MavoBase::Core::Scripts
