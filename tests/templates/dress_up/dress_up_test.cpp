// Dress-up: the four steps in order, each stand in and out, wrong drops shaking back (off the
// character and on an earlier step's place), delays, the sparkle, and starting it late, twice or
// never.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "templates/dress_up/DressUpGameManager.h"
#include "templates/helpers/PlayScene.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::GameTemplates::DressUp::DressUpGameManager;
using game::MavoBase::GameUtils::Scripts::Draggable;
namespace U = game::MavoBase::GameTemplates::UtilityScripts;

namespace {

void ExpectAt(const Transform* t, Vector3 p, const char* what) {
  EXPECT_NEAR(t->position().x, p.x, 1e-3f) << what;
  EXPECT_NEAR(t->position().y, p.y, 1e-3f) << what;
}

// 100 pixels a unit: the view is x -6.4..6.4, y -3.6..3.6. The character's four places are on
// the left, the stands at rest on the right.
class DressUp : public ::testing::Test {
 protected:
  static constexpr Vector3 kHatStand{3, 2, 0}, kHanger{3, 1, 0}, kRack{3, -2, 0};
  static constexpr std::array<Vector3, 4> kAreas{{{-4, 2.6f, 0}, {-4, 0.9f, 0}, {-4, -0.8f, 0}, {-4, -2.6f, 0}}};
  static constexpr Vector3 kNowhere{0, -3, 0};

  void SetUp() override {
    Screen::SetResolution(1280, 720);
    auto* cam = test::MainCamera(3.6f);
    cam->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask = ~LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }

  DressUpGameManager* Make(bool sparkle = true) {
    auto* g = GameObject::Create("Wardrobe");
    g->SetActive(false);
    m = g->AddComponent<DressUpGameManager>();
    auto icon = U::PlainSprite({1, 1});
    m->_hatIcon = m->_topIcon = m->_bottomIcon = m->_shoesIcon = icon;
    std::vector<Ref<GameObject>>* parts[4] = {&m->_hatParts, &m->_topParts, &m->_bottomParts, &m->_shoesParts};
    Ref<Transform>* places[4] = {&m->_hatPosition, &m->_topPosition, &m->_bottomPosition, &m->_shoesPosition};
    for (size_t i = 0; i < 4; ++i) {
      const std::string tag = DressUpGameManager::Tags[i];
      // Two pieces for each garment (a left and a right shoe).
      for (const char* side : {"Left", "Right"}) {
        auto* piece = GameObject::Create(tag + side);
        piece->SetActive(false);
        parts[i]->emplace_back(piece);
      }
      auto* area = GameObject::Create(tag + "Place")->transform();
      area->set_position(kAreas[i]);
      area->set_localScale({2.0f, 1.4f, 1.0f});
      *places[i] = area;
    }
    auto stand = [](const char* name, Vector3 at, int holders) {
      auto* t = GameObject::Create(name)->transform();
      t->set_position(at);
      for (int k = 0; k < holders; ++k) GameObject::Create(std::string(name) + "Holder" + std::to_string(k), t)->SetActive(false);
      return t;
    };
    m->_clothStand = stand("HatStand", kHatStand, 1);
    m->_hanger = stand("Hanger", kHanger, 2);
    m->_shoeRack = stand("ShoeRack", kRack, 1);
    if (sparkle) {
      effect = GameObject::Create("Sparkle")->AddComponent<ParticleSystem>();
      effect->main.playOnAwake = false;
      m->_particleEffect = effect;
    }
    Event<>* events[4] = {&m->OnHatPlaced, &m->OnTopPlaced, &m->OnBottomPlaced, &m->OnShoesPlaced};
    for (size_t i = 0; i < 4; ++i) events[i]->AddListener(m, [this, i] { ++placed[i]; });
    m->OnGameComplete.AddListener(m, [this] { ++completed; });
    return m;
  }

  // Takes the icon, moves it slowly to `to`, holds it there a moment and lets go; then every
  // tween settles.
  void DragIcon(Draggable* icon, Vector3 to) {
    test::Pointer finger(h);
    const Vector3 from = icon->transform()->position();
    finger.PressAt(from);
    for (int i = 1; i <= 20; ++i) finger.MoveTo(from + (to - from) * (static_cast<float>(i) / 20.0f));
    for (int i = 0; i < 20; ++i) finger.MoveTo(to);
    finger.ReleaseAt(to);
  }

  test::Harness h;
  DressUpGameManager* m = nullptr;
  ParticleSystem* effect = nullptr;
  std::array<int, 4> placed{};
  int completed = 0;
};

TEST_F(DressUp, AChildDressesTheCharacterStepByStep) {
  Make();
  m->gameObject()->SetActive(true);
  h.Step();
  struct StepCase {
    Transform* stand;
    Vector3 rest, out;
    int holder;
  };
  const StepCase steps[4] = {
      {m->_clothStand.get(), kHatStand, kHatStand + Vector3{5, 0, 0}, 0},
      {m->_hanger.get(), kHanger, kHanger + Vector3{0, 5, 0}, 0},
      {m->_hanger.get(), kHanger, kHanger + Vector3{0, 5, 0}, 1},
      {m->_shoeRack.get(), kRack, kRack + Vector3{5, 0, 0}, 0},
  };
  // Out of view from the first frame.
  Transform* places[4] = {m->_hatPosition.get(), m->_topPosition.get(), m->_bottomPosition.get(), m->_shoesPosition.get()};
  const std::vector<Ref<GameObject>>* parts[4] = {&m->_hatParts, &m->_topParts, &m->_bottomParts, &m->_shoesParts};
  for (const StepCase& s : steps) ExpectAt(s.stand, s.out, "before the start");
  EXPECT_EQ(m->Step(), -1);
  m->OnGameInit();

  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(DressUpGameManager::Tags[i]);
    const StepCase& s = steps[i];
    const std::string tag = DressUpGameManager::Tags[i];
    Transform* holder = s.stand->GetChild(s.holder);
    EXPECT_EQ(m->Step(), i);
    ASSERT_NE(m->CurrentDraggable(), nullptr);
    Draggable* icon = m->CurrentDraggable();
    EXPECT_EQ(icon->gameObject()->name(), tag + " Draggable");
    EXPECT_EQ(icon->transform()->parent(), holder);
    EXPECT_EQ(icon->tagToCompare, tag);
    EXPECT_EQ(m->CurrentContainer()->gameObject()->name(), tag + " Container");
    EXPECT_EQ(m->CurrentContainer()->transform()->parent(), places[i]);
    EXPECT_TRUE(holder->gameObject()->activeSelf());
    // With no delay the stand slides in at once and is at rest in half a second.
    h.Advance(0.25);
    EXPECT_FALSE(m->StandReady());
    h.Advance(0.3);
    ExpectAt(s.stand, s.rest, "slid in");
    EXPECT_TRUE(m->StandReady());

    // Dropped off the character, or on the place of the step before (a place of another tag): it
    // shakes back to the stand, nothing is put on.
    DragIcon(icon, i == 0 ? kNowhere : kAreas[static_cast<size_t>(i - 1)]);
    h.Advance(1.5);
    ExpectAt(icon->transform(), holder->position(), "back on its stand");
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(placed[static_cast<size_t>(i)], 0);
    EXPECT_EQ(m->Step(), i);
    for (const Ref<GameObject>& part : *parts[i])
      EXPECT_FALSE(part->activeSelf());

    DragIcon(icon, kAreas[static_cast<size_t>(i)]);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    for (const Ref<GameObject>& part : *parts[i])
      EXPECT_TRUE(part->activeSelf());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(placed[static_cast<size_t>(k)], k <= i ? 1 : 0) << k;
    EXPECT_TRUE(effect->isPlaying());
    ExpectAt(effect->transform(), kAreas[static_cast<size_t>(i)], "sparkle");
    effect->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // The next step waits for this stand to leave.
    EXPECT_EQ(m->Step(), i);
    EXPECT_EQ(completed, 0);
    h.Advance(0.6);
    // The hanger comes straight back with the bottom once it has taken the top away.
    if (i != 1) ExpectAt(s.stand, s.out, "slid out");
    EXPECT_FALSE(holder->gameObject()->activeSelf());
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(m->Step(), 4);
  EXPECT_EQ(m->CurrentDraggable(), nullptr);
}

TEST_F(DressUp, NothingComesUntilTheGameStarts) {
  Make();
  m->gameObject()->SetActive(true);
  h.Advance(3.0);
  ExpectAt(m->_clothStand.get(), kHatStand + Vector3{5, 0, 0}, "hat stand");
  ExpectAt(m->_hanger.get(), kHanger + Vector3{0, 5, 0}, "hanger");
  ExpectAt(m->_shoeRack.get(), kRack + Vector3{5, 0, 0}, "shoe rack");
  EXPECT_EQ(m->CurrentDraggable(), nullptr);
  EXPECT_EQ(GameObject::Find("Hat Draggable"), nullptr);
}

TEST_F(DressUp, AStandWaitsForItsDelay) {
  Make();
  m->_topDelay = 1.0f;
  m->gameObject()->SetActive(true);
  h.Step();
  m->OnGameInit();
  h.Advance(0.6);
  DragIcon(m->CurrentDraggable(), kAreas[0]);
  h.Advance(0.6);
  ASSERT_EQ(m->Step(), 1);
  h.Advance(0.9);
  ExpectAt(m->_hanger.get(), kHanger + Vector3{0, 5, 0}, "still waiting");
  h.Advance(0.7);
  ExpectAt(m->_hanger.get(), kHanger, "in after its delay");
}

// The sequence starts a mini-game before its components have started, and a second start (a
// button pressed twice) must not build a second set of icons.
TEST_F(DressUp, StartedEarlyAndTwiceWithoutASparkle) {
  Make(/*sparkle=*/false);
  m->gameObject()->SetActive(true);
  m->OnGameInit();
  m->OnGameInit();
  h.Step();
  EXPECT_TRUE(h.LogContains("the second start is left out"));
  m->OnGameInit();
  EXPECT_EQ(m->Step(), 0);
  h.Advance(0.6);
  ExpectAt(m->_clothStand.get(), kHatStand, "slid in from out of view");
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(m->CurrentDraggable(), nullptr) << i;
    DragIcon(m->CurrentDraggable(), kAreas[static_cast<size_t>(i)]);
    h.Advance(1.2);
  }
  EXPECT_EQ(placed, (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(FindObjectsOfType<Draggable>(true).size(), 4u);
}

}  // namespace
