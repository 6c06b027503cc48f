#pragma once
// What a round shows a child for each success: a burst of little stars where it happened, and a
// row of stars along the top that fill one by one until the round is won.
#include <memory>
#include <string>
#include <vector>

#include "minigame/StarProgressPanel.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// A one-shot burst of `count` star particles (not playing until asked).
engine::ParticleSystem* StarBurst(const std::string& name, engine::Transform* parent, int count, float speed, float size,
                                  engine::Color from, engine::Color to);

// A star panel on a new child "Stars" of `parent`: dim stars `starSize` big that turn white as
// they fill. Where they stand is the caller's.
Core::Scripts::StarProgressPanel* StarPanel(engine::Transform* parent, float starSize, engine::Color dim);

// Stars that fill left to right; built dim by StarRow::Build.
class StarRow : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> stars;
  std::shared_ptr<engine::Sprite> filledStar;

  // A row of `count` dim stars pinned to the top of the screen, below the game screen's buttons.
  static StarRow* Build(engine::Transform* parent, int count);
  // The next star fills with a punch; true when that was the last one.
  bool Fill();
  // Every star still dim fills.
  void FillAll();
  int filled() const { return _filled; }
  bool full() const { return _filled >= static_cast<int>(stars.size()); }

 private:
  int _filled = 0;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
