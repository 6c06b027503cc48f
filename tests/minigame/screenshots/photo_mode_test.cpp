// The photo overlay: opening and closing it, snapping, and showing the last picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "minigame/screenshots/PhotoMode.h"
#include "minigame/screenshots/ScreenShotManager.h"
#include "engine/render/render.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

using namespace engine;
using game::GetScreenshot;
using game::PhotoTemplateWrapper;
using game::MavoBase::GameUtils::Scripts::ScreenShotManager;

namespace {

// Builds a blue scene rendered into a 48 x 24 texture, a manager that reads that texture, and a
// wrapper whose template creates the overlay. The tests drive the wrapper and the overlay and
// compare the order of the wrapper's events through seen.
class PhotoMode : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* camGo = GameObject::Create("ShotCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->orthographic = true;
    camera->backgroundColor = Color(0, 0, 1, 1);
    // The size of this texture is where the expected picture rectangle, 48 x 24, comes from in
    // both tests.
    camera->targetTexture = RenderTexture::Create(48, 24);
    auto* managerGo = GameObject::Create("ScreenShotManager");
    // The object stays inactive until _ssTexture is assigned, so the manager first becomes active
    // with its texture in place.
    managerGo->SetActive(false);
    manager = managerGo->AddComponent<ScreenShotManager>();
    manager->_ssTexture = camera->targetTexture;
    managerGo->SetActive(true);

    target = GameObject::Create("Preview");
    target->AddComponent<SpriteRenderer>();
    wrapper = GameObject::Create("PhotoMode")->AddComponent<PhotoTemplateWrapper>();
    // The factory captures this local copy by value, so it holds the preview object itself and
    // doesn't depend on the fixture.
    GameObject* previewTarget = target;
    wrapper->_photoTemplate = Prefab("PhotoOverlay", [previewTarget] {
      auto* go = GameObject::Create("PhotoOverlay");
      go->AddComponent<GetScreenshot>()->_targetSpriteRendererOrImage = previewTarget;
      return go;
    });
    // The four wrapper events share one list, so a test can check their relative order and not
    // just that they fired. The name is copied into a string owned by the listener.
    for (auto [event, name] : {std::pair{&wrapper->OnEnableEvent, "enable"}, std::pair{&wrapper->BeforePhotoClick, "before"},
                               std::pair{&wrapper->OnPhotoClick, "click"}, std::pair{&wrapper->OnDisableEvent, "disable"}})
      event->AddListener(wrapper, [this, n = std::string(name)] { seen.push_back(n); });
  }
  // Looks the overlay up through the wrapper on each call and gives null when no photo is open, so
  // callers assert on it before use.
  GetScreenshot* Overlay() { return wrapper->_activePhoto ? wrapper->_activePhoto->GetComponent<GetScreenshot>() : nullptr; }
  test::Harness h;
  ScreenShotManager* manager = nullptr;
  PhotoTemplateWrapper* wrapper = nullptr;
  GameObject* target = nullptr;
  std::vector<std::string> seen;
};

TEST_F(PhotoMode, SnapTakeShowAndClose) {
  wrapper->EnablePhoto();
  GetScreenshot* overlay = Overlay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->transform()->parent(), wrapper->transform());
  int snaps = 0;
  overlay->SnapActions.AddListener(overlay, [&snaps] { ++snaps; });
  wrapper->SnapPhoto();
  EXPECT_EQ(snaps, 1);

  overlay->ReadyForPhoto();
  overlay->TakeScreenShot();
  // The picture is written when a frame is drawn, so the file can't be expected before this step.
  h.Step(1);
  EXPECT_TRUE(std::filesystem::exists(manager->filePath()));
  EXPECT_TRUE(h.LogContains("TakeScreenShot method"));

  overlay->LoadScreenShot();
  auto sprite = target->GetComponent<SpriteRenderer>()->sprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 48, 24));
  // The pivot is in pixels: half of 48 is 24 and half of 24 is 12.
  EXPECT_EQ(sprite->pivot(), Vector2(24, 12)) << "the centre";
  EXPECT_EQ(Color32(sprite->texture()->GetPixel(3, 3)), Color32(Color(0, 0, 1, 1)));

  overlay->DisableTemplate();
  // The wrapper's _activePhoto is checked after a frame, which gives the closing time to take
  // effect.
  h.Step(1);
  EXPECT_FALSE(wrapper->_activePhoto);
  wrapper->DisablePhoto();  // nothing open: no second event
  EXPECT_EQ(seen, (std::vector<std::string>{"enable", "before", "click", "disable"}));
}

TEST_F(PhotoMode, ShowingWithoutAPictureOrOnAWrongTargetIsLogged) {
  wrapper->EnablePhoto();
  GetScreenshot* overlay = Overlay();
  ASSERT_TRUE(overlay);
  // Removing the file first makes sure that no earlier picture can satisfy the load. The error
  // code isn't needed, as a file that doesn't exist is no failure here.
  std::filesystem::remove(manager->filePath());
  overlay->LoadScreenShot();
  EXPECT_TRUE(h.LogContains("No screenshot found"));
  EXPECT_FALSE(target->GetComponent<SpriteRenderer>()->sprite());

  // Now a picture does exist, so the next failure can come just from the target, which has neither
  // a sprite renderer nor an image.
  overlay->TakeScreenShot();
  h.Step(1);
  overlay->_targetSpriteRendererOrImage = GameObject::Create("Nothing to show on");
  overlay->LoadScreenShot();
  EXPECT_TRUE(h.LogContains("Invalid target to load screenshot"));

  // A UI image takes the picture when there is no sprite renderer.
  auto* imageRect = RectTransform::Create("PreviewImage");
  auto* image = imageRect->gameObject()->AddComponent<Image>();
  overlay->_targetSpriteRendererOrImage = imageRect->gameObject();
  overlay->LoadScreenShot();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->rect(), Rect(0, 0, 48, 24));
}

}  // namespace
