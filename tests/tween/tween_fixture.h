#pragma once
// Shared by the tween tests: a fresh engine at 60 frames per second, an object to animate and
// a record of callbacks with the frame they came in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

namespace tween_test {

using namespace engine;

// Plain values for getter/setter tweens.
struct Values : Component {
  float f = 0.0f;
  Vector2 v2{0.0f};
  Vector3 v3{0.0f};
  Vector4 v4{0.0f};
  Color c{1.0f, 0.5f, 0.25f, 1.0f};
};

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
inline ::testing::AssertionResult Near(Quaternion a, Quaternion b, float tolDegrees = 0.01f) {
  float angle = Quat::Angle(a, b);
  if (angle <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// A harness with one object to move.
class TweenFixture : public ::testing::Test {
 protected:
  test::Harness h;
  GameObject* go = GameObject::Create("mover");
  Transform* tr = go->transform();
  int64_t start = Time::frameCount();

  struct Call {
    std::string what;
    int frame;  // 1 for the first step after the fixture was made
  };
  std::vector<Call> calls;

  int StepIndex() const { return static_cast<int>(Time::frameCount() - start) + 1; }
  std::function<void()> Mark(std::string what) {
    return [this, what] { calls.push_back({what, StepIndex()}); };
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.what);
    return out;
  }
  int FrameOf(const std::string& what) const {
    for (auto& c : calls)
      if (c.what == what) return c.frame;
    return -1;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& c : calls) n += c.what == what;
    return n;
  }
  // Start, updates, complete, kill: recorded under "<name> start" and so on.
  template <class H>
  H& Watch(H& t, const std::string& name) {
    t.OnStart(Mark(name + " start"))
        .OnUpdate(Mark(name + " update"))
        .OnComplete(Mark(name + " complete"))
        .OnKill(Mark(name + " kill"));
    return t;
  }
};

}  // namespace tween_test
