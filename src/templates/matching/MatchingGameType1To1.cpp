/*
 * Fills the two columns with pictures from two parallel address lists and gives both boxes of a
 * row the same id. InitializeColumnContents waits for LoadImages, checks that the result has the
 * expected size, fills the boxes and only then sets AllDataLoaded, which MatchingMiniGame waits
 * for before it shows them.
 */
#include "templates/matching/MatchingGameType1To1.h"

#include "templates/matching/MatchingGameBox.h"
#include "templates/matching/MatchingMiniGame.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

namespace {
void Fill(MatchingGameBox* box, const std::shared_ptr<engine::Sprite>& picture, size_t i) {
  if (!box) return;
  if (box->spriteRenderer) box->spriteRenderer->set_sprite(picture);
  // The row index is the pair id: both boxes of row 2 get "2", which is what
  // MatchingGameBox::OnPointerUp compares.
  box->id = std::to_string(i);
}
}  // namespace

engine::Routine MatchingGameType1To1::InitializeColumnContents() {
  auto* manager = MatchingMiniGame::Instance();
  if (!manager) co_return;
  // Emptied first so that entries from an earlier run cannot pass the size test below when
  // LoadImages stops early.
  _randomImagesForDifferent1.clear();
  co_await LoadImages(manager->TotalNumberOfPairs);
  if (static_cast<int>(_randomImagesForDifferent1.size()) != manager->TotalNumberOfPairs) co_return;
  for (size_t i = 0; i < _randomImagesForDifferent1.size(); ++i) {
    Fill(i < manager->LeftColumnBoxes.size() ? manager->LeftColumnBoxes[i].get() : nullptr, _randomImagesForDifferent1[i], i);
    Fill(i < manager->RightColumnBoxes.size() ? manager->RightColumnBoxes[i].get() : nullptr, _randomImagesForDifferent2[i], i);
  }
  manager->AllDataLoaded = true;
}

engine::Routine MatchingGameType1To1::LoadImages(int count) {
  std::string error;
  // The lists are parallel: a pair needs an entry in both.
  int size = static_cast<int>(std::min(spritePaths1.size(), spritePaths2.size()));
  // Indexes stay below the shorter list: with 5 and 4 addresses they run from 0 to 3, and a pick
  // of 3 takes entry 3 of both.
  std::vector<int> picks = PickDifferent(count, size, error);
  if (!error.empty()) {
    engine::log::Error(error);
    co_return;
  }
  _randomImagesForDifferent1.assign(static_cast<size_t>(count), nullptr);
  _randomImagesForDifferent2.assign(static_cast<size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string& a = spritePaths1[static_cast<size_t>(picks[i])];
    const std::string& b = spritePaths2[static_cast<size_t>(picks[i])];
    engine::log::Info(a);
    engine::log::Info(b);
    // LoadSprite writes through references, so these locals must stay alive across both waits.
    std::shared_ptr<engine::Sprite> first, second;
    co_await LoadSprite(a, first);
    co_await LoadSprite(b, second);
    if (first)
      _randomImagesForDifferent1[static_cast<size_t>(i)] = first;
    else
      engine::log::Error("Failed to load sprite 1");
    if (second)
      _randomImagesForDifferent2[static_cast<size_t>(i)] = second;
    else
      engine::log::Error("Failed to load sprite 2");
  }
}

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
