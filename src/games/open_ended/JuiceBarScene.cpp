/*
 * Builds the juice bar: one game object carries the manager, the kitchen and the order station,
 * and under it hang two views, the counter and the kitchen, of which one is shown at a time. The
 * pictures are loaded once into Parts and shared by the manager's lists, the wish pictures and the
 * kitchen's buttons. That sharing matters, because glasses and straws are later judged by
 * comparing sprite pointers, while juices are judged by the dispensers' colours. The builders fill
 * the fields of the components, and the first round starts from the mini game's init event.
 */
#include <string>
#include <vector>

#include "games/open_ended/JuiceGame.h"
#include "games/open_ended/OpenEndedScenes.h"
#include "games/open_ended/SceneBits.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"

namespace game::OpenEnded {

using namespace engine;
namespace J = DarazerIzod::OpenEndedGames::JuiceGame::Scripts;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Tappable;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {

// Every part of a glass (and the juice and the straws) is drawn on one page this tall, so that
// the parts line up at any scale.
constexpr float kGlassHeight = 3.0f;
// The counter's drink is scaled between 0.15 and 0.3: its content is drawn this much larger.
constexpr float kCounterDrinkContent = 4.4f;

// The first glass and the first straw also serve as the starting pictures of a drink, so neither
// list may be empty.
struct Parts {
  std::vector<J::Order::GlassParts> glasses;
  std::vector<std::shared_ptr<engine::Sprite>> straws;
  std::shared_ptr<engine::Sprite> juice;
};

Parts MakeParts() {
  Parts p;
  for (const char* name : {"tall", "round", "jar"}) {
    std::string base = std::string("open_ended.glass_") + name;
    // The order front, back, mask is that of the fields in GlassParts. For "tall" the names become
    // open_ended.glass_tall_front, open_ended.glass_tall_back and open_ended.glass_tall_mask.
    p.glasses.push_back({Art::Get(base + "_front", kGlassHeight), Art::Get(base + "_back", kGlassHeight),
                         Art::Get(base + "_mask", kGlassHeight)});
  }
  for (const char* name : {"red", "green", "blue"}) p.straws.push_back(Art::Get(std::string("open_ended.straw_") + name, kGlassHeight));
  p.juice = Art::Get("open_ended.juice", kGlassHeight);
  return p;
}

// The five layers of a drink picture, in a sorting group of their own so that its mask clips
// only its juice.
template <class View>
View* DrinkPicture(const std::string& name, Transform* parent, Vector2 at, float scale, int order, const Parts& parts,
                   const J::Order::GlassParts* shown) {
  // Works for any view type that has the five layer fields, here RequiredOrder and PreparedOrder.
  // With shown null the glass and the mask get no sprite and wait for a glass to be picked.
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  g->transform()->set_localScale({scale, scale, 1});
  g->AddComponent<SortingGroup>()->sortingOrder = order;
  auto* view = g->AddComponent<View>();
  // The orders 1 to 4 put the straw and the juice between the back and the front of the glass,
  // with the juice in front of the straw.
  view->_glassBack = Sprite("GlassBack", g->transform(), shown ? shown->Back : nullptr, {0, 0}, 1);
  view->_straw = Sprite("Straw", g->transform(), parts.straws[0], {0, 0}, 2);
  auto* maskObj = GameObject::Create("Mask", g->transform());
  auto* mask = maskObj->AddComponent<SpriteMask>();
  mask->set_sprite(shown ? shown->Mask : nullptr);
  view->_mask = mask;
  auto* juice = Sprite("Juice", g->transform(), parts.juice, {0, 0}, 3);
  // The juice picture slides up and down behind a fixed mask, so the level seems to rise without
  // the juice being drawn outside the glass.
  juice->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  view->_juice = juice;
  view->_glassFront = Sprite("GlassFront", g->transform(), shown ? shown->Front : nullptr, {0, 0}, 4);
  return view;
}

// The size is in the object's own units and shrinks with its scale: a glass button of 2.6 by 3 at
// scale 0.72 can be tapped over about 1.87 by 2.16.
Tappable* MakeTappable(GameObject* g, Vector2 size) {
  g->AddComponent<BoxCollider2D>()->set_size(size);
  return g->AddComponent<Tappable>();
}

// The tap area of 1.9 is a little larger than the picture of 1.7, which forgives a tap just beside
// it.
Tappable* DoneButton(const std::string& name, Transform* parent, Vector2 at) {
  auto* r = Picture(name, parent, "icon.check", 1.7f, at, 60);
  return MakeTappable(r->gameObject(), {1.9f, 1.9f});
}

void BuildCounter(GameObject* game, Transform* view, J::JuiceGameManager* manager, J::TheOrderStation* station,
                  const Parts& parts) {
  station->_juiceGameManager = manager;
  // Order 20 draws the counter over the customers' bodies at 10 and mouths at 11, which hides
  // their lower part.
  Picture("Counter", view, "kitchen.counter", 3.8f, {0, -3.3f}, 20)->transform()->set_localScale({1.6f, 1, 1});

  // The customers stand behind the counter and come up from below it.
  auto* carrier = GameObject::Create("CharacterParent", view);
  // The height of -5 is the one HideCharacter slides the carrier down to, and ShowCharacter raises
  // it to 0. Change it in both places or the first customer will start from a different height
  // than the later ones.
  carrier->transform()->set_localPosition({-3.4f, -5.0f, 0});
  station->_characterParent = carrier->transform();
  for (const char* who : {"cat", "bear", "bunny", "frog"}) {
    auto* body = GameObject::Create(std::string("Customer_") + who, carrier->transform());
    Picture("Body", body->transform(), std::string("character.customer_") + who, 5.6f, {0, 0.4f}, 10);
    auto* mouth = Picture("Mouth", body->transform(), "open_ended.mouth", 0.5f, {0, 0.95f}, 11);
    (void)mouth;
    // Has to come before the Animator is fetched for _characters below.
    GiveCustomerAnimator(body);
    // Becomes the container's storage parent while this customer is the one shown.
    auto* hand = GameObject::Create("Hand", body->transform());
    hand->transform()->set_localPosition({1.5f, -0.9f, 0});
    station->_characters.push_back({body, body->GetComponent<Animator>(), hand->transform()});
    // SwitchCharacter turns one of them on at the start of each round.
    body->SetActive(false);
  }
  // One drop area serves all the customers. It hangs on the carrier, so it rises and sinks with
  // whoever is shown.
  auto* customer = GameObject::Create("Customer", carrier->transform());
  customer->transform()->set_localPosition({0, 0.6f, 0});
  customer->AddComponent<BoxCollider2D>()->set_size({4.4f, 5.4f});
  auto* container = customer->AddComponent<Container>();
  // Must be the same tag as the one on the draggable drink below.
  container->tagToCompare = "Drink";
  container->animate = true;
  container->animDuration = 0.4f;
  // Stays closed until DrinkArrives has set the drink down, and opens there.
  container->SetAcceptObjects(false);
  station->_container = container;

  // The wish in a thought bubble beside the customer's head.
  auto* bubble = GameObject::Create("ThoughtBubble", view);
  bubble->transform()->set_localPosition({0.9f, 2.0f, 0});
  Picture("Cloud", bubble->transform(), "ui.thought_bubble", 3.6f, {0, 0}, 30);
  DrinkPicture<J::RequiredOrder>("Wish", bubble->transform(), {0, -0.1f}, 0.8f, 31, parts, &parts.glasses[0]);
  station->_thoughtBubble = bubble->transform();

  // The stars come where the bubble was, once it has gone.
  auto* stars = GameObject::Create("Stars", view);
  stars->transform()->set_localPosition({0.9f, 2.0f, 0});
  // Placed at x -1.5, 0 and 1.5 with the middle one 0.3 higher. The order in _stars counts: two
  // earned stars light the first two entries.
  for (int i = 0; i < 3; ++i) {
    auto* star = Picture("Star" + std::to_string(i + 1), stars->transform(), "icon.star", 1.3f,
                         {(static_cast<float>(i) - 1) * 1.5f, i == 1 ? 0.3f : 0.0f}, 40);
    station->_stars.emplace_back(star->gameObject());
  }

  // The finished drink is shown off above the counter, then waits on it.
  auto* spot = GameObject::Create("OrderStation", view);
  spot->transform()->set_localPosition({4.2f, 1.3f, 0});
  station->_counter = spot->transform();
  // Starts out at x -15 and scale 0, the same resting state that ResetPreparedOrder restores after
  // each round.
  auto* drink = DrinkPicture<J::PreparedOrder>("PreparedOrder", spot->transform(), {-15, 0}, 0.0f, 50, parts, nullptr);
  Transform* content = drink->transform();
  // The drink's layers sit in a child drawn large; the drink itself is what scales.
  auto* inner = GameObject::Create("Content", content);
  inner->transform()->set_localScale({kCounterDrinkContent, kCounterDrinkContent, 1});
  // The names are those given in DrinkPicture. Passing false keeps each layer's local place, so
  // the layers grow with the new parent, and the references already held in drink stay good
  // because only the parent changes.
  for (const char* part : {"GlassBack", "Straw", "Mask", "Juice", "GlassFront"})
    if (Transform* t = content->Find(part)) t->SetParent(inner->transform(), false);
  // With a page 3 high this is -2.55: the juice picture is pushed down by most of its height, out
  // of the mask.
  drink->_emptyY = -kGlassHeight * 0.85f;
  drink->_fullY = 0.0f;
  // Sized for the enlarged content, 10.56 by 13.2. At the waiting scale of 0.15 that leaves about
  // 1.58 by 1.98 to grab.
  content->gameObject()->AddComponent<BoxCollider2D>()->set_size({2.4f * kCounterDrinkContent, kGlassHeight * kCounterDrinkContent});
  auto* group = content->gameObject()->AddComponent<SpriteRendererGroup>();
  group->spriteRenderers = {drink->_glassBack, drink->_straw, drink->_juice, drink->_glassFront};
  auto* draggable = content->gameObject()->AddComponent<Draggable>();
  draggable->tagToCompare = "Drink";
  draggable->playCorrectFeedbackSound = true;
  draggable->playIncorrectFeedbackSound = true;
  draggable->useSelectionLayer = false;
  station->_preparedOrder = draggable;
  station->_juiceTransform = drink->_juice->transform();
  // The station drains the glass by itself when the customer drinks, so it needs the same empty
  // level as the drink.
  station->_emptyJuiceY = drink->_emptyY;
  station->_particleSystem = Sparkle("Sparkle", spot->transform(), 24, Color(1, 1, 0.6f, 1), Color(1, 0.8f, 0.3f, 1));

  station->_characterShowSound = CookingSound("Bubble");
  station->_characterHideSound = CookingSound("Whoosh");
  station->_thoughtBubbleSound = CookingSound("Pop");
  station->_drinkSound = OwnSound("slurp");
  station->_starPopSound = CookingSound("Ding");
  (void)game;
}

// Gives back the stretched panel. Callers hang their buttons on its child "Row", found by name.
Transform* Panel(const std::string& name, Transform* view, float hiddenY) {
  auto* panel = Picture(name, view, "ui.panel", 2.8f, {2.2f, hiddenY}, 40);
  panel->transform()->set_localScale({2.4f, 1, 1});
  // The buttons keep their shape: they hang from an unscaled child.
  auto* row = GameObject::Create("Row", view);
  row->transform()->SetParent(panel->transform(), false);
  // Undoes the panel's stretch, since 2.4 * 1/2.4 is 1. Without it the buttons and their tap areas
  // would be 2.4 times too wide.
  row->transform()->set_localScale({1 / 2.4f, 1, 1});
  return panel->transform();
}

void BuildKitchen(Transform* view, J::JuiceGameManager* manager, J::TheKitchen* kitchen, const Parts& parts,
                  const std::vector<Color>& juices) {
  kitchen->_juiceGameManager = manager;
  // Both heights must be set before the panels are built, because Panel places them at the hidden
  // one.
  kitchen->_panelShownY = -3.55f;
  kitchen->_panelHiddenY = -9.0f;

  auto* board = GameObject::Create("OrderBoardSlot", view);
  board->transform()->set_localPosition({-6.0f, 1.3f, 0});
  auto* boardObj = GameObject::Create("OrderBoard", board->transform());
  // Waits 8 units above its slot. ShowOrderBoard slides it to local height 0, which is the slot
  // itself.
  boardObj->transform()->set_localPosition({0, 8.0f, 0});
  Picture("Board", boardObj->transform(), "open_ended.board", 4.2f, {0, 0}, 10);
  DrinkPicture<J::RequiredOrder>("Wish", boardObj->transform(), {0, -0.25f}, 0.95f, 11, parts, &parts.glasses[0]);
  kitchen->_orderBoard = boardObj->transform();

  auto* glass = DrinkPicture<J::PreparedOrder>("KitchenGlass", view, {2.2f, -0.5f}, 1.05f, 20, parts, nullptr);
  glass->_emptyY = -kGlassHeight * 0.85f;

  for (size_t i = 0; i < juices.size(); ++i) {
    // Four juices stand at x -2.2, 0.7, 3.6 and 6.5.
    auto* d = Picture("Dispenser" + std::to_string(i + 1), view, "open_ended.dispenser", 2.4f,
                      {-2.2f + static_cast<float>(i) * 2.9f, 2.75f}, 15);
    // The tint is more than decoration: OnJuiceTapped reads the colour back from this renderer and
    // it is compared with the wish.
    d->set_color(juices[i]);
    kitchen->_juiceTappables.emplace_back(MakeTappable(d->gameObject(), {2.0f, 2.4f}));
  }
  auto* pour = Sparkle("Pour", view, 40, Color::white(), Color::white());
  pour->main.startSpeed = MinMaxCurve(0.5f, 1.0f);
  pour->main.gravityModifier = 1.0f;
  pour->shape.radius = 0.15f;
  // Only a first place; each tap moves the effect under the dispenser that was tapped.
  pour->transform()->set_localPosition({2.2f, 1.6f, 0});
  kitchen->_juiceParticleEffect = pour;

  auto* glasses = Panel("GlassesPanel", view, kitchen->_panelHiddenY);
  kitchen->_glassesPanel = glasses->GetComponent<SpriteRenderer>();
  for (size_t i = 0; i < parts.glasses.size(); ++i) {
    auto* b = GameObject::Create("Glass" + std::to_string(i + 1), glasses->Find("Row"));
    b->transform()->set_localPosition({(static_cast<float>(i) - 1) * 3.2f, 0, 0});
    b->transform()->set_localScale({0.72f, 0.72f, 1});
    const auto& g = parts.glasses[i];
    J::TheKitchen::GlassButton button;
    // SetupGlassButtons reads the sprites back from these renderers, so they have to be the very
    // ones in the manager's list for a right pick to be recognised.
    button.Back = Sprite("Back", b->transform(), g.Back, {0, 0}, 41);
    // An ordinary faint picture, not a clipping mask. It also carries the mask sprite that goes
    // into the drink when this glass is picked.
    button.Mask = Sprite("MaskPicture", b->transform(), g.Mask, {0, 0}, 42);
    button.Mask->set_color(Color(1, 1, 1, 0.15f));
    button.Front = Sprite("Front", b->transform(), g.Front, {0, 0}, 43);
    button.Button = MakeTappable(b, {2.6f, kGlassHeight});
    kitchen->_glassButtons.push_back(button);
  }
  auto* straws = Panel("StrawsPanel", view, kitchen->_panelHiddenY);
  kitchen->_strawsPanel = straws->GetComponent<SpriteRenderer>();
  for (size_t i = 0; i < parts.straws.size(); ++i) {
    auto* b = GameObject::Create("Straw" + std::to_string(i + 1), straws->Find("Row"));
    b->transform()->set_localPosition({(static_cast<float>(i) - 1) * 3.2f, 0, 0});
    b->transform()->set_localScale({0.8f, 0.8f, 1});
    J::TheKitchen::StrawButton button;
    button.Straw = Sprite("Picture", b->transform(), parts.straws[i], {-0.3f, 0}, 42);
    button.Button = MakeTappable(b, {2.2f, kGlassHeight});
    kitchen->_strawButtons.push_back(button);
  }
  // The three buttons share one place. They don't collide because TheKitchen hides them all at the
  // start and shows one per stage.
  kitchen->_glassesDoneButton = DoneButton("GlassesDoneButton", view, {7.4f, -0.4f});
  kitchen->_juicesDoneButton = DoneButton("JuicesDoneButton", view, {7.4f, -0.4f});
  kitchen->_strawsDoneButton = DoneButton("StrawsDoneButton", view, {7.4f, -0.4f});

  kitchen->_glassClickSound = OwnSound("clink");
  kitchen->_buttonClickSound = CookingSound("ButtonClick");
  kitchen->_juicePourSound = CookingSound("Pour");
  kitchen->_strawClickSound = CookingSound("Pop");
  kitchen->_panelShowSound = CookingSound("Whoosh");
  kitchen->_panelHideSound = CookingSound("Whoosh");
}

}  // namespace

void BuildJuiceBarScene(Scene&) {
  auto* game = SequenceWithOneGame("JuiceBarSequence", "JuiceBar", "background.kitchen");
  Transform* g = game->transform();
  auto* manager = game->AddComponent<J::JuiceGameManager>();
  auto* kitchen = game->AddComponent<J::TheKitchen>();
  auto* station = game->AddComponent<J::TheOrderStation>();
  manager->_theKitchen = kitchen;
  manager->_theOrderStation = station;

  Parts parts = MakeParts();
  manager->_glasses = parts.glasses;
  manager->_straws = parts.straws;
  // Strawberry, apple, blueberry and orange.
  manager->_juices = {Color(0.93f, 0.2f, 0.25f, 1), Color(0.45f, 0.8f, 0.2f, 1), Color(0.35f, 0.4f, 0.95f, 1),
                      Color(1.0f, 0.6f, 0.1f, 1)};

  auto* counter = GameObject::Create("CounterView", g);
  auto* kitchenView = GameObject::Create("KitchenView", g);
  // The order is fixed by EnableCamera's callers: 0 is the counter, 1 is the kitchen.
  manager->_cameras = {counter, kitchenView};
  BuildCounter(game, counter->transform(), manager, station, parts);
  // Needs the manager's juices, so it must come after they are set.
  BuildKitchen(kitchenView->transform(), manager, kitchen, parts, manager->_juices);
  manager->_towardsKitchenViewSound = CookingSound("Whoosh");
  manager->_towardsOrderStationViewSound = CookingSound("Whoosh");
  // Only the view is turned off. TheKitchen itself sits on the game object, so it is not switched
  // off with it.
  kitchenView->SetActive(false);

  // The child who stops gets a hand on what the game waits for.
  Ref<J::TheKitchen> k = kitchen;
  // The hint keeps Refs and tests them on each call, so it can outlive the two components without
  // touching them.
  Ref<J::TheOrderStation> s = station;
  // The kitchen is asked first. A gesture with equal ends points at something to tap; one with two
  // different ends shows the drag from the drink to the customer. With nothing awaited there is no
  // gesture.
  auto* hint = AddIdleHint(g, [k, s]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (k)
      if (Transform* t = k->Awaited()) return Common::Scripts::IdleHint::Gesture{t->position(), t->position()};
    if (s && s->AwaitsDelivery() && s->_preparedOrder && s->_container)
      return Common::Scripts::IdleHint::Gesture{s->_preparedOrder->transform()->position(),
                                                s->_container->transform()->position()};
    return std::nullopt;
  });

  HideHintAtTheEnd(game, hint);
  // Starts the first round. Later rounds are started by the station when a customer has left.
  game->GetComponent<MavoBase::Core::Scripts::MiniGame>()->onGameInit.AddPersistentListener<J::JuiceGameManager>(
      manager, std::function<void(J::JuiceGameManager&)>([](J::JuiceGameManager& m) { m.StartGame(); }));
  game->SetActive(false);
}

}  // namespace game::OpenEnded
