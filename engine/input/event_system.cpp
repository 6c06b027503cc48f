/*
 * Turns the polled pointer state of Input into gesture signals, OnMouse* messages and interface
 * events, once a frame and in that order. Raycasters and event systems join the lists of one
 * shared EventRouting system when enabled and leave them when disabled. The current event system
 * gathers hits from the raycasters, sorts them and compares the topmost with the state kept in
 * `pointer_` to decide on enter, press, drag, release and scroll. Handlers can destroy objects at
 * any of these steps, so targets that must outlive a call are held as Ref, which then reads null.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// H cannot be deduced from the argument, so callers name it, as in
// Call<IDropHandler>(&IDropHandler::OnDrop). The call through the pointer is virtual and lands in
// the component's override.
template <class H, class M>
std::function<void(H&, PointerEventData&)> Call(M method) {
  return [method](H& h, PointerEventData& e) { (h.*method)(e); };
}

void SendToBehaviours(GameObject* g, void (Behaviour::*m)()) {
  if (!g) return;
  // Targets are collected before the first message, because a message may add or remove components
  // and so disturb the list being walked.
  std::vector<Ref<Behaviour>> targets;
  for (auto& c : g->components())
    if (auto* b = ComponentCast<Behaviour>(c.get())) targets.emplace_back(b);
  for (auto& r : targets)
    if (Behaviour* b = r.get()) Guard("mouse message", b, [&] { (b->*m)(); });
}

// Routes pointer events through the current EventSystem, raises the gesture events and the
// OnMouse* messages, at the event-system stage of the frame.
class EventRouting : public System {
 public:
  EventRouting() {
    // OnMouse* see 2D colliders through the main camera.
    pickers.push_back([](Vector2 screen) {
      auto hits = Raycast2DAt(Camera::main(), screen, Physics2D::DefaultRaycastLayers);
      return hits.empty() ? RaycastResult{} : hits.front();
    });
  }
  std::vector<Ref<BaseRaycaster>> raycasters;
  std::vector<Ref<engine::EventSystem>> systems;
  // Each picker gives at most one hit. Entries are not checked for duplicates and stay for the
  // life of the system.
  std::vector<MousePicker> pickers;
  Signal<const SwipeData&> swipeFinished;
  Signal<const FingerData&> fingerUpdate;

  // Gestures and OnMouse* messages do not depend on an EventSystem component; only the last step
  // needs one. The class name is qualified because this method hides it here.
  void EventSystem() override {
    RunGestures();
    RunMouseMessages();
    if (engine::EventSystem* es = Current()) es->Process();
  }

  // Dead entries go first, so the loop can dereference each one. List order is the order of
  // enabling: disabling and enabling a system again puts it behind the others.
  engine::EventSystem* Current() {
    std::erase_if(systems, [](const Ref<engine::EventSystem>& r) { return !r; });
    for (auto& r : systems)
      if (r->isActiveAndEnabled()) return r.get();
    return nullptr;
  }

 private:
  void RunGestures() {
    if (Input::touchCount() == 0) return;
    Touch t = Input::GetTouch(0);
    // The start is kept across frames, and each later phase of the same contact measures from it.
    if (t.phase == TouchPhase::Began) swipeStart_ = t.position;
    FingerData f{swipeStart_, t.position, t.deltaPosition};
    Guard("finger gesture listener", nullptr, [&] { fingerUpdate.Invoke(f); });
    // The distance is the straight line from start to end, not the path. From (100, 100) to (106,
    // 108) it is 10 and counts; a finger that circles back to its start raises nothing. The finger
    // update has already gone out for this frame.
    if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) &&
        glm::length(t.position - swipeStart_) >= Gestures::SwipeThreshold) {
      SwipeData s{swipeStart_, t.position};
      Guard("swipe gesture listener", nullptr, [&] { swipeFinished.Invoke(s); });
    }
  }

  GameObject* Pick(Vector2 screen) {
    std::vector<RaycastResult> hits;
    for (auto& p : pickers) {
      RaycastResult r = p(screen);
      if (r.isValid()) hits.push_back(r);
    }
    if (hits.empty()) return nullptr;
    // Hits of different pickers compete by the same rule as UI hits. The sort is stable, so equal
    // hits keep the order in which the pickers were added.
    std::stable_sort(hits.begin(), hits.end(), RaycastComesFirst);
    return hits.front().gameObject.get();
  }

  void RunMouseMessages() {
    if (pickers.empty()) return;
    bool touching = Input::touchCount() > 0;
    if (!touching && !Input::pointerPresent()) return;
    Vector2 pos = touching ? Input::GetTouch(0).position : Vector2(Input::mousePosition());
    GameObject* under = Pick(pos);
    // If the hovered object was destroyed, `hover_` reads null: no exit is sent, and whatever is
    // now under the pointer still gets its enter.
    if (under != hover_.get()) {
      SendToBehaviours(hover_.get(), &Behaviour::OnMouseExit);
      hover_ = under;
      SendToBehaviours(under, &Behaviour::OnMouseEnter);
    }
    SendToBehaviours(under, &Behaviour::OnMouseOver);
    // Enter, exit and over also work for a mouse that only hovers; the messages below need a
    // press.
    if (!touching) return;
    TouchPhase ph = Input::GetTouch(0).phase;
    if (ph == TouchPhase::Began) {
      // The pressed object is remembered, so drag and up reach it even when the pointer has moved
      // off it. A press on empty space stores null and silences both.
      pressed_ = under;
      SendToBehaviours(under, &Behaviour::OnMouseDown);
    } else if (ph == TouchPhase::Moved || ph == TouchPhase::Stationary) {
      SendToBehaviours(pressed_.get(), &Behaviour::OnMouseDrag);
    } else if (GameObject* p = pressed_.get()) {
      SendToBehaviours(p, &Behaviour::OnMouseUp);
      if (under == p) SendToBehaviours(p, &Behaviour::OnMouseUpAsButton);
      pressed_ = nullptr;
    }
  }

  Vector2 swipeStart_{0.0f};
  Ref<GameObject> hover_;
  Ref<GameObject> pressed_;
};

// Creates the system on first use, so registration works whichever component wakes first.
EventRouting& Routing() { return Runtime::Get().GetOrAddSystem<EventRouting>(SystemOrder::EventSystem); }

GameObject* ParentOf(GameObject* g) {
  Transform* p = g->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

// Finds the nearest shared ancestor, where an object counts as its own. With A over B over C, and
// A over D, the pair C and D gives A, and C and B gives B. Separate trees or a null argument give
// null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentOf(x))
    for (GameObject* y = b; y; y = ParentOf(y))
      if (x == y) return x;
  return nullptr;
}
}  // namespace

bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
  BaseRaycaster* ma = a.module.get();
  BaseRaycaster* mb = b.module.get();
  // The raycasters' own ranks matter only between two different ones. Hits of the same raycaster,
  // or without a known one, go straight to the per-hit keys below.
  if (ma != mb && ma && mb) {
    if (ma->isOverlay() != mb->isOverlay()) return ma->isOverlay();
    // Both have the same overlay flag by now, so camera depth is compared between world raycasters
    // only.
    if (!ma->isOverlay() && ma->cameraDepth() != mb->cameraDepth()) return ma->cameraDepth() > mb->cameraDepth();
    if (ma->sortOrderPriority() != mb->sortOrderPriority()) return ma->sortOrderPriority() > mb->sortOrderPriority();
    if (ma->renderOrderPriority() != mb->renderOrderPriority())
      return ma->renderOrderPriority() > mb->renderOrderPriority();
  }
  // Each key decides only when those before it tie: layer 1 with order 0 beats layer 0 with order
  // 50. Layer, order and depth put the higher value first, distance the nearer one, and the index
  // the hit found earlier.
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

BaseRaycaster::~BaseRaycaster() {
  // Looks the system up without creating it, since a raycaster may be destroyed while the runtime
  // is going away or after it has gone.
  if (Runtime* rt = Runtime::Current()) {
    if (auto* r = rt->GetSystem<EventRouting>())
      std::erase_if(r->raycasters, [this](const Ref<BaseRaycaster>& x) { return !x || x.get() == this; });
  }
}

void BaseRaycaster::OnEnable() {
  auto& list = Routing().raycasters;
  // A second entry for the same raycaster would report its hits twice.
  if (std::find(list.begin(), list.end(), Ref<BaseRaycaster>(this)) == list.end()) list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
  std::erase_if(Routing().raycasters, [this](const Ref<BaseRaycaster>& x) { return !x || x.get() == this; });
}

void AddMousePicker(MousePicker picker) { Routing().pickers.push_back(std::move(picker)); }

EventSystem* EventSystem::current() { return Routing().Current(); }

void EventSystem::OnEnable() {
  auto& list = Routing().systems;
  if (std::find(list.begin(), list.end(), Ref<EventSystem>(this)) == list.end()) list.emplace_back(this);
}

// Takes the system out of the running, so the next enabled one in the list becomes current.
void EventSystem::OnDisable() {
  std::erase_if(Routing().systems, [this](const Ref<EventSystem>& x) { return !x || x.get() == this; });
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) {
  out.clear();
  // Works on a copy, because a raycaster may enable or disable others while it runs and change the
  // shared list.
  auto casters = Routing().raycasters;
  for (auto& r : casters) {
    BaseRaycaster* rc = r.get();
    if (!rc || !rc->isActiveAndEnabled()) continue;
    // Hits from here on belong to this raycaster, which must therefore only append. If the first
    // one adds three hits they get indices 0 to 2, and the next one starts at 3, so full ties
    // follow raycaster order.
    size_t before = out.size();
    Guard("raycaster", rc, [&] { rc->Raycast(data, out); });
    for (size_t i = before; i < out.size(); ++i) {
      if (!out[i].module) out[i].module = rc;
      out[i].index = static_cast<int>(i);
    }
  }
  std::erase_if(out, [](const RaycastResult& r) { return !r.gameObject; });
  std::stable_sort(out.begin(), out.end(), RaycastComesFirst);
}

bool EventSystem::IsPointerOverGameObject() const { return static_cast<bool>(pointer_.pointerEnter); }

void EventSystem::HandleEnterExit(GameObject* newEnter) {
  PointerEventData& p = pointer_;
  // One side is missing, so nothing is shared: everything hovered gets an exit. This also covers
  // an entered object that was destroyed, whose surviving parents are still in `hovered`; the new
  // chain is then entered from scratch below.
  if (!newEnter || !p.pointerEnter) {
    auto hovered = p.hovered;
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), p, Call<IPointerExitHandler>(&IPointerExitHandler::OnPointerExit));
    p.hovered.clear();
    if (!newEnter) {
      p.pointerEnter = nullptr;
      return;
    }
  }
  if (p.pointerEnter.get() == newEnter) return;
  // Only the parts of the two chains below the shared ancestor change. Moving from C to D, with A
  // over B over C and A over D, sends exits to C and B and an enter to D, while A hears nothing.
  GameObject* common = CommonRoot(p.pointerEnter.get(), newEnter);
  for (GameObject* t = p.pointerEnter.get(); t && t != common; t = ParentOf(t)) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, p, Call<IPointerExitHandler>(&IPointerExitHandler::OnPointerExit));
    std::erase_if(p.hovered, [t](const Ref<GameObject>& h) { return !h || h.get() == t; });
  }
  p.pointerEnter = newEnter;
  Ref<GameObject> keep(newEnter);
  for (GameObject* t = newEnter; t && t != common; t = ParentOf(t)) {
    Ref<GameObject> tr(t);
    ExecuteEvents::Execute<IPointerEnterHandler>(t, p, Call<IPointerEnterHandler>(&IPointerEnterHandler::OnPointerEnter));
    // An object destroyed by its own enter handler has no parent left to climb to.
    if (!tr) break;
    p.hovered.emplace_back(t);
  }
}

void EventSystem::ReleasePress(const Ref<GameObject>& current) {
  // Handlers may destroy what lies under the finger: read `current` afresh at each use.
  PointerEventData& p = pointer_;
  Ref<GameObject> pressed = p.pointerPress;
  ExecuteEvents::Execute<IPointerUpHandler>(pressed.get(), p, Call<IPointerUpHandler>(&IPointerUpHandler::OnPointerUp));
  // Looked up from what is under the finger now. A press on a button's label and a release on its
  // icon both lead to the button, so it is clicked.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current.get());
  if (pressed && pressed.get() == clickHandler && p.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(pressed.get(), p,
                                                 Call<IPointerClickHandler>(&IPointerClickHandler::OnPointerClick));
  // A press that never passed the drag threshold gets neither drop nor end drag.
  if (p.pointerDrag && p.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(current.get(), p, Call<IDropHandler>(&IDropHandler::OnDrop));
    ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.get(), p, Call<IEndDragHandler>(&IEndDragHandler::OnEndDrag));
  }
  // Cleared last, so the handlers above can still read the press and drag state.
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
}

void EventSystem::Process() {
  PointerEventData& p = pointer_;
  bool touching = Input::touchCount() > 0;
  // A lifted finger hovers over nothing, unlike a mouse. `hadPointer_` makes the exit go out once,
  // not every idle frame.
  if (!touching && (Input::primaryIsTouch() || !Input::pointerPresent())) {
    if (hadPointer_) HandleEnterExit(nullptr);
    hadPointer_ = false;
    return;
  }
  Touch t = Input::GetTouch(0);
  Vector2 pos = touching ? t.position : Vector2(Input::mousePosition());
  bool began = touching && t.phase == TouchPhase::Began;
  bool released = touching && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
  // Without a previous position the difference would be a jump: a finger lifted at (50, 50) and
  // put down at (400, 300) reports zero, not (350, 250).
  p.delta = (began || !hadPointer_) ? Vector2(0.0f) : pos - p.position;
  p.position = pos;
  p.scrollDelta = Input::mouseScrollDelta();
  hadPointer_ = true;

  std::vector<RaycastResult> hits;
  RaycastAll(p, hits);
  p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  Ref<GameObject> current = p.pointerCurrentRaycast.gameObject;

  // Runs before the press, so an object has been entered by the time it gets its down.
  HandleEnterExit(current.get());

  if (began) {
    p.eligibleForClick = true;
    p.delta = Vector2(0.0f);
    p.dragging = false;
    // Reset before the handlers run, so a down or potential-drag handler can turn the threshold
    // off for this press.
    p.useDragThreshold = true;
    p.pressPosition = pos;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current.get(), p, Call<IPointerDownHandler>(&IPointerDownHandler::OnPointerDown));
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current.get());
    float now = static_cast<float>(Time::unscaledTime());
    if (newPressed && newPressed == p.pointerPress.get() && now - p.clickTime < 0.3f)
      ++p.clickCount;
    else
      p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = newPressed;
    p.rawPointerPress = current;
    // Searched apart from the press target, so a button may hold the press while a list above it
    // holds the drag.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current.get());
    if (p.pointerDrag)
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          p.pointerDrag.get(), p, Call<IInitializePotentialDragHandler>(&IInitializePotentialDragHandler::OnInitializePotentialDrag));
  }

  // The release frame passes here too, so a last movement is delivered before the drag ends.
  if (touching && !began && p.pointerDrag) {
    // Measured from the press position, so slow movement adds up over frames.
    if (!p.dragging && (!p.useDragThreshold || glm::length(pos - p.pressPosition) >= dragThreshold)) {
      p.dragging = true;
      ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.get(), p,
                                                Call<IBeginDragHandler>(&IBeginDragHandler::OnBeginDrag));
      // Another object took the drag (a list scrolled under a button): the press ends here
      // and the release clicks nothing.
      if (p.pointerPress && p.pointerPress != p.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p,
                                                  Call<IPointerUpHandler>(&IPointerUpHandler::OnPointerUp));
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
      }
    }
    if (p.dragging && glm::length(p.delta) > 0.0f)
      ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.get(), p, Call<IDragHandler>(&IDragHandler::OnDrag));
  }

  if (released) {
    p.canceled = t.phase == TouchPhase::Canceled;
    ReleasePress(current);
    p.canceled = false;
    // A finger that lifts leaves whatever it was over; a mouse stays where it is.
    if (Input::primaryIsTouch()) {
      // Clearing `hadPointer_` keeps the next idle frame from repeating the exit.
      HandleEnterExit(nullptr);
      hadPointer_ = false;
    }
  }

  if (glm::length(p.scrollDelta) > 0.0f)
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(current.get(), p, Call<IScrollHandler>(&IScrollHandler::OnScroll));
}

Event<PointerEventData*>& EventTrigger::Add(EventTriggerType type) {
  triggers.push_back(Entry{type, {}});
  return triggers.back().callback;
}

// The size is read again on each turn, so an entry added by a listener fires in this same pass if
// its type matches.
void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
  // Index loop: a listener may add entries.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(&e);
}

namespace Gestures {
Signal<const SwipeData&>& OnSwipeFinished() { return Routing().swipeFinished; }
Signal<const FingerData&>& OnFingerUpdate() { return Routing().fingerUpdate; }
}  // namespace Gestures

}  // namespace engine
