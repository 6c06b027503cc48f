#pragma once
// The settings screen's two switches (music, sound effects), kept in the saved preferences.
#include <array>
#include <string>

namespace game {

enum class PrefsAttribute : int32_t { MusicStatus = 0, SoundsStatus = 1 };

namespace PlayerPrefsHandler {
inline const std::array<std::string, 2> attributes = {"music", "sounds"};
// True when on; a missing switch is created on (1) and saved.
bool GetStatus(PrefsAttribute attribute);
// Stores 1 or 0 and saves at once.
void SetPrefValue(PrefsAttribute attribute, bool status);
}  // namespace PlayerPrefsHandler

}  // namespace game
