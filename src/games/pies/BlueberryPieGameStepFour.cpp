/*
 * Runs the fourth pie step as one long chain, where each Setup method prepares an action and its
 * completion callback calls the next. After the pan enters come the bowl of berries (left out for
 * apple pie), the dough, the rolling pin, the cuts, the strips, the oven and at last the plate,
 * where the mini-game ends. Animator states pace the chain, and _cuttingIndex and _stripIndex
 * carry the progress of the two repeated parts. The parts of the pan come from the list picked by
 * SelectedPanType, so that must be set before this step starts.
 */
#include "games/pies/BlueberryPieGameStepFour.h"

#include "games/pies/PiePlaces.h"

#include "common/extensions/BehaviourExtensions.h"
#include "drawing/tracing/TracingGameManager.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/Tappable.h"
#include "engine/render/sprite_renderer.h"
#include "minigame/cooking/CookingSceneComponents.h"
#include "minigame/cooking/MoveRotateAndScale.h"

namespace game::BlueberryPieGame {

namespace {
using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Tappable;

// State names are hashed once and shared through S(). They must match the animator's names
// exactly, as a misspelt one still gives a hash, just of no state.
struct States {
  int panEnter = engine::Animator::StringToHash("01_Pan_Enter");
  int addBerries = engine::Animator::StringToHash("03_Add_Berries");
  int plateExit = engine::Animator::StringToHash("06_Plate_Exit");
  int doughRolling = engine::Animator::StringToHash("08_Dough_Rolling");
  int cuts[5] = {engine::Animator::StringToHash("09_Dough_Cut_1"), engine::Animator::StringToHash("10_Dough_Cut_2"),
                 engine::Animator::StringToHash("11_Dough_Cut_3"), engine::Animator::StringToHash("12_Dough_Cut_4"),
                 engine::Animator::StringToHash("13_Dough_Cut_5")};
  int stripsExit = engine::Animator::StringToHash("14_Pan_With_Strips_Exit");
  int ovenDoorClose = engine::Animator::StringToHash("18_Oven_Door_Close");
  int ovenOn = engine::Animator::StringToHash("20_Oven_On");
  int ovenBaking = engine::Animator::StringToHash("21_Oven_Baking");
  int ovenOff = engine::Animator::StringToHash("23_Oven_Off");
  int pieOnPlate = engine::Animator::StringToHash("25_Pie_On_Plate");
};
const States& S() {
  static const States s;
  return s;
}

// Null for a null parent or an index out of range, so nested calls can be written without checks
// in between: a missing holder simply makes the whole expression null.
engine::Transform* ChildOf(engine::Transform* t, int i) {
  return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr;
}
engine::Transform* ChildOf(engine::GameObject* g, int i) { return ChildOf(g ? g->transform() : nullptr, i); }

// Switches the renderer and leaves the object active. The pie's looks are nested inside each
// other, so deactivating a parent would take the child that should replace it off the screen too.
void SetRenderer(engine::Transform* t, bool on) {
  if (auto* r = t ? t->GetComponent<engine::SpriteRenderer>() : nullptr) r->set_enabled(on);
}
void SetRenderer(engine::GameObject* g, bool on) { SetRenderer(g ? g->transform() : nullptr, on); }

// One press on a switch or door: sound, then never again.
void TapOnce(BlueberryPieGameBase* step, engine::Transform* item, std::function<void()> then) {
  auto* tap = item ? item->GetComponent<Tappable>() : nullptr;
  if (!tap) return;
  tap->isTappable = true;
  tap->SetColliderActive(true);
  engine::Ref<Tappable> self(tap);
  tap->onTap.AddListener(step, [step, self, then] {
    // The listener stays attached after the first press, so this check is what turns later taps
    // into nothing. The item is closed before `then` runs, so the next stage starts with it
    // already locked.
    if (!self || !self->isTappable) return;
    step->PlaySound("ButtonClick");
    self->isTappable = false;
    self->SetColliderActive(false);
    then();
  });
}
}  // namespace

// Any value other than 1 or 2 falls back to the heart pans.
const std::vector<engine::Ref<engine::GameObject>>& BlueberryPieGameStepFour::SelectedPans() const {
  if (SelectedPanType == 2) return _circlePans;
  if (SelectedPanType == 1) return _rectanglePans;
  return _heartPans;
}

// A role is a position in the chosen pan list, so the three lists must keep the same order. A role
// past the end gives null, which ChildOf and SetRenderer accept.
engine::GameObject* BlueberryPieGameStepFour::Part(int role) const {
  const auto& pans = SelectedPans();
  return role >= 0 && static_cast<size_t>(role) < pans.size() ? pans[static_cast<size_t>(role)].get() : nullptr;
}

void BlueberryPieGameStepFour::Start() {
  for (auto& part : SelectedPans())
    if (part) part->SetActive(true);
}

void BlueberryPieGameStepFour::Awake() {
  WakeStep([this] {
    Then(S().panEnter, [this] {
      if (_isApplePieGame)
        SetupDough();
      else
        SetupBowl();
    });
  });
}

void BlueberryPieGameStepFour::SetupBowl() {
  auto* bowl = _bowlAnim ? _bowlAnim->GetComponent<Draggable>() : nullptr;
  auto* move = _bowlAnim ? _bowlAnim->GetComponent<MoveRotateAndScale>() : nullptr;
  if (!bowl || !move) {
    engine::log::Error("Pie step four: the bowl needs a Draggable and a MoveRotateAndScale");
    return;
  }
  engine::Ref<Draggable> d(bowl);
  // Runs when the bowl's own move over the pan is done. The press on the bowl switched _animator
  // off, so it is switched on again before the berries state is due.
  move->OnComplete.AddListener(this, [this] {
    if (_blueberryFollowObjectComponent) _blueberryFollowObjectComponent->set_enabled(false);
    if (_flourFollowObjectComponent) _flourFollowObjectComponent->set_enabled(false);
    if (auto* group = _bowlAnim ? _bowlAnim->GetComponent<SpriteRendererGroup>() : nullptr) group->SetSortingLayer("Default");
    if (_animator) _animator->set_enabled(true);
    Then(S().addBerries, [this] { SetupDough(); });
  });
  bowl->tagToCompare = "Pan";
  bowl->isDraggable = true;
  // The animator is stopped during the drag so that it can't write its own pose over the bowl's.
  // Scale and rotation are then set by hand, as nothing else holds them.
  bowl->onPointerDownEvent.AddListener(this, [this] {
    if (_animator) _animator->set_enabled(false);
    _bowlAnim->set_localScale({0.81f, 0.81f, 0.81f});
    _bowlAnim->set_rotation(engine::Quat::identity());
    PlaySound("ButtonClick");
  });
  bowl->onPointerUpEvent.AddListener(this, [this] { PlaySound("ButtonClick"); });
  // Dragging is locked before the move plays, so the child can't pull the bowl away halfway. The
  // chain goes on from the move's OnComplete, not from here.
  bowl->onCorrectHandledEvent.AddListener(this, [this, d, m = engine::Ref<MoveRotateAndScale>(move)] {
    if (d) {
      d->isDraggable = false;
      d->SetColliderActive(false);
    }
    if (m) m->Play();
    PlaySound("CorrectFeedback");
  });
  // A miss locks the bowl for half a second, then gives back both dragging and the animator that
  // the press had stopped.
  bowl->onIncorrectHandledEvent.AddListener(this, [this, d] {
    if (d) d->isDraggable = false;
    PlaySound("WrongFeedback");
    Library::Extensions::BehaviourExtensions::Invoke(this, [this, d] {
      if (d) d->isDraggable = true;
      if (_animator) _animator->set_enabled(true);
    }, 0.5f);
  });
}

void BlueberryPieGameStepFour::SetupDough() {
  SetBoardTag(_itemAnim.get(), "Dough");
  LoadDraggingStep(_doughAnim.get(), "Dough", [this] { Then(S().plateExit, [this] { SetupRollingPin(); }); }, nullptr);
}

void BlueberryPieGameStepFour::SetupRollingPin() {
  // The exit rule ignores the time it is given: it starts waiting for the rolling state and
  // returns true at once. Cutting is set up when that wait ends.
  LoadRollingPin(_itemAnim.get(), _rollingPinAnim.get(), _doughAnim.get(), _rollingPinAudioSource.get(), &_hasInput,
                 S().doughRolling, RollingThreshold, [this](float) {
                   StartCoroutine(WaitForAnimationRoutine(S().doughRolling, [this] { SetupCuttingGame(); }));
                   return true;
                 });
}

void BlueberryPieGameStepFour::SetupCuttingGame() {
  // A copy, because the callbacks run later and must use the index of this cut. The checks below
  // end the chain quietly when there is no such game.
  const int c = _cuttingIndex;
  if (c < 0 || c >= CutCount || static_cast<size_t>(c) >= _cuttingTracingGames.size()) return;
  engine::Ref<engine::GameObject> game = _cuttingTracingGames[static_cast<size_t>(c)];
  if (!game) return;
  game->SetActive(true);
  auto* manager = game->GetComponentInChildren<TracingGameManager>(true);
  if (!manager) return;
  manager->OnTraceComplete.AddListener(this, [this, game, c] {
    if (game) game->SetActive(false);
    // `cuts` has five entries, so CutCount must not go above 5.
    Then(S().cuts[c], [this] {
      ++_cuttingIndex;
      // With a CutCount of 5, finishing the cut at index 3 makes the index 4 and sets up another
      // cut; finishing index 4 makes it 5, which is above 4, and the strips begin.
      if (_cuttingIndex > CutCount - 1)
        SetupStripTracingGame();
      else
        SetupCuttingGame();
    });
  });
}

void BlueberryPieGameStepFour::SetupStripTracingGame() {
  const int s = _stripIndex;
  // Tracing game and strip are paired by position: child s of the tracing holder belongs to child
  // s of the strip holder's first child. A missing game stops the chain with an error that counts
  // from 1, while a missing strip is just not shown.
  engine::Transform* game = ChildOf(Part(StripTracingHolder), s);
  engine::Transform* strip = ChildOf(ChildOf(Part(StripsHolder), 0), s);
  if (!game) {
    engine::log::Error("Pie step four: no tracing game for strip " + std::to_string(s + 1));
    return;
  }
  game->gameObject()->SetActive(true);
  auto* manager = game->GetComponentInChildren<TracingGameManager>(true);
  if (!manager) return;
  engine::Ref<engine::Transform> g(game), st(strip);
  manager->OnTraceComplete.AddListener(this, [this, g, st] {
    PlaySound("CorrectFeedback");
    if (st) st->gameObject()->SetActive(true);
    if (g) g->gameObject()->SetActive(false);
    ++_stripIndex;
    // The index has already moved on here, so it names the next strip, and the last one leads to
    // the oven.
    if (_stripIndex <= StripCount - 1)
      SetupStripTracingGame();
    else
      Then(S().stripsExit, [this] { SetupPieForOven(); });
  });
}

void BlueberryPieGameStepFour::SetupPieForOven() {
  SetRenderer(Part(PieInPan), true);
  LoadDraggingStep(_pieAnim.get(), "Oven", [this] { Then(S().ovenDoorClose, [this] { SetupOvenButton(); }); }, nullptr);
  // The pie's scale is set by hand at the press, in a listener of its own beside the dragging
  // step.
  if (auto* d = _pieAnim ? _pieAnim->GetComponent<Draggable>() : nullptr)
    d->onPointerDownEvent.AddListener(this, [this] { _pieAnim->set_localScale({0.75f, 0.75f, 0.75f}); });
}

void BlueberryPieGameStepFour::SetupOvenButton() {
  TapOnce(this, _ovenButtonAnim.get(), [this] { Then(S().ovenOn, [this] { SetupOvenDoor(); }); });
}

void BlueberryPieGameStepFour::SetupOvenDoor() {
  // The swap from raw to baked pie waits for the baking state, and the door takes a tap only after
  // it, so the door can't be opened on a raw pie.
  StartCoroutine(WaitForAnimationRoutine(S().ovenBaking, [this] {
    engine::GameObject* pie = Part(PieInPan);
    SetRenderer(pie, false);
    SetRenderer(ChildOf(pie, 0), true);
    TapOnce(this, _ovenDoorAnim.get(), [this] { Then(S().ovenOff, [this] { SetupPieForPlate(); }); });
  }));
}

void BlueberryPieGameStepFour::SetupPieForPlate() {
  // The looks are a chain of first children: raw pie, baked pie, then two more levels below. The
  // baked picture goes off and the two levels under it come on, together with the empty pan and
  // its first child.
  engine::Transform* baked = ChildOf(Part(PieInPan), 0);
  SetRenderer(baked, false);
  SetRenderer(ChildOf(baked, 0), true);
  SetRenderer(ChildOf(ChildOf(baked, 0), 0), true);
  engine::GameObject* emptyPan = Part(EmptyPan);
  SetRenderer(emptyPan, true);
  SetRenderer(ChildOf(emptyPan, 0), true);
  // The same pie object is dragged a second time, so its move gets a new goal: the plate's place,
  // upright, at three quarters scale.
  if (auto* move = _pieAnim ? _pieAnim->GetComponent<MoveRotateAndScale>() : nullptr) {
    move->LocalPosition = {PiePlaces::Entered("StepFour", "Plate"), 0.0f};
    move->LocalEulerAngles = {0, 0, 0};
    move->LocalScale = {0.75f, 0.75f, 0.75f};
  }
  if (auto* d = _pieAnim ? _pieAnim->GetComponent<Draggable>() : nullptr) {
    // Made ready for the second drag before the new listeners and the plate step are added.
    d->SetColliderActive(true);
    d->ResetComponent();
    engine::Ref<engine::GameObject> pan(emptyPan);
    d->onCorrectHandledEvent.AddListener(this, [pan] {
      if (pan) pan->SetActive(false);
    });
  }
  LoadDraggingStep(_pieAnim.get(), "Plate", [this] {
    // The end of the chain: the mini-game is told only once the pie-on-plate state is through.
    Then(S().pieOnPlate, [this] {
      if (MiniGame) MiniGame->EndGame(2);
    });
  }, nullptr);
  if (auto* d = _pieAnim ? _pieAnim->GetComponent<Draggable>() : nullptr)
    d->onPointerDownEvent.AddListener(this, [this] { _pieAnim->set_localScale({0.75f, 0.75f, 0.75f}); });
}

}  // namespace game::BlueberryPieGame
