#pragma once
// One game of the catalogue: packaged data under the resources folder "GameData", one JSON file
// per game. Its Name is the scene that holds the game.
#include <memory>
#include <string>

#include "shell/scenes/CookingEnums.h"
#include "engine/core/core.h"
#include "engine/core/json.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace game::DarazerIzod::Scripts {

class GameData : public engine::Object {
 public:
  CookingEnums::GameType GameType = CookingEnums::GameType::Recipe;
  std::string Name;
  bool Is3dGame = false;
  std::shared_ptr<engine::Sprite> Icon;
  bool UseVideoClip = false;
  std::string VideoClipName;
  std::shared_ptr<engine::RenderTexture> PreviewTexture;
  std::string Title;
  bool IsNew = false;
  bool ComingSoon = false;
  int PositionIndex = 0;

  // The art key of Icon, as the packaged record names it.
  std::string IconKey;

  // Loading a record enables it: it starts waiting for the remote titles.
  void OnEnable();

  // The packaged record: {"GameType": 0, "Name": "...", "Is3dGame": false, "Icon": "<art key>",
  // "UseVideoClip": false, "VideoClipName": "", "Title": "...", "IsNew": false, "ComingSoon": false}.
  // Throws engine::json::ParseError when it is not a JSON object; a record without a Name too.
  static std::unique_ptr<GameData> FromJson(std::string_view text);
};

}  // namespace game::DarazerIzod::Scripts
