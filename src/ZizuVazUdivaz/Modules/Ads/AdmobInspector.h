#pragma once
// Test devices of the main ad network (scene data), read for child-directed requests.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class AdmobInspector : public engine::Behaviour {
 public:
  std::vector<std::string> TestDeviceIds;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
