#pragma once
// Caps the render resolution at 1024 pixels high, keeping the aspect ratio.
#include "engine/core/core.h"

namespace game {

// Lowers the render resolution at start on tall screens.
class SetupResolution : public engine::Behaviour {
 public:
  void Start() override;
  // The size for a screen: scale = min(1, 1024 / height), each side truncated.
  static engine::Vector2Int CappedSize(int width, int height);
};

// Build settings records; nothing in the running app reads them.
struct AndroidBuildConfiguration {
  std::string appName, packageName, companyName, keyStore, keyStorePassword, keyStoreAliasName,
      keyStoreAliasPassword;
  bool isGame = true;
  bool developmentBuild = false;
  bool useAPKExpansionFiles = false;
  std::vector<std::string> symbols;
};
// The same for the other platform's build.
struct IOSBuildConfiguration {
  std::string appName, packageName, companyName, keyStore, keyStorePassword, keyStoreAliasName,
      keyStoreAliasPassword;
  bool useAPKExpansionFiles = false;
  std::vector<std::string> symbols;
};

}  // namespace game
