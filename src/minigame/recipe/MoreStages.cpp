/*
 * Factories for recipe stages. Each returns a function that does its work when the stage begins
 * and calls the continuation it is given to move the recipe on, either at once, after a delay, or
 * from a listener. Nothing happens when a factory is called beyond storing its arguments; the
 * picture builders at the end are the exception and create their objects directly.
 */
#include "minigame/recipe/MoreStages.h"

#include <memory>

#include <cmath>
#include <string>

#include "minigame/recipe/SceneParts.h"
#include "minigame/touch/Tappable.h"
#include "engine/tween/tween.h"

namespace game::RecipeKit {

using namespace engine;
using MavoBase::GameUtils::Scripts::Tappable;
using Stage = RecipeStep::Stage;

Stage Do(std::function<void()> action) {
  return [action](std::function<void()> next) {
    if (action) action();
    next();
  };
}

Stage Wait(RecipeStep& step, float seconds) {
  Ref<RecipeStep> self(&step);
  return [self, seconds](std::function<void()> next) {
    tween::DelayedCall(seconds, [self, next] {
      // The delayed call can come due after the step has been destroyed, so the reference is
      // tested before moving on.
      if (self) next();
    });
  };
}

Stage WaitFor(RecipeStep& step, Event<>& event) {
  // Only the address is kept, and listening starts when the stage runs, so the event must still
  // exist then and earlier raises do not count.
  Event<>* e = &event;
  RecipeStep* owner = &step;
  return [owner, e](std::function<void()> next) {
    // The step owns the event's holder: both go together, so the listener never outlives it.
    e->AddListener(owner, [next] { next(); });
  };
}

Stage PopIn(std::vector<Ref<Transform>> refs, float delay, float gap) {
  return [refs, delay, gap](std::function<void()> next) {
    float at = delay;
    for (const auto& t : refs) {
      // A missing item takes no slot: with delay 0.2, gap 0.15 and the second of three gone, the
      // others start at 0.2 and 0.35.
      if (!t) continue;
      tween::Scale(t.get(), 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(at);
      at += gap;
    }
    next();
  };
}

namespace {
// A choice button's full size, kept from the first time it is offered: when the row is offered
// again (the next piece of a batch) the earlier pick has shrunk it away.
class ChoiceButtonSize : public Behaviour {
 public:
  Vector3 size{1.0f};
};

Vector3 FullSize(Transform* button) {
  if (auto* kept = button->GetComponent<ChoiceButtonSize>()) return kept->size;
  auto* kept = button->gameObject()->AddComponent<ChoiceButtonSize>();
  const Vector3 now = button->localScale();
  // A button already at zero scale tells nothing about its full size, so the default of 1 is kept
  // instead.
  if (now.x != 0 && now.y != 0) kept->size = now;
  return kept->size;
}
}  // namespace

Stage Choose(RecipeStep& step, std::vector<Ref<Transform>> refs, std::function<void(int)> onPick) {
  RecipeStep* owner = &step;
  return [owner, refs, onPick](std::function<void()> next) {
    // One flag per run, shared by the listeners of all the buttons. Listeners from an earlier
    // offer hold their own flag, already set, and so ignore taps on the new one.
    auto picked = std::make_shared<bool>(false);
    for (size_t i = 0; i < refs.size(); ++i) {
      Transform* b = refs[i].get();
      auto* tap = b ? b->GetComponent<Tappable>() : nullptr;
      // Only a tap moves this stage on, so at least one button has to pass this check.
      if (!tap) {
        log::Error("Recipe step '" + owner->gameObject()->name() + "': a choice button without a Tappable");
        continue;
      }
      b->gameObject()->SetActive(true);
      // Read before the scale is zeroed below; otherwise a first offer would record 1 in place of
      // the built size.
      const Vector3 size = FullSize(b);
      // The shrink of an earlier pick may still be on its way.
      tween::Kill(b);
      b->set_localScale({0, 0, 1});
      tween::Scale(b, size, 0.35f).SetEase(Ease::OutBack);
      tap->isTappable = true;
      tap->SetColliderActive(true);
      // The index is the place in the given list, so skipped buttons do not renumber the rest.
      const int index = static_cast<int>(i);
      tap->onTap.AddListener(owner, [owner, refs, onPick, next, picked, index] {
        if (*picked) return;
        *picked = true;
        owner->PlaySound("ButtonClick");
        owner->PlaySound("CorrectFeedback");
        for (size_t j = 0; j < refs.size(); ++j) {
          Transform* other = refs[j].get();
          if (!other) continue;
          if (auto* t = other->GetComponent<Tappable>()) {
            t->isTappable = false;
            t->SetColliderActive(false);
          }
          // A tap may land during the pop-up, whose tween would otherwise work against the shrink.
          tween::Kill(other);
          // The picked one nods before the row goes.
          const bool chosen = static_cast<int>(j) == index;
          if (chosen) tween::PunchScale(other, {0.2f, 0.2f, 0}, 0.35f);
          // The nod lasts 0.35 s, so a delay of 0.4 lets it finish. The picked button is gone
          // after 0.7 s, the others after 0.3 s.
          tween::Scale(other, 0.0f, 0.3f).SetEase(Ease::InBack).SetDelay(chosen ? 0.4f : 0.0f);
        }
        // The choice is reported before the continuation, so the next stage can rely on it.
        // Neither waits for the shrinking to end.
        if (onPick) onPick(index);
        next();
      });
    }
  };
}

Transform* ChoiceButton(const std::string& name, Transform* parent, const std::string& key, Vector2 at, float size,
                        float fill) {
  auto* b = Picture(name, parent, "ui.badge", size, at, Front);
  // With size 2 and fill 0.72 the picture is 1.44 high, drawn one order above its badge.
  Picture("Picture", b->transform(), key, size * fill, {0, 0}, Front + 1);
  MakeTappable(b, {size, size});
  b->SetActive(false);
  return b->transform();
}

std::vector<Ref<Transform>> StarRing(Transform* parent, Vector2 centre, Vector2 radii, int count) {
  std::vector<Ref<Transform>> stars;
  for (int s = 0; s < count; ++s) {
    // 6.2832 is a full turn in radians and 0.3 turns the ring by about 17 degrees. Six stars stand
    // 60 degrees apart in angle; with radii (3, 2) the first is near (2.87, 0.59) from the centre.
    // A count of 0 skips the loop and its division.
    const float a = 6.2832f * static_cast<float>(s) / static_cast<float>(count) + 0.3f;
    auto* star = Picture("Star" + std::to_string(s + 1), parent, "icon.star", 0.8f,
                         centre + Vector2(radii.x * std::cos(a), radii.y * std::sin(a)), Front);
    star->transform()->set_localScale({0, 0, 1});
    stars.emplace_back(star->transform());
  }
  return stars;
}

}  // namespace game::RecipeKit
