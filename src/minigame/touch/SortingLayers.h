#pragma once
// The sorting layers the kit moves sprites between.
namespace game::MavoBase::GameUtils::Scripts::SortingLayers {
inline constexpr const char* Background = "Background";
inline constexpr const char* Midground = "Midground";
inline constexpr const char* Foreground = "Foreground";
inline constexpr const char* Selection = "Selection";
inline constexpr const char* UI = "UI";
inline constexpr const char* Overlay = "Overlay";
}  // namespace game::MavoBase::GameUtils::Scripts::SortingLayers
