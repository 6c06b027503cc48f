/*
 * Keeps a canvas pointed at the current main camera, writes a blur value into a material, and
 * switches an object off by screen shape.
 */
#include "minigame/SmallComponents.h"

#include "engine/render/camera.h"

namespace game::MavoBase::Core::Scripts {

void CanvasCameraSetter::Awake() { _canvas = GetComponent<engine::Canvas>(); }

void CanvasCameraSetter::Start() {
  if (updateCameraOnStart) UpdateCamera();
}

void CanvasCameraSetter::OnEnable() {
  // The token lets OnDisable remove exactly this listener.
  token_ = engine::SceneManager::activeSceneChanged().Add(this, [this](engine::Scene*, engine::Scene*) { UpdateCamera(); });
}

void CanvasCameraSetter::OnDisable() { engine::SceneManager::activeSceneChanged().Remove(token_); }

void CanvasCameraSetter::UpdateCamera() {
  if (_canvas) _canvas->worldCamera = engine::Camera::main();
}

void AIOBlurEffect::SetBlurValue(engine::Material* material, int value) {
  if (material) material->SetInt(BlurIntensity, value);
}

void DisableByScreenAspectRatio::Awake() {
  engine::Camera* camera = engine::Camera::main();
  // Equality counts: at the default 1.5, screens of 4:3 (1.33) and 3:2 switch the object off,
  // while 16:9 (1.78) keeps it.
  if (camera && camera->aspect() <= minScreenRatioToDisable) gameObject()->SetActive(false);
}

}  // namespace game::MavoBase::Core::Scripts
