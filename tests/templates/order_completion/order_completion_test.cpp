// Order completion: the shelves (too few templates, filled to their limits with distinct goods,
// a delivered template free again), the orders (sizes, distinct goods, the tag that lets only
// ordered goods in, completion, an order larger than the shelves, a new order over an
// unfinished one), the container reset, and the customers (one at a time, the choice of the next).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "templates/order_completion/CharacterManager.h"
#include "templates/order_completion/ObjectPoolHandler.h"
#include "templates/order_completion/OrderManager.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::MavoBase::GameTemplates::OrderCompletion::Scripts::CharacterManager;
using game::MavoBase::GameTemplates::OrderCompletion::Scripts::ObjectPoolHandler;
using game::MavoBase::GameTemplates::OrderCompletion::Scripts::OrderCharacter;
using game::MavoBase::GameTemplates::OrderCompletion::Scripts::OrderManager;
using game::MavoBase::GameTemplates::OrderCompletion::Scripts::OrderObject;
using game::MavoBase::GameUtils::Scripts::Draggable;
using game::MavoBase::GameUtils::Scripts::Basic::Container;

namespace {

// The 4 x 4 texture only gives the sprite something to stand on; the tests tell sprites apart by
// name.
std::shared_ptr<Sprite> Named(const std::string& name) {
  auto s = Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4));
  s->set_name(name);
  return s;
}

// Wires a shop in which the pool puts copies of its templates on the shelves, the order manager
// picks from the goods in play and tags them, and the container lets in a good whose tag matches
// its own. Accepted goods end up under content. The listeners only count events, so a test can
// check how often each was raised.
class Shop : public ::testing::Test {
 protected:
  // A pool of `templates` goods ("Good0"...) over shelves of `limits`, an order manager and a
  // container with the "Correct" tag.
  void Make(int templates, std::vector<int> limits) {
    auto* g = GameObject::Create("Shop");
    // Kept inactive until the templates, shelves and references are in place. The pool compares
    // its templates with the shelf limits when it starts, so activating it earlier would have it
    // judge an empty setup.
    g->SetActive(false);
    pool = g->AddComponent<ObjectPoolHandler>();
    for (int i = 0; i < templates; ++i) {
      // The index is captured by value because the builder can run after this loop has ended, when
      // a reference to i would dangle.
      pool->_objectData.push_back(Prefab("Good" + std::to_string(i), [i] {
        auto* o = GameObject::Create("Good" + std::to_string(i));
        auto* pic = GameObject::Create("Picture", o->transform());
        // The picture sits on a child, where OrderIcon looks when no icon of its own is set.
        pic->AddComponent<SpriteRenderer>()->set_sprite(Named("good" + std::to_string(i)));
        o->AddComponent<BoxCollider2D>();
        auto* object = o->AddComponent<OrderObject>();
        object->ObjectDraggable = o->AddComponent<Draggable>();
        object->ObjectAngleOnAccept = {0, 0, 30};
        // Only the first good overrides its scale, so a test can tell a good's own size (2) from
        // the usual one (1) after the scale-in.
        if (i == 0) {
          object->OverrideObjectScale = true;
          object->ObjectScale = {2, 2, 1};
        }
        return o;
      }));
    }
    for (size_t s = 0; s < limits.size(); ++s) {
      auto* shelf = GameObject::Create("Shelf" + std::to_string(s), g->transform());
      // The limits add up to the pool's maximum: {3, 3, 2} asks for 8 goods in play.
      pool->_shelves.push_back({shelf->transform(), limits[s]});
    }
    pool->OnPoolRefreshed.AddListener(pool, [this] { ++refreshed; });
    orders = g->AddComponent<OrderManager>();
    orders->_objectPoolHandler = pool;
    orders->_orderDisplayTransform = GameObject::Create("Bubble", g->transform())->transform();
    content = GameObject::Create("Content", g->transform())->transform();
    // The same transform is the container's storage below, so resetting the container through the
    // order manager clears what the drops have put there.
    orders->_containerContentTransform = content;
    orders->OnOrderComplete.AddListener(orders, [this] { ++completed; });
    orders->OnContainerReset.AddListener(orders, [this] { ++resets; });
    auto* bag = GameObject::Create("Bag", g->transform());
    bag->AddComponent<BoxCollider2D>();
    container = bag->AddComponent<Container>();
    container->tagToCompare = OrderManager::CorrectTag;
    container->storageParent = content;
    g->SetActive(true);
    // Lets the components start before the test body runs.
    h.Step();
  }
  // What a release over the container does: its decision, then the draggable's events.
  bool Drop(OrderObject* o) {
    Draggable* d = o->ObjectDraggable.get();
    // The answer is kept because it both picks the one event to raise and tells the test whether
    // the good was let in.
    const bool taken = container->OnHandlingObject(d);
    (taken ? d->onCorrectHandledEvent : d->onIncorrectHandledEvent).Invoke();
    return taken;
  }
  // Copies of one template share a name, so a set as large as the number of goods in play means
  // that no template is out twice.
  std::set<std::string> Distinct() const {
    std::set<std::string> names;
    for (const auto& o : pool->ObjectsInPlay) names.insert(o->gameObject()->name());
    return names;
  }
  // Counts the children of the shelves themselves rather than the pool's list, so it shows whether
  // a delivered good has really left its shelf.
  int OnShelves() const {
    int n = 0;
    for (const auto& s : pool->_shelves) n += s.ShelfTransform->childCount();
    return n;
  }

  test::Harness h;
  ObjectPoolHandler* pool = nullptr;
  OrderManager* orders = nullptr;
  Container* container = nullptr;
  Transform* content = nullptr;
  int refreshed = 0, completed = 0, resets = 0;
};

TEST_F(Shop, TooFewTemplatesForTheShelvesAreLoggedAndTheShelvesStayEmpty) {
  // Seven templates for 3 + 3 + 2 = 8 places is one too few, and the pool then offers none at all
  // instead of filling seven places.
  Make(7, {3, 3, 2});
  EXPECT_TRUE(h.LogContains("Not enough objects to display."));
  EXPECT_TRUE(pool->InactiveObjects().empty());
  pool->RefreshPool();
  EXPECT_TRUE(h.LogContains("No order objects available"));
  EXPECT_EQ(OnShelves(), 0);
  // A refresh that places nothing must not report itself as done.
  EXPECT_EQ(refreshed, 0);
}

TEST_F(Shop, ShelvesFillWithDistinctGoodsAndADeliveredTemplateCanComeBack) {
  Random::InitState(3);
  Make(12, {3, 3, 2});
  EXPECT_EQ(pool->MaxObjectCount(), 8);
  pool->RefreshPool();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(pool->_shelves[0].ShelfTransform->childCount(), 3);
  EXPECT_EQ(pool->_shelves[2].ShelfTransform->childCount(), 2);
  EXPECT_EQ(Distinct().size(), 8u);
  // 12 templates less the 8 on the shelves leave 4 in reserve.
  EXPECT_EQ(pool->InactiveObjects().size(), 4u);
  pool->RefreshPool();
  EXPECT_EQ(OnShelves(), 8) << "full shelves take nothing more";
  // Each copy scales in to its own scale.
  h.Advance(ObjectPoolHandler::ScaleInSeconds + 0.1);
  // The copies carry the suffix "(Clone)" in their names. The comparison is exact because the
  // scale-in has ended by now and must land on its target.
  for (const auto& o : pool->ObjectsInPlay)
    EXPECT_EQ(o->transform()->localScale().x, o->gameObject()->name() == "Good0(Clone)" ? 2.0f : 1.0f);

  // Equal limits take the chance out of the order's size, so exactly two goods are asked for.
  orders->_minOrderObjectCount = orders->_maxOrderObjectCount = 2;
  orders->CreateOrder();
  std::set<std::string> delivered;
  // Loops over a copy, so that a drop which changes the order manager's own set cannot upset the
  // iteration.
  for (OrderObject* o : std::set<OrderObject*>(orders->SelectedOrders())) {
    delivered.insert(o->gameObject()->name());
    ASSERT_TRUE(Drop(o));
    EXPECT_FALSE(o->ObjectDraggable->isDraggable);
    EXPECT_EQ(o->transform()->parent(), content);
  }
  // Two deliveries take the goods in play from 8 to 6 and the reserve from 4 to 6: a delivered
  // template is free again at once, before the next refresh.
  EXPECT_EQ(pool->ObjectsInPlay.size(), 6u);
  EXPECT_EQ(pool->InactiveObjects().size(), 6u);
  pool->RefreshPool();
  EXPECT_EQ(OnShelves(), 8);
  EXPECT_EQ(Distinct().size(), 8u);
  // Over many refreshes a delivered template is seen on the shelves again.
  bool cameBack = false;
  // With the shelves full there are 4 templates in reserve. Each round delivers one good, which
  // makes 5 candidates for the single free place. The check comes first in the round, so a
  // template brought back by the refresh above counts too.
  for (int round = 0; round < 30 && !cameBack; ++round) {
    for (const auto& o : pool->ObjectsInPlay) cameBack |= delivered.count(o->gameObject()->name()) > 0;
    orders->_minOrderObjectCount = orders->_maxOrderObjectCount = 1;
    orders->CreateOrder();
    // The order has one good, so the first of the set is the whole order.
    Drop(*orders->SelectedOrders().begin());
    pool->RefreshPool();
  }
  EXPECT_TRUE(cameBack);
}

TEST_F(Shop, OrdersAskForOneToThreeDistinctGoodsAndOnlyTheyGetIn) {
  Random::InitState(9);
  Make(12, {3, 3, 2});
  pool->RefreshPool();
  std::map<int, int> sizes;
  // No order is delivered here, so each one replaces an unfinished one. That makes the tag check
  // below also cover goods left over from the order before.
  for (int i = 0; i < 60; ++i) {
    orders->CreateOrder();
    const auto& selected = orders->SelectedOrders();
    ++sizes[static_cast<int>(selected.size())];
    ASSERT_EQ(orders->OrdersToComplete(), static_cast<int>(selected.size()));
    Transform* bubble = orders->_orderDisplayTransform.get();
    // Without this step the child count would include the icons of the previous order.
    h.Step();  // the old icons are gone at the end of the frame
    ASSERT_EQ(bubble->childCount(), static_cast<int>(selected.size()));
    for (int k = 0; k < bubble->childCount(); ++k) {
      auto* icon = bubble->GetChild(k)->GetComponent<SpriteRenderer>();
      EXPECT_EQ(icon->sortingOrder, OrderManager::IconOrder);
      EXPECT_EQ(bubble->GetChild(k)->localPosition(), Vec3::zero());
    }
    // Goes through all goods in play, not only the ordered ones: a good that keeps an old
    // "Correct" tag would still be let into the container.
    for (const auto& o : pool->ObjectsInPlay)
      EXPECT_EQ(o->ObjectDraggable->tagToCompare, selected.count(o.get()) ? "Correct" : "") << o->gameObject()->name();
  }
  // Three different sizes, each between 1 and 3, mean that every size has come up at least once.
  EXPECT_EQ(sizes.size(), 3u);
  for (const auto& [n, count] : sizes) EXPECT_TRUE(n >= 1 && n <= 3) << n;
}

TEST_F(Shop, AnOrderIsCompleteWhenItsLastGoodIsInAndUnorderedGoodsAreRefused) {
  Random::InitState(4);
  Make(12, {3, 3, 2});
  pool->RefreshPool();
  orders->_minOrderObjectCount = orders->_maxOrderObjectCount = 3;
  orders->CreateOrder();
  // Eight goods are in play and three are ordered, so the loop finds an unordered one and the
  // pointer is set before it is used.
  OrderObject* other = nullptr;
  for (const auto& o : pool->ObjectsInPlay)
    if (!orders->SelectedOrders().count(o.get())) other = o.get();
  EXPECT_FALSE(Drop(other));
  EXPECT_TRUE(other->ObjectDraggable->isDraggable || other->transform()->parent() != content);
  // Copied out because the goods are still needed after the last drop, when the order is over and
  // the manager's set may have changed.
  std::vector<OrderObject*> selected(orders->SelectedOrders().begin(), orders->SelectedOrders().end());
  ASSERT_TRUE(Drop(selected[0]));
  ASSERT_TRUE(Drop(selected[1]));
  EXPECT_EQ(completed, 0);
  // The count rises with each accepted good and stands at 2 of 3 here. The third good raises the
  // event and puts it back to 0, ready for the next order.
  EXPECT_EQ(orders->CompletedOrders(), 2);
  ASSERT_TRUE(Drop(selected[2]));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(orders->CompletedOrders(), 0);
  h.Advance(OrderObject::AcceptSeconds + 0.1);
  // The accept animation turns the good to its ObjectAngleOnAccept, 30 degrees about z.
  EXPECT_NEAR(selected[2]->transform()->localEulerAngles().z, 30.0f, 0.01f);
  // Completing an order does not empty the container; the goods stay until ResetContainer is
  // called.
  EXPECT_EQ(content->childCount(), 3);
  orders->ResetContainer();
  // The goods are gone only once the frame has ended, so the count is read after a step.
  h.Step();
  EXPECT_EQ(content->childCount(), 0);
  EXPECT_EQ(resets, 1);
}

TEST_F(Shop, AnOrderLargerThanTheGoodsInPlayAsksForThoseAndANewOrderDropsTheOld) {
  Random::InitState(8);
  // Three templates for three places are just enough: the pool only refuses when there are fewer.
  Make(3, {3});
  pool->RefreshPool();
  // Asks for 5 with 3 in play; the order is cut to 3 and the shortfall is logged, rather than
  // waiting for goods that cannot come.
  orders->_minOrderObjectCount = orders->_maxOrderObjectCount = 5;
  orders->CreateOrder();
  EXPECT_TRUE(h.LogContains("an order of 5 with 3 goods in play"));
  EXPECT_EQ(orders->SelectedOrders().size(), 3u);

  // The first order is left unfinished; the next asks for one good.
  orders->_minOrderObjectCount = orders->_maxOrderObjectCount = 1;
  orders->CreateOrder();
  // The first order covered all three goods, so this one is being ordered for the second time in a
  // row.
  OrderObject* wanted = *orders->SelectedOrders().begin();
  for (const auto& o : pool->ObjectsInPlay)
    if (o.get() != wanted) EXPECT_FALSE(Drop(o.get())) << "no longer ordered";
  // Ordered twice in a row, it still counts once.
  ASSERT_TRUE(Drop(wanted));
  // One drop finishes the order. Had the first order's three goods still counted, this would be 1
  // of 4.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(orders->CompletedOrders(), 0);
}

TEST(OrderObjects, TheIconIsTheOneSetElseTheFirstPictureBelow) {
  test::Harness h;
  auto* g = GameObject::Create("Cake");
  auto* child = GameObject::Create("Picture", g->transform());
  child->AddComponent<SpriteRenderer>()->set_sprite(Named("cake"));
  auto* o = g->AddComponent<OrderObject>();
  EXPECT_EQ(o->OrderIcon()->name(), "cake");
  o->_orderIcon = Named("icon");
  EXPECT_EQ(o->OrderIcon()->name(), "icon");
  // With neither an icon nor a renderer below it the result is null, so a caller has to expect
  // that.
  auto* bare = GameObject::Create("Bare")->AddComponent<OrderObject>();
  EXPECT_EQ(bare->OrderIcon(), nullptr);
}

// Customers and manager write to one log, with "c." and "m." as prefixes, so a single string
// comparison checks the order of calls across both.
class Customers : public ::testing::Test {
 protected:
  // May be called more than once in a test: each call builds a new manager with its own customers
  // and points manager at it, while the log carries on.
  void Make(int count, bool avoid) {
    auto* g = GameObject::Create("Customers");
    manager = g->AddComponent<CharacterManager>();
    manager->_avoidConsecutiveIdenticalCharacters = avoid;
    for (int i = 0; i < count; ++i) {
      auto* c = GameObject::Create("Customer" + std::to_string(i), g->transform());
      auto* character = c->AddComponent<OrderCharacter>();
      character->_frontCharacter = GameObject::Create("Front", c->transform());
      character->_backCharacter = GameObject::Create("Back", c->transform());
      character->OnCharacterInitialize.AddListener(character, [this] { log += "c.init "; });
      character->OnOrderAccept.AddListener(character, [this] { log += "c.accept "; });
      character->OnCharacterExit.AddListener(character, [this] { log += "c.exit "; });
      // Customers wait inactive; being called to the counter is what switches one on.
      c->SetActive(false);
      manager->_characterList.emplace_back(character);
    }
    manager->OnCharacterInitialize.AddListener(manager, [this] { log += "m.init "; });
    manager->OnCharacterOrderAccept.AddListener(manager, [this] { log += "m.accept "; });
    manager->OnCharacterRelease.AddListener(manager, [this] { log += "m.release "; });
  }
  test::Harness h;
  CharacterManager* manager = nullptr;
  std::string log;
};

TEST_F(Customers, OneAtATimeFromArrivalToExit) {
  Make(3, false);
  manager->OrderAccept();
  EXPECT_EQ(log, "") << "no customer, no order to accept";
  manager->InitializeRandomCharacter();
  OrderCharacter* c = manager->ActiveCharacter();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->gameObject()->activeSelf());
  EXPECT_EQ(c->Manager(), manager);
  // Leaves the log alone as well: a second arrival would add another "c.init m.init" to the text
  // compared below.
  manager->InitializeRandomCharacter();
  EXPECT_EQ(manager->ActiveCharacter(), c) << "the counter is taken";
  manager->OrderAccept();
  // Leaves the customer showing its back, so the checks after the release prove that the front is
  // restored for its next visit.
  c->_frontCharacter->SetActive(false);
  c->_backCharacter->SetActive(true);
  c->ReleaseCharacter();
  // On arrival and acceptance the customer's event comes before the manager's; on leaving, the
  // manager's release comes before the customer's exit.
  EXPECT_EQ(log, "c.init m.init c.accept m.accept m.release c.exit ");
  EXPECT_EQ(manager->ActiveCharacter(), nullptr);
  EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_TRUE(c->_frontCharacter->activeSelf());
  EXPECT_FALSE(c->_backCharacter->activeSelf());
  manager->InitializeRandomCharacter();
  EXPECT_NE(manager->ActiveCharacter(), nullptr);
}

TEST_F(Customers, EveryCustomerIsAsLikelyNextAndAvoidingRepeatsNeverCallsTheSameTwice) {
  Random::InitState(21);
  for (bool avoid : {false, true}) {
    SCOPED_TRACE(avoid);
    Make(3, avoid);
    std::map<std::pair<int, int>, int> pairs;
    int last = -1;
    for (int i = 0; i < 3000; ++i) {
      manager->InitializeRandomCharacter();
      const int now = manager->ActiveIndex();
      // Counts who follows whom as ordered pairs. The first customer follows nobody, so 3000 calls
      // give 2999 pairs.
      if (last >= 0) ++pairs[{last, now}];
      if (avoid && last >= 0) ASSERT_NE(now, last);
      last = now;
      // The counter has to be freed each time, since a call while it is taken changes nothing and
      // would record the same customer again.
      manager->ActiveCharacter()->ReleaseCharacter();
    }
    // Every other customer follows each one about equally often (the fault this guards:
    // the first customer coming after every other one).
    const int expected = avoid ? 3000 / 6 : 3000 / 9;
    // With repeats there are 3 x 3 = 9 pairs of about 333 each, give or take 100. Without them 6
    // pairs remain, of about 500 each, give or take 150.
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        if (avoid && a == b) continue;
        EXPECT_NEAR(pairs[std::make_pair(a, b)], expected, expected * 0.3) << a << " then " << b;
      }
  }
  // With one customer the ban on repeats would leave nobody to choose, so it gives way.
  Make(1, true);
  manager->InitializeRandomCharacter();
  manager->ActiveCharacter()->ReleaseCharacter();
  manager->InitializeRandomCharacter();
  EXPECT_EQ(manager->ActiveIndex(), 0) << "a lone customer comes again";
}

}  // namespace
