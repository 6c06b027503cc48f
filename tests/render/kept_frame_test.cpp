// Sprites that stood still for frames keep what they worked out (world corners, bounds, draw
// order) until something changes; these check each change still reaches the next frame.
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "render_fixture.h"

using namespace engine;
using rendertest::RenderScene;
using rendertest::UnitSprite;
using Names = std::vector<std::string>;

namespace {

struct Drawn {
  std::array<RenderVertex, 4> corners;
  const Texture* texture = nullptr;
  const Material* material = nullptr;
};

// The item `r` got in the camera's pass at the last frame (null when it was not drawn).
const DrawItem* ItemOf(const Camera* cam, const Renderer* r) {
  const CameraPass* pass = RenderSystem::Get()->frame().PassFor(cam);
  if (!pass) return nullptr;
  for (const DrawItem& d : pass->items)
    if (d.renderer == r) return &d;
  return nullptr;
}

Drawn DrawnOf(const Camera* cam, const Renderer* r) {
  Drawn out;
  const DrawItem* d = ItemOf(cam, r);
  if (!d) return out;
  const RenderFrame& f = RenderSystem::Get()->frame();
  // A quad: 0-1-2, 2-3-0.
  const uint32_t at[4] = {0, 1, 2, 4};
  for (size_t i = 0; i < 4; ++i) out.corners[i] = f.vertices[f.indices[d->firstIndex + at[i]]];
  out.texture = d->texture;
  out.material = d->material;
  return out;
}

// Near: the twin's pose is copied through setters that round (a rotation is normalised again).
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-5f) << what << " axis " << k;
}

void ExpectSameDrawing(const Drawn& kept, const Drawn& fresh) {
  for (size_t i = 0; i < 4; ++i) {
    ExpectNear(kept.corners[i].position, fresh.corners[i].position, "corner " + std::to_string(i));
    EXPECT_EQ(kept.corners[i].uv, fresh.corners[i].uv) << "corner " << i;
    EXPECT_EQ(kept.corners[i].color, fresh.corners[i].color) << "corner " << i;
  }
  EXPECT_EQ(kept.texture, fresh.texture);
  EXPECT_EQ(kept.material, fresh.material);
}

// What to change on a sprite that has been drawn for a few frames. `setUp` may add a parent.
struct KeptCase {
  const char* name;
  std::function<void(SpriteRenderer&, const std::shared_ptr<Sprite>& other)> change;
};

std::string CaseName(const ::testing::TestParamInfo<KeptCase>& info) { return info.param.name; }
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class KeptSprite : public RenderScene, public ::testing::WithParamInterface<KeptCase> {};

// The kept sprite, changed after frames, must draw exactly like a sprite made fresh in its
// final state (same parent chain, same settings) in the same frame.
TEST_P(KeptSprite, ChangeAfterStillFramesDrawsLikeAFreshSprite) {
  auto other = Sprite::Create(UnitSprite(Color(0, 1, 0, 1), 8)->texture(), Rect(0, 0, 8, 4), {0.25f, 0.75f}, 4);
  ASSERT_TRUE(other);
  auto* parent = GameObject::Create("parent");
  parent->transform()->set_position({0.5f, -0.25f, 0});
  auto* kept = AddSprite("kept", {1, 1, 0}, "Default", 0, parent->transform());
  // An off-centre pivot, so flipping moves the corners.
  kept->set_sprite(Sprite::Create(other->texture(), Rect(0, 0, 4, 8), {0.8f, 0.1f}, 4));
  h.Step(3);
  ASSERT_NE(ItemOf(camera, kept), nullptr);

  GetParam().change(*kept, other);
  h.Step();

  // The twin: same parent (or none), local pose, sprite, flips, colour and material.
  Transform* keptParent = kept->transform()->parent();
  auto* twinGo = GameObject::Create("twin", keptParent);
  twinGo->transform()->set_localPosition(kept->transform()->localPosition());
  twinGo->transform()->set_localRotation(kept->transform()->localRotation());
  twinGo->transform()->set_localScale(kept->transform()->localScale());
  auto* twin = twinGo->AddComponent<SpriteRenderer>();
  twin->set_sprite(kept->sprite());
  twin->flipX = kept->flipX;
  twin->flipY = kept->flipY;
  twin->set_color(kept->color());
  twin->set_sharedMaterial(kept->sharedMaterial());
  h.Step();
  ASSERT_NE(ItemOf(camera, kept), nullptr);
  ASSERT_NE(ItemOf(camera, twin), nullptr);
  ExpectSameDrawing(DrawnOf(camera, kept), DrawnOf(camera, twin));
  ExpectNear(kept->bounds().center, twin->bounds().center, "bounds centre");
  ExpectNear(kept->bounds().extents, twin->bounds().extents, "bounds extents");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptSprite,
    ::testing::Values(
        KeptCase{"SpriteSwapped", [](SpriteRenderer& s, const auto& other) { s.set_sprite(other); }},
        KeptCase{"SpriteClearedThenSetAgain",
                 [](SpriteRenderer& s, const auto& other) {
                   s.set_sprite(nullptr);
                   s.set_sprite(other);
                 }},
        KeptCase{"FlipX", [](SpriteRenderer& s, const auto&) { s.flipX = true; }},
        KeptCase{"FlipY", [](SpriteRenderer& s, const auto&) { s.flipY = true; }},
        KeptCase{"Colour", [](SpriteRenderer& s, const auto&) { s.set_color(Color(1, 0.25f, 0, 0.5f)); }},
        KeptCase{"Material", [](SpriteRenderer& s, const auto&) { s.set_sharedMaterial(Material::Create("Custom")); }},
        KeptCase{"OwnMove", [](SpriteRenderer& s, const auto&) { s.transform()->set_localPosition({-1, 2, 0}); }},
        KeptCase{"OwnTurnAndScale",
                 [](SpriteRenderer& s, const auto&) {
                   s.transform()->set_localEulerAngles({0, 0, 30});
                   s.transform()->set_localScale({2, 0.5f, 1});
                 }},
        KeptCase{"ParentMoved",
                 [](SpriteRenderer& s, const auto&) { s.transform()->parent()->set_position({-2, 1, 0}); }},
        KeptCase{"GrandparentTurned",
                 [](SpriteRenderer& s, const auto&) {
                   auto* grand = GameObject::Create("grand");
                   s.transform()->parent()->SetParent(grand->transform(), false);
                   grand->transform()->set_localEulerAngles({0, 0, 45});
                 }},
        KeptCase{"ReparentedUnderAMovedParent",
                 [](SpriteRenderer& s, const auto&) {
                   auto* other = GameObject::Create("other parent");
                   other->transform()->set_position({-1, -1, 0});
                   s.transform()->SetParent(other->transform(), false);
                 }},
        KeptCase{"UnparentedKeepingWorldPose",
                 [](SpriteRenderer& s, const auto&) { s.transform()->SetParent(nullptr, true); }}),
    CaseName);

using KeptFrame = RenderScene;

TEST_F(KeptFrame, BoundsAndCornersReadBetweenFramesFollowMoves) {
  auto* sr = AddSprite("s", {0, 0, 0});
  h.Step(2);
  sr->transform()->set_position({3, -1, 0});
  // No frame in between: the reads must not hand back what the last frame worked out.
  EXPECT_EQ(sr->bounds().center, Vector3(3, -1, 0));
  EXPECT_EQ(sr->WorldCorners()[0], Vector3(2.5f, -1.5f, 0));
  sr->flipX = true;
  sr->transform()->set_localScale({2, 1, 1});
  EXPECT_EQ(sr->WorldCorners()[0], Vector3(4, -1.5f, 0));
}

TEST_F(KeptFrame, OrderFollowsKeyChangesAfterStillFrames) {
  auto* a = AddSprite("a", {0, 0, 0}, "Default", 0);
  AddSprite("b", {0, 0, 0}, "Default", 0);
  auto* c = AddSprite("c", {0, 0, 0}, "Default", 0);
  h.Step(3);
  EXPECT_EQ(DrawOrder(), (Names{"a", "b", "c"}));  // ties: creation order
  struct Step {
    std::function<void()> change;
    Names expected;
  };
  const Step steps[] = {
      {[&] { a->sortingOrder = 2; }, {"b", "c", "a"}},
      {[&] { c->set_sortingLayerName("Background"); }, {"c", "b", "a"}},
      {[&] { a->sortingOrder = 0; }, {"c", "a", "b"}},                       // a tie again: creation order
      {[&] { a->transform()->set_position({0, 0, -3}); }, {"c", "b", "a"}},  // nearer draws later
      {[&] {
         a->transform()->set_position({0, 0, 0});
         c->set_sortingLayerName("Default");
       },
       {"a", "b", "c"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    h.Step();
    EXPECT_EQ(DrawOrder(), steps[i].expected) << "step " << i;
    h.Step(2);  // and it holds while nothing changes
    EXPECT_EQ(DrawOrder(), steps[i].expected) << "step " << i << ", frames later";
  }
}

TEST_F(KeptFrame, SortingGroupChangesAfterStillFramesTakeEffect) {
  auto* group = GameObject::Create("group");
  AddSprite("low", {0, 0, 0}, "Default", 1);
  auto* inner = AddSprite("inner", {0, 0, 0}, "Default", 0, group->transform());
  auto* second = AddSprite("second", {0, 0, 0}, "Default", 5, group->transform());
  AddSprite("high", {0, 0, 0}, "Default", 3);
  h.Step(3);
  EXPECT_EQ(DrawOrder(), (Names{"inner", "low", "high", "second"}));
  SortingGroup* sg = nullptr;
  struct Step {
    std::function<void()> change;
    Names expected;
  };
  const Step steps[] = {
      {[&] {
         sg = group->AddComponent<SortingGroup>();
         sg->sortingOrder = 2;
       },
       {"low", "inner", "second", "high"}},
      {[&] { inner->sortingOrder = 9; }, {"low", "second", "inner", "high"}},  // inside the group only
      {[&] { sg->sortingOrder = 4; }, {"low", "high", "second", "inner"}},
      {[&] { second->transform()->set_position({0, 0, -2}); }, {"low", "high", "second", "inner"}},  // order first
      {[&] { second->sortingOrder = 9; }, {"low", "high", "inner", "second"}},  // a tie: nearer draws later
      {[&] {
         inner->sortingOrder = 0;
         second->sortingOrder = 5;
         second->transform()->set_position({0, 0, 0});
         Destroy(sg);
       },
       {"inner", "low", "high", "second"}},  // the first frame's keys again, without the group
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    h.Step(2);
    EXPECT_EQ(DrawOrder(), steps[i].expected) << "step " << i;
  }
}

TEST_F(KeptFrame, EnabledAndActiveChangesAfterStillFrames) {
  auto* a = AddSprite("a", {0, 0, 0});
  auto* b = AddSprite("b", {0, 0, 0});
  h.Step(3);
  struct Step {
    std::function<void()> change;
    Names expected;
  };
  const Step steps[] = {
      {[&] { a->set_enabled(false); }, {"b"}},
      {[&] { b->gameObject()->SetActive(false); }, {}},
      {[&] { a->set_enabled(true); }, {"a"}},
      {[&] { b->gameObject()->SetActive(true); }, {"a", "b"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    h.Step();
    EXPECT_EQ(DrawOrder(), steps[i].expected) << "step " << i;
  }
}

TEST_F(KeptFrame, CameraMovedAfterStillFramesCullsAgain) {
  auto* left = AddSprite("left", {-4, 0, 0});
  auto* right = AddSprite("right", {4, 0, 0});
  camera->orthographicSize = 1;  // sees x in about [-1.33, 1.33] around the camera
  camera->transform()->set_position({-4, 0, -10});
  h.Step(3);
  EXPECT_EQ(DrawOrder(), (Names{"left"}));
  EXPECT_TRUE(left->isVisible());
  EXPECT_FALSE(right->isVisible());
  camera->transform()->set_position({4, 0, -10});
  h.Step();
  EXPECT_EQ(DrawOrder(), (Names{"right"}));
  EXPECT_FALSE(left->isVisible());
  EXPECT_TRUE(right->isVisible());
  camera->orthographicSize = 8;
  h.Step();
  EXPECT_EQ(DrawOrder(), (Names{"left", "right"}));
}

TEST_F(KeptFrame, TwoCamerasShareGeometryButSortByTheirOwnDistance) {
  // A perspective camera on each side along x: each sees the other sprite as farther.
  auto* a = AddSprite("a", {-1, 0, 0});
  AddSprite("b", {1, 0, 0});
  camera->orthographic = false;
  camera->transform()->set_position({-1, 0, -10});
  auto* go = GameObject::Create("second");
  go->transform()->set_position({1, 0, -10});
  auto* second = go->AddComponent<Camera>();
  second->orthographic = false;
  second->depth = 1;
  for (int frame = 0; frame < 3; ++frame) {
    h.Step();
    EXPECT_EQ(DrawOrder(), (Names{"b", "a"}));
    EXPECT_EQ(DrawOrder(second), (Names{"a", "b"}));
    const DrawItem* first = ItemOf(camera, a);
    const DrawItem* other = ItemOf(second, a);
    ASSERT_TRUE(first && other);
    EXPECT_EQ(first->firstIndex, other->firstIndex);  // built once for both
    EXPECT_GT(other->key.levels[0].distance, first->key.levels[0].distance);
  }
  // Swap the cameras' places: both orders turn round.
  camera->transform()->set_position({1, 0, -10});
  go->transform()->set_position({-1, 0, -10});
  h.Step();
  EXPECT_EQ(DrawOrder(), (Names{"a", "b"}));
  EXPECT_EQ(DrawOrder(second), (Names{"b", "a"}));
}
