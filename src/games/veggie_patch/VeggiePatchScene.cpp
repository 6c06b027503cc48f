#include "games/veggie_patch/VeggiePatchScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/veggie_patch/VeggiePatchGame.h"
#include "minigame/touch/IdleHint.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/whack_a_mole/WhackAMoleManager.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::WhackAMole::Character;
using MavoBase::GameTemplates::WhackAMole::WhackAMoleManager;
using VeggiePatch::VeggiePatchRound;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kPictureSize = 1.7f;
// A picture rests this far below its hole, out of its mask, and rises this high out of it.
constexpr float kRestDepth = 1.15f;
constexpr float kRise = 1.6f;

struct Round {
  const char* name;
  std::vector<std::pair<const char*, const char*>> foods;  // object name, art key
};

// Two rows of three holes; the front row draws over the back one.
const std::vector<Vector3>& Holes() {
  static const std::vector<Vector3> holes = {{-5, 0.2f, 0}, {0, 0.2f, 0}, {5, 0.2f, 0},
                                             {-5, -2.7f, 0}, {0, -2.7f, 0}, {5, -2.7f, 0}};
  return holes;
}
constexpr int kBackOrder = 10;
constexpr int kFrontOrder = 20;
int RowOrder(size_t hole) { return hole < 3 ? kBackOrder : kFrontOrder; }

// A hole: its dark opening behind the vegetable, which takes the taps that miss, the lip in
// front, and a mask above the lip that the vegetables of its row show through, so that one
// comes out of the soil rather than over the lawn.
void BuildHole(Transform* parent, size_t index, VeggiePatchRound* round) {
  const Vector3 at = Holes()[index];
  auto* hole = GameObject::Create("Hole" + std::to_string(index + 1), parent);
  hole->transform()->set_position(at);
  auto* opening = hole->AddComponent<SpriteRenderer>();
  opening->set_sprite(Art::GetFitted("veggie_patch.hole", {2.8f, 1.0f}));
  opening->sortingOrder = RowOrder(index);
  hole->AddComponent<BoxCollider2D>()->set_size({2.8f, 1.6f});
  const int i = static_cast<int>(index);
  hole->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<VeggiePatchRound>(
          round, std::function<void(VeggiePatchRound&, PointerEventData*)>(
                     [i](VeggiePatchRound& r, PointerEventData*) { r.OnHoleTapped(i); }));
  auto* mound = GameObject::Create("Mound", hole->transform());
  mound->transform()->set_localPosition({0, -0.35f, -0.02f});
  auto* front = mound->AddComponent<SpriteRenderer>();
  front->set_sprite(Art::GetFitted("veggie_patch.mound", {3.0f, 1.1f}));
  front->sortingOrder = RowOrder(index) + 2;
  auto* mask = GameObject::Create("Mask", hole->transform())->AddComponent<SpriteMask>();
  mask->transform()->set_localPosition({0, 1.29f, 0});
  mask->set_sprite(Art::GetFitted("veggie_patch.mask", {3.0f, 3.3f}));
  mask->isCustomRangeActive = true;
  mask->backSortingOrder = RowOrder(index);
  mask->frontSortingOrder = RowOrder(index) + 1;
  round->mounds.emplace_back(mound->transform());
}

// A vegetable: the character the manager moves, its picture below it, hidden until it is out.
Character* BuildFood(Transform* parent, const char* name, const char* art, VeggiePatchRound* round) {
  auto* g = GameObject::Create(name, parent);
  g->AddComponent<SortingGroup>();
  auto* character = g->AddComponent<Character>();
  auto* pictureObj = GameObject::Create("Picture", g->transform());
  pictureObj->transform()->set_localPosition({0, -kRestDepth, -0.01f});
  auto* picture = pictureObj->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(art, {kPictureSize, kPictureSize}));
  picture->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  pictureObj->AddComponent<CircleCollider2D>()->set_radius(kPictureSize * 0.55f);
  pictureObj->AddComponent<EventTrigger>()
      ->Add(EventTriggerType::PointerDown)
      .AddPersistentListener<Character>(character, std::function<void(Character&, PointerEventData*)>(
                                                       [](Character& c, PointerEventData*) { c.OnTap(); }));
  character->OnClick.AddPersistentListener<VeggiePatchRound>(
      round, std::function<void(VeggiePatchRound&)>(
                 [c = Ref<Character>(character)](VeggiePatchRound& r) { r.OnPicked(c.get()); }));
  // The hole's mask picks its row by the picture's own order: it follows the group's.
  character->OnShow.AddPersistentListener<Character>(
      character, std::function<void(Character&)>([picture = Ref<SpriteRenderer>(picture)](Character& c) {
        if (auto* group = c.GetComponent<SortingGroup>())
          if (picture) picture->sortingOrder = group->sortingOrder;
      }));
  pictureObj->SetActive(false);
  round->pictures.emplace_back(picture);
  return character;
}

GameObject* BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<VeggiePatchRound>();
  for (size_t i = 0; i < Holes().size(); ++i) BuildHole(g->transform(), i, round);

  auto* managerObj = GameObject::Create("Patch", g->transform());
  auto* manager = managerObj->AddComponent<WhackAMoleManager>();
  for (size_t i = 0; i < Holes().size(); ++i) {
    manager->_positions.push_back(Holes()[i]);
    manager->_sortingOrders.push_back(RowOrder(i) + 1);
  }
  for (const auto& [name, art] : r.foods) manager->_characters.emplace_back(BuildFood(managerObj->transform(), name, art, round));
  manager->_yChange = kRise;
  // Up long enough for a toddler's tap; never two surprises at once.
  manager->_minInterval = 1.5f;
  manager->_maxInterval = 3.0f;
  manager->_tweenDuration = 0.35f;
  round->manager = manager;

  round->starRow = U::StarRow::Build(g->transform(), static_cast<int>(r.foods.size()));
  round->burst = U::StarBurst("Burst", g->transform(), 24, 3.5f, 0.45f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 1, 0.4f, 1));
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = [self = Ref<VeggiePatchRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self) return std::nullopt;
    std::optional<Vector3> p = self->PickablePoint();
    if (!p) return std::nullopt;
    return Common::Scripts::IdleHint::Gesture{*p, *p};
  };
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildVeggiePatchScene(Scene&) {
  auto* root = U::BuildPlayRoot("VeggiePatchSequence", "veggie_patch.garden");

  const std::vector<Round> rounds = {
      {"Veggies", {{"Carrot", "ingredient.carrot"}, {"Tomato", "ingredient.tomato"}, {"Corn", "ingredient.corn"}}},
      {"Fruits", {{"Apple", "ingredient.apples"}, {"Pear", "ingredient.pear"}, {"Orange", "ingredient.orange"}, {"Banana", "ingredient.banana"}}},
  };
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r);
}

}  // namespace game
