// Lights, sky, surface shaders, blend shapes and skinning, read back from small renders of the
// CPU rasteriser (cameras with a render texture draw through it).
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/render.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

constexpr int kSize = 64;

// A quad in the x-y plane facing -z (the camera), `w` x `h` around `centre`, with uvs 0..1.
std::shared_ptr<Mesh> Quad(float w = 2, float h = 2, Vector3 centre = Vector3(0.0f)) {
  auto m = Mesh::Create();
  Vector3 c = centre;
  m->set_vertices({c + Vector3(-w / 2, -h / 2, 0), c + Vector3(-w / 2, h / 2, 0), c + Vector3(w / 2, h / 2, 0),
                   c + Vector3(w / 2, -h / 2, 0)});
  m->set_normals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
  m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->set_triangles({0, 1, 2, 0, 2, 3});
  return m;
}

Color32 C32(Color c) { return Color32(c); }

::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 3) {
  int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
  if (d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                       << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

class Render3D : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    Screen::SetResolution(kSize, kSize);
    target = RenderTexture::Create(kSize, kSize);
    target->Create();
    camera = test::MainCamera();
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->transform()->set_position({0, 0, -5});
    camera->targetTexture = target;
    camera->backgroundColor = Color(0, 0, 0, 1);
  }
  void TearDown() override { RenderSettings::Reset(); }

  template <class R = MeshRenderer>
  R* Add(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
         Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    R* r;
    if constexpr (std::is_same_v<R, MeshRenderer>) {
      go->AddComponent<MeshFilter>()->set_sharedMesh(std::move(mesh));
      r = go->AddComponent<MeshRenderer>();
    } else {
      r = go->AddComponent<R>();
      r->set_sharedMesh(std::move(mesh));
    }
    r->set_sharedMaterial(std::move(mat));
    return r;
  }

  Light* AddLight(LightType type, Vector3 at, Vector3 forward, Color color, float intensity, float range = 10) {
    auto* go = GameObject::Create("light");
    go->transform()->set_position(at);
    go->transform()->set_rotation(Quat::LookRotation(glm::normalize(forward), std::fabs(forward.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0)));
    auto* l = go->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
  }

  // Only the ambient light, at full white: lit surfaces show their own colour.
  void FlatLight() {
    AddLight(LightType::Directional, {0, 0, 0}, {0, 0, 1}, Color::white(), 0.0f);
    RenderSettings::ambientLight = Color::white();
    RenderSettings::ambientIntensity = 1.0f;
  }

  Color32 At(Vector3 world) const {
    Vector3 s = camera->WorldToScreenPoint(world);
    return Color32(target->Texel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))));
  }
  Color32 Pixel(int x, int y) const { return Color32(target->Texel(x, y)); }
  static bool Drawn(Color32 c) { return c.r + c.g + c.b > 30; }

  test::Harness h;
  Camera* camera = nullptr;
  std::shared_ptr<RenderTexture> target;
};

TEST_F(Render3D, LightsShadeAFaceByHowItTurnsToThem) {
  const Color base(0.8f, 0.6f, 0.4f, 1);
  struct Case {
    const char* name;
    LightType type;
    Vector3 at, forward;
    Color color;
    float intensity, ambient;
    Vector3 expected;  // the light the face receives
  };
  const Case cases[] = {
      // Straight on: ambient plus the whole light; from behind: the ambient alone.
      {"front", LightType::Directional, {0, 0, -3}, {0, 0, 1}, Color::white(), 0.6f, 0.3f, Vector3(0.9f)},
      {"behind", LightType::Directional, {0, 0, 3}, {0, 0, -1}, Color::white(), 0.6f, 0.3f, Vector3(0.3f)},
      // At 60 degrees half the light reaches it; the colour tints it.
      {"slanted red", LightType::Directional, {0, 0, 0}, {0, -0.8660254f, 0.5f}, Color::red(), 1.0f, 0.2f,
       Vector3(0.7f, 0.2f, 0.2f)},
      // A point light two units in front, range 4: (1 - 2/4)^2 of it where it faces the centre.
      {"point", LightType::Point, {0, 0, -2}, {0, 0, 1}, Color::white(), 1.0f, 0.0f, Vector3(0.25f)},
      {"point out of range", LightType::Point, {0, 0, -5}, {0, 0, 1}, Color::white(), 1.0f, 0.1f, Vector3(0.1f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Small, so light worked out at the corners is close to the centre's.
    auto* r = Add("face", Quad(0.4f, 0.4f), materials3d::Lit(base));
    Light* l = AddLight(c.type, c.at, c.forward, c.color, c.intensity, 4.0f);
    RenderSettings::ambientLight = Color::white();
    RenderSettings::ambientIntensity = c.ambient;
    h.Step();
    Vector3 e = c.expected;
    EXPECT_TRUE(Near(At({0, 0, 0}), C32(Color(base.r * e.x, base.g * e.y, base.b * e.z, 1))));
    Destroy(r->gameObject());
    Destroy(l->gameObject());
    h.Step();
  }
}

TEST_F(Render3D, ASphereIsBrighterOnTheSideTheLightComesFrom) {
  // Rough shapes only: the light is worked out per vertex.
  auto sphere = Mesh::Create();
  std::vector<Vector3> v, n;
  std::vector<int> tri;
  const int rings = 16, segs = 24;
  for (int i = 0; i <= rings; ++i)
    for (int s = 0; s <= segs; ++s) {
      float a = -1.5707963f + 3.1415926f * i / rings, b = 6.2831853f * s / segs;
      Vector3 p(std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b));
      v.push_back(p);
      n.push_back(p);
    }
  for (int i = 0; i < rings; ++i)
    for (int s = 0; s < segs; ++s) {
      int a = i * (segs + 1) + s, b = a + 1, c = a + segs + 1, d = c + 1;
      tri.insert(tri.end(), {a, b, c, b, d, c});
    }
  sphere->set_vertices(v);
  sphere->set_normals(n);
  sphere->set_triangles(tri);
  Add("sphere", sphere, materials3d::Lit(Color::white()));
  Light* l = AddLight(LightType::Directional, {0, 0, 0}, {1, 0, 0}, Color::white(), 0.8f);
  h.Step();
  Color32 left = At({-0.7f, 0, -0.71f}), right = At({0.7f, 0, -0.71f});
  EXPECT_GT(left.r, right.r + 60);
  // Turned around, the other side is lit.
  l->transform()->set_rotation(Quat::LookRotation(Vector3(-1, 0, 0)));
  h.Step();
  EXPECT_GT(At({0.7f, 0, -0.71f}).r, At({-0.7f, 0, -0.71f}).r + 60);
  // A face turned away is not drawn at all, so the far side never shows through.
  EXPECT_FALSE(Drawn(At({0, 1.5f, 0})));
}

TEST_F(Render3D, WithoutLightsTheStandInKeyLightShines) {
  Add("face", Quad(1, 1), materials3d::Lit(Color::white()));
  h.Step();
  Vector3 e = lighting::DefaultAmbient() +
              lighting::DefaultLightColor() * std::max(0.0f, glm::dot(Vector3(0, 0, -1), -lighting::DefaultLightDirection()));
  EXPECT_TRUE(Near(At({0, 0, 0}), C32(Color(e.x, e.y, e.z, 1))));
  // A light switched on replaces it: nothing but what that light gives.
  Light* l = AddLight(LightType::Directional, {0, 0, 0}, {0, 0, -1}, Color::white(), 1.0f);
  h.Step();
  EXPECT_TRUE(Near(At({0, 0, 0}), Color32(0, 0, 0, 255)));
  l->set_enabled(false);
  h.Step();
  EXPECT_TRUE(Near(At({0, 0, 0}), C32(Color(e.x, e.y, e.z, 1))));
}

TEST_F(Render3D, TheSkyboxClearDrawsAGradientFromGroundToSky) {
  camera->clearFlags = CameraClearFlags::Skybox;
  RenderSettings::skybox = materials3d::SkyboxGradient(Color::red(), Color::green(), Color::blue());
  h.Step();
  // Rows go bottom first. The view spans 30 degrees up and down: the top edge is half way to
  // the zenith's colour (on the square-root scale), the bottom to the ground's.
  Color32 top = Pixel(kSize / 2, kSize - 1), mid = Pixel(kSize / 2, kSize / 2), bottom = Pixel(kSize / 2, 0);
  EXPECT_GT(top.r, 160);
  EXPECT_LT(top.b, 5);
  EXPECT_GT(bottom.b, 160);
  EXPECT_LT(bottom.r, 5);
  // The horizon band is narrow: at the middle row the horizon's green is still the most of it.
  EXPECT_GT(mid.g, 200);
  EXPECT_LT(mid.r + mid.b, 40);
  // Looking up, the whole view is sky.
  camera->transform()->set_rotation(glm::angleAxis(glm::radians(-80.0f), Vector3(1, 0, 0)));
  h.Step();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2).r, 240);
  // The default sky is a gradient too, never a flat colour.
  RenderSettings::skybox.reset();
  camera->transform()->set_rotation(Quaternion(1, 0, 0, 0));
  h.Step();
  EXPECT_NE(Pixel(kSize / 2, kSize - 1), Pixel(kSize / 2, 0));
}

TEST_F(Render3D, SurfaceShadersColourTheFace) {
  FlatLight();
  auto solid = [](Color c) {
    auto t = Texture2D::Create(2, 2);
    t->Fill(c);
    t->Apply();
    return t;
  };
  auto tinted = Mesh::Create();
  {
    auto q = Quad(1, 1);
    tinted->set_vertices(q->vertices());
    tinted->set_normals(q->normals());
    tinted->set_colors(std::vector<Color>(4, Color(0.2f, 0.9f, 0.5f, 1)));
    tinted->set_triangles(q->triangles());
  }
  auto glowing = materials3d::Lit(Color::black());
  glowing->SetColor(props::kEmissionColor, Color(0.5f, 0.25f, 0.75f, 1));
  struct Case {
    const char* name;
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    Color want;
  };
  const Case cases[] = {
      {"hole ground samples _Texture", materials3d::HoleGround(solid(Color(0.3f, 0.7f, 0.2f, 1))), Quad(1, 1),
       Color(0.3f, 0.7f, 0.2f, 1)},
      {"void samples _Gradient_Texture", materials3d::Void(solid(Color(0.3f, 0.2f, 0.6f, 1))), Quad(1, 1),
       Color(0.3f, 0.2f, 0.6f, 1)},
      {"emission adds to the light", glowing, Quad(1, 1), Color(0.5f, 0.25f, 0.75f, 1)},
      {"vertex colours", materials3d::VertexColor(), tinted, Color(0.2f, 0.9f, 0.5f, 1)},
      {"transparent blends over", materials3d::Transparent(Color(1, 1, 1, 0.5f)), Quad(1, 1), Color(0.5f, 0.5f, 0.5f, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* r = Add("face", c.mesh, c.material);
    h.Step();
    EXPECT_TRUE(Near(At({0, 0, 0}), C32(c.want), 4));
    Destroy(r->gameObject());
    h.Step();
  }
  // The void stays unlit whatever the lights do.
  RenderSettings::ambientIntensity = 0.2f;
  Add("void", Quad(1, 1), materials3d::Void(solid(Color(0.3f, 0.2f, 0.6f, 1))));
  h.Step();
  EXPECT_TRUE(Near(At({0, 0, 0}), C32(Color(0.3f, 0.2f, 0.6f, 1)), 4));
}

TEST_F(Render3D, TheBeltTextureScrollsAtItsSpeed) {
  FlatLight();
  // Red below the middle of the texture, blue above.
  auto tex = Texture2D::Create(1, 2);
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(0, 1, Color::blue());
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  tex->wrapMode = TextureWrapMode::Repeat;
  auto* r = Add("belt", Quad(2, 2), materials3d::ConveyorBelt(tex, 0.25f));
  h.Step();
  const Vector3 upper(0, 0.5f, 0);  // v = 0.75
  EXPECT_TRUE(Near(At(upper), Color32(0, 0, 255, 255)));
  // Two seconds at a quarter repeat a second: half a repeat on, red comes round.
  h.Advance(2.0);
  EXPECT_TRUE(Near(At(upper), Color32(255, 0, 0, 255)));
  // Speed 0 stands still.
  r->sharedMaterial()->SetFloat(props::kSpeed, 0.0f);
  h.Step();
  EXPECT_TRUE(Near(At(upper), Color32(0, 0, 255, 255)));
}

TEST_F(Render3D, BlendShapeWeightsMoveTheMeshAndTween) {
  auto mesh = Quad(2, 1);
  BlendShape up{"Up", std::vector<Vector3>(4, Vector3(0, 1.5f, 0)), {}};
  ASSERT_TRUE(mesh->AddBlendShape(up));
  auto* r = Add<SkinnedMeshRenderer>("pop", mesh, materials3d::Unlit(Color::white()));
  h.Step();
  EXPECT_TRUE(Drawn(At({0, 0, 0})));
  EXPECT_FALSE(Drawn(At({0, 1.5f, 0})));
  r->SetBlendShapeWeight(0, 100);
  h.Step();
  EXPECT_FALSE(Drawn(At({0, 0, 0})));
  EXPECT_TRUE(Drawn(At({0, 1.5f, 0})));
  r->SetBlendShapeWeight(0, 50);  // spans 0.25 to 1.25
  h.Step();
  EXPECT_TRUE(Drawn(At({0, 0.75f, 0})));
  EXPECT_FALSE(Drawn(At({0, -0.35f, 0})));
  // The source mesh is never changed.
  EXPECT_EQ(mesh->vertices()[0], Vector3(-1, -0.5f, 0));

  // A tween drives the weight like any float.
  r->SetBlendShapeWeight(0, 0);
  tween::To<float>(r, [r] { return r->GetBlendShapeWeight(0); }, [r](float w) { r->SetBlendShapeWeight(0, w); }, 100.0f,
                   0.5f);
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 100.0f);
  EXPECT_TRUE(Drawn(At({0, 1.5f, 0})));

  // A shape that is not there is logged and changes nothing.
  r->SetBlendShapeWeight(3, 100);
  EXPECT_TRUE(h.LogContains("no blend shape 3"));
  // Offsets that do not match the vertices are refused.
  EXPECT_FALSE(mesh->AddBlendShape({"bad", std::vector<Vector3>(3, Vector3(0.0f)), {}}));
}

TEST_F(Render3D, ASkinnedArmBendsWithItsBones) {
  // A bar from x = 0 to 2 on two bones: the upper at the origin, the lower at x = 1.
  auto bar = Mesh::Create();
  std::vector<Vector3> v;
  std::vector<BoneWeight> w;
  std::vector<int> tri;
  const float xs[] = {0.0f, 0.5f, 0.9f, 1.0f, 1.1f, 1.5f, 2.0f};
  for (float x : xs)
    for (float y : {-0.15f, 0.15f}) {
      v.push_back({x, y, 0});
      BoneWeight b;
      b.boneIndex[0] = x < 1.0f ? 0 : 1;
      b.weight[0] = 1;
      w.push_back(b);
    }
  for (int i = 0; i + 1 < static_cast<int>(std::size(xs)); ++i) {
    int a = 2 * i;
    tri.insert(tri.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  bar->set_vertices(v);
  bar->set_triangles(tri);
  bar->set_boneWeights(w);
  bar->set_bindposes({Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(-1, 0, 0))});

  auto* root = GameObject::Create("arm");
  auto* upper = GameObject::Create("upper", root->transform());
  auto* lower = GameObject::Create("lower", upper->transform());
  lower->transform()->set_localPosition({1, 0, 0});
  auto* r = Add<SkinnedMeshRenderer>("skin", bar, materials3d::Unlit(Color::white()), root->transform());
  r->bones = {upper->transform(), lower->transform()};
  h.Step();
  EXPECT_TRUE(Drawn(At({1.75f, 0, 0})));
  EXPECT_FALSE(Drawn(At({1.0f, 0.75f, 0})));

  // The elbow bends 90 degrees: the forearm points up.
  lower->transform()->set_localRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)));
  h.Step();
  EXPECT_TRUE(Drawn(At({1.0f, 0.75f, 0})));
  EXPECT_FALSE(Drawn(At({1.75f, 0, 0})));
  EXPECT_TRUE(Drawn(At({0.5f, 0, 0})));  // the upper arm stays
  EXPECT_GT(r->bounds().max().y, 0.9f);

  // Moving the whole arm moves the skin with it.
  root->transform()->set_position({-1.5f, 0, 0});
  h.Step();
  EXPECT_TRUE(Drawn(At({-0.5f, 0.75f, 0})));
  EXPECT_FALSE(Drawn(At({1.0f, 0.75f, 0})));

  // A bone that is gone leaves its vertices with the renderer instead of crashing.
  Destroy(lower);
  h.Step();
  h.Step();
  EXPECT_TRUE(Drawn(At({-1.0f, 0, 0})));
}

TEST_F(Render3D, LinesAndTrailsAlignedToTheViewFaceACameraLookingDown) {
  // Looking straight down at a line along x: lying in the x-y plane it is edge-on and unseen.
  camera->transform()->set_position({0, 5, 0});
  camera->transform()->set_rotation(Quat::LookRotation(Vector3(0, -1, 0), Vector3(0, 0, 1)));
  auto* flat = GameObject::Create("flat")->AddComponent<LineRenderer>();
  flat->SetPositions({{-1, 0, 0}, {1, 0, 0}});
  flat->startWidth = flat->endWidth = 0.5f;
  h.Step();
  EXPECT_FALSE(Drawn(At({0, 0, 0})));
  flat->alignment = LineAlignment::View;
  h.Step();
  EXPECT_TRUE(Drawn(At({0, 0, 0})));
  EXPECT_TRUE(Drawn(At({0, 0, 0.2f})));  // its width runs across the view
  EXPECT_FALSE(Drawn(At({0, 0, 0.4f})));
  Destroy(flat->gameObject());

  // A trail behind an object moving along z, seen from above.
  auto* mover = GameObject::Create("mover");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->alignment = LineAlignment::View;
  trail->startWidth = trail->endWidth = 0.4f;
  trail->minVertexDistance = 0.05f;
  for (int i = 0; i <= 20; ++i) {
    mover->transform()->set_position({0, 0, -1.0f + 0.1f * static_cast<float>(i)});
    h.Step();
  }
  EXPECT_TRUE(Drawn(At({0, 0, -0.5f})));
  EXPECT_TRUE(Drawn(At({0.15f, 0, -0.5f})));
  EXPECT_FALSE(Drawn(At({0.35f, 0, -0.5f})));
}

}  // namespace
