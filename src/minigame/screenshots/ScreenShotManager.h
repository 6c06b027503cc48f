#pragma once
// Pictures of a scene: a render texture a scene camera draws into is copied to a temporary PNG,
// and on request a watermarked copy goes to the gallery, with a pop-up telling how it went.
#include <ctime>
#include <memory>
#include <string>

#include "common/SingletonBehaviour.h"
#include "engine/core/event.h"
#include "engine/render/texture.h"

namespace game::MavoBase::GameUtils::Scripts {

class ScreenShotManager : public Orbly::GameUtils::SingletonBehaviour<ScreenShotManager> {
 public:
  static constexpr const char* SCREEN_SHOT_DIRECTION_NAME = "ScreenShots";
  static constexpr const char* SCREEN_SHOT_FILE_NAME = "TempScreenShot";
  // The gallery album the pictures go to.
  static constexpr const char* GALLERY_ALBUM_NAME = "Pomble Cooking";
  static constexpr const char* WaterMarkResource = "hoppa";

  std::shared_ptr<engine::RenderTexture> _ssTexture;
  bool _resizeTextureToAspectRatio = false;
  std::shared_ptr<engine::Texture2D> waterMark;
  engine::Signal<> OnScreenshotTaken;

  void Awake() override;
  void OnDestroy() override;

  void TakeScreenshotAndSave(bool saveToGallery);
  // The temporary picture, or null when there is none (or it does not decode).
  std::shared_ptr<engine::Texture2D> GetScreenshot() const;
  void NativeGallerySave();
  void SaveScreenshotToGalleryWithWatermark();

  std::shared_ptr<engine::Texture2D> TakeScreenshot();
  bool SaveTextureToFile(const engine::Texture2D& texture);
  void AddWaterMark(engine::Texture2D& texture);
  void DeletePreviousScreenShot();
  void SetRenderTextureSize();

  // The mark drawn at half size, 20 px from the right edge and 10 px above the bottom one.
  static void DrawWaterMark(engine::Texture2D& target, const engine::Texture2D& mark);
  // "Screenshot<yyyyMMddhhmmss>.png", the hour on the 12-hour clock.
  static std::string GalleryFileName(const std::tm& local);

  const std::string& folderPath() const { return _folderPath; }
  const std::string& filePath() const { return _filePath; }

 private:
  engine::Routine ScreenshotRoutine(bool saveToGallery);
  std::string _folderPath, _filePath;
  std::string _root, _relativePath;  // the data folder, and the picture's place inside it
  float _aspectRatio = 1;
};

}  // namespace game::MavoBase::GameUtils::Scripts
