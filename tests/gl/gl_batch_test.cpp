// Sprites sharing a texture and material are drawn together: the picture must stay the one the
// CPU rasteriser draws item by item (order, colours, and every change of material, mask or
// texture inside a row), and depth cleared lazily must still be there when a later pass tests it.
#include "engine/render/effect_materials.h"
#include "gl_fixture.h"

using namespace engine;
using gltest::Near;

namespace {

// What the middle sprite of a row of overlapping ones changes.
enum class Odd { Nothing, Tint, Mask, Texture, Effect };

struct BatchCase {
  const char* name;
  Odd odd;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class GLBatch : public gltest::GLScene, public ::testing::WithParamInterface<BatchCase> {};

// A soft-edged 8 x 8 texture, so sampling differences would show too.
std::shared_ptr<Texture2D> SharedTexture() {
  auto tex = Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, Color(1, 1 - x / 8.0f, 0.5f + y / 16.0f, 0.4f + (x + y) / 28.0f));
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  tex->wrapMode = TextureWrapMode::Clamp;
  return tex;
}

TEST_P(GLBatch, ARowOfOverlappingSpritesDrawsAsTheCpuDrawsIt) {
  auto tex = SharedTexture();
  auto sprite = Sprite::Create(tex, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8.0f);
  if (GetParam().odd == Odd::Mask) {
    auto* maskGo = GameObject::Create("mask");
    maskGo->transform()->set_localScale({2.1f, 6, 1});
    maskGo->AddComponent<SpriteMask>()->set_sprite(gltest::UnitSprite());
  }
  const Color colours[] = {{1, 0, 0, 0.8f}, {0, 1, 0, 0.6f}, {0, 0, 1, 0.7f}, {1, 1, 0, 0.5f}, {0, 1, 1, 0.9f}};
  for (int i = 0; i < 5; ++i) {
    auto* go = GameObject::Create("s" + std::to_string(i));
    // Off the pixel grid: no pixel centre falls on a texel edge.
    go->transform()->set_position({-2.43f + 1.23f * i, 0.31f * (i % 2) + 0.02f, 0});
    go->transform()->set_localScale({2.07f, 3.07f, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->set_sprite(sprite);
    sr->set_color(colours[i]);
    sr->sortingOrder = i;  // each covers part of the one before
    if (i != 2) continue;
    switch (GetParam().odd) {
      case Odd::Nothing: break;
      case Odd::Tint: {
        auto m = Material::Create("Sprites/Default");
        m->set_color(Color(0.5f, 1, 1, 0.5f));
        sr->set_sharedMaterial(m);
        break;
      }
      case Odd::Mask: sr->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask; break;
      case Odd::Texture: sr->set_sprite(gltest::UnitSprite(Color(1, 0, 1, 0.6f))); break;
      case Odd::Effect: {
        auto mask = Texture2D::Create(4, 4);
        mask->Fill(Color(1, 1, 1, 0.25f));
        mask->Apply();
        sr->set_sharedMaterial(effects::AlphaMaskPaint(nullptr, mask));
        break;
      }
    }
  }
  h.Step();
  ExpectMatchesCpu(2, 8);

  // The shared texture edited on the CPU between frames draws edited.
  tex->SetPixel(2, 3, Color(0, 0, 0, 1));
  tex->SetPixel(5, 5, Color(0, 0, 0, 1));
  tex->Apply();
  h.Step();
  ExpectMatchesCpu(2, 8);
}

INSTANTIATE_TEST_SUITE_P(MiddleSprite, GLBatch,
                         ::testing::Values(BatchCase{"SameAsTheOthers", Odd::Nothing}, BatchCase{"OwnTint", Odd::Tint},
                                           BatchCase{"Masked", Odd::Mask}, BatchCase{"OtherTexture", Odd::Texture},
                                           BatchCase{"EffectMaterial", Odd::Effect}),
                         [](const auto& info) { return std::string(info.param.name); });

// An unlit quad mesh of one colour, 2 units across.
MeshRenderer* AddQuadMesh(const std::string& name, Vector3 pos, float size, Color c, int layer) {
  auto* go = GameObject::Create(name);
  go->set_layer(layer);
  go->transform()->set_position(pos);
  go->transform()->set_localScale({size, size, 1});
  auto m = Mesh::Create();
  m->set_vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->set_triangles({0, 1, 2, 0, 2, 3});
  m->RecalculateBounds();
  go->AddComponent<MeshFilter>()->set_sharedMesh(m);
  auto* mr = go->AddComponent<MeshRenderer>();
  auto mat = Material::Create("Unlit/Texture");
  mat->set_mainTexture(gltest::SolidTexture(c));
  mr->set_sharedMaterial(mat);
  return mr;
}

using GLLazyDepth = gltest::GLScene;

// The main camera clears depth; a second one keeps it and tests its mesh against what the
// first drew. Once the first draws no mesh, its depth clear must still hold for the second.
TEST_F(GLLazyDepth, ALaterPassKeepingDepthSeesTheEarlierPassesClear) {
  constexpr int kSecond = 8;
  camera->cullingMask = 1 << 0;
  auto* go = GameObject::Create("Second");
  go->transform()->set_position({0, 0, -10});
  auto* second = go->AddComponent<Camera>();
  second->orthographic = true;
  second->orthographicSize = 5;
  second->depth = 1;
  second->clearFlags = CameraClearFlags::Nothing;
  second->cullingMask = 1 << kSecond;
  auto* nearQuad = AddQuadMesh("near", {0, 0, -2}, 1.5f, Color::red(), 0);
  AddSprite("sprite", Color(0, 1, 0, 1), {-3.5f, 0, 0});
  AddQuadMesh("far", {0, 0, 2}, 3, Color::blue(), kSecond);
  h.Step();
  auto px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {0, 0, 0}), Color32(255, 0, 0, 255)));    // the far quad is behind
  EXPECT_TRUE(Near(ScreenAt(px, {2.5f, 0, 0}), Color32(0, 0, 255, 255)));  // and shows past the near one
  EXPECT_TRUE(Near(ScreenAt(px, {-3.5f, 0, 0}), Color32(0, 255, 0, 255)));

  nearQuad->gameObject()->SetActive(false);
  h.Step();
  px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {0, 0, 0}), Color32(0, 0, 255, 255)));
  EXPECT_TRUE(Near(ScreenAt(px, {-3.5f, 0, 0}), Color32(0, 255, 0, 255)));

  // And the other way: the near quad back, depth is tested again.
  nearQuad->gameObject()->SetActive(true);
  h.Step();
  EXPECT_TRUE(Near(ScreenAt(ReadScreen(), {0, 0, 0}), Color32(255, 0, 0, 255)));
}

}  // namespace
