#pragma once
// The french fries' picks: the sauce and its colour, and the drink poured in layers. Holding a
// juice button pours a layer of its colour that grows on top of the earlier ones; the done
// button shows once the glass is filled enough and the glass stops by itself when full. The
// layers are kept in pouring order so that the serving step builds the same glass.
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"

namespace game {

class FrenchFriesGameManager : public RecipeChoices::ChoiceHolder {
 public:
  // One stored layer: its colour and its height (the layer's local y scale).
  struct Juice {
    engine::Color FillColor = engine::Color::white();
    float FillHeight = 0.0f;
  };

  static inline int SauceIndex = 0;
  static inline engine::Color SauceColor = engine::Color::white();
  // The layers of the glass in pouring order, bottom first.
  static inline std::vector<Juice> JuiceList;

  static constexpr float DoneButtonLevel = 1.2f;
  static constexpr float FullLevel = 2.6f;
  // y scale a layer grows by per second of game time.
  static constexpr float GrowthPerSecond = 1.0f;

  RecipeChoices::ObjectList _sauces;
  RecipeChoices::RendererList _friesSauceRenderers;

  // One layer: an object whose first child sprite renderer shows the juice; its scale at copy
  // time is where the layer starts.
  engine::Prefab _juiceTemplate;
  engine::Ref<engine::Transform> _juiceParent;
  engine::Ref<engine::SpriteRenderer> _juiceLiquid;
  engine::Ref<engine::GameObject> _doneButton;
  engine::Ref<engine::GameObject> _currentJuice;
  float _totalFillHeight = 0.0f;
  float _tempTotalFillHeight = 0.0f;
  bool _juiceFilled = false;
  engine::Event<> OnGlassFill;

  void EnableSauce();
  void SetSauceColor(engine::SpriteRenderer* swatch);
  void ApplySauceColor();

  // A juice button pressed: a new layer of the swatch's colour starts on top.
  void InitializeJuice(engine::SpriteRenderer* swatch);
  // The juice button let go: the growing layer is stored.
  void StopJuiceFilling();
  // The done button: the glass is finished.
  void CompleteJuiceFilling();
  // The serving step: the stored layers built again, bottom first.
  void EnableJuice();
  // The growth of one frame and the level test.
  void StartJuiceFilling();
  void JuiceFillCheck();

  void Update() override;

 private:
  void Finish();
  // The first press of a filling step begins an empty glass.
  bool _pouredHere = false;
};

}  // namespace game
