// Colour by number on a picture of three rooms side by side: rooms 0 and 2 are number 1 (red),
// room 1 is number 2 (blue). Taps land on the picture as a child's do.
#include <gtest/gtest.h>

#include "../../drawing/coloring/coloring_fixture.h"
#include "common/UiBuild.h"
#include "templates/color_by_number/ColorByNumberManager.h"
#include "engine/ui/text.h"

using namespace engine;
namespace UiBuild = game::UiBuild;
using game::MavoBase::GameTemplates::Coloring::ColoringMultipleSprites;
using game::MavoBase::GameTemplates::ColorByNumber::ColorByNumberManager;

namespace {

constexpr int kW = 40, kH = 20;
const Color kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1);

std::vector<std::string> ThreeRooms() {
  std::vector<std::string> rows(kH, "#" + std::string(12, '.') + "#" + std::string(12, '.') + "#" + std::string(12, '.') + "#");
  rows.front() = rows.back() = std::string(kW, '#');
  return rows;
}

// The room a texel column lies in, by its centre.
constexpr int kRoomX[] = {6, 19, 32};

Vector3 WorldOf(int x, int y) { return {(x + 0.5f - kW * 0.5f) / 100.0f, (y + 0.5f - kH * 0.5f) / 100.0f, 0}; }

GameObject* ColourButton() {
  auto* rt = UiBuild::Rect("Button", nullptr, {0.5f, 0}, {0, 60}, {80, 80});
  rt->gameObject()->AddComponent<Image>();
  UiBuild::Rect("Ring", rt->transform(), {0.5f, 0.5f}, {0, 0}, {90, 90})->gameObject()->AddComponent<Image>();
  UiBuild::Label(rt->transform(), "", 30, Color(0, 0, 0, 1));
  rt->gameObject()->AddComponent<Button>();
  return rt->gameObject();
}

struct Book : coloringtest::Screen2D {
  // Markers at texel (x, 10) of each room; `markers` overrides where room markers stand.
  explicit Book(std::vector<Vector3> markers = {WorldOf(kRoomX[0], 10), WorldOf(kRoomX[1], 10), WorldOf(kRoomX[2], 10)}) {
    auto* root = GameObject::Create("ColourByNumber");
    root->SetActive(false);
    auto* canvas = UiBuild::Canvas();
    auto* painterObj = Picture(coloringtest::DrawPicture(ThreeRooms()), "Painter");
    painterObj->transform()->SetParent(root->transform(), true);
    painter = painterObj->AddComponent<ColoringMultipleSprites>();
    painter->set_IsBucketColoring(true);
    painter->UseSpeed = true;
    manager = root->AddComponent<ColorByNumberManager>();
    manager->_button = Prefab("Button", &ColourButton);
    manager->_buttonParent = canvas->transform();
    std::vector<GameObject*> m;
    for (size_t i = 0; i < markers.size(); ++i) {
      m.push_back(GameObject::Create("Marker" + std::to_string(i), root->transform()));
      m.back()->transform()->set_position(markers[i]);
    }
    manager->_colorData = {{kRed, "1", {m[0], m[2]}}, {kBlue, "2", {m[1]}}};
    manager->OnCorrectColor.AddListener(manager, [this] { ++right; });
    manager->OnIncorrectColor.AddListener(manager, [this] { ++wrong; });
    manager->OnGameComplete.AddListener(manager, [this] { ++complete; });
    root->SetActive(true);
    EXPECT_TRUE(h.StepUntil([this] { return painter->Loaded(); }));
    h.Step();
  }
  ~Book() { painter->set_IsBucketColoring(false); }

  void Tap(int room) {
    pointer.Tap(Texel(kRoomX[room] - 3, 4, kW, kH));
    h.Advance(0.6);
  }
  // The colour painted at the middle of a room (rooms 0, 1, 2 are areas 0, 2, 1).
  Color32 Painted(int room) const {
    const size_t area = room == 0 ? 0 : room == 1 ? 2 : 1;
    const auto pad = painter->paddings()[area];
    return coloringtest::At(*painter->paintManagers()[area]->GetResultTexture(), kRoomX[room] - pad.x, 10 - pad.y);
  }
  Button* ButtonFor(int colour) const { return manager->_buttons[static_cast<size_t>(colour)].get(); }
  Image* Ring(int colour) const { return ButtonFor(colour)->transform()->GetChild(0)->GetComponent<Image>(); }

  ColoringMultipleSprites* painter = nullptr;
  ColorByNumberManager* manager = nullptr;
  int right = 0, wrong = 0, complete = 0;
};

const Color32 kWhite32{255, 255, 255, 255}, kRed32{255, 0, 0, 255}, kBlue32{0, 0, 255, 255};

}  // namespace

TEST(ColorByNumber, ButtonsShowTheColoursAndTheirNumbersAndTheFirstIsChosen) {
  Book b;
  ASSERT_EQ(b.manager->_buttons.size(), 2u);
  EXPECT_EQ(b.ButtonFor(0)->GetComponentInChildren<Text>()->text, "1");
  EXPECT_EQ(b.ButtonFor(1)->GetComponentInChildren<Text>()->text, "2");
  EXPECT_EQ(b.ButtonFor(1)->GetComponent<Image>()->color, kBlue);
  EXPECT_EQ(b.Ring(0)->color, Color(0, 0, 0, 1));
  EXPECT_EQ(b.Ring(1)->color, Color(1, 1, 1, 1));
  EXPECT_EQ(b.manager->_colorData[1].Address, 2) << "blue's area comes after red's two";
  b.ButtonFor(1)->Press();
  EXPECT_EQ(b.Ring(0)->color, Color(1, 1, 1, 1));
  EXPECT_EQ(b.Ring(1)->color, Color(0, 0, 0, 1));
  EXPECT_EQ(b.manager->Selected(), 1);
  EXPECT_FALSE(b.h.LogContains("counts as coloured"));
}

TEST(ColorByNumber, ARightColourFillsAWrongOneChangesNothingAndTheLastRightTapCompletesOnce) {
  Book b;
  // Red on the blue room: nothing shows, nothing counts.
  b.Tap(1);
  EXPECT_EQ(b.wrong, 1);
  EXPECT_EQ(b.Painted(1), kWhite32);
  EXPECT_TRUE(b.manager->_colorData[1].ColorAreas[0]->activeSelf());
  // Red on a red room fills it and hides its marker.
  b.Tap(0);
  EXPECT_EQ(b.right, 1);
  EXPECT_EQ(b.Painted(0), kRed32);
  EXPECT_FALSE(b.manager->_colorData[0].ColorAreas[0]->activeSelf());
  // Again: refilled and right, but not counted twice.
  b.Tap(0);
  EXPECT_EQ(b.right, 2);
  EXPECT_EQ(b.manager->_areasColored[0], 1);
  EXPECT_TRUE(b.ButtonFor(0)->gameObject()->activeSelf());
  // The last red area: its button goes though it is chosen, and red stays chosen.
  b.Tap(2);
  EXPECT_FALSE(b.ButtonFor(0)->gameObject()->activeSelf());
  EXPECT_EQ(b.manager->Selected(), 0);
  b.Tap(1);
  EXPECT_EQ(b.wrong, 2);
  EXPECT_EQ(b.Painted(1), kWhite32);
  EXPECT_EQ(b.complete, 0);

  b.ButtonFor(1)->Press();
  // Blue on a red room keeps it red.
  b.Tap(2);
  EXPECT_EQ(b.wrong, 3);
  EXPECT_EQ(b.Painted(2), kRed32);
  // The last right tap: complete on its release, not on the press.
  b.pointer.Press(coloringtest::Screen2D::Texel(kRoomX[1], 4, kW, kH));
  EXPECT_EQ(b.complete, 0);
  b.pointer.Release(coloringtest::Screen2D::Texel(kRoomX[1], 4, kW, kH));
  EXPECT_EQ(b.complete, 1);
  b.h.Advance(0.6);
  EXPECT_EQ(b.Painted(1), kBlue32);
  EXPECT_FALSE(b.ButtonFor(1)->gameObject()->activeSelf());
  b.Tap(1);
  EXPECT_EQ(b.complete, 1) << "raised once";
}

// A marker that stands in no area of its own (off the picture, on a line, or where another
// marker stands) could never be tapped: the picture could never be finished.
TEST(ColorByNumber, AnAreaWhoseMarkerHasNoRegionOfItsOwnCountsAsColoured) {
  struct Case {
    const char* what;
    Vector3 marker;
    std::vector<int> open;
  };
  const Case cases[] = {{"off the picture", {3, 3, 0}, {0, 2}},
                        {"on a line", {(13 - kW * 0.5f) / 100.0f, 0, 0}, {0, 2}},
                        {"in room 0 too", WorldOf(kRoomX[0] + 2, 12), {0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second red marker (area 1) misplaced.
    Book b({WorldOf(kRoomX[0], 10), WorldOf(kRoomX[1], 10), c.marker});
    EXPECT_TRUE(b.h.LogContains("Colour by number: the marker of area 1 (number 1) lies in no area of its own; it counts as coloured"));
    EXPECT_EQ(b.manager->OpenAreas(), c.open);
    b.Tap(0);
    b.ButtonFor(1)->Press();
    b.Tap(1);
    EXPECT_EQ(b.complete, 1);
  }
}
