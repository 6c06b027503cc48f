#pragma once
// Builders of the colouring book and of the single-board painter's test scene, and the book's
// picture turner.
#include <string>
#include <vector>

#include "drawing/coloring/ColoringMultipleSprites.h"
#include "engine/core/core.h"
#include "engine/core/scene.h"

namespace game::MavoBase::GameTemplates::Coloring {

// The book's pictures (art keys) in page order.
const std::vector<std::string>& ColoringBookPictures();

// Keeps the child's painting: saves a moment after every stroke or fill, and turns to the next
// picture once the painting is on disk.
class ColoringBookPages : public engine::Behaviour {
 public:
  static int CurrentPage;
  static constexpr float kSaveDelay = 1.5f;
  engine::Ref<ColoringMultipleSprites> Painter;
  void Start() override;
  void NextPicture();
  // After a stroke: a moment later, once every fill has landed.
  void SaveSoon();
  // After a fill lands, an undo or a redo: as soon as no fill is growing.
  void SaveSettled();

 private:
  engine::Routine SaveLater(float delay);
  engine::Routine TurnPage();
  engine::Coroutine pending_;
  bool turning_ = false;
};

void BuildColoringBookScene(engine::Scene&);
void BuildColoringTestScene(engine::Scene&);

}  // namespace game::MavoBase::GameTemplates::Coloring
