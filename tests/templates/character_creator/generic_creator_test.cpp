// Character creator: the first run, choices saved and shown again on the next opening (the
// figure, the marked option, the dynamic category icon), static icons, rebuilt option buttons,
// the three part kinds, no menus, and a saved option that is no longer there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "templates/character_creator/GenericCreationParts.h"
#include "templates/character_creator/GenericCreator.h"
#include "templates/helpers/PlayScene.h"
#include "engine/core/prefs.h"
#include "engine/physics2d/collider2d.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace GC = game::MavoBase::GameTemplates::Generic_Creator::Scripts;
namespace U = game::MavoBase::GameTemplates::UtilityScripts;

namespace {

template <class Item>
Prefab MenuButton(const char* name) {
  return Prefab(name, [name] {
    auto* g = GameObject::Create(name);
    g->AddComponent<BoxCollider2D>();
    g->AddComponent<game::MavoBase::GameUtils::Scripts::Tappable>();
    auto* item = g->AddComponent<Item>();
    item->iconImage = GameObject::Create("Icon", g->transform())->AddComponent<SpriteRenderer>();
    item->selectedIndicator = GameObject::Create("Ring", g->transform());
    return g;
  });
}

// A figure of three parts, in this order: a top (sprites on one renderer, dynamic icon), a hat
// (objects; options 1 and 2 share the pom-pom; static icon) and eyes (two groups of one renderer).
class Creator : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    for (int i = 0; i < 9; ++i) sprites.push_back(U::PlainSprite({1.0f + static_cast<float>(i), 1}));
  }
  GC::GenericCreator* Open(bool inputData = true) {
    auto* g = GameObject::Create("Creator");
    g->SetActive(false);
    creator = g->AddComponent<GC::GenericCreator>();
    creator->_inputData = inputData;
    creator->_categoryOptionsParentTransform = GameObject::Create("Categories")->transform();
    creator->_partOptionsParentTransform = GameObject::Create("Options")->transform();
    GameObject::Create("Placeholder", creator->_partOptionsParentTransform.get());
    creator->_categoryItemTemplate = MenuButton<GC::CategoryItemGenericCreator>("Category");
    creator->_creationPartTemplate = MenuButton<GC::PartItemGenericCreator>("Option");

    top = GameObject::Create("Top", g->transform())->AddComponent<GC::GenericCreationPart_Sprite>();
    top->_partKey = "Test.Top";
    top->_showDynamicCategoryIcon = true;
    topRenderer = GameObject::Create("TopPicture", top->transform())->AddComponent<SpriteRenderer>();
    top->_partRenderers = {topRenderer};
    for (int i = 0; i < 3; ++i) {
      top->_partOptions.emplace_back(sprites[static_cast<size_t>(i + 6)], std::vector{sprites[static_cast<size_t>(i)]});
    }
    top->_onPartSwitchEvent.AddListener(top, [this] { ++topSwitches; });

    hat = GameObject::Create("Hat", g->transform())->AddComponent<GC::GenericCreationPart_Object>();
    hat->_partKey = "Test.Hat";
    hat->_staticCategoryIcon = sprites[8];
    for (const char* n : {"Cap", "Beanie", "PomPom", "Crown"}) hatPieces.push_back(GameObject::Create(n, hat->transform()));
    hat->_partOptions = {{nullptr, {hatPieces[0]}}, {nullptr, {hatPieces[1], hatPieces[2]}}, {nullptr, {hatPieces[3], hatPieces[2]}}};

    eyes = GameObject::Create("Eyes", g->transform())->AddComponent<GC::GenericCreationPart_SpriteMultiple>();
    eyes->_partKey = "Test.Eyes";
    left = GameObject::Create("Left", eyes->transform())->AddComponent<SpriteRenderer>();
    right = GameObject::Create("Right", eyes->transform())->AddComponent<SpriteRenderer>();
    eyes->_spriteGroups = {{{left}}, {{right}}};
    eyes->_partOptions = {{nullptr, {sprites[3]}}, {nullptr, {sprites[4]}}};

    creator->OnPartsLoaded.AddListener(creator, [this] { ++loaded; });
    g->SetActive(true);
    h.Step();
    return creator;
  }
  // Leaves the screen: the creator and its menus go.
  void Close() {
    GameObject* menus[] = {creator->_categoryOptionsParentTransform->gameObject(), creator->_partOptionsParentTransform->gameObject()};
    DestroyImmediate(creator->gameObject());
    for (GameObject* m : menus) DestroyImmediate(m);
    hatPieces.clear();
  }
  std::vector<GC::CategoryItemGenericCreator*> Categories() const {
    std::vector<GC::CategoryItemGenericCreator*> out;
    Transform* t = creator->_categoryOptionsParentTransform.get();
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->GetComponent<GC::CategoryItemGenericCreator>());
    return out;
  }
  std::vector<GC::PartItemGenericCreator*> Options() const {
    std::vector<GC::PartItemGenericCreator*> out;
    Transform* t = creator->_partOptionsParentTransform.get();
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->GetComponent<GC::PartItemGenericCreator>());
    return out;
  }
  // The index of the one marked option button; -1 for none, -2 for several.
  int Marked() const {
    int marked = -1;
    const auto options = Options();
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i]->IsSelected()) marked = marked == -1 ? static_cast<int>(i) : -2;
    return marked;
  }
  static void Tap(GC::CreatorMenuItem* item) { item->Button()->onTap.Invoke(); }
  std::vector<bool> HatShown() const {
    std::vector<bool> out;
    for (auto* p : hatPieces) out.push_back(p->activeSelf());
    return out;
  }

  test::Harness h;
  GC::GenericCreator* creator = nullptr;
  GC::GenericCreationPart_Sprite* top = nullptr;
  GC::GenericCreationPart_Object* hat = nullptr;
  GC::GenericCreationPart_SpriteMultiple* eyes = nullptr;
  SpriteRenderer *topRenderer = nullptr, *left = nullptr, *right = nullptr;
  std::vector<GameObject*> hatPieces;
  std::vector<std::shared_ptr<Sprite>> sprites;
  int topSwitches = 0, loaded = 0;
};

TEST_F(Creator, TheFirstRunShowsOptionZeroAndSelectsTheFirstCategory) {
  Open();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(topRenderer->sprite(), sprites[0]);
  EXPECT_EQ(HatShown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(left->sprite(), sprites[3]);
  EXPECT_EQ(right->sprite(), sprites[3]);
  const auto categories = Categories();
  ASSERT_EQ(categories.size(), 3u);
  EXPECT_EQ(categories[0]->UniqueID, "Test.Top");
  EXPECT_TRUE(categories[0]->IsSelected());
  EXPECT_FALSE(categories[1]->IsSelected());
  EXPECT_TRUE(categories[0]->selectedIndicator->activeSelf());
  EXPECT_EQ(GC::CategoryItemGenericCreator::SelectedCategory.get(), categories[0]);
  // The top's three options, the placeholder gone, option 0 marked; the dynamic icon is
  // option 0's, the hat's icon its static one.
  EXPECT_EQ(Options().size(), 3u);
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(categories[0]->iconImage->sprite(), sprites[6]);
  EXPECT_EQ(categories[1]->iconImage->sprite(), sprites[8]);
  EXPECT_EQ(top->CategoryButtonReference(), categories[0]);
}

TEST_F(Creator, AChoiceIsSavedAndShownAgainOnTheNextOpening) {
  Open();
  Tap(Options()[2]);
  EXPECT_EQ(topRenderer->sprite(), sprites[2]);
  EXPECT_EQ(Marked(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Test.Top", -1), 2);
  EXPECT_EQ(topSwitches, 1);
  EXPECT_EQ(Categories()[0]->iconImage->sprite(), sprites[8]);

  // The hat: its option 2 shares the pom-pom with option 1, which ends up shown.
  Tap(Categories()[1]);
  EXPECT_TRUE(Categories()[1]->IsSelected());
  EXPECT_FALSE(Categories()[0]->IsSelected());
  EXPECT_EQ(Marked(), 0);
  Tap(Options()[2]);
  EXPECT_EQ(HatShown(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(Categories()[1]->iconImage->sprite(), sprites[8]);
  // The top's option buttons are gone with its category: a tap on an old one would be lost.
  EXPECT_EQ(topSwitches, 1);

  Close();
  topSwitches = 0;
  Open();
  EXPECT_EQ(topRenderer->sprite(), sprites[2]);
  EXPECT_EQ(HatShown(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(Categories()[0]->iconImage->sprite(), sprites[8]);
  EXPECT_EQ(Marked(), 2);
}

TEST_F(Creator, TappingACategoryAgainRebuildsItsOptions) {
  Open();
  Tap(Options()[1]);
  GC::PartItemGenericCreator* before = Options()[0];
  Ref<GC::PartItemGenericCreator> old(before);
  Tap(Categories()[0]);
  EXPECT_FALSE(old);
  EXPECT_EQ(Options().size(), 3u);
  EXPECT_EQ(Marked(), 1);
  // Only the new buttons answer the next choice.
  Tap(Options()[0]);
  EXPECT_EQ(Marked(), 0);
}

TEST_F(Creator, BothEyesTakeTheSameOption) {
  Open();
  Tap(Categories()[2]);
  Tap(Options()[1]);
  EXPECT_EQ(left->sprite(), sprites[4]);
  EXPECT_EQ(right->sprite(), sprites[4]);
}

TEST_F(Creator, WithoutMenusTheSavedChoicesAreStillPutOn) {
  PlayerPrefs::SetInt("Test.Top", 1);
  PlayerPrefs::SetInt("Test.Eyes", 1);
  Open(/*inputData=*/false);
  EXPECT_EQ(topRenderer->sprite(), sprites[1]);
  EXPECT_EQ(left->sprite(), sprites[4]);
  EXPECT_TRUE(Categories().empty());
  // The placeholder stays: only a creator with menus clears it.
  EXPECT_EQ(creator->_partOptionsParentTransform->childCount(), 1);
  EXPECT_EQ(loaded, 1);
}

TEST_F(Creator, ASavedOptionThatIsGoneFallsBackToTheFirst) {
  PlayerPrefs::SetInt("Test.Top", 7);
  PlayerPrefs::SetInt("Test.Hat", -1);
  Open();
  EXPECT_EQ(topRenderer->sprite(), sprites[0]);
  EXPECT_EQ(HatShown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(Categories()[0]->iconImage->sprite(), sprites[6]);
  EXPECT_TRUE(h.LogContains("is gone; option 0 is shown"));
}

}  // namespace
