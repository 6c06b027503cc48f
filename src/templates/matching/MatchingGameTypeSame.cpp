/*
 * Gives both boxes of a row the same picture and the same id. LoadImages fills
 * _randomImagesForSame in random order and reports trouble through _failed;
 * InitializeColumnContents sets AllDataLoaded only after a complete load. One missing picture
 * therefore stops the whole fill before any box is touched.
 */
#include "templates/matching/MatchingGameTypeSame.h"

#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingMiniGame.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

engine::Routine MatchingGameTypeSame::InitializeColumnContents() {
  auto* manager = MatchingMiniGame::Instance();
  if (!manager) co_return;
  _failed = false;
  _randomImagesForSame.clear();
  co_await LoadImages(manager->TotalNumberOfPairs);
  // The size alone is not enough: LoadImages sizes the list before loading, so a picture that
  // fails halfway still leaves `count` entries. _failed covers that case.
  if (_failed || static_cast<int>(_randomImagesForSame.size()) != manager->TotalNumberOfPairs) co_return;
  for (size_t i = 0; i < _randomImagesForSame.size(); ++i)
    for (auto* box : {i < manager->LeftColumnBoxes.size() ? manager->LeftColumnBoxes[i].get() : nullptr,
                      i < manager->RightColumnBoxes.size() ? manager->RightColumnBoxes[i].get() : nullptr}) {
      if (!box) continue;
      if (box->spriteRenderer) box->spriteRenderer->set_sprite(_randomImagesForSame[i]);
      // Both boxes of the row share this id, which is how a release recognises the partner.
      box->id = std::to_string(i);
    }
  manager->AllDataLoaded = true;
}

engine::Routine MatchingGameTypeSame::LoadImages(int count) {
  std::string error;
  std::vector<int> picks = PickDifferent(count, static_cast<int>(spritePaths.size()), error);
  if (!error.empty()) {
    engine::log::Error(error);
    _failed = true;
    co_return;
  }
  // The list gets its full size at once and is filled by position, entry i belonging to row i.
  _randomImagesForSame.assign(static_cast<size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string& address = spritePaths[static_cast<size_t>(picks[i])];
    engine::log::Info(address);
    std::shared_ptr<engine::Sprite> picture;
    co_await LoadSprite(address, picture);
    if (!picture) {
      engine::log::Error("Failed to load sprite");
      _failed = true;
      co_return;
    }
    _randomImagesForSame[static_cast<size_t>(i)] = picture;
  }
}

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
