#pragma once
// Canvases: the roots of UI trees. An overlay canvas covers the screen (world units are
// pixels, drawn after every camera by sortingOrder); a camera canvas covers its camera's view
// at planeDistance (sorted with the world); a world canvas is placed by its Transform.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;

// A behaviour of a UI object: it has a RectTransform (added on first need).
class UIBehaviour : public Behaviour {
 public:
  RectTransform* rectTransform() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  void Awake() override;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree: how and in what order its graphics are drawn.
class Canvas : public UIBehaviour {
 public:
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera of a camera canvas (without one it acts as an overlay); for a world canvas the
  // camera pointer events are seen through (else the main camera).
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  // A nested canvas sorts on its own with this set; else it draws inside its parent canvas.
  bool overrideSorting = false;
  // Sprite pixels per canvas unit at a sprite's own pixels-per-unit (the scaler may set it).
  float referencePixelsPerUnit = 100.0f;

  // Own value when this canvas sorts on its own (root or overrideSorting), else the parent's.
  int sortingOrder() const;
  void set_sortingOrder(int order) { sortingOrder_ = order; }
  std::string sortingLayerName() const;
  void set_sortingLayerName(std::string name);
  int sortingLayerValue() const;

  // Canvas units to pixels (set by a CanvasScaler, else by set_scaleFactor); a nested canvas
  // reports its root's.
  float scaleFactor() const;
  void set_scaleFactor(float s) { ownScale_ = s > 0 ? s : 1.0f; }

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The nearest enabled canvas above this one (null for a root).
  Canvas* parentCanvas() const;
  // The canvas this one draws with: itself when root or overriding, else the parent's.
  Canvas* sortingCanvas() const;
  // The root's mode, with a camera canvas lacking a camera counted as an overlay.
  RenderMode effectiveRenderMode() const;
  // The camera pointer events on this canvas are seen through (null for overlays).
  Camera* eventCamera() const;
  // Place among overlay canvases drawn this frame (later is in front).
  int renderOrder() const { return renderOrder_; }

  // Brings every canvas up to date now: root sizes, rect positions, layouts.
  static void ForceUpdateCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  int sortingOrder_ = 0;
  std::string layerName_ = "Default";
  float ownScale_ = 1.0f;
  float scale_ = 1.0f;
  int renderOrder_ = 0;
};

// Sets the root canvas's scale factor from the screen size.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize: the size the UI was laid out for, and how much the height (1) rather
  // than the width (0) decides the scale (blended logarithmically).
  Vector2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  float ComputeScaleFactor(Vector2 screenSize) const;
};

// Alpha, interactability and raycast blocking for everything below (groups multiply down the
// hierarchy unless one ignores its parents).
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup();
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

namespace detail {
// The combined effect of the canvas groups on `go` and above.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateAt(const GameObject* go);
// The first enabled canvas on `go` (null when none).
Canvas* EnabledCanvasOn(const GameObject* go);
// The event camera of the nearest enabled canvas on or above `go` (null for overlays).
Camera* EventCameraOf(const GameObject* go);
// Folds the enabled groups on `go` into `s`; true when one of them ignores its parents.
bool ApplyGroups(const GameObject* go, GroupState& s);
}  // namespace detail

}  // namespace engine
