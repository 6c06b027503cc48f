// The plugin's common canvas: panels sliding over the dimmed background, the message dialog and
// the settings panel, as built by the first scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PlayerPrefsHandler.h"
#include "services/audio/AudioHandler.h"
#include "shell/plugin_canvas/PluginCanvasBuilder.h"
#include "services/utils/PlatformSpecificObject.h"
#include "engine/audio/audio_source.h"
#include "engine/input/test_pointer.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/script/finder.h"
#include "engine/script/screenshot.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "scenes/scenes.h"

using namespace engine;
using game::CanvasPanelsManager;
using game::PrefsAttribute;
using game::ZizuVazUdivaz::PanelVisibility;
namespace PlayerPrefsHandler = game::PlayerPrefsHandler;

namespace {

// Loads the first scene and keeps the handler, dialog and settings panel of the canvas. Tests
// reach into these objects directly and use the pointer only where a real touch matters.
class PluginCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    ASSERT_TRUE(h.LoadScene("SplashScene"));
    h.Step(2);
    ui = game::ZizuVazUdivaz::BuildPluginCanvas();
    // A fatal failure in SetUp keeps the test body from running, so the tests use these three
    // without checking them again.
    ASSERT_TRUE(ui.handler && ui.dialog && ui.settings);
  }
  RectTransform* Panel(Component* c) { return c->GetComponent<RectTransform>(); }
  Image* Background() { return ui.handler->backgroundPanel->GetComponent<Image>(); }
  // Touches the object where a finger would reach it, so it has to be active and on screen. The
  // assertion leaves only this helper; the calling test goes on and fails at its next check.
  void Tap(Component* c) {
    Vector2 at;
    ASSERT_TRUE(script::TouchPoint(c->gameObject(), at)) << c->gameObject()->name();
    pointer.Tap(at);
  }
  const std::vector<sdk::LocalAnalytics::Event>& Events() { return sdk::Local<sdk::LocalAnalytics>().events(); }
  // Gives an empty string when the parameter is missing, so a comparison with the expected text
  // fails. A parameter that holds no string makes std::get throw.
  static std::string Param(const sdk::LocalAnalytics::Event& e, const std::string& name) {
    for (auto& p : e.params)
      if (p.name == name) return std::get<std::string>(p.value);
    return {};
  }
  // Declared before the pointer, which is built from it and must be destroyed first.
  test::Harness h;
  test::Pointer pointer{h};
  game::ZizuVazUdivaz::PluginCanvas ui;
};

TEST_F(PluginCanvasTest, ThePanelsWaitOffScreenAndTheCanvasOutlivesTheScene) {
  EXPECT_FALSE(ui.handler->backgroundPanel->activeSelf());
  EXPECT_FALSE(ui.settings->gameObject()->activeSelf());
  // Hidden panels rest 1500 units below the centre. A shown one starts 1500 above it, so a panel
  // travels downwards both when it comes and when it goes.
  EXPECT_EQ(Panel(ui.settings)->anchoredPosition(), Vector2(0, -1500));
  EXPECT_EQ(Background()->color, Color(0, 0, 0, 0));
  ASSERT_TRUE(CanvasPanelsManager::InstanceIfExists());
  EXPECT_EQ(CanvasPanelsManager::InstanceIfExists()->_commonCanvasHandler.get(), ui.handler);
  SceneManager::RegisterScene("PluginCanvasNextScene", 901, [](Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    // The tag is what lets Camera::main() find this camera in the check at the end.
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
  });
  ASSERT_TRUE(h.LoadScene("PluginCanvasNextScene"));
  h.Step();
  // Building again after the scene change must hand back the same handler, which shows that the
  // canvas survived the load.
  ASSERT_TRUE(game::ZizuVazUdivaz::BuildPluginCanvas().handler == ui.handler) << "built once, kept for the run";
  EXPECT_EQ(ui.handler->CommonCanvas()->worldCamera.get(), Camera::main()) << "takes the new scene's camera";
}

TEST_F(PluginCanvasTest, AShownPanelSlidesInOverTheDimmingAndABackgroundTapRunsTheActionOnceArrived) {
  int closes = 0;
  RectTransform* panel = Panel(ui.settings);
  // Touch is blocked from this call on, before any frame has run, and comes back once the panel
  // has arrived.
  ui.handler->SetVisibility(PanelVisibility::Show, panel, [&] { ++closes; });
  EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 1500)) << "comes down from above";
  EXPECT_FALSE(CanvasPanelsManager::IsTouchEnabled());
  // The slide is still under way at 0.25 seconds and over by 0.65, so the two waits look at the
  // middle and the end of one move.
  h.Advance(0.25);
  EXPECT_LT(panel->anchoredPosition().y, 1500);
  EXPECT_GT(Background()->color.a, 0.0f);
  EXPECT_FALSE(ui.handler->_magicButton->interactable()) << "a tap during the move does nothing";
  ui.handler->_magicButton->onClick.Invoke();  // scene wiring may still reach it: only the action runs
  // Drops whatever the direct call counted, so the final count belongs to the real tap alone.
  closes = 0;
  h.Advance(0.4);
  EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 0));
  EXPECT_NEAR(Background()->color.a, 0.75f, 1e-4f);
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_TRUE(ui.handler->_magicButton->interactable());

  // Asking again for where it is changes nothing.
  ui.handler->SetVisibility(PanelVisibility::Show, panel, [&] { closes += 100; });
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 0));

  // Near the corner and clear of the centred panel, so the touch lands on the background's button.
  pointer.Tap({20, 20});  // the dimmed corner
  h.Step();
  // The repeated request would have added 100, so exactly 1 shows that its action was never
  // attached and that the first one still is.
  EXPECT_EQ(closes, 1);

  ui.handler->SetVisibility(PanelVisibility::Hide, panel, nullptr);
  // The listener goes as soon as hiding begins, not when the slide ends, so a tap on the way out
  // cannot run the old action.
  EXPECT_EQ(ui.handler->_magicButton->onClick.listenerCount(), 0u);
  h.Advance(0.6);
  // The panel leaves at the bottom, back where it waited at first, and both it and the background
  // are switched off.
  EXPECT_EQ(panel->anchoredPosition(), Vector2(0, -1500));
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(ui.handler->backgroundPanel->activeSelf());
  EXPECT_TRUE(CanvasPanelsManager::IsTouchEnabled());
  EXPECT_FALSE(ui.handler->_magicButton->interactable());
}

TEST_F(PluginCanvasTest, TheDialogShowsOnlyWhatItWasGivenAndRunsTheChosenAnswer) {
  // The dialog is switched on and centred by hand, as this test does without the handler's slide;
  // the taps below need it on screen.
  ui.dialog->gameObject()->SetActive(true);
  Panel(ui.dialog)->set_anchoredPosition({0, 0});
  h.Step();
  std::vector<std::string> answers;
  ui.dialog->ShowPopUpWithDoubleButton("Ready?", "Shall we bake?", "Yes", [&] { answers.push_back("yes"); }, "No",
                                       [&] { answers.push_back("no"); });
  h.Step();
  EXPECT_TRUE(ui.dialog->titleField->gameObject()->activeSelf());
  EXPECT_EQ(ui.dialog->titleField->text, "Ready?");
  EXPECT_EQ(ui.dialog->_positiveBtnLabel->text, "Yes");
  EXPECT_EQ(ui.dialog->_negativeBtnLabel->text, "No");
  // Both answers are tapped in one showing. The dialog neither closes nor drops its listeners
  // after the first, so they are recorded in the order tapped.
  Tap(ui.dialog->negativeBtn.get());
  h.Step();
  Tap(ui.dialog->positiveBtn.get());
  h.Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"no", "yes"}));

  // One button and no title: the text is set but stays hidden; the old answers are gone.
  ui.dialog->ShowPopUpWithSingleButton("Hidden", "All done!", "OK", [&] { answers.push_back("ok"); }, true);
  h.Step();
  EXPECT_FALSE(ui.dialog->titleField->gameObject()->activeSelf());
  EXPECT_EQ(ui.dialog->titleField->text, "Hidden");
  EXPECT_FALSE(ui.dialog->negativeBtn->gameObject()->activeSelf());
  ui.dialog->positiveBtn->onClick.Invoke();
  EXPECT_EQ(answers.back(), "ok");
  // One each for no, yes and ok. Had the earlier "Yes" listener stayed on the positive button,
  // this press would have made four.
  EXPECT_EQ(answers.size(), 3u) << "one listener after re-showing";

  ui.dialog->ShowPopUpWithNoButton("Wait", "Baking...");
  EXPECT_FALSE(ui.dialog->positiveBtn->gameObject()->activeSelf());
  EXPECT_EQ(ui.dialog->positiveBtn->onClick.listenerCount(), 0u);
  EXPECT_EQ(ui.dialog->messageField->text, "Baking...");
  EXPECT_EQ(ui.dialog->GetLocalizedString("anything"), "");
}

TEST_F(PluginCanvasTest, SettingsSwitchesShowTheSavedStateAndSaveApplyAndReportAChildsToggle) {
  // The two switches are saved with opposite values, so mixing them up could not pass unnoticed.
  PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, true);
  PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
  ui.settings->gameObject()->SetActive(true);
  Panel(ui.settings)->set_anchoredPosition({0, 0});
  h.Advance(3.5);  // the analytics module is up: events are sent, not queued
  // Taken just before showing: setting a switch from the saved state must not be reported as if a
  // child had toggled it.
  size_t before = Events().size();
  ui.settings->ShowSettings();
  EXPECT_TRUE(ui.settings->_musicToggle->isOn());
  EXPECT_FALSE(ui.settings->_sfxToggle->isOn());
  EXPECT_EQ(Events().size(), before) << "showing is not toggling";
  EXPECT_FALSE(ui.settings->CurrentVersion.empty());

  AudioSource* music = GameObject::Find("PluginManager")->GetComponent<game::AudioHandler>()->bgAudioSource();
  ASSERT_TRUE(music);
  // A source without a clip has nothing to play, and the pause check below would then prove
  // nothing.
  if (!music->clip) music->clip = AudioClip::Load("Audio/menu_music");
  // Starts the music through the handler method and leaves the switch on, so the tap that follows
  // turns it off.
  ui.settings->OnMusicToggled(true);
  ASSERT_TRUE(music->isPlaying());
  Tap(ui.settings->_musicToggle.get());
  h.Step();
  EXPECT_FALSE(music->isPlaying()) << "music off pauses it at once";
  EXPECT_FALSE(PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus));
  EXPECT_FALSE(ui.settings->IsBgmEnabled());
  EXPECT_EQ(Events().back().name, "music_turn_on_off");
  EXPECT_EQ(Param(Events().back(), "status"), "off");

  Tap(ui.settings->_sfxToggle.get());
  h.Step();
  EXPECT_TRUE(ui.settings->IsSfxEnabled());
  // Reads the stored key itself with a default of 0, so a 1 can only come from a saved value.
  EXPECT_EQ(PlayerPrefs::GetInt("sounds", 0), 1) << "saved at once";
  EXPECT_EQ(Events().back().name, "SFX_Turn_on_off");
  EXPECT_EQ(Param(Events().back(), "status"), "on");

  Tap(ui.settings->_rateUsButton.get());
  h.Step();
  EXPECT_EQ(Events().back().name, "Rate_button_tap");
  // This event carries its own name as both the name and the value of its parameter.
  EXPECT_EQ(Param(Events().back(), "Rate_button_tap"), "Rate_button_tap");
}

// On the GL backend: the shown panel sits in the middle over a dimmed screen.
TEST_F(PluginCanvasTest, OnScreenTheSettingsPanelSitsOverTheDimmedScene) {
  std::string why;
  // A machine without offscreen OpenGL skips the test and does not fail it.
  if (!OffscreenGL::Shared(&why)) GTEST_SKIP() << "no offscreen OpenGL here: " << why;
  std::string error;
  auto backend = GLRenderBackend::Create(error);
  ASSERT_TRUE(backend) << error;
  RenderSystem::Get()->SetBackend(std::move(backend));
  Screen::SetResolution(1280, 720);
  // Renders a frame with the new backend and size, so the first reading shows the scene without a
  // panel.
  h.Step();
  std::vector<Color32> before;
  RenderSystem::Get()->backend().ReadScreen({0, 0, Screen::width(), Screen::height()}, before);
  ui.handler->SetVisibility(PanelVisibility::Show, Panel(ui.settings), nullptr);
  ui.settings->ShowSettings();
  h.Advance(1.0);
  std::vector<Color32> after;
  RenderSystem::Get()->backend().ReadScreen({0, 0, Screen::width(), Screen::height()}, after);
  std::string err;
  // Pictures are written only when the variable names a folder. They are for looking at: the error
  // text is not checked, and the test's result does not depend on them.
  if (const char* dir = std::getenv("PLUGIN_SHOTS")) SaveScreenPng(std::string(dir) + "/settings.png", err);
  ui.handler->SetVisibility(PanelVisibility::Hide, Panel(ui.settings), nullptr);
  // Lets the settings panel finish leaving before the dialog comes in over the same background.
  h.Advance(0.6);
  ui.handler->SetVisibility(PanelVisibility::Show, Panel(ui.dialog), nullptr);
  h.Step();
  ui.dialog->ShowPopUpWithDoubleButton("Ready?", "Shall we bake a cake together?", "Yes", nullptr, "No", nullptr);
  h.Advance(1.0);
  if (const char* dir = std::getenv("PLUGIN_SHOTS")) SaveScreenPng(std::string(dir) + "/dialog.png", err);
  ASSERT_EQ(before.size(), after.size());
  const int w = Screen::width();
  // Pixels are stored row by row, so at a width of 1280 the point (10, 10) is element 12810.
  auto at = [&](const std::vector<Color32>& px, int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  Color32 cornerBefore = at(before, 10, 10), cornerAfter = at(after, 10, 10);
  // Black at 0.75 opacity leaves about a quarter of the brightness. A corner summing to 400 drops
  // to about 100, well under the limit of 200, which leaves room for rounding.
  EXPECT_LT(cornerAfter.r + cornerAfter.g + cornerAfter.b, (cornerBefore.r + cornerBefore.g + cornerBefore.b) / 2)
      << "the scene is dimmed";
  // At 1280 by 720 this is the point (640, 180), halfway across and a quarter of the height; a sum
  // over 300 out of 765 is far brighter than the dimmed scene.
  Color32 middle = at(after, w / 2, Screen::height() / 4);
  EXPECT_GT(middle.r + middle.g + middle.b, 300) << "the light panel covers the middle";
  // The render system is reached through a global accessor, so the backend is taken off again
  // before the test ends.
  RenderSystem::Get()->SetBackend(nullptr);
}

struct PlatformCase {
  const char* name;
  // The first three are the component's flags; shown is whether the object is expected to stay
  // active.
  bool android, ios, amazon, shown;
};
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class PlatformObjects : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformObjects, OnlyTheAndroidFlagDecides) {
  test::Harness h;
  auto* go = GameObject::Create("Badge");
  // Adding the component to an inactive object holds back its wake-up until SetActive(true), when
  // the flags are already set. On an active object it could decide from the default flags.
  go->SetActive(false);
  auto* p = go->AddComponent<game::ZizuVazUdivaz::Modules::Utils::PlatformSpecificObject>();
  p->showOnAndroid = GetParam().android;
  p->showOnIOS = GetParam().ios;
  p->showOnAmazon = GetParam().amazon;
  go->SetActive(true);
  EXPECT_EQ(go->activeSelf(), GetParam().shown);
}

// The second case sets both other flags and still expects a hidden object, which separates "only
// Android counts" from "any flag counts".
INSTANTIATE_TEST_SUITE_P(Flags, PlatformObjects,
                         ::testing::Values(PlatformCase{"AndroidOnly", true, false, false, true},
                                           PlatformCase{"IOSAndAmazon", false, true, true, false},
                                           PlatformCase{"None", false, false, false, false},
                                           PlatformCase{"All", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
