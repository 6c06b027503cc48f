/*
 * Indexes a list of named events at Start and raises one when its name is called. Calls before
 * Start find an empty index and do nothing, as do unknown names.
 */
#include "minigame/touch/AnimationEventListHandler.h"

namespace game::MavoBase::GameUtils::Scripts {

void AnimationEventListHandler::Awake() {
  RegisterMessage("CallAnimationEventByName", &AnimationEventListHandler::CallAnimationEventByName);
}

void AnimationEventListHandler::Start() {
  _mAnimationEventDictionary.clear();
  for (size_t i = 0; i < mAnimationEventList.size(); ++i) {
    const std::string& name = mAnimationEventList[i].eventName;
    if (!_mAnimationEventDictionary.emplace(name, i).second)
      engine::log::Error("AnimationEventListHandler on " + this->name() + ": the event name \"" + name +
                         "\" is listed twice; the first one is used");
  }
}

void AnimationEventListHandler::CallAnimationEventByName(const std::string& name) {
  auto it = _mAnimationEventDictionary.find(name);
  // The list is public and may have shrunk since Start, so the stored index is checked before use.
  if (it == _mAnimationEventDictionary.end() || it->second >= mAnimationEventList.size()) return;
  mAnimationEventList[it->second].callBackEvent.Invoke();
}

void AnimationEventListHandler::RemoveAnimationEventByName(const std::string& name) {
  // Only the name is dropped; the list keeps its entry, and another Start would index it again.
  _mAnimationEventDictionary.erase(name);
}

}  // namespace game::MavoBase::GameUtils::Scripts
