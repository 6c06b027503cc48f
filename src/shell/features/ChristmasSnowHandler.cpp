/*
 * Keeps the snow switch and the snow effects in step through one saved flag and two events. A
 * click turns the button's picture, writes the flag and fires the matching event; each snow object
 * listens and shows or hides itself. Objects also read the flag at their own Start, so one that
 * starts late still gets the right state. The flakes' movement is separate and runs per frame.
 */
#include "shell/features/ChristmasSnowHandler.h"

#include <cmath>

#include "engine/core/prefs.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::FeatureAndModules {

using namespace engine;

bool ChristmasSnowHandler::SnowOn() { return PlayerPrefs::GetInt(SnowPrefsKey, 0) == 1; }

void ChristmasSnowHandler::Awake() {
  // Without a button the image stays empty too; the picture changes are then skipped, while the
  // events still fire.
  if (!snowButton) return;
  _snowButtonImage = snowButton->GetComponent<Image>();
  snowButton->onClick.AddListener(this, [this] { ToggleSnow(); });
}

void ChristmasSnowHandler::Start() {
  if (SnowOn()) {
    if (_snowButtonImage) _snowButtonImage->sprite = snowEnabledSprite;
    onSnowEnabled.Invoke();
  } else {
    if (_snowButtonImage) _snowButtonImage->sprite = snowDisabledSprite;
    onSnowDisabled.Invoke();
  }
}

// A card turn: edge-on, the other picture, face-on again.
void ChristmasSnowHandler::Flip(std::shared_ptr<Sprite> to) {
  if (!_snowButtonImage) return;
  Transform* t = _snowButtonImage->transform();
  // The callback runs 0.2 s later, when the image may be gone, so it holds a checked reference and
  // not a raw pointer.
  Ref<Image> image = _snowButtonImage;
  tween::NewSequence()
      .Append(tween::LocalRotate(t, {0, 90, 0}, 0.2f).SetEase(Ease::Linear))
      .AppendCallback([image, to] {
        if (image) image->sprite = to;
      })
      .Append(tween::LocalRotate(t, {0, 0, 0}, 0.2f).SetEase(Ease::Linear));
}

void ChristmasSnowHandler::ToggleSnow() {
  // Each click reads the saved flag, so a second quick click undoes the first.
  if (SnowOn()) {
    Flip(snowDisabledSprite);
    DisableSnow();
  } else {
    Flip(snowEnabledSprite);
    EnableSnow();
  }
}

void ChristmasSnowHandler::EnableSnow() {
  PlayerPrefs::SetInt(SnowPrefsKey, 1);
  onSnowEnabled.Invoke();
}

void ChristmasSnowHandler::DisableSnow() {
  PlayerPrefs::SetInt(SnowPrefsKey, 0);
  onSnowDisabled.Invoke();
}

void ChristmasSnowObject::Start() {
  if (auto* handler = FindObjectOfType<ChristmasSnowHandler>()) {
    handler->onSnowEnabled.AddListener(this, [this] { EnableSnow(); });
    handler->onSnowDisabled.AddListener(this, [this] { DisableSnow(); });
  }
  // The saved flag decides the first state, so it does not matter whether the handler's Start,
  // with its event, ran before or after this one.
  ChristmasSnowHandler::SnowOn() ? EnableSnow() : DisableSnow();
}

void SnowFall::Update() {
  const float dt = static_cast<float>(Time::deltaTime()), t = static_cast<float>(Time::time());
  for (auto& f : flakes) {
    if (!f.rect) continue;
    Vector2 p = f.rect->anchoredPosition();
    p.y -= f.speed * dt;
    // The 40-unit margin on both sides hides the jump. With height 720 a flake that reaches -401
    // gets 800 added and continues at 399, which keeps its overshoot and so the spacing between
    // flakes.
    if (p.y < -height / 2 - 40) p.y += height + 80;
    // Sideways speed swings between -sway and +sway units per second; phase shifts the swing so
    // that flakes need not move together.
    p.x += std::sin(t + f.phase) * f.sway * dt;
    f.rect->set_anchoredPosition(p);
  }
}

void ChristmasSnowObject::EnableSnow() { gameObject()->SetActive(true); }
void ChristmasSnowObject::DisableSnow() { gameObject()->SetActive(false); }

}  // namespace game::DarazerIzod::FeatureAndModules
