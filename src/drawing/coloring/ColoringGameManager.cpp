/*
 * Button clicks, page changes and painter events are wired up once in Start and end in two places:
 * the painter's CurrentBrushData and the two history stacks. The active tool is not kept in a
 * field but read from whether the brush button's Image is enabled. A palette button shows its
 * palette and applies the entry centred there, while scrolling applies the newly centred entry.
 * Undo and redo pass painters between the stacks and leave the actual restoring to each painter's
 * state controller.
 */
#include "drawing/coloring/ColoringGameManager.h"

#include "engine/ui/ui_tween.h"

namespace game::MavoBase::GameTemplates::Coloring {

using namespace engine;

namespace {
// A page number doubles as the child index under the scroll view's content. A missing view, an
// index outside the children or an entry without an Image gives null, which callers take as "keep
// the current brush".
Image* EntryImage(ScrollSnap* snap, int c) {
  if (!snap || !snap->content || c < 0 || c >= snap->content->transform()->childCount()) return nullptr;
  return snap->content->transform()->GetChild(c)->GetComponent<Image>();
}
}  // namespace

// The enabled flag of the button's Image is the selection state itself, read back by Selected, so
// switching that Image elsewhere also changes which tool counts as active.
void ColoringGameManager::ShowSelected(Button* button, bool on) {
  if (!button) return;
  if (auto* image = button->GetComponent<Image>()) image->set_enabled(on);
}

bool ColoringGameManager::Selected(Button* button) {
  auto* image = button ? button->GetComponent<Image>() : nullptr;
  return image && image->enabled();
}

bool ColoringGameManager::brushSelected() const { return Selected(_brushTool.get()); }

ScrollSnap* ColoringGameManager::FindSnap(GameObject* palette) {
  return palette ? palette->GetComponentInChildren<ScrollSnap>(true) : nullptr;
}

// The sliding panel is found as the parent of the colour palette, so moving that palette in the
// hierarchy changes what slides.
RectTransform* ColoringGameManager::panel() const {
  if (!_colorPalette || !_colorPalette->transform()->parent()) return nullptr;
  return _colorPalette->transform()->parent()->GetComponent<RectTransform>();
}

void ColoringGameManager::Start() {
  ColoringMultipleSprites* painter = _coloringManger.get();
  if (_brushTool) _brushTool->onClick.AddListener(this, [this] {
    ShowSelected(_brushTool.get(), true);
    ShowSelected(_bucketTool.get(), false);
    if (_coloringManger) _coloringManger->set_IsBucketColoring(false);
  });
  if (_bucketTool) _bucketTool->onClick.AddListener(this, [this] {
    ShowSelected(_brushTool.get(), false);
    ShowSelected(_bucketTool.get(), true);
    if (_coloringManger) _coloringManger->set_IsBucketColoring(true);
  });
  if (_colorButton) _colorButton->onClick.AddListener(this, [this] { InitColor(); });
  if (_glitterButton) _glitterButton->onClick.AddListener(this, [this] { InitGlitter(); });
  if (_patterButton) _patterButton->onClick.AddListener(this, [this] { InitPattern(); });

  if (painter) {
    painter->OnPointerDown.AddListener(this, [this](PaintManager* manager) {
      _undoStack.push_back(manager);
      // The oldest entry goes first: with a limit of 9, the tenth press drops the first one.
      if (static_cast<int>(_undoStack.size()) > kMaxUndo) _undoStack.erase(_undoStack.begin());
      RectTransform* p = panel();
      if (brushSelected() && p) {
        // A return slide from the previous release may still be waiting out its delay; without the
        // kill it would bring the panel back during this stroke.
        tween::Kill(p);
        tween::AnchorPosX(p, p->rect().width, 0.5f);
      }
    });
    painter->OnPointerUp.AddListener(this, [this](PaintManager*) {
      RectTransform* p = panel();
      // The half-second delay keeps the panel away between quick strokes, since the next press
      // cancels the pending return.
      if (brushSelected() && p) tween::AnchorPosX(p, 0.0f, 0.5f).SetDelay(0.5f);
    });
  }
  if (_undoButton) _undoButton->onClick.AddListener(this, [this] { OnUndoButtonClick(); });
  if (_redoButton) _redoButton->onClick.AddListener(this, [this] { OnRedoButtonClick(); });

  // Each row ties a palette to the member that receives its scroll view and to the handler for its
  // page changes, so one loop can set up all three.
  struct Binding {
    GameObject* palette;
    Ref<ScrollSnap>* snap;
    void (ColoringGameManager::*change)(int, int);
  };
  const Binding bindings[] = {{_colorPalette.get(), &_colorScrollSnap, &ColoringGameManager::ChangeColor},
                              {_glitterPalette.get(), &_glitterScrollSnap, &ColoringGameManager::ChangeGlitter},
                              {_patternPalette.get(), &_patternScrollSnap, &ColoringGameManager::ChangePattern}};
  for (const Binding& b : bindings) {
    ScrollSnap* snap = FindSnap(b.palette);
    *b.snap = snap;
    if (!snap) continue;
    // The handler is copied out because the listener outlives the local bindings table.
    auto change = b.change;
    snap->OnSelectionPageChangedEvent.AddListener(this, [this, change](int c, int s) { (this->*change)(c, s); });
    if (!snap->content) continue;
    Transform* content = snap->content->transform();
    for (int i = 0; i < content->childCount(); ++i) {
      GameObject* child = content->GetChild(i)->gameObject();
      auto* button = child->GetComponent<Button>();
      if (!button) button = child->AddComponent<Button>();
      Ref<ScrollSnap> ref(snap);
      Ref<Transform> entry(child->transform());
      // The sibling index is read at click time, so an entry moved after Start still scrolls to
      // its own page. Both references are tested first because either object may be gone by then.
      button->onClick.AddListener(this, [ref, entry] {
        if (ref && entry) ref->GoToScreen(entry->GetSiblingIndex());
      });
    }
  }
  // This has to come after the loop, which fills _colorScrollSnap; before it, no starting colour
  // would be picked.
  InitColor();
}

// Highlight and visibility follow the same comparison, so choosing one palette also switches off
// the other two and their buttons.
void ColoringGameManager::ShowPalette(GameObject* shown) {
  const std::pair<Button*, GameObject*> pairs[] = {{_colorButton.get(), _colorPalette.get()},
                                                   {_glitterButton.get(), _glitterPalette.get()},
                                                   {_patterButton.get(), _patternPalette.get()}};
  for (const auto& [button, palette] : pairs) {
    ShowSelected(button, palette == shown);
    if (palette) palette->SetActive(palette == shown);
  }
}

void ColoringGameManager::InitColor() {
  ShowPalette(_colorPalette.get());
  if (_coloringManger) _coloringManger->CurrentBrushData.UsePattern = false;
  // Reading the centred page again brings back the colour that ShowPatterns overwrote with white.
  if (_colorScrollSnap) ChangeColor(_colorScrollSnap->CurrentPage(), _colorScrollSnap->CurrentPage());
}

// Shared by glitter and patterns, which differ only in palette and scroll view. Both write the
// same PatternTexture, so the one applied last is in use.
void ColoringGameManager::ShowPatterns(GameObject* palette, ScrollSnap* snap) {
  ShowPalette(palette);
  if (_coloringManger) {
    _coloringManger->CurrentBrushData.UsePattern = true;
    _coloringManger->CurrentBrushData.BrushColor = Color(1, 1, 1, 1);
  }
  if (snap) UsePatternOf(snap, snap->CurrentPage());
}

void ColoringGameManager::InitGlitter() { ShowPatterns(_glitterPalette.get(), _glitterScrollSnap.get()); }

void ColoringGameManager::InitPattern() { ShowPatterns(_patternPalette.get(), _patternScrollSnap.get()); }


// The second argument is ignored; it is there to match the page-change event.
void ColoringGameManager::ChangeColor(int centeredPanel, int) {
  Image* image = EntryImage(_colorScrollSnap.get(), centeredPanel);
  if (image && _coloringManger) _coloringManger->CurrentBrushData.BrushColor = image->color;
}

void ColoringGameManager::UsePatternOf(ScrollSnap* snap, int centeredPanel) {
  Image* image = EntryImage(snap, centeredPanel);
  if (image && image->sprite && _coloringManger) _coloringManger->CurrentBrushData.PatternTexture = image->sprite->texture();
}

void ColoringGameManager::ChangeGlitter(int centeredPanel, int) { UsePatternOf(_glitterScrollSnap.get(), centeredPanel); }

void ColoringGameManager::ChangePattern(int centeredPanel, int) { UsePatternOf(_patternScrollSnap.get(), centeredPanel); }

void ColoringGameManager::OnUndoButtonClick() {
  if (_undoStack.empty()) return;
  // The reference is copied before pop_back, which destroys the stack's own element.
  Ref<PaintManager> manager = _undoStack.back();
  _undoStack.pop_back();
  if (!manager) return;
  auto& states = manager->StatesController();
  if (states.CanUndo()) states.Undo();
  // The painter moves to the other stack only if it now has something to redo. After presses on A
  // and then B, one undo acts on B and leaves A on the undo stack and B on the redo stack.
  if (states.CanRedo()) _redoStack.push_back(manager);
}

// Mirror of the undo handler: the painter returns to the undo stack if it can be undone again. An
// entry whose painter no longer exists is dropped, and that click does nothing else.
void ColoringGameManager::OnRedoButtonClick() {
  if (_redoStack.empty()) return;
  Ref<PaintManager> manager = _redoStack.back();
  _redoStack.pop_back();
  if (!manager) return;
  auto& states = manager->StatesController();
  if (states.CanRedo()) states.Redo();
  if (states.CanUndo()) _undoStack.push_back(manager);
}

void ColoringGameManager::ReloadScene() {
  if (Scene* s = SceneManager::GetActiveScene()) SceneManager::LoadScene(s->name());
}

}  // namespace game::MavoBase::GameTemplates::Coloring
