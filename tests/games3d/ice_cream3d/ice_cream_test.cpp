// The ice-cream kitchen: doors toggled by real taps only, one-shot ingredient triggers and the
// mixture's colour as water, milk and juice go in.
#include <gtest/gtest.h>

#include "games3d/ice_cream3d/IceCreamKitchen.h"
#include "engine/input/event_system.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using namespace game::IceCreamGame;
using namespace game::IceCreamGame::InteractableObjects;

namespace {

// Checks each channel to within 0.001. The label goes into a scoped trace, so a failure names the
// step it came from, and the EXPECT form lets all four channels report in one run.
void ExpectColor(Color got, Color want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(got.r, want.r, 1e-3f);
  EXPECT_NEAR(got.g, want.g, 1e-3f);
  EXPECT_NEAR(got.b, want.b, 1e-3f);
  EXPECT_NEAR(got.a, want.a, 1e-3f);
}

// The door is driven through the whole input path: the camera's raycaster and the event system
// have to find its box collider before a press can reach it. The listeners count events while the
// angle checks follow the swing, so an event without movement, or movement without an event, would
// show.
TEST(IceCreamKitchen, ADoorTogglesOnATapButNotOnALongPressADragOrWhileDisabled) {
  test::Harness h;
  Screen::SetResolution(1280, 720);
  test::MainCamera(3.6f)->gameObject()->AddComponent<PhysicsRaycaster>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* g = GameObject::Create("FridgeDoor");
  g->AddComponent<BoxCollider>()->set_size({2, 3, 0.2f});
  auto* door = g->AddComponent<Door>();
  door->_doorOpenAngles = {0, 100, 0};
  int opens = 0, closes = 0;
  door->OnDoorOpen.AddListener([&] { ++opens; });
  door->OnDoorClose.AddListener([&] { ++closes; });
  test::Pointer pointer(h);
  h.Step();

  // A long press does nothing, nor does a drag across the door.
  pointer.PressAt({0, 0, 0});
  // Holding for 0.3 s is already too long for the release to count as a tap.
  h.Advance(0.3);
  pointer.ReleaseAt({0, 0, 0});
  // Both ends of the drag lie on the door, which spans x from -1 to 1, so only the movement sets
  // this apart from a tap.
  pointer.DragWorld({-0.5f, 0, 0}, {0.5f, 0, 0}, 2);
  EXPECT_EQ(opens, 0);
  EXPECT_FALSE(door->isDoorOpen());

  pointer.TapAt({0, 0, 0});
  // The open event is counted straight after the tap, before the 0.6 s given to the swing.
  EXPECT_EQ(opens, 1);
  h.Advance(0.6);
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 100, 0.5f);

  // Disabling blocks the direct CloseDoor call as well as the tap, and leaves the door standing at
  // its open angle.
  door->set_IsDoorDisabled(true);
  pointer.TapAt({0, 0, 0});
  door->CloseDoor();
  h.Advance(0.6);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(door->isDoorOpen());
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 100, 0.5f);

  door->set_IsDoorDisabled(false);
  pointer.TapAt({0, 0, 0});
  h.Advance(0.6);
  EXPECT_EQ(closes, 1);
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 0, 0.5f);
  door->CloseDoor();  // already closed
  EXPECT_EQ(closes, 1);
}

// The zone reaches 0.5 from the origin and a bottle's radius is 0.2, so a bottle parked at x = 3
// or -3 is well clear of it and one at the origin is inside.
TEST(IceCreamKitchen, ATriggerTakesOnlyItsColliderAndOnlyOnce) {
  test::Harness h;
  auto* bowl = GameObject::Create("Bowl");
  auto* zone = bowl->AddComponent<BoxCollider>();
  zone->set_size({1, 1, 1});
  zone->set_isTrigger(true);
  auto* trigger = bowl->AddComponent<Trigger>();

  auto makeBottle = [](const char* name, Vector3 at) {
    auto* b = GameObject::Create(name);
    b->transform()->set_position(at);
    b->AddComponent<SphereCollider>()->set_radius(0.2f);
    // Kinematic, so a bottle stays where the test puts it instead of falling.
    b->AddComponent<Rigidbody>()->set_isKinematic(true);
    return b;
  };
  auto* milk = makeBottle("Milk", {3, 0, 0});
  auto* juice = makeBottle("Juice", {-3, 0, 0});
  trigger->_collider = milk->GetComponent<Collider>();
  int entered = 0, dragEnds = 0;
  trigger->_onTriggerEnter.AddListener([&] { ++entered; });
  trigger->_onDragEnd.AddListener([&] { ++dragEnds; });
  h.Step();

  // The wrong bottle first: no entry, and letting go sends it back.
  juice->transform()->set_position({0, 0, 0});
  // Time has to run with the bottle inside, or the overlap would never be noticed and the zero
  // count below would prove nothing.
  h.Advance(0.1);
  trigger->DragEnd();
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(dragEnds, 1);
  juice->transform()->set_position({-3, 0, 0});

  // Two full trips in and out: the second entry must not raise the count again.
  for (int i = 0; i < 2; ++i) {
    milk->transform()->set_position({0, 0, 0});
    h.Advance(0.1);
    milk->transform()->set_position({3, 0, 0});
    h.Advance(0.1);
  }
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(trigger->isComplete());
  trigger->DragEnd();  // in for good: nothing goes back
  EXPECT_EQ(dragEnds, 1);
}

// A mixture wired to one sparkle, one pour effect and one liquid mesh. The harness parameter is
// unused, but it obliges the caller to have one before any object is created.
struct Bowl {
  explicit Bowl(test::Harness&) {
    BuildScope build;
    auto* g = GameObject::Create("Mixture");
    mix = g->AddComponent<MixtureColours>();
    mix->_waterColor = Color(0.6f, 0.8f, 1, 1);
    mix->_milkColor = Color(1, 1, 1, 1);
    mix->_juiceColor = Color(1, 0.5f, 0, 1);
    // This equals the juice colour moved thirty percent towards white: 0.5 becomes 0.65 and 0
    // becomes 0.3.
    mix->_milkAndJuiceColor = Color(1, 0.65f, 0.3f, 1);
    sparkle = g->AddComponent<ParticleSystem>();
    mix->_colorChangeParticles = {sparkle};
    auto* pourGo = GameObject::Create("Pour");
    pour = pourGo->AddComponent<ParticleSystem>();
    mix->_bowlPouringEffect = pour;
    auto* liquid = GameObject::Create("Liquid");
    liquid->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Create());
    mesh = liquid->AddComponent<MeshRenderer>();
    mesh->set_sharedMaterial(Material::Create("Standard"));
    mix->_colorChangeMeshRenderers = {mesh};
  }
  MixtureColours* mix = nullptr;
  ParticleSystem* sparkle = nullptr;
  ParticleSystem* pour = nullptr;
  MeshRenderer* mesh = nullptr;
};

// The particles take a new colour at once, while the liquid's mesh waits a second and then blends.
// Each 2.1 s advance covers both the wait and the blend.
TEST(IceCreamKitchen, TheMixtureTakesTheColourOfWhatWentInAfterASecond) {
  test::Harness h;
  Bowl b(h);
  h.Step();
  ExpectColor(b.pour->main.startColor.color, Color(1, 0.65f, 0.3f, 1), "the pour at start");
  EXPECT_NEAR(b.pour->colorOverLifetime.color.Evaluate(0.9f).a, 0.5f, 1e-3f);  // fading after 0.8

  b.mix->SetAllColorToWater();
  ExpectColor(b.sparkle->main.startColor.color, Color(0.6f, 0.8f, 1, 1), "water sparkle");
  h.Advance(0.9);
  ExpectColor(b.mesh->material()->color(), Color::white(), "a second's wait first");
  h.Advance(1.2);
  // The water colour was given with alpha 1, so the 0.5 comes from the mixture's own rule and not
  // from the colour field.
  ExpectColor(b.mesh->material()->color(), Color(0.6f, 0.8f, 1, 0.5f), "water alone: see-through");

  b.mix->SetAllColorToMilk();
  h.Advance(2.1);
  ExpectColor(b.mesh->material()->color(), Color(1, 1, 1, 0.5f), "milk on water");
  b.mix->SetAllColorToJuice();
  h.Advance(2.1);
  ExpectColor(b.mesh->material()->color(), Color(1, 0.65f, 0.3f, 1), "milk and juice: solid");

  // Juice alone, with no water, is solid too.
  Bowl other(h);
  h.Step();
  // This bowl has its own mixture, so nothing carries over from the first. The colour is read with
  // no time passing, which shows that MixtureColor gives the target and not the mesh's current
  // blend.
  other.mix->SetAllColorToJuice();
  ExpectColor(other.mix->MixtureColor(), Color(1, 0.5f, 0, 1), "juice alone");
}

TEST(IceCreamKitchen, TheJuiceColourComesFromItsMeshAndLightensTheMix) {
  test::Harness h;
  Bowl b(h);
  auto* juiceGo = GameObject::Create("Juice");
  juiceGo->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Create());
  auto* juice = juiceGo->AddComponent<MeshRenderer>();
  auto mat = Material::Create("Standard");
  // An alpha below 1 lets the test see that lightening applies to alpha too.
  mat->set_color(Color(0.5f, 0, 1, 0.5f));
  juice->set_sharedMaterial(mat);
  b.mix->_juiceMesh = juice;
  h.Step();
  // Replaces both the juice and the milk-and-juice colours that the bowl was built with.
  b.mix->SetJuiceColor();
  ExpectColor(b.mix->_juiceColor, Color(0.5f, 0, 1, 0.5f), "read from the mesh");
  // Each channel c becomes c + 0.3 x (1 - c): 0.5 gives 0.65, 0 gives 0.3, 1 stays 1, and alpha
  // goes from 0.5 to 0.65.
  ExpectColor(b.mix->_milkAndJuiceColor, Color(0.65f, 0.3f, 1, 0.65f), "thirty percent towards white");
  ExpectColor(b.pour->main.startColor.color, Color(0.65f, 0.3f, 1, 0.65f), "the pour follows");
}

}  // namespace
