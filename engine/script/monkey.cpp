#include "engine/script/monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/screen.h"
#include "engine/script/finder.h"

namespace engine::script {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Something answers a touch on it: a UI handler, a button, a 2D collider.
bool Touchable(const GameObject* g) {
  if (g->GetComponent<Collider2D>()) return true;
  for (Component* c : g->GetComponents<Component>())
    if (dynamic_cast<IEventSystemHandler*>(c)) return true;
  return false;
}

void Collect(GameObject* g, std::vector<Vector2>& touchable, std::vector<Vector2>& visible) {
  if (!g->activeInHierarchy()) return;
  Vector2 p;
  if (TouchPoint(g, p)) (Touchable(g) ? touchable : visible).push_back(p);
  Transform* t = g->transform();
  for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), touchable, visible);
}

}  // namespace

Monkey::Monkey(uint64_t seed) : rng_(seed) {}

std::string Monkey::Summary() const {
  return "taps " + std::to_string(counts_.taps) + ", drags " + std::to_string(counts_.drags) + ", holds " +
         std::to_string(counts_.holds) + ", bursts " + std::to_string(counts_.bursts) + ", idle stretches " +
         std::to_string(counts_.idles) + ", back keys " + std::to_string(counts_.backs);
}

bool Monkey::LetGo() {
  const bool any = down_ || keyDown_;
  if (down_) InputFeed::PointerUp(last_);
  if (keyDown_) InputFeed::Key(KeyCode::Escape, false);
  down_ = keyDown_ = false;
  return any;
}

void Monkey::Stop() {
  if (stopped_) return;
  stopped_ = true;
  steps_.clear();
  next_ = 0;
}

Vector2 Monkey::Anywhere() {
  return {static_cast<float>(Uniform(0, Screen::width() - 1)), static_cast<float>(Uniform(0, Screen::height() - 1))};
}

Vector2 Monkey::Beside(Vector2 p) {
  const double angle = Uniform(0, 6.2831853), dist = Uniform(25, 140);
  Vector2 q{p.x + static_cast<float>(dist * std::cos(angle)), p.y + static_cast<float>(dist * std::sin(angle))};
  q.x = std::clamp(q.x, 0.0f, static_cast<float>(Screen::width() - 1));
  q.y = std::clamp(q.y, 0.0f, static_cast<float>(Screen::height() - 1));
  return q;
}

Vector2 Monkey::PickPoint(bool beside) {
  std::vector<Vector2> touchable, visible;
  for (Scene* s : detail::LoadedScenesWithPersistent())
    for (GameObject* root : s->GetRootGameObjects()) Collect(root, touchable, visible);
  // Mostly what answers a touch; now and then anything drawn, or nothing at all.
  const std::vector<Vector2>* from = nullptr;
  const double roll = Uniform(0, 1);
  if (!touchable.empty() && roll < 0.8)
    from = &touchable;
  else if (!visible.empty() && roll < 0.95)
    from = &visible;
  if (!from) return Anywhere();
  Vector2 p = (*from)[std::uniform_int_distribution<size_t>(0, from->size() - 1)(rng_)];
  return beside ? Beside(p) : p;
}

void Monkey::PlanBurst() {
  // Taps as fast as a child's fingers while a new screen slides in.
  steps_.clear();
  next_ = 0;
  double t = 0;
  const int taps = std::uniform_int_distribution<int>(2, 6)(rng_);
  for (int i = 0; i < taps; ++i) {
    Vector2 p = Chance(0.5) ? Anywhere() : PickPoint(false);
    steps_.push_back({t, Kind::Down, p});
    steps_.push_back({t + kFrame, Kind::Up, p});
    t += kFrame * std::uniform_int_distribution<int>(2, 8)(rng_);
  }
  ++counts_.bursts;
}

void Monkey::Plan() {
  steps_.clear();
  next_ = 0;
  const double roll = Uniform(0, 1);
  if (roll < 0.34) {  // a tap, on a target or beside it
    Vector2 p = PickPoint(Chance(0.25));
    const double hold = kFrame * std::uniform_int_distribution<int>(1, 12)(rng_);
    steps_.push_back({0, Kind::Down, p});
    steps_.push_back({hold, Kind::Up, p});
    steps_.push_back({hold + Uniform(0.05, 0.6), Kind::Move, p});
    ++counts_.taps;
  } else if (roll < 0.60) {  // a drag from a target to another (or beside it, or anywhere)
    Vector2 a = PickPoint(Chance(0.15)), b = Chance(0.2) ? Anywhere() : PickPoint(Chance(0.3));
    const double len = Uniform(0.15, 1.8);
    steps_.push_back({0, Kind::Down, a});
    const int n = std::max(2, static_cast<int>(len / kFrame));
    for (int i = 1; i <= n; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(n);
      steps_.push_back({i * kFrame, Kind::Move, a + (b - a) * f});
    }
    // Let go at once, or stay a moment on the target first.
    const double rest = Chance(0.5) ? 0 : Uniform(0.1, 2.5);
    steps_.push_back({(n + 1) * kFrame + rest, Kind::Up, b});
    ++counts_.drags;
  } else if (roll < 0.80) {  // a hold with a trembling finger, maybe slid somewhere at the end
    Vector2 a = PickPoint(Chance(0.15));
    const double len = Uniform(0.3, 4.0);
    steps_.push_back({0, Kind::Down, a});
    double t = 0;
    Vector2 p = a;
    while (t < len) {
      t += kFrame * std::uniform_int_distribution<int>(2, 10)(rng_);
      p = a + Vector2(static_cast<float>(Uniform(-6, 6)), static_cast<float>(Uniform(-6, 6)));
      steps_.push_back({t, Kind::Move, p});
    }
    if (Chance(0.4)) {
      Vector2 b = PickPoint(Chance(0.5));
      for (int i = 1; i <= 20; ++i) steps_.push_back({t + i * kFrame, Kind::Move, p + (b - p) * (i / 20.0f)});
      t += 21 * kFrame;
      p = b;
    }
    steps_.push_back({t + kFrame, Kind::Up, p});
    ++counts_.holds;
  } else if (roll < 0.92 || !backKeys_) {  // looks around, does nothing
    steps_.push_back({Uniform(0.3, 3.0), Kind::Move, last_});
    ++counts_.idles;
  } else if (roll < 0.96) {
    PlanBurst();
  } else {  // the device back key
    steps_.push_back({0, Kind::BackDown, last_});
    steps_.push_back({kFrame, Kind::BackUp, last_});
    steps_.push_back({Uniform(0.2, 1.5), Kind::Move, last_});
    ++counts_.backs;
  }
}

void Monkey::AfterFrame() {
  const double now = Time::unscaledTime();
  if (stopped_) {
    LetGo();
    return;
  }
  // A new screen: the finger comes off, then taps before it has settled.
  Scene* active = SceneManager::GetActiveScene();
  const std::string name = active ? active->name() : std::string();
  if (name != scene_) {
    const bool first = scene_.empty();
    scene_ = name;
    if (!first) {
      const bool lifted = LetGo();
      PlanBurst();
      // What was let go reaches a frame before the first tap.
      start_ = now + (lifted ? kFrame : 0);
      if (lifted) return;
    }
  }
  if (next_ >= steps_.size()) {
    if (LetGo()) return;  // a gesture cut short still lifts its finger
    Plan();
    start_ = now;
  }
  // Moves catch up; one press change per frame, as a finger would.
  while (next_ < steps_.size() && steps_[next_].at <= now - start_ + 1e-9) {
    const Step& s = steps_[next_++];
    switch (s.kind) {
      case Kind::Move:
        if (down_) InputFeed::PointerMove(s.point);
        last_ = s.point;
        continue;
      case Kind::Down:
        InputFeed::PointerDown(s.point, true);
        down_ = true;
        break;
      case Kind::Up:
        InputFeed::PointerUp(s.point);
        down_ = false;
        break;
      case Kind::BackDown:
        InputFeed::Key(KeyCode::Escape, true);
        keyDown_ = true;
        break;
      case Kind::BackUp:
        InputFeed::Key(KeyCode::Escape, false);
        keyDown_ = false;
        break;
    }
    last_ = s.point;
    break;
  }
}

}  // namespace engine::script
