/*
 * Runs a cooking step as a chain of stages: the first starts with the mini-game, each one wires an
 * interaction or plays an animator state, and its callback starts the next until the mini-game
 * ends. Drag items and held tools work through listeners that share the step's one animator, which
 * they switch off, pause or let run as the child presses, moves and releases. Sounds are looked up
 * by key and skipped when no clip is found. The mini-game and animator must be set before the step
 * wakes.
 */
#include "minigame/recipe/RecipeStep.h"

#include <memory>

#include "common/extensions/BehaviourExtensions.h"
#include "drawing/tracing/TracingGameManager.h"
#include "minigame/cooking/MoveRotateAndScale.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/Tappable.h"
#include "minigame/touch/TransformTweens.h"
#include "minigame/touch/basic/Trigger.h"
#include "services/audio/AudioHandler.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::RecipeKit {

using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;
using MavoBase::GameUtils::Scripts::Basic::Trigger;

// The map compares with std::less<>, so a string_view is looked up without building a temporary
// string.
engine::AudioClip* AudioClipDictionary::Find(std::string_view key) const {
  auto it = clips_.find(key);
  return it == clips_.end() ? nullptr : it->second.get();
}

void RecipeStep::WakeStep(std::function<void()> start) {
  // Done before the mini-game check, so that the animator stays still even on a step that can
  // never start.
  if (_animator) _animator->set_enabled(false);
  if (!MiniGame) {
    engine::log::Error("Recipe step '" + gameObject()->name() + "' has no mini-game: it never starts");
    return;
  }
  MiniGame->onGameInit.AddListener(this, std::move(start));
}

void RecipeStep::PlaySound(const std::string& key) {
  engine::AudioClip* clip = _audioClipDictionary.Find(key);
  if (!clip) return;
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(clip);
}

// Returns at once; `onComplete` runs later from the coroutine, and not at all if the animator is
// missing or goes away meanwhile.
void RecipeStep::PlayAnimation(int stateHash, std::function<void()> onComplete, bool disableOnComplete) {
  StartCoroutine(PlayAnimationRoutine(stateHash, std::move(onComplete), disableOnComplete));
}

engine::Routine RecipeStep::PlayAnimationRoutine(int stateHash, std::function<void()> onComplete,
                                                           bool disableOnComplete) {
  if (!_animator) {
    engine::log::Error("Recipe step '" + gameObject()->name() + "' has no animator");
    co_return;
  }
  // The animator may have been switched off by WakeStep or by a press on a drag item, so it is
  // enabled before the state is played from its beginning.
  _animator->set_enabled(true);
  _animator->Play(stateHash, 0, 0.0f);
  // Gives the animator time to enter the state, so that the length read next belongs to it. The
  // full length is waited after that: a state of 2 s reports done after about 2.1 s.
  co_await engine::WaitForSeconds(0.1f);
  // The animator can be destroyed during a wait, so it is checked again after each one.
  if (!_animator) co_return;
  co_await engine::WaitForSeconds(_animator->GetCurrentAnimatorStateInfo(0).length);
  if (!_animator) co_return;
  // Comes before the callback: a callback that starts another state would otherwise have its
  // animator switched off again.
  if (disableOnComplete) _animator->set_enabled(false);
  if (onComplete) onComplete();
}

// Plays nothing itself: it first waits until the animator enters the state by some other way, then
// until that state has played through once.
engine::Routine RecipeStep::WaitForAnimationRoutine(int stateHash, std::function<void()> onComplete) {
  auto current = [this] { return _animator ? _animator->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{}; };
  while (current().shortNameHash != stateHash) {
    if (_showAnimationLogs) engine::log::Debug("Waiting for animation state.");
    co_await engine::WaitNextFrame();
  }
  if (_showAnimationLogs) engine::log::Debug("State reached.");
  // The hash is tested along with the time, because a normalized time of 1 reached by a different
  // state must not count.
  while (current().shortNameHash != stateHash || current().normalizedTime < 1.0f) {
    if (_showAnimationLogs) engine::log::Debug("Waiting for animation to complete.");
    co_await engine::WaitNextFrame();
  }
  if (_showAnimationLogs) engine::log::Debug("Animation complete.");
  if (onComplete) onComplete();
}

// Wires one drag from press to placement. A press frees the item from the animator, a correct drop
// locks it and starts its MoveRotateAndScale, and the end of that move runs `onCorrect`. A wrong
// drop locks the item for half a second and then offers it again.
void RecipeStep::LoadDraggingStep(engine::Transform* item, const std::string& tagToCompare,
                                            std::function<void()> onCorrect, std::function<void()> onIncorrect) {
  auto* draggable = item ? item->GetComponent<Draggable>() : nullptr;
  auto* move = item ? item->GetComponent<MoveRotateAndScale>() : nullptr;
  if (!draggable || !move) {
    engine::log::Error("Recipe step '" + gameObject()->name() + "': the drag item " + (item ? "'" + item->name() + "' " : "") +
                       "needs a Draggable and a MoveRotateAndScale");
    return;
  }
  // The listeners outlive this call, so they hold Refs and check them: the item may be gone when
  // an event arrives.
  engine::Ref<engine::Transform> it(item);
  engine::Ref<Draggable> d(draggable);
  engine::Ref<MoveRotateAndScale> m(move);
  // An item dragged a second time (the pie: to the oven, then to the plate) keeps one placement listener.
  engine::ListenerToken* token = nullptr;
  for (auto& [t, k] : _placementTokens)
    if (t.get() == item) token = &k;
  // The pointer leads into the vector, and a later emplace_back may move its elements, so it is
  // used within this call and never kept.
  if (!token) token = &_placementTokens.emplace_back(it, engine::ListenerToken{}).second;
  // Without the removal, placing the item a second time would also run the `onCorrect` of its
  // first drag.
  if (*token) move->OnComplete.RemoveListener(*token);
  *token = move->OnComplete.AddListener(this, [this, it, onCorrect] {
    if (auto* group = it ? it->GetComponent<SpriteRendererGroup>() : nullptr) group->SetSortingLayer("Default");
    if (_animator) _animator->set_enabled(true);
    if (onCorrect) onCorrect();
  });
  draggable->tagToCompare = tagToCompare;
  draggable->isDraggable = true;
  draggable->onPointerDownEvent.AddListener(this, [this, it] {
    if (it) {
      it->set_localScale({1, 1, 1});
      it->set_rotation(engine::Quat::identity());
    }
    // An enabled animator could write its own pose over the item while the finger moves it. It
    // comes back on after the placement, or half a second after a wrong drop.
    if (_animator) _animator->set_enabled(false);
    PlaySound("ButtonClick");
  });
  draggable->onPointerUpEvent.AddListener(this, [this] { PlaySound("ButtonClick"); });
  draggable->onCorrectHandledEvent.AddListener(this, [this, d, m] {
    if (d) {
      // Locked before the move starts, so that the child cannot pick the item up on its way into
      // place.
      d->isDraggable = false;
      d->SetColliderActive(false);
    }
    if (m) m->Play();
    PlaySound("CorrectFeedback");
  });
  draggable->onIncorrectHandledEvent.AddListener(this, [this, d, onIncorrect] {
    // The item cannot be dragged while the wrong sound plays its first half second; the delayed
    // call then gives back both the animator and the item.
    if (d) d->isDraggable = false;
    PlaySound("WrongFeedback");
    Library::Extensions::BehaviourExtensions::Invoke(this, [this, d, onIncorrect] {
      if (_animator) _animator->set_enabled(true);
      if (d) d->isDraggable = true;
      if (onIncorrect) onIncorrect();
    }, 0.5f);
  });
}

namespace {
// What one wired tool keeps between its events.
struct ToolRun {
  HoldToActTool tool;
  engine::Ref<Draggable> draggable;
  engine::Ref<Trigger> trigger;
  engine::Ref<SpriteRendererGroup> group;
  engine::Ref<engine::ParticleSystem> particles;
  // The tool was held over the target while its state was being driven. Until then neither a
  // release nor an exit can move the step on.
  bool heldOverlapSeen = false;
  // The trigger saw the target at its last update.
  bool onTarget = false;
  // Set once `onExit` has returned true; later presses then neither start the loop nor replay the
  // state.
  bool movedOn = false;
  bool rolledItemCleared = false;
  // The hold of a tool whose step keeps no flag of its own (never shared with another tool).
  bool ownInput = false;
  // The tool's state was played and has not been left for another state yet.
  bool driving = false;
  // The animator has reported the tool's state since it was last played, so a different state now
  // means that it has been left.
  bool stateSeen = false;
  // Where the tool lies when its stage begins.
  engine::Vector3 rest{0.0f};
};
}  // namespace

// Wires a tool whose state advances only while it is held over its target. The press puts the
// state in place, the trigger's stay event runs or pauses it, and an exit or a release on the
// target asks `onExit` whether the step moves on. All listeners work on one shared ToolRun.
void RecipeStep::LoadHoldToActTool(HoldToActTool config) {
  if (!config.tool || !_animator) {
    engine::log::Error("Recipe step '" + gameObject()->name() + "': a hold-to-act tool without its object or animator");
    return;
  }
  // Shared by the listeners and helpers below, which keep it alive after this function returns.
  auto run = std::make_shared<ToolRun>();
  run->tool = std::move(config);
  run->draggable = run->tool.tool->GetComponent<Draggable>();
  run->trigger = run->tool.tool->GetComponent<Trigger>();
  run->group = run->tool.tool->GetComponent<SpriteRendererGroup>();
  if (run->tool.useParticles) run->particles = run->tool.tool->GetComponentInChildren<engine::ParticleSystem>(true);
  if (!run->draggable || !run->trigger) {
    engine::log::Error("Hold-to-act tool '" + run->tool.tool->name() + "' needs a Draggable and a Trigger");
    return;
  }
  // The fallback points into the run itself, which stays at one address on the heap for as long as
  // a listener holds it.
  if (!run->tool.hasInput) run->tool.hasInput = &run->ownInput;
  const HoldToActTool& t = run->tool;
  run->rest = t.tool->localPosition();
  run->draggable->tagToCompare = t.tag;
  run->draggable->isDraggable = true;
  run->trigger->tagToCompare = t.tag;
  // Unless the state is paused from set-up, the trigger stays off until the first press puts the
  // state in place.
  run->trigger->set_enabled(t.pausedAtSetup);
  if (t.pausedAtSetup) {
    _animator->set_enabled(true);
    _animator->Play(t.stateHash, 0, 0.0f);
    // At speed 0 the state shows its beginning and waits there, until the stay event sets the
    // speed to 1.
    _animator->set_speed(0);
    run->driving = true;
  }
  // A loop stopped at an earlier exit sounds again while the child works on.
  auto volume = [run](float v) {
    engine::AudioSource* a = run->tool.loopAudio.get();
    if (!a) return;
    a->volume = v;
    if (v > 0 && !a->isPlaying() && a->enabled() && a->gameObject()->activeInHierarchy()) a->Play();
  };
  auto startLoop = [run] {
    if (engine::AudioSource* a = run->tool.loopAudio.get()) {
      // The loop starts silent at the press; the stay event raises the volume once the tool is
      // really at work.
      a->volume = 0;
      a->loop = true;
      if (a->enabled() && a->gameObject()->activeInHierarchy()) a->Play();
    }
  };
  auto stopLoop = [run] {
    if (engine::AudioSource* a = run->tool.loopAudio.get()) a->Stop();
  };
  auto particles = [run](bool on) {
    engine::ParticleSystem* p = run->particles.get();
    if (!p) return;
    if (on && !p->isPlaying()) p->Play();
    if (!on && p->isPlaying()) p->Stop();
  };
  // Reads 0 while another state plays, so that the time of a foreign state is never taken for
  // progress of the tool.
  auto normalizedTime = [this, run] {
    if (!_animator) return 0.0f;
    auto info = _animator->GetCurrentAnimatorStateInfo(0);
    return info.shortNameHash == run->tool.stateHash ? info.normalizedTime : 0.0f;
  };
  // The animator is shared with the rest of the step: the tool drives it only while its own
  // state plays, never the states that follow once the step has moved on.
  auto inState = [this, run] {
    // Right after Play the animator may still report the previous state. Only a change away from
    // the tool's state after it has been seen ends the driving.
    if (!_animator || !run->driving) return false;
    if (_animator->GetCurrentAnimatorStateInfo(0).shortNameHash == run->tool.stateHash)
      run->stateSeen = true;
    else if (run->stateSeen)
      run->driving = false;  // the step's chain has played on
    return run->driving;
  };
  // The exit rule, at an exit or at a release on the target; moves the step on at most once.
  auto leave = [run, stopLoop, particles](float time) {
    if (run->movedOn) return;
    particles(false);
    // A false answer leaves everything wired, so the child can come back and work on; only true
    // stops the loop for good.
    if (run->tool.onExit && run->tool.onExit(time)) {
      run->movedOn = true;
      stopLoop();
    }
  };

  // A new press replays the state only when the animator is not already in it: a tool let go at
  // 0.4 and picked up again goes on from 0.4.
  run->draggable->onPointerDownEvent.AddListener(this, [this, run, startLoop] {
    const HoldToActTool& t = run->tool;
    if (t.pausedAtSetup) {
      if (!run->movedOn) startLoop();
    } else if (!run->movedOn && _animator && _animator->GetCurrentAnimatorStateInfo(0).shortNameHash != t.stateHash) {
      _animator->set_enabled(false);
      _animator->set_speed(0);
      // Played with the animator disabled and at speed 0, so the state waits for the tool to reach
      // the target before it moves.
      _animator->Play(t.stateHash, 0, 0.0f);
      run->driving = true;
      run->stateSeen = false;
      if (run->trigger) run->trigger->set_enabled(true);
      startLoop();
      if (t.rolledItem && !run->rolledItemCleared) {
        run->rolledItemCleared = true;
        if (auto* r = t.rolledItem->GetComponentInChildren<engine::SpriteRenderer>(true)) r->set_sprite(nullptr);
      }
    }
    if (run->group) run->group->SetSortingLayer("Default");
    // Let go beside the target, the tool goes back to its place, not to where it was picked up.
    if (run->draggable) run->draggable->set_InitialPos(run->rest);
    PlaySound("ButtonClick");
    *t.hasInput = true;
  });
  run->draggable->onPointerUpEvent.AddListener(this, [this, run, leave, normalizedTime] {
    PlaySound("ButtonClick");
    *run->tool.hasInput = false;
    // Let go on the target counts as taking the tool away: a child leaves it where it worked.
    if (!run->onTarget || !run->heldOverlapSeen) {
      // Let go beside the target: it goes back, and the child hears it was not there yet.
      if (!run->movedOn) PlaySound("WrongFeedback");
      return;
    }
    // Read before `leave`, whose callback may start the next stage and with it another state,
    // after which the time would read 0.
    const float time = normalizedTime();
    leave(time);
    // Done with it: it goes back to its place, clear of what the child picks next.
    if (run->movedOn && time > run->tool.threshold) {
      engine::Transform* tool = run->tool.tool.get();
      if (!tool) return;
      // An earlier tween on the tool would pull against the move back to its rest place.
      MavoBase::GameUtils::Scripts::TransformTweens::KillAll(tool);
      engine::tween::LocalMove(tool, run->rest, 0.5f).SetEase(engine::Ease::InOutSine);
      if (run->draggable) run->draggable->isDraggable = false;
    }
  });
  // `onTarget` follows the trigger alone, whether or not the finger is down, so that the release
  // can tell where the tool was let go.
  run->trigger->OnTriggerEnter.AddListener(this, [run] { run->onTarget = true; });
  run->trigger->OnTriggerStay.AddListener(this, [this, run, volume, particles, normalizedTime, inState] {
    const HoldToActTool& t = run->tool;
    run->onTarget = true;
    // Once the step's chain has played on to another state, a tool still lying on the target must
    // not pause or speed up the shared animator.
    if (!inState()) return;
    if (t.useParticles) engine::log::Debug("onTiggerStay");
    float time = normalizedTime();
    if (*t.hasInput) {
      run->heldOverlapSeen = true;
      _animator->set_enabled(true);
      _animator->set_speed(1);
      // With particles, the sound ends together with them: at the default limit of 0.8, a time of
      // 0.85 is silent although the state still runs.
      bool working = !t.useParticles || time < t.particlesUntil;
      volume(working ? 1.0f : 0.0f);
      // Not held, the state pauses up to the threshold and plays on beyond it: with 0.7, a tool
      // let go at 0.6 waits, and one let go at 0.75 finishes by itself.
      particles(working);
    } else if (time <= t.threshold) {
      _animator->set_speed(0);
      volume(0);
      particles(false);
    }
  });
  run->trigger->OnTriggerExit.AddListener(this, [this, run, volume, particles, normalizedTime, inState, leave] {
    const HoldToActTool& t = run->tool;
    run->onTarget = false;
    // A tool that only brushed the target without working there has nothing to pause or report.
    if (!run->heldOverlapSeen) return;
    float time = normalizedTime();
    particles(false);
    // Away from the target the work waits for the child unless it is nearly done (also after
    // the step has moved on: the spoon's step still waits for the stirring to end).
    if (time <= t.threshold && inState()) {
      _animator->set_speed(0);
      volume(0);
    }
    leave(time);
  });
}

void StepAudioPlayer::Awake() {
  // The cast fixes the exact member signature, which takes the sound key, under the name that
  // messages use.
  RegisterMessage("PlaySound", static_cast<void (StepAudioPlayer::*)(const std::string&)>(&StepAudioPlayer::PlaySound));
  _step = GetComponentInParent<RecipeStep>(true);
}

void StepAudioPlayer::PlaySound(const std::string& key) {
  if (_step) _step->PlaySound(key);
}

// ---- stages -----------------------------------------------------------------------------------

void RecipeStep::WakeStages(std::vector<Stage> stages) {
  // Stored before the step is wired, because the start callback reads the list by index.
  _stages = std::move(stages);
  WakeStep([this] { RunStage(0); });
}

// With three stages the calls go 0, 1, 2 and then 3, which is past the end and closes the
// mini-game. An empty stage is passed over at once.
void RecipeStep::RunStage(size_t index) {
  if (index >= _stages.size()) {
    if (MiniGame) MiniGame->EndGame(2);
    return;
  }
  if (!_stages[index]) {
    RunStage(index + 1);
    return;
  }
  // Each stage moves on once, however often its interaction reports done.
  auto done = std::make_shared<bool>(false);
  _stages[index]([this, index, done] {
    if (*done) return;
    *done = true;
    RunStage(index + 1);
  });
}

// The name is hashed once, while the stage list is being built, and not each time the stage runs.
RecipeStep::Stage RecipeStep::Play(const std::string& name) {
  const int hash = engine::Animator::StringToHash(name);
  return [this, hash](std::function<void()> next) { Then(hash, std::move(next)); };
}

RecipeStep::Stage RecipeStep::Drag(engine::Transform* item, const std::string& tag) {
  // A stage may run long after the list was built, so it keeps a Ref; an item gone by then is
  // logged by LoadDraggingStep and the chain waits there.
  engine::Ref<engine::Transform> it(item);
  return [this, it, tag](std::function<void()> next) { LoadDraggingStep(it.get(), tag, std::move(next), nullptr); };
}

// One threshold serves both rules. At 0.75, leaving the target at 0.5 pauses the state and keeps
// the stage open, while leaving at 0.8 lets the state run on and starts the next stage.
RecipeStep::Stage RecipeStep::Hold(engine::Transform* tool, const std::string& tag, const std::string& state,
                                   float threshold) {
  engine::Ref<engine::Transform> t(tool);
  const int hash = engine::Animator::StringToHash(state);
  return [this, t, tag, hash, threshold](std::function<void()> next) {
    HoldToActTool config;
    config.tool = t;
    config.tag = tag;
    config.stateHash = hash;
    config.threshold = threshold;
    // The flag belongs to the step, so its Hold stages share it; that works because they run one
    // after another.
    config.hasInput = &_holdInput;
    config.loopAudio = t ? t->GetComponent<engine::AudioSource>() : nullptr;
    config.onExit = [threshold, next](float time) {
      if (time < threshold) return false;
      next();
      return true;
    };
    LoadHoldToActTool(std::move(config));
  };
}

RecipeStep::Stage RecipeStep::Tap(engine::Transform* item) {
  using MavoBase::GameUtils::Scripts::Tappable;
  engine::Ref<engine::Transform> it(item);
  return [this, it](std::function<void()> next) {
    auto* tap = it ? it->GetComponent<Tappable>() : nullptr;
    if (!tap) {
      engine::log::Error("Recipe step '" + gameObject()->name() + "': a tap stage without a Tappable");
      return;
    }
    // Enabled only when the stage begins, so an earlier tap on the item cannot count and the idle
    // hint does not point at it too soon.
    tap->isTappable = true;
    tap->SetColliderActive(true);
    engine::Ref<Tappable> self(tap);
    tap->onTap.AddListener(this, [this, self, next] {
      if (!self || !self->isTappable) return;
      PlaySound("ButtonClick");
      // Locked before `next` runs, so a second tap is turned away by the check above.
      self->isTappable = false;
      self->SetColliderActive(false);
      next();
    });
  };
}

RecipeStep::Stage RecipeStep::Trace(engine::GameObject* game) {
  using MavoBase::Core::GameTemplates::Tracing::TracingGameManager;
  engine::Ref<engine::GameObject> g(game);
  return [this, g](std::function<void()> next) {
    // The search includes inactive objects, since the tracing game stays hidden until this stage
    // shows it.
    auto* manager = g ? g->GetComponentInChildren<TracingGameManager>(true) : nullptr;
    if (!manager) {
      engine::log::Error("Recipe step '" + gameObject()->name() + "': a trace stage without a tracing game");
      return;
    }
    g->SetActive(true);
    manager->OnTraceComplete.AddListener(this, [this, g, next] {
      if (g) g->SetActive(false);
      PlaySound("CorrectFeedback");
      next();
    });
  };
}

}  // namespace game::RecipeKit
