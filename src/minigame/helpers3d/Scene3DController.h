#pragma once
// The frame of a stand-alone 3D game scene: at start the banner, room for it above the buttons,
// the back button and back key, the start time and one more game towards the rating prompt; on
// back or completion the analytics and the way back to the selection scene, once.
#include "engine/core/core.h"

namespace engine {
class RectTransform;
}

namespace game::MavoCore3d {

class Scene3DController : public engine::Behaviour {
 public:
  static constexpr float BannerRoom = -75;
  static constexpr const char* BackScene = "SelectionScene";

  engine::Ref<engine::GameObject> _backButton;
  engine::Ref<engine::RectTransform> UIButtonParent;

  void HideBackButton(bool hide);
  void OnBackButtonPressed();
  void OnSystemBackPressed() { OnBackButtonPressed(); }
  // The game played to its end.
  void GoBack();
  float startTime() const { return _startTime; }
  bool leaving() const { return _leaving; }

 protected:
  // "time_spent" before "back_button", or the other way round.
  explicit Scene3DController(bool timeFirst) : _timeFirst(timeFirst) {}
  void Start() override;
  void StartSequence();

 private:
  void Leave();
  bool _timeFirst;
  bool _leaving = false;
  float _startTime = 0;
};

}  // namespace game::MavoCore3d
