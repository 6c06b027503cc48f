#pragma once
#include <cctype>
#include <sstream>
#include <string_view>
// Shared helpers of the animation tests: a harness at 1/16 s per frame (exact in binary, so
// normalized times compare exactly), clips whose x channel reads back the clip time, and
// recorders for state callbacks and clip events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/testing/harness.h"

namespace animtest {

using namespace engine;
using Strings = std::vector<std::string>;

inline test::HarnessOptions Sixteenth() {
  test::HarnessOptions o;
  o.frameSeconds = 1.0 / 16.0;
  return o;
}

// localPosition.x goes from 0 to `seconds` over the clip: x reads back the clip time.
inline std::shared_ptr<AnimationClip> TimeClip(std::string name, float seconds, bool loop) {
  auto c = std::make_shared<AnimationClip>(std::move(name));
  c->SetCurve<Transform>("", "localPosition.x", AnimationCurve::Linear(0, 0, seconds, seconds));
  c->wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
  return c;
}

// localPosition.x held at `x` for `seconds`.
inline std::shared_ptr<AnimationClip> PoseClip(std::string name, float seconds, float x, bool loop = false) {
  auto c = std::make_shared<AnimationClip>(std::move(name));
  c->SetCurve<Transform>("", "localPosition.x", AnimationCurve::Constant(0, seconds, x));
  c->wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
  return c;
}

inline float X(const Component* c) { return c->transform()->localPosition().x; }

// Writes "<Kind> <state> <normalizedTime>" for every callback into a journal shared by all
// copies; optional hooks run after the entry is written.
struct Journaling : StateMachineBehaviour {
  std::shared_ptr<Strings> journal = std::make_shared<Strings>();
  std::string label;
  std::function<void(Animator*, const AnimatorStateInfo&)> onEnter, onUpdate, onExit;
  int enters = 0;

  void OnStateEnter(Animator* a, const AnimatorStateInfo& s, int layer) override {
    ++enters;
    Write("Enter", s);
    if (onEnter) onEnter(a, s);
  }
  void OnStateUpdate(Animator* a, const AnimatorStateInfo& s, int layer) override {
    Write("Update", s);
    if (onUpdate) onUpdate(a, s);
  }
  void OnStateExit(Animator* a, const AnimatorStateInfo& s, int layer) override {
    Write("Exit", s);
    if (onExit) onExit(a, s);
  }

 private:
  void Write(const char* kind, const AnimatorStateInfo& s) {
    journal->push_back(std::string(kind) + " " + label + " " + ToString(s.normalizedTime));
  }
};

// Answers clip events: each call is written as "<name> <int> <float> <string> <object name>
// @<frame>" into a journal.
struct EventReceiver : Behaviour {
  Strings got;
  std::function<void(const std::string&)> onEvent;
  void Listen(const std::string& name) {
    RegisterMessage(name, [this, name](const MessageArgs& a) {
      got.push_back(name + " " + ToString(a.intParameter) + " " + ToString(a.floatParameter) + " " +
                    a.stringParameter + " " + (a.objectReferenceParameter ? a.objectReferenceParameter->name() : "-") +
                    " @" + ToString(Time::frameCount()));
      if (onEvent) onEvent(name);
    });
  }
};

// An object with an animator playing `controller`.
inline Animator* MakeAnimator(std::shared_ptr<RuntimeAnimatorController> controller, std::string name = "anim") {
  auto* go = GameObject::Create(std::move(name));
  auto* a = go->AddComponent<Animator>();
  a->set_runtimeAnimatorController(std::move(controller));
  return a;
}

inline float Now(const Animator* a, int layer = 0) { return a->GetCurrentAnimatorStateInfo(layer).normalizedTime; }
inline bool In(const Animator* a, const char* state, int layer = 0) {
  return a->GetCurrentAnimatorStateInfo(layer).IsName(state);
}

// A number as it may stand in a test name: 0.5 -> "0_5", -1 -> "minus1".
inline std::string NameNumber(double v) {
  std::ostringstream os;
  os << v;
  std::string out;
  for (char c : os.str()) out += c == '.' ? std::string("_") : c == '-' ? std::string("minus") : std::string(1, c);
  return out;
}
// Letters and digits of a description, words run together: "looping 1 s" -> "Looping1S".
inline std::string NameOf(std::string_view text) {
  std::string out;
  bool up = true;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      up = true;
      continue;
    }
    out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return out;
}

}  // namespace animtest
