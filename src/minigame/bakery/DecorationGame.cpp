/*
 * Links the palette to the spawner: pressing a button hands that entry's sprites to the spawner
 * and moves the tint from the last picked image to the new one. Setup attaches the button
 * listeners and tints the first entry at once, then waits for the paint manager to be initialized
 * before handing over the first set and wiring the delete button.
 */
#include "minigame/bakery/DecorationGame.h"

namespace game::Bakery {

using namespace engine;

void DecorationGame::Start() { StartCoroutine(Setup()); }

void DecorationGame::Select(size_t index) {
  if (index >= _decorationData.size()) return;
  const DecorationData& d = _decorationData[index];
  // White goes back on before the new tint, so picking the same button twice leaves it tinted.
  if (auto* previous = _currentSelected.get()) previous->color = Color(1, 1, 1, 1);
  Image* image = d.UIButton ? d.UIButton->GetComponent<Image>() : nullptr;
  _currentSelected = image;
  if (image) image->color = _selectionColor;
  if (auto* spawner = _decorationSpawner.get()) spawner->SetDecorationSprite(d.DecorationSprites);
}

Routine DecorationGame::Setup() {
  for (size_t i = 0; i < _decorationData.size(); ++i)
    if (Button* b = _decorationData[i].UIButton.get()) b->onClick.AddListener(this, [this, i] { Select(i); });
  if (_decorationData.empty()) co_return;
  if (Button* first = _decorationData[0].UIButton.get()) {
    _currentSelected = first->GetComponent<Image>();
    if (auto* image = _currentSelected.get()) image->color = _selectionColor;
  }
  while (_decorationSpawner && !(_decorationSpawner->PaintManager() && _decorationSpawner->PaintManager()->Initialized()))
    co_await WaitNextFrame{};
  if (!_decorationSpawner) co_return;
  _decorationSpawner->SetDecorationSprite(_decorationData[0].DecorationSprites);
  if (Button* del = _deleteButton.get())
    del->onClick.AddListener(this, [this] {
      if (_decorationSpawner && _decorationSpawner->PaintManager()) ClearLayer(*_decorationSpawner->PaintManager());
    });
}

}  // namespace game::Bakery
