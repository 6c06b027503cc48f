#pragma once
// The photo mode: an overlay template with take, save and show-picture buttons.
#include "common/SingletonBehaviour.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace game {

// Opens and closes the photo overlay and tells the scene around a snap.
class PhotoTemplateWrapper : public Orbly::GameUtils::SingletonBehaviour<PhotoTemplateWrapper> {
 public:
  engine::Prefab _photoTemplate;
  engine::Ref<engine::GameObject> _activePhoto;
  engine::Event<> OnEnableEvent, BeforePhotoClick, OnPhotoClick, OnDisableEvent;

  void EnablePhoto();
  void DisablePhoto();
  void SnapPhoto();
};

// The overlay's buttons: take the picture, save it to the gallery, show it, close.
class GetScreenshot : public engine::Behaviour {
 public:
  // Carries a sprite renderer or a UI image.
  engine::Ref<engine::GameObject> _targetSpriteRendererOrImage;
  engine::Event<> SnapActions;

  void ReadyForPhoto();
  void TakeScreenShot();
  void SaveNative();
  void DisableTemplate();
  void LoadScreenShot();
};

}  // namespace game
