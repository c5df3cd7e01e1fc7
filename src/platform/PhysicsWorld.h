/*
 * Steps physics for a World it only references, with state behind Impl.
 */
#pragma once
#include <memory>
namespace tether {
class World;
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  void Step(float dt);
  struct Impl;
 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
};
}
