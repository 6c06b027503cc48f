// The glTF reader: our model files read back as the tool built them, bad files become empty
// models with one log line, and every model the games use loads and draws.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/anim/animation.h"
#include "engine/anim/model_clips.h"
#include "engine/core/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/model.h"
#include "engine/render/render.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "glb_writer.h"
#include "models.h"

using namespace engine;

namespace {


// A binary glTF container around `json` and `bin`.
std::vector<uint8_t> Glb(std::string json, std::vector<uint8_t> bin = {}) {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back(0);
  std::vector<uint8_t> out;
  // The low byte goes first whatever the host's byte order, so 48 is written as 48, 0, 0, 0.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // The total counts the 12-byte header, 8 bytes ahead of the JSON chunk and, when there is a
  // binary chunk, 8 more ahead of that. Both payloads are already padded here, so a 27-byte JSON
  // text with no binary gives 12 + 8 + 28 = 48; measured before the padding, the length would
  // disagree with the bytes.
  uint32_t total = 12 + 8 + static_cast<uint32_t>(json.size()) + (bin.empty() ? 0 : 8 + static_cast<uint32_t>(bin.size()));
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  u32(2);
  u32(total);
  u32(static_cast<uint32_t>(json.size()));
  u32(0x4E4F534A);
  out.insert(out.end(), json.begin(), json.end());
  // An empty `bin` leaves the second chunk out altogether instead of writing one of length 0.
  if (!bin.empty()) {
    u32(static_cast<uint32_t>(bin.size()));
    u32(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

// One triangle: three float positions in the binary chunk, indices as given.
std::string TriangleJson(const std::string& indicesAccessor, const std::string& nodes) {
  // The caller's accessor becomes accessor 1, which the primitive names for its indices, and the
  // scene starts from node 0, so `nodes` must hold at least one node. The two views split the 48
  // bytes into 36 for positions (3 vertices of 3 floats) and 12 for indices, the layout
  // TriangleBin fills.
  return R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":48}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)" +
         indicesAccessor + R"(],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "nodes":)" + nodes + R"(,"scenes":[{"nodes":[0]}],"scene":0})";
}

// `idx` must hold at least three values, since 12 bytes are copied from it whatever its size. The
// values go in as given, which lets a case place an index past the last vertex.
std::vector<uint8_t> TriangleBin(std::vector<uint32_t> idx) {
  float p[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
  std::vector<uint8_t> b(48, 0);
  std::memcpy(b.data(), p, 36);
  std::memcpy(b.data() + 36, idx.data(), 12);
  return b;
}

// Three 4-byte indices fill the 12-byte view exactly, so a larger count runs past its end.
const char* kGoodIndices = R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"})";

std::string ModelsDir() { return std::string(COOKING_ASSETS_DIR) + "/Models"; }

TEST(ModelLoader, AHandMadeTriangleReadsIntoOurSpace) {
  test::Harness h;
  auto m = Model::LoadFromMemory(Glb(TriangleJson(kGoodIndices, R"([{"name":"tri","mesh":0,"translation":[1,2,3]}])"),
                                     TriangleBin({0, 1, 2})),
                                 "tri");
  ASSERT_FALSE(m->empty());
  ASSERT_EQ(m->meshes.size(), 1u);
  const Mesh& mesh = *m->meshes[0].mesh;
  EXPECT_EQ(mesh.vertexCount(), 3);
  // The index order must come through unchanged. Mirroring z already turns glTF's
  // counter-clockwise front faces into clockwise ones, so a reader that also swapped indices would
  // turn the faces inside out.
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2}));
  // z is mirrored: a right-handed +z is our -z.
  EXPECT_EQ(m->nodes[0].position, Vector3(1, 2, -3));
  // Instantiate wraps the file's nodes in a root object named after the model, so the mesh
  // renderer sits on the child and not on the object returned.
  GameObject* go = m->Instantiate();
  EXPECT_EQ(go->name(), "tri");
  ASSERT_EQ(go->transform()->childCount(), 1);
  EXPECT_TRUE(go->transform()->GetChild(0)->GetComponent<MeshRenderer>());
}

// Each case takes the same path: load from memory, expect an empty model and one log line, then
// instantiate it anyway. The cases break the file at different depths, from the container through
// the JSON text to the references inside it.
TEST(ModelLoader, BadFilesGiveAnEmptyModelAndOneLogLine) {
  auto apple = files::ReadBytes(ModelsDir() + "/apple.glb");
  ASSERT_TRUE(apple);
  std::vector<uint8_t> half(apple->begin(), apple->begin() + static_cast<std::ptrdiff_t>(apple->size() / 2));
  // Bytes 12 and 13 come right after the 12-byte header and are the low half of the JSON chunk's
  // length. With both at 0xff the length is at least 65535, so this case relies on apple.glb being
  // smaller than that.
  std::vector<uint8_t> flipped = *apple;
  // The JSON chunk's length made larger than the file.
  flipped[12] = 0xff;
  flipped[13] = 0xff;
  const std::string node = R"([{"mesh":0}])";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // From the index case on, the container and its JSON are well formed but a reference is bad.
  // Index 7 names a vertex where three exist; a count of 300 needs 300 * 4 = 1200 bytes from a
  // 12-byte view; the node cases would send a walk over the children round in circles or past the
  // end of the list.
  const Case cases[] = {
      {"empty", {}},
      {"not glTF", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!', '!', '!'}},
      {"text glTF", [] {
         // Well-formed JSON, but with no binary container around it.
         std::string s = R"({"asset":{"version":"2.0"}})";
         return std::vector<uint8_t>(s.begin(), s.end());
       }()},
      {"broken JSON", Glb("{\"asset\":{\"version\":")},
      {"cut in half", half},
      {"chunk longer than the file", flipped},
      {"index past the last vertex", Glb(TriangleJson(kGoodIndices, node), TriangleBin({0, 1, 7}))},
      {"accessor past its view",
       Glb(TriangleJson(R"({"bufferView":1,"componentType":5125,"count":300,"type":"SCALAR"})", node),
           TriangleBin({0, 1, 2}))},
      {"accessor that is not there",
       Glb(R"({"asset":{"version":"2.0"},"meshes":[{"primitives":[{"attributes":{"POSITION":9}}]}],"nodes":[{"mesh":0}]})")},
      {"external buffer",
       Glb(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":36,"uri":"../../../etc/passwd"}],
              "bufferViews":[{"buffer":0,"byteLength":36}],
              "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
              "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}]})")},
      {"nodes in a loop", Glb(R"({"asset":{"version":"2.0"},"nodes":[{"children":[1]},{"children":[0]}]})")},
      {"a node its own child", Glb(R"({"asset":{"version":"2.0"},"nodes":[{"children":[0]}]})")},
      {"a child out of range", Glb(R"({"asset":{"version":"2.0"},"nodes":[{"children":[5]}]})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case keeps the log count to that case's own line; all of them load
    // under the same name, "bad".
    test::Harness h;
    auto m = Model::LoadFromMemory(c.bytes, "bad");
    EXPECT_TRUE(m->empty());
    EXPECT_EQ(h.LogCount("Model 'bad'"), 1);
    // An empty model still instantiates to a real object, just one without children.
    GameObject* go = m->Instantiate();
    ASSERT_TRUE(go);
    EXPECT_EQ(go->transform()->childCount(), 0);
  }
  test::Harness h;
  auto missing = Model::LoadFromFile(ModelsDir() + "/no_such_model.glb");
  EXPECT_TRUE(missing->empty());
  EXPECT_EQ(h.LogCount("no_such_model"), 1);
}

// A round trip without touching the disk: each recipe builds a plan, the writer turns it into
// bytes, and the reader's result is compared with the plan. The plan is already in our space, so
// the writer's change of axes and the reader's must cancel out.
TEST(ModelLoader, WhatTheToolWritesReadsBackAsBuilt) {
  test::Harness h;
  for (const models::Recipe& r : models::AllModels()) {
    SCOPED_TRACE(r.file);
    models::ModelPlan plan = r.build();
    std::string error;
    auto bytes = models::WriteGlb(plan, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    auto m = Model::LoadFromMemory(bytes, r.file);
    ASSERT_FALSE(m->empty());
    ASSERT_EQ(m->meshes.size(), plan.meshes.size());
    for (size_t i = 0; i < plan.meshes.size(); ++i) {
      const models::MeshPlan& ms = plan.meshes[i];
      const Mesh& mesh = *m->meshes[i].mesh;
      ASSERT_EQ(mesh.vertexCount(), ms.vertexCount());
      ASSERT_EQ(mesh.subMeshCount(), static_cast<int>(ms.parts.size()));
      // Runs on across the parts, because a mesh keeps the vertices of all its submeshes in one
      // list, part after part.
      size_t at = 0;
      for (size_t p = 0; p < ms.parts.size(); ++p) {
        const models::Geometry& g = ms.parts[p];
        for (size_t v = 0; v < g.positions.size(); ++v, ++at) {
          // Positions must match exactly, since flipping a sign loses nothing in a float; normals
          // get a small tolerance.
          ASSERT_EQ(mesh.vertices()[at], g.positions[v]) << "part " << p << " vertex " << v;
          ASSERT_LT(glm::length(mesh.normals()[at] - g.normals[v]), 1e-5f);
        }
        // Faces keep their winding (front faces stay clockwise from outside).
        std::vector<int> tri = mesh.GetTriangles(static_cast<int>(p));
        ASSERT_EQ(tri.size(), g.indices.size());
        // `at` is now one past this part's last vertex, so this is its first. With parts of 4 and
        // 3 vertices, the second starts at 7 - 3 = 4, and a mesh index of 5 must equal the plan's
        // own index 1.
        int first = static_cast<int>(at - g.positions.size());
        for (size_t k = 0; k < tri.size(); ++k) ASSERT_EQ(tri[k] - first, static_cast<int>(g.indices[k]));
      }
      ASSERT_EQ(mesh.blendShapeCount(), static_cast<int>(ms.shapes.size()));
      for (size_t s = 0; s < ms.shapes.size(); ++s) {
        EXPECT_EQ(mesh.blendShapes()[s].name, ms.shapes[s].name);
        EXPECT_EQ(mesh.blendShapes()[s].deltaVertices, ms.shapes[s].deltas);
      }
    }
    ASSERT_EQ(m->nodes.size(), plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
      EXPECT_EQ(m->nodes[i].name, plan.nodes[i].name);
      EXPECT_EQ(m->nodes[i].parent, plan.nodes[i].parent);
      EXPECT_LT(glm::length(m->nodes[i].position - plan.nodes[i].position), 1e-6f);
    }
    ASSERT_EQ(m->skins.size(), plan.skins.size());
    for (size_t s = 0; s < plan.skins.size(); ++s) {
      // Joints and bind poses are matched by position in their lists, so the order counts as much
      // as the values.
      EXPECT_EQ(m->skins[s].joints, plan.skins[s].joints);
      EXPECT_EQ(m->skins[s].bindposes, plan.skins[s].bindposes);
    }
  }
}

TEST(ModelLoader, ClipsFromTheFileAnimateTheInstance) {
  test::Harness h;
  auto character = Model::LoadFromFile(ModelsDir() + "/character.glb");
  ASSERT_FALSE(character->empty());
  auto clips = AnimationClipsOf(*character);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->name(), "Wave");
  EXPECT_FLOAT_EQ(clips[0]->length(), 0.8f);
  GameObject* root = character->Instantiate();
  // The path starts below the root, so the root's own name is not part of it.
  Transform* elbow = root->transform()->Find("Hips/UpperArm_R/LowerArm_R");
  ASSERT_TRUE(elbow);
  clips[0]->SampleAnimation(root, 0.4f);
  // 70 degrees about z at the top of the wave, as the tool keyed it (in our space).
  Quaternion want = glm::angleAxis(glm::radians(70.0f), Vector3(0, 0, 1));
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // above 0.9999 means less than about 1.6 degrees apart.
  EXPECT_GT(std::fabs(glm::dot(elbow->localRotation(), want)), 0.9999f);
  clips[0]->SampleAnimation(root, 0.2f);
  // Halfway to the top in time gives half the angle. The looser 0.999 allows about 5 degrees.
  Quaternion half = glm::angleAxis(glm::radians(35.0f), Vector3(0, 0, 1));
  EXPECT_GT(std::fabs(glm::dot(elbow->localRotation(), half)), 0.999f);

  auto popIt = Model::LoadFromFile(ModelsDir() + "/pop_it.glb");
  auto popClips = AnimationClipsOf(*popIt);
  ASSERT_EQ(popClips.size(), 1u);
  GameObject* toy = popIt->Instantiate();
  auto* skin = toy->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  popClips[0]->SampleAnimation(toy, 0.15f);
  // Weights run up to 100 here. Shape 4 is fully pressed at this moment while shape 0 has not
  // moved, so a mix-up between the shapes' channels would show.
  EXPECT_NEAR(skin->GetBlendShapeWeight(4), 100.0f, 1e-3f);
  EXPECT_NEAR(skin->GetBlendShapeWeight(0), 0.0f, 1e-3f);
}

// Every model the games use: it loads, has what its games need, and draws. Writes a contact
// sheet of them all (artefacts/models_cpu.png) drawn by the CPU rasteriser.
TEST(ModelLoader, EveryModelLoadsAndDraws) {
  test::Harness h;
  constexpr int kCell = 192, kCols = 4;
  const auto& all = models::AllModels();
  // Rounds up, so a last row that is not full still gets its space: 9 models give (9 + 3) / 4 = 3
  // rows. Cells left over stay white.
  const int rows = static_cast<int>((all.size() + kCols - 1) / kCols);
  std::vector<uint8_t> sheet(static_cast<size_t>(kCell * kCols) * kCell * rows * 4, 255);
  Screen::SetResolution(kCell, kCell);
  auto target = RenderTexture::Create(kCell, kCell);
  target->Create();
  Camera* camera = test::MainCamera();
  camera->orthographic = false;
  camera->targetTexture = target;
  camera->clearFlags = CameraClearFlags::Skybox;
  auto* sun = GameObject::Create("sun")->AddComponent<Light>();
  sun->transform()->set_rotation(Quat::LookRotation(glm::normalize(Vector3(0.4f, -0.8f, 0.5f))));
  sun->intensity = 0.75f;
  RenderSettings::ambientLight = Color::white();
  RenderSettings::ambientIntensity = 0.5f;
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].file);
    auto m = Model::LoadFromFile(ModelsDir() + "/" + all[i].file + ".glb");
    ASSERT_FALSE(m->empty());
    GameObject* go = m->Instantiate();
    // The first frame runs with the new object in the scene before its bounds are read; the
    // second, after the camera is placed from those bounds, draws the picture that is copied.
    h.Step();
    // Frame the model: a three-quarter view from the front, above.
    Bounds b = BoundsOfRenderersInChildren(go);
    float radius = glm::length(b.extents);
    Vector3 dir = glm::normalize(Vector3(0.55f, 0.45f, -1.0f));
    // `radius` reaches the corners of the bounds, so the distance suits any shape of model:
    // extents of (1, 2, 2) give a radius of 3 and a camera 7.8 away. `dir` points from the model
    // to the camera, so the view looks along -dir.
    camera->transform()->set_position(b.center + dir * radius * 2.6f);
    camera->transform()->set_rotation(Quat::LookRotation(-dir));
    h.Step();
    int drawn = 0;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        Color32 c(target->Texel(x, y));
        int cx = static_cast<int>(i % kCols) * kCell + x;
        // Rows are filled from the highest y downwards. With 3 rows, model 5 goes to column 1 and
        // row 3 - 1 - 1 = 1, so its cell starts at (192, 192).
        int cy = (rows - 1 - static_cast<int>(i / kCols)) * kCell + y;
        uint8_t* p = &sheet[(static_cast<size_t>(cy) * kCell * kCols + static_cast<size_t>(cx)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        // A pixel counts as model when red or blue is below 200 or green is below 150. This needs
        // a background brighter than that, and pale parts of a model are not counted.
        drawn += (c.r < 200 || c.b < 200 || c.g < 150) ? 1 : 0;
      }
    // The model covers a good part of its cell.
    EXPECT_GT(drawn, kCell * kCell / 12);
    Destroy(go);
    // Lets the destroyed model leave the scene before the next one is framed.
    h.Step();
  }
  std::filesystem::create_directories(COOKING_ARTEFACTS_DIR);
  auto png = image::EncodePng(sheet.data(), kCell * kCols, kCell * rows, 4);
  ASSERT_FALSE(png.empty());
  EXPECT_TRUE(files::WriteBytes(std::string(COOKING_ARTEFACTS_DIR) + "/models_cpu.png", png));
  // The ambient settings are static, so they would otherwise carry over into later tests.
  RenderSettings::Reset();
}

TEST(ModelLoader, TheModelsCarryWhatTheirGamesSet) {
  test::Harness h;
  auto load = [](const char* name) { return Model::LoadFromFile(ModelsDir() + "/" + name + ".glb"); };
  {
    auto m = load("character");
    GameObject* go = m->Instantiate();
    auto* skin = go->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->bones.size(), 5u);
    EXPECT_TRUE(skin->skinned());
  }
  {
    auto m = load("pop_it");
    auto* skin = m->Instantiate()->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->sharedMesh()->blendShapeCount(), 9);
    // The number in a shape's name agrees with its index.
    EXPECT_EQ(skin->sharedMesh()->GetBlendShapeIndex("Pop4"), 4);
    // Pressing a bubble lowers the top of the toy there.
    float before = skin->BakedMesh()->bounds().max().y;
    // All nine have to go down: the top of the bounds is the highest vertex, so one bubble left up
    // would hold it in place.
    for (int i = 0; i < 9; ++i) skin->SetBlendShapeWeight(i, 100);
    EXPECT_LT(skin->BakedMesh()->bounds().max().y, before - 0.1f);
  }
  {
    auto m = load("conveyor_belt");
    std::shared_ptr<Material> belt;
    // Found by shader, so the order of the materials in the file does not matter.
    for (auto& mat : m->materials)
      if (mat->shaderName() == shaders::kConveyorBelt) belt = mat;
    ASSERT_TRUE(belt);
    EXPECT_FLOAT_EQ(belt->GetFloat(props::kSpeed), 0.5f);
    ASSERT_TRUE(belt->mainTexture());
    EXPECT_EQ(belt->mainTexture()->width(), 32);
  }
  {
    auto m = load("hole_tile");
    bool hasVoid = false;
    for (auto& mat : m->materials) hasVoid = hasVoid || mat->shaderName() == shaders::kVoid;
    EXPECT_TRUE(hasVoid);
  }
}

}  // namespace
