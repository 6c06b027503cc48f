// "Make a Chef": the eyes' category comes first; options change the cook, draw the eyes and,
// after three, light the check that ends the round; the cook made is there again next time.
#include <gtest/gtest.h>

#include "games/chef_maker/ChefMakerGame.h"
#include "engine/core/prefs.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ChefMaker::ChefMakerRound;
namespace GC = game::MavoBase::GameTemplates::Generic_Creator::Scripts;

namespace {

// Makes a cook through the creator's menus, ends the round, then loads the scene again to see that
// the choices were kept. Opening waits until the option menu has been filled, since the test
// reaches menu items by child index. Saved preferences are wiped once before the test and not
// between the two openings, so what the second round shows comes from the first.
class ChefMaker : public ::testing::Test {
 protected:
  ChefMakerRound* Open() {
    Screen::SetResolution(1280, 720);
    if (!h.LoadScene("ChefMaker")) return nullptr;
    test::MainCamera()->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    ChefMakerRound* round = nullptr;
    h.StepUntil([&] {
      for (auto* r : FindObjectsOfType<ChefMakerRound>()) round = r;
      // The round can exist before its options do, and indexing into an empty menu would fail, so
      // the wait covers both.
      return round && round->creator && round->creator->_partOptionsParentTransform->childCount() > 0;
    });
    h.Step(2);
    return round;
  }
  static GC::CreatorMenuItem* Item(Transform* menu, int i) { return menu->GetChild(i)->GetComponent<GC::CreatorMenuItem>(); }
  // Fires the button's event directly, so no pointer, raycast or screen position plays a part.
  static void Tap(GC::CreatorMenuItem* item) { item->Button()->onTap.Invoke(); }
  static SpriteRenderer* Layer(ChefMakerRound* r, const char* name) { return r->chef->Find(name)->GetComponent<SpriteRenderer>(); }
  void SetUp() override {
    scenes::RegisterAll();
    PlayerPrefs::DeleteAll();
  }
  test::Harness h;
};

TEST_F(ChefMaker, TheCookMadeIsKeptForTheNextTime) {
  ChefMakerRound* round = Open();
  ASSERT_NE(round, nullptr);
  Transform* categories = round->creator->_categoryOptionsParentTransform.get();
  Transform* options = round->creator->_partOptionsParentTransform.get();
  ASSERT_EQ(categories->childCount(), 4);
  EXPECT_EQ(static_cast<GC::CategoryItemGenericCreator*>(Item(categories, 0))->UniqueID, "ChefMaker.Eyes");
  // The idle hand points at an option not worn yet.
  EXPECT_EQ(round->NextTap(), Item(options, 1)->transform()->position());

  // Works on the eyes because that category is open at the start. Later option taps first switch
  // category, which refills the same option parent.
  Tap(Item(options, 2));
  EXPECT_TRUE(round->eyes->ActiveEye()->Blind());
  Tap(Item(categories, 2));
  Tap(Item(options, 1));
  // Remembered so that the reloaded cook can be compared with the very sprite chosen here.
  auto apron = Layer(round, "Top")->sprite();
  Tap(Item(categories, 3));
  Tap(Item(options, 2));
  EXPECT_TRUE(Layer(round, "kid.hat_bandana")->gameObject()->activeSelf());
  EXPECT_FALSE(Layer(round, "kid.hat_chef")->gameObject()->activeSelf());
  // Five menu taps were made, but the two on categories do not count as changes.
  EXPECT_EQ(round->Changes(), 3);
  ASSERT_TRUE(round->doneButton->Armed());
  EXPECT_EQ(round->NextTap(), round->doneButton->transform()->position());
  round->doneButton->OnTap();
  EXPECT_TRUE(round->Finished());
  EXPECT_TRUE(h.StepUntil([&] { return h.LogContains("Game Ended: Maker"); }, 5.0));

  round = Open();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(Layer(round, "Top")->sprite(), apron);
  EXPECT_TRUE(Layer(round, "kid.hat_bandana")->gameObject()->activeSelf());
  // Putting the saved cook back on is not counted, so the new round needs its own three changes.
  EXPECT_EQ(round->Changes(), 0);
  // The eyes' options again, the green ones marked.
  EXPECT_TRUE(Item(round->creator->_partOptionsParentTransform.get(), 2)->IsSelected());
}

}  // namespace
