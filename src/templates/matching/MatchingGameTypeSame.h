#pragma once
// Both columns show the same picture for a pair.
#include <memory>
#include <string>
#include <vector>

#include "templates/matching/MatchingGameTypeLoader.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

class MatchingGameTypeSame : public MatchingGameTypeLoader {
 public:
  std::vector<std::string> spritePaths;
  std::vector<std::shared_ptr<engine::Sprite>> _randomImagesForSame;

  engine::Routine InitializeColumnContents() override;
  engine::Routine LoadImages(int count) override;

 private:
  bool _failed = false;
};

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
