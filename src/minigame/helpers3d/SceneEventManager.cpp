/*
 * Raises listed events by index, either with the entry's own delay or with one given in a text.
 * Both ways look the entry up, check its switch and hand over to a common method that raises it at
 * once or starts a coroutine. Bad indices and malformed texts end in the log, not in an exception
 * for the caller.
 */
#include "minigame/helpers3d/SceneEventManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/strings.h"

namespace game::MavoCore3d {

using namespace engine;

// The pointer is into the vector and holds only until the list is resized, so it is not kept
// across a wait.
SceneEventManager::EventData* SceneEventManager::At(int index) {
  if (index < 0 || index >= static_cast<int>(EventList.size())) return nullptr;
  return &EventList[static_cast<size_t>(index)];
}

void SceneEventManager::RaiseAfter(int index, float delay) {
  if (delay <= 0) {
    if (EventData* e = At(index)) e->Event.Invoke();
    return;
  }
  // Looked up again when due: the list may have changed meanwhile.
  StartCoroutine([](SceneEventManager* self, int i, float d) -> Routine {
    // The values arrive as parameters, which the coroutine's frame copies; lambda captures would
    // be gone with the temporary lambda by the time it resumes.
    co_await WaitForSeconds(d);
    if (EventData* e = self->At(i)) e->Event.Invoke();
  }(this, index, delay));
}

void SceneEventManager::InvokeEventAtIndex(int index) {
  EventData* e = At(index);
  if (!e) {
    log::Warning("SceneEventManager on " + gameObject()->name() + " has no event " + std::to_string(index));
    return;
  }
  if (!e->IsInvokable) return;
  RaiseAfter(index, e->Delay);
}

void SceneEventManager::InvokeEventAtIndexWithDelay(std::string_view text) {
  try {
    const size_t cut = text.find('_');
    if (cut == std::string_view::npos) throw std::invalid_argument("no '_' in \"" + std::string(text) + "\"");
    int index = 0;
    float delay = 0;
    if (!TryParseInt(text.substr(0, cut), index))
      throw std::invalid_argument("bad index \"" + std::string(text.substr(0, cut)) + "\"");
    if (!TryParseFloat(text.substr(cut + 1), delay))
      throw std::invalid_argument("bad delay \"" + std::string(text.substr(cut + 1)) + "\"");
    EventData* e = At(index);
    if (!e) throw std::out_of_range("index " + std::to_string(index) + " is out of range");
    // The text's delay replaces the entry's own: "3_0" raises entry 3 before this call returns,
    // whatever its Delay. A disabled entry is skipped without a log line.
    if (e->IsInvokable) RaiseAfter(index, delay);
  } catch (const std::exception& ex) {
    log::Error(std::string("Error while parsing index and delay: ") + ex.what());
  }
}

void SceneEventManager::EnableEvent(int index) {
  if (EventData* e = At(index)) e->IsInvokable = true;
}

void SceneEventManager::DisableEvent(int index) {
  if (EventData* e = At(index)) e->IsInvokable = false;
}

}  // namespace game::MavoCore3d
