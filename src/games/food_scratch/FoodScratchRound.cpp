/*
 * Runs one scratch card from its first frame to its end. Start prepares the card's hand, listens
 * for the card's completion to end the mini game, and gives the idle hint its gesture. Update
 * turns the card's progress into sounds and answers touches that begin outside the card. Without a
 * card, all of it does nothing.
 */
#include "games/food_scratch/FoodScratchRound.h"

#include <cmath>

#include "minigame/MiniGame.h"
#include "templates/helpers/FeedbackSounds.h"
#include "engine/input/input.h"

namespace game::FoodScratch {

namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Gesture = Common::Scripts::IdleHint::Gesture;

void FoodScratchRound::Start() {
  auto* c = card.get();
  if (!c) return;
  c->InitializeHand();
  c->OnGameComplete.AddListener(this, [this] {
    Sounds::Right();
    if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
  });
  if (auto* h = hint.get()) h->gesture = [this] { return HintGesture(); };
}

void FoodScratchRound::Update() {
  auto* c = card.get();
  if (!c || c->Uncovered()) return;
  // Progress of 0.35 gives 3 steps. A jump from 0.1 to 0.35 in one frame plays a single sound,
  // because the count goes straight to 3.
  const int steps = static_cast<int>(std::floor(c->Progress() / SoundStep));
  if (steps > _soundsPlayed) {
    _soundsPlayed = steps;
    Sounds::Pick();
  }
  if (engine::Input::touchCount() == 0 || engine::Input::GetTouch(0).phase != engine::TouchPhase::Began) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vector2 screen = engine::Input::GetTouch(0).position;
  const engine::Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The card size is measured from the centre outwards, so it is half the width and half the
  // height.
  if (std::abs(p.x - c->_cardCenter.x) >= c->_cardSize.x || std::abs(p.y - c->_cardCenter.y) >= c->_cardSize.y)
    Sounds::Wrong();
}

// A stroke across the first piece still there, once the card's own hand has gone.
std::optional<Gesture> FoodScratchRound::HintGesture() const {
  auto* c = card.get();
  if (!c || c->Uncovered() || (c->_handTransform && c->_handTransform->activeSelf())) return std::nullopt;
  for (const auto& piece : c->_colliders) {
    if (!piece) continue;
    const engine::Vector3 at = piece->transform()->position();
    return Gesture{at - engine::Vector3{0.8f, 0, 0}, at + engine::Vector3{0.8f, 0, 0}};
  }
  return std::nullopt;
}

}  // namespace game::FoodScratch
