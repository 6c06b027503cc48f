/*
 * Builds three rounds in which the child draws lines between boxes in two columns, and plays them
 * in turn under one root. BuildRound makes the boxes empty, hands them to a MatchingMiniGame by
 * column, and adds one of two loaders, which receives the picture names and the frame. Boxes at
 * the same index in the two columns are partners. Only the height of the right box is shuffled, so
 * the pairing holds wherever a box stands, and the idle hint relies on it.
 */
#include "games/food_matching/FoodMatchingScene.h"

#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "templates/helpers/PlayScene.h"
#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingGameType1To1.h"
#include "templates/matching/MatchingGameTypeSame.h"
#include "templates/matching/MatchingMiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
namespace M = MavoBase::GameTemplates::Matching::Scripts;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

constexpr float kColumnX = 4.0f;

// The box states: each a short scale motion on the box.
std::shared_ptr<AnimatorController> MakeBoxController() {
  auto clip = [](const char* name, AnimationCurve curve, float seconds) {
    auto c = std::make_shared<AnimationClip>(name);
    // The empty path aims the curve at the animator's own object. Both axes share one curve, so a
    // box keeps its shape while it grows and shrinks.
    for (const char* axis : {"localScale.x", "localScale.y"}) c->SetCurve<Transform>("", axis, curve);
    c->set_length(seconds);
    return c;
  };
  auto ctl = std::make_shared<AnimatorController>("MatchingGameBox");
  ctl->AddState("Idle", clip("Idle", AnimationCurve::Constant(0, 0.1f, 1), 0.1f));
  ctl->AddState(M::MatchingGameBox::DragAnimationName,
                clip("Drag", AnimationCurve::Piecewise({{0, 1}, {0.15f, 1.12f}, {0.3f, 1.06f}}), 0.3f));
  ctl->AddState(M::MatchingGameBox::HoverAnimationName,
                clip("Hover", AnimationCurve::EaseInOut(0, 1, 0.15f, 1.1f), 0.15f));
  // Starts at 1.1, where the hover motion ends, so the box does not jump when the line leaves it.
  ctl->AddState(M::MatchingGameBox::HoverExitAnimationName,
                clip("HoverExit", AnimationCurve::EaseInOut(0, 1.1f, 0.15f, 1), 0.15f));
  ctl->AddState(M::MatchingGameBox::CorrectAnimationName,
                clip("Correct", AnimationCurve::Piecewise({{0, 1}, {0.15f, 1.25f}, {0.3f, 0.95f}, {0.45f, 1}}), 0.45f));
  ctl->AddState(M::MatchingGameBox::WrongAnimationName,
                clip("Wrong", AnimationCurve::Piecewise({{0, 1}, {0.08f, 0.85f}, {0.16f, 1.05f}, {0.24f, 0.9f}, {0.32f, 1}}), 0.32f));
  return ctl;
}

// Shared by the boxes of a run (never beyond it).
std::shared_ptr<AnimatorController> BoxController() {
  static const char key = 0;
  // The address of key, not its value, identifies the stored controller. MakeBoxController is
  // passed as the function that makes it, so the boxes need not each build their own.
  return Runtime::Get().Local<AnimatorController>(&key, MakeBoxController);
}

GameObject* Connector() {
  auto* g = GameObject::Create("Connector");
  auto* line = g->AddComponent<LineRenderer>();
  line->set_positionCount(2);
  line->startWidth = line->endWidth = 0.22f;
  line->startColor = Color(1.0f, 0.55f, 0.1f, 1);
  line->endColor = Color(1.0f, 0.35f, 0.45f, 1);
  // Above the boxes' frames and pictures, which use orders 1 and 2, so a line is not hidden where
  // it meets a box.
  line->sortingOrder = 5;
  return g;
}

// A box: a frame with the picture on it and the point where lines meet it.
M::MatchingGameBox* Box(const std::string& name, Transform* parent, Vector2 at, Vector2 size, bool left) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  auto* frame = g->AddComponent<SpriteRenderer>();
  frame->sortingOrder = 1;
  g->AddComponent<BoxCollider2D>()->set_size(size);
  auto* pictureObj = GameObject::Create("Picture", g->transform());
  auto* picture = pictureObj->AddComponent<SpriteRenderer>();
  picture->sortingOrder = 2;
  auto* connector = GameObject::Create("Connector Point", g->transform());
  // Lines meet a box at the middle of its inner edge: the right edge for a left box, the left edge
  // for a right one. With boxes 3.04 wide at x = -4 and 4, the points lie at -2.48 and 2.48.
  connector->transform()->set_localPosition({(left ? 0.5f : -0.5f) * size.x, 0, 0});
  auto* box = g->AddComponent<M::MatchingGameBox>();
  // Neither renderer has a sprite yet; the picture names and the frame go to the loader that
  // BuildRound adds.
  box->boxSpriteRenderer = frame;
  box->spriteRenderer = picture;
  box->connectorTransform = connector->transform();
  auto* animator = g->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(BoxController());
  box->animator = animator;
  auto* group = g->AddComponent<SpriteRendererGroup>();
  group->spriteRenderers = {frame, picture};
  return box;
}

struct Round {
  const char* name;
  int pairs;
  // Both lists for a one-to-one round; only the first for a same-picture round.
  std::vector<std::string> first, second;
};

GameObject* BuildRound(Transform* parent, const Round& r, std::mt19937& random) {
  auto* g = GameObject::Create(r.name, parent);
  auto* miniGame = g->AddComponent<MiniGame>();
  (void)miniGame;
  auto* manager = g->AddComponent<M::MatchingMiniGame>();
  manager->connectorTemplate = Prefab("Connector", &Connector);
  // A sound for every right and wrong line, a cheer for the last pair.
  manager->correctPairMatchedClip = AudioClip::Load("Audio/right_feedback");
  manager->wrongPairMatchedClip = AudioClip::Load("Audio/wrong_feedback");
  manager->allPairsMatchedClip = AudioClip::Load("Audio/Cooking/ding");
  // Frames of the panel's shape (8:5).
  float height = r.pairs > 3 ? 1.7f : 1.9f;
  Vector2 size{height * 1.6f, height};
  float gap = r.pairs > 3 ? 2.0f : 2.5f;
  std::vector<float> rows;
  // Rows run from the top down, centred on y = -0.4. Three pairs with a gap of 2.5 stand at 2.1,
  // -0.4 and -2.9; four with a gap of 2.0 stand at 2.6, 0.6, -1.4 and -3.4. The gap must stay
  // larger than the box height or the boxes overlap.
  for (int i = 0; i < r.pairs; ++i) rows.push_back((static_cast<float>(r.pairs - 1) / 2 - static_cast<float>(i)) * gap - 0.4f);
  // The partners stand in another order than the left column.
  std::vector<int> order(static_cast<size_t>(r.pairs));
  for (int i = 0; i < r.pairs; ++i) order[static_cast<size_t>(i)] = i;
  // Shuffles again while the order is still sorted, since every partner would then stand straight
  // across. Some may still do so: 0, 2, 1 is accepted. A single pair has only the sorted order,
  // and the test on r.pairs keeps the loop from running forever.
  do std::shuffle(order.begin(), order.end(), random);
  while (r.pairs > 1 && std::is_sorted(order.begin(), order.end()));
  for (int i = 0; i < r.pairs; ++i) {
    auto* left = Box("LeftBox" + std::to_string(i + 1), g->transform(), {-kColumnX, rows[static_cast<size_t>(i)]}, size, true);
    // The right box keeps index i and only borrows the row order[i]. With the order 2, 0, 1,
    // RightBox1 stands in the third row and is still the partner of LeftBox1.
    auto* right = Box("RightBox" + std::to_string(i + 1), g->transform(),
                      {kColumnX, rows[static_cast<size_t>(order[static_cast<size_t>(i)])]}, size, false);
    manager->leftColumnTransforms.emplace_back(left->gameObject());
    manager->rightColumnTransforms.emplace_back(right->gameObject());
  }
  // A child who waits is shown a line from the first box still open to its partner.
  std::vector<std::pair<Ref<M::MatchingGameBox>, Ref<M::MatchingGameBox>>> pairs;
  for (size_t i = 0; i < manager->leftColumnTransforms.size(); ++i)
    pairs.emplace_back(manager->leftColumnTransforms[i]->GetComponent<M::MatchingGameBox>(),
                       manager->rightColumnTransforms[i]->GetComponent<M::MatchingGameBox>());
  // The pairs are copied into the function because the local list is gone when the hint asks. The
  // references are checked each time, so a pair with a destroyed box is passed over, and with no
  // open pair left there is no gesture.
  g->AddComponent<Common::Scripts::IdleHint>()->gesture = [pairs]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    for (const auto& [left, right] : pairs)
      if (left && right && left->_isEnabled && right->_isEnabled)
        return Common::Scripts::IdleHint::Gesture{left->transform()->position(), right->transform()->position()};
    return std::nullopt;
  };
  std::shared_ptr<Sprite> frame = Art::GetFitted("ui.panel", size);
  // An empty second list selects the same-picture loader; otherwise the two lists are handed over
  // side by side.
  if (r.second.empty()) {
    auto* loader = g->AddComponent<M::MatchingGameTypeSame>();
    loader->spritePaths = r.first;
    loader->_boxBGSprite = frame;
  } else {
    auto* loader = g->AddComponent<M::MatchingGameType1To1>();
    loader->spritePaths1 = r.first;
    loader->spritePaths2 = r.second;
    loader->_boxBGSprite = frame;
  }
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFoodMatchingScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodMatchingSequence", "background.kitchen");

  // One generator, seeded anew at each build and passed by reference, so the rounds draw from one
  // continuing sequence and do not repeat each other's shuffle.
  std::mt19937 random{std::random_device{}()};
  // The lists offer more pictures than a round has pairs, such as eight for three. In
  // WhatIsItMadeOf the two lists correspond by position, popcorn with corn for instance, so an
  // entry must be added to or removed from both at the same place.
  const std::vector<Round> rounds = {
      {"FruitPairs", 3, {"ingredient.apples", "ingredient.banana", "ingredient.orange", "ingredient.pear", "ingredient.grapes",
                         "ingredient.watermelon", "ingredient.lemon", "ingredient.cherries"}, {}},
      {"WhatIsItMadeOf", 3,
       {"food.pie_apple", "food.pie_cherry", "food.lemonade", "food.popcorn", "food.fried_egg", "food.ice_cream"},
       {"ingredient.apples", "ingredient.cherries", "ingredient.lemon", "ingredient.corn", "ingredient.eggs", "ingredient.milk"}},
      {"TreatPairs", 4, {"food.pizza", "food.burger", "food.fries", "food.hot_dog", "food.cake", "food.cupcake", "food.cookie",
                         "food.donut"}, {}},
  };
  // Called before any round exists, so it depends on the count given here and not on the root's
  // children.
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
  for (const Round& r : rounds) BuildRound(root->transform(), r, random);
}

}  // namespace game
