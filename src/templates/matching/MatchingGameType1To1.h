#pragma once
// Each left picture has a different partner picture on the right (entry k of both lists).
#include <memory>
#include <string>
#include <vector>

#include "templates/matching/MatchingGameTypeLoader.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

class MatchingGameType1To1 : public MatchingGameTypeLoader {
 public:
  std::vector<std::string> spritePaths1;
  std::vector<std::string> spritePaths2;
  std::vector<std::shared_ptr<engine::Sprite>> _randomImagesForDifferent1;
  std::vector<std::shared_ptr<engine::Sprite>> _randomImagesForDifferent2;

  engine::Routine InitializeColumnContents() override;
  engine::Routine LoadImages(int count) override;
};

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
