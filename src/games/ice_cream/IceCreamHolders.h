#pragma once
// The picks of the ice-cream step family. A choice step's buttons write a holder's static choice
// index; every later step carries its own holder, whose operations (wired to animation events,
// buttons and drops) show the variant picked. Picks last until the app ends and are never saved.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "minigame/GameSequenceHandler.h"
#include "minigame/touch/Counter.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::SpriteRenderer;
using engine::Transform;
using SpritePtr = std::shared_ptr<engine::Sprite>;

// The rolled ice cream: cream, fruit, bowl and sprinkle picks; the built cone travels to a later
// step under "UnicornIceCreamCone".
class IceCreamRollManager : public engine::Behaviour {
 public:
  static constexpr const char* kPoolKey = "UnicornIceCreamCone";
  static inline int iceCreamRollCreamIndex = 0;
  static inline int iceCreamRollIndex = 0;
  static inline int iceCreamRollBowlIndex = 0;
  static inline int iceCreamRollSprinkleIndex = 0;

  std::vector<Ref<Transform>> fruitCutPieceParent;
  std::vector<Ref<Transform>> bowlBGSprite, bowlFGSprite;
  std::vector<Ref<Transform>> creamSprite;
  std::vector<Ref<Transform>> sprinkleBottle;
  std::vector<Ref<Transform>> sprinkleSprite;
  Ref<MavoBase::Core::Scripts::GameSequenceHandler> gameSequenceHandler;
  Ref<GameObject> TargetObject;

  void Awake() override;
  void SetActiveObject();
  void GetActiveBowlObject();
  void SetActiveCreamObject();
  // The chosen sprinkles show; every piece fades in over `duration`.
  void SetActiveSprinkles(float duration);
  void SetActiveSprinkleBottles();
  void SaveIcingObject();
  void LoadIcing();
};

class IceCreamCupManager : public engine::Behaviour {
 public:
  static inline int icecreamCupIndex = 0;
  static inline int icecreamColorIndex = 0;
  std::vector<Ref<Transform>> icecreamBackShape, icecreamFrontShape;
  std::vector<Ref<GameObject>> _objects, _activeFilledObjects;
  std::vector<Ref<SpriteRenderer>> setSpriteToObjects;
  std::vector<Color> creamColor;
  float setduration = 5.0f;

  void ChangeIceCremCup();
  void SetIceCreamCupColor();
  void SetObjectTrue();
  void SetactiveFilledObjects();
};

class ScoopeManager : public engine::Behaviour {
 public:
  static inline int scoopColor1 = 0;
  static inline int scoopColor2 = 0;
  std::vector<Ref<GameObject>> scoop1, scoop2;
  void EnableScoop1();
  void EnableScoop1(GameObject* parent);
  void EnableScoop2();
  void EnableScoop2(GameObject* parent);
};

class SerumManager : public engine::Behaviour {
 public:
  static inline int serumColor = 0;
  static inline int topingsColor = 0;
  std::vector<Ref<GameObject>> serum, topings;
  void EnableSerum();
  void EnableSerum(GameObject* parent);
  void EnableTopings();
  void EnableTopings(GameObject* parent);
};

class WaffleColorManager : public engine::Behaviour {
 public:
  static inline int WaffleColor = 0;
  std::vector<Ref<GameObject>> wafflesFront, wafflesBack;
  void EnableWaffle();
  // Child WaffleColor of the first child of the parent's children 0 and 1.
  void EnableWaffle(GameObject* parent);
};

class FinalDecorationManager : public engine::Behaviour {
 public:
  static inline int colorNo = 0;
  static inline int sparkleColor = 0;
  static inline int topingColor = 0;
  std::vector<Color> bottleColor;
  Ref<GameObject> cream;
  void Enablesparkles(GameObject* parent);
  void EnableTopings(GameObject* parent);
  // The cream takes the bottle's colour and keeps its own alpha.
  void SetColor();
  void FinalCreamColor(GameObject* obj);
};

// The chosen cream or box colour, read by the packet holders below too.
class SetObjectHandler : public engine::Behaviour {
 public:
  static inline int itemNo = 0;
  std::vector<Ref<GameObject>> _objects;
  void SetObjectTrue();
  void SetTarObjectTrue(GameObject* parent);
};

class CreamColorHandler : public engine::Behaviour {
 public:
  static constexpr float kDuration = 5.0f;
  std::vector<Ref<SpriteRenderer>> _objects;
  std::vector<Color> creamColor;
  void SetCreamColor();
};

class IcecreamShapeHandler : public engine::Behaviour {
 public:
  static inline int icecreamShapeHolder = 0;
  std::vector<Ref<SpriteRenderer>> headShape, headShapecolor;
  std::vector<SpritePtr> icecreamShape, icecreamShapeColor;
  std::vector<Ref<SpriteRenderer>> handelSprite;
  std::vector<SpritePtr> icecreamHandel;
  std::vector<Color> creamColor;
  void ChangeUpperSHell();
  void ChangeIceCreamHandel(int n);
};

class StickerShapeHandler : public engine::Behaviour {
 public:
  static inline int icecreamHandel = 0;
  std::vector<Ref<SpriteRenderer>> icecreamSticker;
  std::vector<SpritePtr> icecreamStickersSprites;
  std::vector<Ref<SpriteRenderer>> iceHandel;
  std::vector<SpritePtr> icecreamHandelSprites;
  std::vector<Ref<SpriteRenderer>> icecreamUpperPart, icecreamLowerPart;
  std::vector<Color> creamColor;
  std::vector<SpritePtr> icecreamUpperPartArray, icecreamLowerPartArray;
  void SetIcecreamSticker(int n);
  void SetIcecreamHandel();
  void SetUpperLowerColor();
};

class IcecreamPacketHandler : public engine::Behaviour {
 public:
  static inline int icecreamCover = 0;
  std::vector<Ref<SpriteRenderer>> upperCoverSticker, upperCoverBackSticker;
  std::vector<SpritePtr> CoverSticker, BackCoverSticker;
  std::vector<Ref<SpriteRenderer>> icecreamShape;
  std::vector<SpritePtr> icecreamShapeSprites;
  std::vector<Color> creamColor;
  std::vector<SpritePtr> allBoxUpper, allBoxLowers, allBoxTops;
  std::vector<Ref<SpriteRenderer>> BoxUppers, BoxLowers, BoxTops;
  void SetUpperCover();
};

namespace IcecreamSandwich {
class IcecreamSandwichManager : public engine::Behaviour {
 public:
  static inline int FirstSandwich = 2;
  static inline int SecondSandwich = 1;
  static inline int ThirdSandwich = 3;
  static inline std::array<Color, 3> SavedColors{Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)};
  static inline int SelectedMould = 0;

  std::vector<Ref<GameObject>> Sandwich;
  std::vector<SpritePtr> MaskSprites, CoverImagesprites, BiscuitsSprites;
  std::vector<Ref<GameObject>> Biscuits;
  std::vector<Color> colors;
  std::vector<Ref<SpriteRenderer>> DipObjects;
  Ref<GameObject> UpperObjectPositions;

  void AssignFirstSandwich() { FirstSandwich = SelectedMould; }
  void AssignSecondSandwich() { SecondSandwich = SelectedMould; }
  void AssignThirdSandwich() { ThirdSandwich = SelectedMould; }
  void checkObject();
  void SetBiscuit();
  void DeactivateAlObjects();
  void ActiveFirstSandwichObject();
  void ActiveSecondSandwichObject();
  void ActiveThirdSandwichObject();
  void ChangeColor(int color);
  void SaveColor(int slot);
  // The three picked biscuits stacked on the upper positions, dipped in their saved colours.
  void GetSavedColor();

 private:
  void ActivateOnly(int index);
};
}  // namespace IcecreamSandwich

namespace SushiGame {
class SushiGameManager : public engine::Behaviour {
 public:
  static inline int FishIndex = 0;
  static inline int PlateIndex = 0;
  static inline int RelishIndex = 0;
  std::vector<Ref<GameObject>> _fishObjects, _plateObjects, _relishObjects;
  void EnableFish();
  void EnablePlate();
  void EnableRelish();
};
}  // namespace SushiGame

namespace SushiGameTwo {
class SushiGameTwoManager : public engine::Behaviour {
 public:
  static inline int SliceOneRelishIndex = 0;
  static inline int SliceTwoRelishIndex = 0;
  static inline int SliceThreeRelishIndex = 0;
  static inline int SliceFourRelishIndex = 0;
  Ref<MavoBase::GameUtils::Scripts::Counter> _buttonCounter;
  std::vector<Ref<GameObject>> _sliceOneRelishes, _sliceTwoRelishes, _sliceThreeRelishes, _sliceFourRelishes;
  int TempIndex = 0;  // the relish last picked

  // Slice 1 to 4 takes TempIndex; any other slice is logged and changes nothing.
  void SetRelish(int slice);
  void EnableSliceOneRelish();
  void EnableSliceTwoRelish();
  void EnableSliceThreeRelish();
  void EnableSliceFourRelish();
  void ResetButtonCounter();
};
}  // namespace SushiGameTwo

class SupermarketToKitchenGameManager : public engine::Behaviour {
 public:
  static inline int _trolleyIndex = 0;
  static inline std::array<bool, 4> boolArray{};
  std::vector<Ref<GameObject>> _trolleyBackObject, _trolleyFrontObject, _sprinkler, _sprinkler2;
  void EnableTrolley();
  void EnableSpecificSprinkler(int value);
  void EnableDecorations();
};

}  // namespace game
