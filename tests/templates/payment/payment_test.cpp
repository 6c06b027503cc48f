// Paying at the counter: the card keypad (closed while the pattern pops up, one symbol at a
// time in order, duplicates, quick presses only, the end 2 s after the last key, presses after
// it), the key-name rule, the shuffle, and cash (how many items and the target they give, the
// till taking only its own tag).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "minigame/touch/Counter.h"
#include "minigame/touch/Draggable.h"
#include "templates/payment/CardPaymentHandler.h"
#include "templates/payment/CashContainer.h"
#include "templates/payment/CashPaymentHandler.h"
#include "templates/payment/PaymentButtonClickHandler.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::GameTemplates::PaymentGame::Scripts::CardPaymentHandler;
using game::MavoBase::GameTemplates::PaymentGame::Scripts::CashContainer;
using game::MavoBase::GameTemplates::PaymentGame::Scripts::CashPaymentHandler;
using game::MavoBase::GameTemplates::PaymentGame::Scripts::PaymentButtonClickHandler;
using game::MavoBase::GameUtils::Scripts::Counter;
using game::MavoBase::GameUtils::Scripts::Draggable;

namespace {

// A blank sprite that matters only for its name. Each call makes a new one, so a slot's symbol and
// a key's face can agree by name but are never the same sprite object.
std::shared_ptr<Sprite> Named(const std::string& name) {
  auto tex = Texture2D::Create(4, 4);
  auto s = Sprite::Create(tex, Rect(0, 0, 4, 4));
  s->set_name(name);
  return s;
}

// Drives a card terminal built in code. A test calls Make, then StartGame, lets time pass until
// the keys open, and presses keys through Press or KeyAll. The listeners added in Make raise the
// three counts below, so a test reads sounds and endings as plain numbers. The pointers and the
// key map mean nothing before Make has run.
class CardPayment : public ::testing::Test {
 protected:
  // A terminal with `symbols` (its slots as many as `slots`) and one key per distinct symbol.
  // `step`: one frame after switching it on (its own start has run); else nothing runs yet.
  void Make(const std::vector<std::string>& symbols, int slots, const std::vector<std::string>& keys, bool step = true) {
    auto* g = GameObject::Create("Terminal");
    // Kept inactive while it is filled, so that the handler wakes at the SetActive(true) further
    // down with its symbols, slots and keys already in place.
    g->SetActive(false);
    card = g->AddComponent<CardPaymentHandler>();
    for (const std::string& s : symbols) card->patternSpritesList.push_back(Named(s));
    for (int k = 0; k < slots; ++k) {
      auto* slot = GameObject::Create("Slot" + std::to_string(k), g->transform());
      // A scale other than 1, so that a slot popping to its own size can be told from one popping
      // to a fixed 1, and the later pulse towards 1 can be seen.
      slot->transform()->set_localScale({0.7f, 0.7f, 1});
      // The tests reach this mark as child 0 of the slot, so nothing may be created under the slot
      // before it.
      GameObject::Create("Mark", slot->transform());
      card->patternSequenceList.emplace_back(slot->AddComponent<SpriteRenderer>());
    }
    for (const std::string& key : keys) {
      auto* b = GameObject::Create(key, g->transform());
      b->AddComponent<SpriteRenderer>()->set_sprite(Named(key));
      b->AddComponent<BoxCollider2D>();
      // A second collider, on child 0 of the key. Opening or shutting the keypad has to reach
      // both, and KeysOpen and AnyKeyOpen look at both.
      GameObject::Create("Face", b->transform())->AddComponent<BoxCollider2D>();
      auto* button = b->AddComponent<PaymentButtonClickHandler>();
      button->playCorrectSoundEvent.AddListener(button, [this] { ++right; });
      button->playWrongSoundEvent.AddListener(button, [this] { ++wrong; });
      // Filed under the symbol the handler itself reads from the sprite name, so "Key_plum_big" is
      // found as "plum". The sprite must be set before this, and two keys of one symbol would
      // leave only the later in the map.
      buttons[CardPaymentHandler::ButtonSymbol(b)] = button;
      card->buttonObjects.emplace_back(b);
    }
    card->gameOverEvent.AddListener(card, [this] { ++over; });
    g->SetActive(true);
    if (step) h.Step();
  }
  // A quick press and release on the key of `symbol`, as the event system gives them.
  void Press(const std::string& symbol, double hold = 0.05) {
    // A symbol without a key makes at() throw, which fails the test instead of passing as a press
    // that did nothing.
    PaymentButtonClickHandler* b = buttons.at(symbol);
    PointerEventData e;
    b->OnPointerDown(e);
    // The hold is real game time: each press moves the clock by 0.05 s unless told otherwise,
    // which the tests of the closing delay have to add in.
    h.Advance(hold);
    b->OnPointerUp(e);
  }
  // Keys the slots that are left, starting wherever the counter stands. The counter is read anew
  // each round, and the assertion leaves the helper as soon as a press is not taken; without it a
  // refused key would be pressed for ever. It ends only this helper, not the calling test.
  void KeyAll() {
    for (int k = card->Counter(); k < card->SlotCount(); k = card->Counter()) {
      Press(card->CurrentSymbol());
      ASSERT_EQ(card->Counter(), k + 1);
    }
  }
  bool KeysOpen() {
    for (const Ref<GameObject>& b : card->buttonObjects) {
      if (!b->GetComponent<Collider2D>()->enabled()) return false;
      if (!b->transform()->GetChild(0)->GetComponent<Collider2D>()->enabled()) return false;
    }
    return true;
  }
  // Not the opposite of KeysOpen: with one collider on and another off, this is true and KeysOpen
  // is false. A shut keypad is therefore checked with this one and an open keypad with the other.
  bool AnyKeyOpen() {
    for (const Ref<GameObject>& b : card->buttonObjects)
      if (b->GetComponent<Collider2D>()->enabled() || b->transform()->GetChild(0)->GetComponent<Collider2D>()->enabled())
        return true;
    return false;
  }
  Transform* Slot(int k) { return card->patternSequenceList[static_cast<size_t>(k)]->transform(); }

  test::Harness h;
  CardPaymentHandler* card = nullptr;
  std::map<std::string, PaymentButtonClickHandler*> buttons;
  int right = 0, wrong = 0, over = 0;
};

// One key per symbol used in these tests. The third part of "Key_plum_big" is there to show that
// it does not get into the symbol.
const std::vector<std::string> kKeys = {"Key_apple", "Key_pear", "Key_plum_big", "Key_fig"};

TEST_F(CardPayment, TheKeypadIsShutUntilThePatternHasPoppedUpOneSymbolAfterAnother) {
  // Four symbols for three slots, so after the shuffle one symbol stays without a slot.
  Make({"apple", "pear", "plum", "fig"}, 3, kKeys);
  EXPECT_FALSE(AnyKeyOpen());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(Slot(k)->gameObject()->activeSelf());
  // Before the start a press is nothing at all.
  Press("apple");
  EXPECT_EQ(right + wrong, 0);
  card->StartGame();
  // Counted from StartGame, the looks fall at 0.25 s, while the first slot grows, at 0.75 s, when
  // the second has begun, and at 1.75 s, when all three are done and the keys are open.
  h.Advance(0.25);
  EXPECT_GT(Slot(0)->localScale().x, 0.0f);
  EXPECT_EQ(Slot(1)->localScale().x, 0.0f) << "the second waits for the first";
  EXPECT_FALSE(AnyKeyOpen());
  h.Advance(0.5);
  EXPECT_GT(Slot(1)->localScale().x, 0.0f);
  EXPECT_FALSE(AnyKeyOpen());
  h.Advance(1.0);
  EXPECT_TRUE(KeysOpen());
  EXPECT_NEAR(Slot(2)->localScale().x, 0.7f, 1e-3f) << "each slot pops to its own scale";
  // Three slots filled from four shuffled symbols, one each, marks hidden until keyed.
  for (int k = 0; k < 3; ++k) {
    // The expected symbol is read from the handler's list after the start, because the shuffle may
    // have changed the order given to Make.
    EXPECT_EQ(card->patternSequenceList[static_cast<size_t>(k)]->sprite(), card->patternSpritesList[static_cast<size_t>(k)]);
    EXPECT_FALSE(Slot(k)->GetChild(0)->gameObject()->activeSelf());
  }
  // The first slot pulses towards 1.
  h.Advance(0.25);
  // Slightly above the resting 0.7, so that rounding alone cannot pass for a pulse.
  EXPECT_GT(Slot(0)->localScale().x, 0.71f);
}

TEST_F(CardPayment, OnlyTheSymbolOfTheSlotToKeyIsTakenAndTheEndComesTwoSecondsAfterTheLast) {
  Make({"apple", "pear", "plum", "fig"}, 3, kKeys);
  card->StartGame();
  h.Advance(2.0);
  ASSERT_TRUE(card->Keying());
  // Right symbols in the wrong order: the later ones are refused.
  const std::string second = card->patternSpritesList[1]->name();
  // Entry 3 lies past the three slots: its key exists, but no slot ever asks for it. All four
  // symbols differ, so both presses below must be wrong for slot 0.
  const std::string unused = card->patternSpritesList[3]->name();
  Press(second);
  Press(unused);
  EXPECT_EQ(card->Counter(), 0);
  EXPECT_EQ(wrong, 2);
  EXPECT_EQ(right, 0);
  Press(card->CurrentSymbol());
  EXPECT_EQ(card->Counter(), 1);
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(Slot(0)->GetChild(0)->gameObject()->activeSelf()) << "a keyed slot is marked";
  // Neither the slot's own 0.7 nor the 1 it pulses towards, so the value shows that keying set a
  // scale of its own.
  EXPECT_NEAR(Slot(0)->localScale().x, 0.8f, 1e-4f);
  h.Advance(0.3);
  EXPECT_NEAR(Slot(0)->localScale().x, 0.8f, 1e-4f) << "a keyed slot stops pulsing";
  KeyAll();
  EXPECT_EQ(right, 3);
  // The delay runs from the release of the last key. This look comes 1.8 s after it, the two
  // presses below add 0.05 s each, and the next advance of 0.3 s brings it to 2.2 s, past the 2 s
  // mark.
  h.Advance(CardPaymentHandler::GameOverDelaySeconds - 0.2);
  EXPECT_EQ(over, 0);
  // After the last slot presses mean nothing: no sound, no second end.
  Press(unused);
  Press(card->patternSpritesList[0]->name());
  EXPECT_EQ(right, 3);
  EXPECT_EQ(wrong, 2);
  h.Advance(0.3);
  EXPECT_EQ(over, 1);
  // Long enough for a second delay to run out, had one of the late presses started it.
  h.Advance(3);
  EXPECT_EQ(over, 1);
}

TEST_F(CardPayment, ASymbolShownTwiceNeedsOnePressPerSlot) {
  // All entries are alike, so the shuffle cannot change which key is due, and the counter alone
  // shows that one press fills one slot.
  Make({"pear", "pear", "pear"}, 3, kKeys);
  card->StartGame();
  h.Advance(2.0);
  Press("pear");
  Press("pear");
  EXPECT_EQ(card->Counter(), 2);
  EXPECT_EQ(over, 0);
  Press("pear");
  h.Advance(CardPaymentHandler::GameOverDelaySeconds + 0.1);
  EXPECT_EQ(over, 1);
}

TEST_F(CardPayment, APressHeldTooLongDoesNothingRightKeyOrNot) {
  Make({"apple", "pear", "plum", "fig"}, 3, kKeys);
  card->StartGame();
  h.Advance(2.0);
  const std::string first = card->CurrentSymbol();
  Press(first, 0.3);
  // Picks a key that is certainly not the one due, whatever the shuffle gave, so the long hold is
  // tried on a right key and on a wrong one.
  Press(first == "fig" ? "pear" : "fig", 0.3);
  EXPECT_EQ(card->Counter(), 0);
  EXPECT_EQ(right + wrong, 0);
  // A cancelled contact was never lifted.
  PaymentButtonClickHandler* b = buttons.at(first);
  PointerEventData e;
  b->OnPointerDown(e);
  e.canceled = true;
  // No time passes between down and up, so the hold is short enough to count and only the
  // cancelled flag can be why it does not. The ordinary press that follows shows the key still
  // works afterwards.
  b->OnPointerUp(e);
  EXPECT_EQ(card->Counter(), 0);
  Press(first);
  EXPECT_EQ(card->Counter(), 1);
}

TEST_F(CardPayment, TooFewSymbolsLeaveTheSpareSlotsOutAndTheKeyingCanStillEnd) {
  Make({"apple", "pear"}, 3, kKeys);
  EXPECT_TRUE(h.LogContains("3 slots but 2 symbols"));
  // The smaller of the two numbers, 3 slots and 2 symbols. KeyAll runs up to this count, so with 3
  // here the last slot would wait for a symbol that does not exist.
  EXPECT_EQ(card->SlotCount(), 2);
  card->StartGame();
  h.Advance(2.0);
  EXPECT_FALSE(Slot(2)->gameObject()->activeSelf());
  KeyAll();
  h.Advance(CardPaymentHandler::GameOverDelaySeconds + 0.1);
  EXPECT_EQ(over, 1);
}

TEST_F(CardPayment, StartedInTheFrameItIsSwitchedOnItStillPopsUpAndOpensTheKeys) {
  // No frame has run when StartGame is called, so the handler's own start comes after it and must
  // not undo the pattern already begun.
  Make({"apple", "pear", "plum", "fig"}, 3, kKeys, false);
  card->StartGame();
  h.Advance(2.0);
  EXPECT_TRUE(card->Keying());
  EXPECT_EQ(card->SlotCount(), 3);
  EXPECT_NEAR(Slot(2)->localScale().x, 0.7f, 1e-3f);
  KeyAll();
  h.Advance(CardPaymentHandler::GameOverDelaySeconds + 0.1);
  EXPECT_EQ(over, 1);
}

TEST(CardPaymentRules, TheSymbolOfAKeyIsTheSecondPartOfItsSpriteName) {
  test::Harness h;
  // The name is split at underscores and the second part taken. An empty first part still counts
  // as a part, so "_pear" gives "pear", while a name with no underscore, or with nothing after it,
  // gives an empty symbol.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Key_apple", "apple"}, {"Key_plum_big", "plum"}, {"a_b_c_d", "b"}, {"Key_", ""}, {"apple", ""}, {"_pear", "pear"},
  };
  for (const auto& [name, symbol] : cases) {
    auto* g = GameObject::Create("Key");
    g->AddComponent<SpriteRenderer>()->set_sprite(Named(name));
    EXPECT_EQ(CardPaymentHandler::ButtonSymbol(g), symbol) << name;
  }
  EXPECT_EQ(CardPaymentHandler::ButtonSymbol(GameObject::Create("NoSprite")), "");
}

TEST(CardPaymentRules, TheShuffleGivesEveryOrderAlike) {
  // A fixed seed makes the counts below the same on each run.
  Random::InitState(7);
  std::map<std::vector<int>, int> seen;
  constexpr int kRuns = 6000;
  for (int i = 0; i < kRuns; ++i) {
    std::vector<int> v = {0, 1, 2};
    CardPaymentHandler::ShuffleObjects(v);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 6u);
  // Six orders in 6000 runs make 1000 expected for each. The spread of such a count is about 29,
  // so 120 leaves room for roughly four times that.
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, 120) << order[0] << order[1] << order[2];
  std::vector<int> none;
  CardPaymentHandler::ShuffleObjects(none);
  EXPECT_TRUE(none.empty());
}

TEST(CardPaymentRules, TheFirstHandlerAwakeTakesTheKeysUntilItIsGone) {
  test::Harness h;
  auto* first = GameObject::Create("First")->AddComponent<CardPaymentHandler>();
  auto* second = GameObject::Create("Second")->AddComponent<CardPaymentHandler>();
  EXPECT_EQ(CardPaymentHandler::Instance(), first);
  Destroy(first->gameObject());
  // Destroy takes effect at the end of the frame, so a frame must pass before the handler is gone.
  h.Step();
  // The second handler, awake all the while, does not step in. The place stays empty until another
  // handler wakes and finds it free.
  EXPECT_EQ(CardPaymentHandler::Instance(), nullptr);
  auto* third = GameObject::Create("Third")->AddComponent<CardPaymentHandler>();
  EXPECT_EQ(CardPaymentHandler::Instance(), third);
  (void)second;
}

// Drives the cash side in the same manner: Make builds an inactive object, fills it and switches
// it on, the handler draws how many items each currency gives, and StartGame shows them. Make can
// be called again after the old object has been destroyed, and the pointers then follow the new
// one.
class CashPayment : public ::testing::Test {
 protected:
  void Make(int perCurrency, bool step = true) {
    auto* g = GameObject::Create("Cash");
    g->SetActive(false);
    counter = g->AddComponent<Counter>();
    auto* bg = g->AddComponent<SpriteRenderer>();
    // Disabled and at 0.6 alpha, so the fade test can see both that the backdrop is switched on
    // and that it returns to this value and not to 1.
    bg->set_color(Color(0, 0, 0, 0.6f));
    bg->set_enabled(false);
    cash = g->AddComponent<CashPaymentHandler>();
    for (int c = 0; c < 3; ++c) {
      // All three choices are lists of the same type, so the reference binds to the handler's own
      // list and the items are added there, not to a copy.
      auto& list = c == 0 ? cash->currencyObjectList1 : c == 1 ? cash->currencyObjectList2 : cash->currencyObjectList3;
      for (int i = 0; i < perCurrency; ++i) {
        auto* item = GameObject::Create("Money" + std::to_string(c) + std::to_string(i), g->transform());
        item->AddComponent<SpriteRenderer>();
        // Hidden at first, so that Shown counts only what the handler has switched on.
        item->SetActive(false);
        list.emplace_back(item);
      }
    }
    cash->gameOverEvent.AddListener(cash, [this] { ++over; });
    g->SetActive(true);
    if (step) h.Step();
  }
  int Shown(const std::vector<Ref<GameObject>>& list) {
    int n = 0;
    for (const auto& g : list) n += g->activeSelf() ? 1 : 0;
    return n;
  }
  test::Harness h;
  CashPaymentHandler* cash = nullptr;
  Counter* counter = nullptr;
  int over = 0;
};

TEST_F(CashPayment, EachCurrencyShowsOneOrTwoItemsAndTheirSumIsTheTarget) {
  std::map<int, int> targets;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    // The seed is set before this call because the numbers are drawn while the handler starts up.
    Make(2);
    const auto& n = cash->RandomCashNumbers();
    // Each drawn number is one less than the items shown. Draws of 0, 1 and 1 show 1, 2 and 2
    // items, and 0 + 1 + 1 + 3 gives the same 5.
    EXPECT_EQ(cash->CounterSum(), n[0] + n[1] + n[2] + 3);
    EXPECT_EQ(counter->targetValue, cash->CounterSum());
    ++targets[counter->targetValue];
    cash->StartGame();
    EXPECT_EQ(Shown(cash->currencyObjectList1), n[0] + 1);
    EXPECT_EQ(Shown(cash->currencyObjectList2), n[1] + 1);
    EXPECT_EQ(Shown(cash->currencyObjectList3), n[2] + 1);
    Destroy(cash->gameObject());
    h.Step();
  }
  // All one item (3) and all two (6) both come up.
  EXPECT_GT(targets[3], 0);
  EXPECT_GT(targets[6], 0);
  for (const auto& [target, count] : targets) EXPECT_TRUE(target >= 3 && target <= 6) << target;
}

TEST_F(CashPayment, StartedInTheFrameItIsSwitchedOnItShowsWhatItsTargetCounts) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Random::InitState(seed);
    Make(2, false);
    // Called before the handler's first frame. What was shown now must still agree with the
    // numbers and the target once that frame has run.
    cash->StartGame();
    h.Step();
    const auto& n = cash->RandomCashNumbers();
    EXPECT_EQ(Shown(cash->currencyObjectList1) + Shown(cash->currencyObjectList2) + Shown(cash->currencyObjectList3),
              n[0] + n[1] + n[2] + 3);
    EXPECT_EQ(counter->targetValue, n[0] + n[1] + n[2] + 3);
    Destroy(cash->gameObject());
    h.Step();
  }
}

TEST_F(CashPayment, ItemsAndBackdropFadeInAndTheEndIsRaisedOnce) {
  Make(2);
  cash->StartGame();
  auto* bg = cash->GetComponent<SpriteRenderer>();
  EXPECT_TRUE(bg->enabled());
  EXPECT_NEAR(bg->color().a, 0.0f, 1e-3f);
  // Item 0 of a currency is shown whatever was drawn, since at least one always is, so this check
  // needs no seed.
  auto* item = cash->currencyObjectList1[0]->GetComponent<SpriteRenderer>();
  EXPECT_NEAR(item->color().a, 0.0f, 1e-3f);
  h.Advance(CashPaymentHandler::FadeSeconds + 0.1);
  EXPECT_NEAR(bg->color().a, 0.6f, 1e-3f) << "the backdrop keeps its own darkness";
  EXPECT_NEAR(item->color().a, 1.0f, 1e-3f);
  cash->GameOver();
  cash->GameOver();
  EXPECT_EQ(over, 1);
}

TEST_F(CashPayment, TooFewItemsOfACurrencyAreLogged) {
  Random::InitState(3);
  // Looks for a seed that asks two items of at least one currency while each list holds one. The
  // break comes before the Destroy, so the cash object with that draw is still there for the start
  // below.
  for (uint32_t seed = 1; seed < 100; ++seed) {
    Random::InitState(seed);
    Make(1);
    const auto& n = cash->RandomCashNumbers();
    if (n[0] + n[1] + n[2] > 0) break;
    Destroy(cash->gameObject());
    h.Step();
  }
  cash->StartGame();
  EXPECT_TRUE(h.LogContains("2 items asked of a currency with 1"));
}

// A till with two hidden inner items and a counting listener. The tests hand it objects directly
// through OnHandlingObject, with no finger or dragging involved.
class Till : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* g = GameObject::Create("Till");
    g->AddComponent<BoxCollider2D>()->set_size({2, 2});
    till = g->AddComponent<CashContainer>();
    till->tagToCompare = "Cash";
    for (int i = 0; i < 2; ++i) {
      auto* inner = GameObject::Create("Inner" + std::to_string(i), g->transform());
      // Half size, so the end of the scale-in can be checked against the item's own scale and not
      // against 1.
      inner->transform()->set_localScale({0.5f, 0.5f, 1});
      inner->SetActive(false);
      till->innerObjectList.emplace_back(inner);
    }
    till->onHandleInteraction.AddListener(till, [this](Transform*) { ++taken; });
  }
  Draggable* Item(const char* tag) {
    auto* g = GameObject::Create("Coin");
    // Away from the till at the origin, so that any move or snap of a dropped object would show in
    // its position.
    g->transform()->set_position({5, 1, 0});
    g->AddComponent<BoxCollider2D>();
    auto* d = g->AddComponent<Draggable>();
    d->tagToCompare = tag;
    return d;
  }
  test::Harness h;
  CashContainer* till = nullptr;
  int taken = 0;
};

TEST_F(Till, TakesItsOwnTagOnlyShowsTheNextInnerItemAndLeavesTheDroppedOneWhereItIs) {
  EXPECT_FALSE(till->OnHandlingObject(Item("Food")));
  EXPECT_FALSE(till->innerObjectList[0]->activeSelf());
  till->acceptObjects = false;
  Draggable* coin = Item("Cash");
  EXPECT_TRUE(till->OnHandlingObject(coin)) << "the accept flag is not consulted";
  EXPECT_TRUE(h.LogContains("Entity Coin interacted with Till"));
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(coin->transform()->parent(), nullptr);
  EXPECT_EQ(coin->transform()->position().x, 5.0f);
  EXPECT_TRUE(till->innerObjectList[0]->activeSelf());
  EXPECT_FALSE(till->innerObjectList[1]->activeSelf());
  h.Advance(CashContainer::ScaleInSeconds + 0.1);
  EXPECT_NEAR(till->innerObjectList[0]->transform()->localScale().x, 0.5f, 1e-4f);
  EXPECT_TRUE(till->OnHandlingObject(Item("Cash")));
  // Past the inner items a drop still counts.
  EXPECT_TRUE(till->OnHandlingObject(Item("Cash")));
  // The count goes on past the two inner items and leaves out the refused "Food", so the third
  // accepted drop is number 3, as the log says.
  EXPECT_EQ(till->InnerIndexCount(), 3);
  EXPECT_EQ(taken, 3);
  EXPECT_TRUE(h.LogContains("no inner item left for drop 3"));
}

}  // namespace
