/*
 * Glides a scroll view forward and optionally back, once per id. ScrollInit checks the shared set
 * of ids, and Scroll chains the two glides through tween callbacks. Update watches for a touch,
 * which kills the tween and disables the component.
 */
#include "minigame/touch/AutoScroll.h"

#include "engine/input/input.h"
#include "engine/ui/ui_tween.h"

namespace game::MavoBase::GameUtils {
namespace {
const bool g_reset = engine::RegisterProgramLoad([] { AutoScroll::HasExecuted.clear(); });
}

void AutoScroll::Start() {
  if (_scrollOnStart) ScrollInit();
}

void AutoScroll::ScrollInit() {
  if (HasExecuted.contains(UniqueID)) {
    set_enabled(false);
    return;
  }
  _scrollRect = GetComponent<engine::ScrollRect>();
  if (!_scrollRect) {
    engine::log::Warning("AutoScroll on " + name() + ": no scroll view on the object");
    return;
  }
  // The id is marked only after a scroll view is found, so a failed setup does not use it up. A
  // glide cut short by a touch still counts.
  HasExecuted.insert(UniqueID);
  Scroll();
}

void AutoScroll::Scroll() {
  // The tween may outlive the component, so the callbacks hold a reference they can test.
  engine::Ref<AutoScroll> self(this);
  Glide(_forwardPosition, _startDelay)
      .OnStart([self] {
        if (self) self->RaiseStart();
      })
      .OnComplete([self] {
        if (!self) return;
        if (!self->_shouldReturn) {
          self->RaiseEnd();
        } else if (self->_scrollRect) {
          self->Glide(self->_backwardPosition, self->_returnDelay).OnComplete([self] {
            if (self) self->RaiseEnd();
          });
        }
      });
}

engine::Tween AutoScroll::Glide(engine::Vector2 to, float delay) {
  return engine::tween::NormalizedPos(_scrollRect.get(), to, _scrollSpeed)
      .SetSpeedBased()
      .SetDelay(delay)
      .SetEase(engine::Ease::Linear);
}

void AutoScroll::Update() {
  if (engine::Input::touchCount() == 0) return;
  if (_scrollRect) engine::tween::Kill(_scrollRect.get());
  set_enabled(false);
}

}  // namespace game::MavoBase::GameUtils
