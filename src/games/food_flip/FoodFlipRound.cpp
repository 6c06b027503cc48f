/*
 * Turns the results of a tap-in-time game into sounds, a star burst, hit and miss counts and a
 * glow cue. Awake subscribes to the game's events, so game must be set before it runs. Taps pass
 * through OnTap to the game, whose verdict comes back to OnLevelStopped. Full stars set _finished,
 * which blocks further taps and tap points.
 */
#include "games/food_flip/FoodFlipRound.h"

#include <cmath>

#include "templates/helpers/FeedbackSounds.h"

namespace game::FoodFlip {

using namespace engine;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void FoodFlipRound::Awake() {
  auto* g = game.get();
  if (!g) return;
  g->onLevelStopped.AddListener(this, [this](bool hit) { OnLevelStopped(hit); });
  if (g->starProgressPanel) g->starProgressPanel->onTargetReached.AddListener(this, [this] { OnStarsFull(); });
}

void FoodFlipRound::Update() {
  if (!glow || !game || !game->tapInTimePanel) return;
  const auto* panel = game->tapInTimePanel.get();
  bool on = false;
  if (game->LevelRunning() && panel->arrowTransform && panel->greenAreaTransform) {
    const float arrow = panel->arrowTransform->localPosition().x;
    const float green = panel->greenAreaTransform->localPosition().x;
    // Half the green width less the margin, in bar widths: a green part scaled to 0.3 gives 0.115,
    // the furthest the arrow may be from its centre. Below a scale of 0.07 half is negative and
    // the glow stays off.
    const float half = panel->greenAreaTransform->localScale().x / 2 - GlowMargin;
    on = half > 0 && std::abs(arrow - green) <= half;
  }
  if (glow->activeSelf() != on) glow->SetActive(on);
}

void FoodFlipRound::OnTap() {
  if (game && !_finished) game->OnTap();
}

void FoodFlipRound::OnLevelStopped(bool hit) {
  if (hit) {
    ++_hits;
    Sounds::Right();
    if (burst && food) {
      burst->transform()->set_position(food->position() + Vector3{0, 0.8f, -0.1f});
      burst->Play();
    }
  } else {
    ++_misses;
    Sounds::Wrong();
  }
}

void FoodFlipRound::OnStarsFull() {
  if (_finished) return;
  _finished = true;
  // The bar stops on this tap; the flip plays out, then the round ends.
  if (game) {
    game->continuesGamePlay = false;
    game->EndGame(EndDelaySeconds);
  }
}

std::optional<Vector3> FoodFlipRound::TapPoint() const {
  if (_finished || !game || !game->LevelRunning() || !game->tapInTimePanel || !game->tapInTimePanel->greenAreaTransform)
    return std::nullopt;
  return game->tapInTimePanel->greenAreaTransform->position();
}

}  // namespace game::FoodFlip
