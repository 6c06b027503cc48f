/*
 * Hands objects from one mini-game to a later one by key: PutObject parks an object, switched off,
 * under the pool, and GetObject removes the entry, so a stored object is handed out once.
 */
#include "minigame/SequenceObjectPool.h"

namespace game::MavoBase::Core::Scripts {

bool SequenceObjectPool::PutObject(const std::string& key, engine::GameObject* object) {
  if (!object) {
    engine::log::Error("SequenceObjectPool: nothing to keep under '" + key + "'");
    return false;
  }
  // An entry whose object has since been destroyed counts as free and is overwritten.
  if (auto it = _pool.find(key); it != _pool.end() && it->second) return false;
  _pool[key] = object;
  object->transform()->SetParent(transform(), true);
  object->SetActive(false);
  return true;
}

engine::GameObject* SequenceObjectPool::GetObject(const std::string& key) {
  auto it = _pool.find(key);
  if (it == _pool.end()) return nullptr;
  engine::GameObject* object = it->second.get();
  _pool.erase(it);
  if (object) object->transform()->SetParent(nullptr, true);
  return object;
}

}  // namespace game::MavoBase::Core::Scripts
