/*
 * Draws small scenes into render textures and compares pixels with values worked out by hand from
 * the geometry. The first group records a command buffer, which draws nothing until it is
 * executed, and then reads the target back. The camera group sets up scene objects instead, calls
 * Step to render a frame, and looks at the target and sometimes at the frame's list of draw items.
 * One test checks mesh data without drawing. Row 0 is the bottom row throughout, and shapes mostly
 * end on pixel borders so that the expected colours are exact.
 */
#include "render_fixture.h"

using namespace engine;

namespace {
class Raster : public ::testing::Test {
 protected:
  std::shared_ptr<RenderTexture> Target(int w, int h, RenderTextureFormat f = RenderTextureFormat::ARGB32) {
    auto rt = RenderTexture::Create(w, h, 0, f);
    rt->Create();
    return rt;
  }
  // Converts to bytes so that colours can be compared exactly, without a tolerance.
  static Color32 At(const RenderTexture& rt, int x, int y) { return Color32(rt.Texel(x, y)); }
  test::Harness h;
};

const Color32 kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255), kBlue(0, 0, 255, 255);
}  // namespace

TEST_F(Raster, CommandBufferQuadsGiveExactPixels) {
  auto rt = Target(8, 8);
  CommandBuffer cb("quads");
  cb.SetRenderTarget(rt);
  cb.ClearRenderTarget(true, true, Color::black());
  // Maps 0..1 onto the whole target, so one unit is 8 pixels here: the blue quad at x 0.75, y 0.5
  // starts at pixel (6, 4) and ends at the far corner.
  cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
  cb.DrawQuad(Rect(0, 0, 0.5f, 0.5f), Color::red());
  cb.DrawQuad(Rect(0.75f, 0.5f, 0.25f, 0.5f), Color::blue());
  Graphics::ExecuteCommandBuffer(cb);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      Color32 want = x < 4 && y < 4 ? kRed : (x >= 6 && y >= 4 ? kBlue : kBlack);
      ASSERT_EQ(At(*rt, x, y), want) << x << "," << y;
    }
  // The clear alone touches all 64 pixels, so the region is the full target whatever the quads
  // cover.
  EXPECT_EQ(rt->TakeUploadRegion(), RectInt(0, 0, 8, 8));
}

TEST_F(Raster, HalfTransparentQuadsBlendOnceEvenAlongTheirDiagonal) {
  auto rt = Target(16, 16);
  CommandBuffer cb;
  cb.SetRenderTarget(rt);
  cb.ClearRenderTarget(true, true, Color::white());
  cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
  cb.DrawQuad(Rect(0, 0, 1, 1), Color(0, 0, 0, 0.5f));
  Graphics::ExecuteCommandBuffer(cb);
  // Half black over white gives 127.5, rounded to 128. A pixel on the diagonal that both triangles
  // painted would be blended twice and come out near 64.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(*rt, x, y), Color32(128, 128, 128, 255)) << x << "," << y;
}

TEST_F(Raster, TexturedQuadsSampleTexelCentres) {
  auto tex = Texture2D::Create(2, 2);
  // Texels are given row by row from the bottom: red and green below, blue and white above.
  tex->SetPixels32({Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255), Color32(255, 255, 255, 255)});
  tex->filterMode = FilterMode::Point;
  auto rt = Target(4, 4);
  CommandBuffer cb;
  cb.SetRenderTarget(rt);
  cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 4, 0, 4));  // pixel units
  cb.DrawQuad(Rect(0, 0, 4, 4), Color::white(), tex);
  Graphics::ExecuteCommandBuffer(cb);
  // Each texel covers 2 x 2 pixels. The centre of pixel (3, 1) has uv (0.875, 0.375), which falls
  // in the right texel of the bottom row, green. The opaque quad covers the whole target, so no
  // clear is needed first.
  EXPECT_EQ(At(*rt, 0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(*rt, 3, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(*rt, 1, 3), Color32(0, 0, 255, 255));
  EXPECT_EQ(At(*rt, 2, 2), Color32(255, 255, 255, 255));
}

TEST_F(Raster, MeshStampsIntoASingleChannelTarget) {
  // Stamps as a trace painter draws them: quads in 0..1 image space, white, into an R8 mask.
  auto rt = Target(10, 10, RenderTextureFormat::R8);
  auto brush = Texture2D::Create(2, 2);
  brush->Fill(Color::white());
  auto mat = Material::Create("Scriblane/Stamp");
  mat->set_mainTexture(brush);
  auto mesh = Mesh::Create();
  mesh->MarkDynamic();
  // On a 10 x 10 target this is columns 2 to 4 and rows 2 to 5. The edges fall between pixel
  // centres, so the rounding of 0.2f or 0.6f cannot move a pixel in or out.
  float x0 = 0.2f, y0 = 0.2f, x1 = 0.5f, y1 = 0.6f;
  mesh->set_vertices({{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
  mesh->set_uv({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  mesh->SetColors({Color32(255, 255, 255, 255), Color32(255, 255, 255, 255), Color32(255, 255, 255, 255),
                   Color32(255, 255, 255, 255)});
  mesh->set_triangles({0, 1, 2, 2, 3, 0});
  CommandBuffer cb("ObjectRenderer");
  cb.Clear();
  cb.SetRenderTarget(rt);
  cb.ClearRenderTarget(false, true, Color::clear());
  cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, 1, 0, 1));
  cb.DrawMesh(mesh, Matrix4x4(1.0f), mat);
  Graphics::ExecuteCommandBuffer(cb);
  int covered = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      bool in = x >= 2 && x < 5 && y >= 2 && y < 6;
      // The target has one byte per pixel, so the pixel index is also the byte index.
      EXPECT_EQ(rt->data()[x + y * 10], in ? 255 : 0) << x << "," << y;
      covered += in;
    }
  EXPECT_EQ(covered, 12);
  // Read as a colour, the single channel comes back as red, with green and blue 0 and alpha 1.
  EXPECT_EQ(rt->Texel(3, 3), Color(1, 0, 0, 1));
}

// 65536 is the most vertices that 16-bit indices can address, the last one being 65535. The test
// draws at that limit, then goes one past it.
TEST_F(Raster, DynamicMeshOf65536VerticesDrawsEveryQuad) {
  // 16384 one-pixel quads covering a 128 x 128 target.
  const int n = 128;
  std::vector<Vector3> v;
  std::vector<int> tri;
  v.reserve(65536);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Keeps every other square, which gives 8192 quads or 32768 vertices, half of the number
      // wanted.
      if ((x + y) % 2) continue;
      // The quad's first index is the vertex count before its corners are added, so this must come
      // before the push_back calls.
      int b = static_cast<int>(v.size());
      v.push_back({float(x), float(y), 0});
      v.push_back({float(x + 1), float(y), 0});
      v.push_back({float(x + 1), float(y + 1), 0});
      v.push_back({float(x), float(y + 1), 0});
      tri.insert(tri.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    }
  // Top up to exactly 65536 vertices with quads of the other parity in the first rows.
  for (int x = 1; static_cast<int>(v.size()) < 65536; x += 2) {
    // Another 8192 quads are needed, at odd x from 1 up to 16383. Only those with x below 128 land
    // on the target, 64 of them, in squares of row 0 that the checkerboard left free.
    int b = static_cast<int>(v.size());
    v.push_back({float(x), 0, 0});
    v.push_back({float(x + 1), 0, 0});
    v.push_back({float(x + 1), 1, 0});
    v.push_back({float(x), 1, 0});
    tri.insert(tri.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
  }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  ASSERT_EQ(mesh->vertexCount(), 65536);
  ASSERT_TRUE(mesh->SetTriangles(tri, 0));
  auto rt = Target(n, n);
  CommandBuffer cb;
  cb.SetRenderTarget(rt);
  cb.ClearRenderTarget(true, true, Color::black());
  cb.SetViewProjectionMatrices(Matrix4x4(1.0f), OrthoMatrix(0, n, 0, n));
  cb.DrawMesh(mesh, Matrix4x4(1.0f), Material::Create("Unlit/Color"));
  Graphics::ExecuteCommandBuffer(cb);
  int white = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) white += At(*rt, x, y) == Color32(255, 255, 255, 255);
  // 128 * 128 / 2 + 64 = 8256. Indices that wrapped or were cut short would leave squares black.
  EXPECT_EQ(white, n * n / 2 + 64);  // the checkerboard plus the extra row-0 quads
  // One more vertex needs 32-bit indices.
  v.push_back({0, 0, 0});
  // The call is refused as a whole: the mesh logs the reason and keeps its 65536 vertices. After
  // the switch to 32-bit indices the same list is accepted.
  mesh->set_vertices(v);
  EXPECT_TRUE(h.LogContains("need 32-bit indices"));
  EXPECT_EQ(mesh->vertexCount(), 65536);
  mesh->set_indexFormat(IndexFormat::UInt32);
  mesh->set_vertices(v);
  EXPECT_EQ(mesh->vertexCount(), 65537);
}

TEST_F(Raster, NoTargetDrawsNothingAndSaysSo) {
  CommandBuffer cb("lost");
  cb.DrawQuad(Rect(-1, -1, 2, 2), Color::red());  // all of clip space
  // The buffer never names a target and none is active, so the command is dropped with a message
  // that carries the buffer's name.
  Graphics::ExecuteCommandBuffer(cb);
  EXPECT_TRUE(h.LogContains("CommandBuffer 'lost': no render target"));
  // The active render texture is the fallback.
  auto rt = Target(2, 2);
  RenderTexture::set_active(rt);
  // Runs the same buffer a second time: executing it does not use up its commands.
  Graphics::ExecuteCommandBuffer(cb);
  EXPECT_EQ(At(*rt, 0, 0), kRed);
  // The active texture is shared state outside this test, so it is cleared again before the test
  // ends.
  RenderTexture::set_active(nullptr);
}

TEST(MeshData, TrianglesAreCheckedAndNormalsFaceTheCamera) {
  test::Harness h;
  Mesh m;
  m.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  // Two indices do not make a triangle, and in the next call index 3 is past the last of three
  // vertices. Neither call may leave a sub-mesh behind.
  EXPECT_FALSE(m.SetTriangles({0, 1}, 0));
  EXPECT_FALSE(m.SetTriangles({0, 1, 3}, 0));
  EXPECT_TRUE(h.LogContains("out of bounds vertices"));
  EXPECT_EQ(m.subMeshCount(), 0);
  // Setting sub-mesh 1 first also brings sub-mesh 0 into being, hence a count of 2.
  ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 1));
  EXPECT_EQ(m.subMeshCount(), 2);
  EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 1, 2}));
  m.RecalculateNormals();
  // The edges from vertex 0 are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
  EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1));  // clockwise seen from -z faces -z
  EXPECT_EQ(m.bounds().size(), Vector3(1, 1, 0));
  Mesh copy(m);
  EXPECT_EQ(copy.triangles(), m.triangles());
  // Clearing the original must not reach the copy, which has to own its vertices.
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_EQ(copy.vertexCount(), 3);
}

// --- cameras drawing into render textures -------------------------------------------------

class CameraTarget : public rendertest::RenderScene {
 protected:
  // The base set-up runs first because the lines after it already write through camera.
  void SetUp() override {
    RenderScene::SetUp();
    // Create is not called on the texture here; rendering the first frame has to do that, which
    // the sprite test checks with IsCreated.
    rt = RenderTexture::Create(20, 20);
    camera->targetTexture = rt;
    camera->backgroundColor = Color::black();
    // With the view centred on the origin, unit u falls on pixel border 10 + 2u: -2 is 6 and 1.5
    // is 13.
    camera->orthographicSize = 5;  // 10 units over 20 pixels: 2 pixels per unit
  }
  Color32 At(int x, int y) const { return Color32(rt->Texel(x, y)); }
  std::shared_ptr<RenderTexture> rt;
};

TEST_F(CameraTarget, SpritesAreDrawnInSortOrderOnTheCpu) {
  auto* back = AddSprite("back", {0, 0, 0}, "Default", 0);
  back->transform()->set_localScale({4, 4, 1});
  back->set_color(Color::red());
  // The later sorting layer puts blue over red, although both sprites are at the same depth.
  auto* front = AddSprite("front", {1, 1, 0}, "Foreground", 0);
  front->set_color(Color::blue());
  h.Step();
  ASSERT_TRUE(rt->IsCreated());
  // Red covers units -2..2 = pixels 6..13, blue units 0.5..1.5 = pixels 11..12.
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_EQ(At(5, 5), kBlack);
  EXPECT_EQ(At(6, 6), kRed);
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(11, 11), kBlue);
  EXPECT_EQ(At(12, 12), kBlue);
  EXPECT_EQ(At(13, 13), kRed);
  EXPECT_EQ(At(14, 14), kBlack);
  // Row 10 lies just below the blue sprite, so red shows although the column is one of blue's.
  EXPECT_EQ(At(11, 10), kRed);
  // A screenshot reads the same pixels back.
  RenderTexture::set_active(rt);
  // ReadPixels takes its pixels from the active render texture, so that is set before the call and
  // reset after it.
  auto shot = Texture2D::Create(20, 20);
  shot->ReadPixels(Rect(0, 0, 20, 20), 0, 0);
  RenderTexture::set_active(nullptr);
  EXPECT_EQ(Color32(shot->GetPixel(11, 11)), kBlue);
  auto again = Texture2D::Create(1, 1);
  // Loading replaces the 1 x 1 size with that of the picture, and the comparison then shows that
  // PNG encoding loses nothing.
  ASSERT_TRUE(again->LoadImage(shot->EncodeToPNG()));
  EXPECT_EQ(again->GetPixels32(), shot->GetPixels32());
}

TEST_F(CameraTarget, SpriteMasksLetMaskedSpritesThroughInsideOrOutside) {
  auto* inside = AddSprite("inside", {0, 0, 0});
  // Ten units fill the whole view, so each pixel is decided by the mask alone: red where it
  // covers, blue elsewhere.
  inside->transform()->set_localScale({10, 10, 1});
  inside->set_color(Color::red());
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  auto* outside = AddSprite("outside", {0, 0, 0}, "Foreground");
  outside->transform()->set_localScale({10, 10, 1});
  outside->set_color(Color::blue());
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  auto* maskGo = GameObject::Create("mask");
  maskGo->transform()->set_position({-2, -2, 0});
  maskGo->transform()->set_localScale({2, 2, 1});
  auto* mask = maskGo->AddComponent<SpriteMask>();
  mask->set_sprite(rendertest::UnitSprite());
  h.Step();
  // The mask covers units -3..-1, pixels 4..7.
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(4, 7), kRed);
  EXPECT_EQ(At(8, 8), kBlue);
  EXPECT_EQ(At(3, 5), kBlue);
  const RenderFrame& f = RenderSystem::Get()->frame();
  ASSERT_EQ(f.masks.size(), 1u);
  ASSERT_EQ(f.maskSets.size(), 1u);
  EXPECT_EQ(f.PassFor(camera)->items.size(), 2u);  // the mask itself is no colour item
  // A custom range that leaves the Foreground sprite out.
  mask->isCustomRangeActive = true;
  // The mask now acts from Background up to Default. Blue in Foreground is beyond that range, so
  // no mask applies to it and it is drawn in full.
  mask->frontSortingLayerName = "Default";
  mask->frontSortingOrder = 0;
  mask->backSortingLayerName = "Background";
  mask->backSortingOrder = 0;
  h.Step();
  EXPECT_EQ(At(5, 5), kBlue);   // unmasked blue now covers everything
  EXPECT_EQ(At(8, 8), kBlue);
  // Hides blue to uncover the sprite below, which shows that red is still cut by the mask.
  outside->set_enabled(false);
  h.Step();
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(8, 8), kBlack);  // red only inside the mask
}

TEST_F(CameraTarget, CamerasClearOnlyWhenAsked) {
  auto* s = AddSprite("s", {0, 0, 0});
  s->set_color(Color::red());
  h.Step();
  EXPECT_EQ(At(10, 10), kRed);
  // Without a clear the new frame is painted over the old one. The sprite moves from pixels 9..10
  // to 1..2, and both places are red afterwards.
  camera->clearFlags = CameraClearFlags::Nothing;
  s->transform()->set_position({-4, -4, 0});
  h.Step();
  EXPECT_EQ(At(10, 10), kRed);  // the old picture stays
  EXPECT_EQ(At(2, 2), kRed);
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0, 1, 0, 1);
  h.Step();
  // The sprite is still at its new place, so the middle shows nothing but the new background.
  EXPECT_EQ(At(10, 10), Color32(0, 255, 0, 255));
}

TEST_F(CameraTarget, MeshRenderersDrawTheirSubMeshesWithTheirMaterials) {
  auto mesh = Mesh::Create();
  // Two unit quads side by side, one per sub-mesh.
  mesh->set_vertices({{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0}, 0);
  // Indices count from the start of the mesh's whole vertex list, not from the sub-mesh, so the
  // second quad uses 4 to 7.
  mesh->SetTriangles({4, 5, 6, 6, 7, 4}, 1);
  auto* go = GameObject::Create("board");
  go->transform()->set_position({0, -2, 0});
  go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  auto* mr = go->AddComponent<MeshRenderer>();
  auto red = Material::Create("Unlit/Color");
  red->set_color(Color::red());
  auto blue = Material::Create("Unlit/Color");
  blue->set_color(Color::blue());
  // Materials pair up with sub-meshes by position: red paints sub-mesh 0 and blue sub-mesh 1.
  mr->set_sharedMaterials({red, blue});
  h.Step();
  Bounds b = mr->bounds();
  // Bounds are in world space: the mesh's y range of 0..1 is shifted by the object's -2.
  EXPECT_EQ(b.min(), Vector3(-1, -2, 0));
  EXPECT_EQ(b.max(), Vector3(1, -1, 0));
  const auto& items = RenderSystem::Get()->frame().PassFor(camera)->items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, DrawKind::Mesh);
  EXPECT_EQ(items[0].mesh, mesh.get());
  EXPECT_EQ(items[1].subMesh, 1);
  EXPECT_EQ(items[1].material, blue.get());
  // Units -1..0 and 0..1 across, -2..-1 up: pixels 8..9 and 10..11, rows 6..7.
  EXPECT_EQ(At(8, 6), kRed);
  EXPECT_EQ(At(9, 7), kRed);
  EXPECT_EQ(At(10, 6), kBlue);
  EXPECT_EQ(At(11, 7), kBlue);
  EXPECT_EQ(At(12, 6), kBlack);
  EXPECT_EQ(At(10, 8), kBlack);
  // A per-renderer copy changes this renderer only.
  mr->materials()[1]->set_color(Color::green());
  h.Step();
  EXPECT_EQ(At(10, 6), Color32(0, 255, 0, 255));
  EXPECT_EQ(blue->color(), Color::blue());
}
