#pragma once
// Round buttons on a badge for play scenes: the plain one, and the "done" button of open-ended
// rounds, dim and refusing (a shake and the wrong sound) until the round arms it, then lit and
// pulsing; a tap then presses it once.
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// A tappable badge `size` across (a Tappable and its circle) on the "Foreground" layer, with its
// icon on its first child "Icon" (no drawing yet); at the origin of `parent`.
engine::GameObject* BadgeButton(const char* name, engine::Transform* parent, float size);

class ReadyButton : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> badge;
  engine::Event<> onPressed;

  // A badge with `iconKey` on it, `size` across, at `at` under `parent`, dim.
  static ReadyButton* Build(const char* name, engine::Transform* parent, engine::Vector3 at, const char* iconKey, float size);
  void Arm();
  // Bound to the button's tap.
  void OnTap();
  bool Armed() const { return _armed; }
  bool Pressed() const { return _pressed; }

 private:
  bool _armed = false;
  bool _pressed = false;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
