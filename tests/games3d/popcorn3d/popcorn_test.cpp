// The popcorn machine: the kernel pool, pouring while a finger holds the pan, and a kernel's
// life from the pour to popping, burning and being put back in the pool.
#include <gtest/gtest.h>

#include <memory>

#include "games3d/popcorn3d/Popcorn.h"
#include "ads/TouchBlockBoolHandler.h"
#include "services/core/PlayerPrefsHandler.h"
#include "engine/audio/audio_source.h"
#include "engine/input/event_system.h"
#include "engine/input/test_pointer.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using namespace game::Popcorn3D;

namespace {

// A kernel as the scene's templates make it: the body and the Pop on the root, the popped corn
// (off) as child 0 and the kernel's mesh as child 1.
GameObject* BuildKernel(bool poppable) {
  auto* k = GameObject::Create(poppable ? "Kernel" : "Dud");
  k->AddComponent<SphereCollider>()->set_radius(0.05f);
  k->AddComponent<Rigidbody>();
  auto* corn = GameObject::Create("Corn");
  corn->transform()->SetParent(k->transform(), false);
  corn->AddComponent<MeshFilter>();
  corn->AddComponent<MeshRenderer>();
  corn->AddComponent<TrailRenderer>()->set_enabled(false);
  corn->SetActive(false);
  auto* mesh = GameObject::Create("Seed");
  mesh->transform()->SetParent(k->transform(), false);
  mesh->AddComponent<MeshFilter>();
  mesh->AddComponent<MeshRenderer>();
  auto* pop = k->AddComponent<Pop>();
  pop->isPoppable = poppable;
  pop->seed = k;
  pop->_poppCornMesh = {Mesh::Create(), Mesh::Create()};
  return k;
}

// The machine seen from the front: a pan the finger ray hits behind the kernels, the kernels' holder, a
// fog emitter and the scene's two sounds.
struct Machine {
  explicit Machine(test::Harness& h) : pointer(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera(3.6f);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* pan = GameObject::Create("Pan");
    pan->set_tag("Player");
    pan->transform()->set_position({0, 0, 1});  // behind the falling kernels
    pan->AddComponent<BoxCollider>()->set_size({12, 8, 0.1f});
    BuildScope build;
    auto* fogGo = GameObject::Create("Fog");
    fog = fogGo->AddComponent<ParticleSystem>();
    fog->main.playOnAwake = false;
    fogGo->AddComponent<FogEmitter>()->particleSystem = fog;
    auto* sound = GameObject::Create("Sounds")->AddComponent<AudioManager>();
    for (const char* n : {"pop", "pop2"}) {
      Sound s;
      s.name = n;
      s.clip = AudioClip::Create(n, std::vector<int16_t>(4410, 1000), 1, 44100);
      sound->sounds.push_back(s);
    }
    audio = sound;
    holder = GameObject::Create("SeedHolder");
    hint = GameObject::Create("TapCanvas");
    spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    spawner->popableSeed = Prefab("Kernel", [] { return BuildKernel(true); });
    spawner->unpopableSeed = Prefab("Dud", [] { return BuildKernel(false); });
    spawner->seedHolder = holder->transform();
    spawner->tapCanvas = hint;
  }
  int Active() const {
    int n = 0;
    for (const auto& k : spawner->pool()) n += k->activeSelf() ? 1 : 0;
    return n;
  }
  test::Pointer pointer;
  Spawner* spawner = nullptr;
  AudioManager* audio = nullptr;
  ParticleSystem* fog = nullptr;
  GameObject* holder = nullptr;
  GameObject* hint = nullptr;
};

TEST(Popcorn3D, ThePoolHoldsEveryFifthKernelAsADudAllStillAndOff) {
  test::Harness h;
  Machine m(h);
  h.Step();
  const auto& pool = m.spawner->pool();
  ASSERT_EQ(pool.size(), 250u);
  int duds = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    GameObject* k = pool[i].get();
    const Pop* pop = k->GetComponent<Pop>();
    EXPECT_EQ(pop->isPoppable, i % 5 != 0) << i;
    duds += pop->isPoppable ? 0 : 1;
    EXPECT_FALSE(k->activeSelf());
    EXPECT_TRUE(k->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(k->transform()->parent(), m.holder->transform());
    const Vector3 p = k->transform()->position();
    EXPECT_GE(p.x, -2);
    EXPECT_LE(p.x, 2);
    EXPECT_GE(p.z, 0);
    EXPECT_LE(p.z, 0.375f);
    if (pop->isPoppable)
      EXPECT_FLOAT_EQ(p.y, 1.8f);
    else
      EXPECT_TRUE(p.y >= 1.8f && p.y <= 2.4f) << p.y;
  }
  EXPECT_EQ(duds, 50);
}

TEST(Popcorn3D, HoldingThePanPoursAKernelATenthOfASecondWhereTheFingerIs) {
  test::Harness h;
  Machine m(h);
  h.Step();
  // Held at world x = 0.5: kernels land at 3 x 0.5.
  m.pointer.PressAt({0.5f, 0, 1});
  EXPECT_FALSE(m.hint->activeSelf());
  h.Advance(0.45);
  const int poured = m.Active();
  EXPECT_GE(poured, 4);
  EXPECT_LE(poured, 6);
  const GameObject* first = m.spawner->pool().back().get();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(first->GetComponent<Rigidbody>()->isKinematic());
  // Poured kernels go to the back of the queue, the next one waits at the front.
  EXPECT_FALSE(m.spawner->pool().front()->activeSelf());
  m.pointer.ReleaseAt({0.5f, 0, 1});
  h.Advance(0.5);
  EXPECT_LE(m.Active(), poured + 1);
  int placed = 0;
  for (const auto& k : m.spawner->pool())
    if (k->activeSelf() && k->GetComponent<Pop>()->timer < 1) placed += std::abs(k->transform()->position().x - 1.5f) < 0.3f;
  EXPECT_GE(placed, 3);

  // A finger on the banner pours nothing.
  auto* blocker = GameObject::Create("Blocker")->AddComponent<game::AdsAreaBlocker::TouchBlockBoolHandler>();
  h.Step();
  blocker->isOnTouchBlock = true;
  h.Advance(2);
  const int idle = m.Active();
  m.pointer.PressAt({0, 0, 0});
  h.Advance(0.5);
  EXPECT_LE(m.Active(), idle);
}

TEST(Popcorn3D, AKernelPopsOnceBurnsInThePanAndComesBackClean) {
  test::Harness h;
  Machine m(h);
  h.Step();
  GameObject* k = nullptr;
  for (const auto& r : m.spawner->pool())
    if (r->GetComponent<Pop>()->isPoppable) {
      k = r.get();
      break;
    }
  ASSERT_NE(k, nullptr);
  auto* pop = k->GetComponent<Pop>();
  const Vector3 home = k->transform()->localPosition();
  k->GetComponent<Rigidbody>()->set_isKinematic(true);  // held still: the timing is what counts here
  k->SetActive(true);
  GameObject* corn = k->transform()->GetChild(0)->gameObject();
  GameObject* seed = k->transform()->GetChild(1)->gameObject();
  h.Advance(2.9);
  EXPECT_FALSE(pop->poped);
  EXPECT_FALSE(corn->activeSelf());
  h.Advance(0.2);
  EXPECT_TRUE(pop->poped);
  EXPECT_TRUE(corn->activeSelf());
  EXPECT_FALSE(seed->GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(corn->GetComponent<TrailRenderer>()->enabled());
  const auto popped = corn->GetComponent<MeshFilter>()->sharedMesh();
  EXPECT_TRUE(popped == pop->_poppCornMesh[0] || popped == pop->_poppCornMesh[1]);
  h.Advance(1.5);
  EXPECT_EQ(corn->GetComponent<MeshFilter>()->sharedMesh(), popped);  // one pop only

  pop->inPan = true;
  h.Advance(5.5);  // past 10 s
  EXPECT_EQ(corn->GetComponent<MeshRenderer>()->material()->color(), Pop::Burnt());
  k->transform()->set_localPosition(home + Vector3(0.5f, 0, 0));
  h.Advance(2);  // past 12 s: off, and reset for the next pour
  EXPECT_FALSE(k->activeSelf());
  EXPECT_EQ(pop->timer, 0);
  EXPECT_FALSE(pop->poped);
  EXPECT_FALSE(pop->inPan);
  EXPECT_FALSE(corn->activeSelf());
  EXPECT_TRUE(seed->GetComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(corn->GetComponent<MeshRenderer>()->material()->color(), Color::white());
  EXPECT_EQ(k->transform()->localPosition(), home);
  EXPECT_EQ(m.fog->particleCount(), 0);  // the end of its life is no retirement
}

TEST(Popcorn3D, ADudGreysThenRetiresWithFogAndAFallRetiresAnyKernel) {
  test::Harness h;
  Machine m(h);
  h.Step();
  GameObject* dud = m.spawner->pool().front().get();
  ASSERT_FALSE(dud->GetComponent<Pop>()->isPoppable);
  dud->GetComponent<Rigidbody>()->set_isKinematic(true);
  dud->SetActive(true);
  GameObject* seed = dud->transform()->GetChild(1)->gameObject();
  h.Advance(6.6);
  EXPECT_EQ(seed->GetComponent<MeshRenderer>()->material()->color(), Pop::DudGrey());
  EXPECT_FALSE(dud->GetComponent<Pop>()->poped);
  EXPECT_EQ(m.fog->particleCount(), 0);
  h.Advance(2);
  EXPECT_FALSE(dud->activeSelf());
  EXPECT_GT(m.fog->particleCount(), 0);
  EXPECT_EQ(seed->GetComponent<MeshRenderer>()->material()->color(), Color::white());

  h.Advance(4.5);  // the burst is over
  m.fog->Clear();
  GameObject* k = m.spawner->pool()[1].get();
  k->SetActive(true);
  k->GetComponent<Rigidbody>()->set_isKinematic(false);  // falling freely in front of the pan
  ASSERT_TRUE(h.StepUntil([&] { return !k->activeSelf(); }, 3.0));
  h.Step();
  EXPECT_GT(m.fog->particleCount(), 0);
}

TEST(Popcorn3D, SoundsPlayByNameOnlyWithTheSoundsSwitchOn) {
  test::Harness h;
  Machine m(h);
  h.Step();
  m.audio->Play("pop");
  EXPECT_TRUE(m.audio->sounds[0].source->isPlaying());
  EXPECT_FALSE(m.audio->sounds[1].source->isPlaying());
  m.audio->Play("crackle");
  m.audio->Play("crackle");
  EXPECT_EQ(h.LogCount("\"crackle\""), 1);
  // With the sounds switched off nothing plays.
  m.audio->sounds[1].source->Stop();
  game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::SoundsStatus, false);
  m.audio->Play("pop2");
  EXPECT_FALSE(m.audio->sounds[1].source->isPlaying());
  game::PlayerPrefsHandler::SetPrefValue(game::PrefsAttribute::SoundsStatus, true);
  // A second manager takes its object away and leaves the first in charge.
  auto* more = GameObject::Create("More");
  more->AddComponent<AudioManager>();
  h.Step();
  EXPECT_EQ(AudioManager::instance(), m.audio);
  EXPECT_EQ(GameObject::Find("More"), nullptr);
}

}  // namespace
