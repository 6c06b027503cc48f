// The bakery and pizza kit on small fixtures: a 4 x 4 unit surface with a see-through paint layer
// on the touch fixture's screen (100 pixels a unit), real pointer gestures through the event
// system, and the data folder of the harness for the saved painting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "minigame/bakery/BlockInteraction.h"
#include "minigame/bakery/CheeseGame.h"
#include "minigame/bakery/DecorationGame.h"
#include "minigame/bakery/DecorationSpawner.h"
#include "minigame/bakery/PeelingGame.h"
#include "minigame/bakery/SauceGame.h"
#include "minigame/bakery/SaveLoadSprite.h"
#include "minigame/bakery/TracingGameHandler.h"
#include "engine/anim/animator_data.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/render/image_codec.h"
#include "engine/testing/harness.h"
#include "tests/minigame/touch/touch_fixture.h"

using namespace engine;
using game::Bakery::DecorationGame;
using game::Bakery::DecorationSpawner;
using game::Bakery::SaveLoadSprite;
using game::Cooking::SauceGame;
using game::PizzaStore::CheeseGame;
using touchkit::TouchScene;
using engine::test::Harness;

namespace {

// Fills the raw buffer four bytes a pixel, red first and alpha last, then applies it to the
// texture. The pivot is the centre, so at the default 100 pixels a unit a 400-pixel sprite is 4
// units wide and runs from -2 to 2 round its object.
std::shared_ptr<Sprite> Solid(int w, int h, Color32 c, float ppu = 100.0f) {
  auto t = Texture2D::Create(w, h);
  auto px = t->GetRawTextureData();
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  t->Apply();
  return Sprite::Create(t, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, ppu);
}

// Starts at byte 3, the alpha of the first pixel, and steps by a whole pixel. Any alpha above zero
// counts, so a soft edge weighs as much as a solid middle.
int OpaqueTexels(const Texture2D& t) {
  int n = 0;
  for (size_t i = 3; i < t.dataSize(); i += 4) n += t.data()[i] > 0;
  return n;
}

// A brown 4 x 4 surface at the origin whose painting manager paints a see-through layer above it.
struct Surface {
  GameObject* object = nullptr;
  DecorationSpawner* spawner = nullptr;
  paint::PaintManager* paint = nullptr;
  SpriteRenderer* layer = nullptr;
  int spawned = 0;
  std::vector<Vector3> drags;

  // The spawner and the painting manager sit on the object with the collider, while the painted
  // sprite is on a child drawn above it. ObjectForPainting names that child, so stamps leave the
  // brown sprite alone. The listeners capture this, so a Surface must not be copied or moved, and
  // its object must not report after it ends.
  explicit Surface(Harness& h, const char* name = "Surface") {
    object = GameObject::Create(name);
    object->AddComponent<SpriteRenderer>()->set_sprite(Solid(400, 400, {120, 80, 40, 255}));
    object->AddComponent<BoxCollider2D>()->set_size({4, 4});
    auto* l = GameObject::Create("Layer", object->transform());
    layer = l->AddComponent<SpriteRenderer>();
    layer->set_sprite(Solid(400, 400, {0, 0, 0, 0}));
    layer->sortingOrder = 1;
    paint = object->AddComponent<paint::PaintManager>();
    paint->ObjectForPainting = l;
    spawner = object->AddComponent<DecorationSpawner>();
    spawner->_objectScale = 1.0f;
    spawner->SetDecorationSprite({Solid(30, 30, {250, 20, 20, 255})});
    spawner->AfterSpawnEvent.AddListener([this] { ++spawned; });
    spawner->OnDragEvent.AddListener([this](Vector3 p) { drags.push_back(p); });
    // The painting manager is not ready at once; these frames let it set itself up, so that
    // Stamped can read its result texture.
    h.Step(3);
  }
  int Stamped() const { return OpaqueTexels(*paint->GetResultTexture()); }
};

struct KitTest : ::testing::Test {
  test::Harness h;
  TouchScene scene{h};
  Vector2 At(float x, float y) { return TouchScene::Screen(Vector2{x, y}); }
};

}  // namespace

// --- Decoration surface ------------------------------------------------------------------------

TEST_F(KitTest, ATapDropsADecorationThatIsStampedInItsOwnColoursAndTheFlyingObjectGoes) {
  Surface s(h);
  ASSERT_TRUE(s.paint->Initialized());
  EXPECT_FALSE(s.paint->PaintObject().ProcessingInput) << "the finger never paints the layer itself";
  scene.pointer.Tap(At(0.5f, 0.5f));
  // One frame after the tap the decoration is in the air, and 0.7 s later it has landed. The stamp
  // belongs to the landing, not to the tap, so a test that counts texels must let that time pass
  // first.
  h.Step();
  EXPECT_EQ(s.Stamped(), 0) << "the decoration is still falling";
  h.Advance(0.7);
  EXPECT_EQ(s.spawned, 1);
  // A 30-pixel square turned by any angle covers at least its own area near the tap.
  EXPECT_GE(s.Stamped(), 800);
  Vector2 texel;
  ASSERT_TRUE(s.paint->WorldToTexel({0.5f, 0.5f, 0}, texel));
  const Color c = s.paint->GetResultTexture()->GetPixel(int(texel.x), int(texel.y));
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.2f) << "the decoration's own red, not the brush colour";
  EXPECT_EQ(FindObjectsOfType<SpriteRenderer>().size(), 2u) << "only the surface and its layer, nothing left flying";
}

TEST_F(KitTest, DragStampsOncePerUnitOrPerSecondAndNothingOffTheSurface) {
  struct Case {
    const char* what;
    std::vector<Vector2> path;  // world points, one frame apart
    int minStamps, maxStamps;
    bool liftedOnSurface;  // the release is a click there too, which throws one more
  };
  // The circle is 0.6 units across, under the one unit that brings a new stamp, so time alone
  // decides there: 3 s give about three stamps, and a stamp at the start and the click of the
  // release may bring them to five.
  std::vector<Vector2> circle, across, leaving;
  // Three seconds circling 0.3 units round one point.
  for (int i = 0; i <= 180; ++i) circle.push_back({0.3f * std::cos(i * 0.2f), 0.3f * std::sin(i * 0.2f)});
  // 3.6 units in 0.6 s: faster than a stamp a second, so the distance decides.
  for (int i = 0; i <= 36; ++i) across.push_back({-1.8f + 0.1f * i, 0});
  // The start at x = 1.6 is 0.4 units inside the edge at 2, which is reached after four frames,
  // and the path ends at x = 5.6. One stamp fits on the surface; the later events lie beside it.
  for (int i = 0; i <= 40; ++i) leaving.push_back({1.6f + 0.1f * i, 1.0f});
  const Case cases[] = {{"a resting finger", circle, 3, 5, true},
                        {"a fast drag", across, 4, 5, true},
                        {"a drag off the surface", leaving, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(h, c.what);
    scene.pointer.Press(At(c.path[0].x, c.path[0].y));
    for (const Vector2& p : c.path) scene.pointer.Move(At(p.x, p.y));
    scene.pointer.Release(At(c.path.back().x, c.path.back().y));
    h.Advance(1.0);
    EXPECT_GE(s.spawned, c.minStamps);
    EXPECT_LE(s.spawned, c.maxStamps);
    int inside = 0;
    // A drag event is on the surface when both coordinates are within 2 of the centre. The count
    // is made here, apart from the spawner, so that it can be held against the number of stamps.
    for (const Vector3& p : s.drags) inside += std::abs(p.x) < 2 && std::abs(p.y) < 2;
    EXPECT_EQ(s.spawned, inside + (c.liftedOnSurface ? 1 : 0)) << "each drag event on the surface stamps, none beside it";
    if (!c.liftedOnSurface)
      EXPECT_GT(s.drags.size(), static_cast<size_t>(inside)) << "the grater still hears the drag beside the pizza";
    // The listeners point at s, which ends with this round, and each case's surface lies at the
    // origin, where it could take the next case's pointer as well. Both are reasons to destroy the
    // object and run a frame now.
    Destroy(s.object);
    h.Step();
  }
}

TEST_F(KitTest, ThePaletteSelectsInYellowAndTheDeleteButtonClearsOnlyTheLayer) {
  Surface s(h);
  auto* canvas = GameObject::Create("Canvas");
  auto button = [&](const char* name) {
    auto* g = GameObject::Create(name, canvas->transform());
    g->AddComponent<Image>();
    return g->AddComponent<Button>();
  };
  auto* game = GameObject::Create("Game")->AddComponent<DecorationGame>();
  game->_decorationSpawner = s.spawner;
  auto red = Solid(20, 20, {255, 0, 0, 255}), blue = Solid(20, 20, {0, 0, 255, 255});
  game->_decorationData = {{button("Red"), {red}}, {button("Blue"), {blue}}};
  game->_deleteButton = button("Delete");
  h.Step(2);
  Image* first = game->_decorationData[0].UIButton->GetComponent<Image>();
  Image* second = game->_decorationData[1].UIButton->GetComponent<Image>();
  EXPECT_EQ(game->CurrentSelected(), first);
  EXPECT_EQ(s.spawner->DecorationSprites(), std::vector<std::shared_ptr<Sprite>>{red});
  // The second round presses a button that is selected already; it must stay selected, with no
  // switching off and no return to the first entry.
  for (int i = 0; i < 2; ++i) {
    game->_decorationData[1].UIButton->Press();
    EXPECT_EQ(second->color, game->_selectionColor) << "press " << i + 1;
    EXPECT_EQ(first->color, Color(1, 1, 1, 1));
    EXPECT_EQ(s.spawner->DecorationSprites(), std::vector<std::shared_ptr<Sprite>>{blue});
  }
  for (float x : {-1.0f, 0.0f, 1.0f}) s.spawner->SpawnObject({x, 0, 0});
  h.Advance(0.7);
  ASSERT_GT(s.Stamped(), 0);
  // The sprite is compared in two ways after the delete, as an object and by a pixel, since the
  // sprite could be swapped or its texture painted over while the other check still passed.
  const auto surfaceBefore = s.object->GetComponent<SpriteRenderer>()->sprite();
  game->_deleteButton->Press();
  EXPECT_EQ(s.Stamped(), 0);
  EXPECT_EQ(s.object->GetComponent<SpriteRenderer>()->sprite(), surfaceBefore);
  EXPECT_EQ(surfaceBefore->texture()->GetPixel(200, 200).r, 120.0f / 255.0f) << "the surface's own picture stays";
}

// --- Saved painting ----------------------------------------------------------------------------

TEST_F(KitTest, SavingTwiceKeepsTheSecondPictureWhichLoadingShows) {
  Surface s(h);
  auto* saver = GameObject::Create("Saver")->AddComponent<SaveLoadSprite>();
  saver->_fileName = "cake.png";
  saver->_paintManager = s.paint;
  auto* shown = GameObject::Create("Shown")->AddComponent<SpriteRenderer>();
  saver->_spriteRenderer = shown;
  const auto placeholder = Solid(4, 4, {1, 2, 3, 255});
  shown->set_sprite(placeholder);
  EXPECT_FALSE(saver->LoadSprite()) << "nothing saved yet";
  EXPECT_EQ(shown->sprite(), placeholder);

  s.spawner->SpawnObject({-1, 0, 0});
  h.Advance(0.7);
  ASSERT_TRUE(saver->SaveSprite());
  // This count tells the two pictures apart: the second has more opaque texels, so a load that
  // brought back the first save would give the wrong number.
  const int first = s.Stamped();
  s.spawner->SpawnObject({1, 1, 0});
  h.Advance(0.7);
  ASSERT_TRUE(saver->SaveSprite());
  ASSERT_GT(s.Stamped(), first);

  const std::filesystem::path file = h.dataDir() / "PizzaStore" / "Generated" / "cake.png";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(file.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "one file, replaced whole, no temporaries left";
  ASSERT_TRUE(saver->LoadSprite());
  const auto& t = *shown->sprite()->texture();
  EXPECT_EQ(t.width(), 400);
  EXPECT_EQ(OpaqueTexels(t), s.Stamped()) << "the second picture";
  EXPECT_EQ(shown->sprite()->normalizedPivot(), Vector2(0.5f, 0.5f));
}

TEST_F(KitTest, ANameThatIsNotOneFileIsRefusedAndAnUnreadableFileLeavesTheSprite) {
  Surface s(h);
  auto* saver = GameObject::Create("Saver")->AddComponent<SaveLoadSprite>();
  saver->_paintManager = s.paint;
  for (const char* bad : {"", "..", "../escape.png", "sub/cake.png", "a\\b.png"}) {
    saver->_fileName = bad;
    EXPECT_FALSE(saver->SaveSprite()) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "escape.png"));
  EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "PizzaStore" / "Generated" / "sub"));

  // This name is a proper one, so the load gets past the name check and finds a file. What fails
  // is reading text as a picture, and that must come back as false with the sprite untouched.
  ASSERT_TRUE(files::WriteText(Application::persistentDataPath() + "/PizzaStore/Generated/broken.png", "not a png"));
  saver->_fileName = "broken.png";
  auto* shown = GameObject::Create("Shown")->AddComponent<SpriteRenderer>();
  const auto placeholder = Solid(4, 4, {1, 2, 3, 255});
  shown->set_sprite(placeholder);
  saver->_spriteRenderer = shown;
  EXPECT_FALSE(saver->LoadSprite());
  EXPECT_EQ(shown->sprite(), placeholder);
}

// The file outlives the engine: a fresh engine on the same data folder shows the same picture.
TEST(BakerySavedPainting, SurvivesARestart) {
  // This folder belongs to the test and to neither harness. It carries the saved files from the
  // first data folder to the second, so that the picture travels by file and not through anything
  // still in memory.
  const std::filesystem::path keep = test::MakeTempDir("bakery-restart");
  std::vector<uint8_t> painted;
  {
    test::Harness h;
    TouchScene scene{h};
    Surface s(h);
    s.spawner->SpawnObject({0.3f, -0.4f, 0});
    h.Advance(0.7);
    auto* saver = GameObject::Create("Saver")->AddComponent<SaveLoadSprite>();
    saver->_fileName = "pizza.png";
    saver->_paintManager = s.paint;
    ASSERT_TRUE(saver->SaveSprite());
    const auto& t = *s.paint->GetResultTexture();
    painted.assign(t.data(), t.data() + t.dataSize());
    std::filesystem::copy(h.dataDir() / "PizzaStore", keep / "PizzaStore", std::filesystem::copy_options::recursive);
  }
  // The first harness ended with the block above, so this engine starts with nothing painted. The
  // files must be in its data folder before LoadSprite looks for them.
  test::Harness h;
  TouchScene scene{h};
  std::filesystem::copy(keep / "PizzaStore", h.dataDir() / "PizzaStore", std::filesystem::copy_options::recursive);
  auto* loader = GameObject::Create("Loader")->AddComponent<SaveLoadSprite>();
  loader->_fileName = "pizza.png";
  loader->_spriteRenderer = GameObject::Create("Shown")->AddComponent<SpriteRenderer>();
  ASSERT_TRUE(loader->LoadSprite());
  const auto& t = *loader->_spriteRenderer->sprite()->texture();
  // PNG is lossless, so the loaded texels must match byte for byte, the colours under transparent
  // ones included.
  EXPECT_EQ(std::vector<uint8_t>(t.data(), t.data() + t.dataSize()), painted);
  std::filesystem::remove_all(keep);
}

// --- Sauce --------------------------------------------------------------------------------------

namespace {
struct Sauce {
  SauceGame* game = nullptr;
  GameObject* spoon = nullptr;
  std::vector<Collider2D*> spots;
  int downs = 0, ups = 0, completes = 0, resets = 0;
  // Spots along y = 0 at the given x, 0.4 units round.
  Sauce(Harness& h, std::vector<float> xs) {
    // Spots and spoon hang under a root at the origin, so their local and world positions are the
    // same. The sauce begins with alpha 0, which lets a test see it fade in at the end. Fields and
    // listeners are set before the first frame runs.
    auto* root = GameObject::Create("SauceStep");
    auto* parent = GameObject::Create("Spots", root->transform());
    for (float x : xs) {
      auto* g = GameObject::Create("Spot", parent->transform());
      g->transform()->set_position({x, 0, 0});
      auto* c = g->AddComponent<CircleCollider2D>();
      c->set_radius(0.4f);
      spots.push_back(c);
    }
    spoon = GameObject::Create("Spoon", root->transform());
    spoon->transform()->set_localPosition({5, -3, 0});
    auto* sauce = GameObject::Create("SauceLayer", root->transform())->AddComponent<SpriteRenderer>();
    sauce->set_color({1, 1, 1, 0});
    game = root->AddComponent<SauceGame>();
    game->_colliderParent = parent->transform();
    game->_spoon = spoon;
    game->_sauce = sauce;
    game->_spoonInitialPosition = {5, -3, 0};
    game->OnPointerDown.AddListener([this] { ++downs; });
    game->OnPointerUp.AddListener([this] { ++ups; });
    game->OnGameComplete.AddListener([this] { ++completes; });
    game->OnProgressReset.AddListener([this] { ++resets; });
    h.Step();
  }
};
}  // namespace

TEST_F(KitTest, SauceSpoonFollowsInsideTheBoxWhileEverySpotUnderTheFingerCounts) {
  Sauce s(h, {3.5f, 0.0f});
  // x = 3.5 lies outside the box the spoon may move in, though a spot is there. The spot counts
  // while the spoon stays at its start, which shows that counting follows the finger and not the
  // spoon.
  scene.pointer.Press(At(3.5f, 0));
  h.Step();
  EXPECT_EQ(s.game->currentCounter, 1) << "the spot on the bound is used up";
  EXPECT_FALSE(s.spots[0]->enabled());
  touchkit::ExpectNear(s.spoon->transform()->position(), {5, -3, 0});
  EXPECT_EQ(s.downs, 0) << "outside the box the spoon is not taken";
  // The finger is now inside the box and sqrt(0.01 + 0.04), about 0.22, from the spot at the
  // origin, within its radius of 0.4. So one move both takes the spoon and uses the last spot: the
  // step completes, and the spoon is hidden where the finger brought it.
  scene.pointer.Move(At(0.1f, 0.2f));
  h.Step();
  touchkit::ExpectNear(s.spoon->transform()->position(), {0.1f, 0.2f, -1}, 0.02f);
  EXPECT_EQ(s.downs, 1);
  EXPECT_EQ(s.completes, 1);
  EXPECT_FALSE(s.spoon->activeSelf());
  scene.pointer.Release(At(0.1f, 0.2f));
  h.Step();
  scene.pointer.Release(At(0.1f, 0.2f));
  h.Advance(1.2);
  EXPECT_EQ(s.ups, 1) << "lifting twice tells once";
  EXPECT_NEAR(s.game->_sauce->color().a, 1.0f, 1e-3f);

  // Reset gives the spots and the counter back but does not reopen the game: the press on the spot
  // at 0 afterwards counts nothing.
  s.game->ResetProgressCounter();
  EXPECT_EQ(s.resets, 1);
  EXPECT_EQ(s.game->currentCounter, 0);
  EXPECT_TRUE(s.spots[0]->enabled() && s.spots[1]->enabled());
  scene.pointer.Press(At(0, 0));
  h.Step(2);
  EXPECT_FALSE(s.spoon->activeSelf()) << "the spoon stays away after the end";
  EXPECT_EQ(s.game->currentCounter, 0) << "nothing counts after the end";
  EXPECT_EQ(s.completes, 1);
}

// --- Cheese -------------------------------------------------------------------------------------

namespace {
// The clip scales the child called Fill from 0 to 1 over its one second, so the child's x scale
// reads directly as the share of the bar that is filled, such as 0.6 for six spots in ten.
constexpr const char* kBar = R"({
  "name": "Bar",
  "clips": {"Fill": {"length": 1, "curves": [{"path": "Fill", "property": "localScale.x", "keys": [[0, 0], [1, 1]]}]}},
  "states": [{"name": "Progress", "clip": "Fill"}]
})";

struct Cheese {
  CheeseGame* game = nullptr;
  Transform* fill = nullptr;
  Transform* button = nullptr;
  GameObject* hand = nullptr;
  GameObject* grater = nullptr;
  Cheese(Harness& h, Surface& s, int spots) {
    auto* root = GameObject::Create("CheeseStep");
    auto* parent = GameObject::Create("Spots", root->transform());
    for (int i = 0; i < spots; ++i) {
      auto* g = GameObject::Create("Spot", parent->transform());
      // Spots on this layer do not stop the pointer, so a press over one still reaches the surface
      // under it.
      g->set_layer(LayerMask::NameToLayer("Ignore Raycast"));
      // Spots are 0.3 apart and 0.1 in radius, so 0.1 is left between neighbours and a drag at one
      // centre does not touch the next. Ten of them run from x = -1.5 to 1.2, within the surface.
      g->transform()->set_position({-1.5f + 0.3f * i, -1.5f, 0});
      g->AddComponent<CircleCollider2D>()->set_radius(0.1f);
    }
    auto* bar = GameObject::Create("Bar", root->transform());
    fill = GameObject::Create("Fill", bar->transform())->transform();
    auto* animator = bar->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(AnimatorData::Parse(kBar, "bar"));
    button = GameObject::Create("Finish", root->transform())->transform();
    button->set_localScale({0, 0, 0});
    hand = GameObject::Create("Hand", root->transform());
    hand->SetActive(false);
    grater = GameObject::Create("Grater", root->transform());
    game = root->AddComponent<CheeseGame>();
    game->_decorationSpawner = s.spawner;
    game->_colliderParent = parent->transform();
    game->_progressBarAnimator = animator;
    game->_progressBarAnimationState = "Progress";
    game->_completeButton = button;
    game->_hand = hand;
    game->_grater = grater;
    game->_cheeseSprites = {Solid(10, 10, {255, 220, 60, 255})};
    h.Step(3);
  }
};
}  // namespace

TEST_F(KitTest, CheeseProgressFollowsTheSpotsLeftAndTheButtonGrowsAtTheLast) {
  struct Case {
    int spots, hits;
    float fill;
    bool done;
  };
  // The fill is hits over spots, so 6 of 10 gives 0.6 and the button stays at scale 0. The single
  // spot is the smallest game: its first hit is also its last.
  for (const Case& c : {Case{1, 1, 1.0f, true}, Case{10, 6, 0.6f, false}, Case{10, 10, 1.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.spots << " spots, " << c.hits << " hit");
    Surface s(h);
    Cheese ch(h, s, c.spots);
    ASSERT_TRUE(ch.game->Ready());
    EXPECT_EQ(s.spawner->DecorationSprites(), ch.game->_cheeseSprites);
    for (int i = 0; i < c.hits; ++i) {
      ch.game->OnDrag({-1.5f + 0.3f * i, -1.5f, 0});
      ch.game->OnDrag({-1.5f + 0.3f * i, -1.5f, 0});  // the same place again counts once
    }
    h.Advance(0.8);
    EXPECT_EQ(ch.game->Remaining(), static_cast<size_t>(c.spots - c.hits));
    EXPECT_NEAR(ch.fill->localScale().x, c.fill, 0.02f);
    EXPECT_EQ(ch.game->Complete(), c.done);
    EXPECT_NEAR(ch.button->localScale().x, c.done ? 1.0f : 0.0f, 1e-3f);
    Destroy(s.object);
    Destroy(ch.game->gameObject());
    h.Step();
  }
}

TEST_F(KitTest, TheGraterFollowsTheSurfacesPointerAndTheHandGoesAtTheFirstPress) {
  Surface s(h);
  Cheese ch(h, s, 3);
  ch.game->OnGameInit();
  EXPECT_TRUE(ch.hand->activeSelf());
  scene.pointer.Press(At(1, 1));
  h.Advance(0.4);
  EXPECT_FALSE(ch.hand->activeSelf());
  touchkit::ExpectNear(ch.grater->transform()->position(), {1, 1, 0}, 0.02f);
  scene.pointer.Release(At(1, 1));
  h.Advance(0.7);
  touchkit::ExpectNear(ch.grater->transform()->position(), {0, 0, 0}, 0.02f);
  // Disabled, it no longer hears the surface.
  ch.game->set_enabled(false);
  // This point differs from the first press and from the grater's resting place at the origin, so
  // a game still listening would be seen to move it.
  scene.pointer.Press(At(-1, 1));
  h.Advance(0.4);
  touchkit::ExpectNear(ch.grater->transform()->position(), {0, 0, 0}, 0.02f);
}

// --- Blocker, peeling, tracing hand-off -----------------------------------------------------------

TEST_F(KitTest, ABlockerShutsAContainerWhileItLiesOverItAndIgnoresOthers) {
  auto* blocker = GameObject::Create("Blocker")->AddComponent<game::IceCream::BlockInteraction>();
  auto* container = TouchScene::MakeContainer("Bowl", {0, 0}, "Bowl");
  auto* plain = GameObject::Create("Plain")->AddComponent<BoxCollider2D>();
  h.Step();
  Collider2D* copy = nullptr;
  // The blocker is handed one of the colliders under the container, not the container, so it has
  // to find its way from the one to the other. The callbacks are called directly, without any
  // physics contact.
  for (auto* c : container->GetComponentsInChildren<Collider2D>(true)) copy = c;
  ASSERT_NE(copy, nullptr);
  blocker->OnTriggerEnter2D(copy);
  EXPECT_FALSE(container->enabled());
  EXPECT_FALSE(container->acceptObjects);
  // The bowl is still blocked here. The plain object's exit must not open it, so a block has to be
  // undone for the container that leaves and not for whatever leaves.
  blocker->OnTriggerEnter2D(plain);
  blocker->OnTriggerExit2D(plain);
  EXPECT_FALSE(container->acceptObjects) << "an object without a container changes nothing";
  blocker->OnTriggerExit2D(copy);
  EXPECT_TRUE(container->enabled());
  EXPECT_TRUE(container->acceptObjects);
}

TEST_F(KitTest, PeelingPaintsThePeeledLookOnceTheManagerExists) {
  auto* item = GameObject::Create("Potato");
  item->AddComponent<SpriteRenderer>()->set_sprite(Solid(100, 100, {200, 170, 90, 255}));
  auto* peeling = item->AddComponent<game::PeelingGame>();
  auto peeled = Solid(8, 8, {250, 240, 200, 255})->texture();
  peeling->_peeledItemTexture = peeled;
  // These two frames pass without a manager. The peeling keeps looking, so one added later is
  // still picked up and given the pattern.
  h.Step(2);
  EXPECT_EQ(peeling->PaintManager(), nullptr) << "waits for the painting manager";
  auto* manager = item->AddComponent<paint::PaintManager>();
  h.Step(2);
  EXPECT_EQ(peeling->PaintManager(), manager);
  EXPECT_TRUE(manager->Tool.Settings.UsePattern);
  EXPECT_EQ(manager->Tool.Settings.PatternTexture, peeled);
}

TEST_F(KitTest, TheTracingHandOffGivesTheAnimatorBackAndPutsTheTracingAway) {
  using game::MavoBase::Core::GameTemplates::Tracing::TracingGameManager;
  auto* step = GameObject::Create("Step");
  auto* animator = step->AddComponent<Animator>();
  animator->set_enabled(false);
  auto* handler = step->AddComponent<game::Bakery::TracingGameHandler>();
  handler->_animator = animator;
  auto* tracing = GameObject::Create("Trace");
  auto* manager = tracing->AddComponent<TracingGameManager>();
  tracing->SetActive(false);
  handler->_tracingGames = {manager};
  // With one tracing game in the list the valid index is 0; 3 is out of range and is reported in
  // the log instead of being used.
  handler->LoadTracingGame(3);
  EXPECT_TRUE(h.LogContains("no tracing game 3"));
  handler->LoadTracingGame(0);
  EXPECT_TRUE(tracing->activeSelf());
  // Raising the event by hand takes the place of drawing the trace, so the test covers the
  // handler's answer and not the tracing itself.
  manager->OnTraceComplete.Invoke();
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(tracing->activeSelf());
}
