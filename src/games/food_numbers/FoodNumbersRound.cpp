/*
 * Sets up one colouring picture for small children and reacts to what the manager reports. Awake
 * prepares the painter and the canvas, while Start subscribes to events and to the palette
 * buttons, which must exist by then. The idle hand calls HintGesture, which prefers an open area
 * of the selected colour and otherwise points at a palette button.
 */
#include "games/food_numbers/FoodNumbersRound.h"

#include "minigame/MiniGame.h"
#include "templates/helpers/FeedbackSounds.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game::FoodNumbers {

using MavoBase::GameTemplates::ColorByNumber::ColorByNumberManager;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Gesture = Common::Scripts::IdleHint::Gesture;

// Whole areas fill with one tap: a brush stroke could paint over the numbers' borders.
void FoodNumbersRound::Awake() {
  if (auto* m = manager.get())
    if (auto* painter = m->_coloringManager.get()) painter->set_IsBucketColoring(true);
  // The palette's canvas is drawn in camera space and needs a camera; true extends the search to
  // inactive children.
  if (auto* canvas = GetComponentInChildren<engine::Canvas>(true)) canvas->worldCamera = engine::Camera::main();
}

void FoodNumbersRound::Start() {
  auto* m = manager.get();
  if (!m) return;
  m->OnCorrectColor.AddListener(this, [] { Sounds::Right(); });
  m->OnIncorrectColor.AddListener(this, [] { Sounds::Wrong(); });
  // Empty entries are skipped, so a missing button costs only its own sound.
  for (auto& button : m->_buttons)
    if (button) button->onClick.AddListener(this, [] { Sounds::Pick(); });
  m->OnGameComplete.AddListener(this, [this] {
    if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
  });
  if (auto* h = hint.get()) h->gesture = [this] { return HintGesture(); };
}

// Gives no hint while the picture is loading, while a fill is running or once the game is
// complete, so the hand never points at a state about to change.
std::optional<Gesture> FoodNumbersRound::HintGesture() const {
  auto* m = manager.get();
  auto* painter = m ? m->_coloringManager.get() : nullptr;
  if (!painter || !painter->Loaded() || painter->Filling() || m->_gameCompleteInvoked) return std::nullopt;
  const auto open = m->OpenAreas();
  if (open.empty()) return std::nullopt;
  // Each colour owns a run of keys starting at its Address. With Address 0 and two areas, keys 0
  // and 1 belong to it and key 2 to another colour. A key in no run gives -1.
  auto colourOf = [m](int key) {
    for (const auto& d : m->_colorData)
      if (key >= d.Address && key < d.Address + static_cast<int>(d.ColorAreas.size())) return d.Index;
    return -1;
  };
  for (int key : open) {
    if (colourOf(key) != m->Selected()) continue;
    // Index is used here as a position in _colorData, so the two must agree. Subtracting Address
    // turns the key into the place within that colour's own areas.
    const auto& d = m->_colorData[static_cast<size_t>(m->Selected())];
    if (const auto& marker = d.ColorAreas[static_cast<size_t>(key - d.Address)]) {
      const engine::Vector3 p = marker->transform()->position();
      return Gesture{p, p};
    }
  }
  // The chosen colour is used up: its button is gone, show the button of the next one needed.
  const int next = colourOf(open.front());
  engine::Camera* cam = engine::Camera::main();
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (next < 0 || !cam || static_cast<size_t>(next) >= m->_buttons.size() || !m->_buttons[static_cast<size_t>(next)])
    return std::nullopt;
  engine::Button* button = m->_buttons[static_cast<size_t>(next)].get();
  engine::Vector3 p = button->transform()->position();
  // An overlay canvas places its rects in screen pixels.
  auto* canvas = button->GetComponentInParent<engine::Canvas>();
  // Without an event camera the button's position is in pixels and has to be converted; with one
  // it is already a world position.
  if (!canvas || !canvas->eventCamera()) p = cam->ScreenToWorldPoint({p.x, p.y, 0});
  // Drops the canvas's depth, so the hint lies on the same plane as the picture's markers.
  p.z = 0;
  return Gesture{p, p};
}

}  // namespace game::FoodNumbers
