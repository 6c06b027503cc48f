/*
 * Keeps two on/off switches as integers in the saved preferences, where 1 is on and a stored value
 * other than 1 reads as off.
 */
#include "services/core/PlayerPrefsHandler.h"

#include "engine/core/core.h"

namespace game::PlayerPrefsHandler {

// The enum value is the index into attributes, so the two must keep the same order: SoundsStatus
// is 1 and picks "sounds".
bool GetStatus(PrefsAttribute attribute) {
  const std::string& key = attributes[static_cast<size_t>(attribute)];
  if (!engine::PlayerPrefs::HasKey(key)) {
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
  }
  return engine::PlayerPrefs::GetInt(key) == 1;
}

void SetPrefValue(PrefsAttribute attribute, bool status) {
  engine::PlayerPrefs::SetInt(attributes[static_cast<size_t>(attribute)], status ? 1 : 0);
  engine::PlayerPrefs::Save();
}

}  // namespace game::PlayerPrefsHandler
