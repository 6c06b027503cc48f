/*
 * The history kept here is a list of painters, not of pixels: each painter holds its own states,
 * and the stacks only record the order in which to ask them.
 */
#pragma once
// The colouring-book screen around a painter: brush and bucket tools, palettes of colours,
// glitter and patterns in snapping scroll views, a palette panel that slides away while the
// child paints, undo and redo.
#include <vector>

#include "drawing/coloring/ColoringMultipleSprites.h"
#include "engine/core/core.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/ui.h"

namespace game::MavoBase::GameTemplates::Coloring {

class ColoringGameManager : public engine::Behaviour {
 public:
  // Applied when a press is recorded, by dropping the oldest entry.
  static constexpr int kMaxUndo = 9;

  // Every reference in this group may be left unset; the code tests each one before use and skips
  // what depends on it.
  engine::Ref<ColoringMultipleSprites> _coloringManger;
  engine::Ref<engine::GameObject> _colorPalette, _glitterPalette, _patternPalette;
  engine::Ref<engine::Button> _brushTool, _bucketTool, _colorButton, _glitterButton, _patterButton, _undoButton,
      _redoButton;

  void InitColor();
  void InitGlitter();
  void InitPattern();
  // The Change methods share one signature so that Start can bind them through a single
  // member-pointer type; only centeredPanel is used.
  void ChangeColor(int centeredPanel, int selectedPanel);
  void ChangeGlitter(int centeredPanel, int selectedPanel);
  void ChangePattern(int centeredPanel, int selectedPanel);
  void OnUndoButtonClick();
  void OnRedoButtonClick();
  void ReloadScene();

  const std::vector<engine::Ref<PaintManager>>& undoStack() const { return _undoStack; }
  const std::vector<engine::Ref<PaintManager>>& redoStack() const { return _redoStack; }
  bool brushSelected() const;

  void Start() override;

 private:
  static engine::ScrollSnap* FindSnap(engine::GameObject* palette);
  static void ShowSelected(engine::Button* button, bool on);
  static bool Selected(engine::Button* button);
  void ShowPalette(engine::GameObject* shown);
  void ShowPatterns(engine::GameObject* palette, engine::ScrollSnap* snap);
  void UsePatternOf(engine::ScrollSnap* snap, int centeredPanel);
  engine::RectTransform* panel() const;

  // The most recent painter is at the back, and one painter may appear several times.
  std::vector<engine::Ref<PaintManager>> _undoStack, _redoStack;
  // Filled in Start from the palettes, and null for a palette that has no scroll view.
  engine::Ref<engine::ScrollSnap> _colorScrollSnap, _glitterScrollSnap, _patternScrollSnap;
};

}  // namespace game::MavoBase::GameTemplates::Coloring
