#pragma once
// The sugar candy sticks: the child's background, stick and ribbon picks, then four sticks
// filled one after another by candy taps, each candy falling onto the one below; the finished
// sticks are later shown in their display places with their candies as fruit.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class SugerCandyObject;

class SugerCandyGameHandler : public engine::Behaviour {
 public:
  static constexpr int StickCount = 4;
  static constexpr float FirstCandyY = -5.6f;

  // The picks, for the whole run.
  static inline int stickIndex = 0;
  static inline int bgIndex = 0;
  static inline int ribbonIndex = 0;

  engine::Prefab FruitTemplate;
  engine::Ref<engine::SpriteRenderer> bgSprite;
  std::vector<std::shared_ptr<engine::Sprite>> stickSprites, bgSprites, ribbonSprites;
  std::vector<engine::Ref<engine::Transform>> finalstickparent;
  // The fruit picture of each candy kind (a candy button's toppingIndex).
  std::vector<std::shared_ptr<engine::Sprite>> finalFruits;
  engine::Event<> AfterStickComplete;
  float extraSpacing = 0;
  float dropHeight = 0;
  float dropTime = 1;

  std::array<engine::Ref<SugerCandyObject>, StickCount> spawnedSticks{};
  int currentStickIndex = 0;
  int currentCandyIndex = 0;

  void SetBGIndex(int i) { bgIndex = i; }
  void SetStickIndex(int i) { stickIndex = i; }
  void SetRibbonIndex(int i) { ribbonIndex = i; }
  void GetActiveBG();
  void GetActiveStick();
  void GetActiveRibbon();

  // Drops one candy showing `candy` onto the current stick.
  void SetFruitSprite(const engine::SpriteRenderer* candy, int toppingIndex);
  void CreateCandy();
  engine::Vector3 CalculateLandingPosition(int slot, const engine::SpriteRenderer* candy) const;
  void OnNextStickButton();
  void SetFinalStickPos();
  void ShowFinalCandies();

  // The stick being filled; null before the first candy and after the fourth stick.
  SugerCandyObject* CurrentStick() const;
  bool CurrentStickFull() const;
};

// A candy button: its picture is the candy it drops, its index the fruit that candy becomes.
class CandyButton : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> image;
  int toppingIndex = 0;
  engine::Ref<SugerCandyGameHandler> handler;

  void AssignSprites();
};

}  // namespace game
