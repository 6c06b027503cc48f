#pragma once
// Stages that steps of several recipes share beyond the step base's own: an action, a pause, a
// wait for an event, and a choice among picture buttons (the first tap picks).
#include <functional>
#include <string>
#include <vector>

#include "minigame/recipe/RecipeStep.h"

namespace game::RecipeKit {

// Runs `action` and moves on at once.
RecipeStep::Stage Do(std::function<void()> action);
// Moves on after `seconds` of game time (never once the step is gone).
RecipeStep::Stage Wait(RecipeStep& step, float seconds);
// Moves on at the first time `event` is raised after the stage began.
RecipeStep::Stage WaitFor(RecipeStep& step, engine::Event<>& event);
// The buttons (Tappables, see MakeTappable) pop up; the first tap picks: its index goes to
// `onPick`, the row shrinks away (the picked one after a nod) and the stage is done. Taps during the pop-up count.
// The items (built at scale 0) pop up to full size one after another, `gap` seconds apart from
// `delay` on; the stage moves on at once.
RecipeStep::Stage PopIn(std::vector<engine::Ref<engine::Transform>> items, float delay = 0.0f, float gap = 0.15f);
RecipeStep::Stage Choose(RecipeStep& step, std::vector<engine::Ref<engine::Transform>> buttons,
                         std::function<void(int)> onPick);

// A choice button for Choose: the picture `key` in a badge `size` across (its child "Picture",
// `fill` of the badge's height), hidden until its choice.
engine::Transform* ChoiceButton(const std::string& name, engine::Transform* parent, const std::string& key,
                                engine::Vector2 at, float size, float fill = 0.72f);

// `count` stars on an ellipse of `radii` around `centre`, at scale 0 for PopIn (the served dish).
std::vector<engine::Ref<engine::Transform>> StarRing(engine::Transform* parent, engine::Vector2 centre,
                                                     engine::Vector2 radii, int count = 6);

}  // namespace game::RecipeKit
