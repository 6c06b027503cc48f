#pragma once
// Keeps a finished painting: the painting manager's layer saved as a PNG under the data folder
// ("PizzaStore/Generated/<file name>") and shown again, in a later step or run, on a renderer.
#include <string>

#include "engine/core/core.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/render/sprite_renderer.h"

namespace game::Bakery {

class SaveLoadSprite : public engine::Behaviour {
 public:
  static constexpr const char* kFolder = "PizzaStore/Generated";

  std::string _fileName;
  engine::Ref<engine::paint::PaintManager> _paintManager;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;

  // False when nothing was written (no painting yet, a refused name, a failed write).
  bool SaveSprite();
  // False when no picture was shown (the renderer keeps its sprite).
  bool LoadSprite();

  // The file's place beneath the data folder; empty for a name that is not one plain file name.
  static std::string RelativePath(const std::string& fileName);
};

}  // namespace game::Bakery
