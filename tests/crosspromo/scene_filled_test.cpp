// The promotion buttons and panels filled from scene data, and the older store layout tool.
#include <gtest/gtest.h>

#include "common/UiBuild.h"
#include "crosspromo/CrossPromoHooks.h"
#include "crosspromo/PombleStoreSerializerOLD.h"
#include "crosspromo/SceneFilledMoreApps.h"
#include "engine/render/texture.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"
#include "engine/ui/layout.h"

using namespace engine;
using game::DarazerIzod_::Scripts::CookingSelectionScreenMoreApps;
namespace Old = game::ZizuVazUdivaz::Modules::PombleStore;

namespace {

// The name is set on the texture, not the sprite, because PictureOf reads it from there to tell
// pictures apart.
std::shared_ptr<Sprite> Picture(const char* name) {
  auto tex = std::make_shared<Texture2D>(4, 4);
  tex->set_name(name);
  return Sprite::Create(tex, Rect(0, 0, 4, 4));
}

// A selection row of `buttons` buttons over `entries` data entries.
CookingSelectionScreenMoreApps* Row(int buttons, int entries, bool shuffle) {
  // The buttons, entries and shuffle flag are set after AddComponent, so the row must not read
  // them before the caller's first Step. Entry i has picture "p<i>" and a link ending in "a<i>",
  // which lets a test match a button to its entry.
  auto* canvas = game::UiBuild::Canvas();
  auto* row = GameObject::Create("Row", canvas->transform())->AddComponent<CookingSelectionScreenMoreApps>();
  for (int i = 0; i < buttons; ++i) {
    auto* image = RectTransform::Create("B" + std::to_string(i), row->transform())->gameObject()->AddComponent<Image>();
    row->_moreAppButtonList.push_back(image->gameObject()->AddComponent<Button>());
  }
  for (int i = 0; i < entries; ++i)
    row->_moreAppDatas.push_back({"app", Picture(("p" + std::to_string(i)).c_str()), "market://details?id=a" + std::to_string(i)});
  row->_shouldShuffle = shuffle;
  return row;
}

// A button without a sprite gives "", so an unfilled one can be compared like the others.
std::string PictureOf(Button* b) {
  auto& s = b->GetComponent<Image>()->sprite;
  return s ? s->texture()->name() : "";
}

}  // namespace

// With five buttons and three entries, buttons 0 to 2 show p0 to p2 and the last two stay blank.
// All five are clicked, and the three opened links show that the blank ones do nothing.
TEST(SelectionRow, OnlyAsManyButtonsAsEntriesGetAPictureAndALink) {
  test::Harness h;
  auto* row = Row(5, 3, false);
  h.Step(2);
  for (int i = 0; i < 5; ++i) {
    Button* b = row->_moreAppButtonList[i].get();
    EXPECT_EQ(PictureOf(b), i < 3 ? "p" + std::to_string(i) : "") << i;
    b->onClick.Invoke();
  }
  EXPECT_EQ(sdk::Local<sdk::LocalUrlOpener>().opened(),
            (std::vector<std::string>{"market://details?id=a0", "market://details?id=a1", "market://details?id=a2"}));
}

TEST(SelectionRow, TheShuffledOrderIsDrawnOnceAndKeptWhenTheScreenComesBack) {
  test::Harness h;
  auto* first = Row(4, 4, true);
  h.Step(2);
  std::vector<std::string> order;
  for (auto& b : first->_moreAppButtonList) order.push_back(PictureOf(b.get()));
  // The row's parent is its canvas, so the whole screen goes, and `first` must not be used after
  // this. The order has to outlive the row to be found again by the second one.
  Destroy(first->transform()->parent()->gameObject());
  h.Step(1);
  auto* again = Row(4, 4, true);
  h.Step(2);
  std::vector<std::string> later;
  for (auto& b : again->_moreAppButtonList) later.push_back(PictureOf(b.get()));
  EXPECT_EQ(later, order);
  // Sorting shows that no app is lost or doubled. The test does not ask for an order other than p0
  // to p3, since a shuffle may happen to give that one.
  std::vector<std::string> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"p0", "p1", "p2", "p3"})) << "each app once";
}

TEST(AppLinksPanel, OpensClosesWithTheBackKeyAndScrollsToShowItselfOnlyOnce) {
  test::Harness h;
  // Takes the place of the game's back-key stack. The hooks below hold it by reference.
  std::vector<Action> stack;
  game::CrossPromo::Hooks::RegisterBackAction = [&](Action a) { stack.push_back(std::move(a)); };
  // Removes an action only when it is equal to the top one, so the handler must hand back the same
  // action it registered.
  game::CrossPromo::Hooks::DeregisterBackAction = [&](const Action& a) {
    if (!stack.empty() && stack.back() == a) stack.pop_back();
  };
  auto* canvas = game::UiBuild::Canvas();
  auto* root = GameObject::Create("Links", canvas->transform());
  auto* handler = root->AddComponent<game::FWPlusMoreAppsHandler>();
  auto* panel = RectTransform::Create("Panel", root->transform());
  handler->panel = panel->gameObject();
  // The view is 200 high and its content 900, which leaves 700 to scroll. Without that overflow
  // the opening scroll would have nothing to show.
  auto* view = game::UiBuild::Rect("View", panel->transform(), {0.5f, 0.5f}, {0, 0}, {300, 200});
  view->gameObject()->AddComponent<Image>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  auto* content = RectTransform::Create("Content", view->transform());
  content->set_anchorMin({0, 1});
  content->set_anchorMax({1, 1});
  content->set_pivot({0.5f, 1});
  content->set_sizeDelta({0, 900});
  scroll->content = content;
  handler->scrollRect = scroll;
  handler->closeButton = game::UiBuild::Rect("Close", panel->transform(), {1, 1}, {0, 0}, {50, 50})
                             ->gameObject()->AddComponent<Button>();
  handler->touchBlocker = RectTransform::Create("Blocker", root->transform())->gameObject();
  // Blocker and panel start hidden, so what is active after ShowMoreApps was made so by that call.
  handler->touchBlocker->SetActive(false);
  panel->gameObject()->SetActive(false);
  h.Step(2);

  handler->ShowMoreApps();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(handler->touchBlocker->activeSelf()) << "touch waits while it scrolls to show itself";
  // One second in, the list has left the top, where the position is 1. Five seconds in, it is back
  // there and touch is free again.
  h.Advance(1.0);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f);
  h.Advance(4.0);
  EXPECT_FALSE(handler->touchBlocker->activeSelf());
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
  ASSERT_EQ(stack.size(), 1u);
  // Running the registered action plays the part of the back key. The stack empties only through
  // the deregister hook, so this also proves that closing takes the action off.
  stack.back()();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(stack.empty());

  handler->ShowMoreApps();
  EXPECT_FALSE(handler->touchBlocker->activeSelf()) << "the show-off scroll runs on the first opening only";
  // The close button is the second way out and must hide the panel just as the back key does.
  handler->closeButton->onClick.Invoke();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // Cleared because both hooks refer to the local `stack`, which ends with this test.
  game::CrossPromo::Hooks::RegisterBackAction = nullptr;
  game::CrossPromo::Hooks::DeregisterBackAction = nullptr;
}

TEST(AdvertButton, SlidesOutAndBackInWithTheNextPicture) {
  // One picture and three: the advert must slide in both cases, though with a single picture the
  // next one is the same again.
  for (int pictures : {1, 3}) {
    test::Harness h;
    auto* canvas = game::UiBuild::Canvas();
    auto* advert = GameObject::Create("Advert", canvas->transform())->AddComponent<game::FWPlusMoreAppButton>();
    auto* image = game::UiBuild::Rect("Ad", canvas->transform(), {0.5f, 0.5f}, {100, 0}, {120, 120})
                      ->gameObject()->AddComponent<Image>();
    advert->adImage = image;
    for (int i = 0; i < pictures; ++i) advert->ads.push_back(Picture(("ad" + std::to_string(i)).c_str()));
    h.Step(1);
    EXPECT_EQ(image->sprite, advert->ads[0]);
    // The slide out is under way 2.1 seconds after the first step, and 0.6 seconds later the image
    // is back at x = 100 with its new picture.
    h.Advance(2.1);
    EXPECT_LT(image->GetComponent<RectTransform>()->anchoredPosition().x, 100) << "sliding out to the left";
    h.Advance(0.6);
    // With three pictures the second one follows, index 1. With one picture the index returns to
    // 0.
    EXPECT_EQ(image->sprite, advert->ads[pictures > 1 ? 1 : 0]);
    EXPECT_FLOAT_EQ(image->GetComponent<RectTransform>()->anchoredPosition().x, 100) << "back at its place";
  }
}

TEST(DriftingScroll, DriftsDownTurnsAtTheEndAndPausesASecondAfterTheChildScrolls) {
  test::Harness h;
  auto* view = game::UiBuild::Rect("View", game::UiBuild::Canvas()->transform(), {0.5f, 0.5f}, {0, 0}, {300, 200});
  view->gameObject()->AddComponent<Image>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  // Clamped keeps the content from being pulled past its ends, so the drift meets a firm bottom to
  // turn at.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  auto* content = RectTransform::Create("Content", view->transform());
  content->set_sizeDelta({0, 900});
  scroll->content = content;
  auto* drift = view->gameObject()->AddComponent<game::MoreAppsAutoScroll>();
  drift->scrollRect = scroll;
  drift->autoScrollSpeed = 0.5f;
  // 1 is the top and 0 the bottom, so drifting down lowers the number.
  scroll->set_verticalNormalizedPosition(1);
  h.Step(1);
  float top = scroll->verticalNormalizedPosition();
  h.Advance(0.5);
  EXPECT_LT(scroll->verticalNormalizedPosition(), top);
  h.Advance(2.5);
  // Direction 1 is upwards and -1 downwards. Three seconds after the start the drift has reached
  // the bottom and turned.
  EXPECT_FLOAT_EQ(drift->scrollDirection(), 1) << "turned at the bottom";
  EXPECT_FALSE(drift->userInteracting());

  float at = scroll->verticalNormalizedPosition();
  // The position is set from outside, not by the drift, and that alone counts as the child
  // scrolling. The jump goes down while the drift was going up, so the direction must change to -1
  // to follow the child.
  scroll->set_verticalNormalizedPosition(at - 0.2f);  // the child drags it down
  h.Step(1);
  EXPECT_TRUE(drift->userInteracting());
  EXPECT_FLOAT_EQ(drift->scrollDirection(), -1);
  float held = scroll->verticalNormalizedPosition();
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), held) << "no drift while the child scrolls";
  // 0.5 and 0.7 make 1.2 seconds since the jump, just past the one-second pause.
  h.Advance(0.7);
  EXPECT_FALSE(drift->userInteracting());

  // Hidden and shown again (as a panel that decides late whether it shows), it drifts on.
  view->gameObject()->SetActive(false);
  h.Step(1);
  view->gameObject()->SetActive(true);
  float shown = scroll->verticalNormalizedPosition();
  h.Advance(0.5);
  // Only a change is asked for, as the drift may be going either way by now.
  EXPECT_NE(scroll->verticalNormalizedPosition(), shown);
}

// Writes two tiles as text, reads them into another area and compares. The second area starts with
// a different width and a tile of its own, so a reader that left either alone would be noticed.
TEST(OldStoreLayout, TheWrittenArrangementBuildsTheSameTilesAgain) {
  test::Harness h;
  auto* canvas = game::UiBuild::Canvas();
  auto* area = game::UiBuild::Rect("Area", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {800, 300});
  // The scale differs on each axis, so swapped or dropped values would show. The tile's name also
  // ends its store link, which ties the rebuilt tile to its source.
  auto tile = [&](const char* name, Vector2 pos, Vector2 size, const char* url) {
    auto* r = game::UiBuild::Rect(name, area->transform(), {0, 1}, pos, size);
    r->transform()->set_localScale({1.5f, 0.5f, 1});
    auto* data = r->gameObject()->AddComponent<Old::PombleStoreAppDataOLD>();
    data->imageURL = url;
    data->platformSpecificURL.googlePlayURL = std::string("market://details?id=") + name;
  };
  tile("Cake", {100, -80}, {150, 150}, "");
  tile("Pie", {300, -80}, {310, 150}, "");
  auto* writer = area->gameObject()->AddComponent<Old::PombleStoreSerializerOLD>();
  writer->content = area;
  h.Step(1);
  std::string text = writer->Serialize();
  EXPECT_LT(text.find("\"contentWidth\""), text.find("\"items\""));
  EXPECT_NE(text.find("\n  "), std::string::npos) << "indented";

  auto* other = game::UiBuild::Rect("Other", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {100, 300});
  // A tile for Deserialize to clear away. No step runs between reading and counting, so it must be
  // gone at once: two children, not three.
  game::UiBuild::Rect("Old", other->transform(), {0, 1}, {0, 0}, {10, 10});
  auto* reader = other->gameObject()->AddComponent<Old::PombleStoreSerializerOLD>();
  reader->content = other;
  h.Step(1);
  reader->Deserialize(text);
  ASSERT_EQ(other->transform()->childCount(), 2) << "what was there went at once";
  // The content takes the written width, 800 in place of its own 100.
  EXPECT_EQ(other->sizeDelta().x, 800);
  auto* pie = other->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(pie->name(), "Pie Deserialized");
  EXPECT_EQ(pie->GetComponent<RectTransform>()->sizeDelta(), Vector2(310, 150));
  EXPECT_EQ(pie->GetComponent<RectTransform>()->anchoredPosition(), Vector2(300, -80));
  // x and y come back as written, while z is expected as 0 although the source tile had 1.
  EXPECT_EQ(pie->transform()->localScale(), Vector3(1.5f, 0.5f, 0));
  EXPECT_EQ(pie->GetComponent<Old::PombleStoreAppDataOLD>()->platformSpecificURL.GetPlatformSpecificURL(),
            "market://details?id=Pie");
  // The source tiles were given no Button here, so this one was added while reading, along with
  // its click handler.
  pie->GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(h.LogContains("Clicked on Pie"));

  // Unreadable text has to be refused before the old tiles are cleared, or the area would end up
  // empty.
  reader->Deserialize("not a layout");
  EXPECT_TRUE(h.LogContains("Store layout text is unreadable"));
  EXPECT_EQ(other->transform()->childCount(), 2) << "a bad text changes nothing";
}

TEST(LinkButtons, EachOpensItsLinkAndTakesItsPictureOnlyWhenAskedTo) {
  test::Harness h;
  auto* canvas = game::UiBuild::Canvas();
  auto* links = GameObject::Create("Links", canvas->transform())
                    ->AddComponent<game::MainApp::Scripts::SelectionScene::MoreAppLinksHandler>();
  // Each button starts with the picture "scene", so a test can see whether the handler replaced
  // it.
  auto button = [&](const char* name) {
    auto* image = RectTransform::Create(name, canvas->transform())->gameObject()->AddComponent<Image>();
    image->sprite = Picture("scene");
    return image->gameObject()->AddComponent<Button>();
  };
  game::MainApp::Scripts::SelectionScene::MoreAppLinksHandler::MoreAppsLinkData a, b, c;
  // Three cases: a has a picture of its own and asks for it, b has one but does not ask, c has
  // neither picture nor link.
  a.MoreAppButton = button("A");
  a.ChangeSprite = true;
  a.DefaultSprite = Picture("own");
  a.GPStoreLink = "market://details?id=a";
  b.MoreAppButton = button("B");
  b.DefaultSprite = Picture("unused");
  b.GPStoreLink = "market://details?id=b";
  c.MoreAppButton = button("C");  // no link set
  // The list gets copies of the three entries, but they refer to the same buttons, so the checks
  // can go on using a, b and c.
  links->_moreAppsLinks = {a, b, c};
  h.Step(2);
  EXPECT_EQ(PictureOf(a.MoreAppButton.get()), "own");
  EXPECT_EQ(PictureOf(b.MoreAppButton.get()), "scene");
  // All three are clicked, yet only two links open: c logs that it has none and opens nothing.
  for (auto* x : {&a, &b, &c}) x->MoreAppButton->onClick.Invoke();
  EXPECT_EQ(sdk::Local<sdk::LocalUrlOpener>().opened(),
            (std::vector<std::string>{"market://details?id=a", "market://details?id=b"}));
  EXPECT_TRUE(h.LogContains("No store link is set"));
}
