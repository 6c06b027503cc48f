/*
 * Stores the shape picked for each cookie and turns the stored numbers into visible children,
 * sprites and paint settings. The counter says which cookie is meant: SetCookieIndex writes before
 * it moves on, EnableCookieObjects reads after. A pick is held twice, in a named field and in
 * ArrayIndex, and the readers differ in which they use, so both must be written together. The
 * picks and the texture index are static: one manager sees what another stored, and they outlast
 * both.
 */
#include "games/counter_slots/ChocolateChipCookiesManager.h"

#include <string>

#include "games/counter_slots/PieceVariants.h"
#include "engine/core/log.h"

namespace game {

using namespace engine;

int& ChocolateChipCookiesManager::NamedPick(int slot) {
  // Turns a slot into its named field; a slot outside 0 to 5 gives the first field instead of
  // reading past the table.
  int* picks[CookieCount] = {&_firstCookieIndex,  &_secondCookieIndex, &_thirdCookieIndex,
                             &_fourthCookieIndex, &_fifthCookieIndex,  &_sixthCookieIndex};
  return *picks[slot >= 0 && slot < CookieCount ? slot : 0];
}

void ChocolateChipCookiesManager::SetCookieIndex(int index) {
  const int value = CounterValue();
  // Counter 0 is the first cookie and 5 the sixth; other values go to slot 0.
  const int slot = value >= 1 && value <= 5 ? value : 0;
  NamedPick(slot) = index;
  ArrayIndex[static_cast<size_t>(slot)] = index;
}

void ChocolateChipCookiesManager::EnableCookieObjects(Transform* parent) {
  // The counter has moved on past the cookie being shown.
  const int value = CounterValue();
  if (value < 1 || value > CookieCount) return;
  // At counter 3 the third cookie has just been made, so slot 2 is read.
  CounterSlots::ShowVariant(parent, NamedPick(value - 1));
}

void ChocolateChipCookiesManager::EnableCookiesOnTray() {
  for (size_t i = 0; i < _cookiesOnTray.size() && i < ArrayIndex.size(); ++i) {
    if (!_cookiesOnTray[i]) continue;
    Transform* cookie = _cookiesOnTray[i]->transform();
    // The first two children are no shapes, so pick 1 is child 3.
    const int child = ArrayIndex[i] + 2;
    if (child < 0 || child >= cookie->childCount()) continue;
    if (auto* r = cookie->GetChild(child)->GetComponent<SpriteRenderer>()) r->set_enabled(true);
  }
}

void ChocolateChipCookiesManager::EnableReadyCookies() {
  for (size_t i = 0; i < _readyCookies.size() && i < ArrayIndex.size(); ++i) {
    if (!_readyCookies[i]) continue;
    GameObject* shape = CounterSlots::ActivateChild(_readyCookies[i]->transform(), ArrayIndex[i]);
    // An active child still stays unseen while its renderer is off, so both are switched on.
    if (auto* r = shape ? shape->GetComponent<SpriteRenderer>() : nullptr) r->set_enabled(true);
  }
}

void ChocolateChipCookiesManager::SelectCookie(Transform* parent) { CounterSlots::ActivateChild(parent, ArrayIndex[4]); }

void ChocolateChipCookiesManager::SetCookieTextureIndex(int i) {
  _cookieTextureIndex = i;
  DebuggingTextureIndex();
}

void ChocolateChipCookiesManager::DebuggingTextureIndex() {
  log::Debug("Cookie texture index: " + std::to_string(_cookieTextureIndex));
}

void ChocolateChipCookiesManager::EnableCookieTexture() {
  if (_parentCookieTexture) CounterSlots::ActivateChild(_parentCookieTexture->transform(), _cookieTextureIndex);
}

void ChocolateChipCookiesManager::EnableMoldShadows(int index) {
  for (auto& group : _moldShadows)
    if (group) CounterSlots::SelectChild(group->transform(), index);
}

void ChocolateChipCookiesManager::SwitchColor(SpriteRenderer* renderer) {
  if (!renderer) return;
  if (_colorIndex < 0 || _colorIndex >= static_cast<int>(_colors.size())) {
    log::Warning("ChocolateChipCookiesManager: no colour " + std::to_string(_colorIndex) + " among " +
                 std::to_string(_colors.size()));
    return;
  }
  renderer->set_color(_colors[static_cast<size_t>(_colorIndex)]);
}

void ChocolateChipCookiesManager::SetBrushTexture(const Sprite* sprite) {
  if (!_currentBrushSetter || !sprite) return;
  // The pattern goes in first, so that InitializeBrush runs with the new one.
  _currentBrushSetter->BrushData.PatternTexture = sprite->texture();
  _currentBrushSetter->InitializeBrush();
}

void ChocolateChipCookiesManager::ClearPaintedTexture() {
  paint::PaintManager* manager = _currentPaintManager.get();
  if (!manager) return;
  log::Debug(std::string("Cookie paint tool: ") + (manager->Tool.Type == paint::PaintToolType::Brush ? "Brush" : "Bucket"));
  manager->Tool.Type = paint::PaintToolType::Brush;
  if (const auto& result = manager->GetResultTexture()) {
    // Alpha 0 takes away the whole painting, and what is drawn beneath shows again.
    result->Fill(Color(0, 0, 0, 0));
    result->Apply();
  }
}


}  // namespace game
