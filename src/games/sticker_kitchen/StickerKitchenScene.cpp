/*
 * Builds the sticker book: two pages, a bin, a strip of food items and the buttons around them.
 * Dragging a strip item makes a sticker, the drag events pass through the item and its maker, and
 * the round hears of them last to count and reward. The handler fills and scrolls the strip, while
 * the round turns the pages and ends the game, so both are given the same page objects. Tags link
 * stickers to the places that accept them, and the sorting layers put pages at the back, stickers
 * and bin in the middle, strip and buttons in front.
 */
#include "games/sticker_kitchen/StickerKitchenScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/sticker_kitchen/StickerKitchenGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"
#include "minigame/touch/basic/Container.h"
#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/BadgeButton.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "templates/sticker_book/CreateTapAndDrag.h"
#include "templates/sticker_book/SortingGroupUpdater.h"
#include "templates/sticker_book/StickerController.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_data.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_animation.h"

namespace game {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Tappable;
using MavoBase::GameUtils::Scripts::Basic::Container;
using StickerKitchen::StickerKitchenRound;
namespace SB = MavoBase::GameTemplates::DragAndDropStickersGame::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Stickers, strip items and page areas have to carry the same tag, or a drop on the page finds no
// match.
constexpr const char* kStickerTag = "Sticker";
// Set on the bin's container and as the delete tag of each sticker; the two have to stay equal.
constexpr const char* kBinTag = "Bin";
constexpr float kStickerSize = 1.6f;
constexpr float kItemSize = 1.8f;
constexpr Vector3 kPageAt{0, 0.8f, 0};
constexpr Vector2 kPageSize{11.4f, 6.4f};
// Used for the strip's start, its \"back\" tween and its arrow buttons, so they move together when
// this changes.
constexpr Vector3 kStripAt{0, -3.85f, 0};

// A sticker on the book: it can be moved again inside the book, comes in front when touched,
// wobbles once placed and shrinks away on the bin.
Prefab Sticker(const char* art) {
  return Prefab("Sticker", [art] {
    auto* g = GameObject::Create("Sticker");
    auto* group = g->AddComponent<SortingGroup>();
    // Between the pages on Background and the strip on Foreground, so a sticker covers the page
    // but passes behind the strip.
    group->set_sortingLayerName("Midground");
    g->AddComponent<BoxCollider2D>()->set_size({kStickerSize, kStickerSize});
    auto* drag = g->AddComponent<Draggable>();
    drag->shouldScale = true;
    drag->draggingScale = 1.15f;
    drag->scalingDuration = 0.2f;
    drag->dragDelay = 0.3f;
    auto* controller = g->AddComponent<SB::StickerController>();
    controller->tagToCompare = kStickerTag;
    controller->deleteTag = kBinTag;
    auto* updater = g->AddComponent<SB::SortingGroupUpdater>();
    // Pressing brings the sticker to the front; only letting go checks what lies under it.
    drag->onPointerDownEvent.AddPersistentListener<SB::SortingGroupUpdater>(updater, &SB::SortingGroupUpdater::UpdateTheSortingGroup);
    drag->onPointerUpEvent.AddPersistentListener<SB::StickerController>(controller, &SB::StickerController::CheckAndRespond);
    auto* shrink = g->AddComponent<TweenAnimation>();
    shrink->id = "SpriteScale";
    shrink->type = TweenAnimationType::Scale;
    shrink->endValueV3 = {0, 0, 0};
    shrink->duration = 0.4f;
    shrink->ease = Ease::InBack;
    // Waits to be started, otherwise a new sticker would shrink away at once.
    shrink->autoPlay = false;
    // The shrunk sticker is switched off, not destroyed, so Refs to it still find an object.
    shrink->onComplete.AddPersistentListener<GameObject>(g, std::function<void(GameObject&)>([](GameObject& s) { s.SetActive(false); }));
    // On the sticker itself: a touch picks the sticker over the page under it.
    g->AddComponent<SpriteRenderer>()->set_sprite(Art::GetFitted(art, {kStickerSize, kStickerSize}));
    auto* wobble = g->AddComponent<Animator>();
    wobble->set_runtimeAnimatorController(AnimatorData::Load("Animators/StickerKitchen/Sticker"));
    // Off at first, so that a sticker doesn't wobble while it is still being dragged out of the
    // strip.
    wobble->set_enabled(false);
    return g;
  });
}

// An item of the strip: a tile with the sticker's icon; dragging it makes the sticker.
Prefab StripItem(Ref<StickerKitchenRound> round) {
  return Prefab("StickerItem", [round] {
    auto* g = GameObject::Create("StickerItem");
    auto* tile = g->AddComponent<SpriteRenderer>();
    tile->set_sprite(Art::GetFitted("ui.tile", {kItemSize, kItemSize}));
    tile->set_sortingLayerName("Foreground");
    // The panel is at 0, the tile at 1, the icon at 2 and the arrow buttons at 3, all on the same
    // layer.
    tile->sortingOrder = 1;
    // Gets no sprite here; the item is handed the renderer and the picture belongs to the sticker
    // data.
    auto* icon = GameObject::Create("Icon", g->transform())->AddComponent<SpriteRenderer>();
    icon->set_sortingLayerName("Foreground");
    icon->sortingOrder = 2;
    icon->transform()->set_localScale({0.8f, 0.8f, 1});
    g->AddComponent<BoxCollider2D>()->set_size({kItemSize, kItemSize});
    auto* maker = g->AddComponent<SB::CreateTapAndDrag>();
    maker->tagToCompare = kStickerTag;
    auto* item = g->AddComponent<SB::StickerBookSpawnable>();
    item->_Image = icon;
    using Item = SB::StickerBookSpawnable;
    maker->OnBeginDragEvent.AddPersistentListener<Item>(item, &Item::OnStartDraggingSticker);
    maker->OnBeginDragEvent.AddPersistentListener<Item>(item, &Item::ListenForPlacement);
    maker->OnPointerUpEvent.AddPersistentListener<Item>(item, &Item::OnPointerUpSetParent);
    // The order of these listeners matters. The place check goes first and can lead to OnPlaced;
    // the round's own listener is added last, since OnStickerDropped has to know by then whether
    // the sticker was kept.
    maker->OnEndDragEvent.AddPersistentListener<SB::CreateTapAndDrag>(maker, &SB::CreateTapAndDrag::CheckAndHandlePlaceEvent);
    maker->OnEndDragEvent.AddPersistentListener<Item>(item, &Item::OnEndDraggingSticker);
    // The round is optional: without it the item still makes stickers, but nothing is counted.
    if (StickerKitchenRound* r = round.get()) {
      maker->OnBeginDragEvent.AddPersistentListener<StickerKitchenRound>(
          r, std::function<void(StickerKitchenRound&)>([item = Ref<Item>(item)](StickerKitchenRound& self) { self.OnStickerStarted(item.get()); }));
      maker->OnEndDragEvent.AddPersistentListener<StickerKitchenRound>(
          r, std::function<void(StickerKitchenRound&)>([item = Ref<Item>(item)](StickerKitchenRound& self) { self.OnStickerDropped(item.get()); }));
    }
    return g;
  });
}

// A page of the book: its picture, and the area that keeps the stickers dropped on it.
GameObject* Page(const char* name, Transform* parent, const char* art, bool shown) {
  auto* page = GameObject::Create(name, parent);
  page->transform()->set_position(kPageAt);
  auto* picture = page->AddComponent<SpriteRenderer>();
  picture->set_sprite(Art::GetFitted(art, kPageSize));
  picture->set_sortingLayerName("Background");
  picture->sortingOrder = -5;
  // The area is a child of the page, so it goes off with the page and a hidden page can't take a
  // sticker.
  auto* area = GameObject::Create("Area", page->transform());
  area->AddComponent<BoxCollider2D>()->set_size(kPageSize);
  auto* keep = area->AddComponent<Container>();
  keep->tagToCompare = kStickerTag;
  keep->setPositionOnHandle = false;
  page->SetActive(shown);
  return page;
}

Tappable* RoundButton(const char* name, Transform* parent, Vector3 at, const char* art, float size, bool flip = false) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position(at);
  // A negative x scale mirrors the picture, which lets one arrow serve both directions.
  if (flip) g->transform()->set_localScale({-1, 1, 1});
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::GetFitted(art, {size, size}));
  sr->set_sortingLayerName("Foreground");
  sr->sortingOrder = 3;
  g->AddComponent<CircleCollider2D>()->set_radius(size * 0.5f);
  return g->AddComponent<Tappable>();
}

GameObject* BuildRound(Transform* parent) {
  auto* g = GameObject::Create("Book", parent);
  // Goes on before the round, whose Awake looks for it on this same object.
  auto* miniGame = g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<StickerKitchenRound>();

  // The page that is shown has to come first, because the round starts counting at page 0.
  round->pages = {Page("KitchenPage", g->transform(), "background.kitchen", true),
                  Page("PicnicPage", g->transform(), "sticker_kitchen.picnic", false)};
  auto* bounds = GameObject::Create("BookBounds", g->transform());
  bounds->transform()->set_position(kPageAt);
  auto* box = bounds->AddComponent<BoxCollider2D>();
  // Leaves 11.0 by 6.0, which is 0.2 less than the page on each side.
  box->set_size(kPageSize - Vector2{0.4f, 0.4f});

  // A child of the book and not of a page, so it stays when the page turns. Its middle is at 4.7,
  // -1.5, which keeps the whole picture within the page.
  auto* bin = GameObject::Create("Bin", g->transform());
  bin->transform()->set_position(kPageAt + Vector3{4.7f, -2.3f, 0});
  auto* binPicture = bin->AddComponent<SpriteRenderer>();
  binPicture->set_sprite(Art::GetFitted("sticker_kitchen.bin", {1.5f, 1.6f}));
  binPicture->set_sortingLayerName("Midground");
  bin->AddComponent<BoxCollider2D>()->set_size({1.5f, 1.6f});
  bin->AddComponent<Container>()->tagToCompare = kBinTag;

  auto* strip = GameObject::Create("Strip", g->transform());
  strip->transform()->set_position(kStripAt);
  U::Drawing("Panel", strip->transform(), U::PlainSprite({12.4f, 2.1f}), "Foreground", 0, Color(1, 0.97f, 0.88f, 0.9f));
  auto* content = GameObject::Create("Content", strip->transform());
  // Tiles are 1.8 wide, so a step of 2.0 leaves a gap of 0.2 between them.
  content->AddComponent<U::WorldSpaceHorizontalLayoutGroup>()->_itemSize = 2.0f;
  // "move" takes the strip down out of the way of a sticker being placed, "back" brings it up.
  for (auto [id, y] : {std::pair{"move", -6.6f}, std::pair{"back", kStripAt.y}}) {
    // One tween for each id: \"move\" goes from -3.85 down to -6.6, and \"back\" ends at the
    // height the strip was built at. The values are local, which works because the book itself
    // stands at the origin.
    auto* anim = strip->AddComponent<TweenAnimation>();
    anim->id = id;
    anim->type = TweenAnimationType::LocalMove;
    anim->endValueV3 = {0, y, 0};
    anim->duration = 0.3f;
    anim->ease = Ease::OutQuad;
    anim->autoPlay = false;
  }

  auto* bookObj = GameObject::Create("StickerBook", g->transform());
  auto* handler = bookObj->AddComponent<SB::StickerBookGameHandler>();
  handler->spawnableUIButton = StripItem(round);
  // Copies the list, so the round's pages have to be filled before this line.
  handler->_backgrounds = round->pages;
  const char* foods[] = {"food.pizza",  "food.burger", "food.fries",       "food.hot_dog",     "food.cake",
                         "food.cupcake", "food.donut", "food.cookie",      "food.ice_cream",   "food.popcorn",
                         "food.lemonade", "ingredient.apples", "ingredient.banana", "ingredient.carrot"};
  // The same key makes the icon and the prefab, so a tile can't show one food and hand out
  // another.
  for (const char* art : foods) handler->stickersData.push_back({Art::GetFitted(art, {kStickerSize, kStickerSize}), Sticker(art)});
  handler->scrollView = strip->transform();
  handler->_contentPanel = content->transform();
  // Room for six tiles at a step of 2.0; the 14 foods therefore need the arrows.
  handler->_viewPortWidth = 12.0f;
  handler->_boundBox = box;
  handler->onStickerPlacedEvent.AddPersistentListener<StickerKitchenRound>(round, &StickerKitchenRound::OnPlaced);
  // The handler sets itself up when the mini-game starts, by which time the wiring below is done.
  miniGame->onGameInit.AddPersistentListener<SB::StickerBookGameHandler>(handler, &SB::StickerBookGameHandler::InitializeGame);
  round->handler = handler;

  // Wraps a paging method of the handler in a listener that plays the pick sound first, so both
  // arrows share it.
  auto turn = [](void (SB::StickerBookGameHandler::*page)()) {
    return std::function<void(SB::StickerBookGameHandler&)>([page](SB::StickerBookGameHandler& h) {
      U::FeedbackSounds::Pick();
      (h.*page)();
    });
  };
  // The arrows are children of the strip and slide away with it. At 7.0 from the middle with a
  // radius of 0.65, they stand just outside the panel, which ends at 6.2.
  RoundButton("Previous", strip->transform(), kStripAt + Vector3{-7.0f, 0, 0}, "button.next", 1.3f, true)
      ->onTap.AddPersistentListener<SB::StickerBookGameHandler>(handler, turn(&SB::StickerBookGameHandler::OnPreviousClick));
  RoundButton("Next", strip->transform(), kStripAt + Vector3{7.0f, 0, 0}, "button.next", 1.3f)
      ->onTap.AddPersistentListener<SB::StickerBookGameHandler>(handler, turn(&SB::StickerBookGameHandler::OnNextClick));
  // This button and the check belong to the book, so they stay in reach while the strip is down.
  RoundButton("TurnPage", g->transform(), {7.75f, 0.8f, 0}, "button.replay", 1.6f)
      ->onTap.AddPersistentListener<StickerKitchenRound>(round, &StickerKitchenRound::OnTurnPage);
  auto* done = U::ReadyButton::Build("Done", g->transform(), {-7.75f, 0.8f, 0}, "icon.check", 1.6f);
  done->onPressed.AddPersistentListener<StickerKitchenRound>(round, &StickerKitchenRound::OnDone);
  round->doneButton = done;
  round->sparkle = U::StarBurst("Sparkle", g->transform(), 18, 3.0f, 0.4f, Color(1, 0.9f, 0.4f, 1), Color(1, 0.6f, 0.8f, 1));

  // Holds a Ref, so once the round is gone the hint simply has nothing to show.
  U::HintDrags(g, [self = Ref<StickerKitchenRound>(round)]() -> std::optional<std::pair<Vector3, Vector3>> {
    return self ? self->NextGesture() : std::nullopt;
  });
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildStickerKitchenScene(Scene&) {
  GameObject* root = U::BuildPlayRoot("StickerKitchenSequence", "background.selection");
  BuildRound(root->transform());
  // One round only: both pages belong to the same book.
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
