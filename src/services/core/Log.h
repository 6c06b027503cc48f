#pragma once
// The app's one logging facility: tags each message with the caller's file and line.
#include <string>
#include <string_view>

namespace game::Log {

// The file part of a caller path: after its last separator, the whole text when it has none.
std::string FileNameOf(std::string_view filePath);

// Writes "[file : line] message"; with logInDebugMode, only in debug builds.
// The caller's file and line fill themselves in.
void ToConsole(std::string_view message, bool logInDebugMode = false, std::string_view filePath = __builtin_FILE(),
               int lineNumber = __builtin_LINE());

}  // namespace game::Log
