#include "minigame/recipe_choices/FrenchFriesGameManager.h"

#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace game {

using namespace RecipeChoices;
using namespace engine;

namespace {
SpriteRenderer* LayerRenderer(GameObject* layer) {
  Transform* t = layer ? layer->transform() : nullptr;
  if (!t || t->childCount() == 0) return nullptr;
  return t->GetChild(0)->GetComponent<SpriteRenderer>();
}

float StoredHeight() {
  float y = 0;
  for (const auto& j : FrenchFriesGameManager::JuiceList) y += j.FillHeight;
  return y;
}
}  // namespace

void FrenchFriesGameManager::EnableSauce() { SelectByIndex(_sauces, SauceIndex); }
void FrenchFriesGameManager::SetSauceColor(SpriteRenderer* swatch) { SauceColor = ColourOf(swatch, SauceColor); }
void FrenchFriesGameManager::ApplySauceColor() { ApplyColour(_friesSauceRenderers, SauceColor); }

void FrenchFriesGameManager::InitializeJuice(SpriteRenderer* swatch) {
  if (_juiceFilled) return;
  // A glass is poured anew in each filling step: layers of an earlier play of the recipe would
  // stack above the rim and come back in its serving.
  if (!_pouredHere) {
    _pouredHere = true;
    JuiceList.clear();
  }
  // A second finger on another button while one pours: the growing layer is kept first, so
  // the new one starts on top of it rather than over it.
  if (_currentJuice) StopJuiceFilling();
  const Color colour = ColourOf(swatch, Color::white());
  if (_juiceLiquid) _juiceLiquid->set_color(colour);
  if (!_juiceTemplate) return;
  GameObject* layer = Instantiate(_juiceTemplate, _juiceParent.get(), false);
  if (!layer) return;
  layer->SetActive(true);
  layer->transform()->set_localPosition({0, StoredHeight(), 0});
  if (SpriteRenderer* r = LayerRenderer(layer)) r->set_color(colour);
  _currentJuice = layer;
  _tempTotalFillHeight = layer->transform()->localScale().y;
}

void FrenchFriesGameManager::Update() {
  if (!_juiceFilled && _currentJuice) StartJuiceFilling();
}

void FrenchFriesGameManager::StartJuiceFilling() {
  if (_juiceFilled || !_currentJuice) return;
  Transform* t = _currentJuice->transform();
  Vector3 s = t->localScale();
  s.y += GrowthPerSecond * Time::deltaTime();
  t->set_localScale(s);
  _tempTotalFillHeight = s.y;
  JuiceFillCheck();
}

void FrenchFriesGameManager::JuiceFillCheck() {
  const float level = _totalFillHeight + _tempTotalFillHeight;
  if (level >= DoneButtonLevel && _doneButton && !_doneButton->activeSelf()) _doneButton->SetActive(true);
  if (level >= FullLevel) {
    StopJuiceFilling();
    Finish();
  }
}

void FrenchFriesGameManager::StopJuiceFilling() {
  if (_juiceFilled || !_currentJuice) return;
  _totalFillHeight += _tempTotalFillHeight;
  _tempTotalFillHeight = 0;
  Transform* t = _currentJuice->transform();
  tween::Kill(t);
  const SpriteRenderer* r = LayerRenderer(_currentJuice.get());
  JuiceList.push_back({ColourOf(r, Color::white()), t->localScale().y});
  _currentJuice = nullptr;
}

void FrenchFriesGameManager::CompleteJuiceFilling() {
  if (_juiceFilled) return;
  // A layer still pouring when the child taps done is part of the glass the serving shows.
  StopJuiceFilling();
  Finish();
}

void FrenchFriesGameManager::Finish() {
  if (_juiceFilled) return;
  _juiceFilled = true;
  OnGlassFill.Invoke();
}

void FrenchFriesGameManager::EnableJuice() {
  if (!_juiceTemplate) return;
  float y = 0;
  for (const Juice& j : JuiceList) {
    GameObject* layer = Instantiate(_juiceTemplate, _juiceParent.get(), false);
    if (!layer) continue;
    layer->SetActive(true);
    Transform* t = layer->transform();
    t->set_localPosition({0, y, 0});
    const Vector3 own = t->localScale();
    // The depth scale is kept: a flat zero would leave the layer's matrix without an inverse.
    t->set_localScale({own.x, j.FillHeight, own.z});
    if (SpriteRenderer* r = LayerRenderer(layer)) r->set_color(j.FillColor);
    y += j.FillHeight;
  }
}

}  // namespace game
