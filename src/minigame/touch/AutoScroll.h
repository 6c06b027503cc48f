#pragma once
// Shows a child that a list scrolls: once per id and run of the app, the scroll view glides to
// a position and back. Any touch ends it for good.
#include <set>
#include <string>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"

namespace game::MavoBase::GameUtils {

class AutoScroll : public engine::Behaviour {
 public:
  // The ids that have scrolled in this run.
  static inline std::set<std::string> HasExecuted;

  std::string UniqueID;
  float _scrollSpeed = 1.0f;  // normalized units per second
  float _startDelay = 0.5f;
  engine::Vector2 _forwardPosition{1.0f, 1.0f};
  bool _shouldReturn = true;
  float _returnDelay = 0.25f;
  engine::Vector2 _backwardPosition{0.0f, 0.0f};
  bool _scrollOnStart = false;
  engine::Event<> OnScrollStartEvent;
  engine::Event<> OnScrollEndEvent;

  void ScrollInit();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Scroll();
  // A linear glide of the scroll view at the scroll speed.
  engine::Tween Glide(engine::Vector2 to, float delay);
  void RaiseStart() { OnScrollStartEvent.Invoke(); }
  void RaiseEnd() { OnScrollEndEvent.Invoke(); }
  engine::Ref<engine::ScrollRect> _scrollRect;
};

}  // namespace game::MavoBase::GameUtils
