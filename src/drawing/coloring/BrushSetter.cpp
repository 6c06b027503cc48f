/*
 * The coroutine checks for the PaintManager once a frame, so that component may be added later
 * than this one, and the brush is applied right after it is found.
 */
#include "drawing/coloring/BrushSetter.h"

#include "drawing/coloring/ColoringMultipleSprites.h"

namespace game::MavoBase::GameTemplates::Coloring {

void BrushSetter::Start() { StartCoroutine(WaitForManager()); }

engine::Routine BrushSetter::WaitForManager() {
  while (!GetComponent<engine::paint::PaintManager>()) co_await engine::WaitNextFrame{};
  _paintManager = GetComponent<engine::paint::PaintManager>();
  InitializeBrush();
}

void BrushSetter::InitializeBrush() { InitBrush(BrushData, _paintManager.get(), IsBucketColoring); }

}  // namespace game::MavoBase::GameTemplates::Coloring
