#pragma once
// A tapping-game follower: changes its picture on every tap and bursts after three or four;
// left inactive when it reaches the end of its spline untapped.
#include <memory>

#include "templates/tapping/PathFollower.h"
#include "engine/render/gradient.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

class TappingGameHandler;

class TappingGamePathFollower : public PathFollower {
 public:
  void OnTap(engine::SpriteRenderer* mySpriteRenderer) override;
  void OnReachedEnd() override;
  // Rides the spline, shows the picture and colours the trail (a missing part is skipped).
  void SetUpThePathFollower(std::shared_ptr<engine::Sprite> sprite, engine::splines::Spline* splineToAttach,
                            const engine::Gradient& trailColorGradient);

  // Scene data: the follower's parts (any may be null).
  void SetParts(engine::splines::SplineController* controller, engine::SpriteRenderer* picture,
                engine::TrailRenderer* trailRenderer, engine::SortingGroup* group) {
    spline = controller;
    spriteRenderer = picture;
    trail = trailRenderer;
    sortingGroup = group;
  }
  int MaxTaps() const { return _maxTaps; }
  int TapsCount() const { return _tapsCount; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::SortingGroup> sortingGroup;
  engine::Ref<TappingGameHandler> _tappingGameHandler;
  int _maxTaps = 0;
  int _tapsCount = 0;
};

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
