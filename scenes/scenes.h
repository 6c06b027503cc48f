#pragma once
namespace scenes {
// Registers every scene builder under its name and build index.
void RegisterAll();
}  // namespace scenes
