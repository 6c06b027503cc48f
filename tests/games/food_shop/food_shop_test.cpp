// "Food Shop": the card round (keys shut while the card goes in, wrong keys shake, the idle
// hand points at the key to press, the round ends once paid) and the cash round (money let go
// off the till comes back, every item into the till pays, the hand shows the next drag).
#include <gtest/gtest.h>

#include "games/food_shop/FoodShopRounds.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/HandTutorial.h"
#include "minigame/touch/Counter.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "scenes/scenes.h"

using namespace engine;
using game::FoodShop::CardRound;
using game::FoodShop::CashRound;
using game::MavoBase::Core::Scripts::MiniGame;
using game::MavoBase::GameTemplates::PaymentGame::Scripts::CardPaymentHandler;

namespace {

// The count of endings is shared by all rounds of a test, so it reads 1 after the card round and 2
// after the cash round.
class FoodShop : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    Screen::SetResolution(1280, 720);
    ASSERT_TRUE(h.LoadScene("FoodShop"));
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    h.Step();
  }
  template <class R>
  R* Round(const char* name) {
    R* round = nullptr;
    h.StepUntil([&] {
      GameObject* g = GameObject::Find(name);
      round = g ? g->template GetComponent<R>() : nullptr;
      return round != nullptr;
    }, 20);
    // Each call adds another listener, so ask for a round once only; a second call would count its
    // end twice.
    if (round) round->template GetComponent<MiniGame>()->onGameComplete.AddListener(round, [this] { ++ended; });
    return round;
  }
  GameObject* KeyOf(CardPaymentHandler* card, const std::string& symbol) {
    for (const Ref<GameObject>& k : card->buttonObjects)
      if (CardPaymentHandler::ButtonSymbol(k.get()) == symbol) return k.get();
    // Null when no key carries the symbol; a key is matched by what ButtonSymbol reads from it,
    // not by its place in the list.
    return nullptr;
  }
  test::Harness h;
  // Must stay declared after h, since members are initialised in that order and the finger is
  // built on the harness.
  test::Pointer finger{h};
  int ended = 0;
};

TEST_F(FoodShop, TheCardRoundTakesTheKeyedSymbolsAndEndsOncePaid) {
  CardRound* round = Round<CardRound>("PayByCard");
  ASSERT_NE(round, nullptr);
  CardPaymentHandler* card = round->card.get();
  // While the card goes in and the symbols pop up, taps on the keys do nothing.
  finger.TapAt(card->buttonObjects[0]->transform()->position());
  // The tap came before Keying, so it must not count even if it hit the right key by chance.
  EXPECT_EQ(card->Counter(), 0);
  EXPECT_FALSE(round->KeyToPress());
  ASSERT_TRUE(h.StepUntil([&] { return card->Keying(); }, 5));
  EXPECT_FALSE(round->bankCard->gameObject()->activeSelf()) << "the card went into the terminal";

  // A wrong key first: it shakes, nothing is taken.
  GameObject* wrong = nullptr;
  // No break, so the last key that differs from the current symbol is taken; which one does not
  // matter.
  for (const Ref<GameObject>& k : card->buttonObjects)
    if (CardPaymentHandler::ButtonSymbol(k.get()) != card->CurrentSymbol()) wrong = k.get();
  finger.TapAt(wrong->transform()->position());
  h.Step();
  EXPECT_EQ(card->Counter(), 0);
  EXPECT_NE(wrong->transform()->localEulerAngles().z, 0.0f) << "a wrong key shakes";

  for (int k = 0; k < card->SlotCount(); ++k) {
    // Hint and symbol are read anew for each slot, because every accepted key moves on to the next
    // symbol. The hint has to agree with the key found by its symbol.
    std::optional<Vector3> hint = round->KeyToPress();
    ASSERT_TRUE(hint);
    GameObject* key = KeyOf(card, card->CurrentSymbol());
    ASSERT_NE(key, nullptr);
    EXPECT_NEAR(hint->x, key->transform()->position().x, 1e-4f);
    // The tap lands on the key's picture, which passes it on to the key.
    finger.TapAt(key->transform()->GetChild(0)->position());
    EXPECT_EQ(card->Counter(), k + 1);
  }
  EXPECT_FALSE(round->KeyToPress());
  // Payment and the end are two separate delays: first the terminal reports paid, with the round
  // still open, and only then does the round's own delay run out.
  ASSERT_TRUE(h.StepUntil([&] { return round->Paid(); }, CardPaymentHandler::GameOverDelaySeconds + 0.5));
  EXPECT_EQ(ended, 0);
  ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, CardRound::EndDelaySeconds + 0.5));
}

TEST_F(FoodShop, AChildWhoWaitsAtTheTerminalIsShownTheKey) {
  auto* tutorial = FindObjectOfType<game::Common::Scripts::HandTutorial>();
  ASSERT_NE(tutorial, nullptr);
  CardRound* round = Round<CardRound>("PayByCard");
  ASSERT_NE(round, nullptr);
  // The hand may take up to 12 s, which includes the time before keying starts, when there is no
  // key to show.
  ASSERT_TRUE(h.StepUntil([&] { return tutorial->_hand->activeSelf(); }, 12));
  std::optional<Vector3> key = round->KeyToPress();
  ASSERT_TRUE(key);
  EXPECT_NEAR(tutorial->_hand->transform()->position().x, key->x, 0.1f);
}

TEST_F(FoodShop, TheCashRoundIsPaidWhenEveryItemShownIsInTheTill) {
  CardRound* cardRound = Round<CardRound>("PayByCard");
  ASSERT_NE(cardRound, nullptr);
  CardPaymentHandler* card = cardRound->card.get();
  // The card round has to be paid before the cash round comes. Its keys are pressed by direct
  // calls here, as the taps themselves are not what this test is about.
  ASSERT_TRUE(h.StepUntil([&] { return card->Keying(); }, 5));
  while (card->Keying()) card->CheckPattern(KeyOf(card, card->CurrentSymbol()));
  ASSERT_TRUE(h.StepUntil([&] { return ended == 1; }, 5));

  CashRound* round = Round<CashRound>("PayByCash");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return round->NextDrag().has_value(); }, 10));
  auto* counter = round->cash->GetComponent<game::MavoBase::GameUtils::Scripts::Counter>();
  // Each item shown is worth one: a sum of 3 means three active items, a counter target of 3 and
  // three drags to pay.
  const int target = round->cash->CounterSum();
  EXPECT_EQ(counter->targetValue, target);
  int shown = 0;
  for (const auto& d : round->money) shown += d->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, target);
  h.Advance(1.2);

  // Let go on the counter: it comes back and is not paid.
  auto first = round->NextDrag();
  Transform* item = nullptr;
  // The hint gives only a position, so the item is found by comparing it exactly; this works
  // because no step runs between reading the hint and the search.
  for (const auto& d : round->money)
    if (d->gameObject()->activeSelf() && d->transform()->position() == first->from) item = d->transform();
  ASSERT_NE(item, nullptr);
  finger.DragWorld(first->from, {0, 2.5f, 0}, 10);
  h.Advance(1.5);
  EXPECT_EQ(round->Taken(), 0);
  EXPECT_LT(glm::length(item->position() - first->from), 1e-3f) << "back where it lay";
  // The item that came back is offered again from the same spot, so a failed drag does not skip
  // it.
  EXPECT_EQ(round->NextDrag()->from, first->from);

  // As many drags as the target, with none to spare. Each one must be taken before the next hint
  // is read.
  for (int i = 0; i < target; ++i) {
    auto drag = round->NextDrag();
    ASSERT_TRUE(drag) << "item " << i + 1;
    finger.DragWorld(drag->from, drag->to, 10);
    h.Advance(0.5);
    EXPECT_EQ(round->Taken(), i + 1);
    // The till shows what it took in list order: after the second drag, i = 1, the inner object at
    // index 1 must be active.
    EXPECT_TRUE(round->till->innerObjectList[static_cast<size_t>(i)]->activeSelf());
  }
  EXPECT_FALSE(round->NextDrag());
  EXPECT_TRUE(round->Paid());
  // Waits for 2, since the card round's end has already been counted once.
  ASSERT_TRUE(h.StepUntil([&] { return ended == 2; }, CashRound::EndDelaySeconds + 0.5));
}

}  // namespace
