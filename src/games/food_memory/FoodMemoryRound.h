#pragma once
// One round of "Food Memory": shows the cards, then plays the sounds of each move, points the
// idle child at a card and ends the round when every pair is found.
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/memory_match/InititalCardFlip.h"
#include "templates/memory_match/MemoryMatchManager.h"

namespace game::FoodMemory {

class FoodMemoryRound : public engine::Behaviour {
 public:
  static constexpr float PreviewDelaySeconds = 0.6f;
  static constexpr float EndDelaySeconds = 1.2f;

  engine::Ref<MavoBase::GameTemplates::MemoryMatch::Scripts::MemoryMatchManager> manager;
  engine::Ref<Scripts::MiniGames::MemoryCardGame::InititalCardFlip> preview;
  engine::Ref<Common::Scripts::IdleHint> hint;

  void Start() override;
  // The card to point at: the held card's partner, else any card still face down.
  MavoBase::GameTemplates::MemoryMatch::Scripts::MemoryCard* HintCard() const;
};

}  // namespace game::FoodMemory
