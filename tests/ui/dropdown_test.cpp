/*
 * Drives a dropdown with three language options, once from code and once by taps. The fixture
 * places it at x 100 to 300, y 400 to 440, and records the values its change event passes in a
 * list. The tests compare that list with the caption text, so a silent change can be told from a
 * notified one.
 */
#include "ui_fixture.h"

namespace uitest {

class DropdownTest : public UIScene {
 protected:
  void SetUp() override {
    UIScene::SetUp();
    Canvas* canvas = MakeCanvas();
    Image* image = ImageAt("Dropdown", canvas, {100, 400}, {200, 40});
    dropdown = image->gameObject()->AddComponent<Dropdown>();
    auto* caption = Fill("Label", image)->gameObject()->AddComponent<Text>();
    // The label fills the image, so it stays out of raycasts to leave the image as what a tap
    // hits.
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->AddOptions(std::vector<std::string>{"English", "Deutsch", "Francais"});
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    h.Step();
  }
  Dropdown* dropdown = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, SettingTheValueShowsItAndRaisesOnlyOnChange) {
  EXPECT_EQ(dropdown->captionText->text, "English");
  dropdown->set_value(2);
  dropdown->set_value(2);
  dropdown->set_value(9);  // clamped to the last option: no change
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(dropdown->captionText->text, "Francais");
  dropdown->SetValueWithoutNotify(0);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(dropdown->captionText->text, "English");
}

TEST_F(DropdownTest, AClickOpensTheListAndPickingAnItemClosesIt) {
  pointer.Tap({200, 420});
  ASSERT_TRUE(dropdown->IsExpanded());
  h.Step();
  // The list hangs below the dropdown: the second item is 40..80 px under its bottom edge.
  pointer.Tap({200, 340});
  h.Step();
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(changes, (std::vector<int>{1}));
  EXPECT_EQ(dropdown->captionText->text, "Deutsch");
}

}  // namespace uitest
