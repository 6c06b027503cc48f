/*
 * Passes each log line to stderr and to the registered sinks. The settings and sinks live in one
 * State behind a mutex, reached through S(). Write takes a snapshot under the lock and does its
 * output after releasing it, so a change made meanwhile counts from the next line on.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::log {
namespace {
struct State {
  std::mutex mu;
  std::vector<std::pair<int, std::function<void(const Line&)>>> sinks;
  int nextId = 1;
  bool echo = true;
  Level echoLevel = Level::Info;
#ifdef NDEBUG
  bool debug = false;
#else
  bool debug = true;
#endif
};
// Built on first use, so code that logs during static initialisation finds it ready.
State& S() {
  static State s;
  return s;
}
const char* Prefix(Level l) {
  switch (l) {
    case Level::Debug: return "debug: ";
    case Level::Info: return "";
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Write(Level level, std::string_view text) {
  auto& s = S();
  std::vector<std::function<void(const Line&)>> sinks;
  bool echo;
  {
    std::lock_guard lock(s.mu);
    echo = s.echo && level >= s.echoLevel;
    // Copied so that sinks run unlocked: the mutex is not recursive, and a sink that logs or
    // removes itself would deadlock. A sink removed meanwhile may still get this line.
    for (auto& [id, fn] : s.sinks) sinks.push_back(fn);
  }
  // The explicit length is needed because a string_view need not end in a null.
  if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  Line line{level, std::string(text)};
  for (auto& fn : sinks) fn(line);
}

int AddSink(std::function<void(const Line&)> sink) {
  auto& s = S();
  std::lock_guard lock(s.mu);
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

void RemoveSink(int id) {
  auto& s = S();
  std::lock_guard lock(s.mu);
  std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void SetEchoToStderr(bool echo) {
  std::lock_guard lock(S().mu);
  S().echo = echo;
}

void SetEchoLevel(Level level) {
  std::lock_guard lock(S().mu);
  S().echoLevel = level;
}

Level EchoLevel() {
  std::lock_guard lock(S().mu);
  return S().echoLevel;
}

// Names match exactly, in lower case; on failure `out` is left untouched.
bool ParseLevel(std::string_view text, Level& out) {
  static const std::pair<std::string_view, Level> kNames[] = {
      {"debug", Level::Debug}, {"info", Level::Info}, {"warning", Level::Warning}, {"error", Level::Error}};
  for (auto& [name, level] : kNames)
    if (text == name) {
      out = level;
      return true;
    }
  return false;
}

bool IsDebugBuild() {
  std::lock_guard lock(S().mu);
  return S().debug;
}
void SetDebugBuild(bool debug) {
  std::lock_guard lock(S().mu);
  S().debug = debug;
}

}  // namespace engine::log
