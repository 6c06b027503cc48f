/*
 * Runs the photo overlay from opening to closing and links its buttons to the screenshot manager.
 * The wrapper creates the overlay from the template and keeps the one reference to it, which
 * closing and snapping both depend on. The overlay's own component reaches back through the
 * singletons to raise the wrapper's events, take or save the picture and close the overlay. Each
 * singleton is checked first, so a scene lacking one skips that part.
 */
#include "minigame/screenshots/PhotoMode.h"

#include "minigame/GameSequenceHandler.h"
#include "minigame/screenshots/ScreenShotManager.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace game {

using MavoBase::GameUtils::Scripts::ScreenShotManager;

void PhotoTemplateWrapper::EnablePhoto() {
  engine::GameObject* photo = engine::Instantiate(_photoTemplate, transform());
  // Stored before the event, so a listener can already snap or close the new overlay.
  _activePhoto = photo;
  OnEnableEvent.Invoke();
}

void PhotoTemplateWrapper::DisablePhoto() {
  // With nothing open, closing does nothing and OnDisableEvent is not raised.
  if (!_activePhoto) return;
  engine::Destroy(_activePhoto.get());
  _activePhoto = nullptr;
  OnDisableEvent.Invoke();
}

void PhotoTemplateWrapper::SnapPhoto() {
  if (!_activePhoto) return;
  if (auto* shot = _activePhoto->GetComponent<GetScreenshot>()) shot->SnapActions.Invoke();
}

void GetScreenshot::ReadyForPhoto() {
  if (auto* w = PhotoTemplateWrapper::Instance()) w->BeforePhotoClick.Invoke();
}

void GetScreenshot::TakeScreenShot() {
  // Raised before the capture is requested. The manager reads the picture only at the end of the
  // frame, and false keeps it out of the gallery.
  if (auto* w = PhotoTemplateWrapper::Instance()) w->OnPhotoClick.Invoke();
  if (auto* m = ScreenShotManager::Instance()) m->TakeScreenshotAndSave(false);
  if (auto* seq = MavoBase::Core::Scripts::GameSequenceHandler::Instance()) seq->PlayConfettiEffect();
  engine::log::Info("TakeScreenShot method");
}

void GetScreenshot::SaveNative() {
  if (auto* m = ScreenShotManager::Instance()) m->NativeGallerySave();
}

void GetScreenshot::DisableTemplate() {
  if (auto* w = PhotoTemplateWrapper::Instance()) w->DisablePhoto();
}

void GetScreenshot::LoadScreenShot() {
  auto* m = ScreenShotManager::Instance();
  auto texture = m ? m->GetScreenshot() : nullptr;
  if (!texture) {
    engine::log::Error("No screenshot found");
    return;
  }
  // The sprite covers the whole texture, pivots on its centre and uses 100 pixels per unit, so a
  // picture 500 pixels wide spans 5 units.
  auto sprite = std::make_shared<engine::Sprite>(
      texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
      engine::Vector2{0.5f, 0.5f}, 100.0f);
  engine::GameObject* target = _targetSpriteRendererOrImage.get();
  // The sprite renderer wins when the target has both components.
  if (auto* r = target ? target->GetComponent<engine::SpriteRenderer>() : nullptr) r->set_sprite(sprite);
  else if (auto* image = target ? target->GetComponent<engine::Image>() : nullptr) image->sprite = sprite;
  else engine::log::Error("Invalid target to load screenshot");
}

}  // namespace game
