/*
 * Builds the stages of the cooking steps and times the motion inside them. Awake hands WakeStages
 * a list made with Choose, DragAny, Do and, for the rolling, RollUp; a stage is a function that
 * receives `next` and calls it when it is done. Tweens run on their own, so the seconds an action
 * returns set when the next stage may start. Picks go into static indexes of IceCreamRollManager,
 * which outlive the step that made them. BowlAndSprinkles saves the finished ice cream on unload,
 * and Serve begins by loading it.
 */
#include "games/ice_cream/RolledIceCreamSteps.h"

#include <string>

#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::RolledIceCream {

using namespace engine;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Tappable;

namespace {
constexpr float kPour = 1.8f;

void Enable(Transform* t, bool on) {
  if (auto* tap = t ? t->GetComponent<Tappable>() : nullptr) {
    tap->isTappable = on;
    tap->SetColliderActive(on);
  }
}

// Items kept hidden until their stage slide in from the right, one after the other.
void ComeIn(const std::vector<Ref<Transform>>& items, float from) {
  // The rest position is read before the shift, so an item must stand at its final place when this
  // runs. The fourth item starts at 0.36 s and lands at 0.96 s, just inside the 1 s the calling
  // stages return; a fifth would land at 1.08 s.
  for (size_t k = 0; k < items.size(); ++k) {
    Transform* t = items[k].get();
    if (!t) continue;
    t->gameObject()->SetActive(true);
    const Vector3 at = t->position();
    t->set_position(at + Vector3(from, 0, 0));
    tween::Move(t, at, 0.6f).SetEase(Ease::OutBack).SetDelay(0.12f * static_cast<float>(k));
  }
}

// What a pick shows grows from nothing.
void GrowIn(const std::vector<Ref<Transform>>& parents, float delay, float duration) {
  // The small scale is set at once, even while the tween waits for its delay. The end scale is 1,
  // whatever the parent had before.
  for (auto& p : parents) {
    if (!p) continue;
    p->set_localScale(Vector3(0.05f));
    tween::Scale(p.get(), Vector3(1.0f), duration).SetDelay(delay).SetEase(Ease::OutBack);
  }
}

// A picked item bows out upwards; the others slide away too.
void LeaveUp(Transform* t, float delay) {
  if (!t) return;
  // The target is worked out now, not when the delay ends: a cup sent to the plate still leaves
  // for 9 units above where it stood at this call.
  tween::Move(t, t->position() + Vector3(0, 9, 0), 0.6f).SetEase(Ease::InBack).SetDelay(delay);
}
}  // namespace

// Parameters are taken by value because the coroutine outlives the call that starts it; a
// reference could dangle once the wait ends.
Routine IceCreamStep::After(float seconds, std::function<void()> next) {
  co_await WaitForSeconds{seconds};
  if (next) next();
}

RecipeKit::RecipeStep::Stage IceCreamStep::Choose(std::vector<Ref<Transform>> refs, std::function<float(int)> onPick) {
  return [this, refs, onPick](std::function<void()> next) {
    // One flag per run of the stage, shared by the listeners of all items. Nothing here removes
    // the listeners, so the flag is what keeps a later tap from calling `next` again.
    auto picked = std::make_shared<bool>(false);
    for (size_t i = 0; i < refs.size(); ++i) {
      Transform* t = refs[i].get();
      // Null items are skipped but keep their slot, so `i` still indexes the list the caller
      // passed.
      if (!t) continue;
      Enable(t, true);
      tween::PunchScale(t, Vector3(0.12f), 0.5f).SetDelay(0.15f * static_cast<float>(i));
      t->GetComponent<Tappable>()->onTap.AddListener(this, [this, refs, i, picked, onPick, next] {
        if (*picked) return;
        *picked = true;
        for (auto& r : refs) Enable(r.get(), false);
        PlaySound("CorrectFeedback");
        float seconds = onPick ? onPick(static_cast<int>(i)) : 0.0f;
        StartCoroutine(After(seconds, next));
      });
    }
  };
}

RecipeKit::RecipeStep::Stage IceCreamStep::DragAny(std::vector<Ref<Transform>> refs, const std::string& tag,
                                                 std::function<float(int)> onPick) {
  return [this, refs, tag, onPick](std::function<void()> next) {
    auto picked = std::make_shared<bool>(false);
    for (size_t i = 0; i < refs.size(); ++i) {
      Transform* t = refs[i].get();
      if (!t) continue;
      // Each item gets its own drag step towards the same tag, so the first good drop has to block
      // the callbacks of the others and stop their dragging.
      LoadDraggingStep(
          t, tag,
          [this, refs, i, picked, onPick, next] {
            if (*picked) return;
            *picked = true;
            for (auto& r : refs)
              if (auto* d = r ? r->GetComponent<Draggable>() : nullptr) d->isDraggable = false;
            float seconds = onPick ? onPick(static_cast<int>(i)) : 0.0f;
            StartCoroutine(After(seconds, next));
          },
          nullptr);
    }
  };
}

RecipeKit::RecipeStep::Stage IceCreamStep::Do(std::function<float()> action) {
  // The action runs when the stage starts, not when the list is built. Without an action the wait
  // is 0 s and `next` still follows.
  return [this, action](std::function<void()> next) { StartCoroutine(After(action ? action() : 0.0f, next)); };
}

void CreamAndFruit::Awake() {
  // Choose and DragAny copy their item lists here, so the lists must be filled before Awake; the
  // lambdas read the members only when they run.
  WakeStages({
      Choose(_cups,
             [this](int i) {
               IceCreamRollManager::iceCreamRollCreamIndex = i;
               Transform* cup = _cups[static_cast<size_t>(i)].get();
               Transform* plate = _plate.get();
               // The cup travels until 0.5 s and tilts until 0.9 s; the cream grows from 0.7 s to
               // 1.5 s, and the cup is upright again at 1.8 s.
               tween::Move(cup, plate->position() + Vector3(-1.6f, 2.4f, 0), 0.5f).SetEase(Ease::OutQuad);
               tween::LocalRotate(cup, {0, 0, -95}, 0.4f).SetDelay(0.5f);
               PlaySound("Pour");
               if (_holder) _holder->SetActiveCreamObject();
               GrowIn(_holder->creamSprite, 0.7f, 0.8f);
               tween::LocalRotate(cup, {0, 0, 0}, 0.3f).SetDelay(1.5f);
               // The picked cup waits until 1.6 s, the others go at 0.2 s. Leaving takes 0.6 s, so
               // the last motion ends at 2.2 s, the value returned below.
               for (size_t k = 0; k < _cups.size(); ++k) LeaveUp(_cups[k].get(), k == static_cast<size_t>(i) ? 1.6f : 0.2f);
               return kPour + 0.4f;
             }),
      Do([this] {
        // The fruits come in once the cream is down.
        ComeIn(_fruits, 6.0f);
        PlaySound("Whoosh");
        return 1.0f;
      }),
      DragAny(_fruits, "Plate",
              [this](int i) {
                IceCreamRollManager::iceCreamRollIndex = i;
                PlaySound("Chop");
                Transform* fruit = _fruits[static_cast<size_t>(i)].get();
                tween::Scale(fruit, Vector3(0.0f), 0.35f).SetEase(Ease::InBack).SetDelay(0.2f);
                if (_holder) _holder->SetActiveObject();
                GrowIn(_holder->fruitCutPieceParent, 0.4f, 0.5f);
                for (size_t k = 0; k < _fruits.size(); ++k)
                  if (k != static_cast<size_t>(i)) LeaveUp(_fruits[k].get(), 0.3f);
                return 1.2f;
              }),
  });
}

void Rolling::Awake() {
  WakeStages({
      Do([this] {
        if (_holder) {
          _holder->SetActiveCreamObject();
          _holder->SetActiveObject();
        }
        for (auto& v : _rollVariants)
          for (int k = 0; k < v->childCount(); ++k) v->GetChild(k)->gameObject()->SetActive(false);
        Vector3 at = _spatula->position();
        _spatula->set_position(at + Vector3(6, 0, 0));
        tween::Move(_spatula.get(), at, 0.6f).SetEase(Ease::OutBack);
        return 0.7f;
      }),
      RollUp(),
  });
}

RecipeKit::RecipeStep::Stage Rolling::RollUp() {
  return [this](std::function<void()> next) {
    // The callback is kept because this stage has no fixed length: the coroutine of the last
    // stroke calls it. Swipes are enabled only after the listeners are in place.
    done_ = std::move(next);
    _waiting = true;
    if (_swipes) {
      _swipes->OnSwipeLeft.AddListener(this, [this] { Swiped(true); });
      _swipes->OnSwipeRight.AddListener(this, [this] { Swiped(false); });
      _swipes->set_enabled(true);
    }
  };
}

void Rolling::Swiped(bool left) {
  if (!_waiting || busy_) return;
  Transform* s = _spatula.get();
  if (!left) {
    PlaySound("WrongFeedback");
    tween::ShakePosition(s, 0.4f, Vector3(0.25f, 0, 0));
    return;
  }
  busy_ = true;
  ++_rolled;
  PlaySound("Scrape");
  // The return stroke ends at 0.9 s and busy_ holds until 0.95 s, so the next left swipe cannot
  // take a half-way position for home.
  const Vector3 home = s->position();
  tween::Move(s, home + Vector3(-7.0f, 0, 0), 0.45f).SetEase(Ease::InOutQuad);
  tween::Move(s, home, 0.4f).SetDelay(0.5f).SetEase(Ease::OutQuad);
  // Share of the sheet still flat: with three rolls it goes 0.67, 0.33, 0. The floor of 0.02 keeps
  // a sliver until the coroutine hides the objects.
  const float left01 = 1.0f - static_cast<float>(_rolled) / kRolls;
  for (Transform* t : {_cream.get(), _pieces.get()})
    if (t) tween::Scale(t, Vector3(std::max(left01, 0.02f), 1, 1), 0.45f);
  for (auto& v : _rollVariants) {
    // Only a variant that is switched on shows a roll; the first stroke reveals its child 0.
    if (!v || !v->gameObject()->activeSelf() || _rolled > v->childCount()) continue;
    Transform* roll = v->GetChild(_rolled - 1);
    roll->gameObject()->SetActive(true);
    roll->set_localScale(Vector3(0.1f));
    tween::Scale(roll, Vector3(1.0f), 0.4f).SetDelay(0.35f).SetEase(Ease::OutBack);
  }
  PlaySound(_rolled == kRolls ? "CorrectFeedback" : "Pop");
  // The lambda takes `this` as a parameter instead of capturing it: parameters are copied into the
  // coroutine's frame, while captures would die with the temporary lambda.
  StartCoroutine([](Rolling* self) -> Routine {
    co_await WaitForSeconds{0.95f};
    self->busy_ = false;
    if (self->_rolled < kRolls) co_return;
    self->_waiting = false;
    if (self->_swipes) self->_swipes->set_enabled(false);
    for (Transform* t : {self->_cream.get(), self->_pieces.get()})
      if (t) t->gameObject()->SetActive(false);
    tween::Move(self->_spatula.get(), self->_spatula->position() + Vector3(8, 0, 0), 0.6f).SetEase(Ease::InBack);
    if (auto next = std::move(self->done_)) next();
  }(this));
}

void BowlAndSprinkles::Awake() {
  WakeStages({
      Choose(_bowls,
             [this](int i) {
               IceCreamRollManager::iceCreamRollBowlIndex = i;
               if (_holder) {
                 _holder->GetActiveBowlObject();
                 _holder->SetActiveCreamObject();
               }
               Transform* ice = _iceCream.get();
               ice->gameObject()->SetActive(true);
               ice->set_localScale(Vector3(0.1f));
               tween::Scale(ice, Vector3(1.0f), 0.6f).SetEase(Ease::OutBack).SetDelay(0.3f);
               for (auto& b : _bowls) LeaveUp(b.get(), 0.1f);
               PlaySound("Pop");
               return 1.2f;
             }),
      Do([this] {
        ComeIn(_bottles, 7.0f);
        PlaySound("Whoosh");
        return 1.0f;
      }),
      Choose(_bottles,
             [this](int i) {
               IceCreamRollManager::iceCreamRollSprinkleIndex = i;
               for (auto& b : _bottles) LeaveUp(b.get(), 0.0f);
               if (_holder) _holder->SetActiveSprinkleBottles();
               Transform* shaker = _shaker.get();
               shaker->gameObject()->SetActive(true);
               // The shaking lasts from 0.3 s to 1.5 s; the shaker lifts off at 1.6 s and is gone
               // by 2.1 s, within the 2.2 s returned.
               tween::ShakeRotation(shaker, 1.2f, Vector3(0, 0, 25), 8).SetDelay(0.3f);
               PlaySound("Sprinkle");
               if (_holder) _holder->SetActiveSprinkles(1.2f);
               tween::Move(shaker, shaker->position() + Vector3(0, 8, 0), 0.5f).SetDelay(1.6f).SetEase(Ease::InBack);
               return 2.2f;
             }),
  });
  // The finished ice cream stays in view until the step goes, then waits in the pool.
  // A skipped step has built nothing to carry.
  if (MiniGame) MiniGame->onGameUnload.AddListener(this, [this] {
    // Within this class only the bowl pick switches _iceCream on, so its active flag tells whether
    // there is something to save.
    if (_holder && _iceCream && _iceCream->gameObject()->activeSelf()) _holder->SaveIcingObject();
  });
}

void Serve::Awake() {
  WakeStages({
      Do([this] {
        if (_holder) _holder->LoadIcing();
        Transform* stand = _stand.get();
        Vector3 at = stand->position();
        stand->set_position(at + Vector3(0, -7, 0));
        tween::Move(stand, at, 0.8f).SetEase(Ease::OutBack);
        return 0.9f;
      }),
      Choose({_stand},
             [this](int) {
               PlaySound("Ding");
               tween::PunchScale(_stand.get(), Vector3(0.15f), 0.6f);
               if (Transform* s = _sparkles.get()) {
                 s->gameObject()->SetActive(true);
                 s->set_localScale(Vector3(0.2f));
                 tween::Scale(s, Vector3(1.0f), 0.5f).SetEase(Ease::OutBack);
                 // The spin takes 1.5 s, so it runs on past the 0.8 s after which the stage ends.
                 tween::LocalRotate(s, {0, 0, 40}, 1.5f);
               }
               return 0.8f;
             }),
  });
}

}  // namespace game::RolledIceCream
