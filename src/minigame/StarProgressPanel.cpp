/*
 * Shows progress as a row of star pairs, an empty and a filled object at each index, of which
 * UpdateView leaves one active. Each change of progress ends in UpdateView, which rebuilds the row
 * when its size no longer matches TargetStars. Only IncreaseProgress raises onTargetReached.
 */
#include "minigame/StarProgressPanel.h"

#include <algorithm>

namespace game::MavoBase::Core::Scripts {

void StarProgressPanel::Awake() { ResetProgress(); }

void StarProgressPanel::BuildStars() {
  // All children of this parent are removed, not just stars, and at once, since the loop ends only
  // when the child count has fallen to zero.
  engine::Transform* parent = starsParent ? starsParent.get() : transform();
  while (parent->childCount() > 0) engine::DestroyImmediate(parent->GetChild(0)->gameObject());
  _initialStars.clear();
  _completedStars.clear();
  for (int i = 1; i <= TargetStars; ++i) {
    std::string name = engine::Format("Star {0}", i);
    auto make = [&](const engine::Prefab& t) -> engine::GameObject* {
      engine::GameObject* g = t ? engine::Instantiate(t, parent) : engine::GameObject::Create(name, parent);
      if (g) g->set_name(name);
      return g;
    };
    _initialStars.emplace_back(make(initialStarTemplate));
    engine::GameObject* filled = make(completedStarTemplate);
    if (filled) filled->SetActive(false);
    _completedStars.emplace_back(filled);
  }
}

void StarProgressPanel::UpdateView() {
  if (static_cast<int>(_initialStars.size()) != TargetStars || static_cast<int>(_completedStars.size()) != TargetStars)
    BuildStars();
  // With progress 2 of 3, indexes 0 and 1 show the filled star and index 2 the empty one.
  for (int i = 0; i < TargetStars; ++i) {
    if (auto* g = _initialStars[i].get()) g->SetActive(i >= currentProgress_);
    if (auto* g = _completedStars[i].get()) g->SetActive(i < currentProgress_);
  }
}

void StarProgressPanel::set_CurrentProgress(int value) {
  // The value is taken as given, without the clamp the step methods use.
  currentProgress_ = value;
  UpdateView();
}

void StarProgressPanel::ResetProgress() {
  BuildStars();
  currentProgress_ = 0;
  UpdateView();
}

void StarProgressPanel::IncreaseProgress() {
  currentProgress_ = std::clamp(currentProgress_ + 1, 0, TargetStars);
  UpdateView();
  // At the target the clamp holds the count, so a further call raises the event again.
  if (currentProgress_ == TargetStars) onTargetReached.Invoke();
}

void StarProgressPanel::DecreaseProgress() {
  currentProgress_ = std::clamp(currentProgress_ - 1, 0, TargetStars);
  UpdateView();
}

}  // namespace game::MavoBase::Core::Scripts
