#pragma once
// Keeps the sprite mask on its object acting on exactly its target's drawing order, however the
// target's layer and order change.
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

class SpriteMaskManager : public engine::Behaviour {
 public:
  void SetMaskTarget(engine::SpriteRenderer* target) { _maskTarget = target; }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::SpriteRenderer> _maskTarget;
  engine::Ref<engine::SpriteMask> _spriteMask;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
