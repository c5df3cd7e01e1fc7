#pragma once
// Small builders for physics tests: a world, bodies and colliders in one line each, and a
// component that records the trigger hooks it hears.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/World.h"

namespace tether::test {

/// Records "Enter Other", "Stay Other", "Exit Other" as the trigger hooks arrive.
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider2D& other) override { events.push_back("Enter " + other.gameObject()->name); }
  void OnTriggerStay(Collider2D& other) override { events.push_back("Stay " + other.gameObject()->name); }
  void OnTriggerExit(Collider2D& other) override { events.push_back("Exit " + other.gameObject()->name); }

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  /// The events with consecutive repeats folded: {"Enter B", "Stay B", "Exit B"}.
  std::vector<std::string> Phases() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (out.empty() || out.back() != e) out.push_back(e);
    }
    return out;
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() {
    Log::SetEcho(false);
    world.clock().SetFixedDeltaTime(0.02f);
  }

  void RunSeconds(double seconds, double dt = 1.0 / 60) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) world.RunFrame(dt);
  }

  GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f) {
    GameObject* o = world.Spawn(name, at);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }

  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
    GameObject* o = world.Spawn(name, at);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }

  static Rigidbody2D& Body(GameObject* o) { return *o->GetComponent<Rigidbody2D>(); }

  World world;
};

}  // namespace tether::test
