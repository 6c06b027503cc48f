#pragma once
// Test devices of the main ad network (read for child-directed requests), and an optional
// button that opens the network's ad inspector.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ZizuVazUdivaz::Modules::Ads::Scripts {

class AdmobInspector : public engine::Behaviour {
 public:
  std::vector<std::string> TestDeviceIds;
  bool _useAdsInspector = false;
  engine::Ref<engine::Button> _openAdsInspectorButton;

 protected:
  void Start() override;
};

}  // namespace game::ZizuVazUdivaz::Modules::Ads::Scripts
