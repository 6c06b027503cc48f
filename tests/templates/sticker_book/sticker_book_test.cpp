// Sticker book: the strip's pages (next and previous wrapping, the last full page, short
// catalogues), stickers made only by a drag, kept on the page shown, removed off the book,
// shrunk on the delete area lying on the book, brought in front when touched, and the strip
// that hides while a sticker is dragged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "templates/helpers/PlayScene.h"
#include "templates/sticker_book/CreateTapAndDrag.h"
#include "templates/sticker_book/SortingGroupUpdater.h"
#include "templates/sticker_book/StickerBookGameHandler.h"
#include "templates/sticker_book/StickerBookSpawnable.h"
#include "templates/sticker_book/StickerController.h"
#include "engine/anim/animator.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween_animation.h"

using namespace engine;
using game::MavoBase::GameUtils::Scripts::Draggable;
using game::MavoBase::GameUtils::Scripts::Basic::Container;
namespace SB = game::MavoBase::GameTemplates::DragAndDropStickersGame::Scripts;
namespace U = game::MavoBase::GameTemplates::UtilityScripts;

namespace {

// Builds the sticker that the book hands out. Pointer down goes to the sorting updater and pointer
// up to the controller, so a touch raises the sticker and letting go decides what becomes of it.
Prefab Sticker() {
  return Prefab("Sticker", [] {
    auto* g = GameObject::Create("Sticker");
    g->AddComponent<SortingGroup>()->set_sortingLayerName("Midground");
    g->AddComponent<SpriteRenderer>()->set_sprite(U::PlainSprite({0.8f, 0.8f}));
    g->AddComponent<BoxCollider2D>()->set_size({0.8f, 0.8f});
    auto* drag = g->AddComponent<Draggable>();
    drag->dragDelay = 0.02f;
    auto* controller = g->AddComponent<SB::StickerController>();
    controller->tagToCompare = "Sticker";
    // The sticker answers to two tags: "Sticker" is the one the page areas compare, "Bin" the one
    // the delete area compares. Where the bin overlaps a page, the tag tells the two drops apart.
    controller->deleteTag = "Bin";
    auto* updater = g->AddComponent<SB::SortingGroupUpdater>();
    drag->onPointerDownEvent.AddPersistentListener<SB::SortingGroupUpdater>(updater, &SB::SortingGroupUpdater::UpdateTheSortingGroup);
    drag->onPointerUpEvent.AddPersistentListener<SB::StickerController>(controller, &SB::StickerController::CheckAndRespond);
    auto* shrink = g->AddComponent<TweenAnimation>();
    shrink->id = "SpriteScale";
    shrink->type = TweenAnimationType::Scale;
    shrink->duration = 0.3f;
    // The scale tween must not run by itself, or a kept sticker would change size without going
    // near the bin.
    shrink->autoPlay = false;
    // Starts disabled so that the later check for an enabled animator proves that placing the
    // sticker switched it on.
    g->AddComponent<Animator>()->set_enabled(false);
    return g;
  });
}

// A strip item one unit wide, wired as the scene data of a book wires it.
Prefab Item() {
  // The item and its maker share the drag events: the maker holds the sticker being made in
  // CreatedObject, while the item follows the drag's start, the pointer up and the drag's end.
  return Prefab("Item", [] {
    auto* g = GameObject::Create("Item");
    g->AddComponent<BoxCollider2D>()->set_size({1, 1});
    auto* maker = g->AddComponent<SB::CreateTapAndDrag>();
    maker->tagToCompare = "Sticker";
    auto* item = g->AddComponent<SB::StickerBookSpawnable>();
    item->_Image = GameObject::Create("Icon", g->transform())->AddComponent<SpriteRenderer>();
    using I = SB::StickerBookSpawnable;
    maker->OnBeginDragEvent.AddPersistentListener<I>(item, &I::OnStartDraggingSticker);
    maker->OnBeginDragEvent.AddPersistentListener<I>(item, &I::ListenForPlacement);
    maker->OnPointerUpEvent.AddPersistentListener<I>(item, &I::OnPointerUpSetParent);
    // Two listeners hang on the end of the drag. The maker's place check is registered ahead of
    // the item's own end handler; keep them in this order.
    maker->OnEndDragEvent.AddPersistentListener<SB::CreateTapAndDrag>(maker, &SB::CreateTapAndDrag::CheckAndHandlePlaceEvent);
    maker->OnEndDragEvent.AddPersistentListener<I>(item, &I::OnEndDraggingSticker);
    return g;
  });
}

// 100 pixels a unit. The book's page is x -3..3, y -1..3 with the bin on it at (2.5, 0); the
// strip lies along y = -2.8.
class StickerBook : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    // Half the view is 3.6 units high, so 720 pixels cover 7.2 units. The screen then reaches from
    // -6.4 to 6.4 across and from -3.6 to 3.6 up, and every drag point below has to lie inside
    // that.
    auto* cam = test::MainCamera(3.6f);
    cam->gameObject()->AddComponent<Physics2DRaycaster>()->eventMask = ~LayerMask::GetMask({"Interaction Layer"});
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  GameObject* Page(const char* name, bool shown) {
    auto* page = GameObject::Create(name);
    page->transform()->set_position({0, 1, 0});
    auto* area = GameObject::Create("Area", page->transform());
    area->AddComponent<BoxCollider2D>()->set_size({6, 4});
    auto* keep = area->AddComponent<Container>();
    keep->tagToCompare = "Sticker";
    // A dropped sticker stays where the finger left it instead of jumping to the middle of the
    // area; the test that drops one at x = -1 relies on this.
    keep->setPositionOnHandle = false;
    page->SetActive(shown);
    return page;
  }
  // Builds the pages, the bin, the bounds and the strip around one handler, then starts the game.
  // `stickers` is the size of the catalogue and `viewPort` the strip's width in units, which with
  // items one unit wide decides how many fit on a page.
  SB::StickerBookGameHandler* Make(int stickers, float viewPort, bool twoPagesShown = false) {
    pages = {Page("Kitchen", true), Page("Picnic", twoPagesShown)};
    auto* bin = GameObject::Create("Bin");
    bin->transform()->set_position({2.5f, 0, 0});
    bin->AddComponent<BoxCollider2D>()->set_size({1, 1});
    bin->AddComponent<Container>()->tagToCompare = "Bin";
    auto* bounds = GameObject::Create("Bounds");
    bounds->transform()->set_position({0, 1, 0});
    auto* box = bounds->AddComponent<BoxCollider2D>();
    box->set_size({6, 4});

    auto* g = GameObject::Create("Book");
    // The book stays inactive while its fields are filled in, so that it is switched on with
    // everything set; InitializeGame comes after that.
    g->SetActive(false);
    handler = g->AddComponent<SB::StickerBookGameHandler>();
    handler->spawnableUIButton = Item();
    handler->_backgrounds = pages;
    for (int i = 0; i < stickers; ++i) {
      // Each catalogue entry gets a sprite object of its own, kept in `icons` at the same index,
      // which lets FirstShown turn a sprite back into a sticker number.
      icons.push_back(U::PlainSprite({1, 1}));
      handler->stickersData.push_back({icons.back(), Sticker()});
    }
    auto* strip = GameObject::Create("Strip");
    strip->transform()->set_position({0, -2.8f, 0});
    // "move" takes the strip to y = -5, below the screen's lower edge at -3.6, and "back" returns
    // it to the -2.8 where it was put above.
    for (auto [id, y] : {std::pair{"move", -5.0f}, std::pair{"back", -2.8f}}) {
      auto* anim = strip->AddComponent<TweenAnimation>();
      anim->id = id;
      anim->type = TweenAnimationType::Move;
      anim->endValueV3 = {0, y, 0};
      anim->duration = 0.2f;
      anim->autoPlay = false;
    }
    handler->scrollView = strip->transform();
    handler->_contentPanel = GameObject::Create("Content", strip->transform())->transform();
    handler->_viewPortWidth = viewPort;
    handler->_boundBox = box;
    handler->onStickerPlacedEvent.AddListener(handler, [this] { ++placed; });
    g->SetActive(true);
    handler->InitializeGame();
    return handler;
  }
  // The first item of the strip shown, its sprite the catalogue's.
  int FirstShown() const {
    // Compares sprites by identity, not by look, since all the icons are drawn alike. Gives -1 for
    // an empty strip or a sprite that is not in the catalogue.
    const auto& items = handler->VisibleItems();
    if (items.empty()) return -1;
    auto icon = items.front()->GetComponent<SB::StickerBookSpawnable>()->_Image->sprite();
    for (size_t i = 0; i < icons.size(); ++i)
      if (icons[i] == icon) return static_cast<int>(i);
    return -1;
  }
  // Drags a new sticker out of the first strip item to `to` and lets go there.
  Ref<GameObject> DragOut(Vector3 to) {
    // Needs at least one visible item. The item is first moved to a fixed spot left of the page,
    // so the path of the drag doesn't depend on how the strip laid it out.
    GameObject* item = handler->VisibleItems().front().get();
    item->transform()->set_position({-5, -2.8f, 0});
    h.Step();
    test::Pointer finger(h);
    const Vector3 from = item->transform()->position();
    finger.PressAt(from);
    // Twelve equal moves rather than one jump, so the press grows into a drag. To (-1, 1.5) each
    // move is about 0.33 across and 0.36 up.
    for (int i = 1; i <= 12; ++i) finger.MoveTo(from + (to - from) * (static_cast<float>(i) / 12.0f));
    // Taken while the finger is still down, because the release may destroy the sticker; the
    // reference then tests false, which is how callers see that it is gone.
    Ref<GameObject> sticker = item->GetComponent<SB::CreateTapAndDrag>()->CreatedObject;
    finger.ReleaseAt(to);
    // Long enough for the 0.3 second shrink and the strip's 0.2 second slide back.
    h.Advance(0.5);
    return sticker;
  }

  // Declared first among the members, so it exists before SetUp creates any object and outlives
  // the references held below it.
  test::Harness h;
  SB::StickerBookGameHandler* handler = nullptr;
  std::vector<Ref<GameObject>> pages;
  std::vector<std::shared_ptr<Sprite>> icons;
  int placed = 0;
};

// A strip 4.5 units wide has room for four whole items.
TEST_F(StickerBook, TheStripPagesForwardAndBackAndWraps) {
  Make(10, 4.5f);
  EXPECT_EQ(handler->_numberOfItemsToBeInScreen, 4);
  struct Case {
    const char* click;
    int first, count;
  };
  // The rows run on from one another, so their order matters. With ten stickers the last full page
  // starts at 10 - 4 = 6. Going back from 2 would land at -2, so it wraps to 6 as well, and going
  // on from 6 reaches 10, past the end, and wraps to 0.
  const Case cases[] = {
      {"", 0, 4},     {"next", 4, 4}, {"next", 8, 2}, {"next", 0, 4},
      // Back from the first page: the last full page, not a page boundary.
      {"prev", 6, 4}, {"prev", 2, 4}, {"prev", 6, 4}, {"next", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.click) + " to " + std::to_string(c.first));
    if (std::string(c.click) == "next") handler->OnNextClick();
    if (std::string(c.click) == "prev") handler->OnPreviousClick();
    h.Step();
    EXPECT_EQ(handler->_startIndex, c.first);
    EXPECT_EQ(FirstShown(), c.first);
    EXPECT_EQ(static_cast<int>(handler->VisibleItems().size()), c.count);
    // The items of the page before are gone.
    EXPECT_EQ(static_cast<int>(FindObjectsOfType<SB::StickerBookSpawnable>().size()), c.count);
  }
}

TEST_F(StickerBook, AShortCatalogueIsOnePageAndATooNarrowStripShowsOne) {
  // Three stickers in room for six: the last full page would start at 3 - 6 = -3, so the start
  // index has to be held at 0 both ways.
  Make(3, 6.0f);
  handler->OnPreviousClick();
  EXPECT_EQ(handler->_startIndex, 0);
  handler->OnNextClick();
  EXPECT_EQ(handler->_startIndex, 0);
  EXPECT_EQ(handler->VisibleItems().size(), 3u);

  // Half a unit holds no whole item, yet the page size must not fall to zero. The second
  // InitializeGame on the same handler also has to replace the three items already shown.
  handler->_viewPortWidth = 0.5f;
  handler->InitializeGame();
  EXPECT_EQ(handler->_numberOfItemsToBeInScreen, 1);
  EXPECT_EQ(handler->VisibleItems().size(), 1u);
}

TEST_F(StickerBook, ATapMakesNoSticker) {
  Make(3, 6.0f);
  GameObject* item = handler->VisibleItems().front().get();
  h.Step();
  test::Pointer(h).TapAt(item->transform()->position());
  h.Step();
  // Checked twice: the maker holds no sticker, and none exists anywhere in the scene.
  EXPECT_EQ(item->GetComponent<SB::CreateTapAndDrag>()->CreatedObject.get(), nullptr);
  EXPECT_TRUE(FindObjectsOfType<SB::StickerController>().empty());
}

// Three drops in one book, with `placed` carried through: only the first may raise it.
TEST_F(StickerBook, AStickerStaysOnThePageGoesOffTheBookAndShrinksOnTheBin) {
  Make(3, 6.0f);
  Ref<GameObject> kept = DragOut({-1, 1.5f, 0});
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->transform()->parent(), pages[0]->transform());
  EXPECT_EQ(placed, 1);
  EXPECT_TRUE(kept->GetComponent<Animator>()->enabled());
  EXPECT_NEAR(kept->transform()->position().x, -1.0f, 0.05f);

  // One unit below the page's lower edge at y = -1, and clear of the bin.
  Ref<GameObject> lost(DragOut({0, -2.0f, 0}));
  h.Step();
  EXPECT_FALSE(lost);
  EXPECT_EQ(placed, 1);

  // The bin lies on the page: a drop there is a drop on the bin.
  Ref<GameObject> binned = DragOut({2.5f, 0, 0});
  // Unlike the sticker dropped off the book, this one still exists: it is marked deleted, can no
  // longer be dragged and is scaled down to nothing.
  ASSERT_TRUE(binned);
  auto* controller = binned->GetComponent<SB::StickerController>();
  EXPECT_TRUE(controller->Deleted());
  EXPECT_FALSE(controller->GetDraggable()->isDraggable);
  EXPECT_EQ(placed, 1);
  EXPECT_NEAR(binned->transform()->localScale().x, 0.0f, 1e-3f);
}

// Both pages cover the same area, so the drop point alone can't choose between them; the later
// entry in the handler's list wins.
TEST_F(StickerBook, WithTwoPagesShownStickersGoUnderTheLaterOne) {
  Make(3, 6.0f, /*twoPagesShown=*/true);
  Ref<GameObject> s = DragOut({0, 1.5f, 0});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->transform()->parent(), pages[1]->transform());
  // Only the kitchen shown: after the pages are told, the next sticker goes there.
  pages[1]->SetActive(false);
  handler->UpdateParents();
  s = DragOut({-1.5f, 1.5f, 0});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->transform()->parent(), pages[0]->transform());
}

TEST_F(StickerBook, APlacedStickerMovesInsideTheBookAndComesInFrontWhenTouched) {
  Make(3, 6.0f);
  Ref<GameObject> first = DragOut({-1, 1.5f, 0});
  Ref<GameObject> second = DragOut({1, 1.5f, 0});
  ASSERT_TRUE(first && second);
  auto* a = first->GetComponent<SortingGroup>();
  auto* b = second->GetComponent<SortingGroup>();
  // The sticker made last starts in front; touching the first one must turn this round.
  EXPECT_GT(b->sortingOrder, a->sortingOrder);
  // Dragged far out of the book, it stays inside the book's box.
  test::Pointer finger(h);
  // The target is three units past the page's left edge at x = -3 but still on the screen.
  finger.DragWorld(first->transform()->position(), {-6, 1.5f, 0}, 12);
  h.Advance(1.0);
  EXPECT_GT(a->sortingOrder, b->sortingOrder);
  // Sorting orders compare only within one layer, so coming in front must not change the layer.
  EXPECT_EQ(a->sortingLayerName(), "Midground");
  EXPECT_GE(first->transform()->position().x, -3.0f - 1e-3f);
  // Moving a sticker already in the book is not a new placement.
  EXPECT_EQ(placed, 2);
}

TEST_F(StickerBook, TheStripHidesWhileAStickerIsDragged) {
  Make(3, 6.0f);
  GameObject* item = handler->VisibleItems().front().get();
  item->transform()->set_position({-5, -2.8f, 0});
  h.Step();
  test::Pointer finger(h);
  finger.PressAt(item->transform()->position());
  // Twenty moves of 0.2 end at (-1, 1.2), the release point. Nothing else advances time before the
  // next check, so the press and these moves must last as long as the 0.2 second slide; with far
  // fewer the strip could be caught halfway.
  for (int i = 1; i <= 20; ++i) finger.MoveTo(Vector3{-5, -2.8f, 0} + Vector3{0.2f, 0.2f, 0} * static_cast<float>(i));
  EXPECT_NEAR(handler->scrollView->position().y, -5.0f, 1e-3f);
  finger.ReleaseAt({-1, 1.2f, 0});
  h.Advance(0.5);
  EXPECT_NEAR(handler->scrollView->position().y, -2.8f, 1e-3f);
}

}  // namespace
