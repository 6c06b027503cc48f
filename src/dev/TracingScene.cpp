// The tracing corner: a banana, the letter S and the letter I (with its dot) on a board. The
// child drags the star along the dashed guide; the figure appears where the star has been.
#include <algorithm>
#include <cmath>

#include "drawing/curve_tracing/TraceBrushMover.h"
#include "drawing/curve_tracing/TraceInput.h"
#include "drawing/curve_tracing/TracePainter.h"
#include "drawing/curve_tracing/TracingShape.h"
#include "common/UiBuild.h"
#include "dev/KitScenes.h"
#include "dev/TracingRounds.h"
#include "drawing/tracing/TracingGameManager.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::KitScenes {

using namespace engine;
namespace Ui = UiBuild;
using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;

namespace {

constexpr float kPixelsPerUnit = 100.0f;
const Color kInk(0.35f, 0.2f, 0.1f, 1);

// A picture drawn in code: round brush dabs along paths, blended over what is there.
class Canvas32 {
 public:
  Canvas32(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Color(0, 0, 0, 0)) {}
  // Blends one round dab over the picture, visiting just the pixels around it that lie inside the
  // canvas. Coverage falls from 1 to 0 over one pixel at the rim: with r = 6, a pixel centre 5
  // away is full, one 6 away is half covered and one 6.5 away is untouched.
  void Dab(Vector2 c, float r, Color colour) {
    int x0 = std::max(0, static_cast<int>(c.x - r - 1)), x1 = std::min(w_ - 1, static_cast<int>(c.x + r + 1));
    int y0 = std::max(0, static_cast<int>(c.y - r - 1)), y1 = std::min(h_ - 1, static_cast<int>(c.y + r + 1));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float d = std::hypot(static_cast<float>(x) + 0.5f - c.x, static_cast<float>(y) + 0.5f - c.y);
        float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f) * colour.a;
        // Skipping empty pixels also keeps `out` above zero, which the divisions below need.
        if (a <= 0) continue;
        Color& p = px_[static_cast<size_t>(y * w_ + x)];
        // Colours are stored without alpha multiplied in, hence the division by the combined
        // alpha. Half covering a pixel that is already half opaque gives 0.5 + 0.5 * 0.5 = 0.75.
        float out = a + p.a * (1 - a);
        p = Color((colour.r * a + p.r * p.a * (1 - a)) / out, (colour.g * a + p.g * p.a * (1 - a)) / out,
                  (colour.b * a + p.b * p.a * (1 - a)) / out, out);
      }
  }
  // Dabs every 1.5 pixels along the path; with `dash` > 0 only the first `dash` pixels of
  // every 1.8 x `dash`.
  void Stroke(const std::vector<Vector2>& path, float r, Color colour, float dash = 0) {
    // Length covered by earlier segments, so the dashes run on evenly around corners instead of
    // restarting at every point.
    float run = 0;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
      Vector2 a = path[k], b = path[k + 1];
      float len = glm::length(b - a);
      // At least one step, so repeated points cause no division by zero. A segment's end is not
      // dabbed here; the next segment starts on it.
      int n = std::max(1, static_cast<int>(len / 1.5f));
      for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        if (dash <= 0 || std::fmod(run + len * t, dash * 1.8f) < dash) Dab(a + (b - a) * t, r, colour);
      }
      run += len;
    }
    // A lone point, or two equal ones, is a dot and is drawn 1.3 times wider, whatever the dash.
    // The loop above draws nothing for a path of one point.
    if (path.size() == 1 || (path.size() == 2 && path[0] == path[1])) Dab(path[0], r * 1.3f, colour);
  }
  std::shared_ptr<Sprite> ToSprite(const char* name) const {
    auto t = Texture2D::Create(w_, h_);
    t->set_name(name);
    t->SetPixels(px_);
    t->Apply();
    // The pivot is the middle and 100 pixels make one unit, so a picture placed at the centre of
    // its area lines up with the world points it was drawn from.
    return Sprite::Create(t, {0, 0, static_cast<float>(w_), static_cast<float>(h_)}, {0.5f, 0.5f}, kPixelsPerUnit);
  }
  int w_, h_;
  std::vector<Color> px_;
};

// The cream board the figures are drawn on.
std::shared_ptr<Sprite> Board(int w, int h) {
  Canvas32 c(w, h);
  const float r = 48;
  // Tests for a rounded rectangle: the distance to the nearest point of the board shrunk by r must
  // not exceed r. An inset of 8 leaves a rim: at mid-height, x = 5 is 43 from that inner area,
  // within 48 but beyond 40, so it is painted brown.
  auto inside = [&](float x, float y, float inset) {
    float cx = std::clamp(x, r, static_cast<float>(w) - r), cy = std::clamp(y, r, static_cast<float>(h) - r);
    return std::hypot(x - cx, y - cy) <= r - inset;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      if (!inside(fx, fy, 0)) continue;
      c.px_[static_cast<size_t>(y * w + x)] = inside(fx, fy, 8) ? Color(1.0f, 0.98f, 0.92f, 1) : Color(0.62f, 0.42f, 0.25f, 1);
    }
  return c.ToSprite("TracingBoard");
}

struct Round {
  const char* shape;
  const char* title;
  float scale;
  Vector2 at;
};

// One figure: its dashed guide, the trail picture the mask reveals, the star brush and the
// tracing step around them.
GameObject* BuildRound(const Round& r, TracingRounds* rounds) {
  auto* root = GameObject::Create(r.shape);
  // Stays inactive while it is put together; TracingRounds::Show turns it on when its turn comes.
  root->SetActive(false);
  auto* figureGo = GameObject::Create("Figure", root->transform());
  figureGo->transform()->set_position({r.at, 0});
  figureGo->transform()->set_localScale({r.scale, r.scale, 1});
  auto* container = figureGo->AddComponent<Scriblane::GeometryContainer>();
  Scriblane::TracingShape shape;
  // If the shape does not load, the container gets no points from it, and the empty case below
  // still yields a small picture.
  if (Scriblane::TracingShape::Load(r.shape, shape)) shape.Build(*container);
  // Comes after placing, scaling and building the figure, because the points read below are used
  // as world positions.
  container->UpdateSegments();

  // The pictures cover the figure's points with a margin, one texel per screen pixel.
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const auto& seg : container->SegmentsData)
    for (Vector3 p : seg.Points) {
      lo = glm::min(lo, Vector2(p));
      hi = glm::max(hi, Vector2(p));
    }
  // Without points the limits are still crossed, so they collapse onto the round's position; the
  // margins then give a picture of about 80 by 80 pixels.
  if (lo.x > hi.x) lo = hi = r.at;
  // Equal to 40 pixels, more than the widest stroke's radius of 19 or a dot's 24.7, so nothing is
  // cut off at the border.
  const float margin = 0.4f;
  lo -= Vector2(margin);
  hi += Vector2(margin);
  int w = static_cast<int>((hi.x - lo.x) * kPixelsPerUnit), h = static_cast<int>((hi.y - lo.y) * kPixelsPerUnit);
  Canvas32 guide(w, h), trail(w, h);
  for (const auto& seg : container->SegmentsData) {
    std::vector<Vector2> path;
    // World to picture pixels: a point 1.5 units right of the lower corner lands at x = 150.
    for (Vector3 p : seg.Points) path.push_back((Vector2(p) - lo) * kPixelsPerUnit);
    guide.Stroke(path, 15, Color(0.78f, 0.66f, 0.52f, 1));
    // Dabs are centred in the first 22 of every 39.6 pixels. Their round ends reach 6 further on
    // both sides, so the visible gap is roughly 6 rather than 17.6.
    guide.Stroke(path, 6, Color(1, 1, 1, 1), 22);
    trail.Stroke(path, 19, Color(0.55f, 0.25f, 0.08f, 1));
    // Narrower than the dark stroke beneath it, which leaves a 5 pixel outline on each side.
    trail.Stroke(path, 14, Color(1.0f, 0.6f, 0.15f, 1));
  }
  Vector3 centre{(lo + hi) * 0.5f, 0};
  auto* guideGo = GameObject::Create("Guide", root->transform());
  guideGo->transform()->set_position(centre);
  auto* guideSr = guideGo->AddComponent<SpriteRenderer>();
  guideSr->set_sprite(guide.ToSprite("TracingGuide"));
  guideSr->sortingOrder = 1;
  auto* trailGo = GameObject::Create("Trail", root->transform());
  trailGo->transform()->set_position(centre);
  auto* trailSr = trailGo->AddComponent<SpriteRenderer>();
  trailSr->set_sprite(trail.ToSprite("TracingTrail"));
  trailSr->sortingOrder = 2;

  auto* brushGo = GameObject::Create("Brush", root->transform());
  brushGo->transform()->set_position({0, 0, -1});
  auto* brushSr = brushGo->AddComponent<SpriteRenderer>();
  brushSr->set_sprite(Art::Get("icon.star", 0.9f));
  brushSr->sortingOrder = 5;
  // Gives the camera's Physics2DRaycaster something to hit, so that presses on the star reach the
  // EventTrigger added below.
  brushGo->AddComponent<BoxCollider2D>()->set_size({0.9f, 0.9f});

  auto* traceGo = GameObject::Create("Trace", root->transform());
  auto* painter = traceGo->AddComponent<Scriblane::TracePainter>();
  painter->TraceObject = trailGo->transform();
  painter->BrushObject = brushGo->transform();
  {
    Canvas32 stamp(36, 36);
    // The soft rim ends 17.5 pixels from the middle, inside the 18 available, so the stamp is not
    // clipped at its edges.
    stamp.Dab({18, 18}, 17, Color::white());
    painter->BrushTexture = stamp.ToSprite("TracingStamp")->texture();
  }
  painter->RenderTextureQuality = Scriblane::TracePainter::Quality::Medium;
  auto* mover = traceGo->AddComponent<Scriblane::TraceBrushMover>();
  mover->Speed = 1.5f;
  auto* input = traceGo->AddComponent<Scriblane::TraceInput>();
  input->TracePainter = painter;
  input->GeometryContainer = container;
  input->BrushMover = mover;
  input->ConnectRadius = 0.15f;
  // A little room around the star: small fingers land beside it.
  painter->BrushExtraBounds = {0.5f, 0.5f};
  auto* manager = traceGo->AddComponent<TracingGameManager>();
  manager->_traceInput = input;
  // Done: the whole figure shows at once, then the praise.
  manager->OnTraceComplete.AddPersistentListener(painter, &Scriblane::TracePainter::Fill);
  manager->OnTraceComplete.AddPersistentListener(rounds, &TracingRounds::RoundComplete);
  auto* trigger = brushGo->AddComponent<EventTrigger>();
  trigger->Add(EventTriggerType::PointerDown)
      .AddPersistentListener(std::function<void(PointerEventData*)>([ref = Ref<TracingGameManager>(manager)](PointerEventData*) {
        if (ref) ref->BrushObject_OnPointerDown();
      }));
  return root;
}

}  // namespace

void BuildTracingScene(Scene&) {
  // Supplies the camera with its 2D raycaster and the event system, without which the star could
  // not be pressed.
  BuildKitStage();

  auto* board = GameObject::Create("Board");
  board->transform()->set_position({0, -0.2f, 0});
  auto* boardSr = board->AddComponent<SpriteRenderer>();
  // At 100 pixels per unit this is 11.6 by 6.6 units, a little smaller than the 12.8 by 7.2
  // background.
  boardSr->set_sprite(Board(1160, 660));
  boardSr->sortingOrder = -5;

  auto* canvasRt = Ui::Canvas(10);
  Transform* ui = canvasRt->transform();
  auto* titleRt = Ui::Rect("Title", ui, {0.5f, 1}, {0, -100}, {1000, 80});
  Text* title = Ui::Label(titleRt->transform(), "", 44, kInk, true);

  auto* roundsGo = GameObject::Create("TracingRounds");
  // Held inactive until the lists and panels are filled in, because Start shows round 0 straight
  // away. The last line of this function turns it on.
  roundsGo->SetActive(false);
  auto* rounds = roundsGo->AddComponent<TracingRounds>();
  rounds->title = title;
  const Round list[] = {
      {"Banana", "Trace the banana!", 1.45f, {0, -0.75f}},
      {"LetterS", "Trace the letter S!", 1.55f, {0, -0.45f}},
      {"LetterI", "Trace the letter I, then tap its dot!", 1.3f, {0, -0.55f}},
  };
  for (const Round& r : list) {
    // Rounds and titles are added in pairs, since Show uses one index for both lists.
    rounds->rounds.emplace_back(BuildRound(r, rounds));
    rounds->titles.emplace_back(r.title);
  }

  auto* praiseRt = Ui::Rect("Praise", ui, {0.5f, 0.5f}, {0, 0}, {640, 200});
  auto* praiseBack = praiseRt->gameObject()->AddComponent<Image>();
  praiseBack->color = Color(1.0f, 0.97f, 0.88f, 0.93f);
  // The praise and its stars take no pointer hits, so they do not block what lies behind them.
  praiseBack->raycastTarget = false;
  Ui::ArtImage("StarLeft", praiseRt->transform(), {0, 0.5f}, {70, 0}, {130, 130}, "icon.star")->raycastTarget = false;
  Ui::ArtImage("StarRight", praiseRt->transform(), {1, 0.5f}, {-70, 0}, {130, 130}, "icon.star")->raycastTarget = false;
  auto* praiseText = Ui::Rect("Text", praiseRt->transform(), {0.5f, 0.5f}, {0, 0}, {380, 140});
  Ui::Label(praiseText->transform(), "Great job!", 72, Color(0.85f, 0.35f, 0.1f, 1), true);
  praiseRt->gameObject()->SetActive(false);
  rounds->praise = praiseRt->gameObject();

  auto* doneRt = Ui::Rect("AllDone", ui, {0.5f, 0.5f}, {0, -20}, {640, 420});
  SetArt(doneRt->gameObject()->AddComponent<Image>(), "ui.popup_frame");
  auto* doneText = Ui::Rect("Text", doneRt->transform(), {0.5f, 0.5f}, {0, 40}, {520, 120});
  Ui::Label(doneText->transform(), "All traced!", 60, kInk, true);
  auto* replay = Ui::ArtButton("ReplayButton", doneRt->transform(), {0.5f, 0}, {0, 95}, {130, 130}, "button.replay");
  // Replay loads the active scene again by name, which builds everything afresh instead of
  // resetting the rounds.
  replay->onClick.AddPersistentListener(rounds, &TracingRounds::Replay);
  doneRt->gameObject()->SetActive(false);
  rounds->allDone = doneRt->gameObject();
  roundsGo->SetActive(true);
}

}  // namespace game::KitScenes
