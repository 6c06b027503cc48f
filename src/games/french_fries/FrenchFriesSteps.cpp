/*
 * Each Awake here hands WakeStages an ordered list of stages for one part of the recipe. A stage
 * is a function that receives a next callback, so waits, drags and taps can hold the sequence
 * while Do blocks change the scene. The steps share the manager in _holder and its static
 * SauceIndex, which SauceStep writes on the pick and reads again to find the bottle. PourStream
 * stands outside the stages and polls the same manager every frame.
 */
#include "games/french_fries/FrenchFriesSteps.h"

#include "minigame/recipe/MoreStages.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::FrenchFries {

using namespace engine;
using namespace RecipeKit;
using MavoBase::GameUtils::Scripts::Tappable;

namespace {
// A used bottle goes back up out of the way.
void PutAway(Transform* item) {
  if (!item) return;
  // Dragging goes off before the move, so a finger and the tween can't both set the position.
  if (auto* d = item->GetComponent<MavoBase::GameUtils::Scripts::Draggable>()) d->isDraggable = false;
  // A bottle at local (2, 1, 0) ends at (2, 9, 0). Delay and move take 1.0 s together, inside the
  // 1.4 s wait that follows in SauceStep.
  tween::LocalMove(item, item->localPosition() + Vector3(0, 8, 0), 0.6f).SetEase(Ease::InBack).SetDelay(0.4f);
}

void PopUp(GameObject* g, float seconds = 0.4f) {
  if (!g) return;
  g->SetActive(true);
  // From() makes 0 the starting value, so the object grows back to the scale it was given in the
  // scene.
  tween::Scale(g->transform(), 0.0f, seconds).From().SetEase(Ease::OutBack);
}
}  // namespace

void PotatoStep::Awake() {
  WakeStages({
      Wait(*this, 0.6f),
      Trace(_cut.get()),
      Do([this] {
        if (_potato) _potato->SetActive(false);
        PopUp(_sticks.get());
        PlaySound("Chop");
      }),
      Wait(*this, 1.4f),
  });
}

void FryStep::Awake() {
  WakeStages({
      Drag(_sticks.get(), "Fryer"),
      Do([this] {
        PlaySound("Sizzle");
        if (_golden) {
          // The golden sticks fade in over the raw ones while they fry.
          _golden->SetActive(true);
          if (auto* r = _golden->GetComponent<SpriteRenderer>()) {
            // The tween runs for 1.8 s and the renderer may be destroyed meanwhile, so the
            // callbacks hold a Ref and test it instead of keeping r.
            Ref<SpriteRenderer> golden(r);
            // Alpha must be 0 before the tween starts, since its getter reads the current colour
            // as the starting point.
            r->set_color(Color(1, 1, 1, 0));
            tween::ToAlpha(
                r, [golden] { return golden ? golden->color() : Color::white(); },
                [golden](Color c) {
                  if (golden) golden->set_color(c);
                },
                1.0f, 1.8f);
          }
        }
      }),
      Wait(*this, 2.0f),
      Do([this] {
        PopUp(_box.get());
        if (!_sticks || !_box) return;
        // Out of the oil and into the box.
        tween::Move(_sticks.get(), _box->transform()->position() + Vector3(0, 1.0f, 0), 0.6f).SetEase(Ease::InOutQuad);
        // Shrinking takes 0.6 s like the move above, so the sticks are hidden just as they arrive.
        // The fries in the box then need 0.3 s more, 0.9 s of the 1.6 s wait.
        tween::Scale(_sticks.get(), 0.4f, 0.6f).OnComplete([this] {
          if (_sticks) _sticks->gameObject()->SetActive(false);
          PopUp(_boxFries.get(), 0.3f);
          PlaySound("Pop");
        });
      }),
      Wait(*this, 1.6f),
  });
}

void SauceStep::Awake() {
  // Read once and captured by the lambdas below, so _holder must be set before Awake; a later
  // change goes unseen.
  FrenchFriesGameManager* h = _holder.get();
  WakeStages({
      Choose(*this, _sauceButtons,
             [this, h](int pick) {
               FrenchFriesGameManager::SauceIndex = pick;
               if (!h) return;
               // With three swatches, a pick of -1 or 3 leaves the colour alone, but the sauce is
               // still enabled.
               if (pick >= 0 && static_cast<size_t>(pick) < _swatches.size()) h->SetSauceColor(_swatches[static_cast<size_t>(pick)].get());
               h->EnableSauce();
             }),
      Wait(*this, 0.5f),
      // The picked bottle is known only now.
      [this, h](std::function<void()> next) {
        GameObject* bottle = h ? RecipeChoices::At(h->_sauces, FrenchFriesGameManager::SauceIndex) : nullptr;
        // Drag returns a stage, which is run at once with this stage's own next, so the drag
        // decides when the sequence goes on.
        Drag(bottle ? bottle->transform() : nullptr, "Fries")(std::move(next));
      },
      Do([this, h] {
        if (!h) return;
        h->ApplySauceColor();
        for (const auto& r : h->_friesSauceRenderers)
          if (r) PopUp(r->gameObject());
        if (GameObject* bottle = RecipeChoices::At(h->_sauces, FrenchFriesGameManager::SauceIndex)) PutAway(bottle->transform());
        PlaySound("Sprinkle");
      }),
      Wait(*this, 1.4f),
  });
}

void DrinkStep::Awake() {
  FrenchFriesGameManager* h = _holder.get();
  WakeStages({
      PopIn(_juiceButtons, 0.3f),
      Do([this] {
        for (const auto& b : _juiceButtons)
          if (auto* t = b ? b->GetComponent<Tappable>() : nullptr) t->isTappable = true;
      }),
      [this, h](std::function<void()> next) {
        // Without a manager there is no fill event to wait for, so the sequence moves on instead
        // of stopping here.
        if (!h) return next();
        WaitFor(*this, h->OnGlassFill)(std::move(next));
      },
      Do([this, h] {
        PlaySound("Ding");
        for (const auto& b : _juiceButtons) {
          if (!b) continue;
          // Taps go off before the shrink, so a button on its way out can't be picked.
          if (auto* t = b->GetComponent<Tappable>()) t->isTappable = false;
          tween::Scale(b.get(), 0.0f, 0.3f).SetEase(Ease::InBack);
        }
        if (h && h->_doneButton) h->_doneButton->SetActive(false);
      }),
      Wait(*this, 1.4f),
  });
}

void ServedStep::Awake() {
  FrenchFriesGameManager* h = _holder.get();
  WakeStages({
      Do([this, h] {
        if (h) {
          h->ApplySauceColor();
          h->EnableJuice();
        }
        PlaySound("Ding");
      }),
      PopIn(_stars, 0.6f),
      Wait(*this, 3.0f),
  });
}

// Keep this on an object other than the jug, the stream or their children: hiding its own object
// would stop Update, and nothing here would show it again.
void PourStream::Update() {
  const bool pouring = _holder && _holder->_currentJuice && !_holder->_juiceFilled;
  const Color colour = _holder && _holder->_juiceLiquid ? _holder->_juiceLiquid->color() : Color::white();
  for (GameObject* g : {_jug.get(), _stream.get()}) {
    if (!g) continue;
    if (g->activeSelf() != pouring) g->SetActive(pouring);
    if (auto* r = g->GetComponent<SpriteRenderer>(); r && g != _stream.get()) r->set_color(colour);
  }
}

}  // namespace game::FrenchFries
