#pragma once
// What every fuzz target shares: a quiet log and a scratch folder of its own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {
// Turns the log's echo off once (thousands of inputs a second each log a line).
inline void Quiet() {
  static bool done = [] {
    engine::log::SetEchoToStderr(false);
    return true;
  }();
  (void)done;
}

// A fresh folder for this process, removed at exit.
inline const std::filesystem::path& Scratch() {
  static std::filesystem::path dir = [] {
    // In memory where there is such a folder: the writers sync every file they write.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("cooking-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    return d;
  }();
  return dir;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}
}  // namespace fuzz
