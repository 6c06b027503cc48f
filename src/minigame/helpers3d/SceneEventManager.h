#pragma once
// A list of scene events raised by index, at once or after a delay, each switchable.
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace game::MavoCore3d {

class SceneEventManager : public engine::Behaviour {
 public:
  struct EventData {
    float Delay = 0;
    bool IsInvokable = true;
    engine::Event<> Event;
  };
  std::vector<EventData> EventList;

  void InvokeEventAtIndex(int index);
  // "index_delay", e.g. "2_1.5": entry 2 after 1.5 s.
  void InvokeEventAtIndexWithDelay(std::string_view text);
  void EnableEvent(int index);
  void DisableEvent(int index);

 private:
  EventData* At(int index);
  void RaiseAfter(int index, float delay);
};

}  // namespace game::MavoCore3d
