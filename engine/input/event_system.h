#pragma once
// Pointer events for objects under the primary contact. Raycasters (UI canvases, 2D colliders,
// 3D colliders) report what lies under the pointer; the topmost hit decides. A handler is the
// first object up the parent chain of that hit with the event's interface, and every component
// of that object with the interface receives it. Down, drag and up go to the object that took
// the press; a drag begins after 10 px; a click is a release over the pressed click handler,
// also after a drag of that same object (when another object takes the drag, the press ends
// with an up and clicks nothing); a release sends up, click, drop, end drag in that order.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/core.h"

namespace engine {

class BaseRaycaster;

// One hit under the pointer: the object, the raycaster that found it and where.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<BaseRaycaster> module;
  float distance = 0;
  Vector3 worldPosition{0.0f};
  Vector3 worldNormal{0.0f, 0.0f, -1.0f};
  Vector2 screenPosition{0.0f};
  int sortingLayer = 0;  // the sorting layer's value: higher is in front
  int sortingOrder = 0;
  int depth = 0;  // UI: higher is in front
  int index = 0;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of a pointer gesture, handed to every handler it reaches.
class PointerEventData {
 public:
  int pointerId = 0;
  Vector2 position{0.0f};
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  Vector2 scrollDelta{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;     // what took the press (down handler, else click handler)
  Ref<GameObject> rawPointerPress;  // what was hit at the press
  Ref<GameObject> pointerDrag;
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  // The release ends a contact that was lost (the window lost focus), not lifted.
  bool canceled = false;
  float clickTime = 0;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

// Handler interfaces.
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
// Told when a press starts on the object.
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Told when a press that started on the object ends.
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Told when a press starts and ends on the object without a drag.
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Told when the pointer comes over the object.
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
// Told when the pointer leaves the object.
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Told on the press that may become a drag, before it moves.
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
// Told when a press on the object has moved far enough to be a drag.
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// Told each frame the drag moves.
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& e) = 0;
};
// Told when the drag ends.
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Told when a drag ends over the object.
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(PointerEventData& e) = 0;
};
// Told of the mouse wheel over the object.
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& e) = 0;
};

// Finds what lies under a screen point. Enabled raycasters take part.
class BaseRaycaster : public Behaviour {
 public:
  ~BaseRaycaster() override;
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) = 0;
  // Overlay canvases come before everything else, by sortOrderPriority.
  virtual bool isOverlay() const { return false; }
  // World raycasters are ordered by the depth of their camera (higher first).
  virtual float cameraDepth() const { return 0; }
  virtual int sortOrderPriority() const { return 0; }
  virtual int renderOrderPriority() const { return 0; }
  void OnEnable() override;
  void OnDisable() override;
};

namespace ExecuteEvents {
// Calls `fn` on every component of `target` that implements H; true when there was one.
template <class H>
bool Execute(GameObject* target, PointerEventData& data, const std::function<void(H&, PointerEventData&)>& fn) {
  if (!target) return false;
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) handlers.emplace_back(c.get());
  for (auto& r : handlers) {
    if (Component* c = r.get()) Guard("pointer event handler", c, [&] { fn(*ComponentCast<H>(c), data); });
  }
  return !handlers.empty();
}
// The first object from `start` up its parents with an enabled component implementing H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* g = start; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
    for (auto& c : g->components())
      if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) return g;
  }
  return nullptr;
}
// Execute on GetEventHandler<H>(start); returns the object that handled it (null when it did
// not survive the call).
template <class H>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                             const std::function<void(H&, PointerEventData&)>& fn) {
  Ref<GameObject> h = GetEventHandler<H>(start);
  if (h) Execute<H>(h.get(), data, fn);
  return h.get();
}
}  // namespace ExecuteEvents

// The component that routes pointer events (one per scene; the first enabled one is current).
class EventSystem : public Behaviour {
 public:
  static EventSystem* current();
  float dragThreshold = 10.0f;  // pixels
  // The selected UI object (buttons do not select themselves here; usually none).
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* g) { selected_ = g; }
  // What the raycasters see at a screen point, topmost first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out);
  bool IsPointerOverGameObject() const;
  const PointerEventData& pointer() const { return pointer_; }

  void OnEnable() override;
  void OnDisable() override;
  void Process();

 private:
  void HandleEnterExit(GameObject* newEnter);
  void ReleasePress(const Ref<GameObject>& current);
  PointerEventData pointer_;
  Ref<GameObject> selected_;
  bool hadPointer_ = false;
};

// Sorts raycast results topmost first.
bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b);

// Finished swipes and per-frame finger movement, in screen pixels.
struct SwipeData {
  Vector2 StartPosition{0.0f};
  Vector2 LastPosition{0.0f};
  float Length() const { return glm::length(LastPosition - StartPosition); }
};
// Where a finger started, where it is and how far it moved this frame.
struct FingerData {
  Vector2 StartPosition{0.0f};
  Vector2 LastPosition{0.0f};
  Vector2 ScreenDelta{0.0f};
};
// Picks the topmost collider object under a screen point for the OnMouse* messages (the 2D and
// 3D physics raycasters install one each).
using MousePicker = std::function<RaycastResult(Vector2 screen)>;
void AddMousePicker(MousePicker picker);

// Scene events by pointer event kind, addable at run time.
enum class EventTriggerType {
  PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
  Scroll = 7, InitializePotentialDrag = 12, BeginDrag = 13, EndDrag = 14
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Event<PointerEventData*> callback;
  };
  std::deque<Entry> triggers;  // a deque: Add keeps earlier references valid
  // Adds an entry of that kind and returns its event.
  Event<PointerEventData*>& Add(EventTriggerType type);

  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }

 private:
  void Fire(EventTriggerType type, PointerEventData& e);
};

namespace Gestures {
// Raised when a contact lifts after travelling at least `SwipeThreshold` pixels.
Signal<const SwipeData&>& OnSwipeFinished();
// Raised every frame for the touching finger.
Signal<const FingerData&>& OnFingerUpdate();
inline constexpr float SwipeThreshold = 10.0f;
}  // namespace Gestures

}  // namespace engine
