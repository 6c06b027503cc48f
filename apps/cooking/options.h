#pragma once
// The desktop app's command line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cooking {

struct Options {
  bool headless = false;
  bool secondsSet = false;
  double seconds = 0;
  std::string screenshot;
  std::string dataDir;
  std::string assetsDir;
  std::string script;
  // --monkey SECONDS: random child-like input for that long (simulated with --headless), then
  // checks that the game can still be skipped and left with back.
  bool monkeySet = false;
  double monkeySeconds = 0;
  uint64_t seed = 1;
  bool seedSet = false;
  std::string game;
  // A registered scene to load instead of a catalogue game (scenes that show one kit).
  std::string scene;
  // An app-icon shortcut's id, as the desktop would pass it when one is chosen.
  std::string shortcut;
  bool verbose = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; false with a one-line reason in `error`.
bool ParseOptions(const std::vector<std::string_view>& args, Options& out, std::string& error);
// The usage text (--help, and after a usage error).
std::string UsageText();

}  // namespace cooking
