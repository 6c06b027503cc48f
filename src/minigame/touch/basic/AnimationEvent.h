#pragma once
// Clip events set up at run time: each record of an entry becomes an event of the entry's
// clip at its frame (60 per second), calling back into this component with the record's index.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts::Basic {

class AnimationEvent : public engine::Behaviour {
 public:
  static constexpr int RecordsPerClip = 100000;

  // One event of a clip: its id, its frame and what it raises.
  struct AnimationEventData {
    std::string EventId;
    int Frame = 0;  // at 60 frames per second
    engine::Event<> Event;
  };
  // A clip and the events put on it.
  struct ClipEventData {
    std::shared_ptr<engine::AnimationClip> Clip;
    std::vector<AnimationEventData> EventData;
  };

  std::vector<ClipEventData> _clipData;

  // `index` = entry * 100000 + record.
  void InvokeEventAtIndex(int index);
  std::vector<std::shared_ptr<engine::AnimationClip>> GetAnimationClips() const;
  // The first record with that id, entries then records in order; null when none matches.
  engine::Event<>* GetEventById(const std::string& id);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic
