#include "drawing/coloring/ColoringScenes.h"

#include <optional>

#include "common/UiBuild.h"
#include "drawing/coloring/ColoringGameManager.h"
#include "drawing/coloring/ColoringManager.h"
#include "minigame/touch/IdleHint.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/tween/tween.h"
#include "engine/ui/mask.h"

namespace game::MavoBase::GameTemplates::Coloring {

using namespace engine;

namespace {

constexpr int kPicturePixels = 800;  // at 100 pixels per unit: 8 units, most of the view's height
constexpr float kBrushSize = 0.45f;

const Color kColours[] = {
    {0.91f, 0.28f, 0.25f, 1}, {0.98f, 0.58f, 0.2f, 1},  {1.0f, 0.84f, 0.3f, 1},  {0.45f, 0.75f, 0.29f, 1},
    {0.2f, 0.6f, 0.45f, 1},   {0.31f, 0.64f, 0.88f, 1}, {0.25f, 0.35f, 0.75f, 1}, {0.65f, 0.42f, 0.83f, 1},
    {0.95f, 0.61f, 0.76f, 1}, {0.6f, 0.4f, 0.25f, 1},   {0.55f, 0.55f, 0.58f, 1}, {0.15f, 0.15f, 0.18f, 1},
};
const char* const kGlitters[] = {"paint.glitter_gold", "paint.glitter_pink", "paint.glitter_blue"};
const char* const kPatterns[] = {"paint.stripes", "paint.dots", "paint.checks", "paint.hearts"};

// Inside the game scene the book uses that scene's camera; on its own (and while a scene it
// replaces is still going away) it brings its own.
Camera* SceneCamera(bool shared) {
  Camera* cam = Camera::main();
  if (shared && cam && cam->gameObject()->scene() && cam->gameObject()->scene()->name() == "GameScene") return cam;
  return UiBuild::MainCamera(Color(0.97f, 0.93f, 0.86f, 1));
}

// A line-art sprite at the painter's size; named after its key (the save folder's name).
std::shared_ptr<Sprite> Picture(const std::string& key) {
  auto sprite = Art::GetPixels(key, {kPicturePixels, kPicturePixels}, 100.0f);
  sprite->set_name(key);
  return sprite;
}

// A tool button: its own image is the "chosen" ring, the icon sits on a child.
Button* ToolButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, float size, const char* icon,
                   bool chosen) {
  auto* ring = UiBuild::ArtImage(name, parent, anchor, pos, {size, size}, "ui.ring");
  ring->set_enabled(chosen);
  auto* art = UiBuild::ArtImage("Icon", ring->transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.8f, size * 0.8f}, icon);
  art->raycastTarget = true;
  return ring->gameObject()->AddComponent<Button>();
}

// One palette: a masked viewport whose content holds the entries one below the other, a frame
// marking the centred one.
GameObject* Palette(const char* name, Transform* parent, int count, const std::function<void(Image*, int)>& fill) {
  constexpr float kSpacing = 96.0f;
  auto* view = UiBuild::Rect(name, parent, {0.5f, 0.5f}, {0, -52}, {210, 420});
  view->gameObject()->AddComponent<RectMask2D>();
  auto* hit = view->gameObject()->AddComponent<Image>();
  hit->color = Color(1, 1, 1, 0.01f);  // takes drags across the whole view
  // The chosen entry sits near the top, the others below it fill the view.
  constexpr float kChosenY = -60.0f;
  UiBuild::ArtImage("Chosen", view->transform(), {0.5f, 1}, {0, kChosenY}, {192, 96}, "ui.ring_wide")->raycastTarget = false;
  // The snap moves the content from its anchor (the view's top) by whole entries; the entries
  // carry the offset down to the ring.
  auto* content = UiBuild::Rect("Content", view->transform(), {0.5f, 1}, {0, 0}, {180, 80});
  for (int i = 0; i < count; ++i) {
    auto* entry = UiBuild::Rect(("Entry" + std::to_string(i + 1)).c_str(), content->transform(), {0.5f, 0.5f},
                                {0, kChosenY - i * kSpacing}, {160, 72});
    auto* image = entry->gameObject()->AddComponent<Image>();
    fill(image, i);
  }
  auto* snap = view->gameObject()->AddComponent<ScrollSnap>();
  snap->content = content;
  snap->horizontal = false;
  snap->spacing = kSpacing;
  return view->gameObject();
}

}  // namespace

int ColoringBookPages::CurrentPage = 0;

const std::vector<std::string>& ColoringBookPictures() {
  static const std::vector<std::string> pictures = {"coloring.cupcake", "coloring.ice_cream", "coloring.fruit",
                                                    "coloring.strawberry"};
  return pictures;
}

void ColoringBookPages::Start() {
  if (!Painter) return;
  Painter->OnPointerUp.AddListener(this, [this](PaintManager*) { SaveSoon(); });
  Painter->OnFillLanded.AddListener(this, [this](PaintManager*) { SaveSettled(); });
}

void ColoringBookPages::SaveSoon() {
  if (turning_) return;
  if (pending_.IsRunning()) StopCoroutine(pending_);
  pending_ = StartCoroutine(SaveLater(kSaveDelay));
}

void ColoringBookPages::SaveSettled() {
  if (turning_) return;
  if (Painter) Painter->MarkChanged();
  if (pending_.IsRunning()) StopCoroutine(pending_);
  pending_ = StartCoroutine(SaveLater(0));
}

Routine ColoringBookPages::SaveLater(float delay) {
  // At least a frame: an undo or redo button's own listener acts after this one.
  if (delay > 0) co_await WaitForSeconds{delay};
  else co_await WaitNextFrame{};
  // Never a fill half grown: the save waits for every fill to land.
  while (Painter && (Painter->Saving() || !Painter->Loaded() || Painter->Filling())) co_await WaitNextFrame{};
  if (Painter) Painter->SaveTexture();
}

void ColoringBookPages::NextPicture() {
  if (turning_) return;
  turning_ = true;
  if (pending_.IsRunning()) StopCoroutine(pending_);
  StartCoroutine(TurnPage());
}

Routine ColoringBookPages::TurnPage() {
  if (Painter && Painter->Loaded()) {
    while (Painter && Painter->Saving()) co_await WaitNextFrame{};
    if (Painter) {
      Painter->LandFills();
      Painter->SaveNow();
    }
  }
  CurrentPage = (CurrentPage + 1) % static_cast<int>(ColoringBookPictures().size());
  // The book may sit inside another scene (the game scene loads it beside its own): only the
  // book's own scene is built again.
  Scene* own = gameObject()->scene();
  if (!own) co_return;
  const std::string name = own->name();
  if (own == SceneManager::GetActiveScene()) {
    SceneManager::LoadScene(name);
  } else {
    SceneManager::UnloadSceneAsync(own);
    SceneManager::LoadScene(name, LoadSceneMode::Additive);
  }
}

void BuildColoringBookScene(Scene&) {
  Camera* camera = SceneCamera(true);
  if (!camera->GetComponent<Physics2DRaycaster>()) camera->gameObject()->AddComponent<Physics2DRaycaster>();
  UiBuild::Backdrop(camera, "background.selection");

  const auto& pictures = ColoringBookPictures();
  const std::string& key = pictures[static_cast<size_t>(ColoringBookPages::CurrentPage) % pictures.size()];
  auto* pictureObj = GameObject::Create("ColoringManger");
  pictureObj->transform()->set_position({-0.75f, -0.1f, 0});
  auto* sr = pictureObj->AddComponent<SpriteRenderer>();
  sr->set_sprite(Picture(key));
  auto* painter = pictureObj->AddComponent<ColoringMultipleSprites>();
  painter->UniqueId = "ColoringBook";
  painter->SaveOnLeave = true;
  painter->UseSpeed = true;
  painter->FillSpeed = 9.0f;
  painter->CurrentBrushData.BrushSize = kBrushSize;

  auto* canvasRt = UiBuild::Canvas(50);
  Transform* canvas = canvasRt->transform();
  auto* manager = canvasRt->gameObject()->AddComponent<ColoringGameManager>();
  manager->_coloringManger = painter;
  auto* pages = canvasRt->gameObject()->AddComponent<ColoringBookPages>();
  pages->Painter = painter;
  // A child who waits is shown where to paint: a tap on the picture.
  ::game::Common::Scripts::BuildHandTutorial(pictureObj->transform());
  Ref<ColoringMultipleSprites> picture(painter);
  canvasRt->gameObject()->AddComponent<::game::Common::Scripts::IdleHint>()->gesture =
      [picture]() -> std::optional<::game::Common::Scripts::IdleHint::Gesture> {
    if (!picture || !picture->Loaded() || picture->Filling()) return std::nullopt;
    const Vector3 p = picture->transform()->position() + Vector3{0.4f, -0.9f, 0};
    return ::game::Common::Scripts::IdleHint::Gesture{p, p};
  };

  // Tools down the left edge, below the scene's back button.
  manager->_brushTool = ToolButton("BrushTool", canvas, {0, 0.5f}, {90, 170}, 120, "icon.brush", true);
  manager->_bucketTool = ToolButton("BucketTool", canvas, {0, 0.5f}, {90, 40}, 120, "icon.bucket", false);
  manager->_undoButton = UiBuild::ArtButton("UndoButton", canvas, {0, 0.5f}, {90, -100}, {100, 100}, "icon.undo");
  manager->_redoButton = UiBuild::ArtButton("RedoButton", canvas, {0, 0.5f}, {90, -215}, {100, 100}, "icon.redo");
  for (Button* history : {manager->_undoButton.get(), manager->_redoButton.get()})
    history->onClick.AddListener(pages, [pages] { pages->SaveSettled(); });
  auto* next = UiBuild::ArtButton("NextPictureButton", canvas, {1, 0}, {-340, 80}, {110, 110}, "button.next");
  next->onClick.AddListener(pages, [pages] { pages->NextPicture(); });

  // The palette panel on the right: three palette buttons over the centred palette.
  auto* panel = UiBuild::Rect("PalettePanel", canvas, {1, 0.5f}, {-10, -50}, {250, 560});
  panel->set_pivot({1, 0.5f});
  SetArt(panel->gameObject()->AddComponent<Image>(), "ui.panel_tall");
  Transform* p = panel->transform();
  manager->_colorButton = ToolButton("ColorButton", p, {0.5f, 1}, {-74, -58}, 76, "icon.palette", true);
  manager->_glitterButton = ToolButton("GlitterButton", p, {0.5f, 1}, {0, -58}, 76, "icon.glitter", false);
  manager->_patterButton = ToolButton("PatterButton", p, {0.5f, 1}, {74, -58}, 76, "icon.pattern", false);
  manager->_colorPalette = Palette("ColorPalette", p, static_cast<int>(std::size(kColours)), [](Image* image, int i) {
    SetArt(image, "ui.pill");
    image->color = kColours[i];
  });
  manager->_glitterPalette = Palette("GlitterPalette", p, static_cast<int>(std::size(kGlitters)), [](Image* image, int i) {
    image->sprite = Art::GetPixels(kGlitters[i], {64, 64});
  });
  manager->_patternPalette = Palette("PatternPalette", p, static_cast<int>(std::size(kPatterns)), [](Image* image, int i) {
    image->sprite = Art::GetPixels(kPatterns[i], {64, 64});
  });
  manager->_glitterPalette->SetActive(false);
  manager->_patternPalette->SetActive(false);
}

void BuildColoringTestScene(Scene&) {
  Camera* camera = SceneCamera(false);
  camera->gameObject()->AddComponent<Physics2DRaycaster>();
  UiBuild::Backdrop(camera, "background.kitchen");
  auto* pictureObj = GameObject::Create("ColoringManager");
  pictureObj->transform()->set_position({-1.2f, 0, 0});
  auto* sr = pictureObj->AddComponent<SpriteRenderer>();
  sr->set_sprite(Picture("coloring.ice_cream"));
  auto* board = GameObject::Create("PaintBoard");
  board->transform()->SetParent(pictureObj->transform(), false);
  auto* boardRenderer = board->AddComponent<SpriteRenderer>();
  boardRenderer->set_sprite(sr->sprite());
  boardRenderer->sortingOrder = 1;
  board->AddComponent<PaintManager>()->ObjectForPainting = board;
  auto* box = pictureObj->AddComponent<BoxCollider2D>();
  box->set_size({kPicturePixels / 100.0f, kPicturePixels / 100.0f});
  auto* painter = pictureObj->AddComponent<ColoringManager>();
  painter->UseSpeed = true;
  painter->FillSpeed = 9.0f;
  painter->CurrentBrushData.BrushSize = 0.5f;
  painter->CurrentBrushData.BrushColor = Color(1, 0, 0, 1);

  auto* canvasRt = UiBuild::Canvas(50);
  Transform* canvas = canvasRt->transform();
  auto* test = canvasRt->gameObject()->AddComponent<ColoringTest>();
  test->ColoringManager = painter;
  const char* names[] = {"RedButton", "GreenButton", "BlueButton"};
  for (int i = 0; i < 3; ++i) {
    auto* b = UiBuild::ArtButton(names[i], canvas, {1, 0.5f}, {-110, 220 - i * 130.0f}, {180, 100}, "ui.pill");
    b->GetComponent<Image>()->color = Color(i == 0, i == 1, i == 2, 1);
    b->onClick.AddListener(test, [test, i] { test->ChangeColor(i); });
  }
  auto* brush = UiBuild::ArtButton("BrushButton", canvas, {1, 0.5f}, {-300, 220}, {110, 110}, "icon.brush");
  brush->onClick.AddListener(test, [test] { test->ChangeBrush(0); });
  auto* bucket = UiBuild::ArtButton("BucketButton", canvas, {1, 0.5f}, {-300, 90}, {110, 110}, "icon.bucket");
  bucket->onClick.AddListener(test, [test] { test->ChangeBrush(1); });
  auto* texture = UiBuild::ArtButton("TextureButton", canvas, {1, 0.5f}, {-300, -40}, {110, 110}, "icon.pattern");
  painter->CurrentBrushData.PatternTexture = Art::GetPixels("paint.dots", {64, 64})->texture();
  texture->onClick.AddListener(test, [test] { test->UseTexture(); });
}

}  // namespace game::MavoBase::GameTemplates::Coloring
