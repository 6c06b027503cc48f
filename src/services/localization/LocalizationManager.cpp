/*
 * Looks up a text in the main string table and substitutes the caller's fallback when there is
 * nothing to show.
 */
#include "services/localization/LocalizationManager.h"

#include "engine/kits/localization.h"

namespace game::MavoPlugin::Modules::Localization::LocalizationManager {

// Both strings are taken by value because the coroutine can suspend at the lookup and outlive the
// caller's arguments.
engine::Task<std::string> GetLocalizedText(std::string key, std::string fallbackString) {
  std::optional<std::string> text =
      co_await engine::Localization::LookupAsync(std::string(engine::Localization::kMainTable), key);
  if (!text || text->empty()) co_return fallbackString;
  co_return *text;
}

}  // namespace game::MavoPlugin::Modules::Localization::LocalizationManager
