/*
 * Loads the packaged settings JSON on first request and keeps the parsed result for the rest of
 * the run. Current hands out the Google record.
 */
#include "services/settings/MavoSettings.h"

#include <memory>

#include "engine/core/core.h"
#include "engine/core/json.h"

namespace game::Mavo::Settings::Runtime {

namespace {
std::unique_ptr<MavoSettingsAsset> g_asset;
const bool g_reset = engine::RegisterProgramLoad([] { g_asset.reset(); });

MavoSettingsAsset Load() {
  auto text = engine::Resources::LoadText("MavoSettings");
  if (!text) {
    engine::log::Error("The settings asset \"MavoSettings\" is missing from the packaged resources; using the defaults");
    return {};
  }
  try {
    return engine::json::FromJson<MavoSettingsAsset>(*text);
  } catch (const engine::json::ParseError& e) {
    engine::log::Error(std::string("The settings asset \"MavoSettings\" is unreadable (") + e.what() + "); using the defaults");
    return {};
  }
}
}  // namespace

const MavoSettingsAsset& MavoSettings::Asset() {
  (void)g_reset;
  // A failed load is cached too, as a default asset, so the file is not tried again and its error
  // is logged once per run. Returned references last until g_asset is reset.
  if (!g_asset) g_asset = std::make_unique<MavoSettingsAsset>(Load());
  return *g_asset;
}

const MavoPlatformSettings& MavoSettings::Current() { return Asset().GoogleSettings; }

}  // namespace game::Mavo::Settings::Runtime
