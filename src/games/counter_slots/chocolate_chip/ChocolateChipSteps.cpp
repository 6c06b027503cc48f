/*
 * Turns each cookie-making step into a list of stages: an Awake builds the list and hands it to
 * WakeStages, and a stage moves on by calling the continuation it is given. The lambdas run after
 * Awake has returned, so they capture the manager pointer and Refs by value and check them before
 * use. Steps share the batch's choices through the manager in _holder, while PaintStep also reads
 * the static ArrayIndex to find which shape to paint. PickColor and PickPattern are entry points
 * for the buttons and act on the brush that PaintStep's first stage binds.
 */
#include "games/counter_slots/chocolate_chip/ChocolateChipSteps.h"

#include "games/counter_slots/PieceVariants.h"
#include "minigame/recipe/MoreStages.h"
#include "minigame/touch/Draggable.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::ChocolateChip {

using namespace engine;
using namespace RecipeKit;

void MouldStep::Awake() {
  ChocolateChipCookiesManager* h = _holder.get();
  std::vector<Stage> stages{Do([h] {
    if (h) h->EnableMoldShadows(-1);
  })};
  // Each piece adds three stages: choose, drag, settle. The shorter list sets the number of
  // rounds, so six pieces with five places give five rounds, or 17 stages with the opening and
  // closing ones.
  for (size_t k = 0; k < _dough.size() && k < _places.size(); ++k) {
    Ref<Transform> dough = _dough[k];
    const Vector3 place = _places[k];
    stages.push_back(Choose(*this, _mouldButtons, [this, h, dough, place](int mould) {
      if (!h || !dough) return;
      // The pick goes to the slot of the cookie being made; its outline waits on the tray.
      h->SetCookieIndex(mould);
      // The outline and the dough piece take the same mould index, so the "Variants" children must
      // be in mould order.
      h->EnableMoldShadows(mould);
      if (_shadows) _shadows->set_localPosition(place);
      CounterSlots::SelectChild(dough->Find("Variants"), mould);
      dough->gameObject()->SetActive(true);
      tween::Scale(dough.get(), 0.0f, 0.35f).From().SetEase(Ease::OutBack);
      PlaySound("Pop");
    }));
    stages.push_back(Drag(dough.get(), "Tray"));
    stages.push_back(Do([this, h, dough] {
      if (!h || !h->_counter) return;
      // The count goes up only after the drop, so SetCookieIndex above has already run for this
      // piece before it is counted.
      h->_counter->IncreaseValueBy(1);
      h->EnableMoldShadows(-1);
      if (dough) {
        h->EnableCookieObjects(dough->Find("Variants"));
        // A piece on the tray is locked, so later rounds cannot move it again.
        if (auto* d = dough->GetComponent<MavoBase::GameUtils::Scripts::Draggable>()) d->isDraggable = false;
        tween::PunchScale(dough.get(), Vector3(0.12f), 0.35f);
      }
      PlaySound("Sprinkle");
    }));
  }
  stages.push_back(Wait(*this, 1.0f));
  WakeStages(std::move(stages));
}

void BakeStep::Awake() {
  ChocolateChipCookiesManager* h = _holder.get();
  WakeStages({
      Do([h] {
        if (h) h->EnableCookiesOnTray();
      }),
      Wait(*this, 0.4f),
      Drag(_tray.get(), "Oven"),
      Do([this] {
        PlaySound("Sizzle");
        if (_glow) _glow->SetActive(true);
        // The dough turns golden brown in the heat.
        for (const auto& r : _cookies) {
          if (!r) continue;
          // The tween outlives this loop, so its lambdas hold their own Ref. If the renderer goes
          // away, the getter answers with the end colour and the setter does nothing.
          Ref<SpriteRenderer> cookie(r);
          tween::To<Color>(
              r.get(), [cookie] { return cookie ? cookie->color() : kBaked; },
              [cookie](Color c) {
                if (cookie) cookie->set_color(c);
              },
              kBaked, 2.0f);
        }
      }),
      Wait(*this, 2.2f),
      Do([this] {
        // The 2.2 second wait outlasts the 2 second colour tween, so the glow goes out once the
        // cookies are fully browned.
        if (_glow) _glow->SetActive(false);
        PlaySound("Ding");
        if (_tray) tween::PunchScale(_tray.get(), Vector3(0.08f), 0.4f);
      }),
      Wait(*this, 1.2f),
  });
}

void PaintStep::Awake() {
  ChocolateChipCookiesManager* h = _holder.get();
  WakeStages({
      Do([this, h] {
        if (!h || !_bigCookie) return;
        h->SelectCookie(_bigCookie.get());
        // Index 4 is the fifth cookie, counting from zero; its value selects both the painting and
        // the brush.
        const int shape = ChocolateChipCookiesManager::ArrayIndex[4];
        if (shape >= 0 && static_cast<size_t>(shape) < _paints.size()) {
          h->_currentPaintManager = _paints[static_cast<size_t>(shape)];
          h->_currentBrushSetter = _brushes[static_cast<size_t>(shape)];
          if (auto* paint = _paints[static_cast<size_t>(shape)].get()) paint->Init();
        }
        // Must follow the binding above, because PickColor writes to the manager's current brush.
        // It gives the child a plain first colour to start with.
        PickColor(0);
        // A copy, so that adding the pattern, clear and done buttons leaves _colorButtons as it
        // was.
        std::vector<Ref<Transform>> buttons = _colorButtons;
        buttons.insert(buttons.end(), _patternButtons.begin(), _patternButtons.end());
        for (auto* b : {_clearButton.get(), _doneButton.get()})
          if (b) buttons.emplace_back(b);
        // PopIn returns a stage; calling it here with an empty continuation lets the buttons
        // appear while the sequence already waits for _done.
        PopIn(buttons, 0.3f, 0.08f)([] {});
      }),
      WaitFor(*this, _done),
      Do([this] {
        PlaySound("Ding");
        if (_bigCookie) tween::PunchScale(_bigCookie.get(), Vector3(0.1f), 0.4f);
      }),
      Wait(*this, 1.4f),
  });
}

void PaintStep::PickColor(int index) {
  ChocolateChipCookiesManager* h = _holder.get();
  if (!h || index < 0 || static_cast<size_t>(index) >= h->_colors.size()) return;
  h->SetColorIndex(index);
  h->SwitchColor(_brushTip.get());
  if (auto* brush = h->_currentBrushSetter.get()) {
    // Undoes an earlier PickPattern. The brush fields are set before InitializeBrush so that it
    // starts from the new values.
    brush->BrushData.UsePattern = false;
    brush->BrushData.BrushColor = h->_colors[static_cast<size_t>(index)];
    brush->InitializeBrush();
  }
}

void PaintStep::PickPattern(int index) {
  ChocolateChipCookiesManager* h = _holder.get();
  if (!h || index < 0 || static_cast<size_t>(index) >= _patterns.size()) return;
  if (auto* brush = h->_currentBrushSetter.get()) {
    brush->BrushData.UsePattern = true;
    // Replaces the colour left by PickColor, so the last plain colour does not carry over into the
    // pattern.
    brush->BrushData.BrushColor = Color::white();
    brush->BrushData.PatternScale = {1, 1};
  }
  h->SetBrushTexture(_patterns[static_cast<size_t>(index)].get());
}

void CreamStep::Awake() {
  WakeStages({
      Do([this] {
        // The hint moves from the can to the bowl until the first press puts it away.
        if (_hand && _bowl)
          tween::Move(_hand.get(), _bowl->transform()->position() + Vector3(0.2f, 0.4f, 0), 1.2f)
              .SetEase(Ease::InOutQuad)
              .SetLoops(-1, LoopType::Restart);
      }),
      [this](std::function<void()> next) {
        // Without a bowl there is no event to wait for, so the step goes straight on instead of
        // stalling.
        if (!_bowl) return next();
        WaitFor(*this, _bowl->onDraggableEnter)(std::move(next));
      },
      Do([this] {
        PlaySound("CorrectFeedback");
        PlaySound("Pop");
      }),
      Wait(*this, 1.4f),
  });
}

void ToppingStep::Awake() {
  ChocolateChipCookiesManager* h = _holder.get();
  WakeStages({
      Do([h] {
        if (h) h->EnableReadyCookies();
      }),
      Choose(*this, _toppingButtons,
             [this, h](int topping) {
               if (!h) return;
               h->SetCookieTextureIndex(topping);
               h->EnableCookieTexture();
               // The texture children are in topping order. An index beyond them skips only the
               // pop animation; the choice itself has already been passed to the manager.
               if (GameObject* parent = h->_parentCookieTexture.get())
                 if (topping >= 0 && topping < parent->transform()->childCount())
                   tween::Scale(parent->transform()->GetChild(topping), 0.0f, 0.4f).From().SetEase(Ease::OutBack);
               PlaySound("Sprinkle");
             }),
      Wait(*this, 0.8f),
      Do([this] { PlaySound("Ding"); }),
      PopIn(_stars, 0.2f),
      Wait(*this, 3.0f),
  });
}

}  // namespace game::ChocolateChip
