#pragma once
// The ice-cream truck game: a truck design drawn at random and painted, its painted regions
// baked into sprites, the truck carried to the serving step under "Completedtruck", and three
// different ice creams drawn for the orders.
#include <array>
#include <memory>
#include <vector>

#include "drawing/coloring/ColoringMultipleSprites.h"
#include "minigame/GameSequenceHandler.h"
#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "minigame/touch/Counter.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace game::IcecreamTruck {

using engine::Ref;
using SpritePtr = std::shared_ptr<engine::Sprite>;

// One truck design: the truck to paint (white) and its black lines.
struct IcecreamTruck {
  SpritePtr WhiteImage;
  SpritePtr BlackOutline;
};

class IcecreamTruckManager : public engine::Behaviour {
 public:
  static constexpr const char* kPoolKey = "Completedtruck";
  static inline Ref<IcecreamTruckManager> Instance;
  static inline int SelectedTruckIndex = 0;
  static inline int _firstIcecream = 0;
  static inline int _secondIcecream = 1;
  static inline int _thirdIcecream = 2;

  Ref<engine::SpriteRenderer> TruckWhiteImage;  // child 0 draws the outline
  Ref<engine::GameObject> TruckObject;
  Ref<engine::GameObject> Highlighter;  // the image of its child 0's child 0 shows the colour
  Ref<engine::GameObject> TickButton;
  std::vector<IcecreamTruck> TrucksSprites;
  Ref<MavoBase::Core::Scripts::GameSequenceHandler> gameSequenceHandler;
  std::array<engine::Vector3, 3> Containers{};
  std::vector<SpritePtr> IcecreamSprites;
  std::vector<Ref<engine::SpriteRenderer>> AssignedIcecreamSpriteObject;
  std::vector<Ref<engine::SpriteRenderer>> ButtonSprites;  // each carries a Draggable
  Ref<MavoBase::GameTemplates::Coloring::ColoringMultipleSprites> coloringMultipleSprites;
  std::vector<Ref<engine::paint::PaintManager>> paintManagers;

  void Awake() override;

  void SelectRandomTruck();
  // Shows the selected design; a painter on the truck uses the design's own lines.
  void GetSelectedTruckIndex();
  void IntializeContainerPosition(engine::GameObject* obj);
  // Three different ice creams; with fewer than three sprites every draw is 0.
  void SelectRandomNumber();
  void AssignSprites();
  // The serving buttons showing an ordered ice cream take the order's tag "1", "2" or "3".
  void AddTagToSprite();
  void HighlighterSpawn(engine::Image* image);
  // Each painted region's result becomes its own sprite.
  void OnDrawingCompleted();
  void SaveIcingObject();
  void LoadIcing();
};

}  // namespace game::IcecreamTruck

namespace game {

using engine::Ref;

// The colouring step's referee: the step is over once every region of the truck was pressed.
class IcecreamTruckColoringGameManager : public engine::Behaviour {
 public:
  Ref<MavoBase::GameTemplates::Coloring::ColoringMultipleSprites> _coloringManger;
  std::vector<Ref<MavoBase::GameUtils::Scripts::Counter>> _coloringParts;
  bool canHideTutorial = false;
  Ref<MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler> handTutorialHandler;
  engine::Event<> ColoringGameOver;

  void Start() override;
  // Gives every region a counter and a press entry; once per painter load.
  void SetPaintManagers();
  void SetCurrentSelectedTexture(std::shared_ptr<engine::Texture> texture);
  void SetCurrentSelectedcolor(engine::Image* image);
  void IsGameOver();
  void DisableColoringOnGameOver();

 private:
  void RegionPressed(MavoBase::GameUtils::Scripts::Counter* counter);
  bool equipped_ = false;
};

}  // namespace game
