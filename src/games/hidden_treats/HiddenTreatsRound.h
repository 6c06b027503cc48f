#pragma once
// "Hidden Treats": treats hide under a layer of frosting on a tray; the child rubs it away with a
// finger (sparkles follow it) and, once a treat is uncovered, taps it to put it on the row of
// stars. When a tray's treats are all collected a new layer covers the next ones; after the last
// tray the round ends. A tap on a treat still covered is a miss.
#include <optional>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/Rewards.h"
#include "templates/scratch_reveal/ScratchingGameManager.h"
#include "engine/input/event_system.h"

namespace game::HiddenTreats {

class HiddenTreatsRound : public engine::Behaviour {
 public:
  static constexpr float EndDelaySeconds = 1.8f;
  static constexpr float NextTrayDelay = 0.8f;

  engine::Ref<Scripts::MiniGames::ScratchGameManager::ScratchingGameManager> manager;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::StarRow> starRow;
  // Trays of treats in the round (the manager's spawn-point sets are used once each).
  int trays = 2;

  void Start() override;
  // A treat was uncovered: it may be tapped now.
  void OnRevealed(Scripts::MiniGames::ScratchGameManager::ScratchGameItem* item);
  // A tap on a treat still under the layer.
  void OnCoveredTap();
  std::optional<Common::Scripts::IdleHint::Gesture> HintGesture() const;
  int tray() const { return _tray; }
  int misses() const { return _misses; }
  bool Finished() const { return _finished; }

 private:
  void OnCollected();
  void OnTrayCollected();
  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  int _tray = 0;
  int _misses = 0;
  bool _finished = false;
};

// On each treat's place: a tap there that reaches no uncovered treat is a miss.
class CoveredTreat : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::Ref<HiddenTreatsRound> round;
  engine::Ref<Scripts::MiniGames::ScratchGameManager::ScratchGameItem> item;
  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace game::HiddenTreats
