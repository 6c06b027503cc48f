#pragma once
// A localized text of the main string table.
#include <string>

#include "engine/core/routine.h"

namespace game::MavoPlugin::Modules::Localization::LocalizationManager {
// The text of `key` in "MainTable" for the current language, or `fallbackString` when it is
// missing or empty. Fails (throws into the awaiting routine) when the table cannot be loaded.
engine::Task<std::string> GetLocalizedText(std::string key, std::string fallbackString);
}  // namespace game::MavoPlugin::Modules::Localization::LocalizationManager
