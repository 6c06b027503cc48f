#pragma once
// Two nearly identical pictures side by side. Each difference is a tap zone on the first picture
// (with, as its first child, the circle shown once it is found); at start the zones are copied
// onto the second picture. Tapping a difference on either picture circles it on both and fills a
// star; the mini-game ends when every star is filled.
#include <memory>
#include <vector>

#include "minigame/MiniGame.h"
#include "minigame/StarProgressPanel.h"
#include "minigame/touch/Tappable.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::GameTemplates::FindTheDifference::Scripts {

class FindTheDifference : public Core::Scripts::MiniGame {
 public:
  static constexpr const char* DifferencesName = "Differences";
  static constexpr const char* RendererName = "Renderer";
  static constexpr float CircleScale = 0.5f;
  static constexpr float CircleSeconds = 0.5f;

  engine::Ref<engine::Transform> image1Transform;
  engine::Ref<engine::Transform> image2Transform;
  engine::Ref<engine::Transform> differences1Parent;
  engine::Ref<engine::Transform> _differences2Parent;
  std::vector<engine::Ref<GameUtils::Scripts::Tappable>> _leftColumnTappables;
  std::vector<engine::Ref<GameUtils::Scripts::Tappable>> _rightColumnTappables;
  engine::Ref<Core::Scripts::StarProgressPanel> starProgressPanel;
  int _differencesCount = 0;
  std::shared_ptr<engine::Sprite> image1Sprite;
  std::shared_ptr<engine::Sprite> image2Sprite;
  // Difference i was found (after both circles show).
  engine::Event<int> onDifferenceFound;

  void Start() override;
  void UpdateImages();
  void UpdateDifferences();
  void OnTargetReached();
  void AnimateDifferenceCircle(engine::Transform* circle);
  bool Found(int i) const { return i >= 0 && i < static_cast<int>(_found.size()) && _found[static_cast<size_t>(i)]; }
  int FoundCount() const;

 private:
  void OnFound(int i);
  std::vector<bool> _found;
};

}  // namespace game::MavoBase::GameTemplates::FindTheDifference::Scripts
