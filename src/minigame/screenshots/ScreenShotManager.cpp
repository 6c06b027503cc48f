/*
 * Copies a render texture into one temporary PNG and passes pictures on to the gallery. Awake
 * works out the paths that every later read, write and delete uses. A capture runs as a coroutine:
 * the old file is deleted, the frame finishes, the pixels are read and the PNG is written. Gallery
 * saving starts from that file rather than from the render texture, so a capture must have
 * succeeded first. The watermark is blended into the pixels on the CPU.
 */
#include "minigame/screenshots/ScreenShotManager.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "minigame/ShellHooks.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/render/screen.h"
#include "engine/render/svg.h"
#include "engine/sdk/registry.h"

namespace game::MavoBase::GameUtils::Scripts {

namespace fs = std::filesystem;

namespace {
// Rounds halves to the even neighbour (the default rounding mode).
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void ScreenShotManager::Awake() {
  SingletonBehaviour::Awake();
  // Everything below goes through the data folder's descriptors: a ScreenShots link planted
  // there is refused, never written or deleted through.
  _root = engine::Application::persistentDataPath();
  // Gives "ScreenShots/TempScreenShot.png". The file calls take this with _root; the full paths
  // serve the log and the accessors.
  _relativePath = std::string(SCREEN_SHOT_DIRECTION_NAME) + "/" + SCREEN_SHOT_FILE_NAME + ".png";
  _folderPath = (fs::path(_root) / SCREEN_SHOT_DIRECTION_NAME).string();
  _filePath = (fs::path(_root) / _relativePath).string();
  std::string error;
  // The descriptor only shows that the folder can be opened, so it is closed at once. A failure is
  // logged and Awake carries on.
  int fd = engine::files::OpenFolderBeneath(_root, SCREEN_SHOT_DIRECTION_NAME, true, &error);
  if (fd < 0) engine::log::Warning("ScreenShotManager: cannot make " + _folderPath + " (" + error + ")");
  else ::close(fd);
  if (_resizeTextureToAspectRatio) SetRenderTextureSize();
}

void ScreenShotManager::OnDestroy() {
  SingletonBehaviour::OnDestroy();
  if (_ssTexture) _ssTexture->Release();
}

void ScreenShotManager::SetRenderTextureSize() {
  // A zero screen height would make the division below meaningless.
  if (!_ssTexture || engine::Screen::height() <= 0) return;
  _aspectRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // The height stays and the width follows the screen: on a 1920 by 1080 screen a texture 512 high
  // becomes 910 wide (910.2 rounded).
  _ssTexture->set_width(RoundEven(static_cast<double>(_aspectRatio) * _ssTexture->height()));
}

void ScreenShotManager::TakeScreenshotAndSave(bool saveToGallery) { StartCoroutine(ScreenshotRoutine(saveToGallery)); }

engine::Routine ScreenShotManager::ScreenshotRoutine(bool saveToGallery) {
  // Deleting first means a failed capture leaves no older picture for GetScreenshot to return as
  // if it were new.
  DeletePreviousScreenShot();
  // The pixels are read only after the cameras have drawn this frame.
  co_await engine::WaitForEndOfFrame();
  auto texture = TakeScreenshot();
  bool saved = texture && SaveTextureToFile(*texture);
  if (saveToGallery) {
    // A temp picture that could not be written (full disk) must not look like a saved one.
    if (saved) NativeGallerySave();
    else ShellHooks::CallShowScreenshotPermissionDeniedPopUp();
  }
  // Raised after a failed capture too, so listeners must not take it as proof that a picture
  // exists.
  if (OnScreenshotTaken) OnScreenshotTaken.Invoke();
}

void ScreenShotManager::DeletePreviousScreenShot() {
  std::string error;
  // A false result with an empty error passes silently; only a reported error is logged.
  if (!engine::files::DeleteBeneath(_root, _relativePath, &error) && !error.empty())
    engine::log::Warning("ScreenShotManager: " + error);
}

std::shared_ptr<engine::Texture2D> ScreenShotManager::TakeScreenshot() {
  if (!_ssTexture) {
    engine::log::Error("ScreenShotManager: no render texture to take a picture of");
    return nullptr;
  }
  if (!_ssTexture->IsCreated()) _ssTexture->Create();
  // ReadPixels copies from the active render texture, so ours is made active for the read and the
  // earlier one is put back afterwards.
  auto previous = engine::RenderTexture::active();
  engine::RenderTexture::set_active(_ssTexture);
  auto texture = std::make_shared<engine::Texture2D>(_ssTexture->width(), _ssTexture->height(),
                                                     engine::TextureFormat::RGBA32, false);
  texture->ReadPixels(engine::Rect(0, 0, static_cast<float>(_ssTexture->width()), static_cast<float>(_ssTexture->height())),
                      0, 0, false);
  texture->Apply();
  engine::RenderTexture::set_active(previous);
  return texture;
}

bool ScreenShotManager::SaveTextureToFile(const engine::Texture2D& texture) {
  auto png = texture.EncodeToPNG();
  std::string error;
  // An empty encoding stops here before any write, and the log then says "no PNG" instead of a
  // file error.
  bool ok = !png.empty() &&
            engine::files::WriteAtomicBeneath(_root, _relativePath,
                                              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error);
  engine::RenderTexture::set_active(nullptr);
  if (!ok) engine::log::Error("ScreenShotManager: could not write " + _filePath + " (" + (png.empty() ? "no PNG" : error) + ")");
  return ok;
}

std::shared_ptr<engine::Texture2D> ScreenShotManager::GetScreenshot() const {
  // _root is empty until Awake has run, so an earlier call gets null.
  if (_root.empty()) return nullptr;
  auto bytes = engine::files::ReadBytesBeneath(_root, _relativePath);
  if (!bytes) return nullptr;
  int w = _ssTexture ? _ssTexture->width() : 2, h = _ssTexture ? _ssTexture->height() : 2;
  auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
  if (!texture->LoadImage(*bytes)) return nullptr;
  texture->set_name(SCREEN_SHOT_FILE_NAME);
  return texture;
}

void ScreenShotManager::NativeGallerySave() {
  auto shot = GetScreenshot();
  if (!shot) {
    engine::log::Warning("ScreenShotManager: no picture to save");
    return;
  }
  // The mark is drawn into this copy, so the temporary file and the texture read from it are not
  // changed by this method.
  auto copy = std::make_shared<engine::Texture2D>(shot->width(), shot->height(), engine::TextureFormat::RGBA32, false);
  copy->SetPixels32(shot->GetPixels32());
  copy->Apply();
  AddWaterMark(*copy);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills our own struct instead of the buffer shared by localtime callers.
  localtime_r(&now, &local);
  std::string fileName = GalleryFileName(local);
  // The saved pop-up waits for the outcome: a granted permission alone does not mean the
  // picture reached the gallery (full disk, unwritable folder).
  auto permission = engine::sdk::Gallery().SaveImageToGallery(
      *copy, GALLERY_ALBUM_NAME, fileName, [](bool success, const std::string& path) {
        engine::log::Info(std::string("Media save result: ") + (success ? "True" : "False") + " " + path);
        if (success) ShellHooks::CallShowScreenshotSavedPopUp(fs::path(path).filename().string());
        else ShellHooks::CallShowScreenshotPermissionDeniedPopUp();
      });
  // Covers a permission that was not granted; the callback above reports how the save itself went.
  if (permission != engine::sdk::GalleryPermission::Granted) ShellHooks::CallShowScreenshotPermissionDeniedPopUp();
}

void ScreenShotManager::SaveScreenshotToGalleryWithWatermark() {
  auto shot = GetScreenshot();
  if (!shot) {
    engine::log::Warning("ScreenShotManager: no picture to save");
    return;
  }
  engine::log::Info(shot->name() + "Got the texture");
  AddWaterMark(*shot);
  SaveTextureToFile(*shot);
  NativeGallerySave();
}

void ScreenShotManager::AddWaterMark(engine::Texture2D& texture) {
  engine::log::Info("Adding watermark...");
  std::string file = engine::Resources::FindFile(WaterMarkResource);
  // The mark is loaded afresh on each call. Clearing the field first means a failed load ends in
  // the plain picture, not in a mark kept from an earlier call.
  waterMark = nullptr;
  if (!file.empty()) {
    if (fs::path(file).extension() == ".svg") {
      std::string why;
      // An SVG is drawn at 240 by 120, which DrawWaterMark then halves to 120 by 60.
      waterMark = engine::Svg::Rasterize(file, 240, 120, engine::Svg::Fit::Page, &why);
      if (!waterMark) engine::log::Warning("ScreenShotManager: watermark " + file + ": " + why);
    } else if (auto bytes = engine::files::ReadBytes(file)) {
      auto t = std::make_shared<engine::Texture2D>(2, 2);
      if (t->LoadImage(*bytes)) waterMark = t;
    }
  }
  if (!waterMark) {
    engine::log::Warning("ScreenShotManager: no watermark \"" + std::string(WaterMarkResource) + "\"; the picture stays plain");
    return;
  }
  DrawWaterMark(texture, *waterMark);
}

void ScreenShotManager::DrawWaterMark(engine::Texture2D& target, const engine::Texture2D& mark) {
  // Halves round to even, so a mark 5 pixels wide gives 2 columns, taken from its columns 0 and 2.
  int w = RoundEven(mark.width() / 2.0), h = RoundEven(mark.height() / 2.0);
  int tw = target.width(), th = target.height();
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      // On a target 1000 wide, a mark drawn 120 wide covers x 860 to 979, which leaves 20 columns
      // free. Rows start at y 10, counted from the bottom.
      int x = tw + j - w - 20, y = i + 10;
      // On a target smaller than the mark and its margins, the part that falls outside is cut off.
      if (x < 0 || y < 0 || x >= tw || y >= th) continue;
      engine::Color src = mark.GetPixel(2 * j, 2 * i);
      engine::Color dst = target.GetPixel(x, y);
      float a = std::clamp(src.a, 0.0f, 1.0f);
      // A linear blend by the mark's alpha: 0 keeps the picture's pixel and 1 replaces it. At 0.5,
      // a red of 0.2 under a mark red of 1.0 becomes 0.6.
      target.SetPixel(x, y, {dst.r + (src.r - dst.r) * a, dst.g + (src.g - dst.g) * a, dst.b + (src.b - dst.b) * a,
                             dst.a + (src.a - dst.a) * a});
    }
  }
  // SetPixel changes only the CPU copy; Apply uploads the finished result once, after the loops.
  target.Apply();
}

std::string ScreenShotManager::GalleryFileName(const std::tm& local) {
  std::tm t = local;
  // Hour 0 and hour 12 both give 12, and hour 15 gives 3, written as "03".
  int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  std::snprintf(buf, sizeof buf, "Screenshot%04d%02d%02d%02d%02d%02d.png", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                hour12, t.tm_min, t.tm_sec);
  return buf;
}

}  // namespace game::MavoBase::GameUtils::Scripts
