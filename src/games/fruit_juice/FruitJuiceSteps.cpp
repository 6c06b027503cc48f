/*
 * Scripts the recipe: each step's Awake passes WakeStages a list of stages such as choices, drags,
 * traces, waits and plain actions. A choice stores its pick in JuiceGameManager's static members
 * and asks the step's own holder to show the matching object, so the next step's holder can show
 * the same drink from its own copies. Most actions pair a tween with a sound, and the waits after
 * them give the tweens time to finish. Captured holders are tested for null before use.
 */
#include "games/fruit_juice/FruitJuiceSteps.h"

#include "minigame/recipe/MoreStages.h"
#include "engine/tween/tween.h"

namespace game::FruitJuice {

using namespace engine;
using namespace RecipeKit;

namespace {
// The drink's parts the holder shows, from the picks made so far.
void ShowDrink(JuiceGameManager* h) {
  if (!h) return;
  h->EnableGlass();
  h->EnableStraw();
  h->EnableFruit();
  h->EnableUmbrella();
  h->EnableFruitSlices();
}

// Rises from nothing to its full height.
void Rise(Transform* t, float seconds) {
  // The full scale is read before the height is set to 0, and the object is switched on after
  // that, so it never flashes at full height. The original x and z are kept.
  if (!t) return;
  const Vector3 full = t->localScale();
  t->set_localScale({full.x, 0, full.z});
  t->gameObject()->SetActive(true);
  tween::Scale(t, full, seconds).SetEase(Ease::OutSine);
}
}  // namespace

void FruitChoiceStep::Awake() {
  JuiceGameManager* h = _holder.get();
  WakeStages({
      Choose(*this, _fruitButtons,
             [this, h](int fruit) {
               if (!h) return;
               h->SetFruit(fruit);
               // Null when the number is past the last button; the holder is then given no object
               // to animate.
               Transform* button = static_cast<size_t>(fruit) < _fruitButtons.size() ? _fruitButtons[static_cast<size_t>(fruit)].get() : nullptr;
               Transform* picture = button ? button->Find("Picture") : nullptr;
               // Has to come before AnimateSelectedFruit, which flies the object set here.
               h->SetFruitObject(picture ? picture->gameObject() : nullptr);
               h->AnimateSelectedFruit();
               PlaySound("Whoosh");
             }),
      h ? WaitFor(*this, h->OnSelectedFruitTweenComplete) : Stage{},
      Do([this] {
        // The fruit's number doubles as the index into _wholeFruits, so that list must be in fruit
        // order.
        RecipeChoices::SelectByIndex(_wholeFruits, static_cast<int>(JuiceGameManager::_selectedFruit));
        for (const auto& g : _wholeFruits)
          if (g && g->activeSelf()) tween::Scale(g->transform(), 0.0f, 0.4f).From().SetEase(Ease::OutBack);
        PlaySound("Pop");
      }),
      Wait(*this, 0.5f),
      Trace(_firstCut.get()),
      Trace(_secondCut.get()),
      Do([this, h] {
        // Every whole fruit goes, whichever was picked, before the slices take its place.
        for (const auto& g : _wholeFruits)
          if (g) g->SetActive(false);
        if (h) h->EnableFruitSlices();
        PlaySound("Pop");
      }),
      Wait(*this, 1.2f),
  });
  if (h) {
    // The holder raises these on touches once the picked fruit has flown off, so the sounds
    // accompany the cutting.
    h->OnCutBegan.AddListener(this, [this] { PlaySound("Whoosh"); });
    h->OnCutEnd.AddListener(this, [this] { PlaySound("Chop"); });
  }
}

void BlendStep::Awake() {
  JuiceGameManager* h = _holder.get();
  WakeStages({
      Do([h] {
        if (h) h->EnableFruitSlices();
      }),
      Choose(*this, _glassButtons,
             [h](int glass) {
               // Static, so the decorating and serving steps show the same glass.
               JuiceGameManager::GlassIndex = glass;
               if (h) h->EnableGlass();
             }),
      Drag(_slices.get(), "Blender"),
      Do([this] {
        // _slices is the board itself, so board and slices shrink together while the jar fills.
        if (_slices) tween::Scale(_slices.get(), 0.0f, 0.4f).SetEase(Ease::InBack);
        Rise(_jarJuice.get(), 0.6f);
        PlaySound("Pour");
      }),
      Tap(_blenderButton.get()),
      Do([this] {
        if (_blenderButton) tween::Scale(_blenderButton.get(), 0.0f, 0.3f).SetEase(Ease::InBack);
        // Shakes for 1.8 seconds, inside the 2 second wait below, so the blender is at rest before
        // it can be dragged.
        if (_blender) tween::ShakePosition(_blender.get(), 1.8f, {0.12f, 0.06f, 0}, 20);
        PlaySound("Mixer");
      }),
      Wait(*this, 2.0f),
      Drag(_blender.get(), "Glass"),
      Do([this] {
        // As size_t a negative index turns into a huge one, so the single test below covers both
        // ends.
        const auto glass = static_cast<size_t>(JuiceGameManager::GlassIndex);
        if (glass < _glassJuices.size()) Rise(_glassJuices[glass].get(), 1.2f);
        // The jar empties in the same 1.2 seconds as the glass fills; the 1.6 second wait covers
        // both.
        if (_jarJuice) tween::Scale(_jarJuice.get(), Vector3(1, 0, 1), 1.2f);
        PlaySound("Pour");
      }),
      Wait(*this, 1.6f),
  });
}

void DecorateStep::Awake() {
  JuiceGameManager* h = _holder.get();
  WakeStages({
      // The glass with its juice; each pick then adds its part.
      Do([h] {
        if (!h) return;
        h->EnableGlass();
        // Called here for its colour: this step's slice lists are empty, so all it does is tint
        // the juice.
        h->EnableFruitSlices();
      }),
      Choose(*this, _strawButtons,
             [h](int straw) {
               JuiceGameManager::StrawIndex = straw;
               if (h) h->EnableStraw();
             }),
      Choose(*this, _fruitButtons,
             [h](int fruit) {
               JuiceGameManager::FruitIndex = fruit;
               if (h) h->EnableFruit();
             }),
      Choose(*this, _umbrellaButtons,
             [h](int umbrella) {
               JuiceGameManager::UmbrellaIndex = umbrella;
               if (h) h->EnableUmbrella();
             }),
      Wait(*this, 1.0f),
  });
}

// Nothing is picked here. This step's holder starts with its parts switched off, and ShowDrink
// sets them from the stored picks before the stars pop in.
void ServedStep::Awake() {
  JuiceGameManager* h = _holder.get();
  WakeStages({
      Do([this, h] {
        ShowDrink(h);
        PlaySound("Ding");
      }),
      PopIn(_stars, 0.6f),
      Wait(*this, 3.0f),
  });
}

}  // namespace game::FruitJuice
