// Tap dress-up: one button per part, outfits changed by one counter shared by every part (and
// wrapping per part), unknown parts, parts and outfits that are short of sprites, the end, and
// the character's animation that a second request does not restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/extensions/AnimatorExtensions.h"
#include "minigame/touch/Tappable.h"
#include "templates/helpers/PlayScene.h"
#include "templates/tap_dress_up/TapAndDressUpGameHandler.h"
#include "engine/anim/animator_data.h"
#include "engine/physics2d/collider2d.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_animation.h"

using namespace engine;
using game::MavoBase::GameUtils::Scripts::Tappable;
namespace TD = game::MavoBase::GameTemplates::TapDressUpGame::Scripts;
namespace U = game::MavoBase::GameTemplates::UtilityScripts;

namespace {

class TapDressUp : public ::testing::Test {
 protected:
  // Shoes: one piece of two renderers (left, right) and one of a single renderer, three outfits
  // of two sprites. Hat: one renderer, two outfits.
  void SetUp() override {
    auto* g = GameObject::Create("Handler");
    g->SetActive(false);
    handler = g->AddComponent<TD::TapAndDressUpGameHandler>();
    handler->ButtonPanelParent = GameObject::Create("Panel")->transform();
    handler->tappableButtonTemplate = Prefab("Button", [] {
      auto* b = GameObject::Create("Button");
      b->AddComponent<BoxCollider2D>();
      b->AddComponent<Tappable>();
      GameObject::Create("Icon", b->transform())->AddComponent<SpriteRenderer>();
      return b;
    });
    for (int i = 0; i < 6; ++i) sprites.push_back(U::PlainSprite({1.0f + static_cast<float>(i), 1}));
    shoeL = Renderer("ShoeL");
    shoeR = Renderer("ShoeR");
    sock = Renderer("Sock");
    hat = Renderer("Hat");
    TD::BodyPartCollection shoes{"Shoes", sprites[0], {{{shoeL, shoeR}}, {{sock}}}, {}};
    for (int k = 0; k < 3; ++k) shoes.customizableSprites.push_back({{sprites[static_cast<size_t>(k)], sprites[static_cast<size_t>(k + 3)]}});
    TD::BodyPartCollection hats{"Hat", sprites[1], {{{hat}}}, {{{sprites[4]}}, {{sprites[5]}}}};
    handler->customizableBodyParts = {shoes, hats};
    handler->onPointerDown.AddListener(handler, [this] { ++changes; });
    g->SetActive(true);
  }
  static SpriteRenderer* Renderer(const char* name) { return GameObject::Create(name)->AddComponent<SpriteRenderer>(); }
  // Which of the test sprites a renderer shows; -1 for none or another.
  int Shown(const SpriteRenderer* r) const {
    for (size_t i = 0; i < sprites.size(); ++i)
      if (r->sprite() == sprites[i]) return static_cast<int>(i);
    return -1;
  }

  test::Harness h;
  TD::TapAndDressUpGameHandler* handler = nullptr;
  std::vector<std::shared_ptr<Sprite>> sprites;
  SpriteRenderer *shoeL = nullptr, *shoeR = nullptr, *sock = nullptr, *hat = nullptr;
  int changes = 0;
};

TEST_F(TapDressUp, OneButtonPerPartWithItsIconAndKey) {
  handler->Initialize();
  Transform* panel = handler->ButtonPanelParent.get();
  ASSERT_EQ(panel->childCount(), 2);
  const char* ids[] = {"Shoes", "Hat"};
  for (int i = 0; i < 2; ++i) {
    GameObject* b = panel->GetChild(i)->gameObject();
    EXPECT_EQ(b->name(), std::string("Tappable_") + ids[i]);
    EXPECT_EQ(b->GetComponent<Tappable>()->tagToCompare, ids[i]);
    EXPECT_EQ(b->transform()->GetChild(0)->GetComponent<SpriteRenderer>()->sprite(), sprites[static_cast<size_t>(i)]);
    EXPECT_EQ(handler->Buttons()[static_cast<size_t>(i)].get(), b);
  }
}

TEST_F(TapDressUp, WithoutAButtonTemplateNoButtonsAndAnError) {
  handler->tappableButtonTemplate = Prefab();
  handler->Initialize();
  EXPECT_TRUE(h.LogContains("Add tappable Button Reference in the inspector"));
  EXPECT_EQ(handler->ButtonPanelParent->childCount(), 0);
}

TEST_F(TapDressUp, TheCounterIsSharedByEveryPartAndWrapsPerPart) {
  struct Tap {
    const char* id;
    int shoeL, shoeR, sock, hat;  // the sprite each renderer shows after the tap
  };
  const Tap taps[] = {
      {"Shoes", 0, 3, 0, -1},  // outfit 0: the second piece's one renderer takes sprite 0 too
      {"Shoes", 1, 4, 1, -1},
      {"Hat", 1, 4, 1, 4},    // counter 2: 2 % 2 = outfit 0 of the hats
      {"Hat", 1, 4, 1, 5},    // counter 3: outfit 1
      {"Shoes", 1, 4, 1, 5},  // counter 4: 4 % 3 = outfit 1 again
      {"Shoes", 2, 5, 2, 5},
      {"Shoes", 0, 3, 0, 5},  // counter 6: wrapped to the first
  };
  int n = 0;
  for (const Tap& t : taps) {
    SCOPED_TRACE(n);
    handler->OnTapSpriteChange(t.id);
    ++n;
    EXPECT_EQ(Shown(shoeL), t.shoeL);
    EXPECT_EQ(Shown(shoeR), t.shoeR);
    EXPECT_EQ(Shown(sock), t.sock);
    EXPECT_EQ(Shown(hat), t.hat);
    EXPECT_EQ(handler->CurrentIndex(), n);
    EXPECT_EQ(changes, n);
  }
}

TEST_F(TapDressUp, AnUnknownPartChangesNothing) {
  for (const char* id : {"Gloves", "shoes", ""}) handler->OnTapSpriteChange(id);
  EXPECT_EQ(handler->CurrentIndex(), 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Shown(shoeL), -1);
}

TEST_F(TapDressUp, PartsAndOutfitsShortOfSpritesKeepWhatTheyWear) {
  auto& shoes = handler->customizableBodyParts[0];
  // Outfit 0 has one sprite for two renderers; outfit 1 is unset.
  shoes.customizableSprites = {{{sprites[2]}}, {}};
  handler->customizableBodyParts.push_back({"Apron", sprites[0], {{{Renderer("Apron")}}}, {}});

  handler->OnTapSpriteChange("Shoes");
  EXPECT_EQ(Shown(shoeL), 2);
  EXPECT_EQ(Shown(shoeR), -1);
  EXPECT_EQ(Shown(sock), 2);
  EXPECT_TRUE(h.LogContains("fewer sprites than the part has renderers"));
  handler->OnTapSpriteChange("Shoes");
  EXPECT_EQ(Shown(shoeL), 2);
  EXPECT_EQ(handler->CurrentIndex(), 2);
  // No outfits at all: nothing to take a modulo of, so nothing happens.
  handler->OnTapSpriteChange("Apron");
  EXPECT_EQ(handler->CurrentIndex(), 2);
  EXPECT_EQ(changes, 2);
}

TEST_F(TapDressUp, TheEndPlaysThePanelsTweenAndShowsTheSparkle) {
  auto* panel = handler->ButtonPanelParent.get();
  auto* away = panel->gameObject()->AddComponent<TweenAnimation>();
  away->type = TweenAnimationType::Move;
  away->relative = true;
  away->endValueV3 = {5, 0, 0};
  away->duration = 0.5f;
  away->autoPlay = false;
  auto* sparkle = GameObject::Create("Sparkle")->AddComponent<ParticleSystem>();
  sparkle->main.playOnAwake = false;
  sparkle->gameObject()->SetActive(false);
  handler->itemSparkle = sparkle;
  h.Step();
  handler->OnGameComplete();
  EXPECT_TRUE(sparkle->gameObject()->activeSelf());
  EXPECT_TRUE(sparkle->isPlaying());
  h.Advance(0.7);
  EXPECT_NEAR(panel->position().x, 5.0f, 1e-3f);
  // Without a sparkle it still ends.
  handler->itemSparkle = nullptr;
  handler->OnGameComplete();
}

constexpr const char* kDance = R"({
  "name": "Cook",
  "clips": {"Grow": {"length": 2, "loop": true, "curves": [{"path": "", "property": "localScale.x", "keys": [[0, 1], [2, 3]]}]},
            "Still": {"length": 1}},
  "default": "Idle",
  "states": [{"name": "Idle", "clip": "Still"}, {"name": "Grow", "clip": "Grow"}]
})";

TEST_F(TapDressUp, ASecondRequestForThePlayingAnimationDoesNotRestartIt) {
  auto* character = GameObject::Create("Cook");
  character->SetActive(false);
  auto* controller = character->AddComponent<TD::DressUpCharacterController>();
  auto* body = GameObject::Create("Body", character->transform());
  body->AddComponent<Animator>()->set_runtimeAnimatorController(AnimatorData::Parse(kDance, "cook"));
  character->SetActive(true);
  h.Step();
  controller->PlayAnimation("Grow");
  h.Advance(1.0);
  EXPECT_NEAR(body->transform()->localScale().x, 2.0f, 0.05f);
  controller->PlayAnimation("Grow");
  h.Advance(0.5);
  EXPECT_NEAR(body->transform()->localScale().x, 2.5f, 0.05f);
  controller->PlayAnimation("Idle");
  h.Step(2);
  EXPECT_TRUE(game::Library::Extensions::AnimatorExtensions::IsPlaying(body->GetComponent<Animator>(), "Idle"));
}

// Without an animator the request is left alone.
TEST_F(TapDressUp, ACharacterWithoutAnimatorIgnoresRequests) {
  auto* controller = GameObject::Create("Cook")->AddComponent<TD::DressUpCharacterController>();
  h.Step();
  controller->PlayAnimation("Grow");
}

}  // namespace
