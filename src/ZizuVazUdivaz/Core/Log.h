#pragma once
// The app's one logging facility: tags each message with the caller's file and line.
#include <source_location>
#include <string>
#include <string_view>

namespace game::Log {

// The file part of a caller path: after its last separator, the whole text when it has none.
std::string FileNameOf(std::string_view filePath);

// Writes "[file : line] message"; with logInDebugMode, only in debug builds.
void ToConsole(std::string_view message, bool logInDebugMode, std::string_view filePath, int lineNumber);
inline void ToConsole(std::string_view message, bool logInDebugMode = false,
                      std::source_location where = std::source_location::current()) {
  ToConsole(message, logInDebugMode, where.file_name(), static_cast<int>(where.line()));
}

}  // namespace game::Log
