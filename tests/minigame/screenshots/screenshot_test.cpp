// Pictures of a scene: what lands in the temporary file, the mark, the gallery copy and the
// pop-up that reports it, and the photo overlay around them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "shell/popups/DialogPopUps.h"
#include "shell/popups/PopUpsManager.h"
#include "minigame/screenshots/PhotoMode.h"
#include "minigame/screenshots/ScreenShotManager.h"
#include "engine/core/files.h"
#include "engine/kits/service_registry.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/render.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/env_guard.h"
#include "engine/testing/harness.h"
#include "scenes/scenes.h"

using namespace engine;
using game::MavoBase::GameUtils::Scripts::ScreenShotManager;
namespace fs = std::filesystem;

namespace {

// Two opaque colours that differ fully in red and green, so the tolerance in ExpectColor can't
// confuse them.
const Color kBackground(1, 0, 0, 1);
const Color kSquare(0, 1, 0, 1);

// Makes a square sprite of px / ppu world units with its pivot in the middle: 16 px at 16 px per
// unit is one unit. Point filtering keeps its edge texels from being blended.
std::shared_ptr<Sprite> SolidSprite(Color c, int px, float ppu) {
  auto tex = Texture2D::Create(px, px);
  tex->Fill(c);
  tex->Apply();
  tex->filterMode = FilterMode::Point;
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(px), static_cast<float>(px)), {0.5f, 0.5f}, ppu);
}

// A 64 x 32 render texture showing 4 x 2 world units: red, with a green unit square in its
// upper-right quarter.
class ShotScene {
 public:
  // An orthographic size of 1 is half the height, so 2 units fill 32 pixels, or 16 pixels per
  // unit. The square's centre at (1.5, 0.5) lands on pixel (32 + 24, 16 + 8) = (56, 24), and the
  // square covers x 48 to 63 and y 16 to 31. The pixel checks below rest on these numbers.
  explicit ShotScene(bool resize = false) {
    auto* camGo = GameObject::Create("ShotCamera");
    camGo->transform()->set_position({0, 0, -10});
    camera = camGo->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->backgroundColor = kBackground;
    camera->targetTexture = RenderTexture::Create(64, 32);
    square = GameObject::Create("Square");
    square->transform()->set_position({1.5f, 0.5f, 0});
    square->AddComponent<SpriteRenderer>()->set_sprite(SolidSprite(kSquare, 16, 16));
    auto* go = GameObject::Create("ScreenShotManager");
    // The texture and the resize flag have to be set before the object becomes active, so that the
    // manager starts with both.
    go->SetActive(false);
    manager = go->AddComponent<ScreenShotManager>();
    manager->_ssTexture = camera->targetTexture;
    manager->_resizeTextureToAspectRatio = resize;
    go->SetActive(true);
  }
  Camera* camera;
  GameObject* square;
  ScreenShotManager* manager;
};

// Compares 8-bit channels and allows a difference of 2 in each, which leaves room for rounding in
// blending and between backends. A failure prints the colour that was found.
void ExpectColor(const Texture2D& t, int x, int y, Color want, const char* what) {
  Color32 got(t.GetPixel(x, y)), w(want);
  EXPECT_TRUE(std::abs(got.r - w.r) <= 2 && std::abs(got.g - w.g) <= 2 && std::abs(got.b - w.b) <= 2 &&
              std::abs(got.a - w.a) <= 2)
      << what << " at " << x << "," << y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
      << int(got.a);
}

struct BackendCase {
  const char* name;
  bool gl;
};
// GoogleTest finds this by argument-dependent lookup and prints the backend's name instead of the
// raw bytes of the struct.
void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

class ScreenshotPixels : public ::testing::TestWithParam<BackendCase> {
 protected:
  test::Harness h;
};

TEST_P(ScreenshotPixels, TheTemporaryFileHoldsTheRenderTextureAndEachShotReplacesIt) {
  if (GetParam().gl) {
    std::string why;
    // A machine without an offscreen context skips the case, while a context that exists but can't
    // give a backend fails it below.
    if (!OffscreenGL::Shared(&why)) GTEST_SKIP() << "no offscreen OpenGL here: " << why;
    std::string error;
    auto backend = GLRenderBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    // The backend is replaced before ShotScene is built, so the render texture and the sprite are
    // created with the new one in place.
    RenderSystem::Get()->SetBackend(std::move(backend));
  }
  ShotScene scene;
  int taken = 0;
  scene.manager->OnScreenshotTaken.Add(scene.manager, [&taken] { ++taken; });
  EXPECT_EQ(scene.manager->filePath(), (h.dataDir() / "ScreenShots" / "TempScreenShot.png").string());

  scene.manager->TakeScreenshotAndSave(false);
  EXPECT_FALSE(fs::exists(scene.manager->filePath())) << "written once the frame is drawn";
  h.Step(1);
  ASSERT_TRUE(fs::exists(scene.manager->filePath()));
  auto shot = scene.manager->GetScreenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 64);
  EXPECT_EQ(shot->height(), 32);
  // Rows go bottom-up: the square is in the upper-right quarter.
  ExpectColor(*shot, 56, 24, kSquare, "the square");
  // Pixel (49, 17) is one step inside the square's corner at (48, 16). The next two checks, at x =
  // 47 and y = 15, lie just outside its left and lower edges, so a shift of a few pixels or a
  // flipped picture shows up.
  ExpectColor(*shot, 49, 17, kSquare, "the square's lower-left corner");
  ExpectColor(*shot, 47, 24, kBackground, "left of the square");
  ExpectColor(*shot, 56, 15, kBackground, "below the square");
  ExpectColor(*shot, 4, 4, kBackground, "the lower-left corner");
  EXPECT_EQ(taken, 1);

  // The new centre is pixel (32 - 24, 16 - 8) = (8, 8). Finding the square there and red at its
  // old place proves that the second shot replaced the first.
  scene.square->transform()->set_position({-1.5f, -0.5f, 0});
  scene.manager->TakeScreenshotAndSave(false);
  h.Step(1);
  shot = scene.manager->GetScreenshot();
  ASSERT_TRUE(shot);
  ExpectColor(*shot, 8, 8, kSquare, "the moved square");
  ExpectColor(*shot, 56, 24, kBackground, "where the square was");
  EXPECT_EQ(taken, 2);
}

// The generator turns the backend's name into the test's suffix, so these names must hold just
// letters, digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(Backends, ScreenshotPixels,
                         ::testing::Values(BackendCase{"NullRenderer", false}, BackendCase{"OpenGL", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ScreenShots planted as a link to a folder outside: the picture is neither deleted nor written
// through it, and one line says why.
TEST(ScreenShotManagerTest, APlantedScreenshotFolderLinkIsRefused) {
  test::Harness h;
  // A sibling of the data folder, named after it, so it lies outside that folder and doesn't clash
  // with another run's.
  const fs::path outside = h.dataDir().parent_path() / (h.dataDir().filename().string() + "-outside");
  fs::create_directories(outside);
  // Removes the outside folder when the test ends, including an early return from a failed
  // assertion. It is declared after the harness and so runs before the harness is destroyed.
  struct Cleanup {
    fs::path p;
    ~Cleanup() { fs::remove_all(p); }
  } cleanup{outside};
  std::ofstream(outside / "TempScreenShot.png") << "theirs";
  // The link must stand before the scene is built, because the refusal is expected in the log as
  // soon as the manager has become active.
  fs::create_directory_symlink(outside, h.dataDir() / "ScreenShots");
  ShotScene scene;
  EXPECT_TRUE(h.LogContains("cannot make"));
  scene.manager->TakeScreenshotAndSave(false);
  h.Step(2);
  // The planted text has to survive both dangers, deletion before a shot and overwriting by it. A
  // missing file reads as an empty string and fails the comparison.
  EXPECT_EQ(files::ReadText((outside / "TempScreenShot.png").string()).value_or(""), "theirs");
  EXPECT_EQ(scene.manager->GetScreenshot(), nullptr) << "nor read through it";
  EXPECT_TRUE(h.LogContains("ScreenShotManager: could not write"));
  EXPECT_TRUE(fs::is_symlink(h.dataDir() / "ScreenShots"));
}

TEST(ScreenShotManagerTest, ResizingFitsTheTextureWidthToTheScreen) {
  test::Harness h;
  Screen::SetResolution(2400, 1080);
  auto* go = GameObject::Create("ScreenShotManager");
  go->SetActive(false);
  auto* manager = go->AddComponent<ScreenShotManager>();
  manager->_ssTexture = RenderTexture::Create(512, 1024);
  manager->_resizeTextureToAspectRatio = true;
  go->SetActive(true);
  // The height stays at 1024 and the width follows the screen: 1024 * 2400 / 1080 = 2275.6,
  // rounded to 2276.
  EXPECT_EQ(manager->_ssTexture->width(), 2276);
  EXPECT_EQ(manager->_ssTexture->height(), 1024);
}

TEST(ScreenShotManagerTest, TheMarkIsDrawnAtHalfSizeNearTheLowerRightCorner) {
  test::Harness h;
  auto target = Texture2D::Create(300, 200);
  target->Fill(Color(0, 0, 0, 1));
  // 101 x 51: drawn 50 x 26 (halves go to the even neighbour).
  auto mark = Texture2D::Create(101, 51);
  mark->Fill(Color(0, 0, 1, 1));
  mark->SetPixel(0, 0, Color(1, 1, 1, 0.5f));  // the first source texel, half seen
  mark->Apply();
  ScreenShotManager::DrawWaterMark(*target, *mark);
  // The mark keeps 20 px from the right edge and 10 px from the bottom, so it covers x 230 to 279
  // and y 10 to 35. The checks below take the pixels on both sides of these limits.
  const int left = 300 - 50 - 20, bottom = 10;
  ExpectColor(*target, left + 1, bottom + 1, Color(0, 0, 1, 1), "inside the mark");
  ExpectColor(*target, left + 49, bottom + 25, Color(0, 0, 1, 1), "the mark's upper-right texel");
  // White at alpha 0.5 over opaque black gives 0.5 in each colour channel. Alpha is blended with
  // the same weights: 0.5 * 0.5 + 1 * 0.5 = 0.75.
  ExpectColor(*target, left, bottom, Color(0.5f, 0.5f, 0.5f, 0.75f), "the half-transparent texel blends");
  ExpectColor(*target, left - 1, bottom + 5, Color(0, 0, 0, 1), "left of the mark");
  ExpectColor(*target, left + 50, bottom + 5, Color(0, 0, 0, 1), "right of the mark");
  ExpectColor(*target, left + 5, bottom - 1, Color(0, 0, 0, 1), "below the mark");
  ExpectColor(*target, left + 5, bottom + 26, Color(0, 0, 0, 1), "above the mark");

  // A picture smaller than the mark keeps what fits and nothing wraps around.
  auto small = Texture2D::Create(40, 20);
  small->Fill(Color(0, 0, 0, 1));
  // The left edge falls at 40 - 50 - 20 = -30, so the mark's columns run from -30 to 19 and its
  // rows from 10 to 35. Just x 0 to 19 and y 10 to 19 are inside the picture, and the pixels
  // outside have to be clipped.
  ScreenShotManager::DrawWaterMark(*small, *mark);
  ExpectColor(*small, 19, 15, Color(0, 0, 1, 1), "the part that fits");
  ExpectColor(*small, 25, 15, Color(0, 0, 0, 1), "the 20 px margin on the right");
  ExpectColor(*small, 5, 5, Color(0, 0, 0, 1), "under the 10 px margin");
}

TEST(ScreenShotManagerTest, GalleryNamesUseTheTwelveHourClock) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 11 is December and prints as 12.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 27;
  t.tm_min = 5;
  t.tm_sec = 9;
  struct Case {
    int hour;
    // Midnight and noon both print as 12, and 1 and 13 both as 01. Names twelve hours apart are
    // therefore equal, so a name alone doesn't prove that a file is new.
    const char* name;
  } cases[] = {{0, "Screenshot20261227120509.png"},
               {1, "Screenshot20261227010509.png"},
               {12, "Screenshot20261227120509.png"},
               {13, "Screenshot20261227010509.png"},
               {23, "Screenshot20261227110509.png"}};
  for (const Case& c : cases) {
    t.tm_hour = c.hour;
    EXPECT_EQ(ScreenShotManager::GalleryFileName(t), c.name) << "hour " << c.hour;
  }
}

// The app's pop-ups are up (first scene) and the pictures folder is in a temporary home.
class GallerySave : public ::testing::Test {
 protected:
  void SetUp() override {
    home = h.dataDir() / "home";
    fs::create_directories(home);
    std::string homeText = home.string();
    // Album() expects the pictures under this home. The two XDG variables could lead elsewhere, so
    // they are dealt with as well, before a scene is loaded.
    env.Set("HOME", &homeText);
    env.Set("XDG_PICTURES_DIR", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    h.Step(2);
    // The shot scene is created after the splash scene has loaded, so its objects are added to the
    // loaded scene. The picture taken here is the one that NativeGallerySave copies in the tests.
    scene.emplace();
    scene->manager->TakeScreenshotAndSave(false);
    h.Step(1);
    ASSERT_TRUE(fs::exists(scene->manager->filePath()));
  }
  fs::path Album() const { return home / "Pictures" / "Pomble Cooking"; }
  // The error code turns a missing album into an empty list instead of an exception. Sorting is
  // needed because directory iteration has no fixed order.
  std::vector<fs::path> Saved() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(Album(), ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Gives an empty string when the dialog or its text is absent, so a missing pop-up fails as a
  // plain text mismatch.
  std::string Message() {
    auto* dialog = ServiceRegistry::Get<game::CookingScripts::PopUps::DialogBoxPopUp>();
    return dialog && dialog->_messageText ? dialog->_messageText->text : "";
  }
  test::Harness h;
  test::EnvGuard env;
  fs::path home;
  // Optional because the constructor creates scene objects and so must wait until SetUp has loaded
  // the first scene.
  std::optional<ShotScene> scene;
};

TEST_F(GallerySave, TheMarkedCopyGetsAFreeNameAndThePopUpSaysWhich) {
  scene->manager->NativeGallerySave();
  h.Advance(0.5);
  auto saved = Saved();
  ASSERT_EQ(saved.size(), 1u);
  std::string first = saved[0].filename().string();
  // The length is 10 letters of "Screenshot", 14 digits of date and time and 4 characters of
  // ".png", 28 in all.
  EXPECT_TRUE(first.starts_with("Screenshot") && first.ends_with(".png") && first.size() == 28) << first;
  EXPECT_EQ(Message(), first + " saved to Gallery !");
  auto firstBytes = files::ReadBytes(saved[0].string());
  ASSERT_TRUE(firstBytes);

  // The same second again (a quick second tap): a new file, the first one untouched.
  scene->manager->NativeGallerySave();
  h.Advance(0.5);
  saved = Saved();
  // Whether or not the clock has moved on to the next second, two files are expected. The first is
  // then read again by name to show that its bytes haven't changed.
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(files::ReadBytes((Album() / first).string()), firstBytes);
  for (auto& p : saved) EXPECT_EQ(p.extension(), ".png") << p << ": no temp file left behind";

  // The gallery copy carries the mark (the logo), the temporary picture stays plain.
  Texture2D copy(2, 2), temp(2, 2);
  // The 2 x 2 size is a placeholder, as loading the image gives the texture the picture's own
  // size.
  ASSERT_TRUE(copy.LoadImage(*firstBytes));
  ASSERT_TRUE(temp.LoadImage(*files::ReadBytes(scene->manager->filePath())));
  EXPECT_EQ(copy.width(), 64);
  int changed = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      if (Color32(copy.GetPixel(x, y)) != Color32(temp.GetPixel(x, y))) {
        ++changed;
        // With margins of 20 px on the right and 10 px below, a changed pixel must have x below 44
        // and y of at least 10. The pixels outside that area must match the temporary picture.
        EXPECT_TRUE(x < 64 - 20 && y >= 10) << "mark outside its place at " << x << "," << y;
      }
  EXPECT_GT(changed, 0) << "no mark drawn";
}

TEST_F(GallerySave, ARefusedOrFailedSaveShowsTheFailureAndLeavesNothing) {
  // Each case arranges one obstacle, and the loop then expects the same message and an empty album
  // from all three.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const std::string denied = "Permission Denied ! Error saving media to device.";
  std::vector<Case> cases = {
      {"permission refused", [] { sdk::Local<sdk::LocalGallery>().config().permission = sdk::GalleryPermission::Denied; }},
      {"the write fails (full disk)", [] { sdk::Local<sdk::LocalGallery>().config().saveFails = true; }},
      {"the pictures folder is a file",
       [this] {
         fs::create_directories(home / "Pictures");
         // A regular file now occupies the album's own path, so a folder can't be created there.
         std::ofstream(Album()) << "not a folder";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The gallery settings and the pictures folder outlive a case, so both are reset before the
    // next obstacle is arranged.
    sdk::Local<sdk::LocalGallery>().config() = {};
    std::error_code ec;
    fs::remove_all(home / "Pictures", ec);
    c.arrange();
    game::CookingScripts::PopUps::PopUpsManager::HideDialogPopUp();
    h.Advance(1.1);
    // The three cases expect the same text. Clearing it after the old dialog is hidden keeps one
    // case's message from passing for the next one's.
    ServiceRegistry::Get<game::CookingScripts::PopUps::DialogBoxPopUp>()->_messageText->text = "";
    scene->manager->NativeGallerySave();
    h.Advance(0.5);
    EXPECT_EQ(Message(), denied);
    if (fs::is_directory(Album())) EXPECT_TRUE(Saved().empty());
    // This search also finds partial files outside the album. Album() itself is exempt because in
    // the third case it is the file planted by the test.
    if (fs::is_directory(home / "Pictures"))
      for (auto& e : fs::recursive_directory_iterator(home / "Pictures"))
        EXPECT_FALSE(e.is_regular_file() && e.path() != Album()) << e.path() << " left behind";
  }
}

}  // namespace
