// Scenes drawn on the GPU against the CPU rasteriser, plus spot checks of colours a person
// would see, so that two blank pictures never pass.
#include "gl_fixture.h"

using namespace engine;
using gltest::Near;

namespace {

class GLSprites : public gltest::GLScene {};

std::shared_ptr<Sprite> CircleSprite(int size = 32) {
  auto tex = Texture2D::Create(size, size);
  float r = size * 0.5f - 1.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
      tex->SetPixel(x, y, dx * dx + dy * dy <= r * r ? Color::white() : Color::clear());
    }
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  tex->wrapMode = TextureWrapMode::Clamp;
  return Sprite::Create(tex, Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, float(size));
}

}  // namespace

TEST_F(GLSprites, SortedOverlappingSpritesWithTransformsAndTints) {
  AddSprite("back", Color::red(), {0, 0, 0}, {4, 4, 1}, "Background");
  // Half-transparent green, turned 45 degrees, over the red.
  auto* middle = AddSprite("middle", Color::green(), {1, 1, 0}, {2, 2, 1});
  middle->set_color(Color(1, 1, 1, 0.5f));
  middle->transform()->set_eulerAngles({0, 0, 45});
  // Material tint times the texture: yellow through a white sprite.
  auto* front = AddSprite("front", Color::white(), {-1, -1, 0}, {1.5f, 1.5f, 1}, "Default", 5);
  front->material()->set_color(Color(1, 1, 0, 1));
  // Turned 60 degrees about y: twice as wide, drawn half as wide.
  auto* tilted = AddSprite("tilted", Color::blue(), {4, 2, 0}, {2, 1, 1});
  tilted->transform()->set_eulerAngles({0, 60, 0});
  // Same layer and order: the nearer one (smaller z) draws last.
  AddSprite("far", Color(1, 0, 1, 1), {-4, 2, 1});
  AddSprite("near", Color(0, 1, 1, 1), {-4, 2.4f, -1});
  h.Step();

  auto px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {-1.5f, 1.5f, 0}), Color32(255, 0, 0, 255)));      // red alone
  EXPECT_TRUE(Near(ScreenAt(px, {1.0f, 1.0f, 0}), Color32(128, 128, 0, 255)));     // green over red
  EXPECT_TRUE(Near(ScreenAt(px, {-1.0f, -1.0f, 0}), Color32(255, 255, 0, 255)));   // tinted, in front
  EXPECT_TRUE(Near(ScreenAt(px, {4.4f, 2.0f, 0}), Color32(0, 0, 255, 255)));       // within the half width
  EXPECT_TRUE(Near(ScreenAt(px, {4.7f, 2.0f, 0}), Color32(26, 51, 77, 255)));      // past it: background
  EXPECT_TRUE(Near(ScreenAt(px, {-4.0f, 2.2f, 0}), Color32(0, 255, 255, 255)));    // near over far
  EXPECT_TRUE(Near(ScreenAt(px, {-4.0f, 1.7f, 0}), Color32(255, 0, 255, 255)));
  ExpectMatchesCpu(2, 8);
}

TEST_F(GLSprites, MasksLetSpritesThroughInsideOrOutside) {
  auto* maskGo = GameObject::Create("mask");
  // 4.1 units: no pixel centre falls on a texel edge of the 32 x 32 circle.
  maskGo->transform()->set_localScale({4.1f, 4.1f, 1});
  maskGo->AddComponent<SpriteMask>()->set_sprite(CircleSprite());
  auto* inside = AddSprite("inside", Color::green(), {0, 0, 0}, {6, 6, 1});
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* outside = AddSprite("outside", Color::red(), {0, 0, 0}, {9, 1, 1}, "Default", 1);
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  AddSprite("plain", Color::blue(), {-5, -3, 0});
  h.Step();

  auto px = ReadScreen();
  const Color32 background(26, 51, 77, 255);
  EXPECT_TRUE(Near(ScreenAt(px, {0, 0, 0}), Color32(0, 255, 0, 255)));      // inside: the bar stays out
  EXPECT_TRUE(Near(ScreenAt(px, {1.2f, 1.2f, 0}), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(ScreenAt(px, {2.5f, 2.5f, 0}), background));             // square, outside the circle
  EXPECT_TRUE(Near(ScreenAt(px, {3.5f, 0, 0}), Color32(255, 0, 0, 255)));   // bar, outside the circle
  EXPECT_TRUE(Near(ScreenAt(px, {-5, -3, 0}), Color32(0, 0, 255, 255)));    // unmasked
  ExpectMatchesCpu(2, 8);
}

TEST_F(GLSprites, InsideAMaskThatIsNotThereNothingShows) {
  auto* in = AddSprite("in", Color::green(), {-2, 0, 0}, {2, 2, 1});
  in->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* out = AddSprite("out", Color::red(), {2, 0, 0}, {2, 2, 1});
  out->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  h.Step();
  auto px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {-2, 0, 0}), Color32(26, 51, 77, 255)));
  EXPECT_TRUE(Near(ScreenAt(px, {2, 0, 0}), Color32(255, 0, 0, 255)));
  ExpectMatchesCpu();
}

TEST_F(GLSprites, LinesTrailsAndParticlesDrawAsTheCpuDrawsThem) {
  auto* lineGo = GameObject::Create("line");
  auto* line = lineGo->AddComponent<LineRenderer>();
  line->SetPositions({{-5, -3, 0}, {0, 2, 0}, {5, -3, 0}});
  line->startWidth = line->endWidth = 0.6f;
  line->startColor = Color::red();
  line->endColor = Color(0, 0, 1, 0.5f);

  auto* trailGo = GameObject::Create("trail");
  trailGo->transform()->set_position({-6, 3, 0});
  auto* trail = trailGo->AddComponent<TrailRenderer>();
  trail->time = 10.0f;
  trail->startWidth = 0.5f;
  trail->endWidth = 0.1f;
  trail->set_startColor(Color::green());
  trail->set_endColor(Color(1, 1, 1, 0.2f));

  auto* fxGo = GameObject::Create("fx");
  fxGo->transform()->set_position({3, 2, 0});
  ParticleSystem* ps;
  {
    BuildScope scope;
    ps = fxGo->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.0f;
    ps->main.startLifetime = 10.0f;
    ps->main.startSize = 1.0f;
    ps->main.startColor = Color(1, 0.5f, 0, 1);
    ps->shape.enabled = false;
  }
  ps->Emit(3);
  for (int i = 0; i < 10; ++i) {
    trailGo->transform()->set_position({-6.0f + i * 0.5f, 3.0f - i * 0.2f, 0});
    h.Step();
  }

  auto px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {-5 + 0.1f, -3 + 0.1f, 0}), Color32(255, 0, 0, 255), 40));  // the line's red end
  EXPECT_TRUE(Near(ScreenAt(px, {3, 2, 0}), Color32(255, 128, 0, 255)));                    // particles
  ExpectMatchesCpu(3, 24);
}

TEST_F(GLSprites, CamerasDrawInDepthOrderIntoTheirRectangles) {
  AddSprite("left", Color::red(), {-3, 0, 0}, {2, 2, 1});
  AddSprite("right", Color::green(), {3, 0, 0}, {2, 2, 1});
  // A second camera over the right half, clearing only depth, looking from further up.
  auto* go = GameObject::Create("Second");
  go->transform()->set_position({0, 2, -10});
  auto* second = go->AddComponent<Camera>();
  second->orthographic = true;
  second->orthographicSize = 2.5f;
  second->depth = 1;
  second->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
  second->clearFlags = CameraClearFlags::Depth;
  // A third one, solid, over the top-left corner.
  auto* go3 = GameObject::Create("Third");
  go3->transform()->set_position({0, 0, -10});
  auto* third = go3->AddComponent<Camera>();
  third->orthographic = true;
  third->depth = 2;
  third->rect = Rect(0.0f, 0.75f, 0.25f, 0.25f);
  third->backgroundColor = Color(1, 1, 1, 1);
  h.Step();

  auto px = ReadScreen();
  EXPECT_TRUE(Near(At(px, 5, kH - 5), Color32(255, 255, 255, 255)));  // the third camera's corner
  ExpectMatchesCpu(2, 8);
}

TEST_F(GLSprites, UnknownShaderDrawsPlainTexturedWithOneLogLine) {
  auto* sr = AddSprite("odd", Color(0.5f, 0.5f, 1, 1), {0, 0, 0}, {3, 3, 1});
  auto mat = Material::Create("Custom/Sparkle");
  mat->set_color(Color(1, 0, 0, 1));
  sr->set_sharedMaterial(mat);
  h.Step(3);
  auto px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {0, 0, 0}), Color32(128, 0, 0, 255)));
  EXPECT_EQ(h.LogCount("no built-in shader for \"Custom/Sparkle\""), 1);
  ExpectMatchesCpu();
}

TEST_F(GLSprites, OverlayItemsDrawInScreenPixelsAfterTheCameras) {
  struct Overlay : RenderContributor {
    void AddOverlayItems(RenderFrame& frame, std::vector<DrawItem>& overlay) override {
      auto quad = [&](float x, float y, float w, float hgt, Color c) {
        RenderVertex v[4] = {{{x, y, 0}, {0, 0}, c}, {{x, y + hgt, 0}, {0, 1}, c},
                             {{x + w, y + hgt, 0}, {1, 1}, c}, {{x + w, y, 0}, {1, 0}, c}};
        DrawItem d;
        d.firstIndex = frame.AddQuad(v);
        d.indexCount = 6;
        overlay.push_back(d);
      };
      quad(10, 10, 40, 20, Color::red());
      quad(30, 20, 40, 20, Color(0, 0, 1, 0.5f));
    }
  } overlay;
  AddSprite("under", Color::green(), {0, 0, 0}, {20, 20, 1});
  RenderSystem::Get()->AddContributor(&overlay);
  h.Step();
  RenderSystem::Get()->RemoveContributor(&overlay);

  auto px = ReadScreen();
  EXPECT_TRUE(Near(At(px, 15, 15), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(At(px, 40, 25), Color32(128, 0, 128, 255)));   // blue half over red
  EXPECT_TRUE(Near(At(px, 60, 35), Color32(0, 128, 128, 255)));   // blue half over the sprite
  EXPECT_TRUE(Near(At(px, 9, 9), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(At(px, 50, 15), Color32(0, 255, 0, 255)));      // right of the red, below the blue
}

TEST_F(GLSprites, ScreenReadsGoThroughTheBackend) {
  AddSprite("a", Color::red(), {-2, 0, 0}, {2, 2, 1});
  h.Step();
  auto px = ReadScreen();
  // Texture2D.ReadPixels with no active render texture reads the screen.
  auto tex = Texture2D::Create(40, 30);
  tex->ReadPixels(Rect(30, 40, 40, 30), 0, 0);
  auto got = tex->GetPixels32();
  int mismatches = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) mismatches += !(got[size_t(x + y * 40)] == At(px, 30 + x, 40 + y));
  EXPECT_EQ(mismatches, 0);
  // Parts outside the screen read as clear.
  std::vector<Color32> part;
  backend->ReadScreen({kW - 2, kH - 2, 4, 4}, part);
  ASSERT_EQ(part.size(), 16u);
  EXPECT_EQ(part[0], At(px, kW - 2, kH - 2));
  EXPECT_EQ(part[15], Color32(0, 0, 0, 0));
}
