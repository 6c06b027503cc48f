#pragma once
// The engine's log. Lines go to stderr (from the echo level up) and to any capture sinks (the test
// harness uses one), which see every line.
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

// Debug: the engine's own chatter (what a stand-in did, which driver was picked); Info: what the
// app reports as it runs.
enum class Level { Debug, Info, Warning, Error };

struct Line {
  Level level;
  std::string text;
};

void Write(Level level, std::string_view text);
inline void Debug(std::string_view text) { Write(Level::Debug, text); }
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

// A sink sees every line; returns an id for RemoveSink.
int AddSink(std::function<void(const Line&)> sink);
void RemoveSink(int id);
// Whether lines also go to stderr (the harness turns this off to keep test output short).
void SetEchoToStderr(bool echo);
// Lines below this level are not echoed (default Info).
void SetEchoLevel(Level level);
Level EchoLevel();
// "debug", "info", "warning" or "error"; false for anything else.
bool ParseLevel(std::string_view text, Level& out);

// Debug builds log everything; release builds skip debug-only lines. Tests may flip it.
bool IsDebugBuild();
void SetDebugBuild(bool debug);

}  // namespace engine::log
