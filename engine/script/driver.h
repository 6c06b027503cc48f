#pragma once
// Plays a script against the running engine. The main loop calls AfterFrame once per frame,
// after the frame was drawn: it checks what the current action waits for, and feeds the input
// that the next frame sees (one press change per frame, as a finger would).
#include <cstddef>
#include <string>

#include "engine/core/math.h"
#include "engine/script/script.h"

namespace engine::script {

// Exit statuses of a scripted run.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the app could not do what was asked (a shot not written)
inline constexpr int kExitBadScript = 2;
inline constexpr int kExitMissing = 3;  // a wait timed out or a target was not found

class Driver {
 public:
  explicit Driver(Script script);

  void AfterFrame();
  // The run ended before the script did (the window closed, a time limit): fails with
  // kExitMissing at the current line.
  void Stopped(std::string_view why);

  bool running() const { return state_ == State::Running; }
  bool finished() const { return state_ == State::Done; }
  // kExitDone once every action ran; see above otherwise.
  int exitCode() const { return exitCode_; }
  // "<file>:<line>: <what>" when the run failed.
  const std::string& failure() const { return failure_; }
  // Line of the action under way (0 before the first, after the last).
  int currentLine() const;
  // True when the script asked the app to quit.
  bool quitAsked() const { return quit_; }

 private:
  enum class State { Running, Done, Failed };
  // Runs the current action for this frame; true when it is complete.
  bool Run(const Action& a);
  void Fail(int code, const Action& a, std::string_view what);
  bool Locate(const Target& t, Vector2& screen) const;
  void Press(Vector2 p);
  void Move(Vector2 p);
  void Release(Vector2 p);

  Script script_;
  size_t index_ = 0;
  State state_ = State::Running;
  int exitCode_ = kExitDone;
  std::string failure_;
  bool quit_ = false;
  // The analytics events the expectations so far have consumed.
  const void* eventLog_ = nullptr;
  size_t eventsSeen_ = 0;

  // The current action's progress.
  bool started_ = false;
  int phase_ = 0;
  double startTime_ = 0;
  Vector2 from_{0.0f}, last_{0.0f};
  std::vector<Vector2> points_;
  bool fed_ = false;  // input was fed this frame
};

}  // namespace engine::script
