// Scratch to reveal: a food is revealed when the finger has passed all its checkpoints (a still
// finger counts once, a quick rub counts the way between frames), the trail follows only a moving
// finger and only while it is on, the tap hint shows on the last food of the first batch only,
// a drag is not a tap, and the lists used in turn go round (the overlay colours from entry 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/coloring/BrushSetter.h"
#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/scratch_reveal/ScratchingGameManager.h"
#include "engine/anim/animator.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
namespace SR = game::Scripts::MiniGames::ScratchGameManager;
namespace HT = game::MavoBase::Core::Hand_Tutorial::Scripts;
using game::MavoBase::GameUtils::Scripts::Counter;
using game::MavoBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {

// A plain grey picture at 10 pixels to the unit, so 160 x 80 pixels cover 16 x 8 units, the size
// of the layer's collider below.
std::shared_ptr<Sprite> Plain(int w, int h) {
  auto tex = Texture2D::Create(w, h);
  tex->SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, Color32(200, 200, 200, 255)));
  tex->Apply();
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, 10.0f);
}

// A food: its tap collider, and checkpoints beside it at the given offsets.
Prefab Food(const std::string& name, std::vector<Vector3> checkpoints) {
  // The name and checkpoints are captured by value because the prefab runs this later, for each
  // copy it makes, when the arguments of Food are long gone.
  return Prefab(name, [name, checkpoints] {
    auto* slot = GameObject::Create(name);
    auto* food = GameObject::Create("Food", slot->transform());
    food->AddComponent<CircleCollider2D>()->set_radius(0.8f);
    auto* points = GameObject::Create("Checkpoints", slot->transform());
    for (const Vector3& at : checkpoints) {
      auto* c = GameObject::Create("Checkpoint", points->transform());
      c->transform()->set_localPosition(at);
      c->AddComponent<CircleCollider2D>()->set_radius(0.15f);
    }
    food->AddComponent<SR::ScratchGameItem>()->_colliderParent = points->transform();
    return slot;
  });
}

// Build sets up camera, event system, manager, paint layer, foods, trail and hint.
// LoadFruitsScratchingTemplate then places a batch, and the pointer rubs or taps it as a finger
// would. The helpers read the manager's own lists and counters, so what they return changes as
// foods are tapped or batches added.
class ScratchReveal : public ::testing::Test {
 protected:
  // Sets of three places each; foods of two kinds in turn.
  void Build(int sets = 2, bool withComponents = true) {
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* root = GameObject::Create("Game");
    auto* g = GameObject::Create("Manager", root->transform());
    manager = g->AddComponent<SR::ScratchingGameManager>();
    if (withComponents) {
      // Two counters on one object: the manager uses one for foods revealed and one for foods
      // tapped.
      g->AddComponent<Counter>();
      g->AddComponent<Counter>();
    }
    auto* layer = GameObject::Create("Layer", g->transform());
    layer->transform()->set_position({0, 0, 1});
    fg = layer->AddComponent<SpriteRenderer>();
    fg->set_sprite(Plain(160, 80));
    layer->AddComponent<BoxCollider2D>()->set_size({16, 8});
    if (withComponents) {
      game::MavoBase::GameUtils::Scripts::GroupOf(layer);
      layer->AddComponent<game::MavoBase::GameTemplates::Coloring::BrushSetter>();
    }
    auto* paint = layer->AddComponent<paint::PaintManager>();
    paint->ObjectForPainting = layer;
    paint->Erases = true;
    manager->_bgPaintManager = paint;
    manager->_currentFGSprite = fg;
    overlay = GameObject::Create("Overlay", root->transform())->AddComponent<SpriteRenderer>();
    overlay->set_sprite(Plain(4, 4));
    game::MavoBase::GameUtils::Scripts::GroupOf(overlay->gameObject());
    manager->_adOverlaySprite = overlay;
    manager->_adOverlayColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    // The two widths differ so that a test can tell from the texture alone which picture is on the
    // layer.
    manager->_fgSprites = {Plain(160, 80), Plain(120, 60)};
    manager->_bgSprites = {Plain(4, 4)};
    // Two foods for three places, so a batch ends in the middle of the list and the next one must
    // go on from there. Apple has two checkpoints and needs both passed, Pear has one.
    manager->_scratchGameItemList = {Food("Apple", {{-0.3f, 0, 0}, {0.3f, 0, 0}}), Food("Pear", {{0, 0.3f, 0}})};
    for (int s = 0; s < sets; ++s) {
      auto* set = GameObject::Create("Set" + std::to_string(s + 1), root->transform());
      for (int i = 0; i < 3; ++i) {
        auto* spot = GameObject::Create("Spot" + std::to_string(i + 1), set->transform());
        // The places stand at x = -5, 0 and 5, on y = -1 for the first set and y = 1 for the
        // second.
        spot->transform()->set_position({-5.0f + 5.0f * static_cast<float>(i), -1.0f + 2.0f * static_cast<float>(s), 0});
      }
      manager->_spawnPoints.emplace_back(set->transform());
    }
    auto* trail = GameObject::Create("Trail", root->transform())->AddComponent<ParticleSystem>();
    trail->main.playOnAwake = false;
    // Switched off here so that the test can see the manager switch it on.
    trail->gameObject()->SetActive(false);
    manager->_trailEffect.ParticleSystems = {trail};
    // With 0.5 the trail covers half the distance to the finger in one move, which the trail test
    // works out by hand.
    manager->_trailEffect._trailSpeed = 0.5f;
    this->trail = trail;
    auto* hint = GameObject::Create("TapHint", root->transform());
    auto* hand = GameObject::Create("Hand", GameObject::Create("Rig", hint->transform())->transform());
    hand->AddComponent<Animator>();
    auto* handler = hint->AddComponent<HT::HandTutorialHandler>();
    handler->touchPanel = GameObject::Create("TouchPanel", hint->transform());
    handler->handAnimations = {HT::HandAnimation{}};
    manager->_handTapPointer = handler;
    // The hint is judged by its hand and not by the root object that carries the handler.
    tapHint = hand;
    h.Step(2);
  }
  // Indices follow the manager's live list. A tapped food leaves it and those behind it move down
  // by one, so a position or object needed after a tap must be fetched before.
  SR::ScratchGameItem* Item(int i) const { return manager->_activeInstances.at(static_cast<size_t>(i)).get(); }
  Vector3 At(int i) const { return Item(i)->transform()->position(); }
  // A rub over every checkpoint of food i, one frame per checkpoint, the finger lifted after.
  void Rub(int i) {
    // The positions are copied first because passing a checkpoint takes it out of the item's
    // collection, which must not be walked while it shrinks. The food needs at least one
    // checkpoint left, since the first point is used without a check. The press lands 0.5 above
    // that point, outside its 0.15 radius, so the moves do the revealing.
    SR::ScratchGameItem* item = Item(i);
    std::vector<Vector3> points;
    for (const auto& c : item->_colliders) points.push_back(c->transform()->position());
    pointer.PressAt(points.front() + Vector3{0, 0.5f, 0});
    for (const Vector3& p : points) pointer.MoveTo(p);
    pointer.ReleaseAt(points.back());
  }
  Counter* Revealed() const { return manager->_foodRevealedCounter.get(); }
  Counter* Tapped() const { return manager->_foodTappedCounter.get(); }
  bool HintShows() const { return tapHint && tapHint->activeSelf(); }

  test::Harness h;
  // Built from the harness, so it has to be declared after it.
  test::Pointer pointer{h};
  SR::ScratchingGameManager* manager = nullptr;
  Ref<SpriteRenderer> fg, overlay;
  Ref<ParticleSystem> trail;
  Ref<GameObject> tapHint;
};

TEST_F(ScratchReveal, ABatchPlacesTheFoodsInTurnAndTheCountersCountIt) {
  Build();
  EXPECT_EQ(Revealed()->targetValue, 3);
  EXPECT_EQ(Tapped()->targetValue, 3);
  EXPECT_TRUE(trail->gameObject()->activeSelf()) << "the trail is shown at start";
  manager->LoadFruitsScratchingTemplate();
  ASSERT_EQ(manager->_activeInstances.size(), 3u);
  const std::vector<std::string> first = {"Apple(Clone)", "Pear(Clone)", "Apple(Clone)"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Item(i)->transform()->parent()->name(), first[static_cast<size_t>(i)]);
  EXPECT_EQ(Item(0)->_colliders.size(), 2);
  Rub(0);
  EXPECT_TRUE(Item(0)->revealed());
  EXPECT_EQ(Revealed()->currValue, 1);
  EXPECT_FALSE(Item(1)->revealed());
  // The next batch goes on with the next food and the next set; the counters start again.
  manager->LoadFruitsScratchingTemplate();
  EXPECT_EQ(Revealed()->currValue, 0);
  // The first three foods stay in the list, so the new batch has the indices 3 to 5.
  ASSERT_EQ(manager->_activeInstances.size(), 6u);
  // Three places took Apple, Pear, Apple, so the turn is now at Pear.
  EXPECT_EQ(Item(3)->transform()->parent()->name(), "Pear(Clone)");
  // From the item upwards: the food's root, the spot it was placed at, then the set.
  EXPECT_EQ(Item(3)->transform()->parent()->parent()->parent()->name(), "Set2");
}

TEST_F(ScratchReveal, AStillFingerCountsOnceAndTheTrailMovesOnlyWithAMovingOne) {
  Build();
  manager->LoadFruitsScratchingTemplate();
  SR::ScratchGameItem* apple = Item(0);
  // The position is copied, since the checkpoint itself leaves the collection at the press.
  const Vector3 first = (*apple->_colliders.begin())->transform()->position();
  trail->transform()->set_position({0, 3, 0});
  pointer.PressAt(first);
  EXPECT_EQ(apple->_colliders.size(), 1) << "the checkpoint under the finger goes at once";
  const Vector3 afterPress = trail->transform()->position();
  // The trail was put at x = 0, so a checkpoint at x = -5.3, for example, brings it to -2.65.
  EXPECT_NEAR(afterPress.x, first.x * 0.5f, 1e-3f) << "half way to the finger";
  EXPECT_TRUE(trail->isPlaying());
  // Ten frames on the same spot: neither the other checkpoint nor the trail may react to a finger
  // that does not move.
  for (int i = 0; i < 10; ++i) pointer.MoveTo(first);
  EXPECT_EQ(apple->_colliders.size(), 1);
  EXPECT_FALSE(apple->revealed());
  EXPECT_EQ(trail->transform()->position(), afterPress) << "a still finger leaves the trail where it is";
  pointer.ReleaseAt(first);
  EXPECT_FALSE(trail->isEmitting());
}

TEST_F(ScratchReveal, AQuickRubCountsTheWayBetweenFramesAndNoneWithTheTrailOff) {
  Build();
  manager->LoadFruitsScratchingTemplate();
  // Across both checkpoints of the first apple in one jump from the left to the right.
  const Vector3 c = At(0);
  manager->set_IsTouchTrailOn(false);
  pointer.PressAt(c + Vector3{-1, 0, 0});
  // A jump of 2 units in one move. The checkpoints sit 0.3 either side of the centre with radius
  // 0.15, so neither end of the jump touches one and only the way between can count.
  pointer.MoveTo(c + Vector3{1, 0, 0});
  pointer.ReleaseAt(c + Vector3{1, 0, 0});
  EXPECT_EQ(Item(0)->_colliders.size(), 2) << "with the trail off the foods are not told of touches";
  EXPECT_FALSE(trail->isPlaying());
  manager->set_IsTouchTrailOn(true);
  pointer.PressAt(c + Vector3{-1, 0, 0});
  pointer.MoveTo(c + Vector3{1, 0, 0});
  pointer.ReleaseAt(c + Vector3{1, 0, 0});
  // The same stroke as before, so the switch is the only difference between the two results.
  EXPECT_TRUE(Item(0)->revealed());
}

TEST_F(ScratchReveal, TheTapHintShowsOnTheLastFoodOfTheFirstBatchOnly) {
  Build();
  manager->LoadFruitsScratchingTemplate();
  Rub(0);
  // Foods are revealed in the order 0, 2, 1, so the last one revealed is not the last in the list
  // and the hint's position shows which of the two is meant.
  Rub(2);
  EXPECT_FALSE(HintShows());
  Rub(1);
  EXPECT_TRUE(HintShows()) << "the third food revealed";
  EXPECT_NEAR(manager->_handTapPointer->transform()->position().x, At(1).x, 1e-3f);
  // Tapping another food leaves it; tapping that food hides it.
  const Vector3 other = At(0), last = At(1);
  pointer.TapAt(other);
  EXPECT_TRUE(HintShows());
  EXPECT_EQ(Tapped()->currValue, 1);
  pointer.TapAt(last);
  EXPECT_FALSE(HintShows());
  EXPECT_EQ(Tapped()->currValue, 2);

  manager->ReinitializeEnviroment();
  EXPECT_FALSE(manager->IsHandTutorialRequired());
  manager->LoadFruitsScratchingTemplate();
  // The newest batch is the last three entries, whatever is left of the older one. Rubbing removes
  // nothing from the list, so the indices hold through the loop.
  for (int i = 0; i < 3; ++i) Rub(static_cast<int>(manager->_activeInstances.size()) - 3 + i);
  EXPECT_EQ(Revealed()->currValue, 3);
  EXPECT_FALSE(HintShows()) << "no tap hint after the first batch";
}

TEST_F(ScratchReveal, ADragThatEndsOnAFoodIsNotATapAndATapTakesItOnce) {
  Build();
  manager->LoadFruitsScratchingTemplate();
  // Held by reference because Item(0) is a different food once this one has been tapped.
  Ref<GameObject> food = Item(0)->gameObject();
  // Twelve steps over 3 units, with the release exactly on the food: only the distance travelled
  // sets it apart from a tap.
  pointer.DragWorld(At(0) + Vector3{-3, 0, 0}, At(0), 12);
  EXPECT_EQ(Tapped()->currValue, 0);
  EXPECT_FALSE(Item(0)->tapped());
  // A tap counts whether or not the food was revealed (scene data decides when it can be tapped).
  pointer.TapAt(At(0));
  EXPECT_TRUE(food->GetComponent<SR::ScratchGameItem>()->tapped());
  EXPECT_EQ(Tapped()->currValue, 1);
  EXPECT_FALSE(food->GetComponent<Collider2D>()->enabled()) << "its collider takes no second tap";
  EXPECT_EQ(manager->_activeInstances.size(), 2u);
  // The food leaves the list at the tap, but its object lives on until this delay has run out.
  h.Advance(SR::ScratchGameItem::DestroyDelay + 0.1);
  EXPECT_FALSE(food);
}

TEST_F(ScratchReveal, TheFirstPressHidesTheRubHintAndOpensTheFoodsToTaps) {
  Build();
  auto* rubHint = GameObject::Create("RubHint");
  manager->_handRevealAnimation = rubHint;
  manager->LoadFruitsScratchingTemplate();
  auto* layerCollider = manager->_bgPaintManager->GetComponent<Collider2D>();
  ASSERT_TRUE(layerCollider->enabled());
  // On the paint layer, which reaches up to y = 4, but far from the foods at y = -1, so the press
  // alone causes the change.
  pointer.TapAt({0, 3.5f, 0});
  EXPECT_FALSE(rubHint->activeSelf());
  // The layer's collider covers the places of the foods, so it is switched off to let taps through
  // to them.
  EXPECT_FALSE(layerCollider->enabled());
}

TEST_F(ScratchReveal, ANewLayerTakesTheNextPicturesAndTheOverlayColoursFromEntryOne) {
  Build();
  // Entries 1, 2, 0, 1 of the three colours: the turn starts at the second and wraps round after
  // the last.
  const std::vector<Color> expected = {Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
  for (size_t i = 0; i < expected.size(); ++i) {
    manager->ReinitializeEnviroment();
    // The overlay fades to its colour, so it is read only after the fade has ended.
    h.Advance(SR::ScratchingGameManager::FadeSeconds + 0.1);
    const Color c = overlay->color();
    EXPECT_NEAR(c.r, expected[i].r, 1e-3f) << "call " << i;
    EXPECT_NEAR(c.g, expected[i].g, 1e-3f) << "call " << i;
    EXPECT_NEAR(c.b, expected[i].b, 1e-3f) << "call " << i;
    // The pictures, unlike the colours, start from entry 0: widths 160, 120, 160, 120 over the
    // four calls.
    EXPECT_EQ(fg->sprite()->texture()->width(), i % 2 ? 120 : 160) << "call " << i << ": the painted copy of the next picture";
  }
}

TEST_F(ScratchReveal, MissingComponentsAreLoggedAndPlayGoesOn) {
  Build(1, false);
  EXPECT_TRUE(h.LogContains("Missing a component reference"));
  manager->LoadFruitsScratchingTemplate();
  // Revealing would normally count on a counter that is absent here, and the food must be revealed
  // all the same.
  Rub(0);
  EXPECT_TRUE(Item(0)->revealed());
}

}  // namespace
