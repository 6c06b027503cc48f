#pragma once
// Dresses every piece of a puzzle in the one picture. An authoring step: scene builders send it
// the message "AddSpritesOnObjects" once the pieces are set.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::JigsawPuzzleSimple::Scripts {

class ApplySprites : public engine::Behaviour {
 public:
  static constexpr const char* ApplyMessage = "AddSpritesOnObjects";
  std::shared_ptr<engine::Sprite> puzzleSprite;

  ApplySprites();
  // Scene data: the pieces' renderers.
  void SetPuzzlePieces(std::vector<engine::SpriteRenderer*> pieces);

 private:
  void AddSpritesOnObjects();
  std::vector<engine::Ref<engine::SpriteRenderer>> puzzlePieces;
};

}  // namespace game::MavoBase::JigsawPuzzleSimple::Scripts
