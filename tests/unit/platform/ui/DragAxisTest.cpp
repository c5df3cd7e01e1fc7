// The drag control: a vertical drag of the held pointer pushes its axis, the release lets go.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/DragAxis.h"

namespace tether {
namespace {

TEST(DragAxis, DragSizeToAxisValue) {
  struct Case { float up, expected; };
  const Case cases[] = {{0, 0}, {0.03f, 0}, {-0.02f, 0}, {0.075f, 0.5f}, {0.12f, 1}, {0.5f, 1}, {-0.3f, -1}};
  for (const Case& c : cases) EXPECT_NEAR(DragAxis::ValueOf(c.up, 0.12f, 0.03f), c.expected, 1e-5f) << c.up;
}

TEST(DragAxis, HeldDragFeedsTheAxisAndTheReleaseClearsIt) {
  Log::SetEcho(false);
  World world;
  world.Spawn("Climb")->AddComponent<DragAxis>();
  Input& in = world.input();
  in.QueuePointer(true, {960, 700});
  world.RunFrame(1.0 / 60);
  in.QueuePointerMove({960, 500});  // 200 of 1080 pixels up: a full push
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
  EXPECT_TRUE(in.GetMouseButton());  // the game still sees the hold
  in.QueuePointerMove({960, 900});
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1);
  in.QueuePointer(false, {960, 900});
  world.RunFrame(1.0 / 60);
  world.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace tether
