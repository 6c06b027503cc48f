#pragma once
// The rounds of the tracing corner: one figure at a time, praise when it is done, then the next.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game::KitScenes {

class TracingRounds : public engine::Behaviour {
 public:
  static constexpr float NextRoundDelay = 1.8f;
  std::vector<engine::Ref<engine::GameObject>> rounds;
  std::vector<std::string> titles;
  engine::Ref<engine::GameObject> praise;
  engine::Ref<engine::GameObject> allDone;
  engine::Ref<engine::Text> title;

  void Start() override;
  // Bound to each round's completion.
  void RoundComplete();
  void Replay();

 private:
  void Show(int index);
  engine::Routine Next();
  int current_ = 0;
  bool waiting_ = false;
};

}  // namespace game::KitScenes
