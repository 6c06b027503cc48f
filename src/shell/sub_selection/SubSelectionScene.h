#pragma once
// A ready-made screen of game buttons loaded from the label assets: each button's object name
// carries the game's name and index ("PizzaParty ~ 2"); a tap records the choice and reports it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

namespace SubSelectionSceneData {
// The chosen game.
struct GameData {
  std::string gameTemplateName;
};
}  // namespace SubSelectionSceneData

namespace MainApp::Scripts::SubSelectionScene {
// Marks a button of the screen; its object's name holds its data.
class SubSelectionButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> buttonReference;

 protected:
  void Awake() override { buttonReference = GetComponent<engine::Button>(); }
};
}  // namespace MainApp::Scripts::SubSelectionScene

// What the child chose last (read by nothing yet).
namespace SubSelectionScenePreference {
inline SubSelectionSceneData::GameData GameData;
inline int GameIndex = 0;
}  // namespace SubSelectionScenePreference

// The picture, title and action of one button.
class SubSelectionButtonHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> _thumbnailImage;
  engine::Ref<engine::Text> _title;

  void SetThumbnail(std::shared_ptr<engine::Sprite> sprite);
  void SetTitle(const std::string& text);
  // Replaces every click listener by `action`.
  void SetAction(std::function<void()> action);
};

namespace MavoBase::MainApp {

class SubSelectionSceneHandler : public engine::Behaviour {
 public:
  static constexpr const char* SubSelectionButtonTag = "SubSelectionButton";
  bool showBannerAd = true;
  int _gameIndex = 0;
  std::vector<engine::Ref<game::MainApp::Scripts::SubSelectionScene::SubSelectionButton>> buttonDataList;

  void OnBackButtonClicked();

 protected:
  void Start() override { StartCoroutine(SetUp()); }

 private:
  engine::Routine SetUp();
  void Bind(game::MainApp::Scripts::SubSelectionScene::SubSelectionButton* button);
};

}  // namespace MavoBase::MainApp

}  // namespace game
