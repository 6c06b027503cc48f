/*
 * Checks that the saved snow flag, the falling snow and the button's picture agree. Build() sets
 * up the scene and runs one frame, so a saved flag has to be written before it is called. After
 * that, a press on the button drives the handler, which changes the flag, the snow and the
 * picture. The snow object must also obey the flag when no handler is there.
 */
#include <gtest/gtest.h>

#include "shell/features/ChristmasSnowHandler.h"
#include "engine/core/prefs.h"
#include "engine/testing/harness.h"

using namespace engine;
using game::DarazerIzod::FeatureAndModules::ChristmasSnowHandler;
using game::DarazerIzod::FeatureAndModules::ChristmasSnowObject;

namespace {
// A snow button with its two pictures and one snow effect.
class Snow : public ::testing::Test {
 protected:
  void Build(bool withHandler) {
    // Both sprites look the same; the tests tell them apart by pointer.
    on = Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect{0, 0, 4, 4});
    off = Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect{0, 0, 4, 4});
    if (withHandler) {
      auto* rt = RectTransform::Create("SnowButton");
      rt->gameObject()->AddComponent<Image>();
      auto* button = rt->gameObject()->AddComponent<Button>();
      auto* go = GameObject::Create("SnowHandler");
      // The object stays inactive until its fields are set, so the handler's start-up code finds
      // the button and both sprites.
      go->SetActive(false);
      handler = go->AddComponent<ChristmasSnowHandler>();
      handler->snowButton = button;
      handler->snowEnabledSprite = on;
      handler->snowDisabledSprite = off;
      go->SetActive(true);
      image = button->GetComponent<Image>();
    }
    flakes = GameObject::Create("Snowfall");
    flakes->AddComponent<ChristmasSnowObject>();
    h.Step();
  }
  test::Harness h;
  std::shared_ptr<Sprite> on, off;
  ChristmasSnowHandler* handler = nullptr;
  Image* image = nullptr;
  GameObject* flakes = nullptr;
};
}  // namespace

TEST_F(Snow, ASavedOnSetsTheButtonAndTheSnowAtStart) {
  PlayerPrefs::SetInt(ChristmasSnowHandler::SnowPrefsKey, 1);
  Build(true);
  EXPECT_EQ(image->sprite, on);
  EXPECT_TRUE(flakes->activeSelf());
}

TEST_F(Snow, EachClickFlipsTheSavedChoiceTheSnowAndThePicture) {
  Build(true);
  ASSERT_FALSE(flakes->activeSelf()) << "missing = off";
  ASSERT_EQ(image->sprite, off);
  handler->snowButton->Press();
  // The fallback -1 tells a missing key from a saved 0, so this proves that the press wrote the
  // flag. No frame has run since, so the flag and the snow change within the press itself.
  EXPECT_EQ(PlayerPrefs::GetInt("SnowEnabled", -1), 1);
  EXPECT_TRUE(flakes->activeSelf());
  // Two quick clicks: the second reads the saved flag and undoes the first.
  handler->snowButton->Press();
  EXPECT_EQ(PlayerPrefs::GetInt("SnowEnabled", -1), 0);
  EXPECT_FALSE(flakes->activeSelf());
  // The picture turns over time, unlike the flag and the snow. Waiting lets both overlapping flips
  // finish before the final picture and angle are checked.
  h.Advance(1);
  EXPECT_EQ(image->sprite, off) << "the last flip wins";
  EXPECT_NEAR(image->transform()->localEulerAngles().y, 0, 0.5f) << "face-on again";
}

// The flag is saved before the snow object is created, and with no handler in the scene the object
// has to read it by itself.
TEST_F(Snow, WithoutAHandlerTheSnowFollowsTheSavedFlag) {
  PlayerPrefs::SetInt(ChristmasSnowHandler::SnowPrefsKey, 1);
  Build(false);
  EXPECT_TRUE(flakes->activeSelf());
}
