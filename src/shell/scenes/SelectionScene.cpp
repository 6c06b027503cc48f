// The catalogue screen: categories first, then the grid of the chosen category's games.
#include <algorithm>
#include <iterator>

#include "shell/scenes/CategorySelectionHandler.h"
#include "shell/scenes/GameDataManager.h"
#include "shell/scenes/HomeScene.h"
#include "shell/scenes/NewGamesPopupHandler.h"
#include "common/UiBuild.h"
#include "shell/scenes/SelectionSceneButtons.h"
#include "shell/scenes/SelectionSceneManger.h"
#include "engine/input/event_system.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_art.h"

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
// The categories in reading order; the screen offers those that have a packaged game.
constexpr CategoryLook kCategories[] = {
    {GameType::Desserts, "Desserts"},      {GameType::ToddlersGames, "Toddlers"},
    {GameType::LearningGames, "Learning"}, {GameType::SpecialGames, "Colouring"},
    {GameType::Recipe, "Recipes"},         {GameType::PizzaGames, "Pizza"},
    {GameType::FastFood, "Fast Food"},     {GameType::IceCream, "Ice Cream"},
    {GameType::JuicesAndSmoothies, "Drinks"}, {GameType::Asian, "Asian"},
    {GameType::Western, "Western"},        {GameType::Endless, "Endless"},
    {GameType::ThreeD, "3D"},
};

std::vector<CategoryLook> OfferedCategories(const std::vector<GameData*>& records) {
  std::vector<CategoryLook> out;
  for (const auto& look : kCategories)
    if (std::any_of(records.begin(), records.end(), [&](GameData* r) { return r && r->GameType == look.type; }))
      out.push_back(look);
  return out;
}

// One tile of the grid for a catalogue record, named after it.
void AddGameButton(Transform* content, GameData* record) {
  auto* tile = RectTransform::Create(record->Name.c_str(), content);
  tile->set_sizeDelta({180, 195});
  // A portrait card (156 x 195 in the cell): the preview above, the title in its lower band.
  auto* plate = tile->gameObject()->AddComponent<Image>();
  SetArt(plate, "ui.tile");
  auto* button = tile->gameObject()->AddComponent<GameButton>();
  button->_gameData = record;
  auto* videoRt = Rect("VideoPlayer", tile->transform(), {0.5f, 0.5f}, {0, 22}, {130, 104});
  auto* raw = videoRt->gameObject()->AddComponent<RawImage>();
  raw->raycastTarget = false;
  auto* video = videoRt->gameObject()->AddComponent<VideoPlayer>();
  video->targetTexture = std::make_shared<RenderTexture>(300, 240);
  raw->texture = video->targetTexture;
  button->_videoPlayer = video;
  auto* title = Rect("TitleObject", tile->transform(), {0.5f, 0}, {0, 24}, {148, 40});
  Label(title->transform(), record->Title, 20, kBrown, true);
  button->_titleObject = title->gameObject();
  auto* tag = ArtImage("NewObject", tile->transform(), {1, 1}, {-28, -18}, {64, 64}, "icon.new");
  tag->raycastTarget = false;
  button->_newObject = tag->gameObject();
  Ref<GameButton> self(button);
  tile->gameObject()->AddComponent<Button>()->onClick.AddPersistentListener([self] {
    if (self) self->OnButtonClick();
  });
}
// The carousel of featured new games over the whole screen: a dimmed panel, the pop-up's frame
// with one banner per game (its picture and title), the dots, arrows, a play button and close.
void BuildNewGamesPopup(NewGamesPopupHandler* handler, Transform* canvas, const std::vector<GameData*>& records) {
  auto* panelRt = Stretch("NewGamesPopup", canvas);
  auto* panel = panelRt->gameObject()->AddComponent<Image>();
  panel->color = Color(0, 0, 0, 0);
  handler->_panel = panel;
  auto* popup = Rect("Popup", panelRt->transform(), {0.5f, 0.5f}, {0, -10}, {800, 560});
  SetArt(popup->gameObject()->AddComponent<Image>(), "ui.popup_frame");
  handler->_popup = popup;
  Label(Rect("Title", popup->transform(), {0.5f, 1}, {0, -56}, {520, 90})->transform(), "New games!", 44, kCocoa, true);

  // Swipes on the banner area turn the carousel.
  auto* area = Rect("BannerArea", popup->transform(), {0.5f, 0.5f}, {0, 0}, {560, 300});
  area->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
  auto* trigger = area->gameObject()->AddComponent<EventTrigger>();
  Ref<NewGamesPopupHandler> self(handler);
  trigger->Add(EventTriggerType::PointerDown).AddListener(handler, [self](PointerEventData*) {
    if (self) self->OnPointerDown();
  });
  trigger->Add(EventTriggerType::PointerUp).AddListener(handler, [self](PointerEventData*) {
    if (self) self->OnPointerUp();
  });
  std::vector<GameData*> featured;
  for (GameData* r : records)
    if (r && r->IsNew) featured.push_back(r);
  const float dotPitch = 34;
  for (size_t i = 0; i < featured.size(); ++i) {
    GameData* record = featured[i];
    auto* banner = Rect(("Banner" + record->Name).c_str(), area->transform(), {0.5f, 0.5f}, {0, 0}, {560, 300});
    auto* picture = Rect("Picture", banner->transform(), {0.5f, 0.5f}, {0, 40}, {220, 220});
    auto* image = picture->gameObject()->AddComponent<Image>();
    image->raycastTarget = false;
    if (record->Icon) {
      image->sprite = record->Icon;
      image->preserveAspect = true;
    } else {
      SetArt(image, "icon.new");
    }
    Label(Rect("Title", banner->transform(), {0.5f, 0.5f}, {0, -105}, {540, 56})->transform(), record->Title, 38, kCocoa,
          true);
    const float x = (static_cast<float>(i) - static_cast<float>(featured.size() - 1) / 2) * dotPitch;
    auto* dots = Rect("Dot", popup->transform(), {0.5f, 0.5f}, {x, -165}, {22, 22});
    dots->gameObject()->AddComponent<Image>()->color = Color(0.85f, 0.78f, 0.66f, 1);
    auto* lit = ArtImage("Lit", dots->transform(), {0.5f, 0.5f}, {0, 0}, {26, 26}, "ui.badge");
    lit->raycastTarget = false;
    handler->_newGames.emplace_back(record);
    handler->_gameBannerData.push_back({banner->gameObject(), lit->gameObject()});
  }
  auto arrow = [&](const char* name, float x, bool next) {
    auto* b = ArtButton(name, popup->transform(), {0.5f, 0.5f}, {x, 30}, {90, 90}, next ? "button.next" : "button.back");
    b->onClick.AddListener(handler, [self, next] {
      if (!self) return;
      next ? self->IncrementCurrentBannerIndex() : self->DecrementCurrentBannerIndex();
    });
  };
  arrow("PreviousButton", -320, false);
  arrow("NextButton", 320, true);
  auto* play = ArtImage("PlayNowButton", popup->transform(), {0.5f, 0.5f}, {0, -222}, {280, 90}, "ui.pill");
  play->color = kLettuce;
  handler->_actionButton = play->gameObject()->AddComponent<Button>();
  handler->_actionButton->transition = Selectable::Transition::Scale;
  handler->_actionBtnText = Label(play->transform(), handler->_playNowString, 40, Color::white(), true);
  auto* close = ArtButton("CancelButton", popup->transform(), {1, 1}, {-50, -72}, {110, 110}, "button.close");
  close->transition = Selectable::Transition::Scale;
  handler->_cancelButton = close;
  // Hidden from the first frame on, not only once the handler starts.
  panelRt->gameObject()->SetActive(false);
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
  // Starts before the grid's swing can end, so the pop-up hears it.
  auto* newGames = canvasRt->gameObject()->AddComponent<NewGamesPopupHandler>();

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
  // Catalogue order: the scene's, whatever a remote list says of positions.
  const std::vector<GameData*> records = GameDataManager::AllData();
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
  // One row of big cards for up to five categories, else two rows with the upper one taking
  // the odd card, each centred; cards shrink to fit the width and stay above the hill.
  const std::vector<CategoryLook> offered = OfferedCategories(records);
  const int count = static_cast<int>(offered.size());
  const int perRow = count <= 5 ? count : (count + 1) / 2;
  const float pitch = std::min(290.0f, 1200.0f / static_cast<float>(std::max(1, perRow)));
  const float width = pitch - 40, scale = count <= 5 ? width / 250 : width / 250 * 0.8f;
  const float height = width * 1.25f * (count <= 5 ? 1 : 0.8f);
  int i = 0;
  for (const auto& look : offered) {
    const std::string name = ToString(look.type);
    const bool upper = i < perRow;
    const int inRow = upper ? perRow : count - perRow, col = upper ? i : i - perRow;
    const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * pitch;
    const float y = count <= 5 ? -30 : (upper ? 70 : -150);
    auto* plate = ArtImage(name.c_str(), panel->transform(), {0.5f, 0.5f}, {x, y}, {width, height}, "ui.tile");
    auto* button = plate->gameObject()->AddComponent<Button>();
    const float icon = std::min(width * 0.72f, height * 0.6f);
    ArtImage("Icon", plate->transform(), {0.5f, 0.5f}, {0, height * 0.12f}, {icon, icon}, ("category." + name).c_str())
        ->raycastTarget = false;
    // The label sits in the card's lower band (its lowest 23 %).
    Label(Rect("Label", plate->transform(), {0.5f, 0}, {0, height * 0.12f}, {width - 16, height * 0.2f})->transform(),
          look.label, std::max(24, static_cast<int>(34 * scale)), kBrown, true);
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
  // The categories' back leads home, the grid's back to the categories: two pictures.
  categories->_BackSprite = categories->_BackButton->sprite;
  SetArt(categories->_BackButton.get(), "button.home");
  categories->_HomeSprite = categories->_BackButton->sprite;

  BuildNewGamesPopup(newGames, canvas, records);

  manager->_rateUsButton = ArtButton("RateUsButton", corners->transform(), {1, 1}, {-90, -70}, {110, 110}, "icon.star");
}

}  // namespace game::DarazerIzod::Scripts
