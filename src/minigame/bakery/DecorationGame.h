#pragma once
// The decoration step: a palette of buttons picks the set the spawner throws (the picked button
// turns yellow), and a delete button clears the stamped layer.
#include <memory>
#include <vector>

#include "minigame/bakery/DecorationSpawner.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game::Bakery {

class DecorationGame : public engine::Behaviour {
 public:
  struct DecorationData {
    engine::Ref<engine::Button> UIButton;
    std::vector<std::shared_ptr<engine::Sprite>> DecorationSprites;
  };

  std::vector<DecorationData> _decorationData;
  engine::Ref<DecorationSpawner> _decorationSpawner;
  engine::Ref<engine::Button> _deleteButton;
  engine::Color _selectionColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

  void Start() override;
  engine::Image* CurrentSelected() const { return _currentSelected.get(); }

 private:
  engine::Routine Setup();
  void Select(size_t index);
  engine::Ref<engine::Image> _currentSelected;
};

}  // namespace game::Bakery
