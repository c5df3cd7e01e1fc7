// Conversions between world, viewport and screen points of the orthographic camera, and which
// camera counts as the main one.
#include "unit/platform/render/RenderTestSupport.h"

namespace tether::testing {
namespace {

class CameraConversions : public RenderWorld {};

TEST_F(CameraConversions, KnownPointsOfAnOffsetCamera) {
  camera->transform().SetPosition({2, 1, -10});
  const float halfWidth = 5.0f * 1920 / 1080;
  struct Case {
    Vec3 world;
    Vec2 viewport;
    Vec2 screen;
  } cases[] = {
      {{2, 1, 0}, {0.5f, 0.5f}, {960, 540}},                            // centre
      {{2 - halfWidth, 6, 0}, {0, 1}, {0, 0}},                          // top-left: screen origin
      {{2 + halfWidth, -4, 0}, {1, 0}, {1920, 1080}},                   // bottom-right
      {{2 + halfWidth / 2, 1 + 2.5f, 0}, {0.75f, 0.75f}, {1440, 270}},  // y grows up in the world, down on screen
  };
  for (const Case& c : cases) {
    const Vec3 vp = camera->WorldToViewportPoint(c.world);
    const Vec3 sp = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(vp.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(vp.y, c.viewport.y, 1e-5f);
    EXPECT_NEAR(vp.z, 10, 1e-5f) << "z is the distance in front of the camera";
    EXPECT_NEAR(sp.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(sp.y, c.screen.y, 1e-2f);
  }
}

TEST_F(CameraConversions, RoundTripsOnAnyScreenAndSize) {
  const struct {
    Vec2 screen;
    float size;
    Vec3 position;
  } setups[] = {{{1920, 1080}, 5, {0, 0, -10}}, {{1280, 720}, 7.5f, {-31, 4, -10}}, {{1080, 2340}, 3, {12, -8, -1}}};
  const Vec3 screenPoints[] = {{0, 0, 10}, {123, 456, 10}, {1000, 10, 0}};
  for (const auto& s : setups) {
    Screen::SetSize(s.screen);
    camera->orthographicSize = s.size;
    camera->transform().SetPosition(s.position);
    EXPECT_NEAR(camera->aspect(), s.screen.x / s.screen.y, 1e-6f);
    for (Vec3 p : screenPoints) {
      const Vec3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-2f);
      EXPECT_NEAR(back.y, p.y, 1e-2f);
      const Vec3 vp = camera->ScreenToViewportPoint(p);
      const Vec3 viaViewport = camera->ViewportToWorldPoint(vp);
      const Vec3 direct = camera->ScreenToWorldPoint(p);
      EXPECT_NEAR(viaViewport.x, direct.x, 1e-4f);
      EXPECT_NEAR(viaViewport.y, direct.y, 1e-4f);
    }
    // The view is orthographicSize high on each side of the centre, whatever the screen.
    const Vec3 top = camera->ViewportToWorldPoint({0.5f, 1, 0});
    EXPECT_NEAR(top.y - s.position.y, s.size, 1e-4f);
  }
}

TEST_F(CameraConversions, MainIsTheTaggedActiveCamera) {
  // An untagged camera made first does not win over the tagged one.
  world->Spawn("Untagged camera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject()->SetActive(false);
  Camera* fallback = Camera::main();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->gameObject()->name, "Untagged camera") << "with no tagged camera, the first active one";
  fallback->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The answer is remembered between changes; each kind of change is seen at once.
  fallback->SetEnabled(true);
  EXPECT_EQ(Camera::main(), fallback) << "re-enabled";
  fallback->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), fallback) << "tagged now";
  camera->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), camera) << "both tagged: the one made first wins";
  camera->gameObject()->tag = "Untagged";
  EXPECT_EQ(Camera::main(), fallback) << "retagged";
  world->Destroy(fallback->gameObject());
  world->RunFrame(0.016);
  EXPECT_EQ(Camera::main(), camera) << "destroyed: the untagged camera is the only one left";
}

}  // namespace
}  // namespace tether::testing
