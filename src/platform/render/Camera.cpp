/*
 * Finds the camera that shows a world and converts points between world, viewport and screen.
 * World and screen points always meet in viewport space, so the view's size and centre matter in
 * one pair of functions and the pixel size and y flip in the other.
 */
#include "platform/render/Camera.h"

#include "platform/render/Screen.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

Camera* Camera::main() { return World::HasCurrent() ? MainOf(World::Current()) : nullptr; }

namespace {
// The answer of the last lookup, good while the world's hierarchy has not changed since. Every
// parallax layer and the frame renderer ask each frame; the world seldom changes.
struct MainCameraCache {
  // Both numbers must match for the camera to be reused. A null camera is kept too, so a world
  // without one is not searched again each frame.
  std::uint64_t world = 0, version = 0;
  Camera* camera = nullptr;
};
MainCameraCache gMainCamera;

Camera* FindMainCamera(const World& world) {
  Camera* found = nullptr;
  world.ForEachWithTag("MainCamera", [&](GameObject& o) {
    // A tagged camera that is disabled does not end the search: the callback returns false only
    // once a usable one is found.
    if (Camera* c = o.GetComponent<Camera>(); c && c->IsActiveAndEnabled()) found = c;
    return found == nullptr;
  });
  if (found) return found;
  for (GameObject* o : world.AllObjects()) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    if (Camera* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}
}  // namespace

Camera* Camera::MainOf(const World& world) {
  if (gMainCamera.world != world.serial() || gMainCamera.version != world.hierarchyVersion()) {
    gMainCamera = {world.serial(), world.hierarchyVersion(), FindMainCamera(world)};
  }
  return gMainCamera.camera;
}

float Camera::aspect() const {
  const Vec2 s = Screen::size();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Vec2 Camera::halfSize() const {
  const float a = aspect();
  const float halfWidth = orthographicSize * a;
  // At 4:3 with orthographicSize 5 and minWidth 16 the view would be 13.3 wide, so the result is
  // {8, 6}: the width is met and the height grows by the aspect. The a <= 0 test keeps a
  // zero-width screen out of the division.
  if (2 * halfWidth >= minWidth || a <= 0) return {halfWidth, orthographicSize};
  return {minWidth * 0.5f, minWidth * 0.5f / a};
}

Vec2 Camera::center() const { return gameObject() ? transform().position().xy() : Vec2{}; }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec2 h = halfSize(), c = center();
  const float z = gameObject() ? world.z - transform().position().z : world.z;
  // With the centre at 0 and a half width of 8, world x 4 gives 4 / 16 + 0.5 = 0.75.
  // ViewportToWorldPoint undoes exactly this, z included.
  return {(world.x - c.x) / (2 * h.x) + 0.5f, (world.y - c.y) / (2 * h.y) + 0.5f, z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec2 h = halfSize(), c = center();
  const float z = gameObject() ? transform().position().z + viewport.z : viewport.z;
  return {c.x + (viewport.x - 0.5f) * 2 * h.x, c.y + (viewport.y - 0.5f) * 2 * h.y, z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Vec2 s = Screen::size();
  // Screen y runs down and viewport y up: pixel row 270 of 1080 becomes 0.75.
  return {screen.x / s.x, 1 - screen.y / s.y, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Vec2 s = Screen::size();
  return {viewport.x * s.x, (1 - viewport.y) * s.y, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

TETHER_REGISTER(Camera, "Camera",
    .Field("orthographicSize", &Camera::orthographicSize)
    .Doc("half the view height, world units")
    .Field("minWidth", &Camera::minWidth)
    .Doc("the narrowest view, world units; 0 for none")
    .Field("backgroundColor", &Camera::backgroundColor)
    .StateFn("postProcess", [](const Camera& c) {
      // Starting from an explicit array makes a camera without passes report [] rather than null.
      nlohmann::json passes = nlohmann::json::array();
      for (const auto& m : c.postProcess.passes()) passes.push_back(m->ToJson());
      return passes;
    })
    .Doc("the post-processing passes with their uniform values"));

}  // namespace tether
