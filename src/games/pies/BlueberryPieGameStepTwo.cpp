/*
 * Takes the dough from the plate to a lined pan through a chain of callbacks. The same dough
 * object is dragged twice, first onto the board and later into the pan, with rolling and the
 * choice of a pan in between. The tapped index is stored in SelectedPanType and later picks the
 * tracing game, so the vectors of buttons, pans and tracing games must keep the same order. A
 * finished trace leads to the folding animation and the end of the step.
 */
#include "games/pies/BlueberryPieGameStepTwo.h"

#include <memory>

#include "drawing/curve_tracing/TraceInput.h"
#include "drawing/tracing/TracingGameManager.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"

namespace game::BlueberryPieGame {

namespace {
using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Tappable;

struct States {
  int plateEnter = engine::Animator::StringToHash("01_Plate_Enter");
  int plateExit = engine::Animator::StringToHash("03_Plate_Exit");
  int doughRolling = engine::Animator::StringToHash("05_Dough_Rolling");
  int panEnter = engine::Animator::StringToHash("07_Pan_Enter");
  int doughInPan = engine::Animator::StringToHash("09_Dough_In_Pan");
  int doughFolding = engine::Animator::StringToHash("10_Dough_Folding");
};
const States& S() {
  static const States s;
  return s;
}

}  // namespace

void BlueberryPieGameStepTwo::Awake() {
  WakeStep([this] { Then(S().plateEnter, [this] { SetupDough(); }); });
}

void BlueberryPieGameStepTwo::SetupDough() {
  // The board must carry the tag the dough is dragged to, so it is set before the drag is armed.
  SetBoardTag(_itemAnim.get(), "Dough");
  LoadDraggingStep(_doughAnim.get(), "Dough", [this] { Then(S().plateExit, [this] { SetupRollingPin(); }); }, nullptr);
}

void BlueberryPieGameStepTwo::SetupRollingPin() {
  LoadRollingPin(_itemAnim.get(), _rollingPinAnim.get(), _doughAnim.get(), _rollingPinAudioSource.get(), &_hasInput,
                 S().doughRolling, RollingThreshold, [this](float t) {
                   // Rolling that stops at 0.5 returns false and offers no pans; from 0.7 on the
                   // pan choice is set up.
                   if (t < RollingThreshold) return false;
                   SetupPanSelection();
                   return true;
                 });
}

void BlueberryPieGameStepTwo::SetupPanSelection() {
  for (size_t i = 0; i < _selectionPans.size(); ++i) {
    auto* button = _selectionPans[i] ? _selectionPans[i]->GetComponent<Tappable>() : nullptr;
    // A missing button is skipped without shifting the others, because the type is the index in
    // the vector and not a count of buttons found.
    if (!button) continue;
    button->isTappable = true;
    const int type = static_cast<int>(i);
    button->onTap.AddListener(this, [this, type] {
      SelectedPanType = type;
      // The pan list is checked on its own, as it may be shorter than the button list; the choice
      // still goes ahead without a pan to show.
      if (static_cast<size_t>(type) < _pans.size() && _pans[static_cast<size_t>(type)])
        _pans[static_cast<size_t>(type)]->gameObject()->SetActive(true);
      Then(S().panEnter, [this] { SetupDoughFormation(); });
      PlaySound("Pop");
      // Only the first tap counts.
      for (auto& pan : _selectionPans)
        if (auto* t = pan ? pan->GetComponent<Tappable>() : nullptr) t->isTappable = false;
    });
  }
}

void BlueberryPieGameStepTwo::SetupDoughFormation() {
  auto* dough = _doughAnim ? _doughAnim->GetComponent<Draggable>() : nullptr;
  if (!dough) return;
  dough->SetColliderActive(true);
  // SetupDough has already used this Draggable once, so it is reset and then given the new tag,
  // reset mode and listeners for the pan.
  dough->ResetComponent();
  dough->tagToCompare = "Pan";
  dough->isDraggable = true;
  dough->onIncorrectHandle = Draggable::ObjectResetType::ResetPosition;
  dough->onPointerDownEvent.AddListener(this, [this] {
    if (_animator) _animator->set_enabled(false);
    PlaySound("ButtonClick");
  });
  dough->onPointerUpEvent.AddListener(this, [this] { PlaySound("ButtonClick"); });
  dough->onCorrectHandledEvent.AddListener(this, [this, d = engine::Ref<Draggable>(dough)] {
    if (d) {
      d->isDraggable = false;
      d->SetColliderActive(false);
    }
    PlaySound("CorrectFeedback");
    Then(S().doughInPan, [this] { SetupTracingGame(); });
  });
  dough->onIncorrectHandledEvent.AddListener(this, [this] { PlaySound("WrongFeedback"); });
}

void BlueberryPieGameStepTwo::SetupTracingGame() {
  // A negative type turns into a huge size_t here, so the one range check below catches it too.
  const size_t type = static_cast<size_t>(SelectedPanType);
  if (type >= _tracingGames.size() || !_tracingGames[type]) {
    engine::log::Error("Pie step two: no tracing game for pan " + std::to_string(SelectedPanType));
    return;
  }
  engine::Ref<engine::Transform> game = _tracingGames[type];
  game->gameObject()->SetActive(true);
  auto* input = game->GetComponentInChildren<Scriblane::TraceInput>(true);
  auto* manager = game->GetComponentInChildren<TracingGameManager>(true);
  struct Trace {
    bool complete = false;
    bool finished = false;
  };
  // Both listeners outlive this call, so they share the flags through a shared_ptr. The finished
  // flag lets the ending run once, although two events can ask for it.
  auto trace = std::make_shared<Trace>();
  auto finish = [this, trace, game] {
    if (trace->finished || !trace->complete) return;
    trace->finished = true;
    if (game) game->gameObject()->SetActive(false);
    PlaySound("CorrectFeedback");
    Then(S().doughFolding, [this] {
      if (MiniGame) MiniGame->EndGame(2);
    });
  };
  if (input) {
    // The flag is never cleared: after a progress of 0.95, a later lower value still counts as
    // done. Exactly 0.9 does not set it.
    input->OnProgress.AddListener(this, [trace](float progress) {
      if (progress > TraceDoneProgress) trace->complete = true;
    });
    input->OnAllGeometryFinish.AddListener(this, [finish](Scriblane::Geometry*) { finish(); });
  }
  // Lifting the finger early does nothing, since finish returns until the progress listener has
  // set the complete flag; the player can go on tracing.
  if (manager) manager->OnPointerUp.AddListener(this, finish);
}

}  // namespace game::BlueberryPieGame
