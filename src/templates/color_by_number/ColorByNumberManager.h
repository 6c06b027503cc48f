#pragma once
// Colour by number over the region painter: every area of a line-art picture carries a marker
// with its colour's number, and a row of buttons shows each colour with its number. The child
// picks a colour and taps areas: an area of that colour fills with it, any other keeps the colour
// it has. A colour's button goes once all its areas are filled; completion is raised once, on the
// release after the last right tap.
#include <map>
#include <string>
#include <vector>

#include "drawing/coloring/ColoringMultipleSprites.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game::MavoBase::GameTemplates::ColorByNumber {

class ColorByNumberManager : public engine::Behaviour {
 public:
  static constexpr float RightFillSpeed = 5;
  static constexpr float WrongFillSpeed = 10;

  struct Data {
    engine::Color Color = engine::Color::white();
    std::string Number;
    // One marker per area of this colour, inside the area.
    std::vector<engine::Ref<engine::GameObject>> ColorAreas;
    // Key of this colour's first area; worked out at start.
    int Address = 0;
    int Index = 0;
  };

  std::vector<Data> _colorData;
  // A button whose image shows the colour, with a text for the number and, as its first child,
  // the ring that marks the chosen colour.
  engine::Prefab _button;
  engine::Ref<engine::Transform> _buttonParent;
  engine::Event<> OnCorrectColor;
  engine::Event<> OnIncorrectColor;
  engine::Event<> OnGameComplete;
  engine::Ref<Coloring::ColoringMultipleSprites> _coloringManager;
  Data _currentData;
  std::map<int, engine::Color> _targetColors;
  std::map<int, engine::Color> _currentColors;
  engine::Ref<engine::Image> _highlight;
  bool _gameCompleteInvoked = false;
  std::vector<int> _areasColored;
  std::vector<engine::Ref<engine::Button>> _buttons;

  void Awake() override;
  void Start() override;
  // Listener of the painter's press, before the painter fills the region.
  void OnPointerDown(engine::paint::PaintManager* manager);
  // What clicking button i does.
  void SelectColor(int i);
  bool AllColored() const;
  int Selected() const { return _currentData.Index; }
  // Area keys still white.
  std::vector<int> OpenAreas() const;

 private:
  // The area key of a region's painting manager, -1 when it is none of the painter's.
  int KeyOf(const engine::paint::PaintManager* manager) const;
  void Fill(int key, int colour);
  void TestCompletion();
  void CheckAreas();
};

}  // namespace game::MavoBase::GameTemplates::ColorByNumber
