/*
 * Loads the selection screen, turns its buttons' object names into click listeners and records the
 * tapped game. SetUp runs as a coroutine from Start: it waits for the prefab, instantiates it,
 * gathers the buttons and passes them in turn to Bind. Names are parsed once, at that point; a
 * later tap only writes the parsed values to SubSelectionScenePreference. The banner step is
 * reached even when a bad name ends the binding early, but not when the screen fails to load.
 */
#include "shell/sub_selection/SubSelectionScene.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "common/LabelAssetsHelper.h"
#include "services/core/PluginManager.h"
#include "ads/AdsHandler.h"
#include "services/analytics/AnalyticsHandler.h"
#include "engine/core/strings.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game {

void SubSelectionButtonHandler::SetThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  if (_thumbnailImage) _thumbnailImage->sprite = std::move(sprite);
}

void SubSelectionButtonHandler::SetTitle(const std::string& text) {
  if (_title) _title->text = text;
}

// An empty action still clears the old listeners, which leaves the button without any.
void SubSelectionButtonHandler::SetAction(std::function<void()> action) {
  if (!_button) return;
  _button->onClick.RemoveAllListeners();
  if (action) _button->onClick.AddListener(std::move(action));
}

namespace MavoBase::MainApp {

using game::MainApp::Scripts::SubSelectionScene::SubSelectionButton;

namespace {
void PlayClick() {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
}
// Blank input gives an empty string, and that test comes before the substr because both positions
// are then npos. For " 2 " b and e are both 1, so one character is kept.
std::string Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}
}  // namespace

engine::Routine SubSelectionSceneHandler::SetUp() {
  // The load may answer once this routine is gone (its object destroyed first): it writes into
  // state of its own, never into the routine's locals.
  struct Load {
    bool done = false;
    engine::Ref<engine::GameObject> screen;
  };
  auto load = std::make_shared<Load>();
  engine::Ref<SubSelectionSceneHandler> self(this);
  LabelAssetsHelper::Instance()->LoadAsset<engine::Prefab>("SelectionScreen", [load, self](engine::Prefab* p) {
    // Set for a failed load too, otherwise the wait in SetUp would never end.
    load->done = true;
    // With the handler gone nothing is instantiated, so no ownerless screen is left behind.
    if (p && self) load->screen = engine::Instantiate(*p);
  });
  co_await engine::WaitUntil([load] { return load->done; });
  engine::Ref<engine::GameObject> screen = load->screen;
  if (!screen) {
    engine::log::Error("Sub-selection screen: the \"SelectionScreen\" asset could not be loaded");
    co_return;
  }
  if (auto* canvas = screen->GetComponentInChildren<engine::Canvas>(true)) {
    canvas->worldCamera = engine::Camera::main();
    canvas->set_enabled(true);
  }
  buttonDataList.clear();
  for (SubSelectionButton* b : engine::FindObjectsOfType<SubSelectionButton>()) buttonDataList.emplace_back(b);
  // A name whose index is no number stops the set-up there; the buttons before it work.
  try {
    for (auto& b : buttonDataList)
      if (b) Bind(b.get());
  } catch (const std::exception& e) {
    engine::log::Error(std::string("Sub-selection screen: ") + e.what());
  }
  namespace Ads = ZizuVazUdivaz::Modules::Ads::Scripts;
  if (auto* ads = Ads::AdsHandler::Instance()) {
    if (showBannerAd)
      ads->ShowBannerAd();
    else
      ads->HideBannerAd();
  }
}

// Without a "~" the whole name is the game name, since substr(0, npos) takes everything, and no
// index is set.
void SubSelectionSceneHandler::Bind(SubSelectionButton* button) {
  const std::string& objectName = button->gameObject()->name();
  size_t tilde = objectName.find('~');
  std::string name = Trimmed(objectName.substr(0, tilde));
  std::optional<int> index;  // none: the automatic index stands
  if (tilde != std::string::npos) {
    std::string digits = Trimmed(objectName.substr(tilde + 1));
    size_t used = 0;
    try {
      index = std::stoi(digits, &used, 10);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoi stops at the first non-digit, so "2b" gives used 1 against size 2 and is rejected. A
    // number too large for int ends here as well, through used = 0.
    if (digits.empty() || used != digits.size())
      throw std::invalid_argument("the button \"" + objectName + "\" has no number after \"~\"");
  }
  if (!button->buttonReference) return;
  engine::Ref<SubSelectionSceneHandler> self(this);
  button->buttonReference->onClick.AddListener(this, [self, name, index] {
    AnalyticsHandler::LogEvent("sub_category_selected",
                               {{"sub_category_name", AnalyticsHandler::RemoveTemplateAndCloneText(name)}});
    PlayClick();
    // The counter moves on at each tap, also when the name's own index replaces it below:
    // "PizzaParty ~ 2" stores 2 while _gameIndex goes from 0 to 1.
    SubSelectionScenePreference::GameIndex = self->_gameIndex++;
    SubSelectionScenePreference::GameData = SubSelectionSceneData::GameData{name};
    if (index) SubSelectionScenePreference::GameIndex = *index;
  });
}

void SubSelectionSceneHandler::OnBackButtonClicked() {
  AnalyticsHandler::LogEvent("back_button", {{"from_screen", "sub_selection_screen"}});
  PlayClick();
}

}  // namespace MavoBase::MainApp
}  // namespace game
