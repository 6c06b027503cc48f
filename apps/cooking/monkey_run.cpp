#include "apps/cooking/monkey_run.h"

#include <cstdio>

#include "apps/cooking/game_start.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/script/finder.h"
#include "minigame/GameSequenceHandler.h"

namespace cooking {
namespace {

using Sequence = game::MavoBase::Core::Scripts::GameSequenceHandler;

constexpr double kSettleSeconds = 3;  // transitions and pop-ups the last gestures began end
constexpr double kReturnSeconds = 20;  // a game chosen again is on screen
constexpr double kSkipSeconds = 12;  // the victory pause, a transition and an interstitial
constexpr double kSkipRetrySeconds = 1;
constexpr int kSkipTaps = 3;
constexpr double kBackSeconds = 5;  // per press of back
constexpr int kBackPresses = 3;  // a pop-up may take the first one or two
constexpr size_t kErrorsShown = 5;

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

}  // namespace

MonkeyRun::MonkeyRun(double seconds, uint64_t seed, std::string game)
    : monkey_(seed), seconds_(seconds), seed_(seed), game_(std::move(game)) {
  sink_ = engine::log::AddSink([this](const engine::log::Line& line) {
    if (line.level != engine::log::Level::Error || !counting_.load()) return;
    std::lock_guard lock(errorsMutex_);
    ++errorCount_;
    if (errors_.size() < kErrorsShown) errors_.push_back(line.text);
  });
  // Every sequence end is one the skip check may have caused.
  sequenceToken_ = Sequence::OnSequenceComplete.Add(engine::Delegate<void()>([this] { sequenceDone_ = true; }));
}

MonkeyRun::~MonkeyRun() {
  counting_ = false;
  engine::log::RemoveSink(sink_);
  Sequence::OnSequenceComplete.Remove(sequenceToken_);
}

bool MonkeyRun::InGame() const {
  engine::Scene* s = game_.empty() ? nullptr : engine::SceneManager::GetSceneByName(game_);
  return s && s->isLoaded();
}

bool MonkeyRun::AtSelection() const {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s && s->name() == "SelectionScene" && !InGame();
}

bool MonkeyRun::OutOfGame() const {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s && (s->name() == "SelectionScene" || s->name() == "HomeScene") && !InGame();
}

void MonkeyRun::Fail(const std::string& why) {
  faults_.push_back(why);
  Enter(Phase::Done);
}

void MonkeyRun::Enter(Phase p) {
  phase_ = p;
  phaseStart_ = engine::Time::unscaledTime();
}

double MonkeyRun::InPhase() const { return engine::Time::unscaledTime() - phaseStart_; }

void MonkeyRun::AfterFrame() {
  const double now = engine::Time::unscaledTime();
  if (!begun_) {
    begun_ = true;
    begin_ = now;
    counting_ = true;
    engine::log::Info("monkey: seed " + std::to_string(seed_) + ", " + Seconds(seconds_) +
                      (game_.empty() ? std::string() : " in " + game_));
    Enter(Phase::Play);
  }
  switch (phase_) {
    case Phase::Play:
      // Out of the game, a back key on the title screen offers to quit, and a tap there would end
      // the run before its checks: back keys only while the game is on.
      if (!game_.empty()) monkey_.set_backKeys(!OutOfGame());
      monkey_.AfterFrame();
      // Wandered off (back, the next-games menu): the same game is chosen again after a while.
      if (!game_.empty() && OutOfGame()) {
        if (awaySince_ < 0) awaySince_ = now;
        if (now - awaySince_ > 1) {
          engine::log::Info("monkey: back into " + game_);
          StartGame(game_);
          // The switch takes a transition and a load: not chosen again meanwhile.
          awaySince_ = now + kReturnSeconds;
        }
      } else {
        awaySince_ = -1;
      }
      if (now - begin_ >= seconds_ - 1e-9) {
        monkey_.Stop();
        engine::log::Info("monkey: " + monkey_.Summary());
        Enter(Phase::Settle);
      }
      return;

    case Phase::Settle:
      monkey_.AfterFrame();  // lifts a finger still down
      if (!monkey_.stopped() || InPhase() < kSettleSeconds) return;
      if (game_.empty()) return Enter(Phase::Done);
      if (InGame()) return Enter(Phase::Skip);
      engine::log::Info("monkey: choosing " + game_ + " again for the checks");
      if (!StartGame(game_)) return Fail("the game " + game_ + " cannot be chosen again");
      return Enter(Phase::Return);

    case Phase::Return:
      if (InGame() && InPhase() > kSettleSeconds) return Enter(Phase::Skip);
      if (InPhase() > kReturnSeconds) Fail(game_ + " did not come back within " + Seconds(kReturnSeconds));
      return;

    case Phase::Skip: {
      engine::GameObject* skip = engine::script::Resolve("SkipMiniGameBtn");
      engine::Vector2 at;
      Sequence* seq = Sequence::Instance();
      if (!skip || !seq || !engine::script::TouchPoint(skip, at)) {
        if (skipTaps_ > 0) return Enter(Phase::SkipWait);  // it went with the step it skipped
        engine::log::Info("monkey: no skip button on screen (the last step, or a game without steps)");
        return Enter(Phase::Back);
      }
      if (skipTaps_ == 0) {
        skippedFrom_ = seq->_currentGame.get();
        sequenceDone_ = false;
        skipStart_ = now;
      }
      ++skipTaps_;
      skipAt_ = at;
      engine::InputFeed::PointerDown(at, true);
      Enter(Phase::SkipWait);
      return;
    }

    case Phase::SkipWait: {
      if (InPhase() < 1.5 / 60) {
        // The press reached a frame: now the finger comes off where it went down.
        engine::InputFeed::PointerUp(skipAt_);
        return;
      }
      Sequence* seq = Sequence::Instance();
      const bool movedOn = sequenceDone_ || !seq || seq->_currentGame.get() != skippedFrom_;
      if (movedOn) {
        engine::log::Info("monkey: the skip button moved the game on (tap " + std::to_string(skipTaps_) + ")");
        return Enter(Phase::Back);
      }
      if (now - skipStart_ > kSkipSeconds)
        return Fail("the skip button did not move " + game_ + " on within " + Seconds(kSkipSeconds) + " (" +
                    std::to_string(skipTaps_) + " taps)");
      // A tap that came while touch was blocked did nothing (the next step is not loading): a
      // child taps again.
      if (InPhase() > kSkipRetrySeconds && skipTaps_ < kSkipTaps && seq && !seq->_isGameLoading) Enter(Phase::Skip);
      return;
    }

    case Phase::Back:
      if (AtSelection()) {
        engine::log::Info("monkey: back left " + game_);
        return Enter(Phase::Done);
      }
      if (backs_ >= kBackPresses)
        return Fail("back did not leave " + game_ + " after " + std::to_string(kBackPresses) + " presses");
      ++backs_;
      engine::InputFeed::Key(engine::KeyCode::Escape, true);
      Enter(Phase::BackWait);
      return;

    case Phase::BackWait:
      if (InPhase() < 1.5 / 60) {
        engine::InputFeed::Key(engine::KeyCode::Escape, false);
        return;
      }
      if (AtSelection() || InPhase() > kBackSeconds) Enter(Phase::Back);
      return;

    case Phase::Done:
      return;
  }
}

void MonkeyRun::Stopped(const std::string& why) {
  if (phase_ == Phase::Done) return;
  faults_.push_back("the run ended before the monkey's checks: " + why);
  Enter(Phase::Done);
}

int MonkeyRun::Finish() {
  counting_ = false;
  {
    std::lock_guard lock(errorsMutex_);
    if (errorCount_ > 0) {
      std::string list;
      for (const auto& e : errors_) list += "\n  " + e;
      faults_.push_back(std::to_string(errorCount_) + " error line" + (errorCount_ == 1 ? "" : "s") +
                        " while it played, the first:" + list);
    }
  }
  for (const auto& f : faults_)
    engine::log::Error("monkey (seed " + std::to_string(seed_) + "): " + f);
  return faults_.empty() ? 0 : 1;
}

}  // namespace cooking
