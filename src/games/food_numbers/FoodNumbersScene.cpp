/*
 * Builds the colour by number rounds as sleeping objects under one play root and has them played
 * in turn. A round joins a paintable picture, number markers laid over it and a palette on its own
 * canvas. The colour list drives both sides: its order gives the numbers, and its points,
 * converted from drawing to world coordinates, place the markers. The manager receives the
 * painter, the button template and the colour data, and the round component then listens to it.
 */
#include "games/food_numbers/FoodNumbersScene.h"

#include <string>
#include <vector>

#include "common/UiBuild.h"
#include "drawing/coloring/ColoringMultipleSprites.h"
#include "games/food_numbers/FoodNumbersRound.h"
#include "minigame/MiniGame.h"
#include "templates/color_by_number/ColorByNumberManager.h"
#include "templates/helpers/PlayScene.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"

namespace game {

using namespace engine;
using FoodNumbers::FoodNumbersRound;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::ColorByNumber::ColorByNumberManager;
using MavoBase::GameTemplates::Coloring::ColoringMultipleSprites;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// The picture: 680 pixels at 100 a unit, left of the palette.
constexpr int kPicturePixels = 680;
// 680 / 100 = 6.8 world units. The sprite is made with the same two numbers, so the markers keep
// to the picture only if they change together.
constexpr float kPictureSize = kPicturePixels / 100.0f;
// Centre of the picture. The markers are measured from it as well, so both move together.
const Vector3 kPictureAt{-2.0f, -0.45f, 0};

struct Colour {
  Color color;
  // Where its areas are, in the drawing's 512 x 512 frame (y down).
  std::vector<Vector2> areas;
};

struct Round {
  const char* name;
  const char* picture;
  std::vector<Colour> colours;
};

// Maps the drawing's frame to the world, with y turned over since the world's y points up. The
// point {256, 380} has x in the middle, so -2.0, and y = -0.45 + (0.5 - 380 / 512) * 6.8, about
// -2.1.
Vector3 OnPicture(Vector2 drawing) {
  return kPictureAt + Vector3{(drawing.x / 512 - 0.5f) * kPictureSize, (0.5f - drawing.y / 512) * kPictureSize, 0};
}

// A colour's swatch with its number, the chosen ring its first child.
GameObject* ColourButton() {
  auto* rt = UiBuild::Rect("ColorButton", nullptr, {0.5f, 0.5f}, {0, 0}, {88, 88});
  SetArt(rt->gameObject()->AddComponent<Image>(), "numbers.swatch");
  // The ring is 106 wide against the swatch's 88, so it shows 9 pixels on every side.
  auto* ring = UiBuild::Rect("Ring", rt->transform(), {0.5f, 0.5f}, {0, 0}, {106, 106})->gameObject()->AddComponent<Image>();
  SetArt(ring, "numbers.ring");
  // The ring lies over the swatch and reaches past it; as a raycast target it could take taps
  // meant for the button or fall into the gap beside it.
  ring->raycastTarget = false;
  // The label starts empty, as one template serves every colour.
  UiBuild::Label(rt->transform(), "", 46, UiBuild::kCocoa, true);
  rt->gameObject()->AddComponent<Button>();
  return rt->gameObject();
}

void BuildRound(Transform* parent, const Round& r) {
  auto* g = GameObject::Create(r.name, parent);
  // Asleep before the components are added, because FoodNumbersRound::Awake needs the manager and
  // its painter, which are set further down.
  g->SetActive(false);
  g->AddComponent<MiniGame>();

  auto* pictureObj = GameObject::Create("Picture", g->transform());
  pictureObj->transform()->set_position(kPictureAt);
  auto* sr = pictureObj->AddComponent<SpriteRenderer>();
  auto sprite = Art::GetPixels(r.picture, {kPicturePixels, kPicturePixels}, 100.0f);
  sprite->set_name(r.picture);
  sr->set_sprite(sprite);
  auto* painter = pictureObj->AddComponent<ColoringMultipleSprites>();
  painter->UseSpeed = true;

  auto* canvas = UiBuild::Canvas(20);
  canvas->transform()->SetParent(g->transform(), false);
  // Drawn by the scene's camera (given when the round wakes) so the idle hand shows over it.
  auto* ui = canvas->GetComponent<Canvas>();
  ui->renderMode = RenderMode::ScreenSpaceCamera;
  ui->planeDistance = 5;
  auto* panel = UiBuild::Rect("Palette", canvas->transform(), {1, 0.5f}, {-150, -40}, {190, 580});
  SetArt(panel->gameObject()->AddComponent<Image>(), "ui.panel_tall");
  auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->spacing = 12;
  column->childAlignment = TextAnchor::MiddleCenter;
  // The column places the buttons but leaves their size alone, so swatches stay 88 high. Four of
  // them with gaps of 12 take 4 * 88 + 3 * 12 = 388 of the panel's 580.
  column->childControlWidth = column->childControlHeight = false;
  column->childForceExpandWidth = column->childForceExpandHeight = false;

  auto* manager = g->AddComponent<ColorByNumberManager>();
  manager->_coloringManager = painter;
  manager->_button = Prefab("ColorButton", &ColourButton);
  manager->_buttonParent = panel->transform();
  auto* markers = GameObject::Create("Markers", g->transform());
  // Runs on across colours to keep marker names distinct: in the ice cream, orange gets Marker0
  // and Marker1, and pink gets Marker2.
  int k = 0;
  for (size_t i = 0; i < r.colours.size(); ++i) {
    // Numbers start at 1 and follow the order of the colours. The same text picks the marker's
    // art, so a fifth colour would need "numbers.n5".
    const std::string number = std::to_string(i + 1);
    ColorByNumberManager::Data d;
    d.Color = r.colours[i].color;
    d.Number = number;
    for (const Vector2& at : r.colours[i].areas) {
      auto* marker = GameObject::Create("Marker" + std::to_string(k++), markers->transform());
      marker->transform()->set_position(OnPicture(at));
      auto* label = marker->AddComponent<SpriteRenderer>();
      label->set_sprite(Art::GetFitted("numbers.n" + number, {0.62f, 0.62f}));
      label->set_sortingLayerName("Midground");
      label->sortingOrder = 5;
      // Areas keep the order of the list, since the hint finds a marker by its offset within its
      // colour.
      d.ColorAreas.emplace_back(marker);
    }
    manager->_colorData.push_back(std::move(d));
  }

  auto* round = g->AddComponent<FoodNumbersRound>();
  round->manager = manager;
  round->hint = g->AddComponent<Common::Scripts::IdleHint>();
}

}  // namespace

void BuildFoodNumbersScene(Scene&) {
  auto* root = U::BuildPlayRoot("FoodNumbersSequence", "background.selection");
  const Color orange(0.96f, 0.62f, 0.3f, 1), pink(0.96f, 0.56f, 0.72f, 1), mint(0.55f, 0.86f, 0.66f, 1),
      red(0.9f, 0.22f, 0.21f, 1), lilac(0.72f, 0.6f, 0.92f, 1), sky(0.45f, 0.72f, 0.95f, 1);
  // A colour's place in its list is its number for that picture only: red is 4 on the ice cream
  // and 1 on the cupcake. Moving a point moves its number and the hint with it.
  const std::vector<Round> rounds = {
      {"IceCreamNumbers", "numbers.ice_cream",
       {{orange, {{256, 380}, {368, 92}}}, {pink, {{236, 140}}}, {mint, {{256, 252}}}, {red, {{226, 64}}}}},
      {"CupcakeNumbers", "numbers.cupcake",
       {{red, {{256, 90}}}, {pink, {{256, 168}, {256, 390}}}, {lilac, {{256, 250}}}, {sky, {{165, 390}, {347, 390}}}}},
  };
  for (const Round& r : rounds) BuildRound(root->transform(), r);
  U::PlayRoundsInTurn(root, static_cast<int>(rounds.size()));
}

}  // namespace game
