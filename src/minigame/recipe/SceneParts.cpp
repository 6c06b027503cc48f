/*
 * Builds the objects a recipe scene is put together from: pictures, drag items, drop targets, held
 * tools, tap items and tracing games, along with the backdrop and the camera's touch support.
 * Interactive parts are made complete but switched off, and the step's stages turn them on when
 * their turn comes. Art is sized by height, with the width taken from its aspect, so colliders
 * match the pictures they cover. The tracing game also turns a stored shape into dotted guides and
 * places the brush at the first stroke.
 */
#include "minigame/recipe/SceneParts.h"

#include <string>
#include <vector>

#include "drawing/curve_tracing/GeometryContainer.h"
#include "drawing/curve_tracing/TraceInput.h"
#include "drawing/curve_tracing/TracePainter.h"
#include "drawing/curve_tracing/TracingShape.h"
#include "drawing/tracing/TracingGameManager.h"
#include "minigame/touch/basic/Trigger.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/Tappable.h"
#include "engine/core/runtime.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/kits/bezier/bezier.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/texture.h"
#include "minigame/cooking/MoveRotateAndScale.h"

namespace game::RecipeKit {

using namespace engine;
using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Tappable;
using MavoBase::GameUtils::Scripts::Basic::Container;
using MavoBase::GameUtils::Scripts::Basic::Trigger;

// The aspect is width over height: a picture of aspect 1.5 drawn 2 high is 3 wide.
float WidthOf(const std::string& key, float height) { return height * Art::Aspect(key); }

GameObject* Picture(const std::string& name, Transform* parent, const std::string& key, float height, Vector2 at,
                    int order, Color tint) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  auto* r = g->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::Get(key, height));
  r->sortingOrder = order;
  r->set_color(tint);
  return g;
}

// Works on any object whose pictures are already in place, since the sprite group is filled here.
// `pose` is where the item goes after a correct drop, in local values, not where it lies now.
void MakeDragItem(GameObject* item, Vector2 size, const Pose& pose) {
  item->AddComponent<BoxCollider2D>()->set_size(size);
  auto* group = item->AddComponent<SpriteRendererGroup>();
  group->PopulateSpriteRenderersWithChildren();
  auto* drag = item->AddComponent<Draggable>();
  // The drag stage turns this on, together with the tag of the target; until then the item stays
  // put.
  drag->isDraggable = false;
  auto* move = item->AddComponent<MoveRotateAndScale>();
  move->LocalPosition = pose.position;
  move->LocalEulerAngles = pose.eulerAngles;
  move->LocalScale = pose.scale;
}

GameObject* DragItem(const std::string& name, Transform* parent, const std::string& key, float height, Vector2 at,
                     int order, const Pose& pose) {
  auto* g = Picture(name, parent, key, height, at, order);
  MakeDragItem(g, {WidthOf(key, height), height}, pose);
  return g;
}

// The offset moves only the collider, for an object whose opening is not at its middle. The idle
// hint also aims at the collider's middle, so the hand follows the offset.
Container* Target(GameObject* object, Vector2 size, const std::string& tag, Vector2 offset) {
  auto* box = object->AddComponent<BoxCollider2D>();
  box->set_size(size);
  box->set_offset(offset);
  auto* c = object->AddComponent<Container>();
  c->tagToCompare = tag;
  return c;
}

// The root carries the touch and sound parts and the picture hangs below it as "Body". Draggable
// and Trigger start switched off; LoadHoldToActTool turns the first on at set-up and the second
// then or at the first press.
GameObject* HoldTool(const std::string& name, Transform* parent, const std::string& key, float height, Vector2 at,
                     int order, const std::string& loopSound) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  Picture("Body", g->transform(), key, height, {0, 0}, order);
  // A renderer without a picture gives the touch test the tool's place in the drawing order, so
  // the tool is found above the bowl it works in.
  g->AddComponent<SpriteRenderer>()->sortingOrder = order;
  g->AddComponent<BoxCollider2D>()->set_size({WidthOf(key, height), height});
  auto* group = g->AddComponent<SpriteRendererGroup>();
  // Called after both renderers exist, so that the group can take in the body and the empty
  // renderer together.
  group->PopulateSpriteRenderersWithChildren();
  g->AddComponent<Draggable>()->isDraggable = false;
  g->AddComponent<Trigger>()->set_enabled(false);
  auto* audio = g->AddComponent<AudioSource>();
  // The loop must not sound by itself: it is started by a press and made audible by work over the
  // target.
  audio->playOnAwake = false;
  audio->loop = true;
  audio->volume = 0;
  audio->clip = AudioClip::Load(loopSound);
  return g;
}

void MakeTappable(GameObject* object, Vector2 size) {
  object->AddComponent<BoxCollider2D>()->set_size(size);
  // The tap stage sets this to true and back to false after one tap.
  object->AddComponent<Tappable>()->isTappable = false;
}

namespace {
// One brush dot for every tracing game of a run (never beyond it: a texture belongs to the
// renderer of its run).
std::shared_ptr<Texture2D> WhiteDot() {
  // Only the address of `key` is used, as a unique name for the dot in the run's storage; its
  // value plays no part.
  static const char key = 0;
  return Runtime::Get().Local<Texture2D>(&key, [] {
    auto dot = Texture2D::Create(8, 8);
    // 64 pixels fill the 8 by 8 texture exactly, so the two numbers must change together.
    dot->SetPixels(std::vector<Color>(64, Color::white()));
    dot->Apply();
    return dot;
  });
}

// The shape's strokes as points, in the figure's own units: a segment that starts away from
// where the last one ended starts a stroke of its own (a cross is two strokes, never a bent one).
std::vector<std::vector<Vector3>> StrokesOf(const Scriblane::TracingShape& shape) {
  std::vector<std::vector<Vector3>> out;
  // A point with fewer than two numbers is read as the origin instead of reading past its end.
  auto at = [](const std::vector<float>& p) { return p.size() >= 2 ? Vector3(p[0], p[1], 0) : Vector3(0); };
  for (const auto& s : shape.Segments) {
    if (s.Type != "Curve" && s.Type != "Line") continue;
    const Vector3 start = at(s.Start);
    // Lines (0,0) to (1,0) and (1,0) to (1,1) join into one stroke of three points; a next line
    // from (0,1) opens a second stroke. The small tolerance absorbs rounding in the stored points.
    if (out.empty() || Vec3::Distance(out.back().back(), start) > 1e-3f) out.push_back({start});
    std::vector<Vector3>& stroke = out.back();
    if (s.Type == "Curve") {
      auto pts = bezier::SampleCubic(start, at(s.StartTangent), at(s.EndTangent), at(s.End), 16);
      // The first sample is the curve's start, which the stroke already holds, so it is left out
      // to avoid a doubled point.
      stroke.insert(stroke.end(), pts.begin() + 1, pts.end());
    } else {
      stroke.push_back(at(s.End));
    }
  }
  return out;
}
}  // namespace

// Returns the game inactive, for the trace stage to show. Rotation and scale sit on the inner
// "Figure", so the picture and brush, which hang beside it, are not turned with it.
GameObject* TracingGame(const std::string& name, Transform* parent, const std::string& shapeName, Vector2 at,
                        float degrees, float scale, const std::string& brushKey, const std::string& revealKey) {
  auto* g = GameObject::Create(name, parent);
  g->SetActive(false);
  g->transform()->set_localPosition({at, 0});
  Scriblane::TracingShape shape;
  // A shape that cannot be loaded gives an empty inactive object without a manager; the trace
  // stage logs an error when it meets one.
  if (!Scriblane::TracingShape::Load(shapeName, shape)) return g;
  auto* figure = GameObject::Create("Figure", g->transform());
  figure->transform()->set_localEulerAngles({0, 0, degrees});
  figure->transform()->set_localScale({scale, scale, 1});
  auto* container = figure->AddComponent<Scriblane::GeometryContainer>();
  shape.Build(*container);

  // The dotted way to go, one line a stroke, and the picture the painter reveals (drawn clear:
  // the trail shows it).
  const std::vector<std::vector<Vector3>> strokes = StrokesOf(shape);
  for (size_t i = 0; i < strokes.size(); ++i) {
    auto* guide = GameObject::Create(i == 0 ? std::string("Guide") : "Guide" + std::to_string(i + 1), figure->transform());
    auto* line = guide->AddComponent<LineRenderer>();
    // The points are in the figure's own units, so the line must follow the figure's rotation and
    // scale.
    line->useWorldSpace = false;
    line->SetPositions(strokes[i]);
    // Divided by the scale to make up for the figure's own: at scale 2 the width is set to 0.07,
    // which the figure doubles to 0.14.
    line->startWidth = line->endWidth = 0.14f / scale;
    line->startColor = line->endColor = Color(1, 1, 1, 0.75f);
    line->textureMode = LineTextureMode::Tile;
    line->sortingOrder = Trace;
  }
  auto* picture = Picture("TraceObject", g->transform(), revealKey, 4 * scale, {0, 0}, Trace,
                          Color(1, 1, 1, 0));

  // The drawing order goes up from guide and picture to trail to brush, so the trail covers the
  // dots and the brush stays on top.
  auto* brush = Picture("Brush", g->transform(), brushKey, 0.9f, {0, 0}, Trace + 2);
  if (!strokes.empty()) {
    // The brush is not a child of the figure, so the figure's scale and rotation are applied by
    // hand: with 90 degrees and scale 2, a first point (1,0) puts the brush at (0,2).
    Vector3 first = figure->transform()->localRotation() * (strokes.front().front() * scale);
    brush->transform()->set_localPosition({first.x, first.y, -1});
  }
  auto* trail = brush->AddComponent<TrailRenderer>();
  // An hour, so that the start of the trail does not fade while the child is still drawing.
  trail->time = 3600;
  trail->minVertexDistance = 0.04f;
  trail->startWidth = trail->endWidth = 0.26f;
  trail->set_startColor(Color(1.0f, 0.84f, 0.36f, 1));
  trail->set_endColor(Color(1.0f, 0.65f, 0.19f, 1));
  trail->sortingOrder = Trace + 1;

  auto* painter = g->AddComponent<Scriblane::TracePainter>();
  painter->TraceObject = picture->transform();
  painter->BrushObject = brush->transform();
  painter->BrushTexture = WhiteDot();
  painter->RenderTextureQuality = Scriblane::TracePainter::Quality::Low;
  auto* input = g->AddComponent<Scriblane::TraceInput>();
  // The parts form a chain: the manager listens to the input, and the input works with the painter
  // and the figure's geometry. All are set while the game is inactive, before they can wake.
  input->TracePainter = painter;
  input->GeometryContainer = container;
  input->ConnectRadius = 0.25f;
  auto* manager = g->AddComponent<TracingGameManager>();
  manager->_traceInput = input;
  return g;
}

void Backdrop(Transform* parent, const std::string& key, Vector2 size) {
  auto* bg = GameObject::Create("Background", parent);
  auto* r = bg->AddComponent<SpriteRenderer>();
  r->set_sprite(Art::GetFitted(key, size));
  // A sorting layer of its own, with a low order as well, keeps the backdrop apart from the
  // pictures of the steps.
  r->set_sortingLayerName("Background");
  r->sortingOrder = -10;
}

void PrepareCamera() {
  // The raycaster lets touches reach 2D colliders. It is added only when absent, so building
  // several sequences under one camera leaves a single one.
  if (Camera* cam = Camera::main())
    if (!cam->GetComponent<Physics2DRaycaster>()) cam->gameObject()->AddComponent<Physics2DRaycaster>();
}

}  // namespace game::RecipeKit
