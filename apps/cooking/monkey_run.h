#pragma once
// `--monkey SECONDS --seed N`: the monkey plays for its time (brought back into the --game game
// when it wanders off), then lets go and checks that the game still answers: the skip button
// moves it on, and back leaves it for the selection scene. Any error-level log line from the
// first monkey frame on fails the run too.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/script/monkey.h"

namespace cooking {

class MonkeyRun {
 public:
  MonkeyRun(double seconds, uint64_t seed, std::string game);
  ~MonkeyRun();
  MonkeyRun(const MonkeyRun&) = delete;
  MonkeyRun& operator=(const MonkeyRun&) = delete;

  // Once per frame after the frame was drawn, from the frame the game was started on.
  void AfterFrame();
  bool finished() const { return phase_ == Phase::Done; }
  // The run was cut short (the window closed): a failure unless the checks were done.
  void Stopped(const std::string& why);
  // 0, or 1 when the monkey found a fault; the fault's log lines were written.
  int Finish();

 private:
  enum class Phase { Play, Settle, Return, Skip, SkipWait, Back, BackWait, Done };
  bool InGame() const;
  bool AtSelection() const;
  // On the home or selection screen, the game gone.
  bool OutOfGame() const;
  void Fail(const std::string& why);
  void Enter(Phase p);
  double InPhase() const;

  engine::script::Monkey monkey_;
  double seconds_;
  uint64_t seed_;
  std::string game_;
  Phase phase_ = Phase::Play;
  bool begun_ = false;
  double begin_ = 0, phaseStart_ = 0, awaySince_ = -1;
  int backs_ = 0;
  const void* skippedFrom_ = nullptr;
  int skipTaps_ = 0;
  double skipStart_ = 0;
  engine::Vector2 skipAt_{0.0f};
  bool sequenceDone_ = false;
  engine::ListenerToken sequenceToken_;
  std::vector<std::string> faults_;

  int sink_ = -1;
  std::atomic<bool> counting_{false};
  std::mutex errorsMutex_;
  std::vector<std::string> errors_;
  int errorCount_ = 0;
};

}  // namespace cooking
