// The sub-selection scene and the ready-made screen it loads: desserts to pick from. No scene
// switch of the app leads here; `cooking --scene SubSelectionScene` opens it.
#include <algorithm>

#include "shell/sub_selection/SubSelectionScene.h"
#include "common/UIEffects.h"
#include "common/UiBuild.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

namespace game {

namespace {
using namespace engine;

using UiBuild::kCocoa;
using UiBuild::Centred;

// Text made here ignores taps, so a label never takes one meant for the card. Vertical overflow
// keeps a line taller than its box from being cut, and without bold the component's own font
// stays.
Text* Words(Transform* parent, const std::string& text, float size, Vector2 pos, Vector2 box, bool bold) {
  auto* t = Centred("Title", parent, pos, box)->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kCocoa;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  t->verticalOverflow = VerticalWrapMode::Overflow;
  if (bold) t->font = Font::Load(Font::kBoldName);
  return t;
}

// One dessert card: a shining, shadowed badge with the picture and the name under it.
void Card(Transform* parent, const std::string& objectName, const char* art, const std::string& title, Vector2 pos) {
  RectTransform* r = Centred(objectName, parent, pos, {250, 250});
  auto* back = r->gameObject()->AddComponent<Image>();
  SetArt(back, "ui.badge");
  // Each card creates its own material, so a change to one card's shine needn't touch the others.
  back->set_material(Material::Create(UIButtonShineEffect::kShineShader));
  auto* button = r->gameObject()->AddComponent<Button>();
  button->transition = Selectable::Transition::Scale;
  r->gameObject()->AddComponent<UISoftShadowEffect>();
  r->gameObject()->AddComponent<UIButtonShineEffect>();
  auto* handler = r->gameObject()->AddComponent<SubSelectionButtonHandler>();
  handler->_button = button;
  auto* picture = Centred("Thumbnail", r->transform(), {0, 10}, {170, 170})->gameObject()->AddComponent<Image>();
  // Taps on the picture go through to the badge behind it, which carries the button.
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  handler->_thumbnailImage = picture;
  // The pixels are requested at the size of the picture's box, so change both together. The
  // handler gets its image before this call, and its title text before SetTitle.
  handler->SetThumbnail(Art::GetPixels(art, {170, 170}));
  // The badge reaches 125 below its centre and this box spans 135 to 185 below it, so the name
  // clears the badge by 10.
  handler->_title = Words(r->transform(), "", 34, {0, -160}, {300, 50}, true);
  handler->SetTitle(title);
  r->gameObject()->AddComponent<MainApp::Scripts::SubSelectionScene::SubSelectionButton>();
  // A chosen card hops, so the child sees the pick.
  Ref<Transform> t(r->transform());
  button->onClick.AddListener(r->gameObject(), [t] {
    if (!t) return;
    // A hop still running is ended first, so quick taps don't pile several punches onto the same
    // scale.
    tween::Kill(t.get(), true);
    tween::PunchScale(t.get(), Vector3(0.15f), 0.4f, 3, 1.0f);
  });
}

GameObject* BuildSelectionScreen() {
  RectTransform* canvasRect = RectTransform::Create("SelectionScreen");
  GameObject* root = canvasRect->gameObject();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->planeDistance = 5;
  canvas->set_enabled(false);  // the screen's handler gives it the camera, then shows it
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<GraphicRaycaster>();
  Transform* c = canvasRect->transform();
  Words(c, "Which dessert shall we make?", 60, {0, 215}, {1000, 100}, true);
  // Centres lie 300 apart and cards are 250 wide, leaving gaps of 50. The outer edges at 575 stay
  // within the 640 half-width of the reference resolution, and the 300 wide name boxes just meet
  // without overlapping.
  Card(c, "ApplePie ~ 0", "food.pie_apple", "Apple Pie", {-450, -30});
  Card(c, "CherryPie ~ 1", "food.pie_cherry", "Cherry Pie", {-150, -30});
  Card(c, "Cupcake ~ 2", "food.cupcake", "Cupcake", {150, -30});
  Card(c, "Donut ~ 3", "food.donut", "Donut", {450, -30});

  RectTransform* backRect = RectTransform::Create("BackButton", c);
  // Both anchors sit in the top left corner, so the offset is measured from there whatever the
  // window's shape.
  backRect->set_anchorMin({0, 1});
  backRect->set_anchorMax({0, 1});
  backRect->set_anchoredPosition({90, -150});  // below the banner
  backRect->set_sizeDelta({110, 110});
  SetArt(backRect->gameObject()->AddComponent<Image>(), "button.back");
  auto* back = backRect->gameObject()->AddComponent<Button>();
  back->transition = Selectable::Transition::Scale;
  back->onClick.AddListener(root, [] {
    // The handler lives on a separate object of the scene and the screen holds no reference to it,
    // hence the search. It hears of the click before the scene switch is requested; without a
    // switcher, nothing more happens.
    for (auto* h : FindObjectsOfType<MavoBase::MainApp::SubSelectionSceneHandler>()) h->OnBackButtonClicked();
    // The handler switches no scene; the screen's back button takes the child home.
    if (auto* switcher = ScenesSwitcher::InstanceIfExists()) switcher->SwitchScene("HomeScene", LoadSceneMode::Single, false);
  });
  return root;
}

// Sets up only the camera with its backdrop and the handler; the cards belong to the prefab
// registered below.
void BuildSubSelectionScene(Scene&) {
  UiBuild::Backdrop(UiBuild::MainCamera(Color(1.0f, 0.86f, 0.6f, 1)), "background.selection");
  GameObject::Create("SubSelectionSceneHandler")->AddComponent<MavoBase::MainApp::SubSelectionSceneHandler>();
}
}  // namespace

// Has to run before the scene is opened by name, and registers the prefab along with it so that
// the screen can be found by its path.
void RegisterSubSelectionScene() {
  AssetCatalogue::RegisterPrefab("Prefabs/SelectionScreen", Prefab("SelectionScreen", &BuildSelectionScreen));
  SceneManager::RegisterScene("SubSelectionScene", -1, &BuildSubSelectionScene);
}

}  // namespace game
