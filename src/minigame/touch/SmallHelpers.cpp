/*
 * Supports small scene behaviours: the camera's visible extent, trigger contacts filtered by tag,
 * a sweep of stickers and animator states chosen by key. The extent is worked out from one cached
 * camera size, shared by the whole program. Trigger callbacks pass through a single match test
 * before their event is raised. Keys travel from the control to the holder it last looked up, and
 * from there to the animator, so the lookup has to come first.
 */
#include "minigame/touch/SmallHelpers.h"

#include <optional>
#include <sstream>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game {

namespace {
// Empty until the first query; the reset empties it again.
std::optional<float> orthographicSize;
}  // namespace

float ScreenBoundsManager::CameraOrthographicSize() {
  if (!orthographicSize) {
    // With no main camera at the first call the default is cached too, so a camera that appears
    // later is not read until the reset.
    engine::Camera* camera = engine::Camera::main();
    orthographicSize = camera ? camera->orthographicSize : DefaultOrthographicSize;
  }
  return *orthographicSize;
}

float ScreenBoundsManager::GetScreenHalfWidth() {
  int h = engine::Screen::height();
  // A zero height would divide by zero, so the aspect falls back to 1. At 1920 by 1080 with size
  // 5.76 the half width is 1.778 * 5.76 = 10.24.
  float aspect = h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1.0f;
  return aspect * CameraOrthographicSize();
}

void ScreenBoundsManager::ResetForTests() { orthographicSize.reset(); }

std::string Rigidbody2DTriggers::RandomString(int length) {
  static constexpr std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 abcdefghijklmnopqrstuvwxyz";
  std::string out;
  for (int i = 0; i < length; ++i) out += chars[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(chars.size())))];
  return out;
}

void Rigidbody2DTriggers::RandomizeTagToCompare() {
  std::ostringstream s;
  // The classic locale keeps the number's format the same whatever the global locale is.
  s.imbue(std::locale::classic());
  s << engine::Time::time();
  _tagToCompare = RandomString(15) + "_" + s.str();
}

// Both relays must be enabled and hold equal tags. Exit goes through this test as well, so a relay
// disabled or retagged during a contact raises no exit for it.
bool Rigidbody2DTriggers::Matches(engine::Collider2D* other) const {
  if (!isEnabled || !other) return false;
  auto* partner = other->gameObject()->GetComponent<Rigidbody2DTriggers>();
  return partner && partner->isEnabled && partner->_tagToCompare == _tagToCompare;
}

void Rigidbody2DTriggers::OnTriggerEnter2D(engine::Collider2D* other) {
  if (Matches(other)) OnTriggerEnter.Invoke(other);
}
void Rigidbody2DTriggers::OnTriggerStay2D(engine::Collider2D* other) {
  if (Matches(other)) OnTriggerStay.Invoke(other);
}
void Rigidbody2DTriggers::OnTriggerExit2D(engine::Collider2D* other) {
  if (Matches(other)) OnTriggerExit.Invoke(other);
}

void DestroyAllObjects::DeleteStickers() {
  for (engine::GameObject* sticker : engine::GameObject::FindGameObjectsWithTag(StickerTag)) {
    // The sticker may be destroyed by something else during the 0.2 s shrink, so the callback
    // holds a reference it can test instead of a raw pointer.
    engine::Ref<engine::GameObject> ref = sticker;
    engine::tween::Scale(sticker->transform(), 0.0f, 0.2f).OnComplete([ref] {
      if (ref) engine::Destroy(ref.get());
    });
  }
}

void AnimDataHolder::PlayAnimationWithKey(const std::string& key) {
  auto it = AnimationStates.find(key);
  if (it == AnimationStates.end()) {
    engine::log::Error("AnimDataHolder: no animation state for the key \"" + key + "\"");
    return;
  }
  if (_targetAnimator) _targetAnimator->Play(it->second);
}

void ActiveAnimatorControl::GetActiveAnimator() {
  // The holder is kept until the next call, so call this again after another child becomes the
  // active one. Without a parent the old holder is dropped and keys are ignored.
  _activeAnimData = _parentTransform ? _parentTransform->gameObject()->GetComponentInChildren<AnimDataHolder>() : nullptr;
}

void ActiveAnimatorControl::PlayAnimationWithKey(const std::string& key) {
  if (_activeAnimData) _activeAnimData->PlayAnimationWithKey(key);
}

}  // namespace game
