/*
 * Checks the strips that line and trail renderers build and what reaches the render system's
 * frame. BuildStrip gives each point two vertices, lower then upper for a line running along +x,
 * and each segment six indices; width, colour and uv follow the distance run along the line.
 * Trails take their points from the object's movement as frames pass, so their tests step the
 * harness after each move.
 */
#include "render_fixture.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Lines : public rendertest::RenderScene {
 protected:
  LineRenderer* MakeLine() { return GameObject::Create("line")->AddComponent<LineRenderer>(); }
};
}  // namespace

TEST_F(Lines, StraightLineWidthColourAndUvRunByLength) {
  LineRenderer* l = MakeLine();
  l->SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  l->startWidth = 1;
  l->endWidth = 3;
  l->startColor = Color::red();
  l->endColor = Color::blue();
  std::vector<RenderVertex> v;
  std::vector<uint32_t> idx;
  l->BuildStrip(v, idx);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(idx.size(), 12u);
  ExpectNear(v[0].position, {0, -0.5f, 0});
  ExpectNear(v[1].position, {0, 0.5f, 0});
  ExpectNear(v[3].position, {1, 0.75f, 0});  // a quarter along: width 1.5
  ExpectNear(v[5].position, {4, 1.5f, 0});
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(v[5].uv.y, 1.0f);
  EXPECT_EQ(v[4].color, Color::blue());
  // One unit of four is a quarter along, so red has fallen from 1 to 0.75.
  EXPECT_NEAR(v[2].color.r, 0.75f, 1e-5f);
  l->textureMode = LineTextureMode::Tile;
  v.clear();
  idx.clear();
  l->BuildStrip(v, idx);
  EXPECT_FLOAT_EQ(v[4].uv.x, 4.0f);  // world units along the line
}

TEST_F(Lines, CornersAreMitred) {
  LineRenderer* l = MakeLine();
  l->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  l->startWidth = l->endWidth = 1;
  std::vector<RenderVertex> v;
  std::vector<uint32_t> idx;
  l->BuildStrip(v, idx);
  ASSERT_EQ(v.size(), 6u);
  // The corner's vertices lie along the bisector, 0.5 * sqrt(2) from (1, 0) and so farther than
  // half the width, which lets both arms keep their width of 1 up to the join.
  ExpectNear(v[2].position, {1.5f, -0.5f, 0});
  ExpectNear(v[3].position, {0.5f, 0.5f, 0});
  // Repeated points do not break the strip.
  l->SetPositions({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}});
  v.clear();
  idx.clear();
  l->BuildStrip(v, idx);
  // A segment of zero length has no direction; normalising it blindly would put NaN here.
  for (auto& p : v) EXPECT_TRUE(std::isfinite(p.position.y));
}

TEST_F(Lines, LocalSpaceLoopAndPositionEditing) {
  LineRenderer* l = MakeLine();
  l->transform()->set_position({10, 0, 0});
  l->transform()->set_localScale({2, 2, 2});
  l->useWorldSpace = false;
  l->set_positionCount(3);
  l->SetPosition(1, {1, 0, 0});
  l->SetPosition(2, {1, 1, 0});
  // SetPosition does not extend the line: with a count of 3 this is logged and the points stay as
  // they were.
  l->SetPosition(3, {9, 9, 9});
  EXPECT_TRUE(h.LogContains("LineRenderer.SetPosition: index 3 is out of bounds"));
  EXPECT_EQ(l->GetPosition(2), Vector3(1, 1, 0));
  auto w = l->WorldPositions();
  ASSERT_EQ(w.size(), 3u);
  ExpectNear(w[2], {12, 2, 0});
  l->loop = true;
  EXPECT_EQ(l->WorldPositions().size(), 4u);
  l->startWidth = l->endWidth = 0.5f;
  // World points cover x 10 to 12 and y 0 to 2, widened by half of 0.5 on each axis. The scale of
  // 2 applies to positions, not to width.
  Bounds b = l->bounds();
  ExpectNear(b.min(), {9.75f, -0.25f, -0.25f});
  ExpectNear(b.max(), {12.25f, 2.25f, 0.25f});
  l->transform()->set_position({0, 0, 0});
  h.Step();
  const auto* pass = RenderSystem::Get()->frame().PassFor(camera);
  ASSERT_EQ(pass->items.size(), 1u);
  EXPECT_EQ(pass->items[0].indexCount, 18u);  // three segments with the closing one
  l->set_positionCount(1);
  h.Step();
  // One point makes no segment, so nothing is drawn even with loop on.
  EXPECT_TRUE(RenderSystem::Get()->frame().PassFor(camera)->items.empty());
}

TEST_F(Lines, TrailsRecordMovementAndAgeOut) {
  auto* go = GameObject::Create("follower");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 1.0f;
  trail->minVertexDistance = 0.1f;
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  trail->set_startColor(Color::white());
  trail->set_endColor(Color(1, 1, 1, 0));
  h.Step();
  EXPECT_EQ(trail->positionCount(), 1);
  for (int i = 1; i <= 10; ++i) {
    go->transform()->set_position({0.06f * i, 0, 0});  // a new point every second frame
    h.Step();
  }
  // The starting point plus those at 0.12, 0.24, 0.36, 0.48 and 0.60; a single move of 0.06 is
  // under minVertexDistance.
  EXPECT_EQ(trail->positionCount(), 6);
  ExpectNear(trail->GetPosition(1), {0.12f, 0, 0});
  std::vector<RenderVertex> v;
  std::vector<uint32_t> idx;
  trail->BuildStrip(v, idx);
  ASSERT_GE(v.size(), 4u);
  // The newest end is the widest and opaque, the oldest thinner and fading.
  EXPECT_NEAR(v.back().position.y - v[v.size() - 2].position.y, 0.4f, 1e-4f);
  EXPECT_LT(v[1].position.y - v[0].position.y, 0.4f);
  EXPECT_LT(v[0].color.a, v.back().color.a);
  EXPECT_TRUE(trail->isVisible());
  h.Advance(1.1);  // standing still: every point ages out
  EXPECT_EQ(trail->positionCount(), 0);
  h.Step();
  EXPECT_FALSE(trail->isVisible());
  trail->emitting = false;
  go->transform()->set_position({3, 0, 0});
  h.Step();
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  trail->AddPosition({0, 0, 0});
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Lines, AutodestructTrailsGoOnceFaded) {
  auto* go = GameObject::Create("spark");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->autodestruct = true;
  // The Ref turns false once the object is destroyed, which the raw pointer could not show.
  Ref<GameObject> ref(go);
  h.Step();
  go->transform()->set_position({1, 0, 0});
  h.Step();
  h.Advance(0.4);
  EXPECT_TRUE(ref);
  // 0.4 is within the trail's time of 0.5; 0.7 in all is past it.
  h.Advance(0.3);
  EXPECT_FALSE(ref);
}
