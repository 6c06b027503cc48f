#pragma once
// The base of a mini-game: one step of a game's sequence. It reports its end; the sequence
// moves on.
#include <string>

#include "minigame/ShellHooks.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {

class GameSequenceHandler;

class MiniGame : public engine::Behaviour {
 public:
  engine::Ref<GameSequenceHandler> gameSequenceHandler;
  LoadingTransitionType nextGameTransitionType = LoadingTransitionType::DefaultTransition;
  bool playConfettiOnEnd = true;
  engine::Event<> onGameComplete;
  engine::Event<> onGameInit;
  engine::Event<> onGameUnload;
  float miniGameStartTime = 0;
  bool showBannerAd = true;

  MiniGame();
  // Derived mini-games call the base first.
  void Awake() override;
  virtual void InitGame();

  void EndGame();
  void EndGame(float delay);
  // Jumps the sequence to the mini-game at child `index`.
  void LoadGameOnStepSelection(int index);
  void PlaySound(engine::AudioClip* clip);
  void PlayBgSound(engine::AudioClip* clip);

  // "0-5 seconds" ... "46-60 seconds", "1+ minute".
  static std::string GetTimeGroups(float seconds);
};

}  // namespace game::MavoBase::Core::Scripts
