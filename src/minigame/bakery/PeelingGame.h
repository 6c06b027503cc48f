#pragma once
// Peeling by painting: the item's painting manager paints the peeled look wherever the child
// strokes.
#include <memory>

#include "engine/core/core.h"
#include "engine/kits/paint/paint_manager.h"

namespace game {

class PeelingGame : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Texture> _peeledItemTexture;

  void Start() override;
  engine::paint::PaintManager* PaintManager() const { return _paintItemPaintManager.get(); }

 private:
  engine::Routine WaitForManager();
  engine::Ref<engine::paint::PaintManager> _paintItemPaintManager;
};

}  // namespace game
