/*
 * A static front for game code that forwards queries and settings to the physics of the current
 * world. It keeps no state of its own: gravity, ignored layer pairs and the trigger setting belong
 * to that PhysicsWorld, so a change made here applies to that world.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/World.h"

namespace tether {

namespace {
// Looked up again on each call and not cached, so calls follow whatever World::Current() returns
// at that moment.
PhysicsWorld& Physics() { return World::Current().physics(); }
}  // namespace

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  return Physics().Raycast(origin, direction, distance, layerMask);
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) { return Physics().OverlapPoint(point, layerMask); }
Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius, int layerMask) {
  return Physics().OverlapCircle(centre, radius, layerMask);
}
std::size_t Physics2D::Cast(const Collider2D& collider, Vec2 translation, std::vector<RaycastHit2D>& hits,
                            int layerMask) {
  return Physics().Cast(collider, translation, hits, layerMask);
}
std::optional<Bounds2D> Physics2D::Bounds(const Collider2D& collider) { return Physics().Bounds(collider); }
std::vector<Vec2> Physics2D::PredictPath(const Rigidbody2D& body, const PathPrediction& ask) {
  return Physics().PredictPath(body, ask);
}
Vec2 Physics2D::gravity() { return Physics().gravity(); }
void Physics2D::SetGravity(Vec2 g) { Physics().SetGravity(g); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Physics().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Physics().GetIgnoreLayerCollision(a, b); }
// The setting is a public member of PhysicsWorld, so these two read and write it directly.
bool Physics2D::queriesHitTriggers() { return Physics().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { Physics().queriesHitTriggers = hit; }

}  // namespace tether
