// Lights, sky, game surface shaders and skinning on the GPU: colours checked against the lighting
// model and against the CPU rasteriser; and the contact sheet of every model, drawn by the GL
// backend (artefacts/models_gl.png under the build folder).
#include <filesystem>

#include "engine/core/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/light.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/model.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "gl_fixture.h"

using namespace engine;
using gltest::Near;

namespace {

// Centred on the origin and facing -z, towards the camera, with v rising along y. The corners run
// clockwise from the bottom left as seen from there.
std::shared_ptr<Mesh> Quad(float w, float h) {
  auto m = Mesh::Create();
  m->set_vertices({{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}});
  m->set_normals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
  m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->set_triangles({0, 1, 2, 0, 2, 3});
  return m;
}

class GL3D : public gltest::GLScene {
 protected:
  void SetUp() override {
    GLScene::SetUp();
    // The render settings are static and outlive a test, so they are reset before and after each
    // one; otherwise one test's ambient or sky would colour the next.
    RenderSettings::Reset();
    if (IsSkipped()) return;
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->transform()->set_position({0, 0, -5});
  }
  void TearDown() override {
    RenderSettings::Reset();
    GLScene::TearDown();
  }

  template <class R = MeshRenderer>
  R* Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 at = Vector3(0.0f)) {
    auto* go = GameObject::Create("mesh");
    go->transform()->set_position(at);
    R* r;
    // A MeshRenderer takes its mesh from a MeshFilter beside it, while the skinned renderer holds
    // the mesh itself. The branch is chosen at compile time, so R needs only the members its own
    // branch uses.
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

  Light* AddLight(LightType type, Vector3 at, Vector3 forward, Color c, float intensity, float range = 10) {
    auto* l = GameObject::Create("light")->AddComponent<Light>();
    l->transform()->set_position(at);
    // forward may have any length but must not be zero, which cannot be normalised.
    l->transform()->set_rotation(Quat::LookRotation(glm::normalize(forward)));
    l->type = type;
    l->color = c;
    l->intensity = intensity;
    l->range = range;
    return l;
  }
};

TEST_F(GL3D, LightsReachTheLitShaderAsTheyReachTheCpu) {
  const Color base(0.8f, 0.6f, 0.4f, 1);
  Add(Quad(1, 1), materials3d::Lit(base), {-1.2f, 0, 0});
  auto* behind = Add(Quad(1, 1), materials3d::Lit(base), {1.2f, 0, 0});
  behind->transform()->set_eulerAngles({0, 180, 0});  // its front looks away from the camera
  AddLight(LightType::Directional, {}, {0, 0, 1}, Color(1, 0.5f, 0.5f, 1), 0.7f);
  AddLight(LightType::Directional, {}, {0, -1, 0}, Color::white(), 1.0f);  // grazing: adds nothing
  RenderSettings::ambientLight = Color::white();
  RenderSettings::ambientIntensity = 0.2f;
  h.Step();
  auto px = ReadScreen();
  // Ambient 0.2 plus the head-on light, 0.7 * (1, 0.5, 0.5), makes (0.9, 0.55, 0.55). Times the
  // base that is (0.72, 0.33, 0.22), or about 184, 84, 56 on screen.
  Vector3 e(0.2f + 0.7f, 0.2f + 0.35f, 0.2f + 0.35f);
  EXPECT_TRUE(Near(ScreenAt(px, {-1.2f, 0, 0}), Color32(Color(base.r * e.x, base.g * e.y, base.b * e.z, 1)), 3));
  // The face turned away is culled: the background shows.
  EXPECT_TRUE(Near(ScreenAt(px, {1.2f, 0, 0}), Color32(26, 51, 77, 255)));
  ExpectMatchesCpu(3, 40);
}

TEST_F(GL3D, APointLightFadesWithDistance) {
  Add(Quad(4, 2), materials3d::Lit(Color::white()));
  // The quad's point straight ahead of the light is 0.5 away. The one at x = 1.5 is about 3.04
  // away, beyond the range of 2.5.
  AddLight(LightType::Point, {-1.5f, 0, -0.5f}, {0, 0, 1}, Color::white(), 1.0f, 2.5f);
  h.Step();
  auto px = ReadScreen();
  Color32 nearLight = ScreenAt(px, {-1.5f, 0, 0}), far = ScreenAt(px, {1.5f, 0, 0});
  EXPECT_GT(nearLight.r, 150);
  EXPECT_LT(far.r, 5);  // out of range, no ambient
}

TEST_F(GL3D, TheSkyIsAGradientOnTheGpuToo) {
  camera->clearFlags = CameraClearFlags::Skybox;
  RenderSettings::skybox = materials3d::SkyboxGradient(Color::red(), Color::green(), Color::blue());
  h.Step();
  auto px = ReadScreen();
  // The view reaches only 30 degrees above and below the horizon, so neither edge row need show
  // the pure end colour. The bounds ask for a strong end colour and almost none of the opposite
  // one.
  Color32 top = At(px, kW / 2, kH - 1), bottom = At(px, kW / 2, 0);
  EXPECT_GT(top.r, 160);
  EXPECT_LT(top.b, 5);
  EXPECT_GT(bottom.b, 160);
  EXPECT_LT(bottom.r, 5);
  // The CPU draws the same sky (it steps across in blocks of a few pixels).
  ExpectMatchesCpu(4, 0);
}

TEST_F(GL3D, TheBeltScrollsAndTheVoidStaysUnlit) {
  auto tex = Texture2D::Create(1, 2);
  // Row 0 is the bottom, so v below 0.5 is red and v above it blue. Point filtering keeps the two
  // from mixing.
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(0, 1, Color::blue());
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  // No directional light and full white ambient: a lit surface then shows its texture colour
  // unchanged, which lets the belt be checked against pure blue and red.
  AddLight(LightType::Directional, {}, {0, 0, 1}, Color::white(), 0.0f);
  RenderSettings::ambientLight = Color::white();
  RenderSettings::ambientIntensity = 1.0f;
  Add(Quad(2, 2), materials3d::ConveyorBelt(tex, 0.25f), {-1.2f, 0, 0});
  auto grad = Texture2D::Create(2, 2);
  grad->Fill(Color(0.3f, 0.2f, 0.6f, 1));
  grad->Apply();
  Add(Quad(1, 1), materials3d::Void(grad), {1.4f, 0, 0});
  h.Step();
  auto px = ReadScreen();
  // y = 0.5 on a quad 2 high is v = 0.75, in the blue half.
  EXPECT_TRUE(Near(ScreenAt(px, {-1.2f, 0.5f, 0}), Color32(0, 0, 255, 255)));
  EXPECT_TRUE(Near(ScreenAt(px, {1.4f, 0, 0}), Color32(Color(0.3f, 0.2f, 0.6f, 1)), 2));
  // Two seconds at 0.25 move the texture by half its height, so the same point now falls in the
  // red half, whichever way it scrolls.
  h.Advance(2.0);
  px = ReadScreen();
  EXPECT_TRUE(Near(ScreenAt(px, {-1.2f, 0.5f, 0}), Color32(255, 0, 0, 255)));
  ExpectMatchesCpu(3, 40);
}

TEST_F(GL3D, SkinnedAndBlendedMeshesDrawAsBaked) {
  auto mesh = Quad(1, 1);
  ASSERT_TRUE(mesh->AddBlendShape({"Up", std::vector<Vector3>(4, Vector3(0, 1.2f, 0)), {}}));
  auto* r = Add<SkinnedMeshRenderer>(mesh, materials3d::Unlit(Color::white()));
  h.Step();
  EXPECT_GT(ScreenAt(ReadScreen(), {0, 0, 0}).r, 200);
  // Weights run to 100 for the full offset: the quad moves from y -0.5..0.5 to 0.7..1.7. Its old
  // place at y = -0.3 must then show the background, whose red is 26.
  r->SetBlendShapeWeight(0, 100);
  h.Step();
  auto px = ReadScreen();
  EXPECT_GT(ScreenAt(px, {0, 1.2f, 0}).r, 200);
  EXPECT_LT(ScreenAt(px, {0, -0.3f, 0}).r, 40);
  ExpectMatchesCpu(2, 20);
}

// An arm of two bones along x, a quad strip bent at the elbow: vertices left of it follow the
// upper bone, right of it the lower, the elbow's column both by half (and one vertex of the
// tip names no bone that exists: it stays with the renderer).
std::shared_ptr<Mesh> Arm() {
  auto m = Mesh::Create();
  const float xs[] = {0, 0.5f, 1.0f, 1.5f, 2.0f};
  std::vector<Vector3> v;
  std::vector<BoneWeight> w;
  std::vector<int> tri;
  for (float x : xs)
    for (float y : {-0.25f, 0.25f}) {
      v.push_back({x, y, 0});
      BoneWeight b;
      if (x < 1.0f) {
        b.boneIndex[0] = 0, b.weight[0] = 1;
      } else if (x == 1.0f) {
        // The weights sum to 0.6, so each bone ends up with 0.5.
        b.boneIndex[0] = 0, b.weight[0] = 0.3f, b.boneIndex[1] = 1, b.weight[1] = 0.3f;  // scaled up to 1
      } else {
        b.boneIndex[0] = 1, b.weight[0] = 1;
      }
      w.push_back(b);
    }
  w.back() = BoneWeight{{7, 0, 0, 0}, {1, 0, 0, 0}};
  for (int i = 0; i + 1 < static_cast<int>(std::size(xs)); ++i) {
    int a = 2 * i;
    // Each column adds its lower vertex, then its upper one: a and a + 1 are the left edge, a + 2
    // and a + 3 the right. The order is clockwise seen from -z.
    tri.insert(tri.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  m->set_vertices(v);
  // Tilted along x on purpose for the bend: a normal straight along -z would not change when bones
  // turn about z, and the shading could not show whether normals are skinned.
  m->set_normals(std::vector<Vector3>(v.size(), glm::normalize(Vector3(0.3f, 0, -1))));
  m->set_triangles(tri);
  m->set_boneWeights(w);
  // From mesh space to each bone's rest space. The lower bone rests at x = 1, hence the shift by
  // -1; the test places its transform to match.
  m->set_bindposes({Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(-1, 0, 0))});
  std::vector<Vector3> up(v.size(), Vector3(0.0f));
  // The first two vertices are the column at x = 0. The offset list still needs an entry for every
  // vertex.
  up[0] = up[1] = Vector3(0, -0.3f, 0);
  m->AddBlendShape({"Stretch", up, {}});
  return m;
}

TEST_F(GL3D, GpuSkinningDrawsWhatTheCpuBakes) {
  AddLight(LightType::Directional, {}, {0.2f, -0.3f, 1}, Color::white(), 0.8f);
  RenderSettings::ambientLight = Color::white();
  RenderSettings::ambientIntensity = 0.2f;
  auto mesh = Arm();
  auto* r = Add<SkinnedMeshRenderer>(mesh, materials3d::Lit(Color(0.9f, 0.7f, 0.3f, 1)), {-1.5f, -0.5f, 0});
  auto* upper = GameObject::Create("upper", r->transform());
  auto* lower = GameObject::Create("lower", upper->transform());
  lower->transform()->set_localPosition({1, 0, 0});
  r->bones = {upper->transform(), lower->transform()};

  struct Pose {
    const char* name;
    float elbow, shoulder, stretch;
  };
  for (const Pose& p : {Pose{"straight", 0, 0, 0}, Pose{"bent", 90, 20, 0}, Pose{"bent and stretched", 60, -15, 100}}) {
    SCOPED_TRACE(p.name);
    lower->transform()->set_localRotation(glm::angleAxis(glm::radians(p.elbow), Vector3(0, 0, 1)));
    upper->transform()->set_localRotation(glm::angleAxis(glm::radians(p.shoulder), Vector3(0, 0, 1)));
    r->SetBlendShapeWeight(0, p.stretch);
    // Each pose is drawn twice, first with the joints handed to the GPU, then baked on the CPU,
    // with nothing else changed between the two frames.
    backend->set_skinsOnGpu(true);
    h.Step();
    const RenderFrame& f = RenderSystem::Get()->frame();
    ASSERT_EQ(f.passes.size(), 1u);
    ASSERT_EQ(f.passes[0].items.size(), 1u);
    const DrawItem& item = f.passes[0].items[0];
    EXPECT_EQ(item.jointCount, 2u);
    // Without blend shapes the shared mesh itself is drawn: nothing is baked per frame.
    EXPECT_EQ(item.mesh == mesh.get(), p.stretch == 0);
    auto gpu = ReadScreen();
    // A point 0.3 past the elbow, taken through the lower bone so that it follows the arm in every
    // pose.
    const Vector3 forearm = lower->transform()->TransformPoint({0.3f, 0, 0});
    EXPECT_GT(ScreenAt(gpu, forearm).r, 100);
    ExpectMatchesCpu(3, 30);  // the CPU raster skins the same item
    // Kept before the switch below, since the bounds are worked out differently in the two modes.
    Bounds onGpu = r->bounds();

    backend->set_skinsOnGpu(false);
    h.Step();
    EXPECT_EQ(RenderSystem::Get()->frame().passes[0].items[0].jointCount, 0u);
    auto baked = ReadScreen();
    gltest::Diff d = gltest::Compare(gpu, baked, kW, 2);
    EXPECT_LE(d.count, 6) << d.Describe(gpu, baked, kW);
    // The bounds without baking hold the baked mesh.
    Bounds exact = r->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(onGpu.min()[axis], exact.min()[axis] + 1e-4f);
      EXPECT_GE(onGpu.max()[axis], exact.max()[axis] - 1e-4f);
    }
    // Bounds made without baking may be looser than the exact ones, but not so loose as to be
    // useless.
    EXPECT_LT(glm::length(onGpu.size() - exact.size()), 1.0f);
  }
  // More bones than a draw item names: baked on the CPU.
  std::vector<Ref<Transform>> many(kMaxSkinJoints + 1, upper->transform());
  // The forearm's vertices name bone 1, so that entry has to be the lower bone for the arm to keep
  // its bend. The pose is the one left by the last round of the loop.
  many[1] = lower->transform();
  r->bones = many;
  // The loop left this off. Turned on again, it shows that the bone limit, not the switch, brings
  // the joint count to 0.
  backend->set_skinsOnGpu(true);
  h.Step();
  EXPECT_EQ(RenderSystem::Get()->frame().passes[0].items[0].jointCount, 0u);
  EXPECT_GT(ScreenAt(ReadScreen(), lower->transform()->TransformPoint({0.3f, 0, 0})).r, 100);
}

// Every model of the games, drawn by the app's renderer, one cell each.
TEST_F(GL3D, ContactSheetOfEveryModel) {
  const std::string dir = std::string(COOKING_ASSETS_DIR) + "/Models";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".glb") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting gives each model the same cell from run to run.
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 12u);
  constexpr int kCols = 4;
  // Rounds up, so a part-filled last row gets its space: 13 models in 4 columns need 4 rows. Cells
  // left over stay white.
  const int rows = static_cast<int>((names.size() + kCols - 1) / kCols);
  std::vector<uint8_t> sheet(static_cast<size_t>(kW * kCols) * kH * rows * 4, 255);
  camera->clearFlags = CameraClearFlags::Skybox;
  AddLight(LightType::Directional, {}, {0.4f, -0.8f, 0.5f}, Color::white(), 0.75f);
  RenderSettings::ambientLight = Color::white();
  RenderSettings::ambientIntensity = 0.5f;
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    auto m = Model::LoadFromFile(dir + "/" + names[i] + ".glb");
    ASSERT_FALSE(m->empty());
    GameObject* go = m->Instantiate();
    h.Step();
    Bounds b = BoundsOfRenderersInChildren(go);
    Vector3 dir3 = glm::normalize(Vector3(0.55f, 0.45f, -1.0f));
    // The camera stands 2.4 times the half diagonal from the centre. A sphere of that radius spans
    // about 25 degrees to each side, inside the 30 of the view, so a model of any size fits its
    // cell.
    camera->transform()->set_position(b.center + dir3 * glm::length(b.extents) * 2.4f);
    camera->transform()->set_rotation(Quat::LookRotation(-dir3));
    // The camera has moved since the last frame, so another must be drawn before reading.
    h.Step();
    auto px = ReadScreen();
    int drawn = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Color32 c = At(px, x, y);
        // Screen rows count upwards, so the first models take the highest rows of the sheet. With
        // 3 rows, model 5 starts at cx = 160, cy = 120.
        int cx = static_cast<int>(i % kCols) * kW + x, cy = (rows - 1 - static_cast<int>(i / kCols)) * kH + y;
        uint8_t* p = &sheet[(static_cast<size_t>(cy) * kW * kCols + static_cast<size_t>(cx)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        // A pixel passes for background when red and blue are at least 200 and green at least 150;
        // anything darker counts as model. At least 1600 of the 19200 pixels must do so.
        drawn += (c.r < 200 || c.b < 200 || c.g < 150) ? 1 : 0;
      }
    EXPECT_GT(drawn, kW * kH / 12);
    Destroy(go);
    // Runs a frame after the removal so that the next cell holds only its own model.
    h.Step();
  }
  std::filesystem::create_directories(COOKING_ARTEFACTS_DIR);
  auto png = image::EncodePng(sheet.data(), kW * kCols, kH * rows, 4);
  EXPECT_TRUE(files::WriteBytes(std::string(COOKING_ARTEFACTS_DIR) + "/models_gl.png", png));
}

}  // namespace
