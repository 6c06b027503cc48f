#include "DarazerIzod/ManagerScripts/ShellPlaceholders.h"

#include <algorithm>

#include "DarazerIzod/ManagerScripts/GameDataManager.h"
#include "DarazerIzod/ManagerScripts/SceneUi.h"
#include "ZizuVazUdivaz/Core/PlayerPrefsManager.h"
#include "ZizuVazUdivaz/Core/ScenesSwitcher.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace game::DarazerIzod::Scripts {

using namespace engine;

namespace {
// Inside this namespace the function's name hides the engine type, which is why the component is
// written engine::Camera; Canvas below does the same.
void Camera(Color background) {
  auto* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
}

RectTransform* Canvas() {
  auto* rt = RectTransform::Create("Canvas");
  rt->gameObject()->AddComponent<engine::Canvas>();
  auto* scaler = rt->gameObject()->AddComponent<CanvasScaler>();
  // Sizes and positions in these screens are in units of a 1280 x 720 reference picture, which the
  // scaler fits to the real screen.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  rt->gameObject()->AddComponent<GraphicRaycaster>();
  return rt;
}

constexpr auto Place = &SceneUi::Rect;
Text* Label(Transform* parent, const std::string& text, float size, Color colour) {
  auto* rt = SceneUi::Stretch("Text", parent);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = colour;
  // The text covers its whole parent, so it must not catch presses meant for the button plate
  // beneath it.
  t->raycastTarget = false;
  return t;
}

void Title(Transform* canvas, const std::string& text) {
  Label(Place("Title", canvas, {0.5f, 1}, {0, -110}, {1100, 140})->transform(), text, 84, Color(0.4f, 0.2f, 0.05f, 1));
}

// A big rounded-looking button: a coloured plate with its word on it.
Button* BigButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                  const std::string& text, Color plate) {
  auto* rt = Place(name, parent, anchor, pos, size);
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = plate;
  auto* button = rt->gameObject()->AddComponent<Button>();
  // The word takes 45% of the plate's height, up to 64: a plate 120 high gets size 54, while one
  // 200 high would get 90 and is held to 64.
  Label(rt->transform(), text, std::min(size.y * 0.45f, 64.0f), Color::white());
  return button;
}

// The scene name is taken and captured by value, because the click comes long after the builder
// has returned.
void SwitchOnClick(Button* button, std::string scene, bool ads) {
  button->onClick.AddPersistentListener([scene, ads] {
    ScenesSwitcher::Instance()->SwitchScene(scene, LoadSceneMode::Single, ads);
  });
}

const Color kGreen(0.3f, 0.7f, 0.35f, 1), kRed(0.9f, 0.4f, 0.35f, 1);
}  // namespace

namespace {
// A title and one big play button leading on.
void PlayScreen(Color background, const char* title, const char* next) {
  Camera(background);
  auto* canvas = Canvas();
  Title(canvas->transform(), title);
  SwitchOnClick(BigButton("PlayButton", canvas->transform(), {0.5f, 0.5f}, {0, -60}, {420, 200}, "Play", kGreen), next,
                false);
}
}  // namespace

void BuildMoreAppsPlaceholder(Scene&) { PlayScreen(Color(0.75f, 0.88f, 1.0f, 1), "More games", "HomeScene"); }

void BuildHomePlaceholder(Scene&) {
  PlayScreen(Color(1.0f, 0.85f, 0.55f, 1), "Let's cook!", "SelectionScene");
  // From now on the splash leads to its configured next scene.
  PlayerPrefsManager::SetFirstLaunchKey();
}

void BuildSelectionPlaceholder(Scene&) {
  Camera(Color(0.85f, 0.95f, 0.8f, 1));
  auto* canvas = Canvas();
  Title(canvas->transform(), "Pick a game");
  SwitchOnClick(BigButton("BackButton", canvas->transform(), {0, 1}, {110, -90}, {160, 120}, "Back", kRed), "HomeScene",
                true);
  // One big tile per game of the catalogue.
  auto* grid = Place("Games", canvas->transform(), {0.5f, 0.5f}, {0, -70}, {1180, 480});
  // Four columns fit the 1180 width: four cells of 260 and three gaps of 30 make 1130, and a fifth
  // would need 1420. Two rows take 470 of the 480 height, so eight tiles fit inside the rect.
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {260, 220};
  layout->spacing = {30, 30};
  layout->childAlignment = TextAnchor::UpperCenter;
  for (GameData* game : GameDataManager::AllData()) {
    // The tile gets no size here; the grid layout gives it the cell size.
    auto* tile = RectTransform::Create(game->Name.c_str(), grid->transform());
    auto* plate = tile->gameObject()->AddComponent<Image>();
    plate->color = Color::white();
    auto* icon = Place("Icon", tile->transform(), {0.5f, 1}, {0, -80}, {140, 140});
    auto* iconImage = icon->gameObject()->AddComponent<Image>();
    iconImage->sprite = game->Icon;
    iconImage->preserveAspect = true;
    // The icon lets presses through to the tile's plate, since the Button sits on the tile.
    iconImage->raycastTarget = false;
    Label(Place("Title", tile->transform(), {0.5f, 0}, {0, 35}, {250, 60})->transform(), game->Title, 30, Color(0.3f, 0.2f, 0.1f, 1));
    // The listener keeps a Ref instead of the loop's raw pointer and tests it at the click, so an
    // empty one makes the press do nothing.
    Ref<GameData> record(game);
    tile->gameObject()->AddComponent<Button>()->onClick.AddPersistentListener([record] {
      if (record) GameDataManager::LoadGame(record.get(), false);
    });
  }
}

}  // namespace game::DarazerIzod::Scripts
