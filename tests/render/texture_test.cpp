/*
 * Exercises textures, render textures, sprites and the image codecs on the CPU side, reading
 * results back as pixels, sizes and log lines. Pixel arrays run from the bottom row up, four bytes
 * a pixel in RGBA and one in R8. Edits to a texture gather in a pending rectangle, Apply publishes
 * it, and the backend then takes it once. Sprites read through to the texture they were cut from.
 * Rejected input has to leave a message or a reason, and a texture that fails to load an image
 * keeps its old pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image_codec.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
class TextureTest : public ::testing::Test {
 protected:
  test::Harness h;
};

// Pixel (x, y) is (60x, 200y, 7, 255 - x), so every pixel differs and a swapped row or column
// shows at once: (2, 1) is (120, 200, 7, 253).
std::shared_ptr<Texture2D> Gradient4x2() {
  auto t = Texture2D::Create(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel32(x, y, Color32(uint8_t(x * 60), uint8_t(y * 200), 7, uint8_t(255 - x)));
  t->Apply();
  return t;
}
}  // namespace

TEST_F(TextureTest, PixelsAreStoredBottomRowFirst) {
  auto t = Gradient4x2();
  auto px = t->GetPixels32();
  ASSERT_EQ(px.size(), 8u);
  // Index x + y * width, (0, 0) the lower-left corner.
  EXPECT_EQ(px[1 + 1 * 4], Color32(60, 200, 7, 254));
  EXPECT_EQ(px[3], Color32(180, 0, 7, 252));
  const uint8_t* raw = t->data();
  // The raw bytes follow the same order, four to a pixel, so + 1 picks the green byte of (1, 1).
  EXPECT_EQ(raw[(1 + 1 * 4) * 4 + 1], 200);
  EXPECT_EQ(t->GetPixels(1, 1, 2, 1).size(), 2u);
  EXPECT_EQ(Color32(t->GetPixels(1, 1, 2, 1)[1]), Color32(120, 200, 7, 253));
}

TEST_F(TextureTest, ReadsOutsideFollowTheWrapModeWritesOutsideAreIgnored) {
  auto t = Gradient4x2();
  struct Case {
    TextureWrapMode mode;
    int x, y, expectX, expectY;
  };
  // The texture is 4 x 2. Repeat takes x = -1 to 3 and y = 2 to 0. Mirror repeats the edge texel,
  // so 4 gives 3 and -1 gives 0. MirrorOnce reflects -2 to 1 and, further out, holds the edge, so
  // y = 9 gives 1.
  const Case cases[] = {
      {TextureWrapMode::Clamp, -3, 5, 0, 1},  {TextureWrapMode::Clamp, 9, -1, 3, 0},
      {TextureWrapMode::Repeat, -1, 2, 3, 0}, {TextureWrapMode::Repeat, 5, -1, 1, 1},
      {TextureWrapMode::Mirror, 4, 2, 3, 1},  {TextureWrapMode::Mirror, -1, -2, 0, 1},
      {TextureWrapMode::MirrorOnce, -2, 9, 1, 1},
  };
  for (const auto& c : cases) {
    t->wrapMode = c.mode;
    EXPECT_EQ(t->GetPixel(c.x, c.y), t->GetPixel(c.expectX, c.expectY)) << int(c.mode) << " " << c.x << "," << c.y;
  }
  // The wrap mode is still MirrorOnce here. If writes wrapped as reads do, (-1, 0) would land on
  // (0, 0) and change this copy.
  auto before = t->GetPixels32();
  t->SetPixel(-1, 0, Color::red());
  t->SetPixel(4, 0, Color::red());
  t->SetPixel(0, 2, Color::red());
  EXPECT_EQ(t->GetPixels32(), before);
}

TEST_F(TextureTest, BilinearSamplesBlendNeighbours) {
  auto t = Texture2D::Create(2, 1);
  t->SetPixel(0, 0, Color(0, 0, 0, 1));
  t->SetPixel(1, 0, Color(1, 1, 1, 1));
  t->wrapMode = TextureWrapMode::Clamp;
  // With two texels the centres lie at 0.25 and 0.75. Halfway between them gives an even blend,
  // and on a centre the neighbour has no weight.
  EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
  EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.25f, 0.5f).r, 0.0f);
  EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.75f, 0.5f).r, 1.0f);
  // Point sampling does not blend: 0.49 * 2 is 0.98, which is still inside texel 0.
  EXPECT_FLOAT_EQ(t->Sample(0.49f, 0.5f, FilterMode::Point).r, 0.0f);
}

TEST_F(TextureTest, SingleChannelTexturesKeepRed) {
  auto t = Texture2D::Create(3, 3, TextureFormat::R8);
  EXPECT_EQ(t->bytesPerPixel(), 1);
  t->SetPixel(1, 2, Color(0.4f, 0.9f, 0.9f, 0.2f));
  // 0.4 * 255 is 102. Green, blue and alpha are not stored, so they read back as 0, 0 and fully
  // opaque whatever was written.
  EXPECT_EQ(Color32(t->GetPixel(1, 2)), Color32(102, 0, 0, 255));
  EXPECT_EQ(t->dataSize(), 9u);
  EXPECT_EQ(t->data()[1 + 2 * 3], 102);
}

TEST_F(TextureTest, SetPixelsChecksTheBlock) {
  auto t = Texture2D::Create(4, 4);
  // One colour short of the 16 needed, so the whole call is refused and the texture stays clear
  // instead of being partly filled.
  t->SetPixels(std::vector<Color>(15, Color::red()));
  EXPECT_TRUE(h.LogContains("Texture2D.SetPixels: the array holds 15 colours, the block needs 16"));
  EXPECT_EQ(t->GetPixel(0, 0), Color::clear());
  // Columns 2 to 4 would be touched, one past the last. The next block starts at column 1 and ends
  // exactly on the right and top edges, which is allowed.
  t->SetPixels32(2, 2, 3, 1, std::vector<Color32>(3, Color32(1, 2, 3, 4)));
  EXPECT_TRUE(h.LogContains("outside the texture"));
  t->SetPixels32(1, 2, 3, 2, std::vector<Color32>(6, Color32(1, 2, 3, 4)));
  EXPECT_EQ(t->GetPixels32()[1 + 2 * 4], Color32(1, 2, 3, 4));
  EXPECT_EQ(t->GetPixels32()[3 + 3 * 4], Color32(1, 2, 3, 4));
  EXPECT_EQ(t->GetPixels32()[0 + 2 * 4], Color32(0, 0, 0, 0));
}

TEST_F(TextureTest, ApplyHandsTheDirtyRectangleToTheBackend) {
  auto t = Texture2D::Create(16, 16);
  // Taking the region also empties it, which is why the second call returns nothing.
  ASSERT_TRUE(t->TakeUploadRegion());  // a new texture uploads whole
  EXPECT_FALSE(t->TakeUploadRegion());
  t->SetPixel(3, 4, Color::red());
  t->SetPixel(6, 2, Color::red());
  // The smallest rectangle around both edits: x from 3 to 6 and y from 2 to 4, hence 4 x 3.
  EXPECT_EQ(t->pendingRect(), RectInt(3, 2, 4, 3));
  EXPECT_FALSE(t->TakeUploadRegion());  // nothing until Apply
  uint64_t v = t->version();
  t->Apply();
  EXPECT_GT(t->version(), v);
  EXPECT_EQ(t->TakeUploadRegion(), RectInt(3, 2, 4, 3));
  EXPECT_EQ(t->pendingRect(), RectInt());
  // Just the named rectangle is marked as changed, but the pointer is to the start of the whole
  // buffer, so the index still counts full rows of 16.
  t->EditRawTextureData({2, 3, 1, 1})[(2 + 3 * 16) * 4] = 200;
  t->Apply();
  EXPECT_EQ(t->TakeUploadRegion(), RectInt(2, 3, 1, 1));
  EXPECT_EQ(t->GetPixels32()[2 + 3 * 16].r, 200);
  // No rectangle is given here, so a single changed byte marks the whole texture for upload.
  t->GetRawTextureData()[0] = 9;
  t->Apply();
  EXPECT_EQ(t->TakeUploadRegion(), RectInt(0, 0, 16, 16));
  t->Reinitialize(8, 2, TextureFormat::R8);
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->format(), TextureFormat::R8);
  // After Reinitialize the whole new area is ready for upload without a call to Apply, as for a
  // new texture.
  EXPECT_EQ(t->TakeUploadRegion(), RectInt(0, 0, 8, 2));
}

TEST_F(TextureTest, ResizeGivesExactlyTheAskedSize) {
  struct Case {
    int w, h;
    FilterMode mode;
  };
  // From 20 x 10 these cases enlarge, shrink, change the shape and go down to a single pixel.
  const Case cases[] = {{256, 256, FilterMode::Trilinear}, {3, 7, FilterMode::Bilinear}, {1, 1, FilterMode::Point},
                        {40, 10, FilterMode::Point}};
  for (const auto& c : cases) {
    auto t = Texture2D::Create(20, 10);
    t->Fill({0.2f, 0.4f, 0.6f, 1.0f});
    ASSERT_TRUE(t->Resize(c.w, c.h, c.mode));
    EXPECT_EQ(t->width(), c.w);
    EXPECT_EQ(t->height(), c.h);
    // A flat colour stays that colour under every filter.
    for (auto& p : t->GetPixels32()) ASSERT_EQ(p, Color32(51, 102, 153, 255));
  }
}

TEST_F(TextureTest, ResizeFiltersSmoothlyOrPicksNearest) {
  auto t = Texture2D::Create(4, 1);
  t->SetPixels32({Color32(0, 0, 0, 255), Color32(0, 0, 0, 255), Color32(255, 255, 255, 255), Color32(255, 255, 255, 255)});
  // Resize works in place, so the nearest-texel case needs its own copy, taken before t is shrunk.
  auto p = Texture2D::Create(4, 1);
  p->SetPixels32(t->GetPixels32());
  // Each result pixel covers two source pixels of equal colour, so black and white stay pure. The
  // next step down to one pixel averages them: 127.5 rounds to 128.
  ASSERT_TRUE(t->Resize(2, 1, FilterMode::Bilinear));
  EXPECT_EQ(t->GetPixels32()[0].r, 0);
  EXPECT_EQ(t->GetPixels32()[1].r, 255);
  ASSERT_TRUE(t->Resize(1, 1, FilterMode::Bilinear));
  EXPECT_EQ(t->GetPixels32()[0].r, 128);  // the average
  // Every texel is doubled, so the edge between black and white falls between pixels 3 and 4.
  ASSERT_TRUE(p->Resize(8, 1, FilterMode::Point));
  auto px = p->GetPixels32();
  EXPECT_EQ(px[3].r, 0);
  EXPECT_EQ(px[4].r, 255);
  // Transparent texels do not bleed their colour into the result.
  auto a = Texture2D::Create(2, 1);
  a->SetPixels32({Color32(255, 0, 0, 0), Color32(0, 0, 255, 255)});
  ASSERT_TRUE(a->Resize(1, 1, FilterMode::Bilinear));
  // Colour is weighted by alpha: the clear red texel adds nothing to the colour, so blue stays at
  // 255, while alpha is the plain average, 127.5 rounded to 128.
  EXPECT_EQ(a->GetPixels32()[0], Color32(0, 0, 255, 128));
  EXPECT_FALSE(a->Resize(Texture2D::kMaxSize + 1, 1));
  // A refused size leaves the texture as it was.
  EXPECT_EQ(a->width(), 1);
}

TEST_F(TextureTest, PngRoundTripKeepsEveryPixel) {
  auto t = Gradient4x2();
  auto png = t->EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // Starts at 1 x 1 to show that LoadImage takes its size from the picture.
  auto back = Texture2D::Create(1, 1);
  ASSERT_TRUE(back->LoadImage(png));
  EXPECT_EQ(back->width(), 4);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());

  auto grey = Texture2D::Create(3, 2, TextureFormat::R8);
  grey->SetPixel(2, 1, Color(0.5f, 0, 0, 1));
  // The single channel is written as grey, so loading it gives RGBA with red, green and blue alike
  // and full alpha: 0.5 becomes 128 in all three.
  ASSERT_TRUE(back->LoadImage(grey->EncodeToPNG()));
  EXPECT_EQ(back->format(), TextureFormat::RGBA32);
  EXPECT_EQ(back->GetPixels32()[2 + 1 * 3], Color32(128, 128, 128, 255));
  EXPECT_EQ(back->GetPixels32()[0], Color32(0, 0, 0, 255));
}

TEST_F(TextureTest, CorruptImagesAreReportedAndLeaveTheTextureAlone) {
  auto good = Gradient4x2()->EncodeToPNG();
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({});
  bad.push_back({'h', 'e', 'l', 'l', 'o'});
  bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 20));   // header only
  bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 20));     // cut short
  auto flipped = good;
  // The PNG signature and header chunk take the first 33 bytes and the end chunk the last 12. Both
  // are left intact, so the failure comes from what lies between.
  for (size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;  // garbage data chunk
  bad.push_back(flipped);
  auto huge = good;  // the header claims 100000 x 100000 pixels
  // Width and height are big-endian four-byte numbers at offsets 16 and 20 of a PNG, and
  // 0x000186A0 is 100000.
  huge[16] = 0x00; huge[17] = 0x01; huge[18] = 0x86; huge[19] = 0xA0;
  huge[20] = 0x00; huge[21] = 0x01; huge[22] = 0x86; huge[23] = 0xA0;
  bad.push_back(huge);
  auto t = Texture2D::Create(3, 3);
  // A marked pixel in a 3 x 3 texture, so a partial load would show as a change in size or in
  // content.
  t->SetPixel(1, 1, Color::green());
  auto before = t->GetPixels32();
  for (size_t i = 0; i < bad.size(); ++i) {
    h.ClearLog();
    EXPECT_FALSE(t->LoadImage(bad[i])) << "case " << i;
    EXPECT_TRUE(h.LogContains("Texture2D.LoadImage: could not decode the image")) << "case " << i;
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixels32(), before);
  }
  // Byte flips all over a valid file: each either decodes or is refused, never worse.
  for (size_t i = 0; i < good.size(); ++i) {
    auto damaged = good;
    // Adding 97 wraps within a byte and cannot give the same value, so every round really damages
    // one byte.
    damaged[i] = static_cast<uint8_t>(damaged[i] + 97);
    auto tex = Texture2D::Create(1, 1);
    if (tex->LoadImage(damaged)) {
      EXPECT_GT(tex->width(), 0);
      // Where a damaged file still decodes, the buffer must match the size it reports, or later
      // pixel reads would run past its end.
      EXPECT_EQ(tex->dataSize(), static_cast<size_t>(tex->width()) * tex->height() * 4);
    }
  }
}

TEST_F(TextureTest, Base64RoundTripAndRejects) {
  struct Case {
    std::string bytes, text;
  };
  // The lengths cover each padding form: one byte left over gives two signs, two give one, and
  // three give none. The last entry passes its length because a zero byte would otherwise end the
  // string.
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                        {std::string("\x00\xff\x10", 3), "AP8Q"}};
  for (const auto& c : cases) {
    std::vector<uint8_t> b(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(Base64::Encode(b), c.text);
    EXPECT_EQ(Base64::Decode(c.text), b);
  }
  // Blanks and line breaks are skipped, as Base64 is often wrapped over lines.
  EXPECT_EQ(Base64::Decode(" Zm9v\nYg==\r\n"), (std::vector<uint8_t>{'f', 'o', 'o', 'b'}));
  std::string why;
  // In turn: a length that is not a multiple of four, a foreign character, too much padding, data
  // after the padding, and padding at the front.
  for (const char* bad : {"Zm9", "Zm9v!g==", "Z===", "Zg==Zg==", "=Zg="}) {
    why.clear();
    EXPECT_FALSE(Base64::Decode(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  auto png = Texture2D::Create(2, 2)->EncodeToPNG();
  auto t = Texture2D::Create(1, 1);
  EXPECT_TRUE(t->LoadImage(*Base64::Decode(Base64::Encode(png))));
  EXPECT_EQ(t->width(), 2);
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveTargetOrTheScreen) {
  auto rt = RenderTexture::Create(4, 4);
  rt->Create();
  CommandBuffer cb("fill");
  cb.SetRenderTarget(rt);
  cb.ClearRenderTarget(true, true, Color(0, 0, 1, 1));
  Graphics::ExecuteCommandBuffer(cb);
  RenderTexture::set_active(rt);
  auto t = Texture2D::Create(6, 6);
  t->Fill(Color::red());
  // Apply clears the pending rectangle left by Fill, so the one checked below comes from
  // ReadPixels alone.
  t->Apply();
  // The rectangle is the source and the two numbers are the lower-left corner of the destination,
  // so columns 1 to 4 and rows 2 to 5 turn blue.
  t->ReadPixels(Rect(0, 0, 4, 4), 1, 2);
  EXPECT_EQ(t->GetPixel(1, 2), Color::blue());
  EXPECT_EQ(t->GetPixel(4, 5), Color::blue());
  EXPECT_EQ(t->GetPixel(0, 2), Color::red());
  EXPECT_EQ(t->pendingRect(), RectInt(1, 2, 4, 4));
  // Out of bounds: the part that fits is copied and the rest reported.
  t->Fill(Color::red());
  // Starting at (2, 2), the 4 x 4 target has just 2 x 2 pixels left to give, and from (4, 4) the 6
  // x 6 texture has room for just as many.
  t->ReadPixels(Rect(2, 2, 4, 4), 4, 4);
  EXPECT_TRUE(h.LogContains("ReadPixels: reading pixels out of bounds"));
  EXPECT_EQ(t->GetPixel(4, 4), Color::blue());
  EXPECT_EQ(t->GetPixel(5, 5), Color::blue());
  EXPECT_EQ(t->GetPixel(3, 3), Color::red());
  // The null backend's screen reads back cleared.
  RenderTexture::set_active(nullptr);
  t->ReadPixels(Rect(0, 0, 6, 6), 0, 0);
  EXPECT_EQ(t->GetPixel(2, 2), Color::clear());
}

TEST_F(TextureTest, RenderTextureSizeChangeRecreatesIt) {
  auto rt = RenderTexture::Create(4, 2, 0, RenderTextureFormat::R8);
  EXPECT_FALSE(rt->IsCreated());
  // Pixel storage exists once Create has run: 4 x 2 single-byte pixels take 8 bytes.
  EXPECT_EQ(rt->dataSize(), 0u);
  ASSERT_TRUE(rt->Create());
  EXPECT_EQ(rt->dataSize(), 8u);
  rt->set_width(10);
  // A new width on a created target brings new storage at once, 10 x 2 = 20 bytes. Release drops
  // the storage but keeps the size.
  EXPECT_TRUE(rt->IsCreated());
  EXPECT_EQ(rt->dataSize(), 20u);
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_EQ(rt->width(), 10);
}

// --- sprites ------------------------------------------------------------------------------

TEST_F(TextureTest, SpriteGeometryFollowsRectPivotAndScale) {
  auto tex = Texture2D::Create(256, 128);
  // 128 x 64 pixels at 64 per unit make 2 x 1 units. The texture coordinates are the rect over the
  // texture size: 64 / 256 = 0.25 on the left, 192 / 256 = 0.75 on the right and 64 / 128 = 0.5 at
  // the top.
  auto s = Sprite::Create(tex, Rect(64, 0, 128, 64), {0, 0}, 64);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pivot(), Vector2(0, 0));
  Bounds b = s->bounds();
  EXPECT_EQ(b.center, Vector3(1, 0.5f, 0));
  EXPECT_EQ(b.size(), Vector3(2, 1, 0));
  auto uv = s->uv();
  EXPECT_EQ(uv[0], Vector2(0.25f, 0));
  EXPECT_EQ(uv[2], Vector2(0.75f, 0.5f));
  auto c = Sprite::Create(tex, Rect(0, 0, 256, 128), {0.5f, 0.5f});
  EXPECT_EQ(c->pixelsPerUnit(), 100);
  // Create takes the pivot as a fraction of the rect, while pivot() gives it in pixels.
  EXPECT_EQ(c->pivot(), Vector2(128, 64));
  EXPECT_EQ(c->bounds().center, Vector3(0));
  // Refused because 200 + 100 runs past the width of 256. A missing texture and zero pixels per
  // unit are refused as well.
  EXPECT_EQ(Sprite::Create(tex, Rect(200, 0, 100, 10), {0.5f, 0.5f}), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(Sprite::Create(tex, Rect(0, 0, 1, 1), {0, 0}, 0), nullptr);
  // Written after the sprite was made, so this shows that the sprite reads its texture live.
  // Column 70 is column 6 of a rect starting at 64.
  tex->SetPixel(70, 1, Color::red());
  EXPECT_EQ(s->GetPixels32()[6 + 1 * 128], Color32(255, 0, 0, 255));
}

TEST(SpriteLoader, LoadsImagesByNameUnderAssetsAndFallsBackToAPlaceholder) {
  namespace fs = std::filesystem;
  fs::path dir = test::MakeTempDir("sprites");
  fs::create_directories(dir / "Sprites/ui");
  // The assets path is shared by the whole program, so the old value is put back at the end. The
  // inner block ends the harness before that happens and before the folder is deleted.
  std::string old = Application::assetsPath();
  Application::SetAssetsPath(dir.string());
  {
    test::Harness h;
    auto src = Texture2D::Create(8, 4);
    src->Fill(Color::green());
    auto png = src->EncodeToPNG();
    std::ofstream(dir / "Sprites/ui/button.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                        static_cast<std::streamsize>(png.size()));
    std::ofstream(dir / "Sprites/ui/broken.png") << "not a png";
    // Asked for without the extension; the sprite is named after the last part of the path.
    auto s = Sprites::Load("Sprites/ui/button");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "button");
    EXPECT_EQ(s->rect(), Rect(0, 0, 8, 4));
    EXPECT_EQ(s->texture()->GetPixel(7, 3), Color::green());
    EXPECT_EQ(s->pixelsPerUnit(), 100);
    EXPECT_EQ(Sprites::Load("Sprites/ui/button"), s);  // cached
    EXPECT_TRUE(Sprites::Exists("Sprites/ui/button"));

    auto missing = Sprites::Load("Sprites/ui/close_icon");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->name(), "close_icon");
    EXPECT_GT(missing->texture()->width(), 0);
    EXPECT_NE(missing->texture()->GetPixel(0, 0), missing->texture()->GetPixel(10, 20));  // a frame is drawn
    Sprites::Load("Sprites/ui/close_icon");
    // The second request for the same missing name must not log again.
    EXPECT_EQ(h.LogCount("close_icon"), 1);

    auto broken = Sprites::Load("Sprites/ui/broken");
    EXPECT_EQ(broken->name(), "broken");
    EXPECT_EQ(h.LogCount("broken"), 1);

    auto outside = Sprites::Load("../secret");
    // The refused path still yields a usable sprite, so callers need no null check for it.
    EXPECT_EQ(outside->name(), "secret");
    EXPECT_TRUE(h.LogContains("Sprites: refusing the path '../secret'"));
    EXPECT_FALSE(Sprites::Exists("/etc/passwd"));
  }
  Application::SetAssetsPath(old);
  fs::remove_all(dir);
}

namespace {
// A file that cannot be opened gives an empty vector and no error, so callers have to notice that
// themselves.
std::vector<uint8_t> DataFile(const std::string& name) {
  std::ifstream in(std::string(COOKING_TEST_DATA) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(ImageDecoding, JpegsOfEveryColourLayoutDecode) {
  struct Case {
    std::string file;
    int width, height;
    Color32 top, bottom;  // the middle pixel of the first and the last row as seen
  };
  // 16x12 gradients, red to blue (and white to black in grey), from top to bottom.
  std::vector<Case> cases = {
      {"rgb.jpg", 16, 12, Color32(254, 0, 0, 255), Color32(0, 0, 254, 255)},
      {"cmyk.jpg", 16, 12, Color32(254, 0, 0, 255), Color32(0, 0, 254, 255)},
      {"gray.jpg", 16, 12, Color32(255, 255, 255, 255), Color32(0, 0, 0, 255)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto img = image::Decode(DataFile(c.file), 4096, &error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, c.width);
    EXPECT_EQ(img->height, c.height);
    auto at = [&](int x, int y) {  // y from the top
      // Decoded rows are stored bottom first, so a y counted from the top is turned round: y = 0
      // reads row height - 1.
      const uint8_t* p = img->rgba.data() + (static_cast<size_t>(img->height - 1 - y) * img->width + x) * 4;
      return Color32(p[0], p[1], p[2], p[3]);
    };
    // JPEG is lossy, so colours may be up to 23 steps off per channel, but alpha must match
    // exactly. The byte differences are computed as int and may be negative.
    auto near = [](Color32 a, Color32 b) {
      return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24 && a.a == b.a;
    };
    EXPECT_TRUE(near(at(8, 0), c.top)) << int(at(8, 0).r) << "," << int(at(8, 0).g) << "," << int(at(8, 0).b);
    EXPECT_TRUE(near(at(8, c.height - 1), c.bottom));
  }
  auto progressive = image::Decode(DataFile("progressive.jpg"), 4096);
  ASSERT_TRUE(progressive);
  EXPECT_EQ(progressive->width, 24);
  EXPECT_EQ(progressive->height, 16);
}

// Files that read out of bounds in the old decoder, a header claiming a huge picture, and cuts
// and flips all over a good file: refused with a reason or decoded to the size they claim.
TEST(ImageDecoding, DamagedJpegsAreRefusedOrDecodeSafely) {
  for (std::string f : {"huffman-overrun-1.jpg", "huffman-overrun-2.jpg"}) {
    auto bytes = DataFile(f);
    ASSERT_FALSE(bytes.empty()) << f;
    std::string error;
    auto img = image::Decode(bytes, 4096, &error);
    // Either outcome is accepted, but a refusal must come with a reason.
    if (!img) EXPECT_FALSE(error.empty()) << f;
  }
  auto good = DataFile("rgb.jpg");
  auto huge = good;
  // The bound keeps i + 8, the last byte of the width, inside the file.
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // the frame header: height, then width
      // After the marker come two bytes of length and one of precision, so the height starts at i
      // + 5 and the width at i + 7. 0xEA60 is 60000.
      huge[i + 5] = huge[i + 7] = 0xEA;
      huge[i + 6] = huge[i + 8] = 0x60;
      break;
    }
  std::string error;
  EXPECT_FALSE(image::Decode(huge, 4096, &error));
  EXPECT_EQ(error, "image size 60000x60000 is not supported");
  // The picture is 16 x 12, so a side limit of 8 refuses a file that decodes well under 4096.
  EXPECT_FALSE(image::Decode(good, 8, &error)) << "the caller's side limit holds";
  for (size_t i = 0; i < good.size(); ++i) {
    // Two inputs for each position: the file cut to its first i bytes, and a whole copy with byte
    // i changed. The cut one is always shorter, which is how the next line tells them apart.
    for (auto bytes : {std::vector<uint8_t>(good.begin(), good.begin() + i), good}) {
      if (bytes.size() == good.size()) bytes[i] = static_cast<uint8_t>(bytes[i] + 97);
      auto img = image::Decode(bytes, 4096, &error);
      if (img) {
        EXPECT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4);
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}
