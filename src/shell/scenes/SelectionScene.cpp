// The catalogue screen: categories first, then the grid of the chosen category's games.
#include <algorithm>
#include <iterator>

#include "shell/scenes/CategorySelectionHandler.h"
#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/HomeScene.h"
#include "common/UiBuild.h"
#include "shell/scenes/SelectionSceneButtons.h"
#include "shell/scenes/SelectionSceneManger.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::DarazerIzod::Scripts {

using namespace engine;
using namespace UiBuild;
using GameType = CookingEnums::GameType;

namespace {
const Color kBrown(0.42f, 0.2f, 0.06f, 1);

struct CategoryLook {
  GameType type;
  const char* label;
};
// The categories the screen offers, in reading order: every type a packaged game has, or its
// game could not be reached.
constexpr CategoryLook kCategories[] = {
    {GameType::PizzaGames, "Pizza"},       {GameType::FastFood, "Fast Food"},
    {GameType::Desserts, "Desserts"},      {GameType::IceCream, "Ice Cream"},
    {GameType::JuicesAndSmoothies, "Drinks"}, {GameType::Asian, "Asian"},
    {GameType::Western, "Western"},        {GameType::Recipe, "Recipes"},
    {GameType::SpecialGames, "Special"},   {GameType::ToddlersGames, "Toddlers"},
    {GameType::LearningGames, "Learning"},
};

// One tile of the grid for a catalogue record, named after it.
void AddGameButton(Transform* content, GameData* record) {
  auto* tile = RectTransform::Create(record->Name.c_str(), content);
  tile->set_sizeDelta({180, 195});
  auto* plate = tile->gameObject()->AddComponent<Image>();
  SetArt(plate, "ui.panel");
  auto* button = tile->gameObject()->AddComponent<GameButton>();
  button->_gameData = record;
  auto* videoRt = Rect("VideoPlayer", tile->transform(), {0.5f, 0.5f}, {0, 20}, {150, 120});
  auto* raw = videoRt->gameObject()->AddComponent<RawImage>();
  raw->raycastTarget = false;
  auto* video = videoRt->gameObject()->AddComponent<VideoPlayer>();
  video->targetTexture = std::make_shared<RenderTexture>(300, 240);
  raw->texture = video->targetTexture;
  button->_videoPlayer = video;
  auto* title = Rect("TitleObject", tile->transform(), {0.5f, 0}, {0, 30}, {176, 50});
  Label(title->transform(), record->Title, 24, kBrown, true);
  button->_titleObject = title->gameObject();
  auto* tag = ArtImage("NewObject", tile->transform(), {1, 1}, {-20, -20}, {64, 64}, "icon.new");
  tag->raycastTarget = false;
  button->_newObject = tag->gameObject();
  Ref<GameButton> self(button);
  tile->gameObject()->AddComponent<Button>()->onClick.AddPersistentListener([self] {
    if (self) self->OnButtonClick();
  });
}
}  // namespace

void BuildSelectionScene(Scene&) {
  auto* camera = MainCamera(Color(0.85f, 0.95f, 0.8f, 1));
  const float viewH = 2 * camera->orthographicSize, viewW = viewH * camera->aspect();
  auto fill = [&](const char* key) {
    return Art::Get(key, std::max(viewH, viewW / Art::Aspect(key)), {0.5f, 0.5f}, camera);
  };
  auto* bg = GameObject::Create("BG")->AddComponent<SpriteRenderer>();
  bg->set_sortingLayerName("Background");
  auto categoryBG = fill("background.selection");
  bg->set_sprite(categoryBG);

  auto* canvasRt = Canvas();
  Transform* canvas = canvasRt->transform();
  auto* manager = canvasRt->gameObject()->AddComponent<SelectionSceneManger>();
  auto* categories = canvasRt->gameObject()->AddComponent<CategorySelectionHandler>();
  categories->_BG = bg;
  categories->categoryBG = categoryBG;
  categories->subCategoryBG = fill("background.kitchen");

  // The grid: two rows scrolling sideways under the corner buttons.
  auto* scrollRt = Stretch("ScrollRect", canvas);
  scrollRt->set_offsetMax({0, -150});
  scrollRt->set_offsetMin({0, 40});
  auto* scroll = scrollRt->gameObject()->AddComponent<ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  auto* viewport = Stretch("Viewport", scrollRt->transform());
  viewport->gameObject()->AddComponent<RectMask2D>();
  auto* content = RectTransform::Create("Content", viewport->transform());
  content->set_anchorMin({0, 0});
  content->set_anchorMax({0, 1});
  content->set_pivot({0, 0.5f});
  content->set_sizeDelta({0, 0});
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 2;
  grid->spacing = {30, 30};
  grid->startAxis = GridLayoutGroup::Axis::Vertical;
  grid->childAlignment = TextAnchor::MiddleLeft;
  content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  content->gameObject()->AddComponent<SelectionSceneButtonsOrganizer>();
  scroll->viewport = viewport;
  scroll->content = content;
  manager->_scrollRect = scroll;
  manager->gridLayoutGroup = grid;
  std::vector<GameData*> records = GameDataManager::AllData();
  std::stable_sort(records.begin(), records.end(), [](GameData* a, GameData* b) { return a->PositionIndex < b->PositionIndex; });
  for (GameData* record : records) AddGameButton(content->transform(), record);

  // First visit of a run: the grid swings once to show it moves; touches wait meanwhile.
  auto* animator = scrollRt->gameObject()->AddComponent<ScrollViewAnimator>();
  animator->_scrollView = content;
  animator->_tweenTarget = Rect("TweenTarget", viewport->transform(), {0, 0.5f}, {-160, 0}, {10, 10});
  auto* blocker = Stretch("InputBlocker", scrollRt->transform());
  blocker->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  animator->_inputBlocker = blocker->gameObject();

  // A category without games yet says so instead of showing an empty kitchen.
  auto* note = Rect("ComingSoon", canvas, {0.5f, 0.5f}, {0, -20}, {900, 200});
  Label(note->transform(), "New games are cooking!\nCome back soon.", 56, kBrown, true);
  note->gameObject()->SetActive(false);
  Ref<SelectionSceneManger> owner(manager);
  SelectionSceneManger::OnVisible.Add(note, [note, owner] {
    bool any = false;
    if (owner)
      for (auto& b : owner->_selectionButtons) any = any || (b && b->gameObject()->activeInHierarchy());
    note->gameObject()->SetActive(!any);
  });
  SelectionSceneManger::OnHideStart.Add(note, [note] { note->gameObject()->SetActive(false); });

  // The categories: two rows of big picture buttons.
  auto* panel = Stretch("Panel", canvas);
  categories->_panel = panel->gameObject();
  auto* title = Rect("Title", panel->transform(), {0.5f, 1}, {0, -135}, {900, 110});
  Label(title->transform(), "What shall we cook?", 64, kBrown, true);
  categories->_titleTags.emplace_back(title->gameObject());
  // Two rows, the upper one taking the odd tile, each centred; tiles shrink to fit the width.
  constexpr int kCount = static_cast<int>(std::size(kCategories));
  constexpr int kPerRow = (kCount + 1) / 2;
  const float pitch = std::min(270.0f, 1200.0f / kPerRow), side = pitch - 40;
  const float scale = side / 230;
  int i = 0;
  for (const auto& look : kCategories) {
    const std::string name = ToString(look.type);
    const bool upper = i < kPerRow;
    const int inRow = upper ? kPerRow : kCount - kPerRow, col = upper ? i : i - kPerRow;
    float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * pitch, y = upper ? 60 : -160;
    auto* plate = ArtImage(name.c_str(), panel->transform(), {0.5f, 0.5f}, {x, y}, {side, side}, "ui.panel");
    auto* button = plate->gameObject()->AddComponent<Button>();
    ArtImage("Icon", plate->transform(), {0.5f, 0.5f}, {0, 22 * scale}, {150 * scale, 150 * scale},
             ("category." + name).c_str())
        ->raycastTarget = false;
    Label(Rect("Label", plate->transform(), {0.5f, 0}, {0, 34 * scale}, {side - 10, 52})->transform(), look.label,
          std::max(24, static_cast<int>(32 * scale)), kBrown, true);
    CategorySelectionHandler::Category c;
    c.GameType = look.type;
    c.ButtonRect = plate->GetComponent<RectTransform>();
    c.Button = button;
    categories->_categories.push_back(c);
    ++i;
  }

  // Corner buttons, below the banner.
  auto* corners = Stretch("UIButtonParent", canvas);
  manager->UIButtonParent = corners;
  auto* back = ArtButton("BackButton", corners->transform(), {0, 1}, {90, -70}, {110, 110}, "button.back");
  manager->_backButton = back;
  categories->_BackButton = back->GetComponent<Image>();
  categories->_HomeSprite = categories->_BackSprite = categories->_BackButton->sprite;
  manager->_rateUsButton = ArtButton("RateUsButton", corners->transform(), {1, 1}, {-90, -70}, {110, 110}, "icon.star");
}

}  // namespace game::DarazerIzod::Scripts
