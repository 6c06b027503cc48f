#pragma once
// The fixed-parts jigsaw: one sprite whose children alternate piece, slot, piece, slot... (child
// 2k a piece, child 2k + 1 its slot). At start the pieces are made draggable and the slots set to
// take them; OnGameInit brings the pieces in to their waiting places; once every piece has settled
// in its slot the final image shows and OnGameOver is raised.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleParts {

class JigsawPuzzlePartsManager : public engine::Behaviour {
 public:
  static constexpr float EnterSeconds = 0.5f;
  static constexpr float EnterStepSeconds = 0.25f;
  static constexpr float CompleteDelaySeconds = 0.25f;
  static constexpr float PunchSeconds = 0.5f;

  struct LocalPositionRotationAndScale {
    engine::Vector3 LocalPosition{0, 0, 0};
    // Euler angles in degrees.
    engine::Vector3 LocalRotation{0, 0, 0};
    engine::Vector3 LocalScale{1, 1, 1};
  };

  engine::Ref<engine::Transform> _splitArea;
  // One per piece: where it waits before it is placed.
  std::vector<LocalPositionRotationAndScale> _partsData;
  engine::Ref<engine::Transform> _dottedLine;
  engine::Ref<engine::GameObject> _finalImage;
  engine::Ref<engine::AudioClip> _partsEnterClip;
  engine::Event<> OnPointerDown;
  engine::Event<> OnPointerUp;
  engine::Event<> OnCorrectPlacement;
  engine::Event<> OnIncorrectPlacement;
  engine::Event<> OnGameOver;
  int _counter = 0;
  std::vector<engine::Ref<engine::GameObject>> _parts;

  static std::string PartTag(int childIndex) { return "Part_" + std::to_string(childIndex); }

  void Start() override;
  void OnGameInit();
  void SetupDraggables();
  void SetupContainers();
  void OnGameComplete();
  void ShowFinalImage();
  bool Complete() const { return _complete; }

 private:
  // A mini-game starts (and calls OnGameInit) before its components have: the pieces come in
  // once this one has started.
  bool _started = false;
  bool _initPending = false;
  bool _complete = false;
};

}  // namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleParts
