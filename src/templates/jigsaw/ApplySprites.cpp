/*
 * Gives one shared sprite to a stored list of renderers when a message arrives; the pieces and the
 * sprite must both be set before it is sent.
 */
#include "templates/jigsaw/ApplySprites.h"

namespace game::MavoBase::JigsawPuzzleSimple::Scripts {

ApplySprites::ApplySprites() { RegisterMessage(ApplyMessage, &ApplySprites::AddSpritesOnObjects); }

void ApplySprites::SetPuzzlePieces(std::vector<engine::SpriteRenderer*> pieces) {
  puzzlePieces.assign(pieces.begin(), pieces.end());
}

void ApplySprites::AddSpritesOnObjects() {
  for (auto& piece : puzzlePieces)
    if (engine::SpriteRenderer* r = piece.get()) r->set_sprite(puzzleSprite);
}

}  // namespace game::MavoBase::JigsawPuzzleSimple::Scripts
