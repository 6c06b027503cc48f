/*
 * Rebuilds the app icon's shortcut menu at start-up and records when the support entry is chosen.
 * ShortcutManager looks up a record in appIconData and passes its texts to QuickActionSetter,
 * which forwards them to the platform service. The message name serves as the shortcut's id, and
 * OnShortcutClicked compares the incoming text with that same name.
 */
#include "services/shortcuts/ShortcutManager.h"

#include <cctype>

#include "services/core/Log.h"
#include "engine/sdk/sdk.h"

namespace game::Quick_Actions::Scripts {

std::string_view ToString(ShortcutManager::AppIconMessage m) {
  switch (m) {
    case ShortcutManager::AppIconMessage::CustomerSupport:
      return "CustomerSupport";
  }
  // Reached only by a value outside the enum, since the switch covers each declared one.
  return "";
}

std::string_view ToString(ShortcutManager::AppIconType t) {
  switch (t) {
    case ShortcutManager::AppIconType::play:
      return "play";
    case ShortcutManager::AppIconType::favorite:
      return "favorite";
    case ShortcutManager::AppIconType::mail:
      return "mail";
    case ShortcutManager::AppIconType::cloud:
      return "cloud";
  }
  return "";
}

void QuickActionSetter::AddShortcuts(const std::string& id, const std::string& title, const std::string& iconType,
                                     const std::string& subTitle) {
  engine::sdk::AppShortcuts().AddShortcut(id, title, iconType, subTitle);
}
void QuickActionSetter::RemoveShortcut(const std::string& type) { engine::sdk::AppShortcuts().RemoveShortcut(type); }
void QuickActionSetter::RemoveShortcutAll() { engine::sdk::AppShortcuts().RemoveAllShortcuts(); }

void ShortcutManager::Start() {
  if (IsDuplicate()) return;
  // Must precede Init: the add and remove methods silently do nothing while actionSetter is empty.
  actionSetter = GetComponent<QuickActionSetter>();
  Init();
}

void ShortcutManager::Init() {
  // Clearing first keeps an entry registered earlier from staying beside the new one.
  RemoveAllShortcuts();
  AddShortcut(AppIconMessage::CustomerSupport);
}

void ShortcutManager::AddShortcut(AppIconMessage message) {
  auto data = GetAppIconData(message);
  if (!data || !actionSetter) return;
  actionSetter->AddShortcuts(std::string(ToString(message)), data->title, std::string(ToString(data->iconType)),
                             data->subTitle);
}

void ShortcutManager::RemoveShortcut(AppIconType type) {
  if (actionSetter) actionSetter->RemoveShortcut(std::string(ToString(type)));
}

void ShortcutManager::RemoveAllShortcuts() {
  if (actionSetter) actionSetter->RemoveShortcutAll();
}

std::optional<ShortcutManager::AppIconData> ShortcutManager::GetAppIconData(AppIconMessage message) const {
  for (const AppIconData& d : appIconData)
    if (d.id == message) return d;
  return std::nullopt;
}

void ShortcutManager::OnShortcutClicked(std::string_view type) {
  Log::ToConsole("Inside AppIconShortcut .... Message received :: " + std::string(type));
  auto lower = [](std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so the char goes through
    // unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  // Case is ignored, so "customersupport" matches too. A match only raises the static flag.
  if (lower(type) == lower(ToString(AppIconMessage::CustomerSupport))) getSupportClicked = true;
}

}  // namespace game::Quick_Actions::Scripts
