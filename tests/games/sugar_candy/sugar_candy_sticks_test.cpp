// The candy stick holder on a small fixture: sticks of two slots, sprites of known heights.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/sugar_candy/SugerCandyGameHandler.h"
#include "games/sugar_candy/SugerCandyObject.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;
using game::SugerCandyGameHandler;
using game::SugerCandyObject;

namespace {

// A sprite `height` world units tall (100 pixels per unit).
std::shared_ptr<engine::Sprite> Box(float height) {
  // At 100 pixels a unit, 0.6 becomes 60 pixels. The cast cuts off any fraction of a pixel, so
  // heights should have at most two decimals.
  const int px = static_cast<int>(height * 100);
  return engine::Sprite::Create(engine::Texture2D::Create(20, px), engine::Rect(0, 0, 20, static_cast<float>(px)));
}

SpriteRenderer* Renderer(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite = nullptr) {
  auto* r = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
  if (sprite) r->set_sprite(std::move(sprite));
  return r;
}

// The stick builder takes no arguments, so the template picture reaches it through this shared
// slot. It has to be filled before a stick is built, and tests compare against it to tell an
// untouched stick from one with the picks applied.
std::shared_ptr<engine::Sprite>& TemplateStick() {
  static std::shared_ptr<engine::Sprite> s;
  return s;
}

GameObject* TwoSlotStick() {
  auto* g = GameObject::Create("Stick");
  auto* stick = g->AddComponent<SugerCandyObject>();
  stick->stick = Renderer("StickPicture", g->transform(), TemplateStick());
  stick->ribbon = Renderer("Ribbon", g->transform(), TemplateStick());
  stick->fruitSpawnPos = Renderer("SpawnMark", g->transform(), TemplateStick())->transform();
  for (int i = 0; i < 2; ++i) {
    auto* candy = Renderer("Candy" + std::to_string(i + 1), g->transform());
    // Candy and fruit start switched off, so finding one active later proves that the handler
    // turned it on.
    candy->gameObject()->SetActive(false);
    // The fruit hangs under its candy and can be seen only while the candy object is active. That
    // is why the final view turns off the candy's renderer and leaves its object on.
    auto* fruit = Renderer("Fruit", candy->transform());
    fruit->gameObject()->SetActive(false);
    stick->finalFruit.push_back({candy, fruit});
  }
  return g;
}

struct Sticks : ::testing::Test {
  engine::test::Harness h;
  SugerCandyGameHandler* handler = nullptr;
  SpriteRenderer* tall = nullptr;   // a candy button's picture, 1.0 tall
  SpriteRenderer* short_ = nullptr; // 0.6 tall
  int completed = 0;

  void SetUp() override {
    TemplateStick() = Box(1.0f);
    // These indices are static and outlive the handler, so without the reset one test's picks
    // would carry over into the next.
    SugerCandyGameHandler::stickIndex = SugerCandyGameHandler::bgIndex = SugerCandyGameHandler::ribbonIndex = 0;
    handler = GameObject::Create("Candies")->AddComponent<SugerCandyGameHandler>();
    handler->FruitTemplate = engine::Prefab("Stick", TwoSlotStick);
    for (int i = 0; i < 3; ++i) {
      handler->stickSprites.push_back(Box(2.0f));
      handler->ribbonSprites.push_back(Box(0.5f));
      handler->bgSprites.push_back(Box(3.0f));
      handler->finalFruits.push_back(Box(0.8f));
    }
    handler->bgSprite = Renderer("Background", nullptr);
    // A candy starts 3.0 up and takes 0.5 s to fall, so the tests' waits of 0.6 s see it landed.
    handler->dropHeight = 3.0f;
    handler->dropTime = 0.5f;
    handler->extraSpacing = 0.1f;
    handler->AfterStickComplete.AddPersistentListener([this] { ++completed; });
    tall = Renderer("TallCandy", nullptr, Box(1.0f));
    short_ = Renderer("ShortCandy", nullptr, Box(0.6f));
    h.Step();
  }

  SugerCandyObject* Stick(int i) { return handler->spawnedSticks[static_cast<size_t>(i)].get(); }
  SpriteRenderer* Candy(int stick, int slot) {
    return Stick(stick)->finalFruit[static_cast<size_t>(slot)].candyObject.get();
  }
  void FillAndNext() {
    // No time passes between the taps: a slot counts as taken at the tap and not at the landing,
    // so the next button already finds the stick full.
    handler->SetFruitSprite(tall, 0);
    handler->SetFruitSprite(tall, 0);
    handler->OnNextStickButton();
  }
};

TEST_F(Sticks, TheFirstTapMakesStickOneWithThePicksBeforeTheCandyFalls) {
  handler->SetStickIndex(1);
  handler->SetRibbonIndex(2);
  handler->SetBGIndex(2);
  // The background pick is shown by this call, while the stick and ribbon picks are applied when
  // the first tap makes the stick.
  handler->GetActiveBG();
  EXPECT_EQ(handler->bgSprite->sprite(), handler->bgSprites[2]);
  EXPECT_TRUE(handler->bgSprite->enabled());

  handler->SetFruitSprite(tall, 1);
  ASSERT_NE(Stick(0), nullptr);
  EXPECT_EQ(Stick(0)->transform()->parent(), handler->transform());
  EXPECT_EQ(Stick(0)->stick->sprite(), handler->stickSprites[1]);
  EXPECT_EQ(Stick(0)->ribbon->sprite(), handler->ribbonSprites[2]);
  EXPECT_EQ(h.LogCount("Spawned Stick: 1"), 1);
  SpriteRenderer* c = Candy(0, 0);
  EXPECT_TRUE(c->gameObject()->activeSelf());
  EXPECT_EQ(c->sprite(), tall->sprite());
  EXPECT_EQ(Stick(0)->finalFruit[0].mainSprite->sprite(), handler->finalFruits[1]);
  // Read before any time has passed, this is the top of the drop; the landing height is checked
  // after the wait.
  EXPECT_FLOAT_EQ(c->transform()->localPosition().y, 3.0f);
  h.Advance(0.6);
  EXPECT_NEAR(c->transform()->localPosition().y, SugerCandyGameHandler::FirstCandyY, 1e-3f);
  EXPECT_EQ(handler->currentCandyIndex, 1);
}

// The second candy rests on the first by both half heights and the spacing, also when it is
// tapped while the first is still falling.
TEST_F(Sticks, CandiesOfDifferentHeightsStackWithoutOverlap) {
  // With a 0.5 s fall, 0.6 means the first candy has landed and 0.1 means it is still in the air.
  for (double before : {0.6, 0.1}) {
    SCOPED_TRACE(before);
    // A new handler and new pictures for each pass keep the candies of the previous pass out of
    // the stack.
    SetUp();
    handler->SetFruitSprite(tall, 0);
    h.Advance(before);
    handler->SetFruitSprite(short_, 0);
    h.Advance(0.6);
    // Half of 1.0, half of 0.6 and the spacing of 0.1 put the second candy 0.9 above the first.
    // Measuring from the first candy's momentary height would fail the pass with 0.1.
    const float expected = SugerCandyGameHandler::FirstCandyY + 0.5f + 0.3f + 0.1f;
    EXPECT_NEAR(Candy(0, 1)->transform()->localPosition().y, expected, 1e-3f);
    EXPECT_NEAR(handler->CalculateLandingPosition(1, short_).y, expected, 1e-3f);
  }
  // The bottom slot lands at the fixed height whatever the candy's size.
  EXPECT_NEAR(handler->CalculateLandingPosition(0, short_).y, SugerCandyGameHandler::FirstCandyY, 1e-6f);
}

TEST_F(Sticks, AFullStickTakesNoCandyAndTheNextButtonWaitsForAFullStick) {
  handler->SetFruitSprite(tall, 0);
  handler->OnNextStickButton();
  EXPECT_EQ(h.LogCount("Stick not full yet!"), 1);
  EXPECT_EQ(handler->currentStickIndex, 0);
  handler->SetFruitSprite(tall, 0);
  // The third tap finds both slots taken, so it logs and leaves the index at 2, one past the last
  // slot.
  handler->SetFruitSprite(short_, 2);
  EXPECT_EQ(h.LogCount("Stick Full!"), 1);
  EXPECT_EQ(handler->currentCandyIndex, 2);

  SugerCandyObject* first = Stick(0);
  handler->OnNextStickButton();
  // The finished stick is hidden and not destroyed, because the final view brings it back.
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_FALSE(first->fruitSpawnPos->GetComponent<SpriteRenderer>()->enabled());
  ASSERT_NE(Stick(1), nullptr);
  EXPECT_EQ(handler->currentCandyIndex, 0);
  // A stick the next button makes keeps the template's pictures until the picks are applied.
  EXPECT_EQ(Stick(1)->stick->sprite(), TemplateStick());
  handler->GetActiveStick();
  EXPECT_EQ(Stick(1)->stick->sprite(), handler->stickSprites[0]);
}

TEST_F(Sticks, TheFourthStickEndsTheStepOnceAndLaterTapsDoNothing) {
  for (int i = 0; i < 3; ++i) FillAndNext();
  EXPECT_EQ(completed, 0);
  FillAndNext();
  EXPECT_EQ(completed, 1);
  // The index now stands one past the last stick, at 4 counted from zero. Later taps find no stick
  // there, so not even the full-stick message is logged.
  EXPECT_EQ(handler->currentStickIndex, 4);
  EXPECT_EQ(h.LogCount("All sticks done! Starting transition..."), 1);
  // The true argument includes inactive objects; the finished sticks are hidden and would
  // otherwise go uncounted.
  EXPECT_EQ(handler->GetComponentsInChildren<SugerCandyObject>(true).size(), 4u);
  handler->SetFruitSprite(tall, 0);
  handler->OnNextStickButton();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(h.LogCount("Stick Full!"), 0);
  EXPECT_EQ(handler->GetComponentsInChildren<SugerCandyObject>(true).size(), 4u);
  // Asked directly for a fifth stick, the handler logs the end of the step.
  handler->CreateCandy();
  EXPECT_EQ(h.LogCount("All 4 sticks completed → NEXT GAME STEP"), 1);
}

TEST_F(Sticks, TheFinalViewPlacesTheMadeSticksAndShowsTheirCandiesAsFruit) {
  FillAndNext();
  handler->SetFruitSprite(short_, 1);  // stick two holds one candy
  for (int i = 0; i < 3; ++i) {
    auto* place = GameObject::Create("Place" + std::to_string(i + 1));
    place->transform()->set_position({2.0f * i, 1, 0});
    handler->finalstickparent.emplace_back(place->transform());
  }
  // An odd scale set beforehand shows that placing a stick resets it to one, instead of the value
  // having been one all along.
  Stick(1)->transform()->set_localScale({2, 2, 1});
  handler->SetFinalStickPos();
  for (int i = 0; i < 2; ++i) {
    engine::Transform* t = Stick(i)->transform();
    EXPECT_EQ(t->parent(), handler->finalstickparent[static_cast<size_t>(i)].get());
    // The next button had hidden stick one, so placing it must also switch it on again.
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
  }
  // Two sticks were made for three places, so the last place has to stay empty without an error.
  EXPECT_EQ(handler->finalstickparent[2]->childCount(), 0);

  handler->ShowFinalCandies();
  for (auto& slot : Stick(0)->finalFruit) {
    EXPECT_TRUE(slot.mainSprite->gameObject()->activeInHierarchy());
    EXPECT_FALSE(slot.candyObject->enabled());
  }
  // The fruit matches the index given at the tap, 1 here, even though the candy fell with the
  // short button's picture.
  EXPECT_EQ(Stick(1)->finalFruit[0].mainSprite->sprite(), handler->finalFruits[1]);
}

}  // namespace
