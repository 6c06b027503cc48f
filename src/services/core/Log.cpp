#include "services/core/Log.h"

#include "engine/core/core.h"

namespace game::Log {

std::string FileNameOf(std::string_view filePath) {
  // Backslashes on the platform the paths were first written on, slashes here.
  size_t cut = filePath.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? filePath : filePath.substr(cut + 1));
}

void ToConsole(std::string_view message, bool logInDebugMode, std::string_view filePath, int lineNumber) {
  if (logInDebugMode && !engine::log::IsDebugBuild()) return;
  engine::log::Info(engine::Format("[{0} : {1}] {2}", FileNameOf(filePath), lineNumber, message));
}

}  // namespace game::Log
