/*
 * Starts the toy handler and keeps count of touches. A grab sets the holding flag; a release that
 * finds it unset is a miss and sounds wrong. The same flag keeps the idle hint quiet while a toy
 * is held.
 */
#include "games/bouncy_food/BouncyFoodGame.h"

#include "templates/helpers/FeedbackSounds.h"

namespace game::BouncyFood {

using namespace engine;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

void BouncyFoodPlay::Start() {
  if (handler) handler->StartGame();
}

void BouncyFoodPlay::OnGrab() {
  _holding = true;
  ++_grabs;
}

void BouncyFoodPlay::OnRelease() {
  if (!_holding) {
    ++_misses;
    Sounds::Wrong();
  }
  _holding = false;
}

std::optional<std::pair<Vector3, Vector3>> BouncyFoodPlay::FlingToShow() const {
  if (!handler || _holding) return std::nullopt;
  const Transform* lowest = nullptr;
  for (const Ref<GameObject>& c : handler->Characters())
    if (c && (!lowest || c->transform()->position().y < lowest->position().y)) lowest = c->transform();
  if (!lowest) return std::nullopt;
  const Vector3 from = lowest->position();
  // From x = 6 the fling ends at x = 3, halfway to the middle, at height 2.
  return std::make_pair(from, Vector3{from.x * 0.5f, 2.0f, from.z});
}

}  // namespace game::BouncyFood
