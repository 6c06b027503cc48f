/*
 * Builds the slide puzzle scene: a kitchen play root with three rounds, each a picture on a tray
 * cut into three strips. BuildRound makes the places and the shuffled strips, and stores them in
 * the SlidePuzzleManager's arrays, strips by strip number and places by place number. Presses on
 * strips and drops on places reach the manager through listeners that carry those numbers.
 * FoodSlideRound is added last and given the manager and the idle hint. The rounds are built
 * inactive and handed to PlayRoundsInTurn.
 */
#include "games/food_slide/FoodSlideScene.h"

#include <functional>
#include <string>
#include <vector>

#include "games/food_slide/FoodSlideRound.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/basic/Container.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/slide_puzzle/SlidePuzzleManager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodSlide::FoodSlideRound;
using MavoBase::Core::GameTemplates::SlidePuzzle::SlidePuzzleManager;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Basic::Container;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kStripWidth = 2.4f;
constexpr float kHeight = 6.0f;
constexpr float kBorder = 0.07f;
const Vector3 kBoardAt{0, -0.55f, 0};

// The card colour is used twice, behind the picture on the strips and behind the final image, so
// the finished picture keeps its background.
struct Round {
  const char* name;
  const char* picture;
  Color card;
};

SpriteRenderer* Drawn(const char* name, Transform* parent, std::shared_ptr<Sprite> sprite, Color tint, const char* layer,
                      int order) {
  return U::Drawing(name, parent, std::move(sprite), layer, order, tint);
}

// Strip i: the picture under a mask of one third, on its third of the card, in a frame. Its
// own frame is drawn on the strip itself, so a finger on it finds the strip before the place.
GameObject* Strip(int i, Transform* board, SlidePuzzleManager* manager, const Round& r, const Vector3& home) {
  auto* g = GameObject::Create("Strip" + std::to_string(i), board);
  g->transform()->set_position(home);
  auto* frame = g->AddComponent<SpriteRenderer>();
  // The frame fills the whole strip, 2.4 by 6. The card and the mask are smaller by the border on
  // both sides, 2.26 by 5.86, which leaves a rim of 0.07 visible all round.
  frame->set_sprite(U::PlainSprite({kStripWidth, kHeight}));
  frame->set_color(Color(0.78f, 0.5f, 0.3f, 1));
  frame->sortingOrder = 1;
  // The picture is the whole image, shifted against the strip's place: strip 0 by +2.4, strip 1 by
  // 0, strip 2 by -2.4. As their own places lie at -2.4, 0 and 2.4 from the board's middle, the
  // three images coincide once the strips are home. It has no sprite yet; the picture is set on
  // the manager.
  auto* picture = Drawn("Picture", g->transform(), nullptr, Color::white(), "Default", 3);
  picture->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // Lined up with the whole picture while the strip stands on its own place.
  picture->transform()->set_localPosition({-(static_cast<float>(i) - 1) * kStripWidth, 0, 0});
  Drawn("Card", g->transform(), U::PlainSprite({kStripWidth - 2 * kBorder, kHeight - 2 * kBorder}), r.card, "Default", 2);
  auto* mask = GameObject::Create("Mask", g->transform())->AddComponent<SpriteMask>();
  mask->set_sprite(U::PlainSprite({kStripWidth - 2 * kBorder, kHeight - 2 * kBorder}));
  g->AddComponent<SortingGroup>();
  g->AddComponent<BoxCollider2D>()->set_size({kStripWidth, kHeight});
  g->AddComponent<SpriteRendererGroup>()->populateOnStart = true;
  auto* d = g->AddComponent<Draggable>();
  // Must stay equal to the tag on the places' containers.
  d->tagToCompare = "Strip";
  d->dragDelay = 0.05f;
  // The three places share one height, so a strip needs to travel sideways only.
  d->restrictYAxis = true;
  d->onIncorrectHandle = Draggable::ObjectResetType::ResetPosition;
  d->resetDuration = 0.3f;
  // The index is the strip's own number, not the place it stands on, so it stays right after
  // strips have moved.
  d->onPointerDownEvent.AddPersistentListener(
      manager, std::function<void(SlidePuzzleManager&)>([i](SlidePuzzleManager& m) { m.Draggable_OnPointerDown(i); }));
  return g;
}

// Place i: a slot on the tray, seen when its strip is lifted; its catch is narrow enough that a
// strip must be let go mostly over it.
GameObject* Place(int i, Transform* board, SlidePuzzleManager* manager, const Vector3& at) {
  auto* g = GameObject::Create("Place" + std::to_string(i), board);
  g->transform()->set_position(at);
  auto* slot = g->AddComponent<SpriteRenderer>();
  slot->set_sprite(U::PlainSprite({kStripWidth - 2 * kBorder, kHeight - 2 * kBorder}));
  slot->set_color(Color(0.42f, 0.24f, 0.14f, 1));
  slot->set_sortingLayerName("Background");
  slot->sortingOrder = 2;
  g->AddComponent<BoxCollider2D>()->set_size({0.3f, kHeight * 0.6f});
  auto* c = g->AddComponent<Container>();
  c->tagToCompare = "Strip";
  // Reports the number of the place that took the drop; which strip it was, the manager knows from
  // the earlier press.
  c->onHandleInteraction.AddPersistentListener(
      manager, std::function<void(SlidePuzzleManager&, Transform*)>([i](SlidePuzzleManager& m, Transform*) {
        m.Container_OnHandle(i);
      }));
  return g;
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Switched off before anything is added, so the round is put together while inactive.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* manager = g->AddComponent<SlidePuzzleManager>();
  // Fitted to 6.7 by 5.4, a little inside the 7.2 by 6 that the three strips cover, so the card
  // shows around the food.
  manager->_sprite = Art::GetFitted(r.picture, {kStripWidth * 3 - 0.5f, kHeight - 0.6f});
  for (int i = 0; i < SlidePuzzleManager::StripCount; ++i)
    manager->_positions[static_cast<size_t>(i)] = kBoardAt + Vector3{(static_cast<float>(i) - 1) * kStripWidth, 0, 0};

  auto* tray = Drawn("Tray", g->transform(), U::PlainSprite({kStripWidth * 3 + 0.5f, kHeight + 0.5f}), Color(0.55f, 0.33f, 0.2f, 1),
                     "Background", 1);
  tray->transform()->set_position(kBoardAt);
  // The picture's outline on the tray: where a lifted strip was, and what the strips make.
  auto* shadow = Drawn("Shadow", g->transform(), nullptr, Color(0.2f, 0.1f, 0.05f, 0.35f), "Background", 3);
  shadow->transform()->set_position(kBoardAt);
  manager->_shadow = shadow;

  auto* board = GameObject::Create("Board", g->transform());
  board->transform()->set_position(kBoardAt);
  // Read as place to strip: with 2, 0, 1, strip 2 starts on place 0, strip 0 on place 1 and strip
  // 1 on place 2. The strips are still stored under their own numbers, which HintGesture relies on
  // when it takes the strip belonging on a place.
  const SlidePuzzleManager::Order start = SlidePuzzleManager::ShuffledStart();
  for (int p = 0; p < SlidePuzzleManager::StripCount; ++p)
    manager->_containers[static_cast<size_t>(p)] = Place(p, board->transform(), manager, manager->_positions[static_cast<size_t>(p)]);
  for (int p = 0; p < SlidePuzzleManager::StripCount; ++p) {
    const int strip = start[static_cast<size_t>(p)];
    manager->_draggables[static_cast<size_t>(strip)] =
        Strip(strip, board->transform(), manager, r, manager->_positions[static_cast<size_t>(p)]);
  }

  // Card and picture have orders 20 and 21 and the card is as large as all three strips, so the
  // final image covers them when it is switched on.
  auto* final = GameObject::Create("FinalImage", g->transform());
  final->transform()->set_position(kBoardAt);
  auto* finalPicture = final->AddComponent<SpriteRenderer>();
  finalPicture->sortingOrder = 21;
  Drawn("Card", final->transform(), U::PlainSprite({kStripWidth * 3, kHeight}), r.card, "Default", 20);
  final->SetActive(false);
  manager->_finalImage = final;

  auto* sparkle = GameObject::Create("SparkleEffect", g->transform());
  sparkle->transform()->set_position(kBoardAt);
  // One burst over the middle of each place, at -2.4, 0 and 2.4. They play on awake, but their
  // parent is switched off below, so they wait until the manager's sparkle object is turned on.
  for (int k = 0; k < 3; ++k) {
    ParticleSystem* burst = U::StarBurst("Burst" + std::to_string(k), sparkle->transform(), 14, 4.0f, 0.5f,
                                         Color(1, 1, 0.6f, 1), Color(1, 0.8f, 0.3f, 1));
    burst->transform()->set_localPosition({(static_cast<float>(k) - 1) * kStripWidth, 0, 0});
    burst->main.playOnAwake = true;
  }
  sparkle->SetActive(false);
  manager->_sparkleEffect = sparkle;

  // FoodSlideRound::Start reads both references, so they have to be set before the round first
  // runs.
  auto* round = g->AddComponent<FoodSlideRound>();
  round->manager = manager;
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodSlideScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodSlideSequence", "background.kitchen");
  const std::vector<Round> rounds = {
      {"PizzaSlide", "food.pizza", Color(1, 0.96f, 0.86f, 1)},
      {"CakeSlide", "food.cake", Color(0.9f, 0.96f, 1, 1)},
      {"BurgerSlide", "food.burger", Color(1, 0.92f, 0.92f, 1)},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
