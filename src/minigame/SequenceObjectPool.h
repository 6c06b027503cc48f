#pragma once
// Objects one mini-game builds and a later one of the same sequence shows again, by key.
#include <map>
#include <string>

#include "common/SingletonBehaviour.h"

namespace game::MavoBase::Core::Scripts {

class SequenceObjectPool : public Orbly::GameUtils::SingletonBehaviour<SequenceObjectPool> {
 public:
  std::map<std::string, engine::Ref<engine::GameObject>> _pool;

  // False, and nothing changes, when the key is taken; else keeps it inactive under the pool.
  bool PutObject(const std::string& key, engine::GameObject* object);
  // Takes it out (still inactive, at the scene root); null for an unknown key.
  engine::GameObject* GetObject(const std::string& key);
};

}  // namespace game::MavoBase::Core::Scripts
