#pragma once
// Applies one fixed brush to the painting manager on its own object as soon as that exists.
#include "drawing/coloring/BrushData.h"
#include "engine/core/core.h"
#include "engine/kits/paint/paint_manager.h"

namespace game::MavoBase::GameTemplates::Coloring {

class BrushSetter : public engine::Behaviour {
 public:
  bool IsBucketColoring = false;
  Coloring::BrushData BrushData;

  void InitializeBrush();
  void Start() override;

 private:
  engine::Routine WaitForManager();
  engine::Ref<engine::paint::PaintManager> _paintManager;
};

}  // namespace game::MavoBase::GameTemplates::Coloring
