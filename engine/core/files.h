#pragma once
// Whole-file reads and atomic writes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {
std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
// Writes to "<path>.tmp" in the same folder, flushes, then renames over `path`; creates the
// folder first. False (with a log line) on any failure, leaving the old file untouched.
bool WriteAtomic(const std::string& path, std::string_view data);
}  // namespace engine::files
