/*
 * Binds clip events to listeners through one integer. Awake registers the handler under a message
 * name, and Start writes events carrying that name and a packed index onto the clips. When a clip
 * reaches such an event, the index is unpacked to find the record whose listeners are raised. The
 * order of entries and records must therefore stay as it was when Start ran.
 */
#include "minigame/touch/basic/AnimationEvent.h"

namespace game::MavoBase::GameUtils::Scripts::Basic {

// The name must equal the functionName written in Start.
void AnimationEvent::Awake() { RegisterMessage("InvokeEventAtIndex", &AnimationEvent::InvokeEventAtIndex); }

void AnimationEvent::Start() {
  // Clips are shared assets: clear every clip first, so two entries on one clip both keep
  // their events.
  for (auto& entry : _clipData) {
    if (!entry.Clip) {
      engine::log::Warning("AnimationEvent: Clip is null. Skipping reset.");
      continue;
    }
    entry.Clip->ClearEvents();
  }
  for (size_t i = 0; i < _clipData.size(); ++i) {
    auto& entry = _clipData[i];
    if (!entry.Clip) continue;
    // The cap keeps a record number from running into the next entry's index range.
    for (size_t j = 0; j < entry.EventData.size() && j < static_cast<size_t>(RecordsPerClip); ++j) {
      engine::AnimationEvent e;
      // Frame 90 lands at 1.5 s.
      e.time = static_cast<float>(entry.EventData[j].Frame) / 60.0f;
      e.functionName = "InvokeEventAtIndex";
      // Entry 2, record 3 gives 200003; the handler gets 2 back by division and 3 by remainder.
      e.intParameter = static_cast<int>(i) * RecordsPerClip + static_cast<int>(j);
      e.stringParameter = entry.EventData[j].EventId;
      entry.Clip->AddEvent(std::move(e));
    }
  }
}

void AnimationEvent::InvokeEventAtIndex(int index) {
  if (index < 0) return;
  size_t entry = static_cast<size_t>(index / RecordsPerClip), record = static_cast<size_t>(index % RecordsPerClip);
  if (entry >= _clipData.size() || record >= _clipData[entry].EventData.size()) return;
  _clipData[entry].EventData[record].Event.Invoke();
}

std::vector<std::shared_ptr<engine::AnimationClip>> AnimationEvent::GetAnimationClips() const {
  std::vector<std::shared_ptr<engine::AnimationClip>> clips;
  // Null clips are kept, so positions match those in _clipData.
  for (auto& entry : _clipData) clips.push_back(entry.Clip);
  return clips;
}

engine::Event<>* AnimationEvent::GetEventById(const std::string& id) {
  for (auto& entry : _clipData)
    for (auto& record : entry.EventData)
      if (record.EventId == id) return &record.Event;
  return nullptr;
}

}  // namespace game::MavoBase::GameUtils::Scripts::Basic
