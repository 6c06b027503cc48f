/*
 * Waits frame by frame until a PaintManager exists on the same object, then sets its tool to paint
 * with the peeled texture as pattern.
 */
#include "minigame/bakery/PeelingGame.h"

namespace game {

using namespace engine;

void PeelingGame::Start() { StartCoroutine(WaitForManager()); }

Routine PeelingGame::WaitForManager() {
  while (!GetComponent<paint::PaintManager>()) co_await WaitNextFrame{};
  _paintItemPaintManager = GetComponent<paint::PaintManager>();
  auto& settings = _paintItemPaintManager->Tool.Settings;
  settings.UsePattern = true;
  settings.PatternTexture = _peeledItemTexture;
}

}  // namespace game
