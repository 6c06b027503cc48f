/*
 * Ties the painter's regions to colours through one running area key. Awake hands the painter a
 * point for each marker in colour order, and the code relies on a region's place in
 * paintManagers() being that same key in the colour maps. Start works out which keys belong to
 * which colour, builds the buttons and listens to the painter. A press then updates the maps and
 * sets the brush the painter is about to use, and the release checks whether the maps agree.
 */
#include "templates/color_by_number/ColorByNumberManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace game::MavoBase::GameTemplates::ColorByNumber {

using engine::paint::PaintManager;

namespace {

const engine::Color kRingOn(0, 0, 0, 1);
const engine::Color kRingOff(1, 1, 1, 1);

// Compares squared distance, so colours less than 0.00001 apart count as equal despite float
// rounding.
bool SameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// The ring is optional: a button without children gives null, which callers test.
engine::Image* RingOf(engine::Button* button) {
  if (!button || button->transform()->childCount() == 0) return nullptr;
  return button->transform()->GetChild(0)->GetComponent<engine::Image>();
}

}  // namespace

void ColorByNumberManager::Awake() {
  if (!_coloringManager) _coloringManager = GetComponentInChildren<Coloring::ColoringMultipleSprites>(true);
  auto* painter = _coloringManager.get();
  if (!painter) {
    engine::log::Error("Colour by number: no region painter among the children");
    return;
  }
  painter->UseFixedPoints = true;
  painter->Points.clear();
  _targetColors.clear();
  _currentColors.clear();
  _areasColored.assign(_colorData.size(), 0);
  int k = 0;
  for (size_t i = 0; i < _colorData.size(); ++i) {
    Data& d = _colorData[i];
    d.Index = static_cast<int>(i);
    for (auto& marker : d.ColorAreas) {
      // An empty marker still takes a key, so the keys after it stay in step with the addresses.
      // CheckAreas later counts its area as coloured.
      const engine::Vector3 p = marker ? marker->transform()->position() : engine::Vector3{0, 0, 0};
      painter->Points.push_back({p.x, p.y});
      _targetColors[k] = d.Color;
      _currentColors[k] = engine::Color::white();
      ++k;
    }
  }
}

void ColorByNumberManager::Start() {
  auto* painter = _coloringManager.get();
  if (!painter || _colorData.empty()) {
    if (painter) engine::log::Error("Colour by number: no colours to paint with");
    return;
  }
  _buttons.clear();
  for (size_t i = 0; i < _colorData.size(); ++i) {
    Data& d = _colorData[i];
    // Addresses are running totals: colours with 3, 2 and 4 areas start at keys 0, 3 and 5. This
    // line comes before the button is made, so a failed button does not break the chain.
    if (i > 0) d.Address = _colorData[i - 1].Address + static_cast<int>(_colorData[i - 1].ColorAreas.size());
    engine::GameObject* copy = engine::Instantiate(_button, _buttonParent.get());
    auto* button = copy ? copy->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      engine::log::Error("Colour by number: the button template makes no button");
      if (copy) engine::Destroy(copy);
      // An empty entry keeps _buttons in step with _colorData, as both are read with the same
      // index.
      _buttons.emplace_back();
      continue;
    }
    copy->set_name("ColorButton" + d.Number);
    if (auto* text = copy->GetComponentInChildren<engine::Text>(true)) text->text = d.Number;
    if (auto* image = copy->GetComponent<engine::Image>()) image->color = d.Color;
    if (auto* ring = RingOf(button)) ring->color = i == 0 ? kRingOn : kRingOff;
    // The first colour starts out chosen, matching _currentData at the end of this method.
    if (i == 0) _highlight = RingOf(button);
    const int index = static_cast<int>(i);
    button->onClick.AddListener(this, [this, index] { SelectColor(index); });
    _buttons.emplace_back(button);
  }
  painter->OnPointerDown.AddListener(this, [this](PaintManager* m) { OnPointerDown(m); });
  painter->OnPointerUp.AddListener(this, [this](PaintManager*) { TestCompletion(); });
  painter->OnLoadingComplete.AddListener(this, [this] { CheckAreas(); });
  // This is a copy, so it is taken once the addresses are settled.
  _currentData = _colorData[0];
}

void ColorByNumberManager::SelectColor(int i) {
  if (i < 0 || i >= static_cast<int>(_colorData.size())) return;
  if (auto* ring = _highlight.get()) ring->color = kRingOff;
  _highlight = RingOf(_buttons[static_cast<size_t>(i)].get());
  if (auto* ring = _highlight.get()) ring->color = kRingOn;
  _currentData = _colorData[static_cast<size_t>(i)];
}

int ColorByNumberManager::KeyOf(const PaintManager* manager) const {
  const auto* painter = _coloringManager.get();
  if (!painter || !manager) return -1;
  const auto& managers = painter->paintManagers();
  // The position found is the area key; a region beyond the last marker gets a key that
  // OnPointerDown turns away for want of a target.
  for (size_t k = 0; k < managers.size(); ++k)
    if (managers[k].get() == manager) return static_cast<int>(k);
  return -1;
}

void ColorByNumberManager::Fill(int key, int colour) {
  Data& d = _colorData[static_cast<size_t>(colour)];
  // The colour must be the one that owns the key: with address 5, key 7 is marker 2 of that
  // colour.
  const int j = key - d.Address;
  if (auto& marker = d.ColorAreas[static_cast<size_t>(j)]) marker->SetActive(false);
  // Compared before the map is written, so tapping a filled area again does not raise the count
  // and hide the button early.
  if (!SameColor(_currentColors[key], _targetColors[key])) {
    int& done = _areasColored[static_cast<size_t>(colour)];
    ++done;
    if (done >= static_cast<int>(d.ColorAreas.size()) && static_cast<size_t>(colour) < _buttons.size())
      if (auto& button = _buttons[static_cast<size_t>(colour)]) button->gameObject()->SetActive(false);
  }
  _currentColors[key] = _targetColors[key];
}

void ColorByNumberManager::OnPointerDown(PaintManager* manager) {
  auto* painter = _coloringManager.get();
  const int k = KeyOf(manager);
  if (!painter || k < 0 || !_targetColors.count(k)) return;
  // The chosen colour owns a solid run of keys: address 3 with two areas accepts 3 and 4, while
  // key 5 gives 2 and is turned away.
  const int d = k - _currentData.Address;
  if (d >= 0 && d < static_cast<int>(_currentData.ColorAreas.size())) {
    painter->CurrentBrushData.BrushColor = _currentData.Color;
    // The maps change at the press, ahead of the painter's visible fill, so the release can
    // already test them.
    Fill(k, _currentData.Index);
    painter->FillSpeed = RightFillSpeed;
    OnCorrectColor.Invoke();
    return;
  }
  // The fill that follows paints the area in the colour it has.
  painter->CurrentBrushData.BrushColor = _currentColors[k];
  painter->FillSpeed = WrongFillSpeed;
  OnIncorrectColor.Invoke();
}

bool ColorByNumberManager::AllColored() const {
  // A picture without areas does not count as finished.
  if (_targetColors.empty()) return false;
  for (const auto& [k, target] : _targetColors) {
    auto it = _currentColors.find(k);
    if (it == _currentColors.end() || !SameColor(it->second, target)) return false;
  }
  return true;
}

std::vector<int> ColorByNumberManager::OpenAreas() const {
  std::vector<int> open;
  for (const auto& [k, target] : _targetColors) {
    auto it = _currentColors.find(k);
    if (it == _currentColors.end() || !SameColor(it->second, target)) open.push_back(k);
  }
  return open;
}

void ColorByNumberManager::TestCompletion() {
  if (_gameCompleteInvoked || !AllColored()) return;
  // Set before the event, so a listener that leads back here cannot raise it twice.
  _gameCompleteInvoked = true;
  OnGameComplete.Invoke();
}

// A marker off the picture, on a line, or in an area another marker holds has no region of its
// own to tap: such an area would keep the picture from ever being finished, so it counts as
// coloured from the start.
void ColorByNumberManager::CheckAreas() {
  auto* painter = _coloringManager.get();
  if (!painter) return;
  for (size_t i = 0; i < _colorData.size(); ++i) {
    Data& d = _colorData[i];
    for (size_t j = 0; j < d.ColorAreas.size(); ++j) {
      const int k = d.Address + static_cast<int>(j);
      const auto& marker = d.ColorAreas[j];
      // When two markers share a region, RegionAt can match just one of their keys; the other
      // falls through to the fill below.
      if (marker && painter->RegionAt(marker->transform()->position()) == k) continue;
      engine::log::Warning("Colour by number: the marker of area " + std::to_string(k) + " (number " + d.Number +
                           ") lies in no area of its own; it counts as coloured");
      // This changes the bookkeeping alone: no colour event is raised, and completion waits for
      // the next release.
      Fill(k, static_cast<int>(i));
    }
  }
}

}  // namespace game::MavoBase::GameTemplates::ColorByNumber
