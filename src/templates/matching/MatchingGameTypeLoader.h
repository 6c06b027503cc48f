#pragma once
// What fills the boxes of the line-matching game with pictures and pair ids. The pictures are
// named by address: a key of the art catalogue, else an address of the asset catalogue.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

class MatchingGameTypeLoader : public engine::Behaviour {
 public:
  // The frame behind every picture.
  std::shared_ptr<engine::Sprite> _boxBGSprite;

  void Start() override;
  virtual engine::Routine InitializeColumnContents() = 0;
  virtual engine::Routine LoadImages(int count) = 0;

 protected:
  // Loads one picture into `out`; null when the address names nothing that loads.
  engine::Routine LoadSprite(std::string address, std::shared_ptr<engine::Sprite>& out);
  // Draws `count` different indexes below `size`; empty (with the error logged) when there are
  // fewer than `count`.
  static std::vector<int> PickDifferent(int count, int size, std::string& error);
};

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
