// The piece-by-piece holders on small variant trees: a parent whose children are pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/counter_slots/ChocolateChipCookiesManager.h"
#include "games/counter_slots/FireInKitchenGameManager.h"
#include "games/counter_slots/LasagnaGameManager.h"
#include "engine/input/test_pointer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ChocolateChipCookiesManager;
using game::LasagnaGameManager;
using game::DarazerIzod::Scripts::AllInOne::FireInKitchen::FireInKitchenGameManager;
using Counter = game::MavoBase::GameUtils::Scripts::Counter;

namespace {

// A parent with `n` child pictures, all shown.
Transform* Variants(const std::string& name, int n) {
  // Children are created in index order, so child 2 of "Shapes" is "Shapes2" and a variant's
  // number is its child index until one is made inactive.
  auto* parent = GameObject::Create(name)->transform();
  for (int i = 0; i < n; ++i) GameObject::Create(name + std::to_string(i), parent)->AddComponent<SpriteRenderer>();
  return parent;
}
std::vector<bool> Shown(Transform* parent) {
  std::vector<bool> out;
  // Reads the renderer's switch and not the object's, so an inactive child with an enabled
  // renderer still reads as true. Each child must have a renderer.
  for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->GetComponent<SpriteRenderer>()->enabled());
  return out;
}
std::vector<bool> Active(Transform* parent) {
  std::vector<bool> out;
  // Takes the child's own switch, whatever the state of its parents.
  for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->gameObject()->activeSelf());
  return out;
}

struct Cookies : ::testing::Test {
  test::Harness h;
  ChocolateChipCookiesManager* m = nullptr;
  Counter* counter = nullptr;
  void SetUp() override {
    // The picks are static and outlive the manager, so without this reset one test's choices would
    // leak into the next.
    ChocolateChipCookiesManager::ArrayIndex = {};
    ChocolateChipCookiesManager::_firstCookieIndex = ChocolateChipCookiesManager::_fourthCookieIndex = 0;
    auto* g = GameObject::Create("Cookies");
    m = g->AddComponent<ChocolateChipCookiesManager>();
    counter = g->AddComponent<Counter>();
    // Six pieces, one for each slot of the pick array.
    counter->targetValue = 6;
    m->_counter = counter;
  }
};

TEST_F(Cookies, APickGoesToTheCounterSlotAndShowsOnceTheCounterMovesOn) {
  Transform* parent = Variants("Shapes", 5);
  // The counter has not moved yet, so the pick lands in slot 0 and in the separate first-cookie
  // field as well.
  m->SetCookieIndex(3);
  EXPECT_EQ(ChocolateChipCookiesManager::_firstCookieIndex, 3);
  EXPECT_EQ(ChocolateChipCookiesManager::ArrayIndex[0], 3);
  // Before the piece is counted, and past the six, nothing changes.
  for (int value : {0, 7}) {
    counter->currValue = value;
    m->EnableCookieObjects(parent);
    EXPECT_EQ(Shown(parent), std::vector<bool>(5, true)) << value;
  }
  // Showing looks one behind the counter: value 1 reads slot 0, which holds 3. Picking happens
  // before the piece is counted, showing after it.
  counter->currValue = 1;
  m->EnableCookieObjects(parent);
  EXPECT_EQ(Shown(parent), (std::vector<bool>{false, false, false, true, false}));
  // An inactive variant is not counted: variant 3 is now the fifth child.
  parent->GetChild(1)->gameObject()->SetActive(false);
  // The active children are now 0, 2, 3 and 4; counting from zero, number 3 among them is child 4.
  m->EnableBlankObjects(parent);
  EXPECT_TRUE(parent->GetChild(4)->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(parent->GetChild(3)->GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(Cookies, CounterValuesOneToFiveAreTheirOwnSlotsAndEveryOtherIsSlotZero) {
  // Each pair is a counter value and the slot it should write. 5 is the last value with a slot of
  // its own; 6, 9 and the negative one fall back to slot 0.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 0}, {-2, 0}, {9, 0}};
  for (auto [value, slot] : cases) {
    // Cleared for each row, so a 7 left by an earlier row cannot make a later one pass.
    ChocolateChipCookiesManager::ArrayIndex = {};
    counter->currValue = value;
    m->SetCookieIndex(7);
    EXPECT_EQ(ChocolateChipCookiesManager::ArrayIndex[static_cast<size_t>(slot)], 7) << value;
  }
  // Left over from the row with counter value 3, as the loop resets only the array and not the
  // separate fields.
  EXPECT_EQ(ChocolateChipCookiesManager::_fourthCookieIndex, 7);
}

TEST_F(Cookies, TrayReadyAndSelectedCookiesFollowTheSlots) {
  for (int i = 0; i < 6; ++i) {
    Transform* tray = Variants("Tray" + std::to_string(i), 5);
    // All pictures start hidden, so any that is shown afterwards was switched on by the call.
    for (int k = 0; k < 5; ++k) tray->GetChild(k)->GetComponent<SpriteRenderer>()->set_enabled(false);
    m->_cookiesOnTray.emplace_back(tray->gameObject());
  }
  // Every slot still holds 0 here, and for that pick each tray shows its child 2, not its child 0.
  m->EnableCookiesOnTray();
  for (auto& tray : m->_cookiesOnTray)
    EXPECT_EQ(Shown(tray->transform()), (std::vector<bool>{false, false, true, false, false}));

  // Each slot belongs to the ready cookie of the same position, so the parent at position 1 reads
  // the 1 stored in slot 1.
  ChocolateChipCookiesManager::ArrayIndex = {0, 1, 2, 0, 2, 1};
  Transform* ready = Variants("Ready", 3);
  // Both the object and its renderer are off, because the call has to switch on the two of them
  // for the cookie to be seen.
  for (int k = 0; k < 3; ++k) {
    ready->GetChild(k)->gameObject()->SetActive(false);
    ready->GetChild(k)->GetComponent<SpriteRenderer>()->set_enabled(false);
  }
  // The empty first entry must be skipped without shifting the positions of those after it.
  m->_readyCookies = {nullptr, ready->gameObject()};
  m->EnableReadyCookies();
  EXPECT_EQ(Active(ready), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(ready->GetChild(1)->GetComponent<SpriteRenderer>()->enabled());

  // The fifth cookie's pick, whatever the counter.
  Transform* selected = Variants("Selected", 3);
  for (int k = 0; k < 3; ++k) selected->GetChild(k)->gameObject()->SetActive(false);
  counter->currValue = 1;
  // Slot 4 holds 2, so child 2 comes on; had the counter value of 1 been used, slot 0 or 1 would
  // have given another child.
  m->SelectCookie(selected);
  EXPECT_EQ(Active(selected), (std::vector<bool>{false, false, true}));
  // A pick that is no child activates nothing.
  ChocolateChipCookiesManager::ArrayIndex[4] = 9;
  selected->GetChild(2)->gameObject()->SetActive(false);
  m->SelectCookie(selected);
  EXPECT_EQ(Active(selected), std::vector<bool>(3, false));
}

TEST_F(Cookies, ShadowsTexturesAndTints) {
  Transform* a = Variants("ShadowsA", 3);
  Transform* b = Variants("ShadowsB", 3);
  m->_moldShadows = {a->gameObject(), b->gameObject()};
  // One index serves all mold parents, so the same child comes on in both.
  m->EnableMoldShadows(1);
  EXPECT_EQ(Active(a), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Active(b), (std::vector<bool>{false, true, false}));
  // An index past the three children hides them all and does not keep the last shadow.
  m->EnableMoldShadows(5);
  EXPECT_EQ(Active(a), std::vector<bool>(3, false));

  Transform* textures = Variants("Textures", 3);
  // Child 1 stays active on purpose: after index 2 is chosen it must still be on, beside child 2.
  textures->GetChild(0)->gameObject()->SetActive(false);
  textures->GetChild(2)->gameObject()->SetActive(false);
  m->_parentCookieTexture = textures->gameObject();
  m->SetCookieTextureIndex(2);
  m->EnableCookieTexture();
  EXPECT_EQ(Active(textures), (std::vector<bool>{false, true, true}));  // nothing is switched off

  auto* sr = GameObject::Create("Dough")->AddComponent<SpriteRenderer>();
  m->_colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  m->SetColorIndex(1);
  m->SwitchColor(sr);
  EXPECT_EQ(sr->color(), Color(0, 0, 1, 1));
  // Only colours 0 and 1 exist, so index 4 leaves the sprite with the blue it already had.
  m->SetColorIndex(4);
  m->SwitchColor(sr);
  EXPECT_EQ(sr->color(), Color(0, 0, 1, 1));
  m->EnableMaskInteraction(sr);
  EXPECT_EQ(sr->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
  m->DisableMaskInteraction(sr);
  EXPECT_EQ(sr->maskInteraction, SpriteMaskInteraction::None);
}

// The decoration canvas: a brush pattern from a picked sprite, and a wipe back to clear.
TEST_F(Cookies, TheDecorationTakesABrushPatternAndWipesClear) {
  Screen::SetResolution(1280, 720);
  test::MainCamera(3.6f);
  auto picture = Texture2D::Create(8, 8);
  // Solid red makes every pixel differ from the transparent result expected after the wipe.
  picture->Fill(Color(1, 0, 0, 1));
  picture->Apply();
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(picture, Rect(0, 0, 8, 8)));
  auto* paint = canvas->AddComponent<paint::PaintManager>();
  // Set before the first steps, because the paint manager initialises during them and needs to
  // know its object by then.
  paint->ObjectForPainting = canvas;
  auto* brush = canvas->AddComponent<game::MavoBase::GameTemplates::Coloring::BrushSetter>();
  brush->BrushData.UsePattern = true;
  m->_currentPaintManager = paint;
  m->_currentBrushSetter = brush;
  h.Step(3);
  ASSERT_TRUE(paint->Initialized());

  auto pattern = Texture2D::Create(4, 4);
  m->SetBrushTexture(Sprite::Create(pattern, Rect(0, 0, 4, 4)).get());
  // The pattern has to reach both the brush's own data and the paint tool's live settings, so each
  // is checked.
  EXPECT_EQ(brush->BrushData.PatternTexture, pattern);
  EXPECT_EQ(paint->Tool.Settings.PatternTexture, pattern);

  // Starting from another tool shows that the wipe also switches back to the brush.
  paint->Tool.Type = paint::PaintToolType::Bucket;
  ASSERT_EQ(paint->GetResultTexture()->GetPixel(3, 3), Color(1, 0, 0, 1));
  m->ClearPaintedTexture();
  EXPECT_EQ(paint->Tool.Type, paint::PaintToolType::Brush);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{7, 7}})
    EXPECT_EQ(paint->GetResultTexture()->GetPixel(x, y), Color(0, 0, 0, 0));
}

struct Lasagna : ::testing::Test {
  test::Harness h;
  LasagnaGameManager* m = nullptr;
  Counter* counter = nullptr;
  void SetUp() override {
    // These indices are static too, and the layers are numbered from 1, unlike the cookie slots.
    for (int layer = 1; layer <= 6; ++layer) LasagnaGameManager::CheeseOfLayer(layer) = 0;
    auto* g = GameObject::Create("Lasagna");
    m = g->AddComponent<LasagnaGameManager>();
    counter = g->AddComponent<Counter>();
    m->_counter = counter;
  }
};

TEST_F(Lasagna, APickGoesToTheLayerBeingMadeAndShowsFromTheMovedCounter) {
  // A pick goes to the layer after the counter's value: 0 writes layer 1 and 5 writes layer 6.
  // Values outside 0 to 5 fall back to layer 1.
  const std::vector<std::pair<int, int>> picks = {{0, 1}, {1, 2}, {5, 6}, {6, 1}, {-1, 1}};
  for (auto [value, layer] : picks) {
    for (int l = 1; l <= 6; ++l) LasagnaGameManager::CheeseOfLayer(l) = 0;
    counter->currValue = value;
    m->SetCheeseIndex(2);
    EXPECT_EQ(LasagnaGameManager::CheeseOfLayer(layer), 2) << value;
  }
  LasagnaGameManager::FirstCheeseIndex = 1;
  LasagnaGameManager::ThirdCheeseIndex = 3;
  // Showing uses the counter's value itself as the layer, since it has moved on by then: 3 reads
  // the third layer's index, 3. Both 0 and 7 have no layer and read the first one's index, 1.
  const std::vector<std::pair<int, int>> shows = {{3, 3}, {0, 1}, {1, 1}, {7, 1}};
  for (auto [value, expected] : shows) {
    Transform* parent = Variants("Cheese" + std::to_string(value), 4);
    counter->currValue = value;
    m->EnableCheeseObjects(parent);
    std::vector<bool> want(4, false);
    want[static_cast<size_t>(expected)] = true;
    EXPECT_EQ(Shown(parent), want) << value;
  }
}

TEST_F(Lasagna, AHeldTouchStartsTheCutInItsFirstFrameAndEndsItInItsLast) {
  Screen::SetResolution(1280, 720);
  test::MainCamera(3.6f);
  int began = 0, ended = 0;
  m->OnCutBegan.AddPersistentListener([&began] { ++began; });
  m->OnCutEnd.AddPersistentListener([&ended] { ++ended; });
  test::Pointer finger(h);
  // The position is in screen pixels, and the press has been processed by the time the call
  // returns, so the count can be read at once.
  finger.Press({600, 300});
  EXPECT_EQ(began, 1);
  for (int i = 0; i < 5; ++i) finger.Move({600.0f + 20 * i, 300});
  // Frames with the finger held still must not start a second cut or end the first.
  h.Step(3);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 0);
  finger.Release({700, 300});
  EXPECT_EQ(ended, 1);
  // Later frames without a touch must not repeat either event.
  h.Step(3);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
}

TEST(FireInKitchen, CookiesShowInMakingOrderAndAResetStartsANewBatch) {
  test::Harness h;
  // The stored picks and the position within them are static, so both start afresh here.
  FireInKitchenGameManager::CookieIndices.clear();
  FireInKitchenGameManager::_tempIndex = 0;
  auto* g = GameObject::Create("FireInKitchen");
  auto* m = g->AddComponent<FireInKitchenGameManager>();
  auto* counter = g->AddComponent<Counter>();
  m->_cookiesCounter = counter;
  Transform* shadowA = Variants("ShadowA", 2);
  Transform* shadowB = Variants("ShadowB", 1);
  // The index selects a whole group and not a single object: pick 1 shows the second group and
  // hides both objects of the first.
  m->_moldShadows = {{{shadowA->GetChild(0)->gameObject(), shadowA->GetChild(1)->gameObject()}},
                     {{shadowB->GetChild(0)->gameObject()}}};
  // Each pick is appended to the stored list, which then reads 2, 0, 1.
  for (int pick : {2, 0, 1}) {
    m->MoldShadowIndex = pick;
    m->SetCookieIndex();
  }
  m->EnableMoldShadows();  // the last pick, 1
  EXPECT_EQ(Active(shadowA), (std::vector<bool>{false, false}));
  EXPECT_EQ(Active(shadowB), (std::vector<bool>{true}));

  Transform* cookies = Variants("Cookies", 3);
  // Every call takes the next stored pick, shows that cookie and hides the one before it.
  for (int expected : {2, 0, 1}) {
    m->EnableCookies(cookies);
    std::vector<bool> want(3, false);
    want[static_cast<size_t>(expected)] = true;
    EXPECT_EQ(Shown(cookies), want);
    Transform* shown = cookies->GetChild(expected);
    // The cookie is enabled but scaled to nothing, so it cannot be seen until its pop starts. It
    // is still at zero after 0.4 s and at full size by 1.1 s.
    EXPECT_EQ(shown->localScale(), Vector3(0, 0, 0));
    h.Advance(0.4);
    EXPECT_EQ(shown->localScale(), Vector3(0, 0, 0));  // still waiting to pop
    h.Advance(0.7);
    EXPECT_NEAR(shown->localScale().x, 1, 1e-3f);
  }
  // Every stored cookie shown: nothing more happens.
  m->EnableCookies(cookies);
  EXPECT_EQ(Shown(cookies), (std::vector<bool>{false, true, false}));

  counter->currValue = 3;
  // Clears the counter and the stored picks, and takes the reading position back to the start, as
  // the value of 1 after the next show confirms.
  m->ResetCookies();
  EXPECT_EQ(counter->currValue, 0);
  EXPECT_TRUE(FireInKitchenGameManager::CookieIndices.empty());
  m->MoldShadowIndex = 5;  // beyond the variants: all hidden, no pop
  m->SetCookieIndex();
  m->EnableCookies(cookies);
  EXPECT_EQ(Shown(cookies), std::vector<bool>(3, false));
  // A pick with no matching cookie still uses up its place in the list.
  EXPECT_EQ(FireInKitchenGameManager::_tempIndex, 1);
  m->ResetTempIndex();
  EXPECT_EQ(FireInKitchenGameManager::_tempIndex, 0);
}

}  // namespace
