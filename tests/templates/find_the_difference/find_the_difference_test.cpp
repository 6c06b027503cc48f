// Find the difference with three differences, played with taps on both pictures.
#include <gtest/gtest.h>

#include "minigame/StarProgressPanel.h"
#include "minigame/touch/Tappable.h"
#include "templates/find_the_difference/FindTheDifference.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::MavoBase::Core::Scripts::StarProgressPanel;
using game::MavoBase::GameTemplates::FindTheDifference::Scripts::FindTheDifference;
using game::MavoBase::GameUtils::Scripts::Tappable;

namespace {

// Builds a running game with two pictures, at x = -3 and x = 3, and three zones that exist only
// under the first. The game itself makes the second set when the root is activated, after which
// Zone, Circle and Tap work alike on either picture.
struct Pictures {
  // Inside the initialiser list h means the parameter, so the pointer gets the harness even though
  // the member h is declared after it.
  explicit Pictures(test::Harness& h) : pointer(h), h(h) {
    Screen::SetResolution(1280, 720);
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* root = GameObject::Create("Differences Game");
    // Kept inactive until the zones, the sprites and the panel are in place, because the game
    // copies and counts the zones as it starts.
    root->SetActive(false);
    image1 = Picture("Image1", root->transform(), -3);
    image2 = Picture("Image2", root->transform(), 3);
    // Left over from an earlier layout: replaced at start.
    GameObject::Create("Differences", image2->transform());
    auto* zones = GameObject::Create("Differences", image1->transform());
    const Vector3 at[] = {{-1, 1, 0}, {0.5f, 0, 0}, {1, -1.2f, 0}};
    for (int i = 0; i < 3; ++i) {
      // The names end in "(Clone)" on purpose: the copies on the second picture are expected
      // without that ending, as "Difference0" and so on.
      auto* z = GameObject::Create("Difference" + std::to_string(i) + "(Clone)", zones->transform());
      z->transform()->set_localPosition(at[i]);
      z->transform()->set_localScale({1.2f, 1.2f, 1});
      z->AddComponent<CircleCollider2D>()->set_radius(0.4f);
      auto* circle = GameObject::Create("Circle", z->transform())->AddComponent<SpriteRenderer>();
      circle->set_sprite(Sprites::Placeholder("circle"));
      // An order other than the default, so the test can tell that the copied circle kept it.
      circle->sortingOrder = 7;
      z->AddComponent<Tappable>();
    }
    panel = GameObject::Create("Stars", root->transform())->AddComponent<StarProgressPanel>();
    game = root->AddComponent<FindTheDifference>();
    game->image1Transform = image1->transform();
    game->image2Transform = image2->transform();
    game->starProgressPanel = panel;
    game->image1Sprite = Sprites::Placeholder("one");
    game->image2Sprite = Sprites::Placeholder("two");
    game->onGameComplete.AddListener(game, [this] { ++ended; });
    root->SetActive(true);
    h.Step(2);
  }

  static GameObject* Picture(const char* name, Transform* parent, float x) {
    auto* g = GameObject::Create(name, parent);
    g->transform()->set_position({x, 0, 0});
    GameObject::Create("Renderer", g->transform())->AddComponent<SpriteRenderer>();
    return g;
  }
  // Looks the zones up by name on every call. For the second picture this gives the mirrored zones
  // only once the game has started and the old "Differences" object is gone.
  Transform* Zone(GameObject* image, int i) const { return image->transform()->Find("Differences")->GetChild(i); }
  GameObject* Circle(GameObject* image, int i) const { return Zone(image, i)->GetChild(0)->gameObject(); }
  void Tap(GameObject* image, int i) {
    pointer.TapAt(Zone(image, i)->position());
    h.Step();
  }

  test::Pointer pointer;
  // Only a reference is kept, so the harness must outlive this object; the tests declare it first
  // for that reason.
  test::Harness& h;
  GameObject *image1 = nullptr, *image2 = nullptr;
  StarProgressPanel* panel = nullptr;
  FindTheDifference* game = nullptr;
  int ended = 0;
};

}  // namespace

TEST(FindTheDifference, TheZonesAreMirroredOntoTheSecondPictureHiddenAndCounted) {
  test::Harness h;
  Pictures p(h);
  // The children are counted by name because Find would return a single match and so hide a
  // leftover second one.
  int differencesChildren = 0;
  for (int c = 0; c < p.image2->transform()->childCount(); ++c)
    differencesChildren += p.image2->transform()->GetChild(c)->name() == "Differences";
  EXPECT_EQ(differencesChildren, 1) << "the old one is replaced";
  ASSERT_EQ(p.game->_rightColumnTappables.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    Transform *left = p.Zone(p.image1, i), *right = p.Zone(p.image2, i);
    EXPECT_EQ(right->name(), "Difference" + std::to_string(i));
    EXPECT_EQ(right->localPosition(), left->localPosition());
    EXPECT_EQ(right->localScale(), left->localScale());
    // The local positions are equal, so the copies lie exactly as far apart as the pictures, from
    // -3 to 3.
    EXPECT_NEAR(right->position().x - left->position().x, 6, 1e-4);
    // The list has to follow the order of the zones, since an index is what ties a zone to its
    // copy.
    EXPECT_EQ(p.game->_rightColumnTappables[static_cast<size_t>(i)].get(), right->GetComponent<Tappable>());
    EXPECT_FALSE(p.Circle(p.image1, i)->activeSelf());
    EXPECT_FALSE(p.Circle(p.image2, i)->activeSelf());
    EXPECT_EQ(p.Circle(p.image2, i)->GetComponent<SpriteRenderer>()->sortingOrder, 7);
  }
  EXPECT_EQ(p.panel->TargetStars, 3);
  EXPECT_EQ(p.panel->CurrentProgress(), 0);
  EXPECT_EQ(p.image2->transform()->Find("Renderer")->GetComponent<SpriteRenderer>()->sprite(), p.game->image2Sprite);
}

TEST(FindTheDifference, ATapOnEitherCopyCirclesBothOnceAndTheLastEndsTheGame) {
  test::Harness h;
  Pictures p(h);
  p.Tap(p.image2, 1);
  for (GameObject* image : {p.image1, p.image2}) {
    EXPECT_TRUE(p.Circle(image, 1)->activeSelf());
    EXPECT_FALSE(p.Zone(image, 1)->GetComponent<Tappable>()->isTappable);
  }
  EXPECT_EQ(p.panel->CurrentProgress(), 1);
  // Leaves time for the found circle to reach its final size, a local scale of 0.5.
  h.Advance(0.6);
  EXPECT_NEAR(p.Circle(p.image1, 1)->transform()->localScale().x, 0.5f, 1e-3);
  // Found: neither copy counts again, even through a click that skips the tappable's flag.
  p.Tap(p.image1, 1);
  p.Tap(p.image2, 1);
  // Calling the click directly goes past the raycast and the isTappable flag, so only the game's
  // own record of found differences can refuse it. Progress stays at 1 and the log line is not
  // repeated.
  p.Zone(p.image1, 1)->GetComponent<Tappable>()->OnPointerClick(nullptr);
  EXPECT_EQ(p.panel->CurrentProgress(), 1);
  EXPECT_EQ(h.LogCount("Find The Difference: Difference Found"), 1);

  // The second find must leave the game running; the third, tapped on the other picture, reaches
  // the target of 3 and ends it.
  p.Tap(p.image1, 0);
  EXPECT_EQ(p.ended, 0);
  p.Tap(p.image2, 2);
  EXPECT_EQ(p.ended, 1);
  EXPECT_TRUE(h.LogContains("Find The Difference: Target Reached"));
  EXPECT_EQ(p.game->FoundCount(), 3);
}
