#pragma once
// A child let loose on the app: random taps, drags, holds and releases on what is on screen and
// beside it, bursts of early taps when a scene changes, idle stretches and back keys. The same
// seed plays the same gestures against the same frames, so a failure it finds reproduces.
// The main loop calls AfterFrame once per frame, after the frame was drawn (as for Driver).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::script {

class Monkey {
 public:
  // What it did, for the run's summary line.
  struct Counts {
    int taps = 0, drags = 0, holds = 0, bursts = 0, idles = 0, backs = 0;
  };

  explicit Monkey(uint64_t seed);

  void AfterFrame();
  // Lifts a finger that is down (on the next frame) and feeds nothing more.
  void Stop();
  bool stopped() const { return stopped_ && !down_ && !keyDown_; }
  // Back keys on or off (a run that must stay in one game may turn them off for a while).
  void set_backKeys(bool on) { backKeys_ = on; }

  const Counts& counts() const { return counts_; }
  // "taps 12, drags 3, ..." for the log.
  std::string Summary() const;

 private:
  enum class Kind { Down, Move, Up, BackDown, BackUp };
  struct Step {
    double at;  // seconds after the gesture began
    Kind kind;
    Vector2 point;
  };

  void Plan();
  // Lifts the finger and the back key when down; true when there was one.
  bool LetGo();
  void PlanBurst();
  // A point on something a child could touch (or just beside it, or anywhere).
  Vector2 PickPoint(bool beside);
  Vector2 Beside(Vector2 p);
  Vector2 Anywhere();
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  std::mt19937_64 rng_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  double start_ = 0;
  bool down_ = false;
  bool keyDown_ = false;
  Vector2 last_{0.0f};
  bool stopped_ = false;
  bool backKeys_ = true;
  std::string scene_;
  Counts counts_;
};

}  // namespace engine::script
