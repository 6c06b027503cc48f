// The cutting game's parts on a bare scene: the finger's hold, the knife's chops and what a
// chop does to what is under it, and the belt's spawner and end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "games3d/chopping_belt3d/CuttingGame.h"
#include "ads/TouchBlockBoolHandler.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using namespace game::CuttingGame;

namespace {

// A closed ball of `segments` × `rings` quads (two triangles each, fewer at the poles).
std::shared_ptr<Mesh> Ball(float radius, int segments, int rings) {
  std::vector<Vector3> v, n;
  std::vector<int> t;
  // Both loops include their last value, so a ring has segments + 1 vertices and the first and
  // last of them share a position. Ball(0.5, 12, 8) has 9 × 13 = 117 vertices.
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      // The angle a climbs from the bottom pole at 0 to the top pole at pi, while b goes once
      // around the vertical axis.
      const float a = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
      const float b = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 d(std::sin(a) * std::cos(b), -std::cos(a), std::sin(a) * std::sin(b));
      v.push_back(d * radius);
      // On a ball around the origin the unit direction to a vertex is also its normal.
      n.push_back(d);
    }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // The corners of one quad: b is the next vertex on the ring, c and d lie one ring higher.
      // With 12 segments the first quad is 0, 1, 13, 14.
      const int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      // On the lowest ring a and b are both the pole, so this triangle would have no area; on the
      // highest the same holds for c and d. That leaves 2 × segments × (rings - 1) triangles, 168
      // for a 12 × 8 ball.
      if (r > 0) t.insert(t.end(), {a, c, b});
      if (r + 1 < rings) t.insert(t.end(), {b, c, d});
    }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(n);
  mesh->set_triangles(t);
  return mesh;
}

// Gives an item all that a cut works on: a mesh, a renderer and a convex collider of the same
// shape. It adds no SliceableItem; tests that need a tag or an inside material add one themselves.
GameObject* Food(const char* name, Vector3 at, std::shared_ptr<Mesh> mesh, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->transform()->set_position(at);
  go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  go->AddComponent<MeshRenderer>()->set_sharedMaterial(materials3d::Lit(Color(1, 0, 0, 1)));
  auto* c = go->AddComponent<MeshCollider>();
  c->set_convex(true);
  c->set_sharedMesh(mesh);
  return go;
}

// A knife 3 above the origin looking down, its right along +x, its stroke a plain transform.
struct Knife {
  explicit Knife(test::Harness& h) : finger(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera(5);
    auto* go = GameObject::Create("Blade");
    go->transform()->set_position({0, 3, 0});
    const Vector3 down(0, -1, 0), right(1, 0, 0);
    // Looking straight down leaves the usual up direction unusable, as it is parallel to the look.
    // The cross product gives +z as up, which puts the knife's right on +x and so the cutting
    // plane at x = 0.
    go->transform()->set_rotation(Quat::LookRotation(down, glm::cross(down, right)));
    blade = go->AddComponent<Blade>();
    controller = go->AddComponent<BladeController>();
    // Blade and controller point at each other, and both links must be in place before the first
    // step starts them.
    blade->_bladeController = controller;
    controller->_blade = blade;
    // The listeners hold this, so a Knife must stay where it was built and must not be copied or
    // moved.
    blade->OnItemCut.AddListener([this] { ++cuts; });
    blade->OnNonSlicibleItemCut.AddListener([this] { ++hardHits; });
  }
  // The blade chops once when it starts, before any finger is down.
  void Settle(test::Harness& h) { h.Advance(0.1); }
  void Hold() { finger.Press({640, 360}); }
  void Lift() { finger.Release({640, 360}); }
  // Walks the transforms because every object has one, and counts exact name matches.
  int Named(const char* name) const {
    int n = 0;
    for (Transform* t : FindObjectsOfType<Transform>()) n += t->gameObject()->name() == name ? 1 : 0;
    return n;
  }
  test::Pointer finger;
  Blade* blade = nullptr;
  BladeController* controller = nullptr;
  int cuts = 0, hardHits = 0;
};

TEST(BladeController, HoldStartsAtOnceAndEndsShortlyAfterTheLift) {
  test::Harness h;
  Knife k(h);
  int starts = 0, stops = 0;
  k.controller->OnCuttingStart.AddListener([&] { ++starts; });
  k.controller->OnCuttingStop.AddListener([&] { ++stops; });
  h.Step();
  k.Hold();
  EXPECT_TRUE(k.controller->IsHold());
  EXPECT_EQ(starts, 1);
  // A hold begins with the press, but it becomes a long one only after some time; half a second is
  // enough.
  EXPECT_FALSE(k.controller->LongHold());
  h.Advance(0.5);
  EXPECT_TRUE(k.controller->LongHold());
  k.Lift();
  EXPECT_TRUE(k.controller->IsHold());  // a moment's grace
  // The grace after a lift is shorter than 0.1 s. Only when it runs out does the hold end and the
  // stop event come.
  h.Advance(0.1);
  EXPECT_FALSE(k.controller->IsHold());
  EXPECT_FALSE(k.controller->LongHold());
  EXPECT_EQ(stops, 1);

  // Put down again within the grace: the lift before does not end the new hold.
  k.Hold();
  k.Lift();
  k.Hold();
  h.Advance(0.2);
  EXPECT_TRUE(k.controller->IsHold());
  // One start from the first hold and one from each of the two presses here, so a press within the
  // grace counts as a new start. The lift between them raises no stop.
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(stops, 1);
}

TEST(BladeController, AFingerOnTheBannerStripHoldsNothing) {
  test::Harness h;
  Knife k(h);
  auto* strip = GameObject::Create("Strip")->AddComponent<game::AdsAreaBlocker::TouchBlockBoolHandler>();
  strip->isOnTouchBlock = true;
  h.Step();
  k.Hold();
  EXPECT_FALSE(k.controller->IsHold());
  // The strip is judged when the finger goes down, so after clearing the flag the test lifts and
  // presses again.
  strip->isOnTouchBlock = false;
  k.Lift();
  k.Hold();
  EXPECT_TRUE(k.controller->IsHold());
}

TEST(BladeController, ChopDelayFollowsTheFrameRate) {
  // Each limit is tried from both sides: above 40 the delay is 0.25, above 28 and up to 40 it is
  // 0.35, and from 28 down it is 0.4.
  const struct {
    float fps, delay;
  } cases[] = {{60, 0.25f}, {40.5f, 0.25f}, {40, 0.35f}, {28.5f, 0.35f}, {28, 0.4f}, {5, 0.4f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(BladeController::CalculateValueBasedOnFPS(c.fps), c.delay) << c.fps;
}

TEST(Blade, AHeldChopCutsTheItemUnderTheKnifeInTwo) {
  test::Harness h;
  Knife k(h);
  auto* belt = GameObject::Create("Belt");
  // The ball spans x from -0.3 to 0.7, so the plane at x = 0 cuts it off centre and both sides get
  // some of it.
  GameObject* ball = Food("Ball", {0.2f, 0.5f, 0}, Ball(0.5f, 12, 8), belt->transform());
  auto inside = materials3d::Lit(Color(1, 1, 0, 1));
  auto* item = ball->AddComponent<SliceableItem>();
  item->_insideMaterial = inside;
  item->_tag = "gift";
  int gifts = 0, normals = 0;
  // Two tags are set up so the test can show that only the event matching the item's tag is
  // raised.
  k.blade->_specialItemsEventsSetup.resize(2);
  k.blade->_specialItemsEventsSetup[0].Tag = "gift";
  k.blade->_specialItemsEventsSetup[0].Event.AddListener([&] { ++gifts; });
  k.blade->_specialItemsEventsSetup[1].Tag = "normal";
  k.blade->_specialItemsEventsSetup[1].Event.AddListener([&] { ++normals; });
  // The chop the blade makes on starting must be over first, or it could still be under way and
  // the CutEvent below would be ignored.
  k.Settle(h);
  k.Hold();
  k.blade->CutEvent();
  k.blade->CutEvent();  // ignored: a chop is under way
  EXPECT_TRUE(k.blade->invoking());
  h.Advance(0.2);
  EXPECT_FALSE(k.blade->invoking());
  EXPECT_EQ(k.cuts, 1);
  EXPECT_EQ(gifts, 1);
  EXPECT_EQ(normals, 0);
  // The cap material comes from the item that was cut, not from a setting on the knife.
  EXPECT_EQ(k.blade->CapMaterial, inside);

  // The left piece is the original object with a new name and mesh, so pointers to the item stay
  // valid; only the right piece is a new object.
  ASSERT_EQ(k.blade->lastLeft(), ball);
  EXPECT_EQ(ball->name(), "LeftSide");
  GameObject* right = k.blade->lastRight();
  ASSERT_TRUE(right);
  EXPECT_EQ(right->name(), "RightSide");
  // The new piece must share the item's parent, or it would not ride on with the belt.
  EXPECT_EQ(right->transform()->parent(), belt->transform());
  EXPECT_EQ(k.Named("RightSide"), 1);
  // The cut runs through the knife's x: the left piece below it, the right one above.
  const Mesh& leftMesh = *ball->GetComponent<MeshFilter>()->sharedMesh();
  const Mesh& rightMesh = *right->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_GT(leftMesh.vertexCount(), 0);
  ASSERT_GT(rightMesh.vertexCount(), 0);
  // Mesh vertices are local, so they are taken to world space before being compared with the
  // plane; points on the cut itself may be off by 1e-4.
  for (Vector3 p : leftMesh.vertices()) EXPECT_LE(ball->transform()->TransformPoint(p).x, 1e-4f);
  for (Vector3 p : rightMesh.vertices()) EXPECT_GE(right->transform()->TransformPoint(p).x, -1e-4f);
  // The cut faces are drawn with the inside material, a sub-mesh of their own.
  for (GameObject* piece : {ball, right}) {
    SCOPED_TRACE(piece->name());
    const auto& mats = piece->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[1], inside);
    EXPECT_FALSE(piece->GetComponent<MeshFilter>()->sharedMesh()->GetTriangles(1).empty());
    auto* c = piece->GetComponent<MeshCollider>();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->convex());
    // The collider must take the piece's new mesh, or it would keep the shape of the uncut item.
    EXPECT_EQ(c->sharedMesh(), piece->GetComponent<MeshFilter>()->sharedMesh());
    EXPECT_TRUE(piece->GetComponent<Rigidbody>());
  }
  // The right piece keeps the item's inside and tag for its own cuts.
  ASSERT_TRUE(right->GetComponent<SliceableItem>());
  EXPECT_EQ(right->GetComponent<SliceableItem>()->GetInsideMaterial(), inside);
  EXPECT_EQ(right->GetComponent<SliceableItem>()->GetTag(), "gift");
}

TEST(Blade, WhatAChopMeetsDecidesWhatHappens) {
  enum class Thing { Bare, Hard, SliceableNotHeld };
  for (Thing thing : {Thing::Bare, Thing::Hard, Thing::SliceableNotHeld}) {
    SCOPED_TRACE(static_cast<int>(thing));
    test::Harness h;
    Knife k(h);
    auto* go = GameObject::Create("Thing");
    go->AddComponent<SphereCollider>()->set_radius(0.5f);
    int own = 0, tagged = 0;
    // Both event tables feed the same counter, so an event raised from the wrong table would show
    // up as well.
    k.blade->_nonSlicibleEventsSetup.resize(1);
    k.blade->_nonSlicibleEventsSetup[0].Tag = "stone";
    k.blade->_nonSlicibleEventsSetup[0].Event.AddListener([&] { ++tagged; });
    k.blade->_specialItemsEventsSetup.resize(1);
    k.blade->_specialItemsEventsSetup[0].Tag = "normal";
    k.blade->_specialItemsEventsSetup[0].Event.AddListener([&] { ++tagged; });
    if (thing == Thing::Hard) {
      auto* hard = go->AddComponent<NonSliceableItem>();
      hard->_tag = "stone";
      hard->OnCut.AddListener([&] { ++own; });
    }
    if (thing == Thing::SliceableNotHeld) {
      // The sphere gives way to a real mesh, renderer and collider, so the only thing that keeps
      // this item whole is that no finger is down.
      Destroy(go->GetComponent<SphereCollider>());
      go->AddComponent<MeshFilter>()->set_sharedMesh(Ball(0.5f, 8, 6));
      go->AddComponent<MeshRenderer>();
      go->AddComponent<MeshCollider>()->set_sharedMesh(go->GetComponent<MeshFilter>()->sharedMesh());
      go->AddComponent<SliceableItem>();
    } else {
      k.Hold();
    }
    h.Step();
    // Two chops on the same thing show whether it answers again: a stone must leave the counters
    // at 1 and not 2.
    for (int chop = 0; chop < 2; ++chop) {
      k.blade->CutEvent();
      h.Advance(0.1);
    }
    EXPECT_EQ(go->name(), "Thing");
    EXPECT_EQ(k.cuts, 0);
    EXPECT_EQ(k.Named("RightSide"), 0);
    // A stone answers its first chop only.
    EXPECT_EQ(k.hardHits, thing == Thing::Hard ? 1 : 0);
    EXPECT_EQ(own, thing == Thing::Hard ? 1 : 0);
    EXPECT_EQ(tagged, thing == Thing::Hard ? 1 : 0);
  }
}

TEST(Blade, BigRightPiecesStayPutAndMissedCutsLeaveAnEmptyOne) {
  test::Harness h;
  Knife k(h);
  // A fine ball cut near its left: the right piece has far more than 2102 indices.
  GameObject* fine = Food("Fine", {0.35f, 0.5f, 0}, Ball(0.5f, 48, 24));
  k.Settle(h);
  k.Hold();
  // Cut is called directly, which skips the chop and its ray but still needs the hold. The ball
  // has 2208 triangles, or 6624 indices, and spans x from -0.15 to 0.85, so most of them go to the
  // right.
  k.blade->Cut(fine, {});
  GameObject* right = k.blade->lastRight();
  ASSERT_TRUE(right);
  ASSERT_GT(right->GetComponent<MeshFilter>()->sharedMesh()->triangles().size(), Blade::MaxConvexIndices);
  // Past MaxConvexIndices the right piece gets a collider that is not convex and no body, so it
  // does not tumble, while the left piece still does.
  EXPECT_FALSE(right->GetComponent<MeshCollider>()->convex());
  EXPECT_FALSE(right->GetComponent<Rigidbody>());
  EXPECT_TRUE(fine->GetComponent<Rigidbody>());
  EXPECT_TRUE(fine->GetComponent<MeshCollider>()->convex());

  // A plane that misses: the whole item stays left, the right piece is empty but made.
  GameObject* far = Food("Far", {-5, 0.5f, 0}, Ball(0.5f, 8, 6));
  // An 8 × 6 ball has 80 triangles, so 240 indices. All of them must still be in sub-mesh 0 after
  // a cut that misses.
  const size_t before = far->GetComponent<MeshFilter>()->sharedMesh()->triangles().size();
  k.blade->Cut(far, {});
  EXPECT_EQ(far->name(), "LeftSide");
  GameObject* empty = k.blade->lastRight();
  // A new right piece is made even when it is empty, so lastRight() never keeps pointing at the
  // piece from the cut before.
  ASSERT_TRUE(empty && empty != right);
  EXPECT_EQ(empty->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 0);
  EXPECT_TRUE(empty->GetComponent<MeshCollider>()->convex());
  EXPECT_TRUE(empty->GetComponent<Rigidbody>());
  EXPECT_EQ(far->GetComponent<MeshFilter>()->sharedMesh()->GetTriangles(0).size(), before);
  // The cut that missed counts too: OnItemCut is raised once per Cut made under a hold, whatever
  // the plane met.
  EXPECT_EQ(k.cuts, 2);

  // Nothing is cut once the finger is up.
  k.Lift();
  // The wait lets the grace after the lift run out; without it the hold would still stand and the
  // ball would be cut.
  h.Advance(0.1);
  GameObject* late = Food("Late", {0, 0.5f, 0}, Ball(0.5f, 8, 6));
  k.blade->Cut(late, {});
  EXPECT_EQ(late->name(), "Late");
  EXPECT_EQ(k.cuts, 2);
}

TEST(Blade, TheRoutineCutNeedsNoHoldAndRaisesNothing) {
  test::Harness h;
  Knife k(h);
  GameObject* ball = Food("Ball", {0.1f, 0.5f, 0}, Ball(0.5f, 48, 24));
  ball->AddComponent<SliceableItem>()->_tag = "normal";
  int tagged = 0;
  k.blade->_specialItemsEventsSetup.resize(1);
  k.blade->_specialItemsEventsSetup[0].Tag = "normal";
  k.blade->_specialItemsEventsSetup[0].Event.AddListener([&] { ++tagged; });
  h.Step();
  // Here the cut runs as a coroutine with no finger down. Its result is not there at once, so the
  // test steps until lastRight() is set.
  k.blade->StartCoroutine(k.blade->CutRoutine(ball, {}));
  ASSERT_TRUE(h.StepUntilReal([&] { return k.blade->lastRight() != nullptr; }, 10));
  GameObject* right = k.blade->lastRight();
  EXPECT_EQ(ball->name(), "LeftSide");
  // Both pieces move, however many triangles they have.
  EXPECT_TRUE(right->GetComponent<MeshCollider>()->convex());
  EXPECT_TRUE(right->GetComponent<Rigidbody>());
  EXPECT_TRUE(ball->GetComponent<Rigidbody>());
  EXPECT_EQ(k.cuts, 0);
  // The item's tag does match an entry in the setup, so a count of 0 shows that the routine raises
  // no tag event.
  EXPECT_EQ(tagged, 0);
}

TEST(Blade, ATagTwiceInTheSetupKeepsTheFirst) {
  test::Harness h;
  Knife k(h);
  int first = 0, second = 0;
  k.blade->_specialItemsEventsSetup.resize(2);
  for (auto& s : k.blade->_specialItemsEventsSetup) s.Tag = "normal";
  k.blade->_specialItemsEventsSetup[0].Event.AddListener([&] { ++first; });
  k.blade->_specialItemsEventsSetup[1].Event.AddListener([&] { ++second; });
  GameObject* ball = Food("Ball", {0.1f, 0.5f, 0}, Ball(0.5f, 8, 6));
  // No tag is set here, yet the "normal" event is expected, so that is the tag an item starts
  // with.
  ball->AddComponent<SliceableItem>();
  k.Settle(h);
  // The double tag is reported once, when the blade starts, and not at each cut.
  EXPECT_EQ(h.LogCount("stands twice"), 1);
  k.Hold();
  k.blade->Cut(ball, {});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// A spawner at the origin over a belt moving along +x.
struct Belt {
  explicit Belt(float speed = 2) {
    auto* carrier = GameObject::Create("MovingParent");
    // Turning the carrier 90 degrees about y points its forward, the way it moves, along +x.
    carrier->transform()->set_eulerAngles({0, 90, 0});
    moving = carrier->AddComponent<MovingParent>();
    moving->SetSpeed(speed);
    spawner = GameObject::Create("Spawner")->AddComponent<ItemSpawner>();
    spawner->_movingParent = carrier->transform();
    container = std::make_shared<ItemContainer>();
    spawner->_itemContainer = container;
  }
  // Wraps a builder that makes a new box each time the prefab is spawned. The lambda keeps only
  // the name's pointer, so the text must outlive the prefab, as a string literal does.
  static Prefab Box(const char* name) {
    return Prefab(name, [name] {
      auto* go = GameObject::Create(name);
      go->AddComponent<BoxCollider>();
      return go;
    });
  }
  int Count(const std::string& name) const {
    int n = 0;
    // Spawned copies carry "(Clone)" after the prefab's name, so callers pass the plain name.
    for (Transform* t : FindObjectsOfType<Transform>()) n += t->gameObject()->name() == name + "(Clone)" ? 1 : 0;
    return n;
  }
  MovingParent* moving = nullptr;
  ItemSpawner* spawner = nullptr;
  std::shared_ptr<ItemContainer> container;
};

TEST(ItemSpawner, TheChanceChoosesTheListItemsComeFrom) {
  const struct {
    // At 50 the mean is 100 of 200 with a deviation of about 7, so 70 to 130 lies more than four
    // deviations out and chance alone will hardly fail it. At 100 no plain item is allowed.
    float chance;
    int atLeast, atMost;  // of 200 from the chance list
  } cases[] = {{100, 200, 200}, {0, 0, 10}, {50, 70, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    test::Harness h;
    Belt belt;
    belt.container->ItemsTemplates = {Belt::Box("Plain")};
    belt.container->ProbabilityItemsTemplates = {Belt::Box("Special")};
    belt.spawner->_probabilityItemChances = c.chance;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(belt.spawner->Spawn());
    EXPECT_GE(belt.Count("Special"), c.atLeast);
    EXPECT_LE(belt.Count("Special"), c.atMost);
    EXPECT_EQ(belt.Count("Plain") + belt.Count("Special"), 200);
  }
}

TEST(ItemSpawner, EmptyPicksAndAMissingContainerSpawnNothing) {
  test::Harness h;
  Belt belt;
  // The list has an entry, but an empty one: Spawn has to report false and leave the last spawned
  // object unset.
  belt.container->ItemsTemplates = {Prefab()};
  EXPECT_FALSE(belt.spawner->Spawn());
  EXPECT_FALSE(belt.spawner->_lastSpawnedObject);
  belt.spawner->_itemContainer.reset();
  belt.spawner->StartSpawning();
  EXPECT_EQ(h.LogCount("ItemContainer is not assgined"), 1);
  EXPECT_FALSE(belt.spawner->_lastSpawnedObject);
}

TEST(ItemSpawner, ItemsFollowOneAnotherAtTheSpacingUntilTheNewestIsGone) {
  test::Harness h;
  Belt belt;
  belt.container->ItemsTemplates = {Belt::Box("Plain")};
  belt.spawner->StartSpawning();
  ASSERT_TRUE(belt.spawner->_lastSpawnedObject);
  EXPECT_EQ(belt.spawner->_lastSpawnedObject->transform()->parent(), belt.moving->transform());
  // Spacing 2 at 2 a second: about one a second.
  h.Advance(5);
  // One item comes at once and about one a second after it, so about 6 in 5 s, with one either way
  // allowed for step timing.
  EXPECT_GE(belt.Count("Plain"), 5);
  EXPECT_LE(belt.Count("Plain"), 7);
  // The items ride the belt along +x, spaced.
  GameObject* newest = belt.spawner->_lastSpawnedObject.get();
  EXPECT_NEAR(newest->transform()->position().y, 0, 1e-4f);
  EXPECT_GT(newest->transform()->position().x, 0);

  // The newest taken away before the next one comes: the belt stops filling.
  Destroy(newest);
  // The step lets the removal take effect before the remaining items are counted.
  h.Step();
  const int left = belt.Count("Plain");
  h.Advance(3);
  EXPECT_EQ(belt.Count("Plain"), left);
  // The spawner spaces each item from the newest one, so once that is gone it waits for a new
  // start, which puts one item down at once.
  belt.spawner->StartSpawning();
  EXPECT_EQ(belt.Count("Plain"), left + 1);
}

TEST(Destroyer, WhatReachesTheEndOfTheBeltIsGone) {
  test::Harness h;
  Belt belt(4);
  belt.container->ItemsTemplates = {Belt::Box("Plain")};
  auto* end = GameObject::Create("End");
  end->transform()->set_position({6, 0, 0});
  end->AddComponent<BoxCollider>()->set_isTrigger(true);
  // The end is a trigger with a kinematic body, so it notices what reaches it but is not pushed or
  // pulled down itself.
  end->AddComponent<Rigidbody>()->set_isKinematic(true);
  end->AddComponent<Destroyer>();
  belt.spawner->StartSpawning();
  // A Ref turns empty when its object is destroyed, so it can be tested afterwards, which a plain
  // pointer cannot.
  Ref<GameObject> first(belt.spawner->_lastSpawnedObject.get());
  // A piece with a body of its own, riding the belt.
  auto* piece = GameObject::Create("Piece", belt.moving->transform());
  piece->transform()->set_position({-1, 0, 0});
  piece->AddComponent<SphereCollider>()->set_radius(0.3f);
  // Without gravity the piece stays level with the belt and reaches the end instead of falling
  // under it.
  piece->AddComponent<Rigidbody>()->set_useGravity(false);
  Ref<GameObject> rider(piece);
  // At 4 a second the item is at x = 4 and the piece at x = 3 after 1 s, both short of the end at
  // 6. After 3.5 s they would be at 14 and 13, well past it.
  h.Advance(1);
  EXPECT_TRUE(first);
  EXPECT_TRUE(rider);
  h.Advance(2.5);
  EXPECT_FALSE(first);
  EXPECT_FALSE(rider);
}

}  // namespace
