#pragma once
// The app's file store under a "Storage" folder of the persistent data path (every write goes
// there), with read-only fallbacks in the packaged streaming assets and resources. File names
// are relative to a root with "/" as separator; names that would leave their root are refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::Library::Extensions::StorageManager {

// <persistentDataPath>/Storage/
std::string ExternalLocation();
// <streamingAssets>/Storage/
std::string InternalLocation();
// "Storage/" under the packaged resources.
inline constexpr std::string_view ResourcesLocation = "Storage/";

// Creates the folder part of a full path (everything before its last "/").
void TouchPath(std::string_view storageLocation);
// A file at `path` as given (inside one of the roots), or under the packaged root, or under
// the storage root.
bool IsFileExist(std::string_view path);
// Writes the whole file under the storage root (UTF-8 without a byte-order mark), replacing it.
// Throws when it cannot (a refused name, a full disk): a lost write is the caller's to handle.
void Write(std::string_view file, std::string_view text);
void Write(std::string_view file, const std::vector<uint8_t>& bytes);
// The stored file, else the packaged text resource of that name (the text after the last "."
// of "Storage/" + `file` dropped), else `defaultData`.
std::string ReadNow(std::string_view file, std::string_view defaultData);
// The full path under the storage root, else the packaged root; none (logged) when neither.
std::optional<std::string> GetFullPath(std::string_view file);
// The file as given (inside the storage root), else under the storage root; true when deleted,
// false when there is none. A file that is there but cannot be deleted throws.
bool Delete(std::string_view filePath);
bool DeleteDirectory(std::string_view folderPath);
// Every file directly in the storage root; folders stay.
void EraseEverything();

}  // namespace game::Library::Extensions::StorageManager
