#pragma once
// The engine's log. Lines go to stderr and to any capture sinks (the test harness uses one).
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Line {
  Level level;
  std::string text;
};

void Write(Level level, std::string_view text);
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

// A sink sees every line; returns an id for RemoveSink.
int AddSink(std::function<void(const Line&)> sink);
void RemoveSink(int id);
// Whether lines also go to stderr (the harness turns this off to keep test output short).
void SetEchoToStderr(bool echo);

// Debug builds log everything; release builds skip debug-only lines. Tests may flip it.
bool IsDebugBuild();
void SetDebugBuild(bool debug);

}  // namespace engine::log
