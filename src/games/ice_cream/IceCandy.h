#pragma once
// The ice candy's picks: three fruits picked by name, their juice colours in the order the
// juices were made, and the serving targets that take the fruits last pick first.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::SpriteRenderer;

struct FruitsPackage {
  std::string FruitsName;
  Ref<GameObject> Fruit;
  std::vector<Ref<GameObject>> SelectedFruitAnimation;
};
struct JuiceColor {
  std::string Tag;
  Color FruitColor = Color::white();
};
struct ChangeSpriteColor {
  std::string Tag;
  std::vector<Ref<SpriteRenderer>> FruitColor;
};
struct FruitImages {
  std::string Tag;
  std::shared_ptr<engine::Sprite> FruitImage;
};

// The three fruits picked and the juice colours; the last one woken is the Instance.
class IcecreamCandyManager : public engine::Behaviour {
 public:
  static inline Ref<IcecreamCandyManager> Instance;
  std::string _firstFruit, _secondFruit, _lastFruit;
  std::vector<Color> Colors;
  void Awake() override { Instance = this; }
};

class StepsHandler : public engine::Behaviour {
 public:
  std::vector<FruitsPackage> fruitsPackage;
  std::vector<JuiceColor> FruitJuiceColors;
  std::vector<ChangeSpriteColor> ChangeJuiceSpriteColor;
  std::string NewFruit;  // takes the first fruit's place
  Color color = Color::white();  // the juice colour last chosen
  int _index = 0;  // the next free slot of the manager's Colors

  void GetFirstFruitName(const std::string& name);
  void GetSecondFruitName(const std::string& name);
  void GetLastFruitName(const std::string& name);
  void ActivateFirstFruitAnimation();
  void ActivateSecondFruitAnimation();
  void ActivateThirdFruitAnimation();
  // The fruit's animation objects, and its juice colour into the next slot.
  void ActivateAnimationObjects(const std::string& fruit);
  void ChangeJuiceColor(const std::string& fruit);
  void GetColor();
  // The three fruits come in, tagged "0", "1" and "2" in pick order.
  void TweenAnimation();
  void ReplaceFruit();
  void DeactivateSelectedObject();

 private:
  void ShowAnimationsOf(const std::string& fruit);
  FruitsPackage* Package(const std::string& name);
};

// The serving targets: each fruit's pictures go to the next free sprite objects.
class SetFruitSprite : public engine::Behaviour {
 public:
  static inline Ref<SetFruitSprite> Instance;
  std::vector<::game::FruitImages> FruitImages;
  std::vector<Ref<GameObject>> SpritesObject;  // each with a sprite renderer and a container
  int _objectIndex = 0;

  void Awake() override { Instance = this; }
  void SetImage(const std::string& fruitTag, const std::string& tag);
  // Shows only the targets of the previous tag: the fruits are served last pick first.
  void ActivateNewSpriteObject();
};

}  // namespace game
