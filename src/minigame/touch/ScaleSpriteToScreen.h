#pragma once
// Stretches a sprite so that it exactly fills the main camera's view.
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameUtils::Scripts {

class ScaleSpriteToScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

 protected:
  void Start() override;
};

}  // namespace game::MavoBase::GameUtils::Scripts
