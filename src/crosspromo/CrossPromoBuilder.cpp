/*
 * Builds in code the interface that shows other apps: two handlers that outlive scene changes, a
 * store button with its panel, a folding strip of icons, a floating icon grid and a single app
 * button. Small helpers make the sliced panels, the tile and icon templates and the scroll areas.
 * The screen builders lay out rects from these, add the component that runs the screen and fill
 * its fields with the pieces, so the objects and their wiring have to change together.
 */
#include "crosspromo/CrossPromoBuilder.h"

#include "common/UiBuild.h"
#include "crosspromo/HomesceneMoreAppButton.h"
#include "crosspromo/MoreAppsHandler.h"
#include "crosspromo/MoreAppsScreens.h"
#include "crosspromo/PombleStoreHandler.h"
#include "crosspromo/SceneFilledMoreApps.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

namespace game::CrossPromo {

using namespace engine;
using namespace UiBuild;
using Store = ZizuVazUdivaz::Modules::PombleStore::NEW::PombleStoreHandler;
using StoreItem = ZizuVazUdivaz::Modules::PombleStore::NEW::PombleStoreItem;
using StoreCanvas = ZizuVazUdivaz::Modules::PombleStore::NEW::PombleStoreCanvas;
using StoreLayout = ZizuVazUdivaz::Modules::PombleStore::NEW::PombleStoreLayout;
using MoreApps = ZizuVazUdivaz::Modules::MoreApps::MoreAppsHandler;
namespace Screens = MavoBase::MainApp::Modules::MoreApps::Scripts;

namespace {
// Side of one store cell in canvas units. The tiles, the store layout and the height of its scroll
// area all use it, so they stay in step.
constexpr float kCell = 150;

// A drawing nine-sliced, so it keeps its corners at any size and while it resizes.
Image* Sliced(Image* image, const char* art, int pixels, float border) {
  // `pixels` is the side of the drawing asked for and `border` the edge that keeps its size: 160
  // with 44 leaves a middle of 160 - 2 * 44 = 72 to stretch.
  image->sprite = Art::GetPixels(art, {pixels, pixels});
  image->type = Image::Type::Sliced;
  image->spriteBorder = {border, border, border, border};
  return image;
}

// The cream panel of the lists and the store.
Image* Panel(RectTransform* rect) { return Sliced(rect->gameObject()->AddComponent<Image>(), "crosspromo.panel", 160, 44); }

// A tile of w x h cells: the frame, the icon inside it, the "new" star and the four ribbons.
Prefab StoreTile(int w, int h) {
  std::string name = "StoreTile" + std::to_string(w) + "x" + std::to_string(h);
  // The captures are copies, so this function does not depend on StoreTile's locals when the
  // prefab runs it.
  return Prefab(name, [w, h, name] {
    const float spacing = 16;
    // A tile of several cells also covers the gaps between them: 2x1 is 2 * 150 + 16 = 316 wide
    // and 150 high.
    Vector2 size{w * kCell + (w - 1) * spacing, h * kCell + (h - 1) * spacing};
    auto* root = RectTransform::Create(name);
    root->set_sizeDelta(size);
    auto* frame = Sliced(root->gameObject()->AddComponent<Image>(), "crosspromo.tile", 128, 28);
    auto* item = root->gameObject()->AddComponent<StoreItem>();
    item->cells = {w, h};
    auto* iconRect = Stretch("Icon", root->transform());
    // Insets from the stretched edges: 14 at the sides, 18 below and 10 above, so the icon stays
    // within the frame at every tile size.
    iconRect->set_offsetMin({14, 18});
    iconRect->set_offsetMax({-14, -10});
    item->image = iconRect->gameObject()->AddComponent<Image>();
    item->image->preserveAspect = true;
    // The icon and the badges leave taps to the frame, which sits on the same object as the
    // button.
    item->image->raycastTarget = false;
    item->button = root->gameObject()->AddComponent<Button>();
    item->button->transition = Selectable::Transition::Scale;
    item->button->targetGraphic = frame;
    // Every badge starts hidden and is handed to the item as an object to switch on.
    auto badge = [&](const char* badgeName, Vector2 anchor, Vector2 pos, const char* art) {
      auto* img = ArtImage(badgeName, root->transform(), anchor, pos, {64, 64}, art);
      img->raycastTarget = false;
      img->gameObject()->SetActive(false);
      return img->gameObject();
    };
    item->newGameImageObject = badge("NewBadge", {0, 1}, {14, -14}, "icon.new");
    // The four ribbons share the top right corner, so two shown together would cover each other;
    // the "new" star has the left corner to itself.
    item->popularGameImage = badge("PopularRibbon", {1, 1}, {-14, -14}, "crosspromo.ribbon_popular");
    item->trendingImageObject = badge("TrendingRibbon", {1, 1}, {-14, -14}, "crosspromo.ribbon_trending");
    item->favouriteImageObject = badge("FavouriteRibbon", {1, 1}, {-14, -14}, "crosspromo.ribbon_favourite");
    item->youtubeImageObject = badge("YoutubeRibbon", {1, 1}, {-14, -14}, "crosspromo.ribbon_youtube");
    return root->gameObject();
  });
}

// An icon of the more-apps lists: the cached picture with its button on one object, as the
// screens expect of the template.
Prefab MoreAppIcon(float side) {
  return Prefab("MoreAppIcon", [side] {
    auto* root = RectTransform::Create("MoreAppIcon");
    root->set_sizeDelta({side, side});
    auto* icon = root->gameObject()->AddComponent<Image>();
    icon->preserveAspect = true;
    auto* button = root->gameObject()->AddComponent<Button>();
    button->transition = Selectable::Transition::Scale;
    button->targetGraphic = icon;
    return root->gameObject();
  });
}

// A scroll view over `area` whose content is laid out by the caller; returns the content.
RectTransform* ScrollArea(RectTransform* area, bool horizontal) {
  // The mask clips whatever scrolls out of `area`, and clamped movement stops the content at its
  // ends.
  area->gameObject()->AddComponent<RectMask2D>();
  auto* scroll = area->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = horizontal;
  scroll->vertical = !horizontal;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  auto* content = RectTransform::Create("Content", area->transform());
  content->set_anchorMin({0, 1});
  content->set_anchorMax({horizontal ? 0.0f : 1.0f, 1});
  content->set_pivot({0, 1});
  // A vertical list takes its width from the anchors and starts with no height, which its callers
  // leave to a size fitter. A horizontal one starts with no width and copies the area's height;
  // sizeDelta is that height only while the area's top and bottom anchors coincide, as they do in
  // BuildStore.
  content->set_sizeDelta({horizontal ? 0.0f : 0.0f, horizontal ? area->sizeDelta().y : 0.0f});
  scroll->content = content;
  return content;
}
}  // namespace

void BuildCatalogueHandlers() {
  // The handlers survive scene changes, so a later call must not add a second pair; finding either
  // one is enough to stop.
  if (Store::Instance() || MoreApps::Instance()) return;
  auto* store = GameObject::Create("PombleStoreHandler");
  auto* handler = store->AddComponent<Store>();
  // StoreTile takes the width first, so the 1x2 template is the tall one, 150 by 316.
  handler->_1x1Template = StoreTile(1, 1);
  handler->_1x2Template = StoreTile(1, 2);
  handler->_2x1Template = StoreTile(2, 1);
  handler->_2x2Template = StoreTile(2, 2);
  DontDestroyOnLoad(store);
  auto* more = GameObject::Create("MoreAppsHandler");
  more->AddComponent<MoreApps>();
  DontDestroyOnLoad(more);
}

// Returns the store button, which starts hidden like the panel. Both are already handed to the
// StoreCanvas component here, so the caller has only to choose the place.
Button* BuildStore(Transform* canvas, Vector2 pos) {
  Button* show = ArtButton("StoreButton", canvas, {1, 1}, pos, {130, 130}, "crosspromo.store");
  show->transition = Selectable::Transition::Scale;
  show->gameObject()->SetActive(false);

  // The panel has a canvas of its own above the scene, with a dimmed backdrop that swallows taps.
  auto* panelCanvas = UiBuild::Canvas(900);
  panelCanvas->gameObject()->set_name("PombleStoreCanvas");
  auto* dim = Stretch("Dim", panelCanvas->transform());
  dim->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.12f, 0.06f, 0.55f);
  auto* frame = Panel(Rect("StorePanel", panelCanvas->transform(), {0.5f, 0.5f}, {0, -10}, {1100, 480}));
  // Room for two rows of cells, the gap between them and 40 to spare: 2 * 150 + 16 + 40 = 356
  // high.
  auto* area = Rect("Tiles", frame->transform(), {0.5f, 0.5f}, {0, -10}, {1020, 2 * kCell + 16 + 40});
  RectTransform* content = ScrollArea(area, true);
  auto* layout = content->gameObject()->AddComponent<StoreLayout>();
  layout->cellSize = {kCell, kCell};
  Button* hide = ArtButton("StoreCloseButton", frame->transform(), {1, 1}, {-12, -12}, {110, 110}, "button.close");
  hide->transition = Selectable::Transition::Scale;

  auto* storeCanvas = panelCanvas->gameObject()->AddComponent<StoreCanvas>();
  storeCanvas->showButton = show;
  storeCanvas->hideButton = hide;
  storeCanvas->content = content;
  // The panel object is shown and hidden as a whole; the canvas component that registers the
  // store stays on the object that is always active.
  auto* panelRoot = Stretch("StorePanelRoot", panelCanvas->transform());
  // Both keep their local layout as they change parent, and since the root fills the canvas they
  // stay where they were. The dim layer moves first because later siblings draw on top.
  dim->transform()->SetParent(panelRoot->transform(), false);
  frame->transform()->SetParent(panelRoot->transform(), false);
  panelRoot->gameObject()->SetActive(false);
  storeCanvas->canvas = panelRoot->gameObject();
  return show;
}

GameObject* BuildMoreAppsStrip(Transform* canvas, float top) {
  // The column the strip hangs in, right edge, below `top`.
  auto* column = RectTransform::Create("MoreAppsStrip", canvas);
  column->set_anchorMin({1, 0});
  column->set_anchorMax({1, 1});
  column->set_pivot({1, 0.5f});
  column->set_offsetMin({-150, 20});
  column->set_offsetMax({-10, -top});
  // The column's centre, measured from the middle of the canvas. With `top` 120 on a canvas 720
  // high it spans 20 to 600, so its centre at 310 lies (120 - 20) / 2 = 50 below 360.
  column->set_anchoredPosition({-10, -(top - 20) / 2});

  auto* bg = RectTransform::Create("StripBackground", column->transform());
  // Anchored to both ends with no extra height, the background is as tall as the column, and its
  // 120 sits centred in the column's 140.
  bg->set_anchorMin({0.5f, 0});
  bg->set_anchorMax({0.5f, 1});
  bg->set_sizeDelta({120, 0});
  Panel(bg);

  auto* area = Stretch("Icons", bg->transform());
  // The deep inset at the bottom is for the toggle, which is 72 high and centred 36 above the
  // edge.
  area->set_offsetMin({8, 70});
  area->set_offsetMax({-8, -12});
  RectTransform* content = ScrollArea(area, false);
  auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->spacing = 10;
  list->padding = RectOffset(2, 2, 4, 4);
  list->childAlignment = TextAnchor::UpperCenter;
  // The group only places the icons; they keep the size of their template, 96 by 96.
  list->childControlWidth = list->childControlHeight = false;
  list->childForceExpandWidth = list->childForceExpandHeight = false;
  auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  // The content grows with its icons. ScrollArea gave it no height, so without this there would be
  // nothing to scroll.
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  auto* toggle = ArtButton("MoreAppsToggle", bg->transform(), {0.5f, 0}, {0, 36}, {72, 72}, "crosspromo.arrow_up");
  toggle->transition = Selectable::Transition::Scale;

  // The handler lives beside the strip it hides and shows.
  auto* strip = GameObject::Create("MoreAppsStripHandler", canvas)->AddComponent<Screens::MoreAppsScrollHandler>();
  strip->moreAppPanel = column->gameObject();
  strip->moreAppTemplate = MoreAppIcon(96);
  strip->contentTransform = content;
  strip->_toggleMoreAppsSizeButton = toggle;
  // The arrow is the toggle's own picture, so changing its sprite changes the button. Both
  // drawings are loaded at 144, twice the button's 72.
  strip->_arrowImage = toggle->GetComponent<Image>();
  strip->_bg = bg;
  strip->_upArrow = Art::GetPixels("crosspromo.arrow_up", {144, 144});
  strip->_downArrow = Art::GetPixels("crosspromo.arrow_down", {144, 144});
  // Folded, the strip shows one icon under its top; unfolded, the whole column.
  float height = 720 - top - 20;
  float folded = 200;
  // The size is relative to the stretched column. With `top` 120 the height is 720 - 120 - 20 =
  // 580, so folding to 200 takes 200 - 580 = -380. Raising the centre by (580 - 200) / 2 = 190
  // then keeps the top edge in place.
  strip->_initialSizeDelta = {120, folded - height};
  strip->_initialAnchorPosition = {0, (height - folded) / 2};
  // The caller gets the column itself; hiding it leaves the handler's object active.
  return column->gameObject();
}

RectTransform* BuildFloatingMoreApps(RectTransform* canvas, RectTransform* playButton) {
  auto* panel = Rect("MoreAppsPanel", canvas->transform(), {0, 0.5f}, {60, -95}, {420, 490});
  // With the pivot on the left edge, 60 is the gap between the canvas edge and the panel. The
  // position is measured to the pivot, so it is set again after the pivot changes.
  panel->set_pivot({0, 0.5f});
  panel->set_anchoredPosition({60, -95});
  Panel(panel);
  auto* area = Stretch("Icons", panel->transform());
  area->set_offsetMin({24, 24});
  area->set_offsetMax({-24, -24});
  RectTransform* content = ScrollArea(area, false);
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  // Two columns fill the width exactly: 2 * 170 + 16 between them + 2 * 8 padding = 372, which is
  // the panel's 420 less its insets of 24 on both sides.
  grid->cellSize = {170, 170};
  grid->spacing = {16, 16};
  grid->padding = RectOffset(8, 8, 8, 8);
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = TextAnchor::UpperCenter;
  auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  // More apps than fit drift slowly into view, until the child scrolls them.
  auto* drift = area->gameObject()->AddComponent<MoreAppsAutoScroll>();
  // ScrollArea put the scroll view on `area`, so this lookup has to come after that call.
  drift->scrollRect = area->GetComponent<ScrollRect>();
  drift->autoScrollSpeed = 0.05f;

  auto* floating = panel->gameObject()->AddComponent<Screens::FloatingMoreAppsHandler>();
  floating->moreAppPanel = panel->gameObject();
  floating->moreAppTemplate = MoreAppIcon(170);
  floating->contentTransform = content;
  // Laid out after the panel decided whether it shows.
  auto* layout = GameObject::Create("MoreAppsScreenLayout", canvas->transform())->AddComponent<Screens::MoreAppsScreenHandler>();
  // This component has an object of its own under the canvas, so hiding the panel does not stop
  // it.
  layout->canvas = canvas;
  layout->moreAppsPanel = panel;
  layout->playButton = playButton;
  return panel;
}

Button* BuildRemoteAppButton(Transform* canvas, Vector2 pos) {
  auto* image = Rect("RemoteAppButton", canvas, {1, 0}, pos, {140, 140})->gameObject()->AddComponent<Image>();
  // No sprite is set here, so the picture's shape is unknown; it is fitted into the 140 square
  // without distortion.
  image->preserveAspect = true;
  auto* button = image->gameObject()->AddComponent<Button>();
  button->transition = Selectable::Transition::Scale;
  // The component stays active while it hides and shows its button.
  auto* remote = GameObject::Create("RemoteAppButtonHandler", canvas)->AddComponent<HomesceneMoreAppButton>();
  // The button and its picture share one object, so the component can reach both through this
  // field.
  remote->_appButton = button;
  return button;
}

}  // namespace game::CrossPromo
