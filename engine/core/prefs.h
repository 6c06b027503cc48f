#pragma once
// Saved preferences: a JSON file under the persistent data path. Writes go to a temporary file
// that is then renamed, so a crash never leaves a half-written file; a corrupt file is set
// aside with a log line and the app starts with empty preferences. A value read as another type
// than the file holds ({"f": 41.0} read as an int) gives the default, with a log line and a copy
// of the file kept aside. The file lives in the data folder and is reached as
// files::ReadTextBeneath says: a link, FIFO or device at its name is set aside, never followed.
#include <string>
#include <string_view>

namespace engine::PlayerPrefs {
void SetInt(std::string_view key, int value);
int GetInt(std::string_view key, int defaultValue = 0);
void SetFloat(std::string_view key, float value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes now. Unsaved changes are also written at the end of the frame and on quit.
bool Save();
// The end-of-frame save: writes unsaved changes unless an earlier save failed recently (the wait
// grows after each failure). True when it wrote.
bool SaveIfDue();
// Forgets what is in memory and reads the file again (after the data path changed).
void Reload();
bool dirty();
// The file in use.
std::string FilePath();
}  // namespace engine::PlayerPrefs
