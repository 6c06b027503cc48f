/*
 * Adds layout, sounds and an idle hint to a find-the-difference game that runs by itself. Start
 * reads the game's star panel, pictures and tappables, so the game must have set them up first.
 */
#include "games/food_differences/FoodDifferencesRound.h"

#include "minigame/touch/Tappable.h"
#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "engine/tween/tween.h"

namespace game::FoodDifferences {

using MavoBase::GameUtils::Scripts::Tappable;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
namespace U = MavoBase::GameTemplates::UtilityScripts;
using Gesture = Common::Scripts::IdleHint::Gesture;

void FoodDifferencesRound::Start() {
  auto* g = game.get();
  if (!g) return;
  // Both star lists are indexed up to TargetStars, so each needs at least that many entries; an
  // empty entry is skipped.
  if (auto* panel = g->starProgressPanel.get()) {
    const int n = panel->TargetStars;
    for (int i = 0; i < n; ++i)
      for (auto* stars : {&panel->_initialStars, &panel->_completedStars})
        if (auto& star = (*stars)[static_cast<size_t>(i)]) star->transform()->set_localPosition({U::LayoutOffset(i, n, StarPitch), 0, 0});
  }
  g->onDifferenceFound.AddListener(this, [](int) { Sounds::Right(); });
  // A tap on a picture that lands on no difference.
  for (auto& image : {g->image1Transform, g->image2Transform}) {
    // The name must match the card child that the scene builder gives each picture.
    engine::Transform* picture = image ? image->Find("Renderer") : nullptr;
    auto* miss = picture ? picture->GetComponent<Tappable>() : nullptr;
    if (!miss) continue;
    engine::Ref<engine::Transform> shaken = image;
    miss->onTap.AddListener(this, [shaken] {
      Sounds::Wrong();
      if (auto* t = shaken.get()) {
        // Finishes a shake still running, so quick taps punch from the resting place and the
        // picture does not drift.
        engine::tween::Complete(t);
        engine::tween::PunchPosition(t, {0.12f, 0, 0}, 0.3f, 8, 0.5f);
      }
    });
  }
  if (auto* h = hint.get()) h->gesture = [this] { return HintGesture(); };
}

std::optional<Gesture> FoodDifferencesRound::HintGesture() const {
  auto* g = game.get();
  if (!g) return std::nullopt;
  for (size_t i = 0; i < g->_leftColumnTappables.size(); ++i) {
    // Takes the first difference in list order that is not yet found and still has its tappable.
    if (g->Found(static_cast<int>(i)) || !g->_leftColumnTappables[i]) continue;
    const engine::Vector3 p = g->_leftColumnTappables[i]->transform()->position();
    return Gesture{p, p};
  }
  return std::nullopt;
}

}  // namespace game::FoodDifferences
