/*
 * Picks pictures for followers out of groups of sprites: a random one at spawning, then one from
 * the following group at each change. No step is stored anywhere; the current group is found again
 * from the sprite the renderer shows.
 */
#include "templates/tapping/PathFollowGameHandler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

namespace {
// Uniform over the set; null for an empty one.
std::shared_ptr<engine::Sprite> Pick(const PathFollowGameHandler::SpriteSet& set) {
  if (set.sprites.empty()) return nullptr;
  // The upper bound is exclusive: three sprites give an index from 0 to 2.
  return set.sprites[static_cast<size_t>(engine::Random::Range(0, set.Length()))];
}
}  // namespace

void PathFollowGameHandler::Start() {
  camera = engine::Camera::main();
  particleEffectOnEnable = GetComponent<GameUtils::Scripts::ParticleEffectOnEnable>();
}

// Compares pointers, so only the very same sprite object matches, not another one with an equal
// image.
int PathFollowGameHandler::GetSpriteIndex(const std::shared_ptr<engine::Sprite>& sprite) const {
  for (size_t i = 0; i < spriteSets.size(); ++i) {
    const auto& s = spriteSets[i].sprites;
    if (std::find(s.begin(), s.end(), sprite) != s.end()) return static_cast<int>(i);
  }
  return -1;
}

void PathFollowGameHandler::ChangeTheSprite(engine::SpriteRenderer* currentSpriteRenderer) {
  if (!currentSpriteRenderer || spriteSets.empty()) return;
  int index = GetSpriteIndex(currentSpriteRenderer->sprite());
  // With three sets, index 2 wraps to (2 + 1) % 3 = 0, and the -1 of an unknown sprite also leads
  // to 0.
  size_t next = index < 0 ? 0 : (static_cast<size_t>(index) + 1) % spriteSets.size();
  currentSpriteRenderer->set_sprite(Pick(spriteSets[next]));
}

std::shared_ptr<engine::Sprite> PathFollowGameHandler::AssignSprite() {
  if (spriteSets.empty()) return nullptr;
  return Pick(spriteSets[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spriteSets.size())))]);
}

void PathFollowGameHandler::Tap() { engine::log::Info("Tapped"); }

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
