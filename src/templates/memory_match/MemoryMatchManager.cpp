/*
 * Deals the cards at Start, then judges each card that reports a finished turn. At most one
 * face-up card is held as the first of a pair; the next different one is compared with it by tag.
 * A match locks both cards and counts towards the end of the game, while a mismatch sends both
 * back.
 */
#include "templates/memory_match/MemoryMatchManager.h"

#include "common/CustomExtensions.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "templates/memory_match/MemoryCard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts {

void MemoryMatchManager::Start() { SpawnCards(); }

void MemoryMatchManager::SpawnCards() {
  const int x = _cardGridDimensions.x, y = _cardGridDimensions.y;
  _cardCount = x > 0 && y > 0 ? x * y : 0;
  if (_cardCount == 0 || _frontFaceSprites.empty()) {
    engine::log::Error("Memory cards: no grid or no pictures to deal");
    _cardCount = 0;
    return;
  }
  std::vector<engine::Vector2> points;
  points.reserve(static_cast<size_t>(_cardCount));
  for (int i = 0; i < _cardCount; ++i)
    points.push_back(UtilityScripts::GridPoint(i, x, y, _cardSpacing));
  // Only the places are shuffled; pictures are dealt in order, so partners land apart at random.
  CustomExtensions::Shuffle(points);
  engine::Transform* board = _cardBoardTransform ? _cardBoardTransform.get() : transform();
  for (int j = 0; j < _cardCount; ++j) {
    // With 3 pictures, cards j = 6 and 7 get 3 % 3 = 0, the first picture again, and any two of
    // those four cards match.
    const auto& picture = _frontFaceSprites[static_cast<size_t>(j / 2) % _frontFaceSprites.size()];
    engine::GameObject* copy = engine::Instantiate(_cardTemplate, board);
    auto* card = copy ? copy->GetComponentInChildren<MemoryCard>(true) : nullptr;
    if (!card) {
      engine::log::Error("Memory cards: the card template has no MemoryCard");
      continue;
    }
    // Cards 2m + 1 and 2m + 2 of the deal show the same picture (enough pictures given).
    copy->set_name("Card " + std::to_string(j + 1));
    // The MemoryCard may sit on a child of the copy, so its own transform is placed.
    card->transform()->set_position({points[static_cast<size_t>(j)], 0});
    card->InitializeCard(picture, this);
    _cards.emplace_back(card);
  }
}

void MemoryMatchManager::ReleaseHold(MemoryCard* card) {
  if (_heldCard.get() == card) _heldCard = nullptr;
}

void MemoryMatchManager::ValidateCard(MemoryCard* card) {
  if (!card || card->HasLockedIn) return;
  // Turned face down: it waits for nothing.
  if (!card->IsFaceUp()) {
    ReleaseHold(card);
    return;
  }
  MemoryCard* held = _heldCard.get();
  if (!held) {
    _heldCard = card;
    return;
  }
  if (held == card) return;
  // Cleared before the verdict, so a third card can start a new pair while these two still shake.
  _heldCard = nullptr;
  if (held->TagToCompare == card->TagToCompare) {
    held->HasLockedIn = true;
    card->HasLockedIn = true;
    // Listeners find both cards locked, but _pairsCompleted does not yet include this pair.
    OnPairComplete.Invoke();
    ++_pairsCompleted;
    // The division rounds down: a 3 by 3 grid is complete after four pairs, with one card left
    // over.
    if (_pairsCompleted >= _cardCount / 2) OnGameComplete.Invoke();
    held->CorrectSelection();
    card->CorrectSelection();
  } else {
    held->IncorrectSelection();
    card->IncorrectSelection();
  }
}

}  // namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts
