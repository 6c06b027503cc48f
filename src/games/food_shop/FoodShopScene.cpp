/*
 * Builds the shop scene with its two rounds, paying by card and then by cash, and joins the
 * payment templates to CardRound and CashRound. In the card round the keys report right and wrong
 * presses to CardRound::OnKey, and the handler's end calls OnPaid. In the cash round an item
 * dropped in the till goes both to a Counter and to CashRound::OnTaken; when the counter reaches
 * its target it ends the cash handler, which in turn calls OnPaid. Both rounds are built switched
 * off and played by the sequence on the root.
 */
#include "games/food_shop/FoodShopScene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/food_shop/FoodShopRounds.h"
#include "minigame/MiniGameAudioHandler.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/payment/PaymentButtonClickHandler.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FoodShop::CardRound;
using FoodShop::CashRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::Core::Scripts::MiniGameAudioHandler;
using MavoBase::GameUtils::Scripts::Counter;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
namespace P = MavoBase::GameTemplates::PaymentGame::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The till and every item of money carry this same tag, which is how the two are matched.
constexpr const char* kMoneyTag = "Money";

// The foods a child keys on the terminal: the symbol each stands for and its picture.
struct Symbol {
  // The name ties a pattern picture to its key, so both must be made from the same entry.
  const char* name;
  const char* art;
};
const std::vector<Symbol>& Symbols() {
  static const std::vector<Symbol> symbols = {
      {"apple", "ingredient.apples"}, {"banana", "ingredient.banana"}, {"cherry", "ingredient.cherries"},
      {"lemon", "ingredient.lemon"},  {"pear", "ingredient.pear"},     {"grapes", "ingredient.grapes"},
  };
  return symbols;
}

// The art's sprite under another name: the template reads symbols from sprite names.
std::shared_ptr<Sprite> Renamed(const std::shared_ptr<Sprite>& art, const std::string& name) {
  // A new sprite over the same texture, so the shared art keeps its own name. If it can't be made,
  // the art comes back with its old name.
  auto s = Sprite::Create(art->texture(), art->rect(), art->normalizedPivot(), art->pixelsPerUnit());
  if (s) s->set_name(name);
  return s ? s : art;
}

// A bag of shopping on the counter, what the child is paying for.
void BuildBag(Transform* parent, Vector3 at) {
  auto* bag = GameObject::Create("Bag", parent);
  bag->transform()->set_localPosition(at);
  // The orders run from 4 to 6 with the sack last, so the sack covers the lower part of the goods
  // and they seem to stand in it.
  U::ArtPicture("Bread", bag->transform(), "ingredient.bread", {1.6f, 1.6f}, {-0.7f, 1.3f, 0}, 4);
  U::ArtPicture("Milk", bag->transform(), "ingredient.milk", {1.2f, 2.0f}, {0.6f, 1.4f, 0}, 4);
  U::ArtPicture("Apples", bag->transform(), "ingredient.apples", {1.1f, 1.1f}, {0.0f, 0.9f, 0}, 5);
  U::ArtPicture("Sack", bag->transform(), "food_shop.bag", {3.2f, 3.4f}, {0, 0, 0}, 6);
}

// Terminal geometry, world units, from its drawing (540 px tall).
constexpr float kTerminalHeight = 7.6f;
constexpr Vector3 kTerminalAt{4.0f, -0.9f, 0};
// About 0.0141 units to a pixel. Places on the terminal are given in pixels of the drawing and
// turned into units by the two functions below.
constexpr float kPx = kTerminalHeight / 540.0f;
// Pixel 180 falls on the terminal's middle, so 172 gives 4.0 - 8 * 0.0141, about 3.89.
float TerminalX(float px) { return kTerminalAt.x + (px - 180.0f) * kPx; }
// Pixels count down from the top edge at -0.9 + 3.8 = 2.9, so pixel 109 gives about 1.37.
float TerminalY(float px) { return kTerminalAt.y + kTerminalHeight / 2 - px * kPx; }

GameObject* BuildCardRound(Transform* parent) {
  auto* g = GameObject::Create("PayByCard", parent);
  g->AddComponent<MiniGame>();
  auto* audio = g->AddComponent<MiniGameAudioHandler>();
  auto* round = g->AddComponent<CardRound>();
  BuildBag(g->transform(), {-5.2f, -1.6f, 0});

  auto* terminalObj = GameObject::Create("Terminal", g->transform());
  terminalObj->transform()->set_localPosition(kTerminalAt);
  auto* body = terminalObj->AddComponent<SpriteRenderer>();
  body->set_sprite(Art::Get("food_shop.terminal", kTerminalHeight));
  body->sortingOrder = 10;
  auto* card = terminalObj->AddComponent<P::CardPaymentHandler>();
  card->miniGameAudioHandler = audio;
  card->appearingAudioClip = AudioClip::Load("Audio/Cooking/pop");
  // Each picture is renamed to its symbol before it goes in, since the symbol is read from the
  // sprite's name.
  for (const Symbol& s : Symbols()) card->patternSpritesList.push_back(Renamed(Art::GetFitted(s.art, {0.95f, 0.95f}), s.name));

  const float screenX = TerminalX(172), screenY = TerminalY(109);
  for (int k = 0; k < 3; ++k) {
    auto* slot = GameObject::Create("Slot" + std::to_string(k + 1), terminalObj->transform());
    // World position, because TerminalX and TerminalY already include the terminal's own place.
    // The three slots stand 1.15 apart with the middle one on the screen's centre.
    slot->transform()->set_position({screenX + 1.15f * static_cast<float>(k - 1), screenY, -0.01f});
    slot->transform()->set_localScale({0.9f, 0.9f, 1});
    auto* sr = slot->AddComponent<SpriteRenderer>();
    sr->sortingOrder = 12;
    U::ArtPicture("Mark", slot->transform(), "icon.check", {0.55f, 0.55f}, {0.4f, -0.4f, -0.01f}, 13);
    // Filled from left to right, so the list has the same order as the screen.
    card->patternSequenceList.emplace_back(sr);
  }

  const std::shared_ptr<Sprite> face = Art::GetFitted("food_shop.key", {1.25f, 1.25f});
  const float padX = TerminalX(172), padY = TerminalY(346);
  for (size_t i = 0; i < Symbols().size(); ++i) {
    const Symbol& s = Symbols()[i];
    // Three keys to a row: pear, at index 4, gets column 1 and row 1, the middle of the lower row.
    const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
    auto* key = GameObject::Create(std::string("Key_") + s.name, terminalObj->transform());
    key->transform()->set_position({padX + 1.3f * static_cast<float>(col - 1), padY + 0.75f - 1.5f * static_cast<float>(row), -0.01f});
    auto* sr = key->AddComponent<SpriteRenderer>();
    // All keys share one face, so each needs its own named copy to be told apart.
    sr->set_sprite(Renamed(face, std::string("Key_") + s.name));
    sr->sortingOrder = 12;
    key->AddComponent<BoxCollider2D>()->set_size({1.25f, 1.25f});
    auto* icon = U::ArtPicture("Icon", key->transform(), s.art, {0.85f, 0.85f}, {0, 0.05f, -0.01f}, 13);
    icon->gameObject()->AddComponent<BoxCollider2D>()->set_size({0.85f, 0.85f});
    auto* button = key->AddComponent<P::PaymentButtonClickHandler>();
    Ref<GameObject> keyRef(key);
    // Right and wrong presses arrive as two events and end in the same method, which tells them
    // apart by its flag. The key is held by a Ref, and OnKey accepts null if it has gone.
    button->playCorrectSoundEvent.AddPersistentListener<CardRound>(
        round, std::function<void(CardRound&)>([keyRef](CardRound& r) { r.OnKey(keyRef.get(), true); }));
    button->playWrongSoundEvent.AddPersistentListener<CardRound>(
        round, std::function<void(CardRound&)>([keyRef](CardRound& r) { r.OnKey(keyRef.get(), false); }));
    card->buttonObjects.emplace_back(key);
  }
  card->gameOverEvent.AddPersistentListener<CardRound>(round, std::function<void(CardRound&)>([](CardRound& r) { r.OnPaid(); }));
  round->card = card;

  auto* bankCard = U::ArtPicture("BankCard", g->transform(), "food_shop.card", {2.4f, 1.6f}, {-1.2f, -3.4f, 0}, 20);
  bankCard->transform()->set_localEulerAngles({0, 0, -8});
  round->bankCard = bankCard->transform();
  // A point just under the terminal's top edge, at about y 2.62. CardRound stops 0.7 above it and
  // then sinks to 0.5 below it.
  round->cardSlot = {TerminalX(172), TerminalY(20), 0};
  // One under the terminal's body, which is 9. The card starts at 20, in front of everything on
  // the terminal, and takes this order as it goes in.
  round->cardBehindOrder = body->sortingOrder - 1;

  round->burst = U::StarBurst("Burst", g->transform(), 28, 4.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(0.5f, 0.9f, 1, 1));
  // The idle hand asks the round itself, so it follows the pattern and shows nothing while no key
  // is wanted.
  U::HintFrom(round, &CardRound::KeyToPress);
  g->SetActive(false);
  return g;
}

// One currency: its two items on the counter, one above the other.
struct Currency {
  const char* name;
  const char* art;
  Vector2 size;
  float x;
};

GameObject* BuildCashRound(Transform* parent) {
  auto* g = GameObject::Create("PayByCash", parent);
  g->AddComponent<MiniGame>();
  g->AddComponent<MiniGameAudioHandler>();
  auto* round = g->AddComponent<CashRound>();

  // The handler's own sprite is the dark backdrop that the money stands out on.
  auto* cashObj = GameObject::Create("Cash", g->transform());
  auto* counter = cashObj->AddComponent<Counter>();
  auto* backdrop = cashObj->AddComponent<SpriteRenderer>();
  backdrop->set_sprite(U::PlainSprite({18.0f, 10.2f}));
  backdrop->set_color(Color(0.1f, 0.08f, 0.15f, 0.3f));
  backdrop->sortingOrder = 1;
  // Built hidden, so the scene does not start out darkened.
  backdrop->set_enabled(false);
  auto* cash = cashObj->AddComponent<P::CashPaymentHandler>();
  round->cash = cash;

  auto* tillObj = GameObject::Create("Till", g->transform());
  tillObj->transform()->set_localPosition({4.4f, -2.1f, 0});
  auto* tillPicture = tillObj->AddComponent<SpriteRenderer>();
  tillPicture->set_sprite(Art::GetFitted("food_shop.till", {5.6f, 3.45f}));
  tillPicture->sortingOrder = 5;
  tillObj->AddComponent<BoxCollider2D>()->set_size({5.4f, 3.2f});
  auto* till = tillObj->AddComponent<P::CashContainer>();
  till->tagToCompare = kMoneyTag;
  // Two places in each of the three trays.
  for (int i = 0; i < 6; ++i) {
    // Six pictures, one for each of the three currencies' two items, so none has to be used twice.
    auto* inner = GameObject::Create("Paid" + std::to_string(i + 1), tillObj->transform());
    // Drawn with the paid item's own picture, small enough for a tray.
    inner->transform()->set_localPosition({-1.62f + 1.62f * static_cast<float>(i % 3), i < 3 ? 0.6f : -0.5f, -0.01f});
    inner->transform()->set_localEulerAngles({0, 0, i % 2 ? 10.0f : -8.0f});
    inner->transform()->set_localScale({0.55f, 0.55f, 1});
    // Over the till at 5 and under the loose money at 8, so an item being dragged passes in front
    // of those already paid.
    inner->AddComponent<SpriteRenderer>()->sortingOrder = 6;
    inner->SetActive(false);
    till->innerObjectList.emplace_back(inner);
  }
  // Each item counts as one whatever it is; a coin and a note are worth the same here.
  till->onHandleInteraction.AddPersistentListener<Counter>(
      counter, std::function<void(Counter&, Transform*)>([](Counter& c, Transform*) { c.IncreaseValueBy(1); }));
  till->onHandleInteraction.AddPersistentListener<CashRound>(
      round, std::function<void(CashRound&, Transform*)>([](CashRound& r, Transform* t) { r.OnTaken(t); }));
  // The counter knows nothing of payment, so its target is passed on to the cash handler, whose
  // own event then ends the round.
  counter->onTargetReached.AddPersistentListener<P::CashPaymentHandler>(
      cash, std::function<void(P::CashPaymentHandler&, int)>([](P::CashPaymentHandler& c, int) { c.GameOver(); }));
  cash->gameOverEvent.AddPersistentListener<CashRound>(round, std::function<void(CashRound&)>([](CashRound& r) { r.OnPaid(); }));
  round->till = till;

  const std::vector<Currency> currencies = {
      {"Coin", "food_shop.coin", {1.5f, 1.5f}, -6.9f},
      {"GreenNote", "food_shop.note_green", {2.3f, 1.3f}, -4.5f},
      {"PinkNote", "food_shop.note_pink", {2.3f, 1.3f}, -1.8f},
  };
  for (size_t c = 0; c < currencies.size(); ++c) {
    const Currency& cur = currencies[c];
    // Each currency goes into its own list of the handler, chosen by its place above. Any entry
    // after the third would join the third list.
    auto& list = c == 0 ? cash->currencyObjectList1 : c == 1 ? cash->currencyObjectList2 : cash->currencyObjectList3;
    for (int i = 0; i < 2; ++i) {
      auto* item = GameObject::Create(cur.name + std::to_string(i + 1), g->transform());
      // The two items of a currency share a column, the first at y -1 and the second at y -3.
      item->transform()->set_localPosition({cur.x, -1.0f - 2.0f * static_cast<float>(i), 0});
      auto* sr = item->AddComponent<SpriteRenderer>();
      sr->set_sprite(Art::GetFitted(cur.art, cur.size));
      sr->sortingOrder = 8;
      item->AddComponent<BoxCollider2D>()->set_size({cur.size.x, cur.size.y});
      item->AddComponent<SpriteRendererGroup>()->populateOnStart = true;
      auto* d = item->AddComponent<Draggable>();
      d->tagToCompare = kMoneyTag;
      d->dragDelay = 0.05f;
      d->playCorrectFeedbackSound = true;
      d->playIncorrectFeedbackSound = true;
      // Items start hidden, and NextDrag passes over hidden ones, so the hand never points at
      // money that is not out yet.
      item->SetActive(false);
      list.emplace_back(item);
      // Coins go in first, then green and pink notes, and the idle hand offers them in that order.
      round->money.emplace_back(d);
    }
  }

  round->burst = U::StarBurst("Burst", g->transform(), 28, 4.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(0.6f, 1, 0.4f, 1));
  U::HintFrom(round, &CashRound::NextDrag);
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFoodShopScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("FoodShopSequence", "food_shop.shop");
  BuildCardRound(root->transform());
  BuildCashRound(root->transform());
  // This number must match the rounds built above, which are played in the order they were made.
  U::PlayRoundsInTurn(root, 2);
}

}  // namespace game
