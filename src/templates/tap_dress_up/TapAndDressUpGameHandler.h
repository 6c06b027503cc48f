#pragma once
// An open-ended dress-up by taps: one button per part of the body (hat, top, shoes...); each tap
// dresses every renderer of that part in the next outfit. One counter serves every part, so a
// part shows the outfit of the counter's value, not its own next one. No end of its own: scene
// data calls OnGameComplete (a button, a step of the sequence).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::TapDressUpGame::Scripts {

// The renderers of one piece of a part (both shoes, say).
struct IndividualParts {
  std::vector<engine::Ref<engine::SpriteRenderer>> bodyPart;
};

// One outfit: a sprite for each renderer of an IndividualParts, in the same order.
struct CustomizableSprites {
  std::vector<std::shared_ptr<engine::Sprite>> spriteSet;
};

struct BodyPartCollection {
  std::string ID;
  std::shared_ptr<engine::Sprite> bodyPartIcon;
  std::vector<IndividualParts> bodyParts;
  std::vector<CustomizableSprites> customizableSprites;
};

class TapAndDressUpGameHandler : public engine::Behaviour {
 public:
  // Scene data: the dressed character (not read here), the sparkle of the end, the panel the
  // part buttons go into (its tween animation plays at the end), the button (a Tappable whose
  // first child draws the part's icon) and the parts in button order.
  engine::Ref<engine::GameObject> character;
  engine::Ref<engine::ParticleSystem> itemSparkle;
  engine::Ref<engine::Transform> ButtonPanelParent;
  engine::Prefab tappableButtonTemplate;
  std::vector<BodyPartCollection> customizableBodyParts;
  // Raised after every change of outfit.
  engine::Event<> onPointerDown;

  // Makes one button per part under the panel, named "Tappable_" + ID.
  void Initialize();
  // Dresses the part with that ID in the outfit of the shared counter, which then grows.
  void OnTapSpriteChange(const std::string& id);
  // The panel's tween animation plays and the sparkle shows.
  void OnGameComplete();
  // A picture of the scene into the device's gallery.
  void TakeScreenShot();
  int CurrentIndex() const { return _currentIndex; }
  const std::vector<engine::Ref<engine::GameObject>>& Buttons() const { return _buttons; }

 private:
  int _currentIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> _buttons;
};

// On the character: plays a state of its animator unless that state is already playing.
class DressUpCharacterController : public engine::Behaviour {
 public:
  void Start() override;
  void PlayAnimation(const std::string& animId);

 private:
  engine::Ref<engine::Animator> _anim;
};

}  // namespace game::MavoBase::GameTemplates::TapDressUpGame::Scripts
