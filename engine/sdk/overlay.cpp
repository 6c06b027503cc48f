/*
 * Builds the dialog, the test ad and the banner as UI trees in code, each under its own root
 * canvas that is kept across scene loads. The dialog and the ad share a full-screen root; the
 * banner makes a lighter one that sorts below them. Their buttons destroy the root and then run
 * the caller's callback, at most once, while a banner stays up and reports each tap. The show
 * functions do not check OverlaysEnabled themselves.
 */
#include "engine/sdk/overlay.h"

#include "engine/core/core.h"
#include "engine/sdk/common.h"
#include "engine/ui/ui.h"

namespace engine::sdk {

namespace {
// Empty means the headless check decides; a value overrides it.
std::optional<bool> g_forced;
// Initialised for its side effect: it registers a hook that clears the override, so a forced value
// does not carry over to the next program load.
const bool g_reset = RegisterProgramLoad([] { g_forced.reset(); });

// A full-screen overlay canvas with a dimmed, touch-swallowing background.
RectTransform* OverlayRoot(const std::string& name, Color dim) {
  RectTransform* root = RectTransform::Create(name);
  DontDestroyOnLoad(root->gameObject());
  auto* canvas = root->gameObject()->AddComponent<Canvas>();
  // Higher than the banner's 32400, so a dialog or an ad covers a banner.
  canvas->set_sortingOrder(32500);
  root->gameObject()->AddComponent<GraphicRaycaster>();
  root->gameObject()->AddComponent<Image>()->color = dim;
  return root;
}

// Both anchors are the same point, so size is the real size of the box and pos is the offset from
// that point. The dialog title, anchored at {0.5, 1} with pos {0, -50}, sits 50 below the top edge
// of the panel.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->set_anchorMin(anchor);
  rt->set_anchorMax(anchor);
  rt->set_anchoredPosition(pos);
  rt->set_sizeDelta(size);
  return rt;
}

Text* Label(const std::string& text, Transform* parent, int size, Color color) {
  RectTransform* rt = RectTransform::Create("Label", parent);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  // With the anchors on the parent's corners this is added to the parent's size: in a 200 x 60
  // button the text area is 180 x 50.
  rt->set_sizeDelta({-20, -10});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  // Lets a touch on the text go through to the button image behind it.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(const std::string& name, const std::string& text, Transform* parent, Vector2 pos, Color color) {
  RectTransform* rt = Box(name, parent, {0.5f, 0.5f}, pos, {200, 60});
  rt->gameObject()->AddComponent<Image>()->color = color;
  auto* b = rt->gameObject()->AddComponent<Button>();
  Label(text, rt->transform(), 26, Color::white());
  return b;
}
}  // namespace

bool OverlaysEnabled() {
  (void)g_reset;
  // A forced true wins even in a headless run.
  return g_forced ? *g_forced : !IsHeadless();
}

void SetOverlaysEnabled(std::optional<bool> enabled) { g_forced = enabled; }

void ShowChoice(const std::string& title, const std::string& body, const std::string& yes, const std::string& no,
                std::function<void(bool)> done) {
  RectTransform* root = OverlayRoot("SDK Dialog", Color(0, 0, 0, 0.6f));
  RectTransform* panel = Box("Panel", root->transform(), {0.5f, 0.5f}, {0, 0}, {640, 380});
  panel->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 1);
  Label(title, Box("Title", panel->transform(), {0.5f, 1.0f}, {0, -50}, {600, 60})->transform(), 34,
        Color(0.15f, 0.15f, 0.2f, 1));
  Label(body, Box("Body", panel->transform(), {0.5f, 0.5f}, {0, 20}, {600, 160})->transform(), 22,
        Color(0.2f, 0.2f, 0.25f, 1));
  // The root may be gone by the time of a click, so the handler keeps a Ref and checks it instead
  // of holding a raw pointer.
  Ref<GameObject> rootRef(root->gameObject());
  // pick is copied into both listeners. Sharing one function object lets a click on one button
  // disarm the other.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
  auto pick = [rootRef, answer](bool accepted) {
    if (GameObject* r = rootRef.get()) Destroy(r);
    // Taken out and cleared before the call, so a further click, even one made from inside the
    // callback, finds nothing to run. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    auto fn = std::move(*answer);
    *answer = nullptr;
    if (fn) fn(accepted);
  };
  // The buttons are 200 wide with positions 240 apart, which leaves a gap of 40.
  MakeButton("Yes", yes, panel->transform(), {-120, -130}, Color(0.2f, 0.6f, 0.3f, 1))
      ->onClick.AddListener([pick] { pick(true); });
  MakeButton("No", no, panel->transform(), {120, -130}, Color(0.55f, 0.55f, 0.6f, 1))
      ->onClick.AddListener([pick] { pick(false); });
}

void ShowTestAd(const std::string& label, std::function<void()> closed) {
  RectTransform* root = OverlayRoot("SDK Test Ad", Color(0.12f, 0.2f, 0.35f, 0.97f));
  Label(label, Box("Caption", root->transform(), {0.5f, 0.5f}, {0, 0}, {800, 200})->transform(), 40, Color::white());
  Ref<GameObject> rootRef(root->gameObject());
  // Same once-only hand-over as in ShowChoice. The ad has no timer here; the button is what closes
  // it.
  auto fn = std::make_shared<std::function<void()>>(std::move(closed));
  MakeButton("Close", "Close", root->transform(), {0, -220}, Color(0.8f, 0.3f, 0.3f, 1))->onClick.AddListener([rootRef, fn] {
    if (GameObject* r = rootRef.get()) Destroy(r);
    auto f = std::move(*fn);
    *fn = nullptr;
    if (f) f();
  });
}

GameObject* ShowTestBanner(const std::string& label, bool top, float width, float height, std::function<void()> tapped) {
  RectTransform* root = RectTransform::Create("SDK Test Banner");
  DontDestroyOnLoad(root->gameObject());
  // The root gets no background image, unlike OverlayRoot, so the strip is the part that catches
  // touches.
  root->gameObject()->AddComponent<Canvas>()->set_sortingOrder(32400);
  root->gameObject()->AddComponent<GraphicRaycaster>();
  Vector2 edge{0.5f, top ? 1.0f : 0.0f};
  RectTransform* strip = Box("Strip", root->transform(), edge, {0, 0}, {width, height});
  // Anchor and pivot share the edge, so the strip lies inside the screen: at the top (y = 1) it
  // hangs down, at the bottom (y = 0) it rises. A centred pivot would push half of it off screen.
  strip->set_pivot(edge);
  strip->gameObject()->AddComponent<Image>()->color = Color(0.16f, 0.5f, 0.86f, 1);
  // The cast cuts off the fraction: a height of 50 gives font size 22.
  Label(label, strip->transform(), static_cast<int>(height * 0.45f), Color::white());
  strip->gameObject()->AddComponent<Button>()->onClick.AddListener([fn = std::move(tapped)] {
    if (fn) fn();
  });
  return root->gameObject();
}

}  // namespace engine::sdk
