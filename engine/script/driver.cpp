/*
 * Plays a script's actions in order as simulated input, waits and checks, driven by calls to
 * AfterFrame. Each call runs the current action through Run, which returns true once the action is
 * finished and false while it needs more frames or has failed. Actions that feed no input can
 * follow one another within one call, while fed input ends the call so that a frame sees it.
 * Gestures spread over frames keep their place in phase_, points_ and last_. The first failure
 * stops the run and stores an exit code and a located message.
 */
#include "engine/script/driver.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/script/finder.h"
#include "engine/script/screenshot.h"
#include "engine/sdk/registry.h"

namespace engine::script {
namespace {

// Trims the six decimals of to_string: 2.500000 gives "2.5 s", and 3.000000 gives "3 s" once the
// bare point is dropped.
std::string Seconds(double s) {
  std::string t = std::to_string(s);
  t.erase(t.find_last_not_of('0') + 1);
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t + " s";
}

// The point a fraction `f` (0..1) of the way along the polyline, by length.
Vector2 Along(const std::vector<Vector2>& pts, double f) {
  if (pts.size() == 1) return pts.front();
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  if (total <= 0) return pts.back();
  float want = static_cast<float>(std::clamp(f, 0.0, 1.0)) * total;
  for (size_t i = 1; i < pts.size(); ++i) {
    float seg = glm::length(pts[i] - pts[i - 1]);
    // Repeated points make zero-length segments, which must be skipped to avoid dividing by zero.
    if (want <= seg && seg > 0) return pts[i - 1] + (pts[i] - pts[i - 1]) * (want / seg);
    want -= seg;
  }
  // Rounding can leave a tiny remainder after the last segment, so the end point is the answer.
  return pts.back();
}

// Whether `name` was sent at or after event `from` of the run; a match moves `from` past it, so
// each expectation takes an event of its own.
bool EventSent(const std::string& name, const void*& log, size_t& from) {
  try {
    const auto& analytics = sdk::Local<sdk::LocalAnalytics>();
    const auto& events = analytics.events();
    if (log != &analytics || from > events.size()) {
      // A new record (the analytics were installed again): it starts from its first event.
      log = &analytics;
      from = 0;
    }
    // Events passed over before a match are used up too: with A then B recorded, expecting B first
    // means that A is no longer found.
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].name == name) {
        from = i + 1;
        return true;
      }
  } catch (const std::logic_error&) {
    // Another analytics implementation is installed: it keeps no record to look at.
  }
  return false;
}

}  // namespace

Driver::Driver(Script script) : script_(std::move(script)) {}

int Driver::currentLine() const { return index_ < script_.actions.size() ? script_.actions[index_].line : 0; }

// index_ stays on the failed action, so currentLine still reports its line.
void Driver::Fail(int code, const Action& a, std::string_view what) {
  state_ = State::Failed;
  exitCode_ = code;
  failure_ = Located(script_.file, a.line, what);
}

// An end that comes while actions remain counts as a failure of the current one; a result already
// reached is kept.
void Driver::Stopped(std::string_view why) {
  if (state_ != State::Running) return;
  if (index_ >= script_.actions.size()) {
    state_ = State::Done;
    return;
  }
  Fail(kExitMissing, script_.actions[index_], why);
}

void Driver::AfterFrame() {
  if (state_ != State::Running) return;
  fed_ = false;
  while (index_ < script_.actions.size()) {
    const Action& a = script_.actions[index_];
    if (!started_) {
      started_ = true;
      phase_ = 0;
      startTime_ = Time::unscaledTime();
    }
    if (!Run(a)) return;  // under way, or failed
    if (quit_) break;  // nothing after a quit runs
    ++index_;
    // Makes the next action take its own start time and begin at phase 0.
    started_ = false;
    // What was fed must reach a frame before the next action (or the end) comes.
    if (fed_) return;
  }
  index_ = script_.actions.size();
  state_ = State::Done;
}

// A named target is looked up afresh on each call, so the result follows an object that moves and
// fails once it is gone.
bool Driver::Locate(const Target& t, Vector2& screen) const {
  if (t.isPoint()) {
    screen = FrameToScreen(t.point);
    return true;
  }
  GameObject* g = Resolve(t.name);
  return g && TouchPoint(g, screen);
}

void Driver::Press(Vector2 p) {
  InputFeed::PointerDown(p, true);
  last_ = p;
  fed_ = true;
}
void Driver::Move(Vector2 p) {
  InputFeed::PointerMove(p);
  last_ = p;
  fed_ = true;
}
void Driver::Release(Vector2 p) {
  InputFeed::PointerUp(p);
  last_ = p;
  fed_ = true;
}

bool Driver::Run(const Action& a) {
  double elapsed = Time::unscaledTime() - startTime_;
  auto missing = [&](const Target& t) {
    Fail(kExitMissing, a, std::string(ActionName(a.kind)) + " " + t.Describe() + ": no active, visible object of that name");
    return false;
  };
  switch (a.kind) {
    case ActionKind::Wait:
      // The small tolerance keeps rounding in the time difference from costing an extra frame.
      return elapsed >= a.seconds - 1e-9;

    case ActionKind::WaitFor:
      // Looked up before the timeout is tested, so an object that appears on the last frame still
      // counts.
      if (Resolve(a.target.name)) return true;
      if (elapsed >= a.timeout - 1e-9 && a.optional) return true;
      if (elapsed >= a.timeout - 1e-9)
        Fail(kExitMissing, a,
             "wait_for " + a.target.Describe() + ": no active, visible object of that name within " + Seconds(a.timeout));
      return false;

    case ActionKind::ExpectEvent:
      if (EventSent(a.text, eventLog_, eventsSeen_)) return true;
      if (elapsed >= a.timeout - 1e-9)
        Fail(kExitMissing, a, "expect_event \"" + a.text + "\": not sent within " + Seconds(a.timeout));
      return false;

    case ActionKind::Tap: {
      if (phase_ == 1) {
        // Lifts where the press landed without locating the target again, since the press may have
        // moved or removed it.
        Release(last_);
        return true;
      }
      Vector2 p;
      // An optional tap with no target finishes here without feeding input; otherwise missing
      // records the failure and returns false.
      if (!Locate(a.target, p)) return a.optional || missing(a.target);
      Press(p);
      phase_ = 1;
      return false;
    }

    case ActionKind::Drag:
    case ActionKind::Hold: {
      if (phase_ == 0) {
        Vector2 p, to;
        if (!Locate(a.target, p)) return missing(a.target);
        points_.assign(1, p);
        if (a.kind == ActionKind::Drag) {
          if (!Locate(a.to, to)) return missing(a.to);
          points_.push_back(to);
        } else {
          // A hold without a path keeps the single starting point, so the finger stays still for
          // the whole duration.
          for (Vector2 f : a.path) points_.push_back(FrameToScreen(f));
        }
        Press(p);
        phase_ = 1;
        startTime_ = Time::unscaledTime();
        return false;
      }
      // The lift waits for the call after the final move, so a frame sees the finger at its end
      // point first.
      if (phase_ == 2) {
        Release(points_.back());
        return true;
      }
      // A named drag target may move while the finger travels: follow it while it is there.
      Vector2 to;
      if (a.kind == ActionKind::Drag && Locate(a.to, to)) points_.back() = to;
      // A duration of zero goes straight to the end point on the call after the press.
      double f = a.seconds > 0 ? elapsed / a.seconds : 1.0;
      if (f >= 1.0 - 1e-9) {
        Move(points_.back());
        phase_ = 2;
      } else {
        Move(Along(points_, f));
      }
      return false;
    }

    case ActionKind::Key:
      // Passes true on the first call and false on the second, with a frame between them.
      InputFeed::Key(KeyCode::Escape, phase_ == 0);
      fed_ = true;
      if (phase_ == 0) {
        phase_ = 1;
        return false;
      }
      return true;

    case ActionKind::Shot: {
      std::string error;
      if (!SaveScreenPng(a.text, error)) {
        Fail(kExitFailed, a, "shot \"" + a.text + "\": " + error);
        return false;
      }
      return true;
    }

    case ActionKind::Quit:
      // Makes AfterFrame drop any remaining actions and end the run as done.
      quit_ = true;
      Application::SendPause(true);
      Application::Quit();
      return true;
  }
  return false;
}

}  // namespace engine::script
