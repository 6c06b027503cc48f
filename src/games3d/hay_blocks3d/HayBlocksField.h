#pragma once
// The hay field's scene parts: the frame (back button and key), and the piece that builds the
// panel at start, lays its items out, plays a sound for every right and wrong move and tells
// the idle hand where a block could go.
#include <optional>
#include <vector>

#include "engine/core/core.h"
#include "minigame/helpers3d/Scene3DController.h"
#include "minigame/helpers3d/SceneBuild3D.h"

namespace engine {
class AudioClip;
}

namespace game::HayBlocksGame::Scripts {

class HayBlocksGameManager : public MavoCore3d::Scene3DController {
 public:
  HayBlocksGameManager() : Scene3DController(false) {}
};

class HayBlocksField : public engine::Behaviour {
 public:
  // The panel items' places, from the panel's top, and their spacing (canvas units).
  static constexpr float FirstItemY = -78, ItemSpacing = 118;

  // Each item's picture, sized to its shape (canvas units).
  std::vector<engine::Vector2> pictureSizes;
  engine::AudioClip *pick = nullptr, *right = nullptr, *wrong = nullptr, *land = nullptr, *clear = nullptr;

  // A drag from the first panel item to above the lowest column top; none while a block falls
  // or the field is full.
  std::optional<MavoCore3d::SceneBuild3D::Gesture3D> Hint() const;
  // Whether any block is still on its way down.
  bool AnyFalling() const;

 protected:
  void Start() override;

 private:
  void Play(engine::AudioClip* clip) const;

  // Between a press and its release: whether the release let something fall, or sent it back.
  bool _pressed = false, _dropped = false, _refused = false;
};

}  // namespace game::HayBlocksGame::Scripts
