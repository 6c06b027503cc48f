#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace game::Library::Extensions::CustomExtensions {

// The scene objects of the transform's direct children, in child order, active or not.
std::vector<engine::GameObject*> FetchChildObjects(engine::Transform* transform);
std::vector<engine::GameObject*> GetChildObjects(engine::GameObject* object);

// The object's T; when it has none, adds one and runs `initializer` on it (only then).
template <class T>
T* GetOrAddComponent(engine::GameObject* object, const std::function<void(T*)>& initializer = {}) {
  if (!object) return nullptr;
  if (T* t = object->GetComponent<T>()) return t;
  T* added = object->AddComponent<T>();
  if (initializer) initializer(added);
  return added;
}

// The text of the error ThrowException raises: "{message} at {path} => {file} => {caller}".
std::string ExceptionText(const engine::Object* object, std::string_view message, std::string_view caller,
                          std::string_view path);
// The calling member's bare name out of a compiler's function signature.
std::string MemberName(std::string_view functionSignature);

// `caller` and `path` are the calling function and source file, filled in at the call site.
[[noreturn]] void ThrowException(const engine::Object* object, std::string_view message,
                                 std::string_view caller = __builtin_FUNCTION(), std::string_view path = __builtin_FILE());

}  // namespace game::Library::Extensions::CustomExtensions

namespace game::Library::Extensions::ObjectExtensions {
// An editor-only log: nothing in the app.
inline void LogInEditor(const engine::Object*, std::string_view, int = 0) {}
}  // namespace game::Library::Extensions::ObjectExtensions
