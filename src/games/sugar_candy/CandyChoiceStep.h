#pragma once
// The picks before the candies: pages of choices shown one after another (backgrounds, sticks,
// ribbons); a tap on a choice reports it, and the next page comes after a short pause. After
// the last page the step ends.
#include <vector>

#include "engine/core/core.h"
#include "minigame/MiniGame.h"

namespace game {

class CandyChoiceStep : public engine::Behaviour {
 public:
  struct Page {
    engine::Ref<engine::GameObject> root;
    // The choice's number on its page.
    engine::Event<int> onPick;
  };

  std::vector<Page> pages;
  engine::Ref<MavoBase::Core::Scripts::MiniGame> miniGame;
  float pageDelay = 0.7f;

  // A tap on choice `choice` of page `page`; taps on another page or during a page change do nothing.
  void Pick(int page, int choice);
  int currentPage() const { return _page; }

 protected:
  void Start() override;

 private:
  void Show(int page);
  int _page = 0;
  bool _changing = false;
};

}  // namespace game
