#pragma once
// Small builders for 2D physics tests: one fixed step per frame, objects with a collider and an
// optional body, and a behaviour that writes the physics messages it hears to a journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/testing/harness.h"

namespace p2dtest {
using namespace engine;

inline test::HarnessOptions OneStepPerFrame() {
  test::HarnessOptions o;
  o.frameSeconds = 0.02;
  return o;
}

// A harness stepping one physics step per frame.
class PhysicsTest : public ::testing::Test {
 protected:
  test::Harness h{OneStepPerFrame()};
};

inline GameObject* Spawn(const std::string& name, Vector2 pos, Transform* parent = nullptr) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position({pos.x, pos.y, 0});
  return g;
}

inline BoxCollider2D* Box(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
  auto* c = Spawn(name, pos, parent)->AddComponent<BoxCollider2D>();
  c->set_size(size);
  return c;
}

inline CircleCollider2D* Circle(const std::string& name, Vector2 pos, float radius, Transform* parent = nullptr) {
  auto* c = Spawn(name, pos, parent)->AddComponent<CircleCollider2D>();
  c->set_radius(radius);
  return c;
}

inline Rigidbody2D* Body(Collider2D* c, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  auto* rb = c->gameObject()->AddComponent<Rigidbody2D>();
  rb->set_bodyType(type);
  return rb;
}

inline std::string NameOf(const Collider2D* c) { return c ? c->name() : "null"; }

inline std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(NameOf(c));
  return out;
}

// Writes "<object>.<Message>(<other object>)" for each message it hears (it owns the lines, so
// Exits sent while the test tears down have somewhere to go).
class Journal : public Behaviour {
 public:
  std::vector<std::string> log;
  std::vector<Collision2D> collisions;  // copies of what collision messages carried
  void OnTriggerEnter2D(Collider2D* o) override { Write("TriggerEnter", o); }
  void OnTriggerStay2D(Collider2D* o) override { Write("TriggerStay", o); }
  void OnTriggerExit2D(Collider2D* o) override { Write("TriggerExit", o); }
  void OnCollisionEnter2D(const Collision2D& c) override { Hit("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Hit("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Hit("CollisionExit", c); }

 private:
  void Write(const char* what, Collider2D* o) {
    log.push_back(name() + "." + what + "(" + NameOf(o) + ")");
  }
  void Hit(const char* what, const Collision2D& c) {
    collisions.push_back(c);
    Write(what, c.collider);
  }
};

inline Journal* Listen(GameObject* g) { return g->AddComponent<Journal>(); }

// Consecutive repeats folded into one entry with a count: "a.TriggerStay(b) x3".
inline std::vector<std::string> Folded(const std::vector<std::string>& in) {
  std::vector<std::string> out;
  std::vector<int> counts;
  for (auto& s : in) {
    if (!out.empty() && out.back() == s) {
      ++counts.back();
    } else {
      out.push_back(s);
      counts.push_back(1);
    }
  }
  for (size_t i = 0; i < out.size(); ++i)
    if (counts[i] > 1) out[i] += " x" + std::to_string(counts[i]);
  return out;
}

}  // namespace p2dtest
