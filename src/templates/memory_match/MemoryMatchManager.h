#pragma once
// Deals a grid of face-down cards at random and pairs the cards the child turns up: two with
// the same picture stay up, two different ones shake and turn back.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts {

class MemoryCard;

class MemoryMatchManager : public engine::Behaviour {
 public:
  struct GridSize {
    int x = 4;
    int y = 4;
  };

  engine::Ref<MemoryCard> _heldCard;
  std::vector<std::shared_ptr<engine::Sprite>> _frontFaceSprites;
  engine::Prefab _cardTemplate;
  engine::Ref<engine::Transform> _cardBoardTransform;
  GridSize _cardGridDimensions;
  float _cardSpacing = 1.0f;
  int _pairsCompleted = 0;
  int _cardCount = 0;
  engine::Event<> OnPairComplete;
  engine::Event<> OnGameComplete;

  void Start() override;
  void SpawnCards();
  void ValidateCard(MemoryCard* card);
  // The held card was tapped again: it no longer waits for a partner, even while it turns down.
  void ReleaseHold(MemoryCard* card);

  const std::vector<engine::Ref<MemoryCard>>& Cards() const { return _cards; }
  bool Completed() const { return _cardCount > 0 && _pairsCompleted >= _cardCount / 2; }

 private:
  std::vector<engine::Ref<MemoryCard>> _cards;
};

}  // namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts
