#pragma once
// The scene manager of a game whose objects travel along splines: the follower template, the
// splines, the picture sets a tap steps through. Built to be derived.
#include <memory>
#include <vector>

#include "minigame/touch/ParticleEffectOnEnable.h"
#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "engine/kits/splines/splines.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

class PathFollowGameHandler : public Orbly::GameUtils::SingletonBehaviour<PathFollowGameHandler> {
 public:
  // One picture set; each tap moves a follower's picture on to the next set.
  class SpriteSet {
   public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    int Length() const { return static_cast<int>(sprites.size()); }
  };

  // The follower copied for each spawn; it carries the concrete follower component.
  engine::Prefab spawnableObject;
  std::vector<engine::Ref<engine::splines::Spline>> curves;
  std::vector<SpriteSet> spriteSets;

 protected:
  engine::Ref<engine::Camera> camera;
  engine::Ref<GameUtils::Scripts::ParticleEffectOnEnable> particleEffectOnEnable;

 public:
  engine::Event<> onTapOnTheFollower;

  // Gives the renderer a random picture of the set after the one its picture is in (the last
  // set wraps to the first; a picture of no set gets one of the first).
  virtual void ChangeTheSprite(engine::SpriteRenderer* currentSpriteRenderer);
  // Bound in scene data.
  void Tap();

 protected:
  void Start() override;
  // A random picture of a random set.
  virtual std::shared_ptr<engine::Sprite> AssignSprite();
  // The first set holding the sprite, or -1.
  int GetSpriteIndex(const std::shared_ptr<engine::Sprite>& sprite) const;
};

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
