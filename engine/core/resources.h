#pragma once
// Packaged resources under "<assets>/Resources", addressed by path without extension, and
// data assets registered from code.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine::Resources {
// The file "<assets>/Resources/<path>.<any extension>"; empty when none (or the path tries to
// leave the folder).
std::string FindFile(std::string_view path);
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);

// Data assets: made by their factory on first load, kept for the run.
void RegisterAsset(std::string path, std::function<std::unique_ptr<Object>()> factory);
Object* LoadObject(std::string_view path);
std::vector<Object*> LoadAllObjects(std::string_view folder);

template <class T>
T* Load(std::string_view path) {
  return dynamic_cast<T*>(LoadObject(path));
}
// Every asset of type T directly or indirectly under `folder`, in path order.
template <class T>
std::vector<T*> LoadAll(std::string_view folder) {
  std::vector<T*> out;
  for (Object* o : LoadAllObjects(folder))
    if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
  return out;
}
}  // namespace engine::Resources
