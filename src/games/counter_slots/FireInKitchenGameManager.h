#pragma once
// The fire-in-kitchen cookies: each cookie's mould pick appended in making order, the chosen
// mould's shadows, and the cookies shown one after another in that order.
#include <vector>

#include "minigame/touch/Counter.h"
#include "engine/core/core.h"

namespace game::DarazerIzod::Scripts::AllInOne::FireInKitchen {

class FireInKitchenGameManager : public engine::Behaviour {
 public:
  struct MoldShadow {
    std::vector<engine::Ref<engine::GameObject>> ShadowObjects;
  };

  std::vector<MoldShadow> _moldShadows;
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _cookiesCounter;
  // The mould last picked (the mould buttons set it).
  int MoldShadowIndex = 0;
  // The picks in making order, and where the next cookie to show is among them.
  static inline std::vector<int> CookieIndices;
  static inline int _tempIndex = 0;

  void SetCookieIndex() { CookieIndices.push_back(MoldShadowIndex); }
  void EnableMoldShadows();
  void EnableCookies(engine::Transform* parent);
  void ResetCookies();
  void ResetTempIndex() { _tempIndex = 0; }
};

}  // namespace game::DarazerIzod::Scripts::AllInOne::FireInKitchen
