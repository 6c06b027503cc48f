/*
 * Holds small scene components that work independently of one another: a timed percentage text, a
 * camera that copies a field of view, scrolling clouds, a picture converter, a gyroscope parallax,
 * a fruit picker and a balloon set. They are driven by their own scene callbacks or by calls from
 * outside, such as a button click. Scene references are tested before use, so an unset one drops
 * its part of the effect and the rest goes on.
 */
#include "minigame/cooking/SmallSceneComponents.h"

#include <cmath>
#include <memory>

#include "minigame/stretch_mesh/StretchMesh.h"
#include "services/core/PluginManager.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/render/base64.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/sdk/registry.h"
#include "engine/tween/tween_animation.h"

namespace game {

using namespace engine;

std::string ProressBar::PercentText(float share) {
  // Halves go to the even number, as the platform's rounding does.
  const float percent = Mathf::Clamp01(share) * 100.0f;
  // Under the default rounding mode nearbyint sends 12.5 to 12 and 37.5 to 38.
  return std::to_string(static_cast<int>(std::nearbyint(percent))) + "%";
}

void ProressBar::Start() { StartCoroutine(Fill()); }

Routine ProressBar::Fill() {
  // With elapsedTime at 0, a duration of 0 or less skips the loop, so the text goes to 100% and
  // onComplete is raised without a wait.
  while (elapsedTime < duration) {
    elapsedTime += Time::deltaTime();
    if (percentageText) percentageText->text = PercentText(duration > 0 ? elapsedTime / duration : 1.0f);
    co_await WaitNextFrame();
  }
  if (percentageText) percentageText->text = "100%";
  onComplete.Invoke();
}

void FocusCamera::Start() {
  // Looked up once, so a later change of the main camera is not followed.
  _mainCamera = Camera::main();
  _camera = GetComponent<Camera>();
}

void FocusCamera::Update() {
  if (_mainCamera && _camera) _camera->fieldOfView = _mainCamera->fieldOfView;
}

void ContinuousScrolling::Start() {
  clouds.clear();
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) clouds.emplace_back(t->GetChild(i));
  // The orthographic size is half the view's height: size 5 at aspect 1.6 gives a width of 16.
  if (Camera* cam = Camera::main()) screenWidth = 2.0f * cam->orthographicSize * cam->aspect();
}

void ContinuousScrolling::Update() {
  const float step = scrollSpeed * Time::deltaTime();
  const float leftEdge = -screenWidth / 2.0f - Screenoffset;
  for (const Ref<Transform>& cloud : clouds) {
    if (!cloud) continue;
    Vector3 p = cloud->position();
    p.x -= step;
    // The edges are measured from world x 0, so the view is taken to be centred there. With width
    // 16 and offset 2, a cloud passing -10 comes back at 10.
    if (p.x < leftEdge) p.x = screenWidth / 2.0f + Screenoffset;
    cloud->set_position(p);
  }
}

namespace {
// "Assets/x.png" and "x.png" both name x.png below the packaged data folder.
std::string_view BelowAssets(std::string_view path) {
  constexpr std::string_view prefix = "Assets/";
  if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
  return path;
}
}  // namespace

void TextureAndString::ConvertToString() {
  std::string error;
  auto bytes = files::ReadBytesBeneath(Application::assetsPath(), BelowAssets(TexturePath), &error);
  if (!bytes) {
    log::Error("TextureAndString: cannot read " + TexturePath + (error.empty() ? ": no such file" : ": " + error));
    return;
  }
  // The 2 x 2 size is a placeholder that loading a picture replaces.
  auto texture = Texture2D::Create(2, 2);
  if (!texture->LoadImage(*bytes)) {
    log::Error("TextureAndString: " + TexturePath + " is not a picture");
    return;
  }
  // Encoded afresh from the decoded picture, so a JPG file also ends as PNG text. A failure above
  // leaves the earlier ConvertedString in place.
  ConvertedString = Base64::Encode(texture->EncodeToPNG());
  log::Info("Base64 String: " + ConvertedString);
}

void TextureAndString::LoadImage() { LoadImageFromBase64(ConvertedString); }

void TextureAndString::LoadImageFromBase64(const std::string& text) {
  std::string error;
  auto bytes = Base64::Decode(text, &error);
  if (!bytes) {
    log::Error("Failed to load image from base64: " + error);
    return;
  }
  auto texture = Texture2D::Create(2, 2);
  // The decoder logs its own reason too; the image keeps its sprite either way.
  if (bytes->empty() || !texture->LoadImage(*bytes)) {
    log::Error("Failed to load image from base64: the bytes are not a PNG or JPG picture");
    return;
  }
  auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                               {0.5f, 0.5f});
  if (_image) _image->sprite = sprite;
}

namespace DarazerIzod::Test {

void GyroParallaxEffect::Start() {
  sdk::IGyroscope& gyro = sdk::Gyroscope();
  _gyroIsSupported = gyro.supported();
  if (!_gyroIsSupported) {
    // Disabling the component keeps Update from running where there is no gyroscope.
    set_enabled(false);
    return;
  }
  gyro.set_enabled(true);
  _initialPosition = transform()->position();
}

void GyroParallaxEffect::Update() {
  sdk::IGyroscope& gyro = sdk::Gyroscope();
  if (!gyro.enabled()) {
    gyro.set_enabled(true);
    return;
  }
  const Vector3 rate = gyro.rotationRate();
  Transform* t = transform();
  t->Translate(Vector3(rate.y, rate.x, 0.0f) * _speedModifier * Time::deltaTime());
  Vector3 p = t->position();
  // The shifts add up frame by frame, so the position is held near the start: from x 3 with Range
  // 0.5 it stays within 2.5 to 3.5.
  p.x = Mathf::Clamp(p.x, _initialPosition.x - Range, _initialPosition.x + Range);
  p.y = Mathf::Clamp(p.y, _initialPosition.y - Range, _initialPosition.y + Range);
  p.z = 0.0f;
  t->set_position(p);
}

}  // namespace DarazerIzod::Test

namespace FarmScripts {

void FlexiFruitsGameManager::OnButtonClick(Button* button) {
  if (!button) return;
  for (size_t i = 0; i < fruits.size(); ++i) {
    GameObject* fruit = fruits[i].get();
    if (!fruit) continue;
    // Fruit and button are matched by object name here, while the branch below pairs them by
    // index. Both lists need the same order, or a later turn of the loop could enable the clicked
    // button again.
    if (fruit->name() == button->gameObject()->name()) {
      fruit->SetActive(true);
      if (_particleSystem) _particleSystem->Play(true);
      button->set_interactable(false);
      if (auto* image = button->GetComponent<Image>()) image->set_enabled(false);
      if (auto* stretch = fruit->GetComponent<ElasticObjects::StretchMesh>()) stretch->set_enabled(true);
      if (buttonClick)
        if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(buttonClick);
    } else {
      fruit->SetActive(false);
      if (i < _buttons.size() && _buttons[i]) {
        _buttons[i]->set_interactable(true);
        if (auto* image = _buttons[i]->GetComponent<Image>()) image->set_enabled(true);
      }
    }
  }
}

void BalloonPopManager::OnEnable() {
  for (const Ref<GameObject>& balloon : _balloons) {
    if (!balloon) continue;
    // Shrunk before being activated, so no balloon shows at full size ahead of its tween.
    balloon->transform()->set_localScale(Vector3(0.0f));
    balloon->SetActive(true);
    if (auto* tween = balloon->GetComponent<TweenAnimation>()) tween->Restart();
  }
  // The search includes inactive children, and its result is kept for later enables.
  if (!_counter) _counter = GetComponentInChildren<MavoBase::GameUtils::Scripts::Counter>(true);
  if (_counter) _counter->currValue = 0;
}

void BalloonPopManager::OnDisable() {
  for (const Ref<GameObject>& balloon : _balloons) {
    if (!balloon) continue;
    balloon->transform()->set_localScale(Vector3(0.0f));
    balloon->SetActive(false);
  }
}

void BalloonPopManager::PlayAnimation() { StartCoroutine(LockSkip()); }

Routine BalloonPopManager::LockSkip() {
  if (_skipButton) _skipButton->set_interactable(false);
  co_await WaitForSeconds(SkipLockSeconds);
  // Tested again because the button may be gone after the wait.
  if (_skipButton) _skipButton->set_interactable(true);
}

}  // namespace FarmScripts

}  // namespace game
