#pragma once
// Whole-file reads and atomic writes, folders, and the one guard for paths built from outside
// data (catalogue entries, sprite names, ids, a URL's file name).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {
// UTF-8 text; a leading byte-order mark is dropped.
std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
// Writes to "<path>.tmp" in the same folder, flushes, then renames over `path`; creates the
// folder first. False (with a log line) on any failure, leaving the old file untouched.
bool WriteAtomic(const std::string& path, std::string_view data);
// UTF-8 text written without a byte-order mark (a leading one in `text` is dropped); atomic.
bool WriteText(const std::string& path, std::string_view text);
bool WriteBytes(const std::string& path, std::span<const uint8_t> data);

bool Exists(const std::string& path);  // a file or a folder
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder with all missing parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
// True when a file was deleted (false, and nothing changes, when there was none).
bool DeleteFile(const std::string& path);
// Deletes the folder with everything inside (links are removed, never followed); true when a
// folder was deleted.
bool DeleteDirectory(const std::string& path);

// Joins `name`, taken from outside data, to `root`. Refuses (empty result and an error line)
// an empty name, a NUL byte, a backslash, an absolute path, a ".." component, and a path whose
// existing symbolic links lead out of `root`. Sub-folders ("PombleStore/3/icon.png") are fine.
std::string SafePath(std::string_view root, std::string_view name);
}  // namespace engine::files
