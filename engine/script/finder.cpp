/*
 * Turns the names a script uses into live objects and screen points, walking the scene hierarchy
 * afresh on each call and caching nothing. FindVisible splits the path, walks down from the scene
 * roots and keeps what both matches and has a touch point; Resolve narrows several matches to one
 * by raycasting at each one's point. TouchPoint decides what counts as visible for both.
 * FrameToScreen stands apart and converts the script's own points.
 */
#include "engine/script/finder.h"

#include <string>

#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/script/script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::script {
namespace {

GameObject* ParentOf(const GameObject* g) {
  Transform* p = g->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) && p.y < static_cast<float>(Screen::height());
}

// Leaves `out` untouched when it fails, so a caller can go on to another source.
bool WorldToScreen(const Camera* cam, Vector3 world, Vector2& out) {
  if (!cam) return false;
  Vector3 s = cam->WorldToScreenPoint(world);
  if (s.z < 0) return false;
  out = {s.x, s.y};
  return true;
}

// The walk starts at the object itself and goes past disabled canvases: one enabled canvas further
// up is enough.
bool UnderCanvas(const GameObject* g) {
  for (const GameObject* p = g; p; p = ParentOf(p))
    for (auto* c : p->GetComponents<Canvas>())
      if (c->enabled()) return true;
  return false;
}

// "A/B/C" split at the slashes; `anchored` for a leading slash.
std::vector<std::string_view> Segments(std::string_view path, bool& anchored) {
  // The pieces are views into the caller's text, so that must outlive them. "/A/B" gives anchored
  // with A and B; an empty path still gives one empty piece.
  anchored = !path.empty() && path.front() == '/';
  if (anchored) path.remove_prefix(1);
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (true) {
    size_t slash = path.find('/', pos);
    out.push_back(path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos));
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return out;
}

bool Matches(const GameObject* g, const std::vector<std::string_view>& segments, bool anchored) {
  const GameObject* at = g;
  // Compared from the last piece upwards: for "A/B/C", C against the object, B against its parent,
  // A against its grandparent. No step up follows the first piece, so `at` ends on A for the root
  // check.
  for (size_t i = segments.size(); i-- > 0;) {
    if (!at || at->name() != segments[i]) return false;
    if (i > 0) at = ParentOf(at);
  }
  return !anchored || ParentOf(at) == nullptr;
}

void Collect(GameObject* g, const std::vector<std::string_view>& segments, bool anchored,
             std::vector<GameObject*>& out) {
  // An inactive object ends the walk here, as its children are inactive in the hierarchy too. One
  // without a touch point does not: its children are still visited.
  if (!g->activeInHierarchy()) return;
  Vector2 unused;
  if (Matches(g, segments, anchored) && TouchPoint(g, unused)) out.push_back(g);
  Transform* t = g->transform();
  for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), segments, anchored, out);
}

bool SelfOrBelow(const GameObject* hit, const GameObject* object) {
  for (const GameObject* g = hit; g; g = ParentOf(g))
    if (g == object) return true;
  return false;
}

}  // namespace

bool TouchPoint(const GameObject* g, Vector2& screen) {
  if (!g || !g->activeInHierarchy()) return false;
  bool found = false;
  auto* rect = g->GetComponent<RectTransform>();
  if (rect && UnderCanvas(g)) {
    // Returns at once, so a faded rect does not fall back to a renderer or collider.
    if (detail::GroupStateAt(g).alpha <= 0.0f) return false;
    auto corners = rect->GetWorldCorners();
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Camera* cam = detail::EventCameraOf(g);
    if (cam)
      found = WorldToScreen(cam, centre, screen);
    else {
      // Without an event camera the rect's world coordinates are taken as screen pixels.
      screen = {centre.x, centre.y};
      found = true;
    }
  }
  if (!found)
    if (auto* r = g->GetComponent<Renderer>(); r && r->enabled())
      found = WorldToScreen(Camera::main(), r->bounds().center, screen);
  if (!found)
    for (auto* c : g->GetComponents<Collider2D>())
      if (c->enabled()) {
        found = WorldToScreen(Camera::main(), c->bounds().center, screen);
        // Only the first enabled collider is tried, even when its centre fails to project.
        break;
      }
  return found && OnScreen(screen);
}

std::vector<GameObject*> FindVisible(std::string_view name) {
  std::vector<GameObject*> out;
  bool anchored = false;
  auto segments = Segments(name, anchored);
  for (Scene* s : detail::LoadedScenesWithPersistent())
    for (GameObject* root : s->GetRootGameObjects()) Collect(root, segments, anchored, out);
  return out;
}

GameObject* Resolve(std::string_view name) {
  std::vector<GameObject*> found = FindVisible(name);
  if (found.size() < 2) return found.empty() ? nullptr : found.front();
  if (EventSystem* es = EventSystem::current()) {
    for (GameObject* g : found) {
      PointerEventData probe;
      if (!TouchPoint(g, probe.position)) continue;
      std::vector<RaycastResult> hits;
      es->RaycastAll(probe, hits);
      // The hit may be a child, such as a label on the button that was named.
      if (!hits.empty() && SelfOrBelow(hits.front().gameObject.get(), g)) return g;
    }
  }
  return found.front();
}

Vector2 FrameToScreen(Vector2 p) {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float x = p.x * w / kFrameWidth;
  // Flips the axis by pixel rows: on a 720 high screen, y 0 becomes 719 and 719 becomes 0. A y of
  // 720 would give -1, which the clamp below lifts to 0.
  float y = h - 1.0f - p.y * h / kFrameHeight;
  return {std::max(0.0f, x), std::max(0.0f, y)};
}

}  // namespace engine::script
