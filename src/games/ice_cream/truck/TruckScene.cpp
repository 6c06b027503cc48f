/*
 * Builds the two steps of the ice-cream truck game in code: objects, pictures, paint buttons, drop
 * targets and the references between them. Little of the play is decided here. The builders fill
 * in the fields of a step and its manager, and the listeners set up in the steps' Awake() use them
 * once the mini-game starts. Each step gets a manager of its own, so the painted truck does not
 * pass through a field here: the painting step saves it when it unloads and the serving step loads
 * it. Painting is therefore built first.
 */
#include <string>

#include "common/UiBuild.h"
#include "drawing/coloring/FilterTexture.h"
#include "games/ice_cream/truck/TruckSteps.h"
#include "minigame/recipe/RecipeSequence.h"
#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/IdleHint.h"
#include "services/audio/AudioHandler.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/ui/ui_art.h"

namespace game::IcecreamTruck {

using namespace engine;
using namespace RecipeKit;
using MavoBase::GameTemplates::Coloring::ColoringMultipleSprites;
using MavoBase::GameTemplates::Coloring::FilterTexture;
using MavoBase::GameUtils::Scripts::Draggable;

namespace {

constexpr Vector2Int kTruckPixels{800, 500};  // 8 x 5 units at 100 pixels a unit
const char* const kDesigns[] = {"truck.van", "truck.bus", "truck.cart"};
const char* const kTreats[] = {"food.ice_cream", "food.ice_cream_scoops", "truck.popsicle", "truck.sundae", "container.cone"};
const Color kPaints[] = {Color(0.95f, 0.33f, 0.42f, 1), Color(1.0f, 0.62f, 0.2f, 1), Color(1.0f, 0.86f, 0.3f, 1),
                         Color(0.45f, 0.8f, 0.45f, 1),  Color(0.35f, 0.65f, 0.98f, 1), Color(0.72f, 0.5f, 0.9f, 1)};

// The designs: the white truck and its lines alone, at the painter's size.
std::vector<IcecreamTruck> Designs() {
  // The outline sprite takes in the whole filtered texture, with a centred pivot and the same 100
  // pixels a unit as the white picture. 800 x 500 pixels come out as 8 x 5 units for both, so the
  // lines lie exactly over the truck.
  std::vector<IcecreamTruck> out;
  for (const char* key : kDesigns) {
    IcecreamTruck t;
    t.WhiteImage = Art::GetPixels(key, kTruckPixels, 100.0f);
    t.WhiteImage->set_name(key);
    FilterTexture lines(*t.WhiteImage->texture(), Color32{0, 0, 0, 255}, 100);
    const auto& tex = lines.GetTexture();
    t.BlackOutline = Sprite::Create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, {0.5f, 0.5f}, 100.0f);
    out.push_back(std::move(t));
  }
  return out;
}

// Puts the step and its manager on one new root object and links them. The step is returned, and
// the manager comes back through the pointer argument because the builders have more fields to
// fill in on it.
template <class Step>
Step* NewStep(const char* name, Transform* sequence, IcecreamTruckManager** manager) {
  StepObject o = StepRootObject(name, sequence, "");
  auto* step = o.object->AddComponent<Step>();
  step->MiniGame = o.miniGame;
  *manager = o.object->AddComponent<IcecreamTruckManager>();
  step->_manager = *manager;
  return step;
}

void BuildPainting(Transform* sequence) {
  IcecreamTruckManager* manager = nullptr;
  auto* step = NewStep<TruckPainting>("TruckPainting", sequence, &manager);
  Transform* r = step->transform();
  // The designs must be in place before the first of them is used for the white image below. That
  // one is a starting picture: the step has the manager pick a truck at random when the game
  // starts.
  manager->TrucksSprites = Designs();

  auto* truck = GameObject::Create("Truck", r);
  truck->transform()->set_localPosition({-1.6f, -0.4f, 0});
  manager->TruckObject = truck;
  auto* white = GameObject::Create("TruckWhiteImage", truck->transform());
  auto* sr = white->AddComponent<SpriteRenderer>();
  sr->sortingOrder = Item;
  sr->set_sprite(manager->TrucksSprites[0].WhiteImage);
  auto* outline = GameObject::Create("Outline", white->transform())->AddComponent<SpriteRenderer>();
  outline->sortingOrder = Item;
  outline->set_enabled(false);  // the painter draws the lines over its regions
  manager->TruckWhiteImage = sr;
  auto* painter = white->AddComponent<ColoringMultipleSprites>();
  // The painter must not start by itself, since the truck is not chosen yet. TruckPainting calls
  // Initialize() after the manager's random pick.
  painter->InitializeOnStart = false;
  painter->UniqueId = "IceCreamTruck";
  painter->UseSpeed = true;
  painter->FillSpeed = 9.0f;
  painter->CurrentBrushData.BrushSize = 0.5f;
  painter->set_IsBucketColoring(true);
  step->_painter = painter;

  // The referee sits between the buttons and the step. The paint buttons and the tick call it, and
  // its ColoringGameOver event is what makes the step finish.
  auto* referee = step->gameObject()->AddComponent<IcecreamTruckColoringGameManager>();
  referee->_coloringManger = painter;
  step->_referee = referee;
  step->_fillClip = AudioClip::Load("Audio/Cooking/pop");
  step->_doneClip = AudioClip::Load("Audio/right_feedback");

  // The paints down the right edge, the ring round the chosen one, the tick under them.
  auto* canvasRt = UiBuild::Canvas(40);
  canvasRt->transform()->SetParent(r, false);
  Transform* canvas = canvasRt->transform();
  auto* panel = UiBuild::Rect("Paints", canvas, {1, 0.5f}, {-110, -60}, {180, 560});
  SetArt(panel->gameObject()->AddComponent<Image>(), "ui.panel_tall");
  // At 150 x 86 the ring stands 15 beyond a 120 x 62 paint at either side and 12 above and below.
  // It ignores raycasts, as does its inner image, so a press on the chosen paint still gets
  // through to the button.
  auto* ring = UiBuild::ArtImage("Highlighter", panel->transform(), {0.5f, 0.5f}, {0, 0}, {150, 86}, "ui.ring_wide");
  ring->raycastTarget = false;
  // The ring's inner image shows the chosen paint.
  auto* swatch = UiBuild::Rect("Swatch", ring->transform(), {0.5f, 0.5f}, {0, 0}, {116, 58});
  auto* inner = UiBuild::Stretch("Inner", swatch->transform())->gameObject()->AddComponent<Image>();
  SetArt(inner, "ui.pill");
  inner->raycastTarget = false;
  ring->gameObject()->SetActive(false);
  manager->Highlighter = ring->gameObject();
  Ref<Image> firstPaint;
  for (int i = 0; i < static_cast<int>(std::size(kPaints)); ++i) {
    // Paints hang from the panel's top edge, 78 apart: the first is centred at -85 and the sixth
    // at -85 - 78 * 5 = -475. With pills 62 high and a panel of 560, that leaves 54 free above the
    // first and below the last. A seventh paint would not fit.
    auto* image = UiBuild::ArtImage(("Paint" + std::to_string(i + 1)).c_str(), panel->transform(), {0.5f, 1}, {0, -85.0f - 78.0f * i},
                                    {120, 62}, "ui.pill");
    image->color = kPaints[i];
    if (i == 0) firstPaint = image;
    auto* button = image->gameObject()->AddComponent<Button>();
    Ref<Image> img(image);
    Ref<AudioClip> click(AudioClip::Load("Audio/button_click"));
    // The image and the clip are captured by value for each button, because the loop's variables
    // are gone when a press comes.
    button->onClick.AddListener(referee, [referee, img, click] {
      if (auto* audio = AudioHandler::Instance()) audio->PlaySound(click.get());
      if (img) referee->SetCurrentSelectedcolor(img.get());
    });
  }
  auto* tick = UiBuild::ArtButton("TickButton", canvas, {1, 0}, {-290, 80}, {110, 110}, "icon.check");
  tick->onClick.AddListener(referee, [referee] { referee->DisableColoringOnGameOver(); });
  // Hidden until the painter reports a press; TruckPainting switches it on then and off again when
  // the step finishes.
  tick->gameObject()->SetActive(false);
  manager->TickButton = tick->gameObject();

  step->_firstPaint = firstPaint;
  // An idle child is shown a region not yet painted.
  auto* hint = step->gameObject()->AddComponent<Common::Scripts::IdleHint>();
  Ref<TruckPainting> self(step);
  Ref<IcecreamTruckColoringGameManager> ref(referee);
  Ref<ColoringMultipleSprites> pic(painter);
  hint->gesture = [self, ref, pic]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    // No hint while there is nothing to press: after the finish, before the picture has loaded, or
    // while a fill is still running.
    if (!self || !ref || !pic || self->Finished() || !pic->Loaded() || pic->Filling()) return std::nullopt;
    for (auto& c : ref->_coloringParts)
      if (c && c->currValue < c->targetValue) {
        // The same point serves as start and end, which makes the gesture a press on the spot and
        // not a drag. The first region still below its target value is the one shown.
        const Vector3 p = c->transform()->position();
        return Common::Scripts::IdleHint::Gesture{p, p};
      }
    return std::nullopt;
  };
}

void BuildServing(Transform* sequence) {
  IcecreamTruckManager* manager = nullptr;
  auto* step = NewStep<TruckServing>("TruckServing", sequence, &manager);
  Transform* r = step->transform();
  auto* place = GameObject::Create("TruckPlace", r);
  auto* holder = GameObject::Create("TruckHolder", place->transform());
  holder->transform()->set_localPosition({-4.6f, -1.6f, 0});
  holder->transform()->set_localScale({0.85f, 0.85f, 1});
  // Here the manager's truck object is an empty holder, set to the left and scaled to 0.85, not a
  // truck picture as in the painting step.
  manager->TruckObject = holder;
  step->_truckPlace = place;
  step->_rightClip = AudioClip::Load("Audio/right_feedback");
  step->_wrongClip = AudioClip::Load("Audio/wrong_feedback");

  // The sprites are loaded in the order of kTreats, and the treats below read them by the same
  // index, so this must come first.
  for (const char* key : kTreats) manager->IcecreamSprites.push_back(Art::Get(key, 1.6f));
  for (int i = 0; i < 3; ++i) {
    // The bubbles stand at x = 0.6, 3.5 and 6.4 and carry the tags "1", "2" and "3". TruckServing
    // ends after three treats served, so the number of bubbles and that count must change
    // together.
    auto* bubble = Picture("Order" + std::to_string(i + 1), r, "truck.bubble", 2.4f, {0.6f + 2.9f * i, 2.6f}, Table);
    Target(bubble, {2.2f, 2.2f}, std::to_string(i + 1), {0, 0.1f});
    auto* wanted = Picture("Wanted", bubble->transform(), kTreats[0], 1.5f, {0, 0.15f}, Table + 1);
    manager->AssignedIcecreamSpriteObject.emplace_back(wanted->GetComponent<SpriteRenderer>());
    // The tick must be created after the wanted picture: Served() looks it up as child 1 of the
    // bubble.
    Picture("Tick", bubble->transform(), "icon.check", 0.9f, {0.75f, -0.55f}, Table + 2)->SetActive(false);
    step->_orders.emplace_back(bubble);
  }
  for (int i = 0; i < static_cast<int>(std::size(kTreats)); ++i) {
    auto* treat = GameObject::Create("Treat" + std::to_string(i + 1), r);
    // Five treats in a row at x = -1.2, 1.1, 3.4, 5.7 and 8.0.
    treat->transform()->set_localPosition({-1.2f + 2.3f * i, -3.3f, 0});
    auto* sr = treat->AddComponent<SpriteRenderer>();
    sr->set_sprite(manager->IcecreamSprites[static_cast<size_t>(i)]);
    sr->sortingOrder = Item;
    treat->AddComponent<BoxCollider2D>()->set_size({1.6f, 1.8f});
    auto* drag = treat->AddComponent<Draggable>();
    // "0" matches none of the bubbles' tags. The real tags are given out when the game starts, and
    // dragging is switched on after that.
    drag->tagToCompare = "0";
    drag->isDraggable = false;
    drag->dragDelay = 0.15f;  // close behind the finger: let go on a bubble, it is on the bubble
    manager->ButtonSprites.emplace_back(sr);
  }
}

}  // namespace

void BuildIceCreamTruckScene(Scene&) {
  BuildSequence("IceCreamTruckSequence", [](Transform* t) {
    BuildPainting(t);
    BuildServing(t);
  });
}

}  // namespace game::IcecreamTruck
