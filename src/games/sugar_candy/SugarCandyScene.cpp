/*
 * Builds a sequence of three steps: choosing a background, stick and ribbon, filling sticks with
 * candies, and showing the finished sticks. The choices come first but act on the handler made by
 * the second step, so they reach it through a shared holder that is filled later. In the candy
 * step a small glue class turns taps into calls on the handler and ends the step when the handler
 * reports completion. The show then uses the same handler to move the sticks to their places and
 * turn candies into fruit.
 */
#include "games/sugar_candy/SugarCandyScene.h"

#include <iterator>
#include <optional>
#include <memory>
#include <string>

#include "games/sugar_candy/CandyChoiceStep.h"
#include "games/sugar_candy/SugerCandyGameHandler.h"
#include "games/sugar_candy/SugerCandyObject.h"
#include "minigame/MiniGame.h"
#include "minigame/recipe/RecipeHint.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/Tappable.h"
#include "services/core/PluginManager.h"
#include "templates/helpers/Rewards.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using namespace RecipeKit;
using Common::Scripts::IdleHint;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Tappable;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The position in each of these three lists is the number a pick reports and the index into the
// handler's sprites. Each needs exactly three entries, as the pages are built with three tiles.
const char* const kBackgrounds[] = {"sugar_candy.bg_pink", "sugar_candy.bg_mint", "sugar_candy.bg_sky"};
const char* const kSticks[] = {"sugar_candy.stick_wood", "sugar_candy.stick_pink", "sugar_candy.stick_mint"};
const char* const kRibbons[] = {"sugar_candy.ribbon_red", "sugar_candy.ribbon_blue", "sugar_candy.ribbon_yellow"};
struct Candy {
  const char* name;
  const char* candy;
  const char* fruit;
};
// The order sets both the button's topping index and the place in finalFruits, so a candy and its
// fruit share one row here.
const Candy kCandies[] = {
    {"Strawberry", "sugar_candy.candy_strawberry", "ingredient.berries"},
    {"Grape", "sugar_candy.candy_grape", "ingredient.grapes"},
    {"Orange", "sugar_candy.candy_orange", "ingredient.orange"},
    {"Kiwi", "sugar_candy.candy_kiwi", "ingredient.lime"},
    {"Lemon", "sugar_candy.candy_lemon", "ingredient.lemon"},
};
constexpr float kCandyHeight = 1.1f;
constexpr float kStickHeight = 7.6f;
constexpr float kRibbonHeight = 0.9f;
constexpr int kSlots = 5;
// Used for the spawn mark on the stick and for the handler's drop, so that candies fall from where
// the mark is.
constexpr float kDropHeight = 1.0f;
const Vector2 kBackdropSize{18, 10.2f};

void Play(AudioClip* clip) {
  // Stays silent without a plugin manager or a clip, so callers needn't check either.
  if (auto* plugins = PluginManager::Instance(); plugins && clip) plugins->PlaySound(clip);
}

void Shake(Transform* t) { tween::PunchRotation(t, {0, 0, 18}, 0.4f); }

// A tile of the choice pages: a frame with the option's picture on it.
Tappable* ChoiceTile(Transform* page, int n, const std::string& key, Vector2 pictureSize) {
  // The three tiles stand at x -4.6, 0 and 4.6.
  auto* tile = Picture("Choice" + std::to_string(n + 1), page, "ui.tile", 3.4f, {-4.6f + 4.6f * n, -0.4f}, Front);
  auto* picture = GameObject::Create("Option", tile->transform());
  auto* r = picture->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::GetFitted(key, pictureSize));
  r->sortingOrder = Front + 1;
  tile->AddComponent<BoxCollider2D>()->set_size({3.2f, 3.4f});
  return tile->AddComponent<Tappable>();
}

// `holder` is filled once the candy step is built (it comes after this step).
void BuildChoices(Transform* sequence, const std::shared_ptr<Ref<SugerCandyGameHandler>>& holder) {
  // The page buttons call the step and the step calls the holder; neither needs the candy step to
  // exist while this is built.
  StepObject step = StepRootObject("Choices", sequence, "");
  auto* choices = step.object->AddComponent<CandyChoiceStep>();
  choices->miniGame = step.miniGame;
  AudioClip* pop = AudioClip::Load("Audio/Cooking/pop");
  struct PageSpec {
    const char* name;
    const char* const* keys;
    Vector2 size;
  };
  const PageSpec specs[] = {
      {"Backgrounds", kBackgrounds, {2.3f, 1.6f}}, {"Sticks", kSticks, {0.7f, 2.9f}}, {"Ribbons", kRibbons, {2.2f, 1.6f}}};
  // Sized once up front, because the loop fills the pages by index.
  choices->pages.resize(3);
  for (int p = 0; p < 3; ++p) {
    auto* page = GameObject::Create(specs[p].name, step.object->transform());
    choices->pages[static_cast<size_t>(p)].root = page;
    for (int n = 0; n < 3; ++n) {
      Tappable* tile = ChoiceTile(page->transform(), n, specs[p].keys[n], specs[p].size);
      // A Ref, so that a tap doesn't touch a tile that has been destroyed.
      Ref<Transform> t(tile->transform());
      tile->onTap.AddPersistentListener<CandyChoiceStep>(choices, [p, n, t, pop](CandyChoiceStep& c) {
        // Pick refuses other pages too, but the sound and the punch come before it and need their
        // own check.
        if (c.currentPage() != p) return;
        Play(pop);
        if (t) tween::PunchScale(t.get(), Vector3(0.15f), 0.4f);
        c.Pick(p, n);
      });
    }
  }
  // The picks go to the candy step's holder; the background changes at once.
  choices->pages[0].onPick.AddPersistentListener([holder](int i) {
    // Looked up at the moment of the pick; a copy taken while building would still be empty.
    if (!*holder) return;
    (*holder)->SetBGIndex(i);
    (*holder)->GetActiveBG();
  });
  choices->pages[1].onPick.AddPersistentListener([holder](int i) {
    if (*holder) (*holder)->SetStickIndex(i);
  });
  choices->pages[2].onPick.AddPersistentListener([holder](int i) {
    if (*holder) (*holder)->SetRibbonIndex(i);
  });
}

// The candy step's glue: the first stick is there when the step starts, every new stick takes
// the picks, the next button glows once the stick is full, and wrong taps shake and sound.
class CandyStep : public Behaviour {
 public:
  Ref<SugerCandyGameHandler> handler;
  Ref<MiniGame> miniGame;
  Ref<SpriteRenderer> nextButton;
  Ref<AudioClip> pop, wrong, right;

  void Start() override {
    if (!handler) return;
    // The stick has to be made first, since the next two calls give the current stick its picked
    // look.
    handler->CreateCandy();
    handler->GetActiveStick();
    handler->GetActiveRibbon();
    // The step ends on the handler's word, with 0.6 s left for the sound.
    handler->AfterStickComplete.AddListener(this, [this] {
      Play(right.get());
      if (miniGame) miniGame->EndGame(0.6f);
    });
  }

  void Update() override {
    if (!handler || !nextButton) return;
    const bool full = handler->CurrentStickFull();
    // Acts only on a change; otherwise the punch would start again in each frame while the stick
    // is full.
    if (full != _glowing) {
      _glowing = full;
      Color c = nextButton->color();
      // Dimmed rather than hidden, so the button can be seen before it is of use.
      c.a = full ? 1.0f : 0.45f;
      nextButton->set_color(c);
      if (full) tween::PunchScale(nextButton->transform(), Vector3(0.2f), 0.6f);
    }
  }

  void OnCandy(CandyButton& button) {
    // Once the last stick is finished the index reaches StickCount and there is no stick left to
    // fill.
    if (!handler || handler->currentStickIndex >= SugerCandyGameHandler::StickCount) return;
    // A full stick takes no more candies; the shake of the tapped button says so.
    if (handler->CurrentStickFull()) {
      Play(wrong.get());
      Shake(button.transform());
      return;
    }
    Play(pop.get());
    tween::PunchScale(button.transform(), Vector3(0.15f), 0.3f);
    button.AssignSprites();
  }

  void OnNext() {
    if (!handler || !nextButton || handler->currentStickIndex >= SugerCandyGameHandler::StickCount) return;
    if (!handler->CurrentStickFull()) {
      Play(wrong.get());
      Shake(nextButton->transform());
    }
    handler->OnNextStickButton();
    // Sticks two to four look like the first.
    if (handler->currentStickIndex < SugerCandyGameHandler::StickCount) {
      // Reached only while there is another stick; after the last one there is nothing to dress.
      handler->GetActiveStick();
      handler->GetActiveRibbon();
    }
  }

 private:
  // Starts true so that the first Update, with an empty stick, counts as a change and dims the
  // button.
  bool _glowing = true;
};

// Returns the handler because the choices before this step and the show after it both work on it.
SugerCandyGameHandler* BuildCandies(Transform* sequence, SpriteRenderer* background) {
  StepObject step = StepRootObject("Candies", sequence, "");
  auto* handler = step.object->AddComponent<SugerCandyGameHandler>();
  handler->FruitTemplate = Prefab("SugarCandyStick", BuildSugarCandyStick);
  handler->bgSprite = background;
  // The sprites go in list order, so a picked number can be used as an index without any
  // conversion.
  for (const char* k : kBackgrounds) handler->bgSprites.push_back(Art::GetFitted(k, kBackdropSize));
  for (const char* k : kSticks) handler->stickSprites.push_back(Art::Get(k, kStickHeight));
  for (const char* k : kRibbons) handler->ribbonSprites.push_back(Art::Get(k, kRibbonHeight));
  for (const Candy& c : kCandies) handler->finalFruits.push_back(Art::GetFitted(c.fruit, {kCandyHeight, kCandyHeight}));
  handler->extraSpacing = -0.08f;
  handler->dropHeight = kDropHeight;
  handler->dropTime = 0.7f;

  auto* glue = step.object->AddComponent<CandyStep>();
  glue->handler = handler;
  glue->miniGame = step.miniGame;
  glue->pop = AudioClip::Load("Audio/Cooking/pop");
  glue->wrong = AudioClip::Load("Audio/wrong_feedback");
  glue->right = AudioClip::Load("Audio/right_feedback");

  auto* buttons = GameObject::Create("CandyButtons", step.object->transform());
  for (int i = 0; i < static_cast<int>(std::size(kCandies)); ++i) {
    const Candy& c = kCandies[i];
    // The buttons stand 1.45 apart, from 2.9 down to -2.9, and their boxes are 1.4 high, so
    // neighbours don't overlap.
    auto* b = Picture(std::string(c.name) + "Button", buttons->transform(), "utensil.plate", 1.5f, {-6.4f, 2.9f - 1.45f * i}, Item);
    auto* candy = Picture("Candy", b->transform(), c.candy, kCandyHeight, {0, 0.05f}, Item + 1);
    b->AddComponent<BoxCollider2D>()->set_size({1.5f, 1.4f});
    auto* tap = b->AddComponent<Tappable>();
    auto* button = b->AddComponent<CandyButton>();
    button->image = candy->GetComponent<SpriteRenderer>();
    button->toppingIndex = i;
    button->handler = handler;
    // The listener belongs to the glue and not to the button, so it checks that the button still
    // exists.
    Ref<CandyButton> self(button);
    tap->onTap.AddPersistentListener<CandyStep>(glue, [self](CandyStep& s) {
      if (self) s.OnCandy(*self);
    });
  }
  auto* next = Picture("NextButton", step.object->transform(), "button.next", 1.7f, {6.4f, -2.4f}, Front);
  next->AddComponent<BoxCollider2D>()->set_size({1.8f, 1.8f});
  next->AddComponent<Tappable>()->onTap.AddPersistentListener<CandyStep>(glue, &CandyStep::OnNext);
  // Update does nothing until this is set.
  glue->nextButton = next->GetComponent<SpriteRenderer>();
  return handler;
}

// The finished sticks side by side, their candies now fruit.
class CandyShow : public Behaviour {
 public:
  Ref<SugerCandyGameHandler> handler;
  Ref<MiniGame> miniGame;
  Ref<ParticleSystem> stars;
  Ref<AudioClip> ding;

  void Start() override {
    if (handler) {
      // The sticks take their final places first, and only then are their candies changed to
      // fruit.
      handler->SetFinalStickPos();
      handler->ShowFinalCandies();
    }
    for (int i = 0; i < transform()->childCount(); ++i) {
      Transform* place = transform()->GetChild(i);
      // Each place starts 0.15 s after the one before it. With four places the last punch is over
      // at 0.95 s, well within the 2.5 s before the step ends.
      tween::PunchScale(place, Vector3(0.12f), 0.5f).SetDelay(0.15f * i);
    }
    if (stars) stars->Play();
    Play(ding.get());
    if (miniGame) miniGame->EndGame(2.5f);
  }
};

void BuildShow(Transform* sequence, SugerCandyGameHandler* handler) {
  StepObject step = StepRootObject("Show", sequence, "");
  auto* places = GameObject::Create("Places", step.object->transform());
  for (int i = 0; i < SugerCandyGameHandler::StickCount; ++i) {
    auto* place = GameObject::Create("Place" + std::to_string(i + 1), places->transform());
    // With four sticks the places stand at -5.1, -1.7, 1.7 and 5.1, centred on the view's middle;
    // another StickCount needs other numbers.
    place->transform()->set_localPosition({-5.1f + 3.4f * i, 3.2f, 0});
    // At 0.8 a stick of 7.6 is 6.08 high.
    place->transform()->set_localScale({0.8f, 0.8f, 1});
    handler->finalstickparent.emplace_back(place->transform());
  }
  // Sits on the object that holds only the places, because it punches each of its children; the
  // stars hang on the step instead.
  auto* show = places->AddComponent<CandyShow>();
  show->handler = handler;
  show->miniGame = step.miniGame;
  show->stars = U::StarBurst("CandyStars", step.object->transform(), 40, 5.0f, 0.5f, Color(1, 0.5f, 0.7f, 1), Color(1, 0.9f, 0.4f, 1));
  show->ding = AudioClip::Load("Audio/Cooking/ding");
}

}  // namespace

GameObject* BuildSugarCandyStick() {
  auto* g = GameObject::Create("Stick");
  // The root is the top end of the stick, so the picture runs from 2.6 down to -5.0.
  g->transform()->set_localPosition({0, 2.6f, 0});
  auto* stick = g->AddComponent<SugerCandyObject>();
  Transform* t = g->transform();
  // Moved down by half its height, which puts its top at the root. The first stick and ribbon are
  // only a start and give way to the picks.
  stick->stick = Picture("StickPicture", t, kSticks[0], kStickHeight, {0, -kStickHeight * 0.5f}, Item)->GetComponent<SpriteRenderer>();
  stick->ribbon = Picture("Ribbon", t, kRibbons[0], kRibbonHeight, {0, -6.55f}, Item + 4)->GetComponent<SpriteRenderer>();
  // Lies above the top of the stick at the height the candies drop from.
  auto* mark = Picture("SpawnMark", t, "icon.sparkle", 0.8f, {0, kDropHeight}, Item + 1);
  // Swells and shrinks without end, to draw the eye to the spot.
  tween::Scale(mark->transform(), 1.25f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  stick->fruitSpawnPos = mark->transform();
  for (int i = 0; i < kSlots; ++i) {
    auto* candy = GameObject::Create("Candy" + std::to_string(i + 1), t);
    auto* r = candy->AddComponent<SpriteRenderer>();
    r->sortingOrder = Item + 2;
    // The slots start hidden and without a picture; each waits for a candy.
    candy->SetActive(false);
    // A child of the candy, so it moves with it and can't show while the candy is hidden. It sorts
    // one step above the candy and one below the ribbon.
    auto* fruit = GameObject::Create("Fruit", candy->transform());
    auto* f = fruit->AddComponent<SpriteRenderer>();
    f->sortingOrder = Item + 3;
    fruit->SetActive(false);
    stick->finalFruit.push_back({r, f});
  }
  return g;
}

void BuildSugarCandyScene(Scene&) {
  // Filled inside the build callback and copied into the hint below, so the sequence has to be
  // built first.
  Ref<SugerCandyGameHandler> candies;
  GameObject* root = BuildSequence(
      "SugarCandySequence",
      [&candies](Transform* sequence) {
        // Has to come first, as the next line looks the background up by name.
        Backdrop(sequence, kBackgrounds[0], kBackdropSize);
        auto* background = sequence->Find("Background")->GetComponent<SpriteRenderer>();
        // Shared with the pick listeners, which keep it alive after this function returns.
        auto holder = std::make_shared<Ref<SugerCandyGameHandler>>();
        BuildChoices(sequence, holder);
        SugerCandyGameHandler* handler = BuildCandies(sequence, background);
        *holder = handler;
        candies = handler;
        BuildShow(sequence, handler);
      },
      "");
  // A full stick waits for the next button, not for more candies.
  if (auto* hint = root->GetComponent<IdleHint>()) {
    Ref<Transform> sequence(root->transform());
    hint->gesture = [sequence, candies]() -> std::optional<IdleHint::Gesture> {
      if (!sequence) return std::nullopt;
      // The active check limits this to the candy step; in the other steps the usual hint applies.
      if (candies && candies->isActiveAndEnabled() && candies->CurrentStickFull())
        if (Transform* next = candies->transform()->Find("NextButton")) {
          const Vector3 at = next->position();
          // Equal start and end stand for a tap on the button.
          return IdleHint::Gesture{at, at};
        }
      return WaitedGesture(sequence.get());
    };
  }
}

}  // namespace game
