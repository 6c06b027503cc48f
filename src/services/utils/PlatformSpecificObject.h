#pragma once
// Shows its object only on the platforms it is meant for. The app is built for Android.
#include "engine/core/core.h"

namespace game::ZizuVazUdivaz::Modules::Utils {

class PlatformSpecificObject : public engine::Behaviour {
 public:
  bool showOnAndroid = false;
  bool showOnIOS = false;
  bool showOnAmazon = false;

  void UpdateState() { gameObject()->SetActive(showOnAndroid); }

 protected:
  void Awake() override { UpdateState(); }
};

}  // namespace game::ZizuVazUdivaz::Modules::Utils
