// Meshes with depth and the fixed light: the expected colour of each face is worked out here
// from its normal, the light and the material.
#include "gl_fixture.h"

using namespace engine;
using gltest::Near;

namespace {

// A unit cube, faces wound clockwise seen from outside, with face normals.
std::shared_ptr<Mesh> Cube() {
  std::vector<Vector3> v, n;
  std::vector<int> tri;
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& nf : normals) {
    // The y faces take z as their up, since an up parallel to the normal would make the cross
    // product zero and the face collapse.
    Vector3 up = std::fabs(nf.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Vector3 right = glm::cross(up, -nf);  // as seen by someone looking at the face
    Vector3 c = nf * 0.5f, r = right * 0.5f, u = up * 0.5f;
    int b = static_cast<int>(v.size());
    // Bottom left, top left, top right, bottom right as the viewer sees them. Corners are not
    // shared between faces, so each keeps its own flat normal: 24 vertices in all.
    for (Vector3 p : {c - r - u, c - r + u, c + r + u, c + r - u}) {
      v.push_back(p);
      n.push_back(nf);
    }
    tri.insert(tri.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  auto m = Mesh::Create();
  m->set_vertices(v);
  m->set_normals(n);
  m->set_triangles(tri);
  m->RecalculateBounds();
  return m;
}

class GLMeshes : public gltest::GLScene {
 protected:
  void SetUp() override {
    GLScene::SetUp();
    // A skip inside the base SetUp returns only from that function, with camera still null, so
    // this one has to stop as well.
    if (IsSkipped()) return;
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->transform()->set_position({0, 0, -5});
  }

  // The mesh is one unit across, so size is the world edge length: at the default 2 each face lies
  // 1 from the centre.
  MeshRenderer* AddCube(const std::string& name, Vector3 pos, Vector3 euler, Color color, float size = 2.0f,
                        std::string shader = "Standard") {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->transform()->set_eulerAngles(euler);
    go->transform()->set_localScale(Vector3(size));
    go->AddComponent<MeshFilter>()->set_sharedMesh(Cube());
    auto* mr = go->AddComponent<MeshRenderer>();
    auto mat = Material::Create(std::move(shader));
    mat->set_color(color);
    mr->set_sharedMaterial(mat);
    return mr;
  }

  // Ambient plus the light scaled by the cosine between normal and the way back to the light,
  // times the base colour, each channel capped at 1. A face turned from the light gets the ambient
  // part alone; alpha passes through unlit.
  static Color32 Lit(Color base, Vector3 worldNormal) {
    Vector3 a = GLRenderBackend::AmbientLight(), l = GLRenderBackend::LightColor();
    float d = std::max(0.0f, glm::dot(glm::normalize(worldNormal), -GLRenderBackend::LightDirection()));
    return Color32(Color(std::min(1.0f, base.r * (a.x + l.x * d)), std::min(1.0f, base.g * (a.y + l.y * d)),
                         std::min(1.0f, base.b * (a.z + l.z * d)), base.a));
  }
};

}  // namespace

TEST_F(GLMeshes, LitCubeShowsEachFaceInItsOwnShade) {
  const Color base(0.9f, 0.6f, 0.3f, 1.0f);
  auto* mr = AddCube("cube", {0, 0, 0}, {30, 45, 0}, base);
  h.Step();
  auto px = ReadScreen();

  Quaternion q = mr->transform()->rotation();
  Vector3 eye = camera->transform()->position();
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  std::vector<Color32> seen;
  for (const Vector3& n : normals) {
    Vector3 wn = q * n;
    // The normal, turned with the cube, is also the offset of the face centre, because the cube
    // sits at the origin and its half size is 1.
    Vector3 centre = wn * 1.0f;  // the face centre of a cube 2 across
    // Perspective needs the direction from the face to the eye, not the camera's forward. With the
    // eye at z = -5 the dot product is -5 * wn.z - 1, so a face counts as seen when wn.z is below
    // -0.21.
    if (glm::dot(wn, eye - centre) <= 0.05f) continue;  // facing away (or edge-on)
    Color32 want = Lit(base, wn);
    EXPECT_TRUE(Near(ScreenAt(px, centre), want, 3)) << "face " << n.x << "," << n.y << "," << n.z;
    seen.push_back(want);
  }
  // Must stop the test on failure: the comparisons below index seen[0] to seen[2].
  ASSERT_EQ(seen.size(), 3u);
  // The light tells the faces apart.
  EXPECT_GT(gltest::ChannelDiff(seen[0], seen[1]), 8);
  EXPECT_GT(gltest::ChannelDiff(seen[1], seen[2]), 8);
  EXPECT_GT(gltest::ChannelDiff(seen[0], seen[2]), 8);
  // A corner the cube does not reach keeps the background: 0.1, 0.2, 0.3 times 255 gives 26, 51,
  // 77.
  EXPECT_TRUE(Near(At(px, 2, 2), Color32(26, 51, 77, 255)));
}

TEST_F(GLMeshes, DepthKeepsTheNearerMeshInFrontWhateverTheDrawOrder) {
  // The far cube sorts later (higher order), so it draws after the near one.
  auto* nearCube = AddCube("near", {-0.5f, 0, 0}, {0, 0, 0}, Color::red(), 1.0f);
  auto* farCube = AddCube("far", {0.3f, 0, 2}, {0, 0, 0}, Color::blue(), 2.0f);
  farCube->sortingOrder = 1;
  nearCube->sortingOrder = 0;
  h.Step();
  const CameraPass* pass = RenderSystem::Get()->frame().PassFor(camera);
  ASSERT_TRUE(pass);
  ASSERT_GE(pass->items.size(), 2u);
  // Proves the premise: with blue drawn last, only the depth test can keep red in front at the
  // shared pixel.
  EXPECT_EQ(pass->items.back().renderer, farCube);

  auto px = ReadScreen();
  // On the near cube's front face. The same ray from the eye meets the plane z = 1 at x = -0.27,
  // within the far cube's -0.7 to 1.3.
  Color32 front = ScreenAt(px, {-0.2f, 0, -0.5f});  // inside both silhouettes
  EXPECT_GT(front.r, 100);
  EXPECT_LT(front.b, 20);
  Color32 back = ScreenAt(px, {1.0f, 0.5f, 1.0f});  // the far cube alone
  EXPECT_GT(back.b, 60);
  EXPECT_LT(back.r, 20);
}

TEST_F(GLMeshes, UnlitMeshesMatchTheCpuRasteriser) {
  // Undoes the perspective view from SetUp, back to the fixture's orthographic camera at z = -10.
  camera->orthographic = true;
  camera->transform()->set_position({0, 0, -10});
  auto* go = GameObject::Create("quad");
  auto m = Mesh::Create();
  m->set_vertices({{-2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, {2, -1, 0}});
  m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->set_colors({Color::white(), Color::red(), Color::green(), Color(0, 0, 1, 0.5f)});
  m->set_triangles({0, 1, 2, 0, 2, 3});
  m->RecalculateBounds();
  go->AddComponent<MeshFilter>()->set_sharedMesh(m);
  auto* mr = go->AddComponent<MeshRenderer>();
  auto mat = Material::Create("Unlit/Texture");
  mat->set_mainTexture(gltest::SolidTexture(Color(1, 1, 0.5f, 1)));
  mr->set_sharedMaterial(mat);
  go->transform()->set_eulerAngles({0, 0, 20});
  h.Step();
  auto px = ReadScreen();
  // Guards the comparison below: the two rasterisers would also agree on an empty frame, so the
  // quad must first be seen to cover the centre.
  EXPECT_FALSE(Near(ScreenAt(px, {0, 0, 0}), Color32(26, 51, 77, 255), 10));
  ExpectMatchesCpu(3, 8);

  // A changed mesh draws changed (uploads follow the version).
  m->set_colors({Color::black(), Color::black(), Color::black(), Color::black()});
  h.Step();
  EXPECT_TRUE(Near(ScreenAt(ReadScreen(), {0, 0, 0}), Color32(0, 0, 0, 255)));
}
