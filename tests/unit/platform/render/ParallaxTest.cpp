// Background layers drift by their share of the camera's travel.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Parallax.h"
#include "platform/core/World.h"

namespace tether {
namespace {

// A layer's place is its start plus the camera's travel times a factor for each axis, checked
// first as a plain function and then through frames of a real world.
TEST(Parallax, LayersFollowTheirShareOfTheCamerasTravel) {
  struct Case { float factor, yFactor; Vec3 expected; };
  for (const Case c : {Case{0, -1, {5, 1, 7}}, Case{1, -1, {15, 5, 7}}, Case{0.5f, -1, {10, 3, 7}},
                       Case{0.5f, 0, {10, 1, 7}}}) {
    // A negative yFactor stands for "same as factor". For 0.5, a travel of (10, 4) moves (5, 1) to
    // (10, 3); a yFactor of 0 holds y at 1. Depth stays 7.
    EXPECT_EQ(Parallax::LayerPosition({5, 1, 7}, {0, 0}, {10, 4}, c.factor, c.yFactor >= 0 ? c.yFactor : c.factor),
              c.expected)
        << c.factor << " " << c.yFactor;
  }
}

TEST(Parallax, ALayerInAWorldTracksTheMainCamera) {
  World world;
  GameObject* cameraObject = world.Spawn("Main Camera", {0, 0, -10});
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<Camera>();
  GameObject* hills = world.Spawn("Hills", {2, -3, 10});
  hills->AddComponent<Parallax>()->factor = 0.25f;
  // A frame runs before the camera moves, so the layer has begun with the camera at (0, 0).
  world.RunFrame(1.0 / 60);
  cameraObject->transform().SetPosition({8, 4, -10});
  world.RunFrame(1.0 / 60);
  // A quarter of the travel (8, 4) is (2, 1), added to (2, -3).
  EXPECT_EQ(hills->transform().position(), Vec3(4, -2, 10));
}

}  // namespace
}  // namespace tether
