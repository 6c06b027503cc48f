// The small scene components: the loading bar's count, clouds wrapping, the gyroscope parallax,
// the fruit chooser, the balloon reset and pictures to Base64 and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "minigame/cooking/SmallSceneComponents.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/render/base64.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/sdk/registry.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

using namespace engine;

namespace {

// The shares 0.625 and 0.375 are exact in binary, so 62.5 and 37.5 are true ties: the first goes
// down to 62, where rounding halves up would give 63, and the second goes up to 38. Shares below 0
// or above 1 are held to 0% and 100%.
TEST(ProressBar, PercentRoundsHalvesToEvenAndHoldsToTheEnds) {
  struct Case { float share; const char* text; };
  for (const Case c : {Case{0.5f, "50%"}, Case{0.625f, "62%"}, Case{0.375f, "38%"}, Case{0.0f, "0%"},
                       Case{-1.0f, "0%"}, Case{2.0f, "100%"}})
    EXPECT_EQ(game::ProressBar::PercentText(c.share), c.text) << c.share;
}

TEST(ProressBar, CountsUpOverItsDurationThenCompletesOnce) {
  test::Harness h;
  game::ProressBar* bar = nullptr;
  Text* text = nullptr;
  {
    // The scope closes before the first frame runs, so the bar already has its text and duration
    // when it starts to count.
    BuildScope build;
    auto* g = GameObject::Create("Loading");
    text = g->AddComponent<Text>();
    bar = g->AddComponent<game::ProressBar>();
    bar->percentageText = text;
    bar->duration = 2.0f;
  }
  int completed = 0;
  // Added before the first frame, so no completion can be missed.
  bar->onComplete.AddListener([&] { ++completed; });
  h.Step();
  h.Advance(1.0);
  // After one of two seconds the bar is halfway. The tolerance of 0.02 seconds is one percent of
  // the duration, which is why the text may read 49%, 50% or 51%.
  EXPECT_NEAR(bar->elapsedTime, 1.0f, 0.02f);
  EXPECT_TRUE(text->text == "49%" || text->text == "50%" || text->text == "51%") << text->text;
  EXPECT_EQ(completed, 0);
  // Brings the total to about 2.5 seconds, past the duration of 2. The further second below shows
  // that a finished bar does not complete again.
  h.Advance(1.5);
  EXPECT_EQ(text->text, "100%");
  EXPECT_EQ(completed, 1);
  h.Advance(1.0);
  EXPECT_EQ(completed, 1);
}

TEST(ContinuousScrolling, ACloudPastTheLeftEdgeComesBackOnTheRightInTheSameFrame) {
  test::Harness h;
  Transform *gone = nullptr, *inside = nullptr;
  game::ContinuousScrolling* sky = nullptr;
  {
    BuildScope build;
    // An orthographic size of 5 is half the height, so the view is 10 units high, and an aspect of
    // 2 makes it 20 wide.
    test::MainCamera(5.0f)->set_aspect(2.0f);  // 20 units wide
    auto* g = GameObject::Create("Clouds");
    gone = GameObject::Create("Gone", g->transform())->transform();
    // The limit is half the width plus a margin of 2, so x = -12. Starting 0.01 beyond it, the
    // cloud must wrap in the first frame.
    gone->set_position({-(10.0f + 2.0f) - 0.01f, 3, 1});
    inside = GameObject::Create("Inside", g->transform())->transform();
    inside->set_position({0, 1, 0});
    sky = g->AddComponent<game::ContinuousScrolling>();
  }
  h.Step();
  EXPECT_FLOAT_EQ(sky->screenWidth, 20.0f);
  // Exactly 12 is expected, so the wrap sets the position. Adding 24 to the old x would give about
  // 11.99. The other two axes keep their values.
  EXPECT_FLOAT_EQ(gone->position().x, 12.0f);
  EXPECT_FLOAT_EQ(gone->position().y, 3.0f);
  EXPECT_FLOAT_EQ(gone->position().z, 1.0f);
  // Clouds inside the view drift left at 2 units a second, and a single frame has passed.
  EXPECT_NEAR(inside->position().x, -2.0f * static_cast<float>(h.frameSeconds()), 1e-5f);
}

// A gyroscope whose turning rate the test sets by hand. It is reported as supported, and the on
// flag shows whether the effect has switched it on.
class TurningGyroscope : public sdk::IGyroscope {
 public:
  bool supported() const override { return true; }
  bool enabled() const override { return on; }
  void set_enabled(bool e) override { on = e; }
  Vector3 rotationRate() const override { return rate; }
  Quaternion attitude() const override { return Quaternion(1, 0, 0, 0); }
  // Starts off, so finding it on after a frame proves that the effect did it.
  bool on = false;
  Vector3 rate{0.0f};
};

// No gyroscope is installed here. The effect is expected to switch itself off and leave the object
// where it was, z included.
TEST(GyroParallaxEffect, WithoutAGyroscopeNothingMoves) {
  test::Harness h;
  Transform* t = nullptr;
  game::DarazerIzod::Test::GyroParallaxEffect* effect = nullptr;
  {
    BuildScope build;
    t = GameObject::Create("Hills")->transform();
    t->set_position({1, 2, 3});
    effect = t->gameObject()->AddComponent<game::DarazerIzod::Test::GyroParallaxEffect>();
  }
  h.Advance(1.0);
  EXPECT_FALSE(effect->enabled());
  EXPECT_EQ(t->position(), Vector3(1, 2, 3));
}

TEST(GyroParallaxEffect, FollowsTheTurningWithinHalfAUnitAndFlat) {
  test::Harness h;
  auto owned = std::make_unique<TurningGyroscope>();
  // Ownership moves to the registry on the next line. This plain pointer is kept to steer the
  // device, and it is not used after sdk::Reset().
  TurningGyroscope* gyro = owned.get();
  // Installed before the effect is built, since an effect that finds no gyroscope disables itself.
  sdk::Install(std::unique_ptr<sdk::IGyroscope>(std::move(owned)));
  gyro->rate = {4.0f, 2.0f, 0.0f};  // about x, about y
  Transform* t = nullptr;
  {
    BuildScope build;
    t = GameObject::Create("Hills")->transform();
    t->set_position({1, 2, 3});
    auto* effect = t->gameObject()->AddComponent<game::DarazerIzod::Test::GyroParallaxEffect>();
    effect->_speedModifier = 0.5f;
  }
  h.Step();
  EXPECT_TRUE(gyro->on);
  // One frame moved x by rate.y, y by rate.x, each times 0.5 a second.
  EXPECT_NEAR(t->position().x, 1.0f + 2.0f * 0.5f * static_cast<float>(h.frameSeconds()), 1e-4f);
  // The object started at z = 3. The effect flattens it to 0 while it follows the turning.
  EXPECT_EQ(t->position().z, 0.0f);
  // Five seconds at 1 unit a second in x and 2 in y would go far past the limit, so both axes stop
  // half a unit from the start: 1 + 0.5 and 2 + 0.5.
  h.Advance(5.0);
  EXPECT_NEAR(t->position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(t->position().y, 2.5f, 1e-5f);
  // Switched off under it: switched on again and that frame skipped.
  gyro->on = false;
  // The turning is reversed so that the skipped frame can be seen: if it were applied, x would
  // already have moved back from 1.5.
  gyro->rate = {-4.0f, -2.0f, 0.0f};
  h.Step();
  EXPECT_TRUE(gyro->on);
  EXPECT_NEAR(t->position().x, 1.5f, 1e-5f);
  // The registry is shared by the tests in the program. A gyroscope left in it would break the
  // test that expects none.
  sdk::Reset();
}

TEST(FlexiFruitsGameManager, OnlyTheChosenFruitShowsAndItsButtonIsSpent) {
  test::Harness h;
  game::FarmScripts::FlexiFruitsGameManager* manager = nullptr;
  {
    BuildScope build;
    manager = GameObject::Create("Fruits")->AddComponent<game::FarmScripts::FlexiFruitsGameManager>();
    // Button and fruit are matched by their position in the two lists, so both are filled in the
    // same pass.
    for (const char* name : {"Apple", "Pear", "Plum"}) {
      auto* button = GameObject::Create(name)->AddComponent<Button>();
      button->gameObject()->AddComponent<Image>();
      manager->_buttons.emplace_back(button);
      manager->fruits.emplace_back(GameObject::Create(name));
    }
  }
  h.Step();
  auto shown = [&](size_t i) { return manager->fruits[i]->activeSelf(); };
  // A spent button can no longer be pressed and its picture is switched off. Both must hold.
  auto spent = [&](size_t i) {
    return !manager->_buttons[i]->interactable() && !manager->_buttons[i]->GetComponent<Image>()->enabled();
  };
  manager->OnButtonClick(manager->_buttons[1].get());
  EXPECT_TRUE(!shown(0) && shown(1) && !shown(2));
  EXPECT_TRUE(!spent(0) && spent(1) && !spent(2));
  // A second choice has to undo the first: the pear is hidden and its button comes back as the
  // plum's is spent.
  manager->OnButtonClick(manager->_buttons[2].get());
  EXPECT_TRUE(!shown(0) && !shown(1) && shown(2));
  EXPECT_TRUE(!spent(0) && !spent(1) && spent(2));
}

TEST(BalloonPopManager, ShowingItGrowsTheBalloonsAgainAndTheSkipButtonRests) {
  test::Harness h;
  game::FarmScripts::BalloonPopManager* manager = nullptr;
  game::MavoBase::GameUtils::Scripts::Counter* counter = nullptr;
  Button* skip = nullptr;
  {
    BuildScope build;
    auto* g = GameObject::Create("Balloons");
    // Built switched off, so that the SetActive(true) below is the moment the manager resets its
    // balloons and counter.
    g->SetActive(false);
    manager = g->AddComponent<game::FarmScripts::BalloonPopManager>();
    for (int i = 0; i < 2; ++i) {
      auto* b = GameObject::Create("Balloon", g->transform());
      b->SetActive(false);
      manager->_balloons.emplace_back(b);
    }
    // The counter is a child of the manager's object and is not assigned to any of its fields
    // here. It is set to 4 so that the reset to 0 is visible.
    counter = GameObject::Create("Counter", g->transform())->AddComponent<game::MavoBase::GameUtils::Scripts::Counter>();
    counter->currValue = 4;
    skip = GameObject::Create("Skip")->AddComponent<Button>();
    manager->_skipButton = skip;
  }
  manager->gameObject()->SetActive(true);
  // No frame has run since the object was shown, so the balloons are already active but still at
  // scale zero, the start of their growth.
  for (const auto& b : manager->_balloons) {
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform()->localScale(), Vector3(0.0f));
  }
  EXPECT_EQ(counter->currValue, 0);
  manager->PlayAnimation();
  // The two checks, at 2.9 and 3.1 seconds, pin the button's rest to about three seconds.
  h.Advance(2.9);
  EXPECT_FALSE(skip->interactable());
  h.Advance(0.2);
  EXPECT_TRUE(skip->interactable());
  manager->gameObject()->SetActive(false);
  for (const auto& b : manager->_balloons) EXPECT_FALSE(b->activeSelf());
}

class TextureAndStringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets path is global, so the old one is saved before it is pointed at this test's own
    // folder, and TearDown puts it back. TearDown also runs when an ASSERT in SetUp fails.
    old_ = Application::assetsPath();
    assets_ = h.dataDir() / "assets";
    std::filesystem::create_directories(assets_ / "Pictures");
    Application::SetAssetsPath(assets_.string());
    // Width and height differ, so a mix-up of the two would show after the round trip.
    auto picture = Texture2D::Create(3, 2);
    picture->SetPixel(0, 0, Color(1, 0, 0, 1));
    picture->Apply();
    const auto png = picture->EncodeToPNG();
    ASSERT_TRUE(files::WriteBytes((assets_ / "Pictures" / "Sushi.png").string(), png));
    BuildScope build;
    auto* g = GameObject::Create("Converter");
    image = GameObject::Create("Picture")->AddComponent<Image>();
    converter = g->AddComponent<game::TextureAndString>();
    converter->_image = image;
  }
  void TearDown() override { Application::SetAssetsPath(old_); }

  test::Harness h;
  game::TextureAndString* converter = nullptr;
  Image* image = nullptr;

 private:
  std::string old_;
  std::filesystem::path assets_;
};

TEST_F(TextureAndStringTest, APictureBecomesTextAndComesBackWhole) {
  // The leading "Assets/" stands for the folder set in SetUp, so this names the picture written
  // there.
  converter->TexturePath = "Assets/Pictures/Sushi.png";
  converter->ConvertToString();
  ASSERT_FALSE(converter->ConvertedString.empty());
  EXPECT_TRUE(h.LogContains("Base64 String: " + converter->ConvertedString));
  converter->LoadImage();
  ASSERT_TRUE(image->sprite);
  const auto& texture = image->sprite->texture();
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  // PNG keeps pixels without loss, so the colour can be compared exactly.
  EXPECT_EQ(texture->GetPixel(0, 0), Color(1, 0, 0, 1));
  // The pivot is in pixels and lies in the middle: half of 3 and half of 2.
  EXPECT_EQ(image->sprite->pivot(), Vector2(1.5f, 1.0f));
}

TEST_F(TextureAndStringTest, BadTextOrABadPathLeavesThePictureAndSaysWhy) {
  auto kept = Sprite::Create(Texture2D::Create(1, 1), Rect(0, 0, 1, 1));
  image->sprite = kept;
  struct Case { const char* text; };
  for (const Case c : {Case{"not base64!"}, Case{"abc"}, Case{"aGVsbG8="} /* "hello": not a picture */}) {
    // Cleared for each text, so that every failure has to log its own message.
    h.ClearLog();
    converter->LoadImageFromBase64(c.text);
    EXPECT_TRUE(h.LogContains("Failed to load image from base64: ")) << c.text;
    EXPECT_EQ(image->sprite, kept) << c.text;
  }
  // A path that walks out of the packaged folder is not read.
  for (const char* path : {"Assets/../../secret.png", "/etc/hostname", "Assets/Pictures/none.png"}) {
    // A marker value: if the path is refused or the file is not there, the earlier text must
    // survive instead of being emptied.
    converter->ConvertedString = "before";
    converter->TexturePath = path;
    converter->ConvertToString();
    EXPECT_EQ(converter->ConvertedString, "before") << path;
  }
}

}  // namespace
