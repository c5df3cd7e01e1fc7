#include "platform/PhysicsWorld.h"
namespace tether {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
}
