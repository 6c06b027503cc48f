#pragma once
// A row of stars that fill as the child progresses; reports when all are filled.
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::Core::Scripts {

class StarProgressPanel : public engine::Behaviour {
 public:
  int TargetStars = 3;
  engine::Event<> onTargetReached;
  engine::Prefab initialStarTemplate;
  engine::Prefab completedStarTemplate;
  engine::Ref<engine::Transform> starsParent;
  std::vector<engine::Ref<engine::GameObject>> _initialStars;
  std::vector<engine::Ref<engine::GameObject>> _completedStars;

  int CurrentProgress() const { return currentProgress_; }
  void set_CurrentProgress(int value);

  void Awake() override;
  void IncreaseProgress();
  void DecreaseProgress();
  void ResetProgress();

 private:
  void BuildStars();
  void UpdateView();
  int currentProgress_ = 0;
};

}  // namespace game::MavoBase::Core::Scripts
