/*
 * Feeds pointer actions through InputFeed and checks which handler components hear of them, and in
 * what order. A test registers boxes with a FakeRaycaster, feeds an action and steps the harness
 * so that the EventSystem turns it into events. Handlers append strings to one global log, so an
 * expected list fixes both which events came and their order. That log is not tied to a scene and
 * has to be cleared when a new scenario starts.
 */
#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"
#include "fake_raycaster.h"

using namespace engine;
using inputtest::Box;
using inputtest::FakeRaycaster;
using Strings = std::vector<std::string>;

namespace {
Strings g_log;

// Records every pointer event it gets, prefixed with its object's name.
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
  void Log(const char* what) { g_log.push_back(name() + "." + what); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }
  void OnPointerEnter(PointerEventData&) override { Log("enter"); }
  void OnPointerExit(PointerEventData&) override { Log("exit"); }
  void OnBeginDrag(PointerEventData&) override { Log("begindrag"); }
  void OnDrag(PointerEventData&) override { Log("drag"); }
  void OnEndDrag(PointerEventData&) override { Log("enddrag"); }
  void OnDrop(PointerEventData&) override { Log("drop"); }
};
// Handles clicks alone, so presses, releases and hovering leave no entry and a log holding one
// click says nothing else.
struct ClickOnly : Behaviour, IPointerClickHandler {
  void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".click"); }
};

class Routing : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    caster = GameObject::Create("caster")->AddComponent<FakeRaycaster>();
  }
  // Boxes are x, y, width, height, so {50, 0, 10, 10} contains (55, 5). With `recorder` false the
  // object is a bare hit target and the caller attaches the handler under test.
  GameObject* Add(const char* name, Rect r, int layer = 0, int order = 0, bool recorder = true) {
    auto* g = GameObject::Create(name);
    if (recorder) g->AddComponent<Recorder>();
    caster->boxes.push_back({g, r, layer, order});
    return g;
  }
  // Feeding and stepping go together here and in the two helpers below, so each action gets a
  // frame of its own.
  void Press(Vector2 p) {
    InputFeed::PointerDown(p, true);
    h.Step();
  }
  void Move(Vector2 p) {
    InputFeed::PointerMove(p);
    h.Step();
  }
  void Release(Vector2 p) {
    InputFeed::PointerUp(p);
    h.Step();
  }
  test::Harness h;
  FakeRaycaster* caster = nullptr;
};
}  // namespace

TEST(RoutingOrder, TheTopmostHitBySortingLayerThenOrderTakesThePress) {
  struct Case {
    int layerA, orderA, layerB, orderB;
    const char* winner;
  };
  // The layer is compared first: in the second case a's layer 2 beats b's layer 1 although b's
  // order is 9. The order decides between equal layers, as in the last two cases. Each object wins
  // twice, so the position in the box list cannot explain the results.
  for (auto c : std::vector<Case>{{0, 0, 1, 0, "b"}, {2, 0, 1, 9, "a"}, {1, 5, 1, 4, "a"}, {1, 4, 1, 5, "b"}}) {
    test::Harness local;
    g_log.clear();
    GameObject::Create("es")->AddComponent<EventSystem>();
    auto* rc = GameObject::Create("rc")->AddComponent<FakeRaycaster>();
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Recorder>();
    rc->boxes = {{a, {0, 0, 10, 10}, c.layerA, c.orderA}, {b, {0, 0, 10, 10}, c.layerB, c.orderB}};
    InputFeed::PointerDown({5, 5}, true);
    local.Step();
    // The losing object must log nothing at all, not even an enter.
    EXPECT_EQ(g_log, (Strings{std::string(c.winner) + ".enter", std::string(c.winner) + ".down"}));
  }
}

TEST_F(Routing, HandlersAreFoundUpTheParentsAndOverlayCanvasesWin) {
  auto* parent = GameObject::Create("parent");
  parent->AddComponent<Recorder>();
  auto* child = GameObject::Create("child", parent->transform());
  // The box names the child, which has no handler, so the events have to climb to the parent and
  // appear under its name.
  caster->boxes.push_back({child, {0, 0, 10, 10}});
  Press({5, 5});
  EXPECT_EQ(g_log, (Strings{"parent.enter", "parent.down"}));
  // Ends the first press before the log is cleared; otherwise the parent's release events would
  // mix with those of the panel.
  Release({5, 5});
  g_log.clear();
  auto* ui = GameObject::Create("ui")->AddComponent<FakeRaycaster>();
  ui->overlay = true;
  auto* panel = GameObject::Create("panel");
  panel->AddComponent<Recorder>();
  // Negative layer and order keep the panel from winning by its sorting values, which leaves the
  // overlay flag to decide.
  ui->boxes.push_back({panel, {0, 0, 100, 100}, -5, -5});
  Press({5, 5});
  EXPECT_EQ(g_log, (Strings{"panel.enter", "panel.down"}));
}

TEST_F(Routing, AClickAfterADragAndTheReleaseOrder) {
  Add("a", {0, 0, 100, 100});
  Press({10, 10});
  Move({15, 10});  // under the threshold
  EXPECT_EQ(g_log, (Strings{"a.enter", "a.down"}));
  // Now 20 units from the press, so the drag begins, and the same frame also delivers the first
  // drag event. The next move adds only a drag.
  Move({30, 10});
  Move({40, 10});
  Release({40, 10});
  // One object is pressed, dragged and dropped on, so the drag does not cost it the click. The
  // drop comes before the end of the drag, and the exit comes last.
  EXPECT_EQ(g_log, (Strings{"a.enter", "a.down", "a.begindrag", "a.drag", "a.drag", "a.up", "a.click", "a.drop",
                            "a.enddrag", "a.exit"}));
}

TEST_F(Routing, ThePressedObjectKeepsDragAndUpAndEnterExitArriveWhilePressed) {
  Add("a", {0, 0, 10, 10});
  Add("b", {50, 0, 10, 10});
  Press({5, 5});
  Move({55, 5});
  Release({55, 5});
  // Hovering is updated before the drag starts, hence the exit and enter ahead of begindrag. The
  // up goes to a, which was pressed, while b under the pointer gets the drop; neither gets a
  // click.
  EXPECT_EQ(g_log, (Strings{"a.enter", "a.down", "a.exit", "b.enter", "a.begindrag", "a.drag", "a.up", "b.drop",
                            "a.enddrag", "b.exit"}));
}

TEST_F(Routing, NoClickWhenReleasedOverAnotherClickHandler) {
  Add("a", {0, 0, 10, 10}, 0, 0, false)->AddComponent<ClickOnly>();
  Add("b", {50, 0, 10, 10}, 0, 0, false)->AddComponent<ClickOnly>();
  Press({5, 5});
  Release({55, 5});
  EXPECT_TRUE(g_log.empty());
  // Pressing and releasing over the same handler does click, which also shows that the failed
  // attempt left nothing behind.
  Press({5, 5});
  Release({5, 5});
  EXPECT_EQ(g_log, (Strings{"a.click"}));
}

TEST_F(Routing, EveryComponentOnTheHandlerObjectReceivesTheEvent) {
  auto* g = Add("a", {0, 0, 10, 10});
  // Add has already attached one Recorder, so this is the second. Both hear the enter before
  // either hears the down.
  g->AddComponent<Recorder>();
  Press({5, 5});
  EXPECT_EQ(g_log, (Strings{"a.enter", "a.enter", "a.down", "a.down"}));
}

TEST_F(Routing, EventTriggerEntriesAddedAtRunTime) {
  auto* g = Add("a", {0, 0, 10, 10}, 0, 0, false);
  auto* trigger = g->AddComponent<EventTrigger>();
  int downs = 0, clicks = 0;
  // The listeners capture locals by reference, so they must not be called once the test body has
  // returned.
  trigger->Add(EventTriggerType::PointerDown).AddListener([&](PointerEventData*) { ++downs; });
  trigger->Add(EventTriggerType::PointerClick).AddListener([&](PointerEventData*) { ++clicks; });
  Press({5, 5});
  Release({5, 5});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, AHandlerThatDestroysItselfDoesNotBreakTheFrame) {
  struct SelfDestroying : Behaviour, IPointerDownHandler {
    // Destroys the object at once, in the middle of its own event, so the release that follows
    // finds the pressed object gone.
    void OnPointerDown(PointerEventData&) override { DestroyImmediate(gameObject()); }
  };
  Add("a", {0, 0, 10, 10}, 0, 0, false)->AddComponent<SelfDestroying>();
  Press({5, 5});
  Release({5, 5});
  h.Step();
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Routing, ADragTakenByAnotherObjectEndsThePressWithoutAClick) {
  struct List : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(PointerEventData&) override { g_log.push_back("list.begindrag"); }
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { g_log.push_back("list.enddrag"); }
  };
  struct ButtonLike : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(PointerEventData&) override { g_log.push_back("button.down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back("button.up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back("button.click"); }
  };
  auto* list = GameObject::Create("list");
  list->AddComponent<List>();
  auto* button = GameObject::Create("button", list->transform());
  button->AddComponent<ButtonLike>();
  caster->boxes.push_back({button, {0, 0, 100, 100}});
  Press({10, 10});
  Move({10, 40});
  Release({10, 40});
  // The button has no drag handler, so the drag goes to its parent. Since the dragged object is
  // not the pressed one, the button gets its up but no click, even though the pointer is released
  // over it.
  EXPECT_EQ(g_log, (Strings{"button.down", "list.begindrag", "button.up", "list.enddrag"}));
}
