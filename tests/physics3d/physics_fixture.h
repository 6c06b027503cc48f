/*
 * Sets up scenes for 3D physics tests and records what the objects in them hear. Spawn places an
 * object, the shape helpers add a collider to it, and Body and Listen then attach a rigid body and
 * a journal to the same object. The helpers return plain pointers and take no harness, so a test
 * can use them with the fixture's own or with one it makes itself.
 */
#pragma once
// Small builders for 3D physics tests: one fixed step per frame, objects with a collider and an
// optional body, and a behaviour that writes the physics messages it hears to a journal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics3d/physics3d.h"
#include "engine/testing/harness.h"

namespace p3dtest {
using namespace engine;

inline test::HarnessOptions OneStepPerFrame() {
  test::HarnessOptions o;
  // Step(n) then stands for n physics steps: 25 of them are half a second.
  o.frameSeconds = 0.02;
  return o;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // googletest creates a new fixture object for each test, so no test steps a harness used by
  // another.
  test::Harness h{OneStepPerFrame()};
};

inline GameObject* Spawn(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
  auto* g = GameObject::Create(name, parent);
  // Sets the world position, even below a parent: a child spawned at (1, 5, 0) under a parent at
  // (0, 5, 0) sits at local (1, 0, 0), if that parent is neither turned nor scaled.
  g->transform()->set_position(pos);
  return g;
}

inline BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, Transform* parent = nullptr) {
  auto* c = Spawn(name, pos, parent)->AddComponent<BoxCollider>();
  c->set_size(size);
  return c;
}

inline SphereCollider* Ball(const std::string& name, Vector3 pos, float radius, Transform* parent = nullptr) {
  auto* c = Spawn(name, pos, parent)->AddComponent<SphereCollider>();
  c->set_radius(radius);
  return c;
}

// A 20 × 1 × 20 floor whose top is at y = 0.
inline BoxCollider* Floor(const std::string& name = "Floor") { return Box(name, {0, -0.5f, 0}, {20, 1, 20}); }

inline Rigidbody* Body(Collider* c, bool kinematic = false) {
  // Adds a component on each call, so call it once per object.
  auto* rb = c->gameObject()->AddComponent<Rigidbody>();
  rb->set_isKinematic(kinematic);
  return rb;
}

inline std::string NameOf(const Collider* c) { return c ? c->name() : "null"; }

inline std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(NameOf(c));
  return out;
}

// Writes "<object>.<Message>(<other object>)" for each message it hears.
class Journal : public Behaviour {
 public:
  std::vector<std::string> log;
  struct Hit {
    Vector3 relativeVelocity, impulse;
    // A copy of the contact list, so tests can read it after the message handler has returned.
    std::vector<ContactPoint> contacts;
    Rigidbody* rigidbody;
  };
  // Filled by collision messages but not by triggers, so its indexes match those of the log only
  // while no trigger has been heard.
  std::vector<Hit> hits;
  void OnTriggerEnter(Collider* o) override { Write("TriggerEnter", o); }
  void OnTriggerStay(Collider* o) override { Write("TriggerStay", o); }
  void OnTriggerExit(Collider* o) override { Write("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }

 private:
  void Write(const char* what, Collider* o) { log.push_back(name() + "." + what + "(" + NameOf(o) + ")"); }
  void Record(const char* what, const Collision& c) {
    hits.push_back({c.relativeVelocity, c.impulse, {c.contacts.begin(), c.contacts.end()}, c.rigidbody});
    Write(what, c.collider);
  }
};

inline Journal* Listen(GameObject* g) { return g->AddComponent<Journal>(); }

// Consecutive repeats folded into one entry with a count: "a.TriggerStay(b) x3".
inline std::vector<std::string> Folded(const std::vector<std::string>& in) {
  std::vector<std::string> out;
  std::vector<int> counts;
  for (auto& s : in) {
    // Compares with the last entry alone: a, a, b, a becomes "a x2", "b", "a", which keeps the
    // order of events visible.
    if (!out.empty() && out.back() == s) {
      ++counts.back();
    } else {
      out.push_back(s);
      counts.push_back(1);
    }
  }
  // Counts are appended after the loop above, because a changed entry would no longer equal the
  // next repeat.
  for (size_t i = 0; i < out.size(); ++i)
    if (counts[i] > 1) out[i] += " x" + std::to_string(counts[i]);
  return out;
}

}  // namespace p3dtest
