#pragma once
// Interactive widgets. A Selectable follows the pointer (normal, highlighted, pressed,
// disabled) and shows it on its target graphic by a colour tint or a scale. Interactable means
// its own flag and every canvas group above it allow interaction.
#include <vector>

#include "engine/core/event.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"

namespace engine {

class Graphic;
class Image;

// The tints of a selectable's graphic per state, and how fast it fades.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

// Scale factors over the target's own scale per state.
struct ScaleBlock {
  float normalScale = 1.0f;
  float highlightedScale = 1.0f;
  float pressedScale = 0.9f;
  float disabledScale = 1.0f;
  float duration = 0.1f;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, Scale };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  ScaleBlock scales;
  // Shows the transitions (the graphic on this object unless set).
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void set_interactable(bool v);
  // Own flag and the canvas groups above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const { return state_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  // Runs the transition fades (unscaled time).
  void Update() override;

 protected:
  // The camera pointer events on this widget are seen through.
  Camera* eventCamera() const;
  void Refresh(bool instant);

 private:
  Graphic* Target() const;
  SelectionState Evaluate() const;
  void StartTransition(SelectionState s, bool instant);
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  SelectionState state_ = SelectionState::Normal;
  // Fade of the tint or the scale factor, from -> to over `duration`.
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  float scaleFrom_ = 1.0f, scaleTo_ = 1.0f, scaleNow_ = 1.0f;
  Vector3 baseScale_{1.0f};
  bool haveBase_ = false;
  float elapsed_ = 0.0f, duration_ = 0.0f;
  bool fading_ = false;
};

// Raises onClick when tapped.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // What a click does (when active and interactable): raises onClick.
  void Press();
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
class ToggleGroup : public UIBehaviour {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns the others off.
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

// An on/off switch, alone or one of a group.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;
  Event<bool> onValueChanged;
  // Shown while on (faded out while off).
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // A different value raises onValueChanged; the same value raises nothing.
  void set_isOn(bool v) { Set(v, true); }
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows the state on a graphic wired after the toggle was added.
  void Start() override { ShowState(); }

 private:
  friend class ToggleGroup;
  void Set(bool v, bool notify);
  void ShowState();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class RectTransform;

// A value between a minimum and a maximum, set by dragging the handle.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  // Stretched from the start to the value inside its parent.
  Ref<RectTransform> fillRect;
  // Placed at the value inside its parent.
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float minValue() const { return min_; }
  void set_minValue(float v);
  float maxValue() const { return max_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void set_wholeNumbers(bool v);
  float value() const;
  // Clamped (and rounded for whole numbers); raises onValueChanged when the value changes.
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void set_normalizedValue(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  bool whole_ = false;
  Vector2 offset_{0.0f};
};

}  // namespace engine
