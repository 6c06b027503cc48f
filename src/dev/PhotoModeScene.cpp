// The photo corner: a cake, a pizza and a cupcake on the counter. Touching a food brings up
// its slider (size for the cake and the cupcake, turn for the pizza); the camera button opens
// the viewfinder, whose big button takes the picture, shows it and offers to keep it.
#include "common/UiBuild.h"
#include "dev/KitScenes.h"
#include "minigame/screenshots/PhotoMode.h"
#include "minigame/screenshots/ScreenShotManager.h"
#include "minigame/touch/SliderHelpers.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_tween.h"

namespace game::KitScenes {

using namespace engine;
namespace Ui = UiBuild;
using MavoBase::GameUtils::Scripts::ScreenShotManager;

namespace {

const Color kInk(0.35f, 0.2f, 0.1f, 1);

GameObject* Food(const char* name, const char* art, Vector2 at, float height) {
  auto* g = GameObject::Create(name);
  g->SetActive(false);
  g->transform()->set_position({at, 0});
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::Get(art, height));
  sr->sortingOrder = 5;
  Vector3 size = sr->sprite()->bounds().size();
  g->AddComponent<BoxCollider2D>()->set_size({size.x, size.y});
  return g;
}

// A slider hidden below the screen, with a round handle and a button that puts it away.
SliderHandler* SliderBar(const char* name, const char* tag, Transform* canvas, float x, const char* icon) {
  constexpr float kShownY = 70, kHiddenY = -110;
  auto* rt = Ui::Rect(name, canvas, {0.5f, 0}, {x, kHiddenY}, {500, 110});
  rt->gameObject()->set_tag(tag);
  auto* back = rt->gameObject()->AddComponent<Image>();
  back->color = Color(1.0f, 0.97f, 0.9f, 0.95f);
  Ui::ArtImage("Icon", rt->transform(), {0, 0.5f}, {55, 0}, {80, 80}, icon)->raycastTarget = false;

  // The slider is the track; the button that puts the bar away sits beside it, not on it, so
  // that a tap on the button is no drag of the slider.
  auto* track = Ui::Rect("Track", rt->transform(), {0.5f, 0.5f}, {0, 0}, {280, 26});
  track->gameObject()->AddComponent<Image>()->color = Color(0.85f, 0.7f, 0.55f, 1);
  auto* slider = track->gameObject()->AddComponent<Slider>();
  auto* fill = Ui::Stretch("Fill", track->transform());
  auto* fillImage = fill->gameObject()->AddComponent<Image>();
  fillImage->color = Color(1.0f, 0.55f, 0.2f, 1);
  fillImage->raycastTarget = false;
  auto* area = Ui::Stretch("HandleArea", track->transform());
  auto* handle = Ui::Rect("Handle", area->transform(), {0, 0.5f}, {0, 0}, {84, 84});
  auto* knob = handle->gameObject()->AddComponent<Image>();
  SetArt(knob, "ui.badge");
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->targetGraphic = knob;

  auto* handler = rt->gameObject()->AddComponent<SliderHandler>();
  handler->_initializeSliderAtStart = true;
  handler->_uiSlider = slider;
  handler->_sliderEnabledAnchoredPosition = {x, kShownY};
  handler->_sliderDisabledAnchoredPosition = {x, kHiddenY};
  auto* hide = Ui::ArtButton("HideButton", rt->transform(), {1, 0.5f}, {-55, 0}, {80, 80}, "button.close");
  hide->onClick.AddPersistentListener(handler, &SliderHandler::HideSlider);
  return handler;
}

// The viewfinder: a frame around the scene, the take and close buttons, and the picture card
// that shows the photo with the keep button.
GameObject* PhotoTemplate() {
  auto* rt = Ui::Stretch("PhotoTemplate", nullptr);
  auto* shot = rt->gameObject()->AddComponent<GetScreenshot>();
  Transform* root = rt->transform();
  const Color frame(1, 1, 1, 0.85f);
  for (auto [anchor, size] : {std::pair<Vector2, Vector2>{{0.5f, 1}, {1280, 24}}, {{0.5f, 0}, {1280, 24}},
                              {{0, 0.5f}, {24, 720}}, {{1, 0.5f}, {24, 720}}}) {
    auto* strip = Ui::Rect("Frame", root, anchor, {0, 0}, size);
    auto* image = strip->gameObject()->AddComponent<Image>();
    image->color = frame;
    image->raycastTarget = false;
  }
  auto* take = Ui::ArtButton("TakeButton", root, {0.5f, 0}, {0, 110}, {170, 170}, "icon.camera");
  auto* close = Ui::ArtButton("ExitButton", root, {1, 1}, {-85, -85}, {110, 110}, "button.close");
  close->onClick.AddPersistentListener(shot, &GetScreenshot::DisableTemplate);

  auto* flashRt = Ui::Stretch("Flash", root);
  auto* flash = flashRt->gameObject()->AddComponent<Image>();
  flash->color = Color(1, 1, 1, 0);
  flash->raycastTarget = false;

  auto* card = Ui::Rect("PictureCard", root, {0.5f, 0.5f}, {0, 30}, {700, 470});
  SetArt(card->gameObject()->AddComponent<Image>(), "ui.popup_frame");
  auto* photoRt = Ui::Rect("Photo", card->transform(), {0.5f, 0.5f}, {0, 40}, {560, 315});
  auto* photo = photoRt->gameObject()->AddComponent<Image>();
  photo->preserveAspect = true;
  shot->_targetSpriteRendererOrImage = photoRt->gameObject();
  auto* save = Ui::ArtButton("SaveButton", card->transform(), {0.5f, 0}, {-90, 60}, {120, 120}, "icon.check");
  save->onClick.AddPersistentListener(shot, &GetScreenshot::SaveNative);
  auto* again = Ui::ArtButton("AgainButton", card->transform(), {0.5f, 0}, {90, 60}, {120, 120}, "button.replay");
  card->gameObject()->SetActive(false);

  Ref<GameObject> cardRef = card->gameObject(), takeRef = take->gameObject();
  Ref<GetScreenshot> shotRef = shot;
  Ref<Image> flashRef = flash;
  again->onClick.AddPersistentListener([cardRef, takeRef] {
    if (cardRef) cardRef->SetActive(false);
    if (takeRef) takeRef->SetActive(true);
  });
  // The snap: a white flash, the picture taken at the end of this frame, then shown on the card.
  shot->SnapActions.AddPersistentListener(shot, &GetScreenshot::ReadyForPhoto);
  shot->SnapActions.AddPersistentListener(shot, &GetScreenshot::TakeScreenShot);
  shot->SnapActions.AddPersistentListener([flashRef, takeRef, cardRef, shotRef] {
    if (takeRef) takeRef->SetActive(false);
    if (flashRef) {
      flashRef->color = Color(1, 1, 1, 0.9f);
      tween::Fade(flashRef.get(), 0.0f, 0.45f);
    }
    tween::DelayedCall(0.5f, [cardRef, shotRef] {
      if (!cardRef || !shotRef) return;
      shotRef->LoadScreenShot();
      cardRef->SetActive(true);
      cardRef->transform()->set_localScale({0.6f, 0.6f, 1});
      tween::Scale(cardRef->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
    });
  });
  take->onClick.AddPersistentListener([] {
    if (auto* wrapper = PhotoTemplateWrapper::Instance()) wrapper->SnapPhoto();
  });
  return rt->gameObject();
}

}  // namespace

void BuildPhotoModeScene(Scene&) {
  Camera* camera = BuildKitStage();

  // The photo is what this camera sees: the counter and the foods, not the buttons.
  auto* photoCamGo = GameObject::Create("PhotoCamera");
  photoCamGo->transform()->set_position({0, 0, -10});
  auto* photoCam = photoCamGo->AddComponent<Camera>();
  photoCam->orthographic = true;
  photoCam->orthographicSize = camera->orthographicSize;
  photoCam->clearFlags = CameraClearFlags::SolidColor;
  photoCam->backgroundColor = camera->backgroundColor;
  photoCam->depth = -1;
  photoCam->targetTexture = RenderTexture::Create(1280, 720, 24);
  auto* shotsGo = GameObject::Create("ScreenShotManager");
  shotsGo->SetActive(false);
  shotsGo->AddComponent<ScreenShotManager>()->_ssTexture = photoCam->targetTexture;
  shotsGo->SetActive(true);

  auto* counter = GameObject::Create("Counter");
  counter->transform()->set_position({0, -2.5f, 0});
  auto* counterSr = counter->AddComponent<SpriteRenderer>();
  counterSr->set_sprite(Art::GetFitted("kitchen.counter", {13.2f, 2.6f}));
  counterSr->sortingOrder = -5;

  auto* canvasRt = Ui::Canvas(10);
  Transform* ui = canvasRt->transform();
  auto* titleRt = Ui::Rect("Title", ui, {0.5f, 1}, {0, -70}, {820, 90});
  Ui::Label(titleRt->transform(), "Make it yummy, then take a photo!", 40, kInk, true);
  SliderBar("ScaleSlider", ScaleWithSlider::SliderTag, ui, -300, "food.cupcake");
  SliderBar("RotateSlider", RotateWithSlider::SliderTag, ui, 300, "food.pizza");

  auto* cake = Food("Cake", "food.cake", {-3.8f, -0.9f}, 2.4f);
  auto* cakeScale = cake->AddComponent<ScaleWithSlider>();
  cakeScale->_mintargetScale = {0.6f, 0.6f, 1};
  cakeScale->_maxtargetScale = {1.4f, 1.4f, 1};
  auto* pizza = Food("Pizza", "food.pizza", {0, -0.7f}, 2.6f);
  auto* pizzaTurn = pizza->AddComponent<RotateWithSlider>();
  pizzaTurn->_maxtargetRotation = Quat::Euler(0, 0, 170);
  auto* cupcake = Food("Cupcake", "food.cupcake", {3.8f, -0.9f}, 2.2f);
  auto* cupcakeScale = cupcake->AddComponent<ScaleWithSlider>();
  cupcakeScale->_mintargetScale = {0.6f, 0.6f, 1};
  cupcakeScale->_maxtargetScale = {1.5f, 1.5f, 1};

  auto* photoRoot = Ui::Stretch("PhotoMode", ui);
  auto* wrapper = photoRoot->gameObject()->AddComponent<PhotoTemplateWrapper>();
  wrapper->_photoTemplate = Prefab("PhotoTemplate", &PhotoTemplate);
  auto* photoButton = Ui::ArtButton("PhotoButton", ui, {1, 1}, {-95, -90}, {140, 140}, "icon.camera");
  photoButton->onClick.AddPersistentListener(wrapper, &PhotoTemplateWrapper::EnablePhoto);
  // While the viewfinder is up, its own buttons are the only ones.
  Ref<GameObject> photoButtonRef = photoButton->gameObject();
  wrapper->OnEnableEvent.AddPersistentListener([photoButtonRef] {
    if (photoButtonRef) photoButtonRef->SetActive(false);
  });
  wrapper->OnDisableEvent.AddPersistentListener([photoButtonRef] {
    if (photoButtonRef) photoButtonRef->SetActive(true);
  });

  for (GameObject* g : {cake, pizza, cupcake}) g->SetActive(true);
}

}  // namespace game::KitScenes
