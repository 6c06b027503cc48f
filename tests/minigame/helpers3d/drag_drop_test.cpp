// 3D drag and drop: the copied interaction collider, dragging along the ground a ray finds,
// drops judged by the contact of the two interaction colliders, and timed clicks.
#include <gtest/gtest.h>

#include "minigame/helpers3d/DragDropHandler.h"
#include "engine/input/event_system.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoCore3d::ClickHandler;
using game::MavoCore3d::CollisionDetection;
using game::MavoCore3d::DragDropHandler;

namespace {

// A 1280x720 view at 100 pixels a unit looking along +z at a ground plate at z = 0; pieces
// float one unit in front of it.
struct Table {
  // Sets up what a 3D press needs: a camera with a raycaster, an event system to pass the hits on,
  // and a ground for the drag ray.
  explicit Table(test::Harness& h) : pointer(h) {
    Screen::SetResolution(1280, 720);
    auto* cam = test::MainCamera(3.6f);
    // The raycaster ignores the ground and the copied interaction colliders, so a press is
    // answered by the piece's own collider and not by its copy.
    cam->gameObject()->AddComponent<PhysicsRaycaster>()->eventMask =
        ~LayerMask::GetMask({"Interaction Layer", "Ground"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* ground = GameObject::Create("Ground");
    ground->set_layer(LayerMask::NameToLayer("Ground"));
    // The plate is 0.1 thick and centred at z = 0, so the face towards the camera lies at z =
    // -0.05. That is where the drag ray meets it.
    ground->AddComponent<BoxCollider>()->set_size({40, 40, 0.1f});
  }
  static DragDropHandler* Piece(const char* name, Vector3 at, bool target) {
    auto* g = GameObject::Create(name);
    // The object stays off until its role, layer and offset are set, so the handler first becomes
    // active with all of them known.
    g->SetActive(false);
    g->transform()->set_position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->set_size({1, 1, 1});
    box->set_isTrigger(true);
    auto* d = g->AddComponent<DragDropHandler>();
    d->IsDropTarget = target;
    // The drag ray looks for the ground alone. Without this limit it could hit the dragged piece
    // itself.
    d->TouchInputLayer = LayerMask::GetMask({"Ground"});
    d->TouchOffset = {0, 0, -1};
    g->SetActive(true);
    return d;
  }
  test::Pointer pointer;
};

struct Counts {
  int down = 0, drag = 0, correct = 0, incorrect = 0, targetCorrect = 0;
};

// Counts what the piece raises, and separately what the target raises on a correct drop. The
// counters are not reset between drags, so the tests compare running totals.
void Watch(DragDropHandler* d, DragDropHandler* target, Counts& c) {
  d->PointerDownEvent.AddListener([&c] { ++c.down; });
  d->DragEvent.AddListener([&c] { ++c.drag; });
  d->CorrectEvent.AddListener([&c] { ++c.correct; });
  d->IncorrectEvent.AddListener([&c] { ++c.incorrect; });
  target->CorrectEvent.AddListener([&c] { ++c.targetCorrect; });
}

TEST(DragDropHandler3D, ADropCountsOnlyWhereTheInteractionCollidersTouch) {
  test::Harness h;
  Table t(h);
  auto* target = Table::Piece("Bowl", {3, 0, -1}, true);
  auto* piece = Table::Piece("Cherry", {-3, 0, -1}, false);
  piece->DropTarget = target;
  Counts c;
  Watch(piece, target, c);
  h.Step();

  // Not yet switched on: the press does nothing and the piece stays.
  t.pointer.DragWorld({-3, 0, -1}, {0, 1, -1}, 4);
  // One sum covers three counters: none of them can go below zero, so a total of 0 means that each
  // is 0.
  EXPECT_EQ(c.down + c.drag + c.incorrect, 0);
  EXPECT_NEAR(piece->transform()->position().x, -3, 1e-4f);

  piece->set_IsDraggable(true);
  // Wrong place first: it follows the finger on the ground and lands beside the bowl.
  t.pointer.DragWorld({-3, 0, -1}, {0, 1, -1}, 6);
  EXPECT_EQ(c.down, 1);
  EXPECT_GT(c.drag, 0);
  // Dropped at x = 0, the one-unit cherry reaches to 0.5 while the bowl begins at 2.5, so the
  // interaction colliders do not touch.
  EXPECT_EQ(c.incorrect, 1);
  EXPECT_EQ(c.correct, 0);
  EXPECT_NEAR(piece->transform()->position().x, 0, 0.05f);
  EXPECT_NEAR(piece->transform()->position().y, 1, 0.05f);
  EXPECT_NEAR(piece->transform()->position().z, -1.05f, 1e-3f);  // the plate's face plus the offset
  // The normal is the one of the ground face the ray hit, and it points back at the camera, which
  // looks along +z.
  EXPECT_NEAR(piece->NormalVector().z, -1, 1e-3f);

  // Then onto the bowl: both hear it.
  t.pointer.DragWorld({0, 1, -1}, {3, 0.2f, -1}, 6);
  // At (3, 0.2) the cherry overlaps the bowl almost fully. The count of wrong drops stays at 1, so
  // one drop is judged either right or wrong, not both.
  EXPECT_EQ(c.correct, 1);
  EXPECT_EQ(c.targetCorrect, 1);
  EXPECT_EQ(c.incorrect, 1);
  ASSERT_NE(piece->collisionDetection(), nullptr);
  EXPECT_TRUE(piece->collisionDetection()->DetectCollision(target->GetInteractionCollider()));

  // Dragged away again the contact is gone.
  t.pointer.DragWorld({3, 0.2f, -1}, {-4, -2, -1}, 6);
  // Contact has to end when the colliders part. A contact remembered from the last drop would make
  // this third drop count as correct.
  EXPECT_FALSE(piece->collisionDetection()->DetectCollision(target->GetInteractionCollider()));
  EXPECT_EQ(c.incorrect, 2);
}

TEST(DragDropHandler3D, ADragOffTheGroundLeavesThePieceWhereItWas) {
  test::Harness h;
  Table t(h);
  auto* target = Table::Piece("Bowl", {3, 0, -1}, true);
  auto* piece = Table::Piece("Cherry", {-3, 0, -1}, false);
  piece->set_IsDraggable(true);
  // Replaces the ground mask from Piece with a layer on which nothing lies, so the drag ray finds
  // no point to move to.
  piece->TouchInputLayer = LayerMask::GetMask({"Water"});  // nothing there
  Counts c;
  Watch(piece, target, c);
  h.Step();
  t.pointer.DragWorld({-3, 0, -1}, {1, 1, -1}, 4);
  // Without a hit there is neither a drag event nor a movement, yet the release is still judged,
  // as the last check shows.
  EXPECT_EQ(c.drag, 0);
  EXPECT_NEAR(piece->transform()->position().x, -3, 1e-4f);
  // No target set: the drop is wrong, never right.
  EXPECT_EQ(c.incorrect, 1);
}

// Each case pairs a function that adds a collider with one that checks the copy. The checks cast
// to the expected type first, because a copy of the wrong shape would make the later reads
// meaningless.
TEST(DragDropHandler3D, TheInteractionColliderCopiesTheShapeOrReusesAChild) {
  test::Harness h;
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    std::function<void(Collider*)> check;
  };
  const Case cases[] = {
      {"box", [](GameObject* g) { auto* c = g->AddComponent<BoxCollider>(); c->set_center({0, 1, 0}); c->set_size({2, 3, 4}); },
       [](Collider* c) {
         auto* b = dynamic_cast<BoxCollider*>(c);
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(b->center(), Vector3(0, 1, 0));
         EXPECT_EQ(b->size(), Vector3(2, 3, 4));
       }},
      {"sphere", [](GameObject* g) { auto* c = g->AddComponent<SphereCollider>(); c->set_radius(0.7f); c->set_isTrigger(true); },
       [](Collider* c) {
         auto* s = dynamic_cast<SphereCollider*>(c);
         ASSERT_NE(s, nullptr);
         EXPECT_FLOAT_EQ(s->radius(), 0.7f);
         // The trigger flag is copied along with the shape: the sphere is a trigger and so is its
         // copy, while the capsule below is not one and stays solid.
         EXPECT_TRUE(s->isTrigger());
       }},
      {"capsule", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider>(); c->set_radius(0.2f); c->set_height(3); c->set_direction(2); },
       [](Collider* c) {
         auto* k = dynamic_cast<CapsuleCollider*>(c);
         ASSERT_NE(k, nullptr);
         EXPECT_FLOAT_EQ(k->height(), 3);
         EXPECT_EQ(k->direction(), 2);
         EXPECT_FALSE(k->isTrigger());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* g = GameObject::Create(c.name);
    // The parent is scaled by 2 and the copy's child must keep a local scale of 1. It then
    // inherits the factor once, and the copied sizes fit the original without conversion.
    g->transform()->set_localScale({2, 2, 2});
    c.add(g);
    auto* d = g->AddComponent<DragDropHandler>();
    // The copy exists as soon as the handler is added. No frame has run yet.
    Collider* copy = d->GetInteractionCollider();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, g->GetComponent<Collider>());
    Transform* child = copy->transform();
    EXPECT_EQ(child->parent(), g->transform());
    EXPECT_EQ(child->gameObject()->name(), DragDropHandler::INTERACTION_COLLIDER);
    EXPECT_EQ(child->gameObject()->layer(), LayerMask::NameToLayer(DragDropHandler::INTERACTION_LAYER));
    EXPECT_EQ(child->localScale(), Vector3(1.0f));
    c.check(copy);
  }

  // A child already named so is used as it is, with nothing added.
  auto* g = GameObject::Create("Made");
  g->AddComponent<BoxCollider>();
  auto* child = GameObject::Create(DragDropHandler::INTERACTION_COLLIDER);
  // Attached before the handler is added, since the handler looks for the child when it sets
  // itself up.
  child->transform()->SetParent(g->transform(), false);
  auto* own = child->AddComponent<SphereCollider>();
  auto* d = g->AddComponent<DragDropHandler>();
  EXPECT_EQ(d->GetInteractionCollider(), own);
  EXPECT_EQ(g->transform()->childCount(), 1);
  // The ready-made child keeps its own collider and still receives the component that tracks
  // contacts.
  EXPECT_NE(child->GetComponent<CollisionDetection>(), nullptr);

  // A target gets a still body on the copy; giving up the role takes it away.
  d->SetIsDropTarget(true);
  auto* body = child->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());
  // Taking the role twice must not stack a second body on the child.
  d->SetIsDropTarget(true);
  EXPECT_EQ(child->GetComponents<Rigidbody>().size(), 1u);
  d->SetIsDropTarget(false);
  // The body's removal is checked after a frame, as a destroyed component may only disappear when
  // the frame ends.
  h.Step();
  EXPECT_EQ(child->GetComponent<Rigidbody>(), nullptr);
}

TEST(ClickHandler3D, ATimedClickCountsOnlyQuickReleases) {
  test::Harness h;
  Table t(h);
  auto* g = GameObject::Create("Door");
  g->transform()->set_position({0, 0, -1});
  g->AddComponent<BoxCollider>()->set_size({2, 2, 1});
  auto* click = g->AddComponent<ClickHandler>();
  int clicks = 0;
  click->ClickEvent.AddListener([&] { ++clicks; });
  h.Step();

  // The time limit is still at its default here, and a plain tap counts.
  t.pointer.TapAt({0, 0, -1});
  EXPECT_EQ(clicks, 1);

  click->MaxClickTime = 0.25f;
  t.pointer.TapAt({0, 0, -1});  // released the next frame
  EXPECT_EQ(clicks, 2);
  t.pointer.PressAt({0, 0, -1});
  // The press is held for 0.5 seconds, twice the limit of 0.25, so the release does not count and
  // the total stays at 2.
  h.Advance(0.5);
  t.pointer.ReleaseAt({0, 0, -1});
  EXPECT_EQ(clicks, 2);
}

}  // namespace
