/*
 * Shows a pooled burst at the first touch and lets a trail follow the finger. Update reads the
 * touch, converts it through _cam and drives both effects; ReleaseLater hands each burst back to
 * the pool after _releaseTime. The effects are kept to _cam by culling masks, which UpdateCamera
 * applies again after each scene load because new cameras come with masks of their own.
 */
#include "shell/touch_feedback/TouchFeedbackHandler.h"

#include <algorithm>

#include "engine/input/input.h"

namespace game {

void TouchFeedbackHandler::Awake() { engine::PersistentSingleton<TouchFeedbackHandler>::Awake(); }

void TouchFeedbackHandler::OnEnable() {
  if (IsDuplicate()) return;
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Add(this, [this](engine::Scene*, engine::LoadSceneMode) {
    StartCoroutine(UpdateCameraAfterLoad(engine::Time::realtimeSinceStartup()));
  });
}

void TouchFeedbackHandler::OnDisable() { engine::SceneManager::sceneLoaded().Remove(sceneLoaded_); }

void TouchFeedbackHandler::Start() {
  _tapEffectPool = std::make_unique<engine::Pool<engine::Ref<engine::GameObject>>>(
      [this] {
        // Drawn only when the pool creates an object; a reused burst keeps its variant. Update
        // calls Get only while _tapEffectGO has entries, so there is an index to draw.
        const engine::Prefab& variant = _tapEffectGO[engine::Random::Range(0, static_cast<int>(_tapEffectGO.size()))];
        return engine::Ref<engine::GameObject>(engine::Instantiate(variant, transform()));
      },
      [this](engine::Ref<engine::GameObject>& effect) {
        effect->SetActive(true);
        StartCoroutine(ReleaseLater(effect));
      },
      [](engine::Ref<engine::GameObject>& effect) {
        if (effect) effect->SetActive(false);
      },
      engine::Pool<engine::Ref<engine::GameObject>>::Action{}, true, 10, 10000);
  PlayParticleEffect(false);
  if (_cam) _cam->cullingMask = _particleLayers;
}

// The wait has to outlast the burst, or its particles vanish early: those built in
// Registration.cpp live at most 0.6 seconds, against a default of 2.
engine::Routine TouchFeedbackHandler::ReleaseLater(engine::Ref<engine::GameObject> effect) {
  co_await engine::WaitForSeconds(_releaseTime);
  if (effect && _tapEffectPool) _tapEffectPool->Release(effect);
}

void TouchFeedbackHandler::Update() {
  if (engine::Input::touchCount() <= 0 || !_cam) return;
  engine::Touch touch = engine::Input::GetTouch(0);
  engine::Vector3 world = _cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
  engine::Vector3 p{world.x, world.y, 2.0f};
  if (touch.phase == engine::TouchPhase::Began) {
    // Jumps straight to the finger, so the trail is not drawn across the screen from where the
    // last touch ended.
    if (_dragEffectTransform) _dragEffectTransform->set_position(p);
    if (_tapEffectPool && !_tapEffectGO.empty()) {
      engine::Ref<engine::GameObject> effect = _tapEffectPool->Get();
      effect->transform()->set_position(p);
    }
    PlayParticleEffect(true);
  } else if (touch.phase == engine::TouchPhase::Ended) {
    PlayParticleEffect(false);
  }
  if (_dragEffectTransform) {
    // The share of the remaining gap closed per frame: at 0.1 a gap of 1 shrinks to 0.9, then
    // 0.81. At 0 the trail stays put, at 1 it sits on the finger.
    float share = std::clamp(_followDelay, 0.0f, 1.0f);
    engine::Vector3 from = _dragEffectTransform->position();
    _dragEffectTransform->set_position(from + (p - from) * share);
  }
}

engine::Routine TouchFeedbackHandler::UpdateCameraAfterLoad(double loadedAt) {
  co_await engine::WaitUntil([loadedAt] { return engine::Time::realtimeSinceStartup() - loadedAt >= 1.0; });
  UpdateCamera();
}

void TouchFeedbackHandler::UpdateCamera() {
  // This loop strips the layer from _cam too if it is listed, so _cam's own mask must be set
  // afterwards.
  for (engine::Camera* cam : engine::Camera::allCameras()) cam->cullingMask &= ~_particleLayers;
  if (_cam) _cam->cullingMask = _particleLayers;
}

void TouchFeedbackHandler::EnableTouchParticles() {
  if (_cam) _cam->gameObject()->SetActive(true);
}
// Switches off the camera's object only; Update goes on handling touches.
void TouchFeedbackHandler::DisableTouchParticles() {
  if (_cam) _cam->gameObject()->SetActive(false);
}
bool TouchFeedbackHandler::IsTouchParticleEnabled() const { return _cam && _cam->gameObject()->activeSelf(); }

void TouchFeedbackHandler::PlayParticleEffect(bool play) {
  for (auto& system : _dragParticleSystems) {
    if (!system) continue;
    if (play)
      system->Play();
    else
      system->Stop();
  }
}

}  // namespace game
