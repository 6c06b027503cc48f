#pragma once
// Animation events by name: a clip event calls CallAnimationEventByName with a name, which
// raises the event listed under it.
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts {

namespace Basic {
// One named event of the list.
struct EventData {
  std::string eventName;
  engine::Event<> callBackEvent;
};
}  // namespace Basic

// Raises the listed event a clip event names.
class AnimationEventListHandler : public engine::Behaviour {
 public:
  std::vector<Basic::EventData> mAnimationEventList;  // names must be unique

  void CallAnimationEventByName(const std::string& name);
  void RemoveAnimationEventByName(const std::string& name);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Name to index in the list.
  std::map<std::string, size_t> _mAnimationEventDictionary;
};

}  // namespace game::MavoBase::GameUtils::Scripts
